// A client's scripted input: timed axis values, action presses and releases and console commands, read from
// a text file (the format is in Docs/ClientScript.md) and played into a player controller as time passes.
#pragma once

#include "CoreMinimal.h"
#include "Templates/Function.h"

#include <utility>

class APlayerController;

enum class EInputScriptStepKind : uint8
{
    Axis,
    Press,
    Release,
    Console,
};

struct FInputScriptStep
{
    double TimeSeconds = 0.0;
    EInputScriptStepKind Kind = EInputScriptStepKind::Console;
    // The axis or action name.
    FName Name;
    float AxisValue = 0.0f;
    FString Command;
    // Where the step was written, for messages.
    int32 Line = 0;
};

class FInputScript
{
public:
    // Larger scripts are refused unread.
    static constexpr int64 MaxFileBytes = 1024 * 1024;
    static constexpr double MaxTimeSeconds = 24.0 * 3600.0;

    // False, with "<SourceName>:<line>: <reason>", for a line that is not a step: a time that is not a
    // number from 0 to a day, an unknown kind, a name that is not letters, digits and '_', an axis value
    // that is not a finite number from -100 to 100, a missing or extra field, a control character. Steps
    // are kept in time order; steps of the same time in the order written.
    static bool Parse(const FString& Text, const FString& SourceName, FInputScript& Out, FString& OutError);
    static bool LoadFile(const FString& Path, FInputScript& Out, FString& OutError);

    const TArray<FInputScriptStep>& GetSteps() const { return Steps; }

private:
    TArray<FInputScriptStep> Steps;
};

// Plays a script into a player controller: each Advance runs the steps whose time has come since the first
// Advance. Console commands report what they printed through the callback.
class FInputScriptPlayer
{
public:
    explicit FInputScriptPlayer(FInputScript InScript) : Script(std::move(InScript)) {}

    // Steps run only while the controller has its player input; a null controller only lets time pass
    // once the script has started.
    void Advance(double DeltaSeconds, APlayerController* Controller,
                 const TFunction<void(const FInputScriptStep& Step, const FString& Output)>& OnStep);

    bool IsFinished() const { return NextStep >= Script.GetSteps().Num(); }
    double GetElapsedSeconds() const { return ElapsedSeconds; }

private:
    FInputScript Script;
    int32 NextStep = 0;
    double ElapsedSeconds = 0.0;
    bool bStarted = false;
};
