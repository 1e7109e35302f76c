// AActor, anything spawned in a world: its components and place, its net role and replication flags, and its
// life cycle (construction, PostInitializeComponents, BeginPlay, ticks, Destroyed) on every machine holding it.
#pragma once

#include "CoreMinimal.h"
#include "Engine/EngineBaseTypes.h"
#include "Engine/EngineTypes.h"
#include "Templates/Casts.h"
#include "Templates/SubclassOf.h"
#include "UObject/Object.h"
#include "UObject/WeakObjectPtrTemplates.h"

#include "Actor.generated.h"

class APawn;
class UActorComponent;
class UChildActorComponent;
class UGameInstance;
class UPrimitiveComponent;
class USceneComponent;
class UWorld;
struct FLifetimeProperty;

UCLASS(ConfigSection = Engine)
class ENGINE_API AActor : public UObject
{
    GENERATED_BODY()

public:
    AActor();

    // Ticking ---------------------------------------------------------------------------------------------

    // Set bCanEverTick in the constructor for Tick to run. Ticks start at the begin of play.
    FActorTickFunction PrimaryActorTick;

    // Scales the delta time this actor's Tick and its components' ticks receive.
    UPROPERTY(BlueprintReadWrite)
    float CustomTimeDilation = 1.0f;

    virtual void Tick(float DeltaSeconds);
    // What the world calls each frame the actor ticks: Tick, then the content's ReceiveTick.
    virtual void TickActor(float DeltaTime, ELevelTick TickType, FActorTickFunction& ThisTickFunction);
    void SetActorTickEnabled(bool bEnabled) { PrimaryActorTick.SetTickFunctionEnable(bEnabled); }
    bool IsActorTickEnabled() const { return PrimaryActorTick.IsTickFunctionEnabled(); }
    // Whether the actor ticks this frame: it can tick, its tick is enabled, and the world is not paused
    // unless it ticks even when paused.
    virtual bool ShouldTickThisFrame(ELevelTick TickType) const;

    // Replication and roles --------------------------------------------------------------------------------

    // Replicated from the server to clients (the replication itself belongs to the net driver).
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    bool bReplicates = false;

    UPROPERTY(Replicated, EditDefaultsOnly, BlueprintReadOnly)
    bool bReplicateMovement = false;

    UPROPERTY(Replicated, EditAnywhere, BlueprintReadOnly)
    bool bHidden = false;

    // Whether damage may be done to the actor (god mode turns it off).
    UPROPERTY(Replicated, EditAnywhere, BlueprintReadWrite)
    bool bCanBeDamaged = true;

    // Authority everywhere without network; on a client, the role of its copy.
    UPROPERTY(Replicated)
    TEnumAsByte<ENetRole> Role;

    UPROPERTY(Replicated)
    TEnumAsByte<ENetRole> RemoteRole;

    // With authority: turns replication on or off, and the remote role with it.
    void SetReplicates(bool bInReplicates);
    void SetReplicateMovement(bool bInReplicateMovement) { bReplicateMovement = bInReplicateMovement; }
    bool GetIsReplicated() const { return bReplicates; }
    ENetRole GetLocalRole() const { return Role; }
    ENetRole GetRemoteRole() const { return RemoteRole; }
    bool HasAuthority() const { return Role == ROLE_Authority; }
    // An actor the server made for a client arrives with the roles the other way round.
    void ExchangeNetRoles(bool bRemoteOwned);
    void SetRole(ENetRole InRole) { Role = InRole; }
    void SetRemoteRoleForBackwardsCompat(ENetRole InRemoteRole) { RemoteRole = InRemoteRole; }
    // The net mode of the actor's world; standalone outside a world.
    ENetMode GetNetMode() const;
    bool IsNetMode(ENetMode Mode) const { return GetNetMode() == Mode; }
    // How many times a second the server sends the actor's changes at most.
    UPROPERTY(EditDefaultsOnly)
    float NetUpdateFrequency = 100.0f;

    // Remote calls follow the actor's roles and owning connection; see the net driver for delivery.
    int32 GetFunctionCallspace(UFunction* Function, FFrame* Stack) override;
    bool CallRemoteFunction(UFunction* Function, void* Parms, FOutParmRec* OutParms, FFrame* Stack) override;
    // Functions marked BlueprintAuthorityOnly run only where the actor has authority.
    void ProcessEvent(UFunction* Function, void* Parms) override;
    // Asks the net driver to send this actor's changes soon; nothing to do without one.
    virtual void ForceNetUpdate();

    void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;

    UFUNCTION()
    virtual void OnRep_Owner();

    // Ownership ----------------------------------------------------------------------------------------------

    AActor* GetOwner() const { return Owner; }
    template <class T>
    T* GetOwner() const
    {
        return Cast<T>(Owner);
    }
    virtual void SetOwner(AActor* NewOwner);
    // The actors whose owner this actor is.
    const TArray<AActor*>& GetOwnedChildren() const { return Children; }

    APawn* GetInstigator() const { return Instigator; }
    void SetInstigator(APawn* InInstigator) { Instigator = InInstigator; }

    // The pawn responsible for what this actor does (the shooter of a projectile).
    UPROPERTY(Replicated, BlueprintReadWrite, meta = (ExposeOnSpawn = "true"))
    APawn* Instigator = nullptr;

    // What spawning this actor does when it would start inside blocking geometry, unless the spawn says.
    UPROPERTY(EditAnywhere)
    ESpawnActorCollisionHandlingMethod SpawnCollisionHandlingMethod = ESpawnActorCollisionHandlingMethod::Undefined;

    // World and instance ---------------------------------------------------------------------------------

    UWorld* GetWorld() const override;
    // The world's game instance, or null.
    UGameInstance* GetGameInstance() const;
    template <class T>
    T* GetGameInstance() const
    {
        return Cast<T>(GetGameInstance());
    }
    // The world's time in seconds, or 0 outside a world.
    float GetGameTimeSinceCreation() const;

    // Components ---------------------------------------------------------------------------------------------

    USceneComponent* GetRootComponent() const { return RootComponent; }
    // The root must belong to this actor; null clears it. True when it was set.
    bool SetRootComponent(USceneComponent* NewRootComponent);

    // Every component this actor owns: default subobjects and those made at run time (NewObject with this
    // actor as the outer adds them by itself).
    void GetComponents(TArray<UActorComponent*>& OutComponents) const;
    template <class T>
    void GetComponents(TArray<T*>& OutComponents) const
    {
        OutComponents.Reset();
        for (UActorComponent* Component : OwnedComponents)
        {
            if (T* Typed = Cast<T>(Component))
            {
                OutComponents.Add(Typed);
            }
        }
    }
    const TArray<UActorComponent*>& GetOwnedComponents() const { return OwnedComponents; }
    void AddOwnedComponent(UActorComponent* Component);
    void RemoveOwnedComponent(UActorComponent* Component);
    // The first owned component of the class (or derived), or null.
    UActorComponent* FindComponentByClass(const TSubclassOf<UActorComponent> ComponentClass) const;
    template <class T>
    T* FindComponentByClass() const
    {
        return static_cast<T*>(FindComponentByClass(T::StaticClass()));
    }
    UActorComponent* GetComponentByClass(TSubclassOf<UActorComponent> ComponentClass) const
    {
        return FindComponentByClass(ComponentClass);
    }

    // Registers every owned component with the world that is not registered yet.
    void RegisterAllComponents();
    void UnregisterAllComponents();

    // Place in the world -------------------------------------------------------------------------------------

    // The root component's world location; the origin without a root.
    FVector GetActorLocation() const;
    FRotator GetActorRotation() const;
    FQuat GetActorQuat() const;
    FVector GetActorScale3D() const;
    // The root component's world transform; the identity without a root.
    FTransform GetActorTransform() const;
    // Taken from the root component's world rotation: (1, 0, 0), (0, 1, 0) and (0, 0, 1) without a root.
    FVector GetActorForwardVector() const;
    FVector GetActorRightVector() const;
    FVector GetActorUpVector() const;

    // Moves the root component (false without one). Moves here are teleports: a sweep reports no hit.
    bool SetActorLocation(const FVector& NewLocation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
                          ETeleportType Teleport = ETeleportType::None);
    bool SetActorRotation(FRotator NewRotation, ETeleportType Teleport = ETeleportType::None);
    bool SetActorRotation(const FQuat& NewRotation, ETeleportType Teleport = ETeleportType::None);
    bool SetActorLocationAndRotation(FVector NewLocation, FRotator NewRotation, bool bSweep = false,
                                     FHitResult* OutSweepHitResult = nullptr,
                                     ETeleportType Teleport = ETeleportType::None);
    bool SetActorTransform(const FTransform& NewTransform, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
                           ETeleportType Teleport = ETeleportType::None);
    void SetActorScale3D(FVector NewScale3D);
    // Puts the actor at the location and rotation, as the engine's cheats and spawn spots do.
    virtual bool TeleportTo(const FVector& DestLocation, const FRotator& DestRotation, bool bIsATest = false,
                            bool bNoCheck = false);

    // The root component's velocity; zero without a root. Movement components report the moving velocity.
    virtual FVector GetVelocity() const;

    // Attaches this actor's root to a component of another actor.
    bool AttachToComponent(USceneComponent* Parent, const FAttachmentTransformRules& AttachmentRules,
                           FName SocketName = NAME_None);
    bool AttachToActor(AActor* ParentActor, const FAttachmentTransformRules& AttachmentRules,
                       FName SocketName = NAME_None);
    void DetachFromActor(const FDetachmentTransformRules& DetachmentRules);
    // The actor the root is attached to, or null.
    AActor* GetAttachParentActor() const;
    // The actors attached (through their roots) to this actor's components.
    void GetAttachedActors(TArray<AActor*>& OutActors) const;

    // Collision --------------------------------------------------------------------------------------------

    // With false, none of the actor's components takes part in collision queries or blocks movement.
    void SetActorEnableCollision(bool bNewActorEnableCollision);
    bool GetActorEnableCollision() const { return bActorEnableCollision; }

    // Visibility ---------------------------------------------------------------------------------------------

    void SetActorHiddenInGame(bool bNewHidden) { bHidden = bNewHidden; }
    bool IsHidden() const { return bHidden; }

    // Views ----------------------------------------------------------------------------------------------------

    // Where a camera that follows the control rotation should look: true with the rotation when a local
    // player controls this actor. Pawns answer with their view rotation; other actors have none.
    virtual bool GetControlledViewRotation(FRotator& OutViewRotation) const;

    // Life cycle -----------------------------------------------------------------------------------------------

    // Right after spawning, before construction finishes (a deferred spawn stops after it).
    virtual void PostActorCreated() {}
    virtual void PreInitializeComponents() {}
    // After the components are registered and initialised; values exposed on spawn are set by now.
    virtual void PostInitializeComponents();
    // Once the world has begun play (at once for actors spawned later). Overrides call Super first: it
    // starts the actor's and its components' ticks and their BeginPlay.
    virtual void BeginPlay();
    // Once, when play ends for the actor: destroyed, world torn down. Ends its components' play too.
    virtual void EndPlay(const EEndPlayReason::Type EndPlayReason);
    // While the world destroys the actor: the engine body ends play. Pawns detach from their controller
    // here. The actor is removed from the world after this returns.
    virtual void Destroyed();

    // Content events raised with the native steps of the same name.
    UFUNCTION(BlueprintImplementableEvent, meta = (DisplayName = "BeginPlay"))
    void ReceiveBeginPlay();

    UFUNCTION(BlueprintImplementableEvent, meta = (DisplayName = "Tick"))
    void ReceiveTick(float DeltaSeconds);

    UFUNCTION(BlueprintImplementableEvent, meta = (DisplayName = "Destroyed"))
    void ReceiveDestroyed();

    // Destroys the actor in its world; true when it is gone or going. A replicated actor without authority
    // is destroyed only when the network says so (bNetForce).
    bool Destroy(bool bNetForce = false, bool bShouldModifyLevel = true);

    UFUNCTION(BlueprintCallable, meta = (DisplayName = "DestroyActor"))
    void K2_DestroyActor();

    bool IsActorBeingDestroyed() const { return bActorIsBeingDestroyed; }
    bool IsPendingKillPending() const { return bActorIsBeingDestroyed || IsPendingKill(); }
    bool HasActorBegunPlay() const { return bActorHasBegunPlay; }
    bool IsActorBeginningPlay() const { return bActorBeginningPlay; }
    bool IsActorInitialized() const { return bActorInitialized; }

    // For the world: the steps of spawning and of play, in the order the world runs them.
    void PostSpawnInitialize(const FTransform& SpawnTransform, AActor* InOwner, APawn* InInstigator, bool bRemoteOwned,
                             bool bDeferConstruction);
    // Ends a spawn: initialises the components, PostInitializeComponents, and BeginPlay when the world has
    // begun play. Does nothing for an actor whose construction has already finished.
    void FinishSpawning(const FTransform& Transform, bool bIsDefaultTransform = false);
    bool IsActorConstructionFinished() const { return bActorInitialized; }
    void DispatchBeginPlay();
    // Runs EndPlay once, if play had begun.
    void RouteEndPlay(const EEndPlayReason::Type EndPlayReason);
    void MarkBeingDestroyed() { bActorIsBeingDestroyed = true; }

    // The child-actor component that made this actor, or null.
    UChildActorComponent* GetParentComponent() const;
    bool IsChildActor() const { return ParentComponent.IsValid(); }
    void SetParentComponent(UChildActorComponent* InParentComponent);

    // The remote role follows bReplicates as the class (or its content defaults) set it.
    void PostInitProperties() override;

    static void AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector);

protected:
    UPROPERTY(BlueprintReadOnly)
    USceneComponent* RootComponent = nullptr;

private:
    friend class UWorld;

    UPROPERTY(ReplicatedUsing = OnRep_Owner)
    AActor* Owner = nullptr;

    TArray<AActor*> Children;
    TArray<UActorComponent*> OwnedComponents;
    TWeakObjectPtr<UChildActorComponent> ParentComponent;

    bool bActorEnableCollision = true;
    bool bActorInitialized = false;
    bool bActorBeginningPlay = false;
    bool bActorHasBegunPlay = false;
    bool bActorIsBeingDestroyed = false;
    bool bHasFinishedSpawning = false;
    bool bHasEndedPlay = false;
    bool bPostInitializeComponentsRouted = false;
    bool bBeginPlayRouted = false;
};
