// UGameInstance, what one running program instance holds across its world: the world context, the local
// players, the timer manager that outlives worlds, and the entry points for recording and playing replays.
#pragma once

#include "CoreMinimal.h"
#include "Engine/EngineBaseTypes.h"
#include "Templates/Function.h"
#include "Templates/UniquePtr.h"
#include "UObject/Object.h"

#include "GameInstance.generated.h"

class AGameModeBase;
class APlayerController;
class FTimerManager;
class UGameInstance;
class UGameViewportClient;
class ULocalPlayer;
class UWorld;

// The world an instance runs, and what belongs to it.
struct ENGINE_API FWorldContext
{
    UWorld* World() const { return ThisCurrentWorld; }
    void SetCurrentWorld(UWorld* World) { ThisCurrentWorld = World; }

    FName ContextHandle;
    UGameInstance* OwningGameInstance = nullptr;
    // None on a dedicated server.
    UGameViewportClient* GameViewport = nullptr;
    // The URL of the map the world runs ("Arena?BugLoc=0,0,100").
    FString LastURL;

private:
    UWorld* ThisCurrentWorld = nullptr;
};

// What recording and playing replays plug into. The replay work registers one for the process; without
// one, a game instance logs that there is no recorder (or player) and nothing is recorded or played.
class ENGINE_API IReplayHandler
{
public:
    virtual ~IReplayHandler() = default;

    // Starts recording World under Name, exactly as given, with the URL options (the friendly name first, as
    // "DemoFriendlyName=<name>", then the caller's). False when the recording did not start.
    virtual bool StartRecording(UWorld* World, const FString& Name, const TArray<FString>& URLOptions) = 0;
    virtual void StopRecording(UWorld* World) = 0;
    // Replaces World by a client world of its game instance that runs the replay's map, with a replay driver
    // that plays the replay Name; false, with World left as it was, when the replay cannot be played.
    virtual bool StartPlayback(UWorld* World, const FString& Name, const TArray<FString>& URLOptions) = 0;
    virtual bool IsPlayingReplay(const UWorld* World) const = 0;
};

UCLASS(ConfigSection = Game, Transient)
class ENGINE_API UGameInstance : public UObject
{
    GENERATED_BODY()

public:
    UGameInstance();
    ~UGameInstance() override;

    // Life ----------------------------------------------------------------------------------------------

    // Makes the world context (named after the instance); Init runs once it exists.
    void InitializeStandalone(FName ContextHandle = NAME_None);
    virtual void Init();
    // Removes the local players; the caller tears the world down first.
    virtual void Shutdown();
    // After Init, once the world runs its map.
    virtual void StartGameInstance();

    UWorld* GetWorld() const override;
    FWorldContext* GetWorldContext() const { return WorldContext.Get(); }
    UGameViewportClient* GetGameViewportClient() const;
    // The timer manager of every world this instance runs.
    FTimerManager& GetTimerManager() const { return *TimerManager; }

    // The net mode of the worlds this instance runs; set before LoadMap.
    ENetMode GetNetMode() const { return NetMode; }
    void SetNetMode(ENetMode InNetMode) { NetMode = InNetMode; }
    // Whether a server's players get cheat managers (a game played alone always gives them).
    void SetServerCheatsEnabled(bool bEnabled) { bServerCheatsEnabled = bEnabled; }
    bool AreServerCheatsEnabled() const { return bServerCheatsEnabled; }

    // Splits a map URL ("Arena?BugLoc=0,0,100?Name=Ann") into the map name and the options ("?BugLoc=...").
    // The map name must be 1 to 64 letters, digits, '_' or '-'; otherwise false with the reason.
    static bool ParseMapURL(const FString& URL, FString& OutMapName, FString& OutOptions, FString& OutError);

    // Runs the map of URL in a new world, replacing the current one: the map file is loaded; where the match
    // runs (not on a client), the game mode is made and InitGame runs with the URL's options, and the local
    // players log in (a game played alone and a listen server); then the world begins play. False, with the
    // reason and no world, on a bad URL, a bad map file or a game mode that refuses the options.
    virtual bool LoadMap(const FString& URL, FString& OutError);
    // Ends play in the current world and lets it go.
    void DestroyCurrentWorld();

    // Logs the player into the current world's match: PreLogin and Login with the URL's options, the
    // controller given to the player, then PostLogin. Null with the reason when the game mode refuses.
    virtual APlayerController* LoginLocalPlayer(ULocalPlayer* Player, FString& OutError);

    // Makes the game mode of a world about to run a map: the class the "Game" URL option names, else the
    // map's, else the configuration's GlobalDefaultGameMode, else AGameModeBase. A class that cannot be
    // found or is no game mode is logged and skipped.
    virtual AGameModeBase* CreateGameModeForURL(const FString& Options, UWorld* InWorld);

    // Local players ----------------------------------------------------------------------------------------

    // Makes a local player of the instance, looking through the instance's viewport client (if any).
    ULocalPlayer* CreateLocalPlayer(int32 ControllerId, FString& OutError);
    // The first local player, made when the instance has none; none on a dedicated server.
    ULocalPlayer* CreateInitialPlayer(FString& OutError);

    // Adds the player in the next free slot; false when it is already there.
    bool AddLocalPlayer(ULocalPlayer* NewPlayer, int32 ControllerId = 0);
    bool RemoveLocalPlayer(ULocalPlayer* ExistingPlayer);
    ULocalPlayer* GetFirstGamePlayer() const;
    APlayerController* GetFirstLocalPlayerController(const UWorld* World = nullptr) const;
    const TArray<ULocalPlayer*>& GetLocalPlayers() const { return LocalPlayers; }
    int32 GetNumLocalPlayers() const { return LocalPlayers.Num(); }

    // Replays --------------------------------------------------------------------------------------------

    // Starts recording the current world as the replay InName, with every "%m" in it (in any letter case)
    // replaced by the world's map name, and the friendly name passed unchanged as the URL option
    // "DemoFriendlyName=<FriendlyName>" before the additional options. Declines, with a log line, when
    // replays are switched off on the command line ("-noreplays"), without a world, and while the world
    // plays a replay.
    virtual void StartRecordingReplay(const FString& InName, const FString& FriendlyName,
                                      const TArray<FString>& AdditionalOptions = TArray<FString>());
    virtual void StopRecordingReplay();
    // Plays the replay InName in place of WorldOverride or the current world; the name becomes the map part of
    // the replay driver's URL and AdditionalOptions its options. False, with nothing begun, without a world,
    // without a local player, or when the replay player refuses (a missing or damaged replay).
    virtual bool PlayReplay(const FString& InName, UWorld* WorldOverride = nullptr,
                            const TArray<FString>& AdditionalOptions = TArray<FString>());

    // The process's replay handler (null to remove it); not owned.
    static void SetReplayHandler(IReplayHandler* Handler);
    static IReplayHandler* GetReplayHandler();

    static void AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector);

protected:
    UPROPERTY(Transient)
    TArray<ULocalPlayer*> LocalPlayers;

private:
    TUniquePtr<FWorldContext> WorldContext;
    TUniquePtr<FTimerManager> TimerManager;
    ENetMode NetMode = NM_Standalone;
    bool bServerCheatsEnabled = false;
};
