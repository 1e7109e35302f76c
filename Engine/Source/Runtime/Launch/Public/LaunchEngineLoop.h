// FEngineLoop, the main loop that the client and the dedicated server share: the start-up of the process, the
// instances it runs (a game instance with its world, net mode, local players and viewport) and their frames
// on a fixed clock (tests) or a real one (the programs), and the orderly shutdown.
#pragma once

#include "CoreMinimal.h"
#include "Engine/EngineBaseTypes.h"
#include "Templates/Function.h"
#include "Templates/UniquePtr.h"

#include <atomic>

class APlayerController;
class INetTransport;
class UGameInstance;
class UNetDriver;
struct FNetAddress;
class UGameViewportClient;
class UWorld;

// What one instance runs.
struct FInstanceSettings
{
    // The map and its options ("Arena?BugLoc=0,0,100"). Empty: the configuration's GameDefaultMap (the
    // ServerDefaultMap on a dedicated server) of [/Script/EngineSettings.GameMapsSettings].
    FString MapURL;
    ENetMode NetMode = NM_Standalone;
    // The server operator's switch: every player of the server gets a cheat manager.
    bool bEnableCheats = false;
    // The headless viewport's size; a dedicated server has no viewport.
    int32 ViewportSizeX = 1280;
    int32 ViewportSizeY = 720;
    // The world context's name; empty: "Instance<N>".
    FString Name;
    // A dedicated or listen server listens for clients on this UDP port of every local address (0 lets the
    // system pick one); -1 keeps the server off the network.
    int32 ListenPort = -1;
    // A client joins the server at this address ("127.0.0.1:7777", "[::1]:7777") instead of loading a map;
    // the server's welcome names the map.
    FString ServerAddress;
    // What a joining client logs in with ("?Name=Ann").
    FString LoginOptions;
};

// One running instance: its game instance, world and viewport client.
class FEngineInstance
{
public:
    FEngineInstance();
    ~FEngineInstance();
    FEngineInstance(const FEngineInstance&) = delete;
    FEngineInstance& operator=(const FEngineInstance&) = delete;

    UGameInstance* GetGameInstance() const { return GameInstance; }
    UWorld* GetWorld() const;
    // None on a dedicated server.
    UGameViewportClient* GetViewportClient() const { return ViewportClient; }
    ENetMode GetNetMode() const { return Settings.NetMode; }
    const FInstanceSettings& GetSettings() const { return Settings; }
    APlayerController* GetFirstLocalPlayerController() const;

    // The instance's link to other machines: a listening server's or a joining client's; null otherwise.
    UNetDriver* GetNetDriver() const { return NetDriver; }
    // The UDP port a listening server took (the system's pick for port 0); 0 when it does not listen.
    int32 GetListenPort() const;
    // A joining client: true once its connection has ended (refused, timed out, closed by either side);
    // OutReason says why.
    bool HasClientConnectionEnded(FString* OutReason = nullptr) const;

private:
    friend class FEngineLoop;

    FInstanceSettings Settings;
    UGameInstance* GameInstance = nullptr;
    UGameViewportClient* ViewportClient = nullptr;
    UNetDriver* NetDriver = nullptr;
    TUniquePtr<INetTransport> Transport;
};

// Where the loop's real clock comes from; tests give a clock that moves only when the loop sleeps.
class IEngineClock
{
public:
    virtual ~IEngineClock() = default;
    virtual double NowSeconds() = 0;
    virtual void SleepUntil(double Seconds) = 0;
};

class FEngineLoop
{
public:
    FEngineLoop();
    ~FEngineLoop();
    FEngineLoop(const FEngineLoop&) = delete;
    FEngineLoop& operator=(const FEngineLoop&) = delete;

    // Starts the process's engine: the command line, the project's paths and configuration, the console
    // variables both programs register, every registered module, the reflected types and the engine object.
    // One loop at a time per process; false with the reason otherwise.
    bool PreInit(const TCHAR* CommandLine, FString* OutError = nullptr);
    bool IsPreInitialized() const { return bPreInitialized; }

    // Starts an instance: its game instance from [/Script/EngineSettings.GameMapsSettings] GameInstanceClass,
    // its viewport client from [/Script/Engine.Engine] GameViewportClientClassName (not on a dedicated server),
    // its first local player, and its map; then a server's listening socket, or a client's connection attempt
    // (the client has its world once the server welcomes it). Null, with the reason and nothing left
    // running, on failure.
    FEngineInstance* Init(const FInstanceSettings& InstanceSettings, FString* OutError = nullptr);
    // Closes the instance's connections (a server tells its clients, a client its server), tears its world
    // down and lets the instance go.
    void ShutdownInstance(FEngineInstance* Instance);
    const TArray<FEngineInstance*>& GetInstances() const { return Instances; }

    // One frame of every instance with the given time step, then the engine's on-screen messages.
    void Tick(float DeltaSeconds);
    // Frames on the fixed clock.
    void Step(int32 Frames, float DeltaSeconds);

    // The real clock: frames at TickRate per second, each given the time that passed (at most MaxDeltaSeconds),
    // sleeping between them, until the run time is over or an exit is requested. A run time of 0 or less runs
    // until an exit is requested. AfterFrame, when given, runs after each frame with the frame's time step.
    // Returns the number of frames run.
    int64 Run(double RunSeconds = 0.0, const TFunction<void(float DeltaSeconds)>& AfterFrame = nullptr);
    // Frames per second of the real clock, within [1, 1000]; false (rate unchanged) otherwise.
    bool SetTickRate(float TicksPerSecond);
    float GetTickRate() const { return TickRate; }
    // Null restores the real clock; not owned.
    void SetClock(IEngineClock* InClock);

    static constexpr float MaxDeltaSeconds = 0.25f;

    // Safe from a signal handler; the running loop ends after its frame.
    static void RequestExit();
    static bool IsExitRequested();
    // SIGINT and SIGTERM request an exit.
    static void InstallExitSignalHandlers();

    // Ends every instance (their worlds end play), destroys the engine object and every object (BeginDestroy
    // runs, files close), shuts the modules down and the configuration. Safe to call twice.
    void Exit();

    // How often the loop reclaims unreachable objects while running (0: never).
    float GarbageCollectionIntervalSeconds = 60.0f;

private:
    void ApplyCommandLineConsoleVariables();
    void StartListening(FEngineInstance& Instance, FString& OutError);
    void StartConnecting(FEngineInstance& Instance, const FNetAddress& ServerAddress, FString& OutError);

    TArray<FEngineInstance*> Instances;
    IEngineClock* Clock = nullptr;
    float TickRate = 30.0f;
    double SecondsSinceGarbageCollection = 0.0;
    int32 InstancesMade = 0;
    bool bPreInitialized = false;

    static std::atomic<bool> bExitRequested;
};
