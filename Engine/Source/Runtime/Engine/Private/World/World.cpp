/*
 * Owns the life of a game world: builds its level and services, spawns and destroys actors,
 * advances time each frame and forwards collision queries to the collision scene. Creation roots
 * the world and spawns its settings actor through the same path as other actors. Teardown ends
 * play for the actors first and only then sets the torn-down flag, after which spawning fails and
 * ticking does nothing. A frame runs in a fixed order: incoming network data, controllers,
 * remaining actors, timers, outgoing network data. Gameplay code run by a tick may spawn or
 * destroy, so loops over actors and components work on copies.
 */
#include "Engine/World.h"

#include "Components/PrimitiveComponent.h"
#include "Components/ShapeComponent.h"
#include "Engine/DemoNetDriver.h"
#include "Engine/Engine.h"
#include "Engine/GameViewportClient.h"
#include "Engine/Level.h"
#include "Engine/NetDriver.h"
#include "EngineLogs.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/WorldSettings.h"
#include "TimerManager.h"
#include "UObject/GCObject.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"
#include "World/WorldCollisionScene.h"

namespace
{
// Controllers are told apart by their reflected class, so the world needs no controller header.
bool IsPlayerControllerClass(const UClass* Class)
{
    static const FName PlayerControllerName(TEXT("PlayerController"));
    static const FName EnginePackageName(TEXT("/Script/Engine"));
    // Walks up the superclass chain, so a game's own subclass matches through its engine ancestor.
    // A null class skips the loop and gives false.
    for (const UClass* Current = Class; Current; Current = Current->GetSuperClass())
    {
        // The package is compared as well as the name, so a class called PlayerController in
        // another module does not count.
        if (Current->GetFName() == PlayerControllerName && Current->GetOutermost() &&
            Current->GetOutermost()->GetFName() == EnginePackageName)
        {
            return true;
        }
    }
    return false;
}

// NaN, infinite, zero and negative steps all become 0, so the clocks can stand still but cannot
// run backwards or be poisoned: 0.016 passes unchanged, -1 gives 0.
float SanitizeDeltaSeconds(float DeltaSeconds)
{
    return (FMath::IsFinite(DeltaSeconds) && DeltaSeconds > 0.0f) ? DeltaSeconds : 0.0f;
}
} // namespace

UWorld::UWorld() = default;

// Defined here, where FTimerManager and FWorldCollisionScene are complete types, which deleting
// them through their unique pointers requires.
UWorld::~UWorld() = default;

UWorld* UWorld::CreateWorld(ENetMode InNetMode, const FString& InMapName, UClass* WorldSettingsClass)
{
    // Class registration and the global engine come before the first NewObject, since the world
    // and its settings actor are made from reflected classes.
    ProcessNewlyLoadedUObjects();
    UEngine::GetOrCreateGlobalEngine();
    // The name is made unique within the transient package, so several worlds can be created for
    // the same map name.
    UWorld* const World =
        NewObject<UWorld>(GetTransientPackage(), UWorld::StaticClass(),
                          MakeUniqueObjectName(GetTransientPackage(), UWorld::StaticClass(), FName(*InMapName)));
    // The root reference keeps the garbage collector from reclaiming the world. DestroyWorld takes
    // it away again, so each created world needs that call to become collectable.
    World->AddToRoot();
    // Net mode and map name are set before initialization, because that step already spawns an
    // actor into this world.
    World->NetMode = InNetMode;
    World->MapName = InMapName;
    World->InitializeNewWorld(WorldSettingsClass);
    return World;
}

void UWorld::InitializeNewWorld(UClass* WorldSettingsClass)
{
    // The timer manager, collision scene and level must exist before the SpawnActor call below:
    // spawning refuses to run without a level, and code run by the new actor may ask the world for
    // the other two.
    TimerManager = TUniquePtr<FTimerManager>(new FTimerManager());
    CollisionScene = TUniquePtr<FWorldCollisionScene>(new FWorldCollisionScene());
    PersistentLevel = NewObject<ULevel>(this, ULevel::StaticClass(), FName(TEXT("PersistentLevel")));
    PersistentLevel->OwningWorld = this;

    UClass* SettingsClass = WorldSettingsClass;
    // A missing class, or one not derived from AWorldSettings, falls back to the plain settings
    // class instead of failing the world.
    if (!SettingsClass || !SettingsClass->IsChildOf(AWorldSettings::StaticClass()))
    {
        SettingsClass = AWorldSettings::StaticClass();
    }
    FActorSpawnParameters SpawnParameters;
    SpawnParameters.Name = FName(TEXT("WorldSettings"));
    // The result may be null if the spawn is refused, for example for an abstract settings class.
    // Users of the settings in this code test for null.
    PersistentLevel->WorldSettings = SpawnActor<AWorldSettings>(SettingsClass, SpawnParameters);
}

void UWorld::DestroyWorld(EEndPlayReason::Type Reason)
{
    // A second call finds the flag set and leaves, so teardown happens once.
    if (bIsTornDown)
    {
        return;
    }
    // A recording ends with the world, finished while everything it recorded still exists.
    if (DemoNetDriver)
    {
        DemoNetDriver->StopDemo();
    }
    // A copy, because EndPlay handlers may destroy actors and so change the level's own array
    // during the loop.
    const TArray<AActor*> Actors = PersistentLevel ? PersistentLevel->Actors : TArray<AActor*>();
    for (AActor* Actor : Actors)
    {
        if (IsValid(Actor))
        {
            // Every actor hears of the end before any is dismantled by the second loop, so a
            // handler can still reach the other actors and their components.
            Actor->RouteEndPlay(Reason);
        }
    }
    // From here SpawnActor fails and DestroyActor returns true without acting, so nothing called
    // by the dismantling below can add actors or start a second removal.
    bIsTornDown = true;
    for (AActor* Actor : Actors)
    {
        if (!Actor)
        {
            continue;
        }
        // Marking comes before unregistering, so code called while components unregister already
        // sees the actor as being destroyed. The pending-kill mark comes last.
        Actor->MarkBeingDestroyed();
        Actor->UnregisterAllComponents();
        for (UActorComponent* Component : Actor->GetOwnedComponents())
        {
            if (Component)
            {
                Component->MarkPendingKill();
            }
        }
        Actor->MarkPendingKill();
    }
    if (PersistentLevel)
    {
        PersistentLevel->Actors.Empty();
        // GetWorldSettings returns null from now on, which also makes IsPaused false.
        PersistentLevel->WorldSettings = nullptr;
        PersistentLevel->MarkPendingKill();
    }
    ControllerList.Empty();
    PlayerControllerList.Empty();
    AuthorityGameMode = nullptr;
    GameState = nullptr;
    // Tick tests the driver pointers again before flushing, so a world destroyed in the middle of
    // its own frame does not flush through them.
    NetDriver = nullptr;
    DemoNetDriver = nullptr;
    OwningGameInstance = nullptr;
    // GetTimerManager falls back to the world's own manager once this is cleared, so it still
    // returns a valid reference.
    GameInstanceTimerManager = nullptr;
    if (UEngine* Engine = GEngine)
    {
        // The viewport is released only if it shows this world; another world may already have
        // taken it over.
        if (Engine->GameViewport && Engine->GameViewport->GetWorld() == this)
        {
            Engine->GameViewport->SetWorld(nullptr);
        }
    }
    // Without the root reference the collector may reclaim the world, so callers must not keep
    // using their pointer.
    RemoveFromRoot();
    MarkPendingKill();
}

void UWorld::SetGameInstance(UGameInstance* InGameInstance, FTimerManager* InGameInstanceTimerManager)
{
    // Both pointers are borrowed, not owned. While a game instance manager is set, Tick advances
    // that one alone, so timers already placed in the world's own manager do not move on.
    OwningGameInstance = InGameInstance;
    GameInstanceTimerManager = InGameInstanceTimerManager;
}

AWorldSettings* UWorld::GetWorldSettings(bool /*bCheckStreamingPersistent*/, bool /*bChecked*/) const
{
    return PersistentLevel ? PersistentLevel->WorldSettings : nullptr;
}

const TArray<AActor*>& UWorld::GetActors() const
{
    // A static empty array gives the returned reference something lasting to refer to when there
    // is no level. Otherwise the reference is to the live array, so copy it before a loop that may
    // spawn or destroy.
    static const TArray<AActor*> NoActors;
    return PersistentLevel ? PersistentLevel->Actors : NoActors;
}

// Spawning ---------------------------------------------------------------------------------------------------

AActor* UWorld::SpawnActor(UClass* Class, const FVector* Location, const FRotator* Rotation,
                           const FActorSpawnParameters& SpawnParameters)
{
    // A null rotation or location counts as zero and the scale is one. The overload below does all
    // the checking.
    const FTransform Transform(Rotation ? *Rotation : FRotator::ZeroRotator,
                               Location ? *Location : FVector::ZeroVector);
    return SpawnActor(Class, &Transform, SpawnParameters);
}

AActor* UWorld::SpawnActor(UClass* Class, const FTransform* Transform, const FActorSpawnParameters& SpawnParameters)
{
    // Common exit for a refused spawn: logs the reason and returns null. bNoFail changes only the
    // log level, so callers must test the result in either case.
    const auto Fail = [&SpawnParameters](const FString& Message) -> AActor*
    {
        if (SpawnParameters.bNoFail)
        {
            UE_LOG(LogSpawn, Log, TEXT("SpawnActor failed: %s"), *Message);
        }
        else
        {
            UE_LOG(LogSpawn, Error, TEXT("SpawnActor failed: %s"), *Message);
        }
        return nullptr;
    };

    if (!Class)
    {
        return Fail(FString(TEXT("no class was given")));
    }
    if (!Class->IsChildOf(AActor::StaticClass()))
    {
        return Fail(FString::Printf(TEXT("class %s is not an actor class"), *Class->GetName()));
    }
    // An abstract class cannot be instantiated, so it is refused before any object is made.
    if (Class->HasAnyClassFlags(CLASS_Abstract))
    {
        return Fail(FString::Printf(TEXT("class %s is abstract"), *Class->GetName()));
    }
    if (bIsTornDown || !PersistentLevel)
    {
        return Fail(FString::Printf(TEXT("the world %s is torn down"), *GetName()));
    }
    // The match must be exact. A template of a parent or child class is refused, since its
    // properties would not line up with those of the new object.
    if (SpawnParameters.Template && SpawnParameters.Template->GetClass() != Class)
    {
        return Fail(FString::Printf(TEXT("the template %s is not of class %s"), *SpawnParameters.Template->GetName(),
                                    *Class->GetName()));
    }
    ULevel* const Level = SpawnParameters.OverrideLevel ? SpawnParameters.OverrideLevel : PersistentLevel;
    // Names need to be unique only within the chosen level. Without this check NewObject would
    // reuse the object that already holds the name and reconstruct it in place.
    if (!SpawnParameters.Name.IsNone() && StaticFindObjectFast(nullptr, Level, SpawnParameters.Name))
    {
        return Fail(FString::Printf(TEXT("an object named %s already exists in %s"), *SpawnParameters.Name.ToString(),
                                    *Level->GetPathName()));
    }

    // No transform means the origin, no rotation and unit scale.
    const FTransform SpawnTransform = Transform ? *Transform : FTransform::Identity;
    if (SpawnTransform.ContainsNaN())
    {
        return Fail(FString::Printf(TEXT("the spawn transform of %s is not finite"), *Class->GetName()));
    }

    // The actor does not exist yet, so its collision settings and root shape are read from the
    // class default object.
    AActor* const Defaults = Class->GetDefaultObject<AActor>();
    ESpawnActorCollisionHandlingMethod Handling = SpawnParameters.SpawnCollisionHandlingOverride;
    // A method given by the caller wins; Undefined defers to the default of the class.
    if (Handling == ESpawnActorCollisionHandlingMethod::Undefined)
    {
        Handling = Defaults->SpawnCollisionHandlingMethod;
    }
    // Both methods take the same path: a blocked start refuses the spawn. With other methods no
    // test is made and the actor appears even inside geometry.
    if (Handling == ESpawnActorCollisionHandlingMethod::DontSpawnIfColliding ||
        Handling == ESpawnActorCollisionHandlingMethod::AdjustIfPossibleButDontSpawnIfColliding)
    {
        const UShapeComponent* Shape = Cast<UShapeComponent>(Defaults->GetRootComponent());
        if (Shape && CollisionEnabledHasQuery(Shape->GetCollisionEnabled()))
        {
            FCollisionShape TestShape = Shape->GetCollisionShape();
            const FVector Scale = SpawnTransform.GetScale3D();
            TestShape.Extent = TestShape.Extent * FMath::Max(FMath::Abs(Scale.X), FMath::Abs(Scale.Z));
            // The root's default offset is carried through the spawn transform. With offset (0, 0,
            // 50), spawn location (100, 0, 0), no rotation and unit scale, the test is made at
            // (100, 0, 50).
            const FVector TestLocation = SpawnTransform.TransformPosition(Shape->RelativeLocation);
            if (OverlapAnyTestByChannel(TestLocation, SpawnTransform.GetRotation(), Shape->GetCollisionObjectType(),
                                        TestShape))
            {
                return Fail(FString::Printf(TEXT("%s would start inside blocking geometry at %s"), *Class->GetName(),
                                            *TestLocation.ToString()));
            }
        }
    }

    AActor* const Actor =
        NewObject<AActor>(Level, Class, SpawnParameters.Name, SpawnParameters.ObjectFlags, SpawnParameters.Template);
    if (!Actor)
    {
        return Fail(FString::Printf(TEXT("the object system made no %s"), *Class->GetName()));
    }
    // The actor joins the level before it is initialized, so construction code already finds it
    // there, and a DestroyActor call made by that code can take it out again.
    Level->Actors.Add(Actor);
    Actor->PostSpawnInitialize(SpawnTransform, SpawnParameters.Owner, SpawnParameters.Instigator,
                               SpawnParameters.bRemoteOwned, SpawnParameters.bDeferConstruction);
    if (Actor->IsPendingKill() && !SpawnParameters.bDeferConstruction)
    {
        // Destroyed by its own construction.
        return nullptr;
    }
    return Actor;
}

// True means the actor is gone, already going or was null; false means it stays. An accepted
// destruction runs to its end within this call, leaving the object marked for the garbage
// collector.
bool UWorld::DestroyActor(AActor* Actor, bool bNetForce, bool /*bShouldModifyLevel*/)
{
    if (!Actor || Actor->IsPendingKill())
    {
        return true;
    }
    // Also catches calls made again from the notifications below, which would otherwise run the
    // destruction twice for one actor.
    if (Actor->IsActorBeingDestroyed() || bIsTornDown)
    {
        // A torn-down world ends its actors itself.
        return true;
    }
    if (Actor->GetWorld() != this)
    {
        UE_LOG(LogSpawn, Warning, TEXT("%s is not in world %s and is not destroyed there"), *Actor->GetName(),
               *GetName());
        return false;
    }
    if (Actor == GetWorldSettings())
    {
        UE_LOG(LogSpawn, Warning, TEXT("The world settings of %s cannot be destroyed"), *GetName());
        return false;
    }
    // A client may not remove a replicated actor on its own account; bNetForce lifts this for
    // removals ordered over the network.
    if (!bNetForce && Actor->GetIsReplicated() && !Actor->HasAuthority())
    {
        // The server destroys its replicated actors on the clients.
        return false;
    }

    // Must precede the notifications, because this mark is what stops a handler's own DestroyActor
    // call above.
    Actor->MarkBeingDestroyed();
    // Listeners and the actor itself are told while its components, attachments and owner are
    // still in place.
    OnActorDestroyed.Broadcast(Actor);
    Actor->Destroyed();

    TArray<AActor*> AttachedActors;
    // Attached actors outlive the one they hang on. They are gathered first, since detaching
    // changes the attachment list, and they keep their place in the world.
    Actor->GetAttachedActors(AttachedActors);
    for (AActor* Attached : AttachedActors)
    {
        Attached->DetachFromActor(FDetachmentTransformRules::KeepWorldTransform);
    }
    if (USceneComponent* Root = Actor->GetRootComponent())
    {
        Root->DetachFromComponent(FDetachmentTransformRules::KeepWorldTransform);
    }
    // A copy, because SetOwner alters the list of children. The owner is compared again in the
    // loop in case an earlier step gave the child a new one.
    const TArray<AActor*> OwnedChildren = Actor->GetOwnedChildren();
    for (AActor* Child : OwnedChildren)
    {
        if (Child && Child->GetOwner() == Actor)
        {
            Child->SetOwner(nullptr);
        }
    }
    if (Actor->GetOwner())
    {
        Actor->SetOwner(nullptr);
    }

    Actor->UnregisterAllComponents();
    RemoveController(Actor);
    // The actor leaves the level it was created in, which need not be the persistent one when the
    // spawn named an override level.
    if (ULevel* Level = Cast<ULevel>(Actor->GetOuter()))
    {
        Level->Actors.RemoveSingle(Actor);
    }
    for (UActorComponent* Component : Actor->GetOwnedComponents())
    {
        if (Component)
        {
            Component->MarkPendingKill();
        }
    }
    // Comes last, since weak pointers stop resolving to the actor after this mark and the steps
    // above still need it.
    Actor->MarkPendingKill();
    return true;
}

// Play and the frame -----------------------------------------------------------------------------------------------

void UWorld::BeginPlay()
{
    // With a game mode the match decides when actors begin play; a world without one (a client, a test world)
    // begins at once.
    if (AuthorityGameMode)
    {
        AuthorityGameMode->StartPlay();
    }
    else if (AWorldSettings* Settings = GetWorldSettings())
    {
        Settings->NotifyBeginPlay();
    }
}

bool UWorld::IsPaused() const
{
    // The world is paused exactly while the settings name a pauser; without settings it never is.
    const AWorldSettings* Settings = GetWorldSettings();
    return Settings && Settings->Pauser != nullptr;
}

FTimerManager& UWorld::GetTimerManager() const
{
    return GameInstanceTimerManager ? *GameInstanceTimerManager : *TimerManager;
}

void UWorld::Tick(ELevelTick TickType, float DeltaSeconds)
{
    // A nested call from code run by this tick returns at once, so a frame cannot be counted or
    // simulated twice.
    if (bIsTornDown || bInTick)
    {
        return;
    }
    bInTick = true;
    ++FrameCounter;

    const float RealDeltaSeconds = SanitizeDeltaSeconds(DeltaSeconds);
    const AWorldSettings* Settings = GetWorldSettings();
    // Dilation scales game time only. With a 0.02 second step and a dilation of 0.5,
    // RealTimeSeconds gains 0.02 and the game clocks 0.01. The product is sanitized again, as a
    // bad dilation could spoil a good step.
    const float Dilation = Settings ? Settings->GetEffectiveTimeDilation() : 1.0f;
    const float GameDeltaSeconds = SanitizeDeltaSeconds(RealDeltaSeconds * Dilation);
    // Read once, so a pause set by an actor in this frame takes effect in the next one.
    const bool bPaused = IsPaused();

    RealTimeSeconds += RealDeltaSeconds;
    // Advances even while paused, but by the dilated step, unlike the real-time clock above.
    UnpausedTimeSeconds += GameDeltaSeconds;
    if (!bPaused)
    {
        TimeSeconds += GameDeltaSeconds;
        AudioTimeSeconds += GameDeltaSeconds;
    }
    DeltaTimeSeconds = GameDeltaSeconds;

    // A pause overrides the caller's tick type; each actor and component then decides through
    // ShouldTickThisFrame whether it runs.
    const ELevelTick EffectiveTickType = bPaused ? LEVELTICK_PauseTick : TickType;

    // 1. What arrived from other machines.
    if (NetDriver)
    {
        NetDriver->TickDispatch(GameDeltaSeconds);
    }
    if (DemoNetDriver)
    {
        DemoNetDriver->TickDispatch(GameDeltaSeconds);
    }

    if (EffectiveTickType == LEVELTICK_All || EffectiveTickType == LEVELTICK_PauseTick)
    {
        // 2. Controllers, then 3. every other actor, each followed by its components.
        TArray<TWeakObjectPtr<AActor>> Controllers = ControllerList;
        TArray<AActor*> TickedControllers;
        for (const TWeakObjectPtr<AActor>& Entry : Controllers)
        {
            if (AActor* Controller = Entry.Get())
            {
                // Recorded even if the controller belongs to another world, so the second pass
                // leaves it out as well. These raw pointers are only compared, never followed.
                TickedControllers.Add(Controller);
                if (Controller->GetWorld() == this)
                {
                    TickActorAndComponents(Controller, EffectiveTickType, GameDeltaSeconds);
                }
            }
        }
        // Collected after the controllers have ticked, so an actor spawned by a controller still
        // ticks in this frame, while one spawned during the loop below waits for the next.
        TArray<TWeakObjectPtr<AActor>> Actors;
        for (AActor* Actor : GetActors())
        {
            if (!TickedControllers.Contains(Actor))
            {
                Actors.Add(Actor);
            }
        }
        for (const TWeakObjectPtr<AActor>& Entry : Actors)
        {
            if (AActor* Actor = Entry.Get())
            {
                TickActorAndComponents(Actor, EffectiveTickType, GameDeltaSeconds);
            }
        }
    }

    // 4. Timers.
    if (!bIsTornDown)
    {
        GetTimerManager().Tick(GameDeltaSeconds, bPaused);
    }

    // 5. What this frame changed, to other machines.
    if (NetDriver)
    {
        NetDriver->TickFlush(GameDeltaSeconds);
    }
    if (DemoNetDriver)
    {
        DemoNetDriver->TickFlush(GameDeltaSeconds);
    }
    bInTick = false;
}

void UWorld::TickActorAndComponents(AActor* Actor, ELevelTick TickType, float DeltaSeconds)
{
    // Actors on their way out, or not yet begun, skip the frame along with all their components.
    if (Actor->IsPendingKillPending() || !Actor->HasActorBegunPlay())
    {
        return;
    }
    // The actor's own dilation multiplies the world's: a 0.01 second game step at 0.5 gives 0.005,
    // for its components too.
    const float ActorDeltaSeconds = DeltaSeconds * Actor->CustomTimeDilation;
    // An actor that sits this frame out does not hold back its components, which are asked
    // separately below.
    if (Actor->ShouldTickThisFrame(TickType))
    {
        Actor->TickActor(ActorDeltaSeconds, TickType, Actor->PrimaryActorTick);
    }
    TArray<TWeakObjectPtr<UActorComponent>> Components;
    for (UActorComponent* Component : Actor->GetOwnedComponents())
    {
        Components.Add(Component);
    }
    for (const TWeakObjectPtr<UActorComponent>& Entry : Components)
    {
        UActorComponent* Component = Entry.Get();
        // Tested again for each component, because the tick before it may have destroyed the actor
        // or moved the component to another owner.
        if (Component && Component->GetOwner() == Actor && !Actor->IsPendingKillPending() &&
            Component->ShouldTickThisFrame(TickType))
        {
            Component->TickComponent(ActorDeltaSeconds, TickType, &Component->PrimaryComponentTick);
        }
    }
}

// Controllers ------------------------------------------------------------------------------------------------------

void UWorld::AddController(AActor* Controller)
{
    if (!Controller)
    {
        return;
    }
    const TWeakObjectPtr<AActor> Entry(Controller);
    // AddUnique makes repeated registration harmless. Player controllers go into both lists.
    ControllerList.AddUnique(Entry);
    if (IsPlayerControllerClass(Controller->GetClass()))
    {
        PlayerControllerList.AddUnique(Entry);
    }
}

void UWorld::RemoveController(AActor* Controller)
{
    // Get(true) also resolves objects already marked pending kill, so the controller is found in
    // that state too. Entries whose object is gone are swept out on the way, even when the actor
    // passed in is no controller.
    const auto IsThisOrGone = [Controller](const TWeakObjectPtr<AActor>& Entry)
    { return Entry.Get(true) == Controller || Entry.Get(true) == nullptr; };
    ControllerList.RemoveAll(IsThisOrGone);
    PlayerControllerList.RemoveAll(IsThisOrGone);
}

// Collision ----------------------------------------------------------------------------------------------------------

FCollisionWorld& UWorld::GetCollisionWorld() const
{
    return CollisionScene->GetCollisionWorld();
}

bool UWorld::SweepSingleByChannel(FHitResult& OutHit, const FVector& Start, const FVector& End, const FQuat& /*Rot*/,
                                  ECollisionChannel TraceChannel, const FCollisionShape& CollisionShape,
                                  const FCollisionQueryParams& Params,
                                  const FCollisionResponseParams& ResponseParam) const
{
    // Capsules and spheres are the same whatever their rotation about the vertical axis; the geometry keeps
    // capsules upright.
    return CollisionScene->Sweep(OutHit, Start, End, TraceChannel, CollisionShape, Params, ResponseParam);
}

bool UWorld::LineTraceSingleByChannel(FHitResult& OutHit, const FVector& Start, const FVector& End,
                                      ECollisionChannel TraceChannel, const FCollisionQueryParams& Params,
                                      const FCollisionResponseParams& ResponseParam) const
{
    // A default shape has no size, which sends Sweep down its line branch.
    return CollisionScene->Sweep(OutHit, Start, End, TraceChannel, FCollisionShape(), Params, ResponseParam);
}

bool UWorld::OverlapAnyTestByChannel(const FVector& Pos, const FQuat& /*Rot*/, ECollisionChannel TraceChannel,
                                     const FCollisionShape& CollisionShape, const FCollisionQueryParams& Params,
                                     const FCollisionResponseParams& ResponseParam) const
{
    return CollisionScene->Overlap(Pos, TraceChannel, CollisionShape, Params, ResponseParam);
}
