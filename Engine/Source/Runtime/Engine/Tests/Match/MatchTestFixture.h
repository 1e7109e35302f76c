// Shared set-up of the match tests: a game instance that runs a map written into a temporary project, content
// classes made per test, a replay handler that records what it is given, and an event log the content fills.
#pragma once

#include "CoreMinimal.h"
#include "Engine/GameInstance.h"
#include "Engine/World.h"
#include "GameFramework/GameMode.h"
#include "UObject/ContentClass.h"

#include <gtest/gtest.h>

#include <string>

class APlayerController;

namespace KvMatchTest
{

std::string ToUtf8(const FString& Text);

// Stands in for the replay work: records every call and answers as told.
class FRecordingReplayHandler : public IReplayHandler
{
public:
    struct FCall
    {
        UWorld* World = nullptr;
        FString Name;
        TArray<FString> URLOptions;
    };

    bool StartRecording(UWorld* World, const FString& Name, const TArray<FString>& URLOptions) override;
    void StopRecording(UWorld* World) override;
    bool StartPlayback(UWorld* World, const FString& Name, const TArray<FString>& URLOptions) override;
    bool IsPlayingReplay(const UWorld* World) const override;

    TArray<FCall> Recordings;
    TArray<FCall> Playbacks;
    int32 NumStops = 0;
    bool bPlaying = false;
    bool bAcceptPlayback = true;
    // Runs inside StartRecording, so a test can look at the world at that moment.
    TFunction<void(UWorld*)> OnRecord;
};

} // namespace KvMatchTest

class FMatchTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes Content/Maps/<Name>.ini of the temporary project.
    void WriteMap(const FString& Name, const FString& Text);
    // Layers text over the configuration family ("Game", "Engine").
    void AddConfig(const FString& Family, const FString& Text);

    // A content class under a name no other test uses: classes live as long as the program.
    UClass* MakeContentClass(UClass* Parent, const char* Kind);

    // Makes the game instance (of InstanceClass, or UGameInstance) in NetMode, with a local player unless it
    // is a dedicated server, and runs URL. False (with the reason in LastError) when the map did not start.
    bool Start(const FString& URL, ENetMode NetMode = NM_Standalone, UClass* InstanceClass = nullptr);
    // A game instance without a world, for the replay entry points.
    UGameInstance* MakeInstance(ENetMode NetMode = NM_Standalone, UClass* InstanceClass = nullptr);

    // Frames of the current world with a fixed time step.
    void Step(int32 Frames, float DeltaSeconds = 1.0f / 30.0f);

    // A remote player as the networking work will log one in: Login and PostLogin without a local player.
    APlayerController* LoginRemotePlayer(const FString& Options, FString* OutError = nullptr);

    UWorld* GetWorld() const { return GameInstance ? GameInstance->GetWorld() : nullptr; }
    AGameModeBase* GetGameMode() const { return GetWorld() ? GetWorld()->GetAuthGameMode() : nullptr; }
    AGameMode* GetMatchGameMode() const { return Cast<AGameMode>(GetGameMode()); }
    APlayerController* GetLocalController() const;

    // A game mode class (content, derived from Parent) whose match uses ACharacter pawns.
    UClass* MakeGameModeClass(UClass* Parent = AGameMode::StaticClass());

    UGameInstance* GameInstance = nullptr;
    KvMatchTest::FRecordingReplayHandler ReplayHandler;
    FString LastError;
    TArray<FString> Events;
    FString Root;
    FString SavedCommandLine;
    // The process's own recorder, given back when the test ends.
    IReplayHandler* SavedReplayHandler = nullptr;
    int32 ClassCount = 0;
};
