/*
 * Carries one game instance through its matches: LoadMap parses a URL, replaces the current world,
 * makes the game mode, logs in the local players and starts play, tearing the new world down again
 * if a step fails. The current world is found through WorldContext, which InitializeStandalone
 * creates. Local players outlive worlds but their controllers do not, so teardown clears those
 * links. Replay calls check their conditions and pass the work to a handler that all instances
 * share.
 */
#include "Engine/GameInstance.h"

#include "Demo/DemoLog.h"
#include "Engine/Engine.h"
#include "Engine/GameViewportClient.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/WorldSettings.h"
#include "Kismet/GameplayStatics.h"
#include "Misc/CommandLine.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/Parse.h"
#include "TimerManager.h"
#include "UObject/GCObject.h"
#include "UObject/Package.h"

DEFINE_LOG_CATEGORY_STATIC(LogGameInstance, Log, All);

namespace
{

// Shared by every game instance in the process and not owned here: whoever sets it must set it
// back to null before destroying the handler.
IReplayHandler* GReplayHandler = nullptr;

// A game mode class named by a path ("/Script/Kestovar.KestovarGameModeBase", "/Game/Maps/BP_Mode.BP_Mode_C")
// or, failing that, by its bare name in any package. Null, with a log line, for anything else.
UClass* FindGameModeClass(const FString& ClassName, const TCHAR* Source)
{
    // An empty name is the ordinary case of nobody asking for a class, so it is not logged.
    if (ClassName.IsEmpty())
    {
        return nullptr;
    }
    // FindObject does not load anything, so only classes already in memory are found.
    UClass* Class = FindObject<UClass>(nullptr, *ClassName);
    if (!Class)
    {
        Class = FindObject<UClass>(ANY_PACKAGE, *ClassName);
    }
    if (!Class)
    {
        UE_LOG(LogGameInstance, Warning, TEXT("%s names the game mode class %s, which does not exist"), Source,
               *ClassName);
        return nullptr;
    }
    if (!Class->IsChildOf(AGameModeBase::StaticClass()) || Class->HasAnyClassFlags(CLASS_Abstract))
    {
        UE_LOG(LogGameInstance, Warning, TEXT("%s names %s, which is not a game mode that can be made"), Source,
               *ClassName);
        return nullptr;
    }
    return Class;
}

} // namespace

// The timer manager belongs to the instance, and LoadMap hands the same one to each new world.
UGameInstance::UGameInstance() : TimerManager(new FTimerManager()) {}

UGameInstance::~UGameInstance() = default;

void UGameInstance::InitializeStandalone(FName ContextHandle)
{
    // An existing context is thrown away. The new one has its owner and handle before Init runs,
    // so an override can use them; with no handle given, the instance's own name serves.
    WorldContext.Reset(new FWorldContext());
    WorldContext->OwningGameInstance = this;
    WorldContext->ContextHandle = ContextHandle.IsNone() ? GetFName() : ContextHandle;
    Init();
}

void UGameInstance::Init() {}

void UGameInstance::Shutdown()
{
    for (int32 Index = LocalPlayers.Num() - 1; Index >= 0; --Index)
    {
        if (ULocalPlayer* const Player = LocalPlayers[Index])
        {
            Player->PlayerController = nullptr;
        }
    }
    LocalPlayers.Empty();
    if (WorldContext)
    {
        // The context only lets go of the world here; DestroyCurrentWorld is what destroys one.
        WorldContext->SetCurrentWorld(nullptr);
        WorldContext->GameViewport = nullptr;
    }
}

void UGameInstance::StartGameInstance() {}

UWorld* UGameInstance::GetWorld() const
{
    return WorldContext ? WorldContext->World() : nullptr;
}

UGameViewportClient* UGameInstance::GetGameViewportClient() const
{
    return WorldContext ? WorldContext->GameViewport : nullptr;
}

// Looks for a class in order: the URL's Game option, the world's settings, the configured global
// default, then AGameModeBase. A step is tried only when those before it gave nothing, so a
// misspelled class in the URL logs a warning and falls through to the map's own choice.
AGameModeBase* UGameInstance::CreateGameModeForURL(const FString& Options, UWorld* InWorld)
{
    if (!InWorld)
    {
        return nullptr;
    }
    UClass* GameModeClass = FindGameModeClass(UGameplayStatics::ParseOption(Options, TEXT("Game")), TEXT("The URL"));
    if (!GameModeClass)
    {
        if (AWorldSettings* const Settings = InWorld->GetWorldSettings(false, false))
        {
            GameModeClass = Settings->DefaultGameMode.Get();
        }
    }
    if (!GameModeClass && GConfig)
    {
        FString ConfiguredClass;
        if (GConfig->GetString(TEXT("/Script/EngineSettings.GameMapsSettings"), TEXT("GlobalDefaultGameMode"),
                               ConfiguredClass, GEngineIni))
        {
            GameModeClass = FindGameModeClass(ConfiguredClass, TEXT("GlobalDefaultGameMode"));
        }
    }
    if (!GameModeClass)
    {
        GameModeClass = AGameModeBase::StaticClass();
    }

    FActorSpawnParameters SpawnInfo;
    // Transient, so the spawned game mode is not saved as part of the map.
    SpawnInfo.ObjectFlags = RF_Transient;
    AGameModeBase* const GameMode = InWorld->SpawnActor<AGameModeBase>(GameModeClass, SpawnInfo);
    if (GameMode)
    {
        InWorld->SetAuthGameMode(GameMode);
    }
    return GameMode;
}

// Splits a URL at its first question mark: "Arena?Game=X" gives the map name "Arena" and the
// options "?Game=X". The mark stays with the options, so joining the two parts restores the
// trimmed URL. On failure only OutError is written.
bool UGameInstance::ParseMapURL(const FString& URL, FString& OutMapName, FString& OutOptions, FString& OutError)
{
    constexpr int32 MaxMapNameLength = 64;
    int32 OptionsStart = INDEX_NONE;
    const FString Trimmed = URL.TrimStartAndEnd();
    if (!Trimmed.FindChar(TEXT('?'), OptionsStart))
    {
        // With no question mark the split falls at the end, so Left takes the whole text and Mid
        // gives empty options.
        OptionsStart = Trimmed.Len();
    }
    const FString MapName = Trimmed.Left(OptionsStart);
    bool bValidName = !MapName.IsEmpty() && MapName.Len() <= MaxMapNameLength;
    for (int32 Index = 0; bValidName && Index < MapName.Len(); ++Index)
    {
        const TCHAR Char = MapName[Index];
        // Only ASCII letters and digits, '_' and '-' pass, so slashes, dots and colons are refused
        // and the name cannot spell a path. The loop stops at the first bad character.
        bValidName = (Char >= TEXT('a') && Char <= TEXT('z')) || (Char >= TEXT('A') && Char <= TEXT('Z')) ||
                     (Char >= TEXT('0') && Char <= TEXT('9')) || Char == TEXT('_') || Char == TEXT('-');
    }
    if (!bValidName)
    {
        OutError = FString::Printf(TEXT("Bad map URL \"%s\": the map name must be 1 to %d letters, digits, '_' or '-'"),
                                   *URL, MaxMapNameLength);
        return false;
    }
    OutMapName = MapName;
    OutOptions = Trimmed.Mid(OptionsStart);
    return true;
}

bool UGameInstance::LoadMap(const FString& URL, FString& OutError)
{
    FString MapName;
    FString Options;
    if (!ParseMapURL(URL, MapName, Options, OutError))
    {
        return false;
    }
    if (!WorldContext)
    {
        InitializeStandalone();
    }
    // The URL is parsed before this, so a malformed one leaves the current world running. A
    // failure from here on leaves the instance without a world.
    DestroyCurrentWorld();

    UWorld* const World = UWorld::CreateWorld(NetMode, MapName);
    World->SetGameInstance(this, TimerManager.Get());
    // Set before the steps that can fail, because DestroyCurrentWorld finds the world through the
    // context. LoginLocalPlayer likewise reads LastURL from it.
    WorldContext->SetCurrentWorld(World);
    WorldContext->LastURL = MapName + Options;
    if (UGameViewportClient* const ViewportClient = WorldContext->GameViewport)
    {
        ViewportClient->SetWorld(World);
    }

    TArray<FString> MapErrors;
    if (!World->LoadMap(MapName, MapErrors))
    {
        OutError = FString::Printf(TEXT("Map %s could not be loaded"), *MapName);
        for (const FString& Line : MapErrors)
        {
            OutError += FString(TEXT("\n")) + Line;
        }
        DestroyCurrentWorld();
        return false;
    }

    // A client makes no game mode, so it takes the BeginPlay branch at the end.
    if (NetMode != NM_Client)
    {
        AGameModeBase* const GameMode = CreateGameModeForURL(Options, World);
        if (!GameMode)
        {
            OutError = FString::Printf(TEXT("Map %s: no game mode could be made"), *MapName);
            DestroyCurrentWorld();
            return false;
        }
        GameMode->SetServerCheatsEnabled(bServerCheatsEnabled);
        FString GameError;
        GameMode->InitGame(MapName, Options, GameError);
        // InitGame reports failure only through this text; an empty string means success.
        if (!GameError.IsEmpty())
        {
            OutError = FString::Printf(TEXT("Map %s: %s"), *MapName, *GameError);
            DestroyCurrentWorld();
            return false;
        }
        if (NetMode == NM_Standalone || NetMode == NM_ListenServer)
        {
            // Runs over a copy, so login code that adds or removes local players does not disturb
            // the loop.
            for (ULocalPlayer* const Player : TArray<ULocalPlayer*>(LocalPlayers))
            {
                FString LoginError;
                if (!LoginLocalPlayer(Player, LoginError))
                {
                    OutError = FString::Printf(TEXT("Map %s: local player %d could not join: %s"), *MapName,
                                               Player ? Player->GetControllerId() : 0, *LoginError);
                    DestroyCurrentWorld();
                    return false;
                }
            }
        }
    }

    // Where the match runs, the game mode decides when the world's actors begin play.
    if (AGameModeBase* const GameMode = World->GetAuthGameMode())
    {
        GameMode->StartPlay();
    }
    else
    {
        World->BeginPlay();
    }
    UE_LOG(LogGameInstance, Log, TEXT("%s runs map %s"), *GetName(), *WorldContext->LastURL);
    return true;
}

// Drops the links to the world before destroying it, so players and the viewport client are not
// left pointing into it. Does nothing without a world, so failure paths can call it at any stage.
void UGameInstance::DestroyCurrentWorld()
{
    UWorld* const World = GetWorld();
    if (!World)
    {
        return;
    }
    for (ULocalPlayer* const Player : LocalPlayers)
    {
        // Only controllers that live in this world are let go; one from another world keeps its
        // player.
        if (Player && Player->PlayerController && Player->PlayerController->GetWorld() == World)
        {
            Player->PlayerController = nullptr;
        }
    }
    if (UGameViewportClient* const ViewportClient = WorldContext->GameViewport)
    {
        ViewportClient->SetWorld(nullptr);
    }
    // From here GetWorld gives null, so code run by the teardown does not find the dying world as
    // the current one.
    WorldContext->SetCurrentWorld(nullptr);
    World->DestroyWorld(EEndPlayReason::Quit);
}

// Takes a player through PreLogin, Login and PostLogin of the current game mode. Null means the
// player did not join.
APlayerController* UGameInstance::LoginLocalPlayer(ULocalPlayer* Player, FString& OutError)
{
    UWorld* const World = GetWorld();
    AGameModeBase* const GameMode = World ? World->GetAuthGameMode() : nullptr;
    if (!Player || !GameMode)
    {
        OutError = FString(TEXT("There is no match to join"));
        return nullptr;
    }
    FString MapName;
    FString Options;
    FString URLError;
    // The result is not tested because LoadMap built LastURL from parts that had already parsed.
    ParseMapURL(WorldContext->LastURL, MapName, Options, URLError);

    GameMode->PreLogin(Options, FString(), OutError);
    // Text in OutError is how PreLogin refuses, so the caller should pass it in empty; old text
    // could be taken for a refusal.
    if (!OutError.IsEmpty())
    {
        return nullptr;
    }
    APlayerController* const Controller = GameMode->Login(Options, OutError);
    if (!Controller)
    {
        return nullptr;
    }
    // The controller gets its player before PostLogin, which can then rely on the link.
    Controller->SetPlayer(Player);
    GameMode->PostLogin(Controller);
    return Controller;
}

// Refuses a controller id that is already taken. The new player is only listed, not logged in: the
// next LoadMap does that, or a call to LoginLocalPlayer while a match runs.
ULocalPlayer* UGameInstance::CreateLocalPlayer(int32 ControllerId, FString& OutError)
{
    for (ULocalPlayer* const Existing : LocalPlayers)
    {
        if (Existing && Existing->GetControllerId() == ControllerId)
        {
            OutError = FString::Printf(TEXT("A local player with controller id %d exists already"), ControllerId);
            return nullptr;
        }
    }
    ULocalPlayer* const Player = NewObject<ULocalPlayer>(this);
    Player->ViewportClient = GetGameViewportClient();
    // The result can be ignored, since a newly made player is neither null nor in the list.
    AddLocalPlayer(Player, ControllerId);
    return Player;
}

ULocalPlayer* UGameInstance::CreateInitialPlayer(FString& OutError)
{
    // A dedicated server has no local players, so null with OutError untouched is the normal
    // result here, not a failure.
    if (NetMode == NM_DedicatedServer)
    {
        return nullptr;
    }
    if (ULocalPlayer* const First = GetFirstGamePlayer())
    {
        return First;
    }
    return CreateLocalPlayer(0, OutError);
}

bool UGameInstance::AddLocalPlayer(ULocalPlayer* NewPlayer, int32 ControllerId)
{
    // Only the same player object is refused here; the check for a repeated controller id is in
    // CreateLocalPlayer.
    if (!NewPlayer || LocalPlayers.Contains(NewPlayer))
    {
        return false;
    }
    NewPlayer->SetControllerId(ControllerId);
    NewPlayer->SetGameInstance(this);
    LocalPlayers.Add(NewPlayer);
    return true;
}

bool UGameInstance::RemoveLocalPlayer(ULocalPlayer* ExistingPlayer)
{
    if (!ExistingPlayer || !LocalPlayers.Contains(ExistingPlayer))
    {
        return false;
    }
    // Only the player's link is cleared; the controller itself stays in its world.
    ExistingPlayer->PlayerController = nullptr;
    LocalPlayers.Remove(ExistingPlayer);
    return true;
}

ULocalPlayer* UGameInstance::GetFirstGamePlayer() const
{
    return LocalPlayers.Num() > 0 ? LocalPlayers[0] : nullptr;
}

APlayerController* UGameInstance::GetFirstLocalPlayerController(const UWorld* World) const
{
    for (ULocalPlayer* const Player : LocalPlayers)
    {
        APlayerController* const Controller = Player ? Player->PlayerController : nullptr;
        // A null World accepts a controller from any world.
        if (Controller && (!World || Controller->GetWorld() == World))
        {
            return Controller;
        }
    }
    return nullptr;
}

void UGameInstance::StartRecordingReplay(const FString& InName, const FString& FriendlyName,
                                         const TArray<FString>& AdditionalOptions)
{
    // Tested first, so the switch is honoured quietly even where there is no world or recorder.
    if (FParse::Param(FCommandLine::Get(), TEXT("noreplays")))
    {
        UE_LOG(LogDemo, Log, TEXT("Replay %s not recorded: replays are switched off (-noreplays)"), *InName);
        return;
    }
    UWorld* const World = GetWorld();
    if (!World)
    {
        UE_LOG(LogDemo, Warning, TEXT("Replay %s not recorded: the game instance has no world"), *InName);
        return;
    }
    if (GReplayHandler && GReplayHandler->IsPlayingReplay(World))
    {
        UE_LOG(LogDemo, Warning, TEXT("Replay %s not recorded: the world plays a replay"), *InName);
        return;
    }

    // One pass from left to right, so a map name that itself holds "%m" is not replaced again.
    const FString ReplayName = InName.Replace(TEXT("%m"), *World->GetMapName(), ESearchCase::IgnoreCase);
    TArray<FString> URLOptions;
    // The friendly name always leads the options, even when empty; the caller's own follow in
    // their order.
    URLOptions.Add(FString(TEXT("DemoFriendlyName=")) + FriendlyName);
    for (const FString& Option : AdditionalOptions)
    {
        URLOptions.Add(Option);
    }

    if (!GReplayHandler)
    {
        UE_LOG(LogDemo, Warning, TEXT("Replay %s not recorded: no replay recorder is present"), *ReplayName);
        return;
    }
    if (!GReplayHandler->StartRecording(World, ReplayName, URLOptions))
    {
        UE_LOG(LogDemo, Warning, TEXT("Replay %s: the recorder did not start"), *ReplayName);
    }
}

void UGameInstance::StopRecordingReplay()
{
    if (UWorld* const World = GetWorld(); World && GReplayHandler)
    {
        GReplayHandler->StopRecording(World);
    }
}

bool UGameInstance::PlayReplay(const FString& InName, UWorld* WorldOverride, const TArray<FString>& AdditionalOptions)
{
    // The override replaces only the world; the local player still has to come from this instance.
    UWorld* const World = WorldOverride ? WorldOverride : GetWorld();
    if (!World)
    {
        UE_LOG(LogDemo, Warning, TEXT("Replay %s not played: no world"), *InName);
        return false;
    }
    if (!GetFirstGamePlayer())
    {
        UE_LOG(LogDemo, Warning, TEXT("Replay %s not played: the game instance has no local player"), *InName);
        return false;
    }
    if (!GReplayHandler)
    {
        UE_LOG(LogDemo, Warning, TEXT("Replay %s not played: no replay player is present"), *InName);
        return false;
    }
    // The name goes on as given: unlike in recording, "%m" is not replaced with the map name.
    return GReplayHandler->StartPlayback(World, InName, AdditionalOptions);
}

void UGameInstance::SetReplayHandler(IReplayHandler* Handler)
{
    GReplayHandler = Handler;
}

IReplayHandler* UGameInstance::GetReplayHandler()
{
    return GReplayHandler;
}

// Reports the world and viewport client held by WorldContext to the garbage collector, so they are
// not collected while the context uses them.
void UGameInstance::AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector)
{
    Super::AddReferencedObjects(InThis, Collector);
    UGameInstance* const This = static_cast<UGameInstance*>(InThis);
    if (This->WorldContext)
    {
        Collector.AddReferencedObject(This->WorldContext->GameViewport);
        // The collector takes the pointer by reference and may set it to null, so the world passes
        // through a local variable and is written back afterwards.
        UWorld* World = This->WorldContext->World();
        Collector.AddReferencedObject(World);
        This->WorldContext->SetCurrentWorld(World);
    }
}
