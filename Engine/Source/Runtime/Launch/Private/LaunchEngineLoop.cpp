/*
 * Starts, ticks and shuts down the process's one engine and the game instances that run in it.
 * PreInit must come first: it sets up the command line, configuration, modules and engine object
 * that Init relies on to make an instance. Init then loads a map, listening on it if asked, or
 * connects to a server whose welcome names the map. Run paces Tick by a clock until time runs out
 * or an exit is requested, while Step ticks without a clock. Exit takes down the instances first
 * and the shared parts after them.
 */
#include "LaunchEngineLoop.h"

#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/GameViewportClient.h"
#include "Engine/NetDriver.h"
#include "Engine/RendererSettings.h"
#include "Engine/World.h"
#include "HAL/IConsoleManager.h"
#include "Misc/CommandLine.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/Parse.h"
#include "Misc/Paths.h"
#include "Modules/ModuleManager.h"
#include "Net/NetAddress.h"
#include "Net/NetTransport.h"
#include "Net/UdpNetTransport.h"
#include "UObject/Class.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/UObjectIterator.h"

#include <chrono>
#include <csignal>
#include <thread>

DEFINE_LOG_CATEGORY_STATIC(LogInit, Log, All);

// Static and atomic, so a signal handler or another thread can set it without having a loop at
// hand.
std::atomic<bool> FEngineLoop::bExitRequested{false};

namespace
{

const TCHAR* const GameMapsSettingsSection = TEXT("/Script/EngineSettings.GameMapsSettings");
const TCHAR* const EngineSection = TEXT("/Script/Engine.Engine");

// Only one loop owns the process's engine at a time: the engine object, the object system and the
// configuration are the process's.
bool GLoopRunning = false;

class FSteadyClock final : public IEngineClock
{
public:
    // Counts from the steady clock's own epoch, so only the difference between two readings has a
    // meaning. Changes to the system's wall clock do not affect it.
    double NowSeconds() override
    {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
    // A time already past returns at once. The thread may wake later than asked, so Run reads the
    // clock again for each frame.
    void SleepUntil(double Seconds) override
    {
        const double Remaining = Seconds - NowSeconds();
        if (Remaining > 0.0)
        {
            std::this_thread::sleep_for(std::chrono::duration<double>(Remaining));
        }
    }
};

FSteadyClock GSteadyClock;

// Only sets the flag, since very little is allowed inside a signal handler; Run notices it before
// its next frame.
void HandleExitSignal(int)
{
    FEngineLoop::RequestExit();
}

// A class named by the configuration (a path such as "/Script/Engine.GameInstance" or a content class's
// "/Game/Core/BP_Instance.BP_Instance_C"). A missing or unsuitable class is reported and the default used.
UClass* FindConfiguredClass(const TCHAR* Section, const TCHAR* Key, UClass* Base, UClass* Default)
{
    FString Path;
    // With no configuration, no such key or a blank value, the default is taken without an error,
    // as nothing was asked for.
    if (!GConfig || !GConfig->GetString(Section, Key, Path, GEngineIni))
    {
        return Default;
    }
    Path = Path.TrimStartAndEnd().TrimQuotes();
    if (Path.IsEmpty())
    {
        return Default;
    }
    // This only finds classes already in memory and loads nothing, so a content class must have
    // been loaded before this runs.
    UClass* const Class = FindObject<UClass>(nullptr, *Path);
    if (!Class)
    {
        UE_LOG(LogInit, Error, TEXT("[%s] %s=%s: no such class; using %s"), Section, Key, *Path,
               *Default->GetPathName());
        return Default;
    }
    // The callers create an object of Base's type from the result, so an unrelated or abstract
    // class cannot be used.
    if (!Class->IsChildOf(Base) || Class->HasAnyClassFlags(CLASS_Abstract))
    {
        UE_LOG(LogInit, Error, TEXT("[%s] %s=%s: not a %s that can be made; using %s"), Section, Key, *Path,
               *Base->GetName(), *Default->GetPathName());
        return Default;
    }
    return Class;
}

constexpr int32 MaxViewportSize = 16384;

// Every local address of the family, on the port.
FNetAddress AnyAddress(ENetAddressFamily Family, uint16 Port)
{
    if (Family == ENetAddressFamily::IPv6)
    {
        const uint8 Any[16] = {};
        return FNetAddress::IPv6(Any, Port);
    }
    return FNetAddress::IPv4(0, 0, 0, 0, Port);
}

} // namespace

FEngineInstance::FEngineInstance() = default;
FEngineInstance::~FEngineInstance() = default;

int32 FEngineInstance::GetListenPort() const
{
    // Asks the transport rather than the settings, so a server set to port 0 reports the port the
    // system picked. Without a listening server the result is 0.
    return NetDriver && NetDriver->IsServer() && Transport ? Transport->GetLocalAddress().Port : 0;
}

bool FEngineInstance::HasClientConnectionEnded(FString* OutReason) const
{
    // A client that is not connected is either still joining or finished, and only the close
    // reason tells them apart: it is empty until the connection has ended.
    if (!NetDriver || NetDriver->IsServer() || NetDriver->IsClientConnected())
    {
        return false;
    }
    const FString Reason = NetDriver->GetClientCloseReason();
    if (Reason.IsEmpty())
    {
        // Still shaking hands.
        return false;
    }
    if (OutReason)
    {
        *OutReason = Reason;
    }
    return true;
}

UWorld* FEngineInstance::GetWorld() const
{
    return GameInstance ? GameInstance->GetWorld() : nullptr;
}

APlayerController* FEngineInstance::GetFirstLocalPlayerController() const
{
    return GameInstance ? GameInstance->GetFirstLocalPlayerController() : nullptr;
}

FEngineLoop::FEngineLoop() : Clock(&GSteadyClock) {}

FEngineLoop::~FEngineLoop()
{
    Exit();
}

bool FEngineLoop::PreInit(const TCHAR* CommandLine, FString* OutError)
{
    FString Error;
    // A loop refused here keeps bPreInitialized false, so its own Exit does nothing and cannot
    // tear down the engine of the loop that is running.
    if (bPreInitialized || GLoopRunning)
    {
        Error = FString(TEXT("The engine of this process is already running"));
    }
    else if (!FCommandLine::Set(CommandLine ? CommandLine : TEXT("")))
    {
        Error = FString(TEXT("The command line is too long"));
    }
    if (!Error.IsEmpty())
    {
        UE_LOG(LogInit, Error, TEXT("%s"), *Error);
        if (OutError)
        {
            *OutError = Error;
        }
        return false;
    }
    GLoopRunning = true;
    bPreInitialized = true;
    // Clears a request left from an earlier run, which would otherwise make Run return before its
    // first frame. A request made before PreInit is lost as well.
    bExitRequested = false;

    UE_LOG(LogInit, Log, TEXT("Command line: %s"), FCommandLine::Get());
    UE_LOG(LogInit, Log, TEXT("Project: %s"), *FPaths::ProjectDir());
    FConfigCacheIni::InitializeConfigSystem();

    // Again here, in case something let them go since the Engine module registered them.
    RendererSettings::RegisterConsoleVariables();
    // Runs before the modules load, so their startup already sees the values from the command
    // line.
    ApplyCommandLineConsoleVariables();

    FModuleManager::Get().LoadAllRegisteredModules();
    ProcessNewlyLoadedUObjects();
    // Default objects made before the configuration was loaded take its values now.
    for (TObjectIterator<UClass> It; It; ++It)
    {
        if (It->HasAnyClassFlags(CLASS_Config))
        {
            // Passing false asks only for a default object that already exists and does not create
            // one.
            if (UObject* const Default = It->GetDefaultObject(false))
            {
                Default->LoadConfig();
            }
        }
    }

    UEngine::GetOrCreateGlobalEngine();
    SecondsSinceGarbageCollection = 0.0;
    return true;
}

void FEngineLoop::ApplyCommandLineConsoleVariables()
{
    // -dpcvars=r.DefaultFeature.MotionBlur=0,r.DefaultFeature.AntiAliasing=1
    FString Assignments;
    // The last argument stops the value from ending at the first comma, which would drop every
    // assignment after the first.
    if (!FParse::Value(FCommandLine::Get(), TEXT("dpcvars="), Assignments, false))
    {
        return;
    }
    TArray<FString> Parts;
    Assignments.ParseIntoArray(Parts, TEXT(","), true);
    for (const FString& Part : Parts)
    {
        FString Name;
        FString Value;
        // A bad part is reported and skipped, and the others still apply. An empty value, as in
        // "Name=", is accepted.
        if (!Part.Split(TEXT("="), &Name, &Value) || Name.TrimStartAndEnd().IsEmpty())
        {
            UE_LOG(LogInit, Error, TEXT("-dpcvars: \"%s\" is not Name=Value; skipped"), *Part);
            continue;
        }
        IConsoleManager::Get().SetConsoleVariableByName(*Name.TrimStartAndEnd(), *Value.TrimStartAndEnd(),
                                                        ECVF_SetByCommandline);
    }
}

// Checks all settings before making anything, so a refusal there leaves nothing to undo. From then
// on a non-empty Error marks failure: later steps are skipped and the half-made instance goes
// through ShutdownInstance. Returns null on failure; the loop owns the instance it returns.
FEngineInstance* FEngineLoop::Init(const FInstanceSettings& InstanceSettings, FString* OutError)
{
    FString Error;
    if (!bPreInitialized)
    {
        Error = FString(TEXT("PreInit has not run"));
    }
    else if (InstanceSettings.NetMode != NM_DedicatedServer &&
             (InstanceSettings.ViewportSizeX < 1 || InstanceSettings.ViewportSizeX > MaxViewportSize ||
              InstanceSettings.ViewportSizeY < 1 || InstanceSettings.ViewportSizeY > MaxViewportSize))
    {
        Error = FString::Printf(TEXT("Viewport size %dx%d is outside 1 to %d"), InstanceSettings.ViewportSizeX,
                                InstanceSettings.ViewportSizeY, MaxViewportSize);
    }
    else if (InstanceSettings.ListenPort < -1 || InstanceSettings.ListenPort > 65535)
    {
        Error = FString::Printf(TEXT("Port %d is outside 0 to 65535"), InstanceSettings.ListenPort);
    }
    else if (InstanceSettings.ListenPort >= 0 && InstanceSettings.NetMode != NM_DedicatedServer &&
             InstanceSettings.NetMode != NM_ListenServer)
    {
        Error = FString(TEXT("Only a server listens for clients"));
    }
    else if (!InstanceSettings.ServerAddress.IsEmpty() && InstanceSettings.NetMode != NM_Client)
    {
        Error = FString(TEXT("Only a client joins a server"));
    }
    // Stays unset unless an address was given and parsed; its validity decides below between
    // joining a server and loading a map.
    FNetAddress ServerAddress;
    if (Error.IsEmpty() && !InstanceSettings.ServerAddress.IsEmpty() &&
        !FNetAddress::Parse(InstanceSettings.ServerAddress, ServerAddress))
    {
        Error = FString::Printf(TEXT("\"%s\" is not a server address (a.b.c.d:port or [v6]:port)"),
                                *InstanceSettings.ServerAddress);
    }
    if (!Error.IsEmpty())
    {
        UE_LOG(LogInit, Error, TEXT("%s"), *Error);
        if (OutError)
        {
            *OutError = Error;
        }
        return nullptr;
    }

    FEngineInstance* const Instance = new FEngineInstance();
    Instance->Settings = InstanceSettings;
    // Counts up and is not reduced at shutdown, so a generated name such as "Instance2" is not
    // handed out again by this loop.
    ++InstancesMade;
    if (Instance->Settings.Name.IsEmpty())
    {
        Instance->Settings.Name = FString::Printf(TEXT("Instance%d"), InstancesMade);
    }
    // Added before the rest is built because ShutdownInstance ignores instances that are not in
    // this list, and the failure path below depends on it.
    Instances.Add(Instance);

    UClass* const InstanceClass = FindConfiguredClass(GameMapsSettingsSection, TEXT("GameInstanceClass"),
                                                      UGameInstance::StaticClass(), UGameInstance::StaticClass());
    // The unique name lets two instances with the same Name setting exist side by side in the
    // transient package.
    UGameInstance* const GameInstance = NewObject<UGameInstance>(
        GetTransientPackage(), InstanceClass,
        MakeUniqueObjectName(GetTransientPackage(), InstanceClass, FName(*Instance->Settings.Name)));
    // Rooted so that the garbage collection in Tick cannot free it; ShutdownInstance removes it
    // from the root again.
    GameInstance->AddToRoot();
    GameInstance->SetNetMode(Instance->Settings.NetMode);
    GameInstance->SetServerCheatsEnabled(Instance->Settings.bEnableCheats);
    Instance->GameInstance = GameInstance;
    GameInstance->InitializeStandalone(FName(*Instance->Settings.Name));

    // A dedicated server gets neither a viewport nor a local player.
    if (Instance->Settings.NetMode != NM_DedicatedServer)
    {
        UClass* const ViewportClass =
            FindConfiguredClass(EngineSection, TEXT("GameViewportClientClassName"), UGameViewportClient::StaticClass(),
                                UGameViewportClient::StaticClass());
        UGameViewportClient* const ViewportClient = NewObject<UGameViewportClient>(GEngine, ViewportClass);
        ViewportClient->AddToRoot();
        ViewportClient->Init(nullptr, GameInstance);
        ViewportClient->CreateHeadlessViewport(Instance->Settings.ViewportSizeX, Instance->Settings.ViewportSizeY);
        GameInstance->GetWorldContext()->GameViewport = ViewportClient;
        Instance->ViewportClient = ViewportClient;
        // The engine object has one game viewport: the first instance that shows one.
        if (!GEngine->GameViewport)
        {
            GEngine->GameViewport = ViewportClient;
        }
        // Any text this puts in Error skips both the connection and the map below.
        GameInstance->CreateInitialPlayer(Error);
    }

    if (Error.IsEmpty() && ServerAddress.IsValid())
    {
        // A client's world comes with the server's welcome.
        StartConnecting(*Instance, ServerAddress, Error);
    }
    else if (Error.IsEmpty())
    {
        FString URL = Instance->Settings.MapURL;
        // A blank map setting falls back to the configured default, which has separate keys for
        // dedicated servers and everything else.
        if (URL.TrimStartAndEnd().IsEmpty() && GConfig)
        {
            GConfig->GetString(GameMapsSettingsSection,
                               Instance->Settings.NetMode == NM_DedicatedServer ? TEXT("ServerDefaultMap")
                                                                                : TEXT("GameDefaultMap"),
                               URL, GEngineIni);
        }
        GameInstance->StartGameInstance();
        // The map may fail without giving a reason, and an empty Error would pass for success, so
        // one is filled in here.
        if (!GameInstance->LoadMap(URL, Error) && Error.IsEmpty())
        {
            Error = FString::Printf(TEXT("Map %s did not start"), *URL);
        }
        // Listening comes after the map because StartListening ties the net driver to the
        // instance's world.
        if (Error.IsEmpty() && Instance->Settings.ListenPort >= 0)
        {
            StartListening(*Instance, Error);
        }
    }
    if (!Error.IsEmpty())
    {
        UE_LOG(LogInit, Error, TEXT("%s: %s"), *Instance->Settings.Name, *Error);
        if (OutError)
        {
            *OutError = Error;
        }
        ShutdownInstance(Instance);
        return nullptr;
    }
    return Instance;
}

// Failure is reported through OutError alone. Whatever was made by then stays in the instance, and
// Init's failure path releases it. The cast of the port relies on the range check in Init.
void FEngineLoop::StartListening(FEngineInstance& Instance, FString& OutError)
{
    Instance.Transport = FUdpNetTransport::Open(
        AnyAddress(ENetAddressFamily::IPv4, static_cast<uint16>(Instance.Settings.ListenPort)), OutError);
    if (!Instance.Transport)
    {
        return;
    }
    UWorld* const World = Instance.GetWorld();
    UNetDriver* const Driver = NewObject<UNetDriver>(GetTransientPackage());
    Driver->AddToRoot();
    Instance.NetDriver = Driver;
    // World and driver must refer to each other: Tick compares the world's driver with the
    // instance's to decide which of the two to tick.
    World->NetDriver = Driver;
    Driver->SetWorld(World);
    if (Driver->InitListen(*Instance.Transport, OutError))
    {
        UE_LOG(LogInit, Log, TEXT("%s: listening on UDP port %d"), *Instance.Settings.Name, Instance.GetListenPort());
    }
}

void FEngineLoop::StartConnecting(FEngineInstance& Instance, const FNetAddress& ServerAddress, FString& OutError)
{
    // Local port 0 lets the system pick one, and the family must match the server's address for
    // the socket to reach it.
    Instance.Transport = FUdpNetTransport::Open(AnyAddress(ServerAddress.Family, 0), OutError);
    if (!Instance.Transport)
    {
        return;
    }
    UGameInstance* const GameInstance = Instance.GameInstance;
    UNetDriver* const Driver = NewObject<UNetDriver>(GetTransientPackage());
    Driver->AddToRoot();
    Instance.NetDriver = Driver;
    // The welcome names the map: the client's world is made from it, with this instance's viewport and player.
    Driver->ClientMapLoader = [GameInstance](const FString& MapURL, const FString&, FString& OutLoadError) -> UWorld*
    {
        // Runs when the driver asks for the welcomed map, not here. The captured game instance
        // must still exist then, which is why ShutdownInstance stops the driver before it shuts
        // the game instance down.
        GameInstance->SetNetMode(NM_Client);
        return GameInstance->LoadMap(MapURL, OutLoadError) ? GameInstance->GetWorld() : nullptr;
    };
    if (Driver->InitConnect(*Instance.Transport, ServerAddress, Instance.Settings.LoginOptions, OutError))
    {
        UE_LOG(LogInit, Log, TEXT("%s: joining %s"), *Instance.Settings.Name, *ServerAddress.ToString());
    }
}

// Also accepts an instance that Init left half made, so each part is tested before use. The
// instance is deleted at the end, and callers must drop their pointers to it.
void FEngineLoop::ShutdownInstance(FEngineInstance* Instance)
{
    if (!Instance || !Instances.Contains(Instance))
    {
        return;
    }
    // Taken off the list first, so a nested call for the same instance during the teardown returns
    // at once.
    Instances.Remove(Instance);
    if (UNetDriver* const Driver = Instance->NetDriver)
    {
        // The driver goes first, while its transport and world still exist, and passes on the
        // reason for closing.
        Driver->Shutdown(Instance->Settings.NetMode == NM_Client ? FString(TEXT("the client quit"))
                                                                 : FString(TEXT("the server shut down")));
        // Cleared before the world is destroyed, so that the world no longer points at a driver
        // that has shut down.
        if (UWorld* const World = Instance->GetWorld(); World && World->NetDriver == Driver)
        {
            World->NetDriver = nullptr;
        }
    }
    if (UGameInstance* const GameInstance = Instance->GameInstance)
    {
        GameInstance->DestroyCurrentWorld();
        GameInstance->Shutdown();
        GameInstance->RemoveFromRoot();
    }
    if (UGameViewportClient* const ViewportClient = Instance->ViewportClient)
    {
        ViewportClient->DestroyHeadlessViewport();
        // The engine's pointer is cleared only if it is this viewport; another instance may own
        // the one it holds.
        if (GEngine && GEngine->GameViewport == ViewportClient)
        {
            GEngine->GameViewport = nullptr;
        }
        ViewportClient->RemoveFromRoot();
    }
    if (Instance->NetDriver)
    {
        Instance->NetDriver->RemoveFromRoot();
        Instance->NetDriver = nullptr;
    }
    // The driver was started with a reference to this transport, so the transport is released only
    // after the driver has shut down.
    Instance->Transport.Reset();
    delete Instance;
}

void FEngineLoop::Tick(float DeltaSeconds)
{
    // Run clamps its delta already; this covers Step and direct callers. A negative delta becomes
    // zero, and one above the limit is cut, so the game runs slower rather than taking one huge
    // step.
    const float Delta = FMath::Clamp(DeltaSeconds, 0.0f, MaxDeltaSeconds);
    // Walks a copy of the list, so an instance added during a tick does not change the array being
    // iterated and gets its first tick next frame.
    for (FEngineInstance* const Instance : TArray<FEngineInstance*>(Instances))
    {
        UWorld* const World = Instance->GetWorld();
        UNetDriver* const Driver = Instance->NetDriver;
        if (Driver && (!World || World->GetNetDriver() != Driver))
        {
            // A joining client has no world of its own until the server welcomes it: only its connection runs.
            Driver->TickDispatch(Delta);
            Driver->TickFlush(0.0f);
        }
        else if (World)
        {
            World->Tick(LEVELTICK_All, Delta);
        }
    }
    if (GEngine)
    {
        GEngine->TickOnScreenDebugMessages(Delta);
    }
    // Counts the clamped game time, not real time. Collection waits until all instances have
    // ticked, and an interval of zero or less turns it off.
    SecondsSinceGarbageCollection += Delta;
    if (GarbageCollectionIntervalSeconds > 0.0f && SecondsSinceGarbageCollection >= GarbageCollectionIntervalSeconds)
    {
        SecondsSinceGarbageCollection = 0.0;
        CollectGarbage();
    }
}

// Every frame gets the same delta, whatever the clock says, and the exit flag is not looked at.
// Zero or fewer frames do nothing.
void FEngineLoop::Step(int32 Frames, float DeltaSeconds)
{
    for (int32 Frame = 0; Frame < Frames; ++Frame)
    {
        Tick(DeltaSeconds);
    }
}

bool FEngineLoop::SetTickRate(float TicksPerSecond)
{
    // Written as a negated range so that NaN, which fails both comparisons, is refused too. The
    // lower bound also keeps Run from dividing by zero.
    if (!(TicksPerSecond >= 1.0f && TicksPerSecond <= 1000.0f))
    {
        UE_LOG(LogInit, Error, TEXT("Tick rate %f is outside 1 to 1000; keeping %f"), TicksPerSecond, TickRate);
        return false;
    }
    TickRate = TicksPerSecond;
    return true;
}

void FEngineLoop::SetClock(IEngineClock* InClock)
{
    // Only the pointer is kept, so the caller's clock must outlive its use here. Null restores the
    // steady clock.
    Clock = InClock ? InClock : &GSteadyClock;
}

// Returns the number of frames run. The tick rate is read once at the start, so a change made
// during the run applies to the next one. AfterFrame, if set, gets the same delta as the tick.
int64 FEngineLoop::Run(double RunSeconds, const TFunction<void(float DeltaSeconds)>& AfterFrame)
{
    const double FrameSeconds = 1.0 / TickRate;
    const double StartSeconds = Clock->NowSeconds();
    double LastSeconds = StartSeconds;
    // Frame times are counted from a base rather than summed, so no rounding error builds up over a long run.
    double BaseSeconds = StartSeconds;
    int64 BaseFrames = 0;
    int64 Frames = 0;
    while (!IsExitRequested())
    {
        const double NowSeconds = Clock->NowSeconds();
        // A RunSeconds of zero or less means no time limit. The check comes before the tick, so no
        // frame starts once the time is up.
        if (RunSeconds > 0.0 && NowSeconds - StartSeconds >= RunSeconds)
        {
            break;
        }
        // Time since the previous frame began, so time spent ticking and sleeping both count. The
        // first delta is close to zero because LastSeconds starts at the start time.
        const float DeltaSeconds = FMath::Clamp(static_cast<float>(NowSeconds - LastSeconds), 0.0f, MaxDeltaSeconds);
        Tick(DeltaSeconds);
        if (AfterFrame)
        {
            AfterFrame(DeltaSeconds);
        }
        LastSeconds = NowSeconds;
        ++Frames;
        // At 50 ticks per second and a base of 10.0, frame 1 is followed by a frame due at 10.02.
        // If frame 1 ends at 10.05 instead, the base moves to 10.05, the next frame starts at once
        // and the one after it is due at 10.07.
        double NextFrameSeconds = BaseSeconds + static_cast<double>(Frames - BaseFrames) * FrameSeconds;
        const double AfterFrameSeconds = Clock->NowSeconds();
        if (NextFrameSeconds < AfterFrameSeconds)
        {
            // A loop that fell behind runs its next frame at once and does not try to catch up with a burst.
            BaseSeconds = AfterFrameSeconds;
            BaseFrames = Frames;
            NextFrameSeconds = AfterFrameSeconds;
        }
        Clock->SleepUntil(NextFrameSeconds);
    }
    return Frames;
}

void FEngineLoop::RequestExit()
{
    bExitRequested = true;
}

bool FEngineLoop::IsExitRequested()
{
    return bExitRequested;
}

void FEngineLoop::InstallExitSignalHandlers()
{
    std::signal(SIGINT, &HandleExitSignal);
    std::signal(SIGTERM, &HandleExitSignal);
}

void FEngineLoop::Exit()
{
    // Makes a second call harmless, such as the destructor's after an explicit Exit, and skips a
    // loop whose PreInit failed.
    if (!bPreInitialized)
    {
        return;
    }
    // ShutdownInstance removes the instance from the list, which is what ends this loop. The
    // newest goes first.
    while (Instances.Num() > 0)
    {
        ShutdownInstance(Instances.Last());
    }
    // The instances had to go before this, since their teardown still reads the engine object and
    // releases rooted objects. The configuration goes last, after the objects and modules.
    UEngine::DestroyGlobalEngine();
    ShutdownObjectSystem();
    FModuleManager::Get().ShutdownAll();
    FConfigCacheIni::ShutdownConfigSystem();
    bPreInitialized = false;
    // From here on another loop, or this one again, may call PreInit.
    GLoopRunning = false;
    UE_LOG(LogInit, Log, TEXT("Engine shut down"));
}
