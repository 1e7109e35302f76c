/*
 * Turns a replay name into a file name and back by escaping characters, so that the two forms map
 * one to one. FromReplayName first measures the result and refuses what is too long, then writes
 * plain characters as they are, the others as escapes, and the extension last. ToReplayName walks
 * the same form backwards and refuses any spelling the first would not have written. Both clear
 * their output at the start, so it stays empty on failure.
 */
#include "Demo/ReplayFileName.h"

namespace
{
constexpr TCHAR EscapeCharacter = TEXT('%');
constexpr int32 EscapeLength = 5;

constexpr TCHAR HexDigits[] = TEXT("0123456789ABCDEF");

// Lower-case digits give -1, which makes ToReplayName refuse "%00e9" while it accepts "%00E9".
int32 HexValue(TCHAR Char)
{
    if (Char >= TEXT('0') && Char <= TEXT('9'))
    {
        return Char - TEXT('0');
    }
    if (Char >= TEXT('A') && Char <= TEXT('F'))
    {
        return Char - TEXT('A') + 10;
    }
    return -1;
}

int32 ExtensionLength()
{
    return FString(FReplayFileName::Extension).Len();
}
} // namespace

bool FReplayFileName::IsPlainCharacter(TCHAR Char)
{
    return (Char >= TEXT('A') && Char <= TEXT('Z')) || (Char >= TEXT('a') && Char <= TEXT('z')) ||
           (Char >= TEXT('0') && Char <= TEXT('9')) || Char == TEXT('-') || Char == TEXT('_') || Char == TEXT('.');
}

bool FReplayFileName::FromReplayName(const FString& ReplayName, FString& OutFileName, FString& OutError)
{
    OutFileName.Reset();
    if (ReplayName.IsEmpty())
    {
        OutError = TEXT("A replay name may not be empty");
        return false;
    }
    // Counted first, so a huge name is refused without building its escaped form.
    int64 Bytes = ExtensionLength();
    for (const TCHAR Char : ReplayName.View())
    {
        Bytes += IsPlainCharacter(Char) ? 1 : EscapeLength;
    }
    // The extension takes 9 bytes, so 246 plain characters just fit (255), as do 49 escaped ones
    // (9 + 245 = 254), but 50 escaped ones (259) do not.
    if (Bytes > MaxFileNameBytes)
    {
        OutError = FString::Printf(TEXT("The replay name '%s' is too long: its file name would take %lld bytes "
                                        "(at most %d)"),
                                   *ReplayName, static_cast<long long>(Bytes), MaxFileNameBytes);
        return false;
    }
    OutFileName.Reserve(static_cast<int32>(Bytes));
    for (const TCHAR Char : ReplayName.View())
    {
        if (IsPlainCharacter(Char))
        {
            OutFileName.AppendChar(Char);
            continue;
        }
        // A space, 0x0020, becomes "%0020". A character outside the 16-bit range is two UTF-16
        // units and so gets two escapes.
        const uint32 Unit = Char;
        OutFileName.AppendChar(EscapeCharacter);
        OutFileName.AppendChar(HexDigits[(Unit >> 12) & 0xF]);
        OutFileName.AppendChar(HexDigits[(Unit >> 8) & 0xF]);
        OutFileName.AppendChar(HexDigits[(Unit >> 4) & 0xF]);
        OutFileName.AppendChar(HexDigits[Unit & 0xF]);
    }
    OutFileName.Append(Extension);
    return true;
}

bool FReplayFileName::ToReplayName(const FString& FileName, FString& OutReplayName)
{
    OutReplayName.Reset();
    if (FileName.Len() > MaxFileNameBytes || !FileName.EndsWith(Extension, ESearchCase::CaseSensitive))
    {
        return false;
    }
    const int32 BaseLength = FileName.Len() - ExtensionLength();
    // A bare extension would decode to the empty name, which FromReplayName refuses.
    if (BaseLength <= 0)
    {
        return false;
    }
    FString Name;
    for (int32 Index = 0; Index < BaseLength;)
    {
        const TCHAR Char = FileName[Index];
        if (IsPlainCharacter(Char))
        {
            Name.AppendChar(Char);
            ++Index;
            continue;
        }
        // The whole escape must lie before the extension, so its digits are never taken from
        // there.
        if (Char != EscapeCharacter || Index + EscapeLength > BaseLength)
        {
            return false;
        }
        uint32 Unit = 0;
        for (int32 Digit = 1; Digit < EscapeLength; ++Digit)
        {
            const int32 Value = HexValue(FileName[Index + Digit]);
            if (Value < 0)
            {
                return false;
            }
            Unit = (Unit << 4) | static_cast<uint32>(Value);
        }
        // "%0041" would decode to "A", the name "A.kvreplay" already stands for.
        if (IsPlainCharacter(static_cast<TCHAR>(Unit)))
        {
            return false;
        }
        Name.AppendChar(static_cast<TCHAR>(Unit));
        Index += EscapeLength;
    }
    OutReplayName = std::move(Name);
    return true;
}
