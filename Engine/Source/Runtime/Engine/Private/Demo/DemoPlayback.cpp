// The playing side of the demo driver: the recorded messages run through the client's own message handling,
// so a replay brings up its actors, state, notifications and multicasts as a client of the match saw them.

#include "Demo/DemoFrame.h"
#include "Demo/DemoLog.h"
#include "Demo/ReplayStore.h"
#include "Engine/DemoNetDriver.h"
#include "Engine/GameInstance.h"
#include "Engine/Level.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/GameStateBase.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/PlayerState.h"
#include "GameFramework/WorldSettings.h"
#include "Net/Driver/NetDriverState.h"

#include <cmath>

namespace
{
// Frame times are sums of the recorder's frame times; a clock summing the same steps may land a rounding error
// short of a frame it has reached.
constexpr double FrameTimeToleranceSeconds = 1e-6;

// Every frame and checkpoint splits into messages whose kinds and leading fields are sound, so playback never
// meets a malformed frame or a message a replay cannot hold (a welcome would load a map).
bool CheckPayload(const TArray<uint8>& Payload, const TCHAR* What, double TimeSeconds, FString& OutError)
{
    TArray<TArray<uint8>> Messages;
    FString Error;
    bool bOk = DemoFrame::SplitMessages(Payload, Messages, Error);
    for (int32 Index = 0; bOk && Index < Messages.Num(); ++Index)
    {
        DemoFrame::FMessageSummary Summary;
        bOk = DemoFrame::Summarize(Messages[Index], Summary, Error);
    }
    if (!bOk)
    {
        OutError = FString::Printf(TEXT("the %s at %.3f s is damaged: %s"), What, TimeSeconds, *Error);
    }
    return bOk;
}

bool CheckMessages(FReplayReader& Reader, FString& OutError)
{
    const TArray<double>& Checkpoints = Reader.GetCheckpoints();
    for (int32 Index = 0; Index < Checkpoints.Num(); ++Index)
    {
        TArray<uint8> Payload;
        if (!Reader.ReadCheckpoint(Index, Payload))
        {
            OutError = FString::Printf(TEXT("checkpoint %d cannot be read"), Index);
            return false;
        }
        if (!CheckPayload(Payload, TEXT("checkpoint"), Checkpoints[Index], OutError))
        {
            return false;
        }
    }
    Reader.SeekToStart();
    FReplayFrame Frame;
    while (Reader.ReadNextFrame(Frame))
    {
        if (!CheckPayload(Frame.Data, TEXT("frame"), Frame.TimeSeconds, OutError))
        {
            return false;
        }
    }
    Reader.SeekToStart();
    return true;
}

TUniquePtr<FReplayReader> OpenChecked(const FString& Name, FString& OutError)
{
    FReplayStore Store;
    TUniquePtr<FReplayReader> Reader = Store.OpenForPlayback(Name, OutError);
    if (Reader && !CheckMessages(*Reader, OutError))
    {
        OutError = FString::Printf(TEXT("'%s': %s"), *Reader->GetFilePath(), *OutError);
        Reader.Reset();
    }
    return Reader;
}

// The viewer's play rate and pause belong to the viewer: the recorded world settings do not overwrite them.
struct FViewerSettingsScope
{
    explicit FViewerSettingsScope(UWorld* World) : Settings(World ? World->GetWorldSettings(false, false) : nullptr)
    {
        if (Settings)
        {
            Pauser = Settings->Pauser;
            DemoPlayTimeDilation = Settings->DemoPlayTimeDilation;
        }
    }
    ~FViewerSettingsScope()
    {
        if (IsValid(Settings))
        {
            Settings->Pauser = Pauser;
            Settings->DemoPlayTimeDilation = DemoPlayTimeDilation;
        }
    }
    FViewerSettingsScope(const FViewerSettingsScope&) = delete;
    FViewerSettingsScope& operator=(const FViewerSettingsScope&) = delete;

    AWorldSettings* Settings = nullptr;
    APlayerState* Pauser = nullptr;
    float DemoPlayTimeDilation = 1.0f;
};
} // namespace

bool UDemoNetDriver::ReadReplayMapName(const FString& Name, FString& OutMapName, FString& OutError)
{
    const TUniquePtr<FReplayReader> Checked = OpenChecked(Name, OutError);
    if (!Checked)
    {
        return false;
    }
    OutMapName = Checked->GetHeader().MapName;
    return true;
}

bool UDemoNetDriver::InitPlayback(UWorld* InWorld, const FString& Name, const TArray<FString>& URLOptions,
                                  FString& OutError)
{
    if (bRecording || bPlaying)
    {
        OutError = TEXT("the driver is already recording or playing");
        return false;
    }
    if (!InWorld)
    {
        OutError = TEXT("there is no world to play in");
        return false;
    }
    TUniquePtr<FReplayReader> Opened = OpenChecked(Name, OutError);
    if (!Opened)
    {
        return false;
    }
    Reader = std::move(Opened);
    SetWorld(InWorld);
    DemoName = Name;
    DemoPath = Reader->GetFilePath();
    DemoURLMap = Name;
    DemoURLOptions = URLOptions;
    PlaybackConnection = NewObject<UDemoNetConnection>(this);
    PlaybackConnection->Driver = this;
    PlaybackConnection->bLoggedIn = true;
    MapActors.Reset();
    if (InWorld->PersistentLevel)
    {
        for (AActor* Actor : InWorld->PersistentLevel->Actors)
        {
            if (Actor)
            {
                MapActors.Add(Actor);
            }
        }
    }
    double FirstTime = 0.0;
    FirstFrameTime = Reader->PeekNextFrameTime(FirstTime) ? FirstTime : 0.0;
    PlaybackTime = 0.0;
    bPlaying = true;
    bPlaybackFailed = false;
    bSeekPending = false;
    ApplyFrames(0.0);
    SpawnSpectatorController();
    UE_LOG(LogDemo, Log, TEXT("Playing replay %s (%s, %.3f seconds) from %s"), *Name, *Reader->GetHeader().MapName,
           Reader->GetTotalTimeSeconds(), *DemoPath);
    return true;
}

void UDemoNetDriver::StopPlayback()
{
    if (!bPlaying)
    {
        return;
    }
    bPlaying = false;
    bSeekPending = false;
    Reader.Reset();
    GetState().ClientActors.clear();
}

void UDemoNetDriver::GotoTimeInSeconds(float TimeInSeconds, const FOnGotoTimeDelegate& OnGotoTimeDelegate)
{
    if (!bPlaying || std::isnan(TimeInSeconds))
    {
        OnGotoTimeDelegate.ExecuteIfBound(false);
        return;
    }
    // A later request replaces one not yet done; the replaced caller learns it did not land.
    if (bSeekPending)
    {
        SeekDelegate.ExecuteIfBound(false);
    }
    const double Total = Reader->GetTotalTimeSeconds();
    SeekTarget = FMath::Clamp(static_cast<double>(TimeInSeconds), 0.0, Total);
    SeekDelegate = OnGotoTimeDelegate;
    bSeekPending = true;
}

void UDemoNetDriver::AdvancePlayback(double DeltaSeconds)
{
    if (bSeekPending)
    {
        PerformSeek();
    }
    if (!bPlaying || bPlaybackFailed || !World || World->IsPaused() || !(DeltaSeconds > 0.0))
    {
        return;
    }
    PlaybackTime = FMath::Min(PlaybackTime + DeltaSeconds, Reader->GetTotalTimeSeconds());
    ApplyFrames(PlaybackTime);
    InterpolateSimulatedProxies(static_cast<float>(DeltaSeconds));
}

void UDemoNetDriver::ApplyFrames(double UpToSeconds)
{
    // Before its first frame a replay shows that frame: the actors it opens exist from the start.
    const double Limit = FMath::Max(UpToSeconds, FirstFrameTime) + FrameTimeToleranceSeconds;
    FViewerSettingsScope ViewerSettings(World);
    double NextTime = 0.0;
    FReplayFrame Frame;
    // A message may end the playback (its world replaced): the loop stops with it.
    while (bPlaying && !bPlaybackFailed && Reader->PeekNextFrameTime(NextTime) && NextTime <= Limit &&
           Reader->ReadNextFrame(Frame))
    {
        ApplyPayload(Frame.Data);
    }
}

void UDemoNetDriver::ApplyPayload(const TArray<uint8>& Payload)
{
    TArray<TArray<uint8>> Messages;
    FString Error;
    DemoFrame::SplitMessages(Payload, Messages, Error);
    for (const TArray<uint8>& Message : Messages)
    {
        if (!DemoFrame::IsReplayMessageKind(Message[0]))
        {
            continue;
        }
        ReceiveServerMessage(PlaybackConnection, Message, true);
        if (!PlaybackConnection->CloseReason.IsEmpty())
        {
            UE_LOG(LogDemo, Error, TEXT("Replay %s stops at %.3f s: %s"), *DemoName, PlaybackTime,
                   *PlaybackConnection->CloseReason);
            bPlaybackFailed = true;
            return;
        }
        if (!bPlaying || !World || World->IsTornDown())
        {
            return;
        }
    }
}

void UDemoNetDriver::ResetToCheckpoint(const TArray<uint8>& Payload)
{
    TArray<TArray<uint8>> Messages;
    FString Error;
    DemoFrame::SplitMessages(Payload, Messages, Error);
    TSet<uint32> InCheckpoint;
    for (const TArray<uint8>& Message : Messages)
    {
        DemoFrame::FMessageSummary Summary;
        if (DemoFrame::Summarize(Message, Summary, Error) &&
            Summary.Kind == static_cast<uint8>(ENetDriverMessage::SpawnActor))
        {
            InCheckpoint.Add(Summary.NetId);
        }
    }
    FNetDriverState& State = GetState();
    TArray<uint32> Gone;
    for (const auto& [NetId, Record] : State.ClientActors)
    {
        if (!InCheckpoint.Contains(NetId))
        {
            Gone.Add(NetId);
        }
    }
    for (const uint32 NetId : Gone)
    {
        AActor* const Actor = State.ClientActors[NetId].Actor.Get();
        State.ClientActors.erase(NetId);
        State.ForgetNetId(NetId);
        // The map's own actors stay; the recording names them again when it opens them.
        if (Actor && !MapActors.Contains(Actor) && World && !Actor->IsPendingKillPending())
        {
            World->DestroyActor(Actor, true);
            // The name is free for the actor when the recording opens it again, and no dead actor is taken for
            // one the map placed.
            Actor->Rename(*MakeUniqueObjectName(Actor->GetOuter(), Actor->GetClass()).ToString());
        }
    }
    // A checkpoint's movement was numbered by a connection of its own and the frames after it by the
    // spectator's, so neither counts as older than what was applied before the seek.
    ForgetAppliedMovement();
    FViewerSettingsScope ViewerSettings(World);
    ApplyPayload(Payload);
    ForgetAppliedMovement();
}

void UDemoNetDriver::ForgetAppliedMovement()
{
    for (auto& [NetId, Record] : GetState().ClientActors)
    {
        Record.bHasAppliedMovement = false;
        Record.ReceivedMovement = FNetMovementRing<FNetReceivedMovement>();
    }
}

void UDemoNetDriver::SnapSimulatedProxies()
{
    for (auto& [NetId, Record] : GetState().ClientActors)
    {
        AActor* const Actor = Record.Actor.Get();
        if (Actor && Record.bHasMovementTarget && Actor->GetLocalRole() == ROLE_SimulatedProxy)
        {
            Actor->SetActorLocationAndRotation(Record.TargetLocation, Record.TargetRotation);
        }
    }
}

void UDemoNetDriver::PerformSeek()
{
    bSeekPending = false;
    FOnGotoTimeDelegate Delegate = std::move(SeekDelegate);
    SeekDelegate = FOnGotoTimeDelegate();
    if (!bPlaying || !World)
    {
        Delegate.ExecuteIfBound(false);
        return;
    }
    // A seek starts over from sound state, so a replay stopped by a bad message plays again up to it.
    bPlaybackFailed = false;
    PlaybackConnection->CloseReason.Empty();
    const int32 Checkpoint = Reader->FindCheckpointAtOrBefore(SeekTarget);
    TArray<uint8> Payload;
    if (Checkpoint != INDEX_NONE && Reader->ReadCheckpoint(Checkpoint, Payload) && Reader->SeekToCheckpoint(Checkpoint))
    {
        PlaybackTime = Reader->GetCheckpoints()[Checkpoint];
    }
    else
    {
        // Before the first checkpoint the replay starts from nothing.
        Payload.Reset();
        Reader->SeekToStart();
        PlaybackTime = 0.0;
    }
    ResetToCheckpoint(Payload);
    if (!bPlaying)
    {
        Delegate.ExecuteIfBound(false);
        return;
    }
    PlaybackTime = SeekTarget;
    ApplyFrames(SeekTarget);
    SnapSimulatedProxies();
    UE_LOG(LogDemo, Verbose, TEXT("Replay %s: went to %.3f s"), *DemoName, PlaybackTime);
    Delegate.ExecuteIfBound(!bPlaybackFailed);
}

void UDemoNetDriver::SpawnSpectatorController()
{
    UGameInstance* const GameInstance = World ? World->GetGameInstance() : nullptr;
    ULocalPlayer* const LocalPlayer = GameInstance ? GameInstance->GetFirstGamePlayer() : nullptr;
    if (!LocalPlayer)
    {
        return;
    }
    // The match's game mode class, as its game state recorded it, else the map's; the viewer's controller and
    // player state come from its defaults.
    UClass* GameModeClass = nullptr;
    if (const AGameStateBase* const GameState = World->GetGameState())
    {
        GameModeClass = GameState->GameModeClass.Get();
    }
    if (!GameModeClass)
    {
        if (const AWorldSettings* const Settings = World->GetWorldSettings(false, false))
        {
            GameModeClass = Settings->DefaultGameMode.Get();
        }
    }
    const AGameModeBase* const GameModeDefaults = Cast<AGameModeBase>(
        GameModeClass ? GameModeClass->GetDefaultObject() : AGameModeBase::StaticClass()->GetDefaultObject());
    UClass* ControllerClass = GameModeDefaults ? GameModeDefaults->ReplaySpectatorPlayerControllerClass.Get() : nullptr;
    if (!ControllerClass)
    {
        ControllerClass = APlayerController::StaticClass();
    }
    FActorSpawnParameters Params;
    Params.ObjectFlags = RF_Transient;
    Params.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
    APlayerController* const Controller = World->SpawnActor<APlayerController>(ControllerClass, Params);
    if (!Controller)
    {
        UE_LOG(LogDemo, Warning, TEXT("Replay %s: the viewer's controller of %s could not be made"), *DemoName,
               *ControllerClass->GetName());
        return;
    }
    // A client world makes no player states itself; the viewer gets one so it can pause the world it watches.
    if (!Controller->PlayerState)
    {
        UClass* PlayerStateClass = GameModeDefaults ? GameModeDefaults->PlayerStateClass.Get() : nullptr;
        FActorSpawnParameters StateParams;
        StateParams.Owner = Controller;
        StateParams.ObjectFlags = RF_Transient;
        StateParams.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
        Controller->PlayerState = World->SpawnActor<APlayerState>(
            PlayerStateClass ? PlayerStateClass : APlayerState::StaticClass(), StateParams);
    }
    Controller->SetPlayer(LocalPlayer);
}
