// Test fixtures that run the main loop in the test's process: a temporary project (configuration and map texts
// written by the test), the loop started on it, content classes made once it runs, instances started and stepped
// on a fixed clock. FStandaloneGame runs one game played alone; the networking work adds servers and clients.
#pragma once

#include "CoreMinimal.h"
#include "Engine/World.h"
#include "LaunchEngineLoop.h"
#include "UObject/ContentClass.h"

#include <gtest/gtest.h>

#include <string>

class APlayerController;
class AGameModeBase;

namespace KvLaunchTest
{
std::string ToUtf8(const FString& Text);
} // namespace KvLaunchTest

class FGameInstanceFixture : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Before StartEngine: Config/Default<Family>.ini of the temporary project (appended to what is there).
    void WriteConfig(const FString& Family, const FString& Text);
    // Content/Maps/<Name>.ini of the temporary project.
    void WriteMap(const FString& Name, const FString& Text);

    // PreInit of the loop on the temporary project; false (and a test failure) when it refuses.
    bool StartEngine(const FString& ExtraCommandLine = FString());
    // Content classes live until the loop exits, so tests make them after StartEngine.
    UClass* MakeContentClass(UClass* Parent, const FString& Name);
    // Starts the engine when needed, then an instance; null with the reason in LastError.
    FEngineInstance* StartInstance(const FInstanceSettings& Settings);

    void Step(int32 Frames, float DeltaSeconds = 1.0f / 30.0f) { Loop.Step(Frames, DeltaSeconds); }

    FEngineLoop Loop;
    FString Root;
    FString LastError;
};

class FStandaloneGame : public FGameInstanceFixture
{
protected:
    // A game played alone on the map text, with the content game mode class given (or the map's own). Its
    // pawn and controller classes come from the game mode's class settings.
    FEngineInstance* StartStandalone(const FString& MapName, const FString& MapText, UClass* GameModeClass = nullptr,
                                     const FString& Options = FString());

    UWorld* GetWorld() const { return Instance ? Instance->GetWorld() : nullptr; }
    APlayerController* GetPlayerController() const
    {
        return Instance ? Instance->GetFirstLocalPlayerController() : nullptr;
    }
    AGameModeBase* GetGameMode() const { return GetWorld() ? GetWorld()->GetAuthGameMode() : nullptr; }

    FEngineInstance* Instance = nullptr;
};
