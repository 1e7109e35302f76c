// UWorld, one game world: its actors, settings, net mode and instance, spawning and destruction, the frame and
// its clocks and pause, its player controllers and its collision queries.
#pragma once

#include "CollisionQueryParams.h"
#include "CollisionShape.h"
#include "CoreMinimal.h"
#include "Engine/EngineBaseTypes.h"
#include "Engine/EngineTypes.h"
#include "GameFramework/Actor.h"
#include "Templates/Casts.h"
#include "Templates/UniquePtr.h"
#include "UObject/Object.h"
#include "UObject/WeakObjectPtrTemplates.h"

#include "World.generated.h"

class AGameModeBase;
class AGameStateBase;
class APawn;
class APlayerController;
class AWorldSettings;
class FCollisionWorld;
class FTimerManager;
class FWorldCollisionScene;
class UDemoNetDriver;
class UGameInstance;
class ULevel;
class UNetDriver;
class UPrimitiveComponent;

// How an actor is spawned.
struct ENGINE_API FActorSpawnParameters
{
    // The object name in the level; none gives a unique name. A name in use makes the spawn fail.
    FName Name;
    // An actor whose property values the new one copies instead of its class defaults.
    AActor* Template = nullptr;
    AActor* Owner = nullptr;
    APawn* Instigator = nullptr;
    ULevel* OverrideLevel = nullptr;
    ESpawnActorCollisionHandlingMethod SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::Undefined;
    // Stops after PostActorCreated: the caller sets values, then calls FinishSpawning.
    bool bDeferConstruction = false;
    // A log line instead of an error when the spawn fails.
    bool bNoFail = false;
    // Made for a client by the server's message: the roles arrive the other way round.
    bool bRemoteOwned = false;
    EObjectFlags ObjectFlags = RF_Transactional;
};

// Iterates the world's player controllers in the order they joined; an entry whose controller is gone
// yields no controller.
template <class TController>
class TPlayerControllerIterator
{
public:
    TPlayerControllerIterator(const TArray<TWeakObjectPtr<AActor>>& InList, int32 InIndex = 0)
        : List(&InList), Index(InIndex)
    {
    }

    explicit operator bool() const { return List->IsValidIndex(Index); }
    TPlayerControllerIterator& operator++()
    {
        ++Index;
        return *this;
    }
    TWeakObjectPtr<TController> operator*() const { return TWeakObjectPtr<TController>(Get()); }
    // The controller, or null when it is gone.
    TController* Get() const { return static_cast<TController*>((*List)[Index].Get()); }
    int32 GetIndex() const { return Index; }

    // Range-for support.
    TPlayerControllerIterator begin() const { return *this; }
    TPlayerControllerIterator end() const { return TPlayerControllerIterator(*List, List->Num()); }
    friend bool operator!=(const TPlayerControllerIterator& A, const TPlayerControllerIterator& B)
    {
        return A.Index != B.Index;
    }

    // As an arrow on a weak pointer entry: It->Get().
    struct FArrow
    {
        TWeakObjectPtr<TController> Entry;
        const TWeakObjectPtr<TController>* operator->() const { return &Entry; }
    };
    FArrow operator->() const { return FArrow{**this}; }

private:
    const TArray<TWeakObjectPtr<AActor>>* List;
    int32 Index;
};

using FConstPlayerControllerIterator = TPlayerControllerIterator<APlayerController>;

UCLASS(Transient)
class ENGINE_API UWorld : public UObject
{
    GENERATED_BODY()

public:
    UWorld();
    ~UWorld() override;

    // Making and ending worlds -----------------------------------------------------------------------------

    // A new, empty world with its settings actor, kept alive until DestroyWorld. Builds the reflected types
    // first, so a test can start with it.
    static UWorld* CreateWorld(ENetMode InNetMode = NM_Standalone, const FString& InMapName = FString(TEXT("Untitled")),
                               UClass* WorldSettingsClass = nullptr);
    // Ends play for every actor (EndPlay with the reason), destroys them and lets the world go.
    void DestroyWorld(EEndPlayReason::Type Reason = EEndPlayReason::Quit);
    bool IsTornDown() const { return bIsTornDown; }

    // Map loading: spawns the map's boxes and player starts and records its game mode class. On a bad file
    // nothing is loaded and OutErrors holds "<file>:<line>: <message>" lines.
    bool LoadMap(const FString& MapName, TArray<FString>& OutErrors);
    bool LoadMapFile(const FString& FilePath, TArray<FString>& OutErrors);
    bool LoadMapFromText(const FString& Text, const FString& SourceName, TArray<FString>& OutErrors);

    // A world is its own world.
    UWorld* GetWorld() const override { return const_cast<UWorld*>(this); }

    // Net mode, instance, settings -----------------------------------------------------------------------------

    ENetMode GetNetMode() const { return NetMode; }
    void SetNetMode(ENetMode InNetMode) { NetMode = InNetMode; }
    bool IsNetMode(ENetMode Mode) const { return NetMode == Mode; }
    bool IsServer() const { return NetMode != NM_Client; }
    bool IsPlayInEditor() const { return false; }
    bool IsGameWorld() const { return true; }

    UGameInstance* GetGameInstance() const { return OwningGameInstance; }
    template <class T>
    T* GetGameInstance() const
    {
        return Cast<T>(OwningGameInstance);
    }
    // The game instance that runs this world; its timer manager, when given, becomes the world's.
    void SetGameInstance(UGameInstance* InGameInstance, FTimerManager* InGameInstanceTimerManager = nullptr);

    // The game instance running this world, or null (in tests that run a world alone).
    UPROPERTY(Transient)
    UGameInstance* OwningGameInstance = nullptr;

    AWorldSettings* GetWorldSettings(bool bCheckStreamingPersistent = false, bool bChecked = true) const;

    ULevel* GetCurrentLevel() const { return PersistentLevel; }
    const TArray<AActor*>& GetActors() const;

    // The game mode exists only where the match runs (server, or a game played alone).
    AGameModeBase* GetAuthGameMode() const { return AuthorityGameMode; }
    template <class T>
    T* GetAuthGameMode() const
    {
        return Cast<T>(AuthorityGameMode);
    }
    void SetAuthGameMode(AGameModeBase* InGameMode) { AuthorityGameMode = InGameMode; }
    AGameStateBase* GetGameState() const { return GameState; }
    template <class T>
    T* GetGameState() const
    {
        return Cast<T>(GameState);
    }
    void SetGameState(AGameStateBase* InGameState) { GameState = InGameState; }

    UPROPERTY(Transient)
    ULevel* PersistentLevel = nullptr;

    // The network driver of a server or client world; none in a game without network.
    UPROPERTY(Transient)
    UNetDriver* NetDriver = nullptr;

    // The driver recording or playing a replay in this world, or none.
    UPROPERTY(Transient)
    UDemoNetDriver* DemoNetDriver = nullptr;

    UNetDriver* GetNetDriver() const { return NetDriver; }
    UDemoNetDriver* GetDemoNetDriver() const { return DemoNetDriver; }

    // The map's name: the base name of the map file it was loaded from.
    FString GetMapName() const { return MapName; }
    void SetMapName(const FString& InMapName) { MapName = InMapName; }

    // Spawning and destruction -----------------------------------------------------------------------------

    // Null, with an error logged, for a missing, abstract or non-actor class, a name in use, a spawn the
    // collision handling refuses, or a world being torn down.
    AActor* SpawnActor(UClass* Class, const FVector* Location = nullptr, const FRotator* Rotation = nullptr,
                       const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters());
    AActor* SpawnActor(UClass* Class, const FTransform* Transform,
                       const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters());

    template <class T>
    T* SpawnActor(const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
    {
        return Cast<T>(SpawnActor(T::StaticClass(), static_cast<const FVector*>(nullptr), nullptr, SpawnParameters));
    }
    template <class T>
    T* SpawnActor(const FVector& Location, const FRotator& Rotation,
                  const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
    {
        return Cast<T>(SpawnActor(T::StaticClass(), &Location, &Rotation, SpawnParameters));
    }
    template <class T>
    T* SpawnActor(UClass* Class, const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
    {
        return Cast<T>(SpawnActor(Class, static_cast<const FVector*>(nullptr), nullptr, SpawnParameters));
    }
    template <class T>
    T* SpawnActor(UClass* Class, const FVector& Location, const FRotator& Rotation,
                  const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
    {
        return Cast<T>(SpawnActor(Class, &Location, &Rotation, SpawnParameters));
    }
    template <class T>
    T* SpawnActor(UClass* Class, const FTransform& Transform,
                  const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
    {
        return Cast<T>(SpawnActor(Class, &Transform, SpawnParameters));
    }
    // Stops after PostActorCreated; set exposed-on-spawn values, then call FinishSpawning on the actor.
    template <class T>
    T* SpawnActorDeferred(
        UClass* Class, const FTransform& Transform, AActor* Owner = nullptr, APawn* Instigator = nullptr,
        ESpawnActorCollisionHandlingMethod CollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::Undefined)
    {
        FActorSpawnParameters SpawnParameters;
        SpawnParameters.Owner = Owner;
        SpawnParameters.Instigator = Instigator;
        SpawnParameters.SpawnCollisionHandlingOverride = CollisionHandlingOverride;
        SpawnParameters.bDeferConstruction = true;
        return Cast<T>(SpawnActor(Class, &Transform, SpawnParameters));
    }

    // EndPlay, Destroyed, detachment, components unregistered, removal from the level, pending kill; weak
    // pointers to the actor read null from then on. True when the actor is gone or going. A replicated actor
    // this machine has no authority over is destroyed only with bNetForce.
    bool DestroyActor(AActor* Actor, bool bNetForce = false, bool bShouldModifyLevel = true);

    // Raised after an actor has spawned (construction finished) and when one is being destroyed, for the
    // drivers that replicate or record the world.
    DECLARE_MULTICAST_DELEGATE_OneParam(FOnActorSpawned, AActor*);
    DECLARE_MULTICAST_DELEGATE_OneParam(FOnActorDestroyed, AActor*);
    FOnActorSpawned OnActorSpawned;
    FOnActorDestroyed OnActorDestroyed;

    // Play -----------------------------------------------------------------------------------------------------

    // Starts play: with a game mode, its StartPlay (the match then begins play for the actors); without one,
    // the world settings begin play for every actor. Actors spawned after that begin play at once.
    void BeginPlay();
    bool HasBegunPlay() const { return bBegunPlay; }
    bool bBegunPlay = false;
    bool bMatchStarted = false;

    // One frame, in this order: the net driver's incoming traffic; the controllers (every actor registered
    // with AddController, in that order); every other actor's Tick, each followed by its components' ticks;
    // the timers; the net driver's outgoing replication. Actors spawned during the frame tick from the next.
    void Tick(ELevelTick TickType, float DeltaSeconds);

    // Paused while the world settings name a pauser.
    bool IsPaused() const;

    // World time: game time stops while paused, real time runs on; both follow the frames given to Tick.
    float GetTimeSeconds() const { return TimeSeconds; }
    float GetUnpausedTimeSeconds() const { return UnpausedTimeSeconds; }
    float GetRealTimeSeconds() const { return RealTimeSeconds; }
    float GetAudioTimeSeconds() const { return AudioTimeSeconds; }
    // The last frame's delta time, with the time dilation applied.
    float GetDeltaSeconds() const { return DeltaTimeSeconds; }
    uint64 GetFrameCounter() const { return FrameCounter; }

    // The owning game instance's timer manager when it gave one, otherwise the world's own.
    FTimerManager& GetTimerManager() const;

    // Controllers ------------------------------------------------------------------------------------------------

    // Controllers register when they are initialised and leave when destroyed. They tick before every other
    // actor; player controllers also join the player controller list.
    void AddController(AActor* Controller);
    void RemoveController(AActor* Controller);
    FConstPlayerControllerIterator GetPlayerControllerIterator() const
    {
        return FConstPlayerControllerIterator(PlayerControllerList);
    }
    int32 GetNumPlayerControllers() const { return PlayerControllerList.Num(); }
    // The first player controller that still exists, or null.
    template <class T = APlayerController>
    T* GetFirstPlayerController() const
    {
        for (const TWeakObjectPtr<AActor>& Entry : PlayerControllerList)
        {
            if (AActor* Controller = Entry.Get())
            {
                return static_cast<T*>(Controller);
            }
        }
        return nullptr;
    }
    int32 GetNumControllers() const { return ControllerList.Num(); }

    // Collision --------------------------------------------------------------------------------------------------

    // Sweeps the shape from Start to End and reports the first shape that blocks the channel. A sweep that
    // starts touching a shape reports it at time 0 with bStartPenetrating and the normal pointing out of it
    // along the least penetration. OutHit is always written; a miss leaves the empty hit with the trace ends.
    bool SweepSingleByChannel(
        FHitResult& OutHit, const FVector& Start, const FVector& End, const FQuat& Rot, ECollisionChannel TraceChannel,
        const FCollisionShape& CollisionShape,
        const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam,
        const FCollisionResponseParams& ResponseParam = FCollisionResponseParams::DefaultResponseParam) const;
    bool LineTraceSingleByChannel(
        FHitResult& OutHit, const FVector& Start, const FVector& End, ECollisionChannel TraceChannel,
        const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam,
        const FCollisionResponseParams& ResponseParam = FCollisionResponseParams::DefaultResponseParam) const;
    bool OverlapAnyTestByChannel(
        const FVector& Pos, const FQuat& Rot, ECollisionChannel TraceChannel, const FCollisionShape& CollisionShape,
        const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam,
        const FCollisionResponseParams& ResponseParam = FCollisionResponseParams::DefaultResponseParam) const;

    // The collision geometry of this world, for the movement simulation: the shapes of registered primitives
    // whose collision is on.
    FCollisionWorld& GetCollisionWorld() const;
    FWorldCollisionScene& GetCollisionScene() const { return *CollisionScene; }

private:
    void InitializeNewWorld(UClass* WorldSettingsClass);
    void TickActorAndComponents(AActor* Actor, ELevelTick TickType, float DeltaSeconds);

    ENetMode NetMode = NM_Standalone;
    FString MapName;

    UPROPERTY(Transient)
    AGameModeBase* AuthorityGameMode = nullptr;

    UPROPERTY(Transient)
    AGameStateBase* GameState = nullptr;

    TArray<TWeakObjectPtr<AActor>> ControllerList;
    TArray<TWeakObjectPtr<AActor>> PlayerControllerList;

    float TimeSeconds = 0.0f;
    float UnpausedTimeSeconds = 0.0f;
    float RealTimeSeconds = 0.0f;
    float AudioTimeSeconds = 0.0f;
    float DeltaTimeSeconds = 0.0f;
    uint64 FrameCounter = 0;
    bool bIsTornDown = false;
    bool bInTick = false;

    TUniquePtr<FTimerManager> TimerManager;
    FTimerManager* GameInstanceTimerManager = nullptr;
    TUniquePtr<FWorldCollisionScene> CollisionScene;
};
