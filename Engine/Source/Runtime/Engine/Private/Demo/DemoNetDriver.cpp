#include "Engine/DemoNetDriver.h"

#include "Demo/DemoFrame.h"
#include "Demo/DemoLog.h"
#include "Demo/ReplayReader.h"
#include "Demo/ReplayStore.h"
#include "Demo/ReplayWriter.h"
#include "Engine/World.h"
#include "Misc/DateTime.h"
#include "Net/Driver/NetDriverState.h"

#include <cmath>

namespace
{
constexpr double MinCheckpointIntervalSeconds = 0.01;
const TCHAR* const FriendlyNameOption = TEXT("DemoFriendlyName=");

double SanitizeCheckpointInterval(float Seconds)
{
    // An interval that is no positive number would checkpoint every frame or never; the default serves then.
    if (!std::isfinite(Seconds) || Seconds <= 0.0f)
    {
        return 10.0;
    }
    return std::fmax(static_cast<double>(Seconds), MinCheckpointIntervalSeconds);
}
} // namespace

// UDemoNetConnection ------------------------------------------------------------------------------------------------

bool UDemoNetConnection::SendRaw(const TArray<uint8>& Message, bool /*bReliable*/)
{
    if (Message.IsEmpty() || Message.Num() > DemoFrame::MaxMessageBytes())
    {
        return false;
    }
    DemoFrame::AppendMessage(Pending, Message);
    return true;
}

TArray<uint8> UDemoNetConnection::TakeMessages()
{
    TArray<uint8> Taken = std::move(Pending);
    Pending.Reset();
    return Taken;
}

// UDemoNetDriver ----------------------------------------------------------------------------------------------------

UDemoNetDriver::UDemoNetDriver() = default;

UDemoNetDriver::~UDemoNetDriver()
{
    // The connections may already be gone with the same collection; only the file is finished.
    FinishRecording(false);
}

bool UDemoNetDriver::InitRecording(UWorld* InWorld, const FString& Name, const TArray<FString>& URLOptions,
                                   FString& OutError)
{
    if (bRecording || Writer)
    {
        OutError = TEXT("the driver is already recording");
        return false;
    }
    if (!InWorld)
    {
        OutError = TEXT("there is no world to record");
        return false;
    }
    DemoName = Name;
    DemoURLMap = InWorld->GetMapName();
    DemoURLOptions = URLOptions;

    FReplayHeader Header;
    Header.ReplayName = Name;
    for (const FString& Option : URLOptions)
    {
        if (Option.StartsWith(FriendlyNameOption, ESearchCase::IgnoreCase))
        {
            Header.FriendlyName = Option.RightChop(FCString::Strlen(FriendlyNameOption));
            break;
        }
    }
    Header.MapName = DemoURLMap;
    Header.Url = GetDemoURLString();
    Header.CreationTime = FDateTime::Now();
    Header.CheckpointIntervalSeconds = SanitizeCheckpointInterval(CheckpointIntervalSeconds);

    FReplayStore Store;
    Writer = Store.StartRecording(Name, Header, OutError);
    if (!Writer)
    {
        return false;
    }
    SetWorld(InWorld);
    DemoPath = Writer->GetFilePath();
    SpectatorConnection = NewObject<UDemoNetConnection>(this);
    SpectatorConnection->Driver = this;
    SpectatorConnection->bLoggedIn = true;
    ClientConnections.Add(SpectatorConnection);
    // Multicasts made before the first flush already find their peer.
    GetState().Peers[SpectatorConnection];
    CheckpointConnection = NewObject<UDemoNetConnection>(this);
    CheckpointConnection->Driver = this;
    CheckpointConnection->bLoggedIn = true;
    StartTime = GetElapsedTime();
    NextCheckpointTime = Header.CheckpointIntervalSeconds;
    bRecording = true;
    UE_LOG(LogDemo, Log, TEXT("Recording replay %s of %s into %s"), *Name, *DemoURLMap, *DemoPath);
    return true;
}

void UDemoNetDriver::StopDemo()
{
    FinishRecording(true);
    StopPlayback();
}

void UDemoNetDriver::FinishRecording(bool bWritePending)
{
    if (!bRecording)
    {
        return;
    }
    StoppedTime = GetRecordingTime();
    bRecording = false;
    if (Writer)
    {
        // Calls made since the last flush still belong to the recording.
        if (bWritePending && SpectatorConnection && SpectatorConnection->GetPendingBytes() > 0)
        {
            Writer->WriteFrame(StoppedTime, SpectatorConnection->TakeMessages());
        }
        if (!Writer->Finish(StoppedTime))
        {
            DemoPath.Empty();
        }
        else
        {
            UE_LOG(LogDemo, Log, TEXT("Replay %s finished: %.3f seconds, %d frames, %d checkpoints"), *DemoName,
                   StoppedTime, Writer->GetFrameCount(), Writer->GetCheckpointCount());
        }
        Writer.Reset();
    }
    ClientConnections.Empty();
    GetState().Peers.clear();
}

void UDemoNetDriver::StopAfterWriteFailure()
{
    // The writer has logged a failed write or a full file itself; a refusal it only reports is logged here.
    if (!Writer->HasStopped())
    {
        UE_LOG(LogDemo, Error, TEXT("Replay %s stops here: %s"), *DemoName, *Writer->GetError());
    }
    StoppedTime = GetRecordingTime();
    bRecording = false;
    if (!Writer->Finish(StoppedTime))
    {
        DemoPath.Empty();
    }
    Writer.Reset();
    ClientConnections.Empty();
    GetState().Peers.clear();
}

void UDemoNetDriver::TickDispatch(float DeltaSeconds)
{
    if (bRecording)
    {
        // Nothing arrives for a recording; the driver's clock advances with the world's.
        UNetDriver::TickDispatch(DeltaSeconds);
    }
    else if (bPlaying)
    {
        // The world's delta already carries the play rate, and is 0 for a frozen replay.
        UNetDriver::TickDispatch(DeltaSeconds);
        AdvancePlayback(DeltaSeconds);
    }
}

void UDemoNetDriver::TickFlush(float /*DeltaSeconds*/)
{
    if (!bRecording || !World)
    {
        return;
    }
    ReplicateToConnection(SpectatorConnection);
    const double Time = GetRecordingTime();
    if (!Writer->WriteFrame(Time, SpectatorConnection->TakeMessages()))
    {
        StopAfterWriteFailure();
        return;
    }
    if (Time >= NextCheckpointTime)
    {
        WriteCheckpoint(Time);
    }
    ForgetStaleNetIds();
}

void UDemoNetDriver::WriteCheckpoint(double TimeSeconds)
{
    FNetDriverState& State = GetState();
    State.Peers.erase(CheckpointConnection);
    ReplicateToConnection(CheckpointConnection);
    State.Peers.erase(CheckpointConnection);
    if (!Writer->WriteCheckpoint(TimeSeconds, CheckpointConnection->TakeMessages()))
    {
        StopAfterWriteFailure();
        return;
    }
    // Checkpoints stay on the interval's grid; a long frame skips the ones it passed.
    const double Interval = Writer->GetHeader().CheckpointIntervalSeconds;
    while (NextCheckpointTime <= TimeSeconds)
    {
        NextCheckpointTime += Interval;
    }
}

void UDemoNetDriver::ForgetStaleNetIds()
{
    // Ids of actors that are gone (and already closed to the spectator) are let go.
    FNetDriverState& State = GetState();
    TArray<uint32> Stale;
    for (const auto& [NetId, Object] : State.IdToObject)
    {
        if (!Object.Get())
        {
            Stale.Add(NetId);
        }
    }
    for (const uint32 NetId : Stale)
    {
        State.ForgetNetId(NetId);
    }
}

double UDemoNetDriver::GetRecordingTime() const
{
    return bRecording ? GetElapsedTime() - StartTime : StoppedTime;
}

float UDemoNetDriver::GetDemoCurrentTimeInSeconds() const
{
    return static_cast<float>(bPlaying ? PlaybackTime : GetRecordingTime());
}

float UDemoNetDriver::GetDemoTotalTimeInSeconds() const
{
    // While recording, the replay is as long as what has been recorded.
    return static_cast<float>(bPlaying ? Reader->GetTotalTimeSeconds() : GetRecordingTime());
}

FString UDemoNetDriver::GetDemoPath() const
{
    return DemoPath;
}

FString UDemoNetDriver::GetDemoURLString() const
{
    FString Text = DemoURLMap;
    for (const FString& Option : DemoURLOptions)
    {
        Text += TEXT('?');
        Text += Option;
    }
    return Text;
}
