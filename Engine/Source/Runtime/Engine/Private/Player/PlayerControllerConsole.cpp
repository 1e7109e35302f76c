/*
 * Runs typed console commands on the objects around a player controller and falls back to the
 * console manager. ConsoleCommand trims the text, tries ProcessConsoleExec first, and returns
 * whatever was printed on the way.
 */
#include "GameFramework/CheatManager.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/PlayerInput.h"
#include "HAL/IConsoleManager.h"
#include "Player/ConsoleExec.h"
#include "Player/PlayerLog.h"

FString APlayerController::ConsoleCommand(const FString& Command, bool bWriteToLog)
{
    const FString Trimmed = Command.TrimStartAndEnd();
    if (Trimmed.IsEmpty())
    {
        return FString();
    }
    FConsoleOutput Output;
    bool bHandled = ProcessConsoleExec(*Trimmed, Output, this);
    if (!bHandled)
    {
        bHandled = IConsoleManager::Get().ProcessUserConsoleInput(*Trimmed, Output, GetWorld());
    }
    if (!bHandled)
    {
        // The failure is written to the same output, so the caller receives it as the returned
        // text and it reaches the log when bWriteToLog is set.
        Output.Log(ELogVerbosity::Warning, FString::Printf(TEXT("Command not recognized: %s"), *Trimmed));
    }
    if (bWriteToLog && !Output.GetText().IsEmpty())
    {
        UE_LOG(LogPlayerController, Log, TEXT("%s"), *Output.GetText());
    }
    return Output.GetText();
}

bool APlayerController::ProcessConsoleExec(const TCHAR* Command, FOutputDevice& Ar, UObject* Executor)
{
    (void)Executor;
    const FString Text(Command);
    // The order sets who wins: if PlayerInput and the cheat manager both have a function of the
    // typed name, only PlayerInput's runs. Entries can be null, for example when there is no pawn.
    UObject* const Targets[] = {PlayerInput, this, GetPawn(), CheatManager};
    for (UObject* const Target : Targets)
    {
        // A command whose arguments were refused is answered there, not passed on to the next object.
        if (Target && CallExecFunctionByName(Target, Text, Ar) != EConsoleExecResult::NotFound)
        {
            return true;
        }
    }
    return false;
}
