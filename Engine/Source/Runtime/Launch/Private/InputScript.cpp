/*
 * Reads a timed input script from text or a file and plays it into a player controller. LoadFile
 * checks the size and hands the text to Parse, which passes each line that is neither blank nor a
 * comment to ParseLine and sorts the resulting steps by time. FInputScriptPlayer::Advance keeps
 * its own elapsed time and an index it only moves forward. The sort lets it stop at the first step
 * not yet due.
 */
#include "InputScript.h"

#include "GameFramework/PlayerController.h"
#include "GameFramework/PlayerInput.h"
#include "HAL/PlatformFileManager.h"
#include "Misc/FileHelper.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace
{

constexpr int32 MaxNameLength = 64;
// The error text in ParseLine spells out this range, so the two must change together.
constexpr float MaxAxisValue = 100.0f;

// The number must fill the whole text: "1.5" passes, but "1.5s" fails because parsing stops before
// the end. The finite check is needed because from_chars also accepts "inf" and "nan".
bool ParseNumber(const FString& Text, double& Out)
{
    const std::string Utf8 = Text.ToUtf8();
    const auto [End, Error] = std::from_chars(Utf8.data(), Utf8.data() + Utf8.size(), Out);
    return !Utf8.empty() && Error == std::errc() && End == Utf8.data() + Utf8.size() && std::isfinite(Out);
}

bool IsValidName(const FString& Text)
{
    if (Text.IsEmpty() || Text.Len() > MaxNameLength)
    {
        return false;
    }
    for (int32 Index = 0; Index < Text.Len(); ++Index)
    {
        const TCHAR Char = Text[Index];
        if (!((Char >= TEXT('a') && Char <= TEXT('z')) || (Char >= TEXT('A') && Char <= TEXT('Z')) ||
              (Char >= TEXT('0') && Char <= TEXT('9')) || Char == TEXT('_')))
        {
            return false;
        }
    }
    return true;
}

// Splits off the first space-separated word; Rest keeps what follows, trimmed.
FString NextWord(const FString& Text, FString& Rest)
{
    // ParseLine passes one string as both Text and Rest. Working on this copy keeps the word
    // intact when Rest is overwritten.
    const FString Trimmed = Text.TrimStart();
    int32 Index = 0;
    while (Index < Trimmed.Len() && Trimmed[Index] != TEXT(' ') && Trimmed[Index] != TEXT('\t'))
    {
        ++Index;
    }
    Rest = Trimmed.RightChop(Index).TrimStartAndEnd();
    return Trimmed.Left(Index);
}

// Takes the line apart word by word, with Rest holding what is left. "1.5 axis MoveForward 0.5"
// gives time 1.5, kind axis, the name and value 0.5, and leaves Rest empty. On failure Step may be
// partly filled, and OutReason says why.
bool ParseLine(const FString& Line, FInputScriptStep& Step, FString& OutReason)
{
    for (int32 Index = 0; Index < Line.Len(); ++Index)
    {
        if ((Line[Index] < 0x20 && Line[Index] != TEXT('\t')) || Line[Index] == 0x7f)
        {
            OutReason = FString(TEXT("control character"));
            return false;
        }
    }
    FString Rest;
    const FString TimeText = NextWord(Line, Rest);
    if (!ParseNumber(TimeText, Step.TimeSeconds) || Step.TimeSeconds < 0.0 ||
        Step.TimeSeconds > FInputScript::MaxTimeSeconds)
    {
        OutReason = FString::Printf(TEXT("\"%s\" is not a time in seconds from 0 to %.0f"), *TimeText,
                                    FInputScript::MaxTimeSeconds);
        return false;
    }
    const FString Kind = NextWord(Rest, Rest).ToLower();
    if (Kind == TEXT("console"))
    {
        if (Rest.IsEmpty())
        {
            OutReason = FString(TEXT("console needs a command"));
            return false;
        }
        // The command is everything after the keyword, spaces included, so the check for trailing
        // words below does not apply to it.
        Step.Kind = EInputScriptStepKind::Console;
        Step.Command = Rest;
        return true;
    }
    if (Kind != TEXT("axis") && Kind != TEXT("press") && Kind != TEXT("release"))
    {
        OutReason = FString::Printf(TEXT("unknown step \"%s\" (axis, press, release or console)"), *Kind);
        return false;
    }
    const FString Name = NextWord(Rest, Rest);
    if (!IsValidName(Name))
    {
        OutReason = FString::Printf(TEXT("\"%s\" is not an input name (letters, digits and '_')"), *Name);
        return false;
    }
    Step.Name = FName(*Name);
    if (Kind == TEXT("axis"))
    {
        const FString ValueText = NextWord(Rest, Rest);
        double Value = 0.0;
        if (!ParseNumber(ValueText, Value) || std::fabs(Value) > MaxAxisValue)
        {
            OutReason = FString::Printf(TEXT("\"%s\" is not an axis value from -100 to 100"), *ValueText);
            return false;
        }
        Step.Kind = EInputScriptStepKind::Axis;
        Step.AxisValue = static_cast<float>(Value);
    }
    else
    {
        Step.Kind = Kind == TEXT("press") ? EInputScriptStepKind::Press : EInputScriptStepKind::Release;
    }
    if (!Rest.IsEmpty())
    {
        OutReason = FString::Printf(TEXT("unexpected \"%s\" at the end"), *Rest);
        return false;
    }
    return true;
}

} // namespace

bool FInputScript::Parse(const FString& Text, const FString& SourceName, FInputScript& Out, FString& OutError)
{
    TArray<FString> Lines;
    // Empty lines are kept in the array so that Index + 1 stays the line number in the source.
    Text.ParseIntoArray(Lines, TEXT("\n"), false);
    FInputScript Script;
    for (int32 Index = 0; Index < Lines.Num(); ++Index)
    {
        FString Line = Lines[Index];
        if (Line.EndsWith(TEXT("\r")))
        {
            Line = Line.LeftChop(1);
        }
        const FString Trimmed = Line.TrimStartAndEnd();
        if (Trimmed.IsEmpty() || Trimmed[0] == TEXT('#'))
        {
            continue;
        }
        FInputScriptStep Step;
        Step.Line = Index + 1;
        FString Reason;
        if (!ParseLine(Trimmed, Step, Reason))
        {
            OutError = FString::Printf(TEXT("%s:%d: %s"), *SourceName, Index + 1, *Reason);
            return false;
        }
        Script.Steps.Add(Step);
    }
    // The sort is stable, so steps with equal times run in the order they were written, such as a
    // press followed by a release.
    std::stable_sort(Script.Steps.begin(), Script.Steps.end(),
                     [](const FInputScriptStep& A, const FInputScriptStep& B)
                     { return A.TimeSeconds < B.TimeSeconds; });
    // Out is written only here, so a script that fails to parse leaves the caller's old one as it
    // was.
    Out = std::move(Script);
    return true;
}

bool FInputScript::LoadFile(const FString& Path, FInputScript& Out, FString& OutError)
{
    // The size is checked before reading, so an oversized file is never loaded into memory. A
    // negative size stands for a missing file.
    const int64 Size = FPlatformFileManager::Get().GetPlatformFile().FileSize(*Path);
    if (Size < 0)
    {
        OutError = FString::Printf(TEXT("%s: no such file"), *Path);
        return false;
    }
    if (Size > MaxFileBytes)
    {
        OutError = FString::Printf(TEXT("%s: %lld bytes, more than a script may have (%lld)"), *Path,
                                   static_cast<long long>(Size), static_cast<long long>(MaxFileBytes));
        return false;
    }
    FString Text;
    if (!FFileHelper::LoadFileToString(Text, *Path))
    {
        OutError = FString::Printf(TEXT("%s: cannot be read"), *Path);
        return false;
    }
    return Parse(Text, Path, Out, OutError);
}

void FInputScriptPlayer::Advance(double DeltaSeconds, APlayerController* Controller,
                                 const TFunction<void(const FInputScriptStep& Step, const FString& Output)>& OnStep)
{
    // Time starts with the first call that finds a player input, and that call adds no delta. Once
    // started, time also passes while the input is missing, so steps that fell due meanwhile run
    // together when it returns. Negative deltas count as zero.
    if (bStarted)
    {
        ElapsedSeconds += std::max(DeltaSeconds, 0.0);
    }
    UPlayerInput* const Input = Controller ? Controller->PlayerInput : nullptr;
    if (!Input)
    {
        return;
    }
    bStarted = true;
    const TArray<FInputScriptStep>& Steps = Script.GetSteps();
    while (NextStep < Steps.Num() && Steps[NextStep].TimeSeconds <= ElapsedSeconds)
    {
        // The index moves on before the step runs. Output stays empty except for console steps.
        const FInputScriptStep& Step = Steps[NextStep++];
        FString Output;
        switch (Step.Kind)
        {
        case EInputScriptStepKind::Axis:
            Input->SetAxisValue(Step.Name, Step.AxisValue);
            break;
        case EInputScriptStepKind::Press:
            Input->PressAction(Step.Name);
            break;
        case EInputScriptStepKind::Release:
            Input->ReleaseAction(Step.Name);
            break;
        case EInputScriptStepKind::Console:
            Output = Controller->ConsoleCommand(Step.Command);
            break;
        }
        if (OnStep)
        {
            OnStep(Step, Output);
        }
    }
}
