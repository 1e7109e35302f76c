// UDemoNetDriver, the driver that records a world's replication stream into a replay or plays one back, and
// UDemoNetConnection, the spectator it records for.
#pragma once

#include "CoreMinimal.h"
#include "Delegates/Delegate.h"
#include "Engine/NetConnection.h"
#include "Engine/NetDriver.h"
#include "Templates/UniquePtr.h"
#include "UObject/WeakObjectPtrTemplates.h"

#include "DemoNetDriver.generated.h"

class AActor;
class FReplayReader;
class FReplayWriter;

// Told whether a seek landed: false when the target is no number or the driver plays nothing.
DECLARE_DELEGATE_OneParam(FOnGotoTimeDelegate, bool);

// A connection without a network link: every message sent to it, reliable or not, is kept in order until the
// driver takes them as one frame. It owns no player, so owner-only state and client calls never reach it.
UCLASS(Transient)
class ENGINE_API UDemoNetConnection : public UNetConnection
{
    GENERATED_BODY()

public:
    bool IsOpen() const override { return true; }
    FString GetRemoteAddressString() const override { return FString(TEXT("replay spectator")); }
    bool SendRaw(const TArray<uint8>& Message, bool bReliable) override;

    // The messages since the last take, in the frame layout of the replay stream; empties the buffer.
    TArray<uint8> TakeMessages();
    int32 GetPendingBytes() const { return Pending.Num(); }

private:
    TArray<uint8> Pending;
};

UCLASS(Transient, Config = Engine)
class ENGINE_API UDemoNetDriver : public UNetDriver
{
    GENERATED_BODY()

public:
    UDemoNetDriver();
    // A recording still running is finished here, so a driver let go never leaves a file without its trailer.
    ~UDemoNetDriver() override;

    // Seconds between full checkpoints of a recording.
    UPROPERTY(Config)
    float CheckpointIntervalSeconds = 10.0f;

    // Starts recording InWorld into the replay store under Name, exactly as given. URLOptions are the URL's
    // options without their "?" ("DemoFriendlyName=Ann's match"). False, with the reason, when the replay
    // file cannot be made; nothing is recorded then.
    bool InitRecording(UWorld* InWorld, const FString& Name, const TArray<FString>& URLOptions, FString& OutError);
    // Finishes the recording: the last messages become a frame and the trailer takes the recording's length.
    // Touches nothing but the driver and its file, so it is safe while the world is being torn down. Ends a
    // playback (the actors it brought up stay where they are).
    void StopDemo();

    // Starts playing the replay Name of the store in InWorld, a client world that runs the recording's map:
    // what the recording holds at its start is brought up at once. URLOptions become the URL's options. False,
    // with the reason and nothing begun, when the replay is missing or damaged.
    bool InitPlayback(UWorld* InWorld, const FString& Name, const TArray<FString>& URLOptions, FString& OutError);
    // The map the replay was recorded on, read before playback begins; false with the reason when the replay
    // cannot be played.
    static bool ReadReplayMapName(const FString& Name, FString& OutMapName, FString& OutError);

    // Seeks at the next dispatch: the last checkpoint at or before the target is loaded (the replicated actors
    // not in it are destroyed, the others take its state), then the frames up to the target are applied. A
    // target past the end goes to the end, one below 0 to 0. The delegate is told once the seek is done.
    void GotoTimeInSeconds(float TimeInSeconds, const FOnGotoTimeDelegate& OnGotoTimeDelegate = FOnGotoTimeDelegate());

    // True while the driver plays a replay back (the world's time then follows the replay play rate).
    virtual bool IsPlaying() const { return bPlaying; }
    virtual bool IsRecording() const { return bRecording; }
    // A recording driver serves its spectator as a server serves its clients.
    bool IsServer() const override { return bRecording; }

    void TickDispatch(float DeltaSeconds) override;
    // Replicates the frame to the spectator and writes it, then a checkpoint when one is due.
    void TickFlush(float DeltaSeconds) override;

    // Seconds since the recording began; both stay at the recording's length once it stopped. While playing:
    // the replay's current time and its length.
    float GetDemoCurrentTimeInSeconds() const;
    float GetDemoTotalTimeInSeconds() const;
    // The replay file's path in the store; empty before a recording began and after one failed to write.
    // While playing, the file played.
    FString GetDemoPath() const;
    // The map part of the URL (the map's name while recording, the replay's name while playing) and its
    // options, each without "?".
    const FString& GetDemoURLMap() const { return DemoURLMap; }
    const TArray<FString>& GetDemoURLOptions() const { return DemoURLOptions; }
    // The URL as text: the map part, then "?Option" for each option.
    FString GetDemoURLString() const;
    const FString& GetDemoName() const { return DemoName; }

    UPROPERTY(Transient)
    UDemoNetConnection* SpectatorConnection = nullptr;

private:
    // Playback.
    void StopPlayback();
    void AdvancePlayback(double TimeSeconds);
    void ApplyFrames(double UpToSeconds);
    void ApplyPayload(const TArray<uint8>& Payload);
    void ResetToCheckpoint(const TArray<uint8>& Payload);
    // Lets the next movement state of every actor apply whatever its batch number (after a seek).
    void ForgetAppliedMovement();
    void SnapSimulatedProxies();
    void PerformSeek();
    void SpawnSpectatorController();

    void FinishRecording(bool bWritePending);
    void WriteCheckpoint(double TimeSeconds);
    // A write the file refused ends the recording (one log line) and leaves the match alone.
    void StopAfterWriteFailure();
    void ForgetStaleNetIds();
    double GetRecordingTime() const;

    // Made fresh for each checkpoint: what a spectator joining at that moment would receive.
    UPROPERTY(Transient)
    UDemoNetConnection* CheckpointConnection = nullptr;

    TUniquePtr<FReplayWriter> Writer;
    FString DemoName;
    FString DemoPath;
    FString DemoURLMap;
    TArray<FString> DemoURLOptions;
    // What plays the recorded messages into the world, as the server's connection would.
    UPROPERTY(Transient)
    UDemoNetConnection* PlaybackConnection = nullptr;

    TUniquePtr<FReplayReader> Reader;
    // Actors the world had before the first message: the map's, kept (and only unnumbered) by a seek.
    TArray<TWeakObjectPtr<AActor>> MapActors;
    double PlaybackTime = 0.0;
    double FirstFrameTime = 0.0;
    bool bPlaying = false;
    // A message the client code refused ends the replay where it stood.
    bool bPlaybackFailed = false;
    bool bSeekPending = false;
    double SeekTarget = 0.0;
    FOnGotoTimeDelegate SeekDelegate;

    bool bRecording = false;
    double StartTime = 0.0;
    double StoppedTime = 0.0;
    double NextCheckpointTime = 0.0;
};
