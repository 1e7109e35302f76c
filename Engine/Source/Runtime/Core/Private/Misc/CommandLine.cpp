/*
 * Keeps the process's command line as one string and builds such a string from an argument array.
 * Set replaces the stored text, Append extends it and Get exposes it; BuildFromArgV only returns
 * its result and leaves the stored text alone.
 */
#include "Misc/CommandLine.h"

#include "Containers/StringConv.h"
#include "Misc/Utf8Conversion.h"

#include <string>

using UE::Core::Private::ToView;

namespace
{
struct FCommandLineState
{
    std::u16string Text;
};

// Function-local so options can be read from static initialisers of any module.
FCommandLineState& State()
{
    static FCommandLineState Instance;
    return Instance;
}

bool HasBlank(std::u16string_view Text)
{
    return Text.find_first_of(u" \t") != std::u16string_view::npos;
}
} // namespace

const TCHAR* FCommandLine::Get()
{
    // The pointer refers to the stored string and may dangle after the next Set or Append.
    return State().Text.c_str();
}

bool FCommandLine::Set(const TCHAR* NewCommandLine)
{
    State().Text.assign(ToView(NewCommandLine));
    return true;
}

void FCommandLine::Append(const TCHAR* AppendString)
{
    // No separator is added; the caller supplies a leading blank where one is needed.
    State().Text.append(ToView(AppendString));
}

FString FCommandLine::BuildFromArgV(const TCHAR* Prefix, int32 ArgC, const char* const* ArgV, const TCHAR* Suffix)
{
    std::u16string Result(ToView(Prefix));
    for (int32 Index = 0; ArgV && Index < ArgC; ++Index)
    {
        if (!ArgV[Index])
        {
            continue;
        }
        std::u16string Argument = FUtf8Conv::Decode(ArgV[Index]);
        // An argument that already holds a quote is left as it is, since wrapping it would nest
        // quotes.
        if (HasBlank(Argument) && Argument.find(u'"') == std::u16string::npos)
        {
            const size_t Equals = Argument.find(u'=');
            // Only the value is quoted when the option name is free of blanks: -Map=My Level
            // becomes -Map="My Level", while My Level becomes "My Level".
            if (Equals != std::u16string::npos && Argument.front() == u'-' && !HasBlank(Argument.substr(0, Equals)))
            {
                Argument = Argument.substr(0, Equals + 1) + u"\"" + Argument.substr(Equals + 1) + u"\"";
            }
            else
            {
                Argument = u"\"" + Argument + u"\"";
            }
        }
        if (!Result.empty())
        {
            Result.push_back(u' ');
        }
        Result += Argument;
    }
    const std::u16string_view End = ToView(Suffix);
    if (!End.empty())
    {
        if (!Result.empty())
        {
            Result.push_back(u' ');
        }
        Result += End;
    }
    return FString(Result.c_str());
}
