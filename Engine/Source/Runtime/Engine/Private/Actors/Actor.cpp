/*
 * Implements the base of everything placed in a world: its life from spawn to destruction, its
 * components, its owner, its network roles and its place, which is that of its root component.
 * Spawning runs through PostSpawnInitialize and FinishSpawning, which register and initialize the
 * components and, in a world already playing, lead on to DispatchBeginPlay. Destruction comes back
 * through Destroyed and RouteEndPlay. Flags record how far an actor has come, so that a step asked
 * for twice runs once. Hooks along the way may destroy the actor, which is why the pending-kill
 * test is repeated between steps.
 */
#include "GameFramework/Actor.h"

#include "Components/ActorComponent.h"
#include "Components/ChildActorComponent.h"
#include "Components/PrimitiveComponent.h"
#include "Components/SceneComponent.h"
#include "Engine/World.h"
#include "EngineLogs.h"
#include "Net/UnrealNetwork.h"
#include "UObject/GCObject.h"

AActor::AActor()
{
    PrimaryActorTick.Target = this;
    Role = ROLE_Authority;
    RemoteRole = ROLE_None;
}

// Constructors of derived classes run after the one above and can still change bReplicates, so the
// remote role is settled here, once the properties have their starting values.
void AActor::PostInitProperties()
{
    Super::PostInitProperties();
    Role = ROLE_Authority;
    RemoteRole = bReplicates ? ROLE_SimulatedProxy : ROLE_None;
}

// Ticking ----------------------------------------------------------------------------------------------------------

void AActor::Tick(float /*DeltaSeconds*/) {}

// Tick may destroy the actor, so the pending-kill test is made again before the content event is
// raised.
void AActor::TickActor(float DeltaTime, ELevelTick /*TickType*/, FActorTickFunction& /*ThisTickFunction*/)
{
    if (IsPendingKillPending())
    {
        return;
    }
    Tick(DeltaTime);
    // Content classes may implement the tick event; native classes have none to raise.
    if (!GetClass()->IsNative() && !IsPendingKillPending())
    {
        ReceiveTick(DeltaTime);
    }
}

// An actor whose BeginPlay has not yet returned does not tick, because bActorHasBegunPlay is set
// only after it. While the game is paused, only an actor that asks for it with bTickEvenWhenPaused
// goes on.
bool AActor::ShouldTickThisFrame(ELevelTick TickType) const
{
    if (!PrimaryActorTick.bCanEverTick || !PrimaryActorTick.IsTickFunctionEnabled() || !bActorHasBegunPlay ||
        IsPendingKillPending())
    {
        return false;
    }
    if (TickType == LEVELTICK_PauseTick && !PrimaryActorTick.bTickEvenWhenPaused)
    {
        return false;
    }
    if (TickType == LEVELTICK_TimeOnly || TickType == LEVELTICK_ViewportsOnly)
    {
        return false;
    }
    // The net mode matters only on a dedicated server, where the actor's tick function must allow
    // ticking.
    return GetNetMode() != NM_DedicatedServer || PrimaryActorTick.bAllowTickOnDedicatedServer;
}

// Replication -------------------------------------------------------------------------------------------------------

void AActor::SetReplicates(bool bInReplicates)
{
    if (Role != ROLE_Authority)
    {
        UE_LOG(LogActor, Warning, TEXT("SetReplicates on %s, which this machine has no authority over, does nothing"),
               *GetName());
        return;
    }
    // Only an empty remote role is filled in. One that is already set, such as autonomous proxy,
    // is kept when replication is turned on again.
    if (bInReplicates && RemoteRole == ROLE_None)
    {
        RemoteRole = ROLE_SimulatedProxy;
    }
    else if (!bInReplicates)
    {
        RemoteRole = ROLE_None;
    }
    bReplicates = bInReplicates;
}

// Roles are stored from the authority's side. For a replicated actor spawned on behalf of a remote
// machine the swap turns authority here and simulated proxy there into simulated proxy here and
// authority there. A second call would swap them back, so it must run once per spawn.
void AActor::ExchangeNetRoles(bool bRemoteOwned)
{
    if (bRemoteOwned)
    {
        const ENetRole SavedRole = Role;
        Role = RemoteRole;
        RemoteRole = SavedRole;
    }
}

ENetMode AActor::GetNetMode() const
{
    const UWorld* World = GetWorld();
    // An actor outside any world, such as a class default, counts as standalone and so never as a
    // client or a dedicated server.
    return World ? World->GetNetMode() : NM_Standalone;
}

// A property of this class replicates only if it is listed here. DOREPLIFETIME adds it without a
// condition, so it is not limited to the owner or to the first update.
void AActor::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
    Super::GetLifetimeReplicatedProps(OutLifetimeProps);
    DOREPLIFETIME(AActor, bReplicateMovement);
    DOREPLIFETIME(AActor, bHidden);
    DOREPLIFETIME(AActor, bCanBeDamaged);
    DOREPLIFETIME(AActor, Role);
    DOREPLIFETIME(AActor, RemoteRole);
    DOREPLIFETIME(AActor, Owner);
    DOREPLIFETIME(AActor, Instigator);
}

void AActor::OnRep_Owner() {}

// Ownership -----------------------------------------------------------------------------------------------------------

void AActor::SetOwner(AActor* NewOwner)
{
    if (Owner == NewOwner)
    {
        return;
    }
    // Climbs from NewOwner through its owners and refuses a link that would close a loop. If A
    // owns B, then A.SetOwner(B) looks at B, then at B's owner A, and stops. An actor made its own
    // owner is caught at the first step. A null NewOwner skips the loop and clears the owner.
    for (AActor* Test = NewOwner; Test; Test = Test->Owner)
    {
        if (Test == this)
        {
            UE_LOG(LogActor, Warning, TEXT("SetOwner(): %s cannot own %s, which owns it"), *NewOwner->GetName(),
                   *GetName());
            return;
        }
    }
    // Owner and the owner's Children list mirror each other, so the actor leaves the old list
    // before Owner is overwritten and the old owner can no longer be reached from here.
    if (Owner)
    {
        Owner->Children.RemoveSingle(this);
    }
    Owner = NewOwner;
    if (Owner)
    {
        Owner->Children.AddUnique(this);
    }
}

// World and instance --------------------------------------------------------------------------------------------------

UWorld* AActor::GetWorld() const
{
    // Class defaults and templates live outside any world.
    if (HasAnyFlags(RF_ClassDefaultObject))
    {
        return nullptr;
    }
    return Super::GetWorld();
}

UGameInstance* AActor::GetGameInstance() const
{
    const UWorld* World = GetWorld();
    return World ? World->GetGameInstance() : nullptr;
}

float AActor::GetGameTimeSinceCreation() const
{
    const UWorld* World = GetWorld();
    return World ? World->GetTimeSeconds() : 0.0f;
}

// Components
// ------------------------------------------------------------------------------------------------------------

bool AActor::SetRootComponent(USceneComponent* NewRootComponent)
{
    // Null is accepted and leaves the actor without a root; only a component of another actor is
    // refused.
    if (NewRootComponent && NewRootComponent->GetOwner() != this)
    {
        UE_LOG(LogActor, Warning, TEXT("SetRootComponent: %s does not belong to %s"), *NewRootComponent->GetPathName(),
               *GetName());
        return false;
    }
    if (RootComponent == NewRootComponent)
    {
        return true;
    }
    USceneComponent* const OldRoot = RootComponent;
    RootComponent = NewRootComponent;
    // The two trade places only when the old root was the top of its tree and the new root hung
    // directly below it. In other cases attachments stay as they are and only the pointer changes.
    if (OldRoot && NewRootComponent && OldRoot->GetAttachParent() == nullptr &&
        NewRootComponent->GetAttachParent() == OldRoot)
    {
        // The old root hangs below the new one from now on, where it is now.
        NewRootComponent->DetachFromComponent(FDetachmentTransformRules::KeepWorldTransform);
        // Must follow the detach: while the new root is still a child of the old one, attaching
        // the old root below it would make a loop.
        OldRoot->AttachToComponent(NewRootComponent, FAttachmentTransformRules::KeepWorldTransform);
    }
    return true;
}

void AActor::GetComponents(TArray<UActorComponent*>& OutComponents) const
{
    OutComponents.Reset();
    for (UActorComponent* Component : OwnedComponents)
    {
        if (Component)
        {
            OutComponents.Add(Component);
        }
    }
}

void AActor::AddOwnedComponent(UActorComponent* Component)
{
    // Only components that already name this actor as their owner are taken, and adding one twice
    // leaves a single entry.
    if (Component && Component->GetOwner() == this)
    {
        OwnedComponents.AddUnique(Component);
    }
}

void AActor::RemoveOwnedComponent(UActorComponent* Component)
{
    OwnedComponents.RemoveSingle(Component);
}

// Returns the first match in the order of OwnedComponents, and a component of a derived class
// counts as a match.
UActorComponent* AActor::FindComponentByClass(const TSubclassOf<UActorComponent> ComponentClass) const
{
    UClass* const Class = ComponentClass.Get();
    if (!Class)
    {
        return nullptr;
    }
    for (UActorComponent* Component : OwnedComponents)
    {
        if (Component && Component->IsA(Class))
        {
            return Component;
        }
    }
    return nullptr;
}

void AActor::RegisterAllComponents()
{
    UWorld* const World = GetWorld();
    if (!World)
    {
        return;
    }
    // Parents first, so a component registers after the one it is attached to.
    TArray<UActorComponent*> Components = OwnedComponents;
    // Taking the root out and putting it back at index 0 turns [A, Root, B] into [Root, A, B]. The
    // change is made to a copy, so OwnedComponents keeps its order.
    if (RootComponent)
    {
        Components.RemoveSingle(RootComponent);
        Components.Insert(RootComponent, 0);
    }
    for (UActorComponent* Component : Components)
    {
        // Registered components are skipped, which lets spawning call this twice and pick up only
        // what was added in between.
        if (Component && !Component->IsRegistered() && !Component->IsPendingKill())
        {
            Component->RegisterComponentWithWorld(World);
        }
    }
}

void AActor::UnregisterAllComponents()
{
    // Works on a copy, so a component that leaves OwnedComponents while it unregisters does not
    // disturb the loop.
    const TArray<UActorComponent*> Components = OwnedComponents;
    for (UActorComponent* Component : Components)
    {
        if (Component && Component->IsRegistered())
        {
            Component->UnregisterComponent();
        }
    }
}

// Place in the world --------------------------------------------------------------------------------------------------

FVector AActor::GetActorLocation() const
{
    // Without a root the actor has no place of its own and reports the origin; the getters below
    // likewise fall back to no rotation, unit scale or the world's axes. A caller cannot tell this
    // from an actor that really stands there.
    return RootComponent ? RootComponent->GetComponentLocation() : FVector::ZeroVector;
}

FRotator AActor::GetActorRotation() const
{
    return RootComponent ? RootComponent->GetComponentRotation() : FRotator::ZeroRotator;
}

FQuat AActor::GetActorQuat() const
{
    return RootComponent ? RootComponent->GetComponentQuat() : FQuat::Identity;
}

FVector AActor::GetActorScale3D() const
{
    return RootComponent ? RootComponent->GetComponentScale() : FVector::OneVector;
}

FTransform AActor::GetActorTransform() const
{
    return RootComponent ? RootComponent->GetComponentTransform() : FTransform::Identity;
}

FVector AActor::GetActorForwardVector() const
{
    return RootComponent ? RootComponent->GetForwardVector() : FVector::ForwardVector;
}

FVector AActor::GetActorRightVector() const
{
    return RootComponent ? RootComponent->GetRightVector() : FVector::RightVector;
}

FVector AActor::GetActorUpVector() const
{
    return RootComponent ? RootComponent->GetUpVector() : FVector::UpVector;
}

bool AActor::SetActorLocation(const FVector& NewLocation, bool bSweep, FHitResult* OutSweepHitResult,
                              ETeleportType Teleport)
{
    if (!RootComponent)
    {
        // The caller's hit result is cleared on failure too, so a hit left from an earlier move is
        // not taken for one of this move.
        if (OutSweepHitResult)
        {
            *OutSweepHitResult = FHitResult();
        }
        return false;
    }
    RootComponent->SetWorldLocation(NewLocation, bSweep, OutSweepHitResult, Teleport);
    // True means there was a root to move, not that it arrived: a sweep may stop short, and the
    // hit result tells whether it did.
    return true;
}

bool AActor::SetActorRotation(FRotator NewRotation, ETeleportType Teleport)
{
    if (!RootComponent)
    {
        return false;
    }
    // Turning is done without a sweep, so nothing blocks it and there is no hit to report.
    RootComponent->SetWorldRotation(NewRotation, false, nullptr, Teleport);
    return true;
}

bool AActor::SetActorRotation(const FQuat& NewRotation, ETeleportType Teleport)
{
    if (!RootComponent)
    {
        return false;
    }
    RootComponent->SetWorldRotation(NewRotation, false, nullptr, Teleport);
    return true;
}

bool AActor::SetActorLocationAndRotation(FVector NewLocation, FRotator NewRotation, bool bSweep,
                                         FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
    if (!RootComponent)
    {
        if (OutSweepHitResult)
        {
            *OutSweepHitResult = FHitResult();
        }
        return false;
    }
    RootComponent->SetWorldLocationAndRotation(NewLocation, NewRotation, bSweep, OutSweepHitResult, Teleport);
    return true;
}

bool AActor::SetActorTransform(const FTransform& NewTransform, bool bSweep, FHitResult* OutSweepHitResult,
                               ETeleportType Teleport)
{
    if (!RootComponent)
    {
        if (OutSweepHitResult)
        {
            *OutSweepHitResult = FHitResult();
        }
        return false;
    }
    RootComponent->SetWorldTransform(NewTransform, bSweep, OutSweepHitResult, Teleport);
    return true;
}

void AActor::SetActorScale3D(FVector NewScale3D)
{
    if (RootComponent)
    {
        RootComponent->SetWorldScale3D(NewScale3D);
    }
}

// With bIsATest the same checks run but the actor stays put. The NaN check comes first because a
// NaN written into the root's transform would spread to whatever is attached to it.
bool AActor::TeleportTo(const FVector& DestLocation, const FRotator& DestRotation, bool bIsATest, bool /*bNoCheck*/)
{
    if (!RootComponent || DestLocation.ContainsNaN() || DestRotation.ContainsNaN())
    {
        return false;
    }
    if (!bIsATest)
    {
        SetActorLocationAndRotation(DestLocation, DestRotation, false, nullptr, ETeleportType::TeleportPhysics);
    }
    return true;
}

FVector AActor::GetVelocity() const
{
    return RootComponent ? RootComponent->GetComponentVelocity() : FVector::ZeroVector;
}

bool AActor::AttachToComponent(USceneComponent* Parent, const FAttachmentTransformRules& AttachmentRules,
                               FName SocketName)
{
    // An actor is attached by its root, so the rest of its components follow through their own
    // attachment to it. Without a root or a parent the result is false and nothing changes.
    return RootComponent && Parent && RootComponent->AttachToComponent(Parent, AttachmentRules, SocketName);
}

bool AActor::AttachToActor(AActor* ParentActor, const FAttachmentTransformRules& AttachmentRules, FName SocketName)
{
    // A parent actor without a root gives a null component here, which AttachToComponent turns
    // into false.
    return ParentActor && AttachToComponent(ParentActor->GetRootComponent(), AttachmentRules, SocketName);
}

void AActor::DetachFromActor(const FDetachmentTransformRules& DetachmentRules)
{
    if (RootComponent)
    {
        RootComponent->DetachFromComponent(DetachmentRules);
    }
}

AActor* AActor::GetAttachParentActor() const
{
    const USceneComponent* Parent = RootComponent ? RootComponent->GetAttachParent() : nullptr;
    return Parent ? Parent->GetOwner() : nullptr;
}

void AActor::GetAttachedActors(TArray<AActor*>& OutActors) const
{
    OutActors.Reset();
    for (UActorComponent* Component : OwnedComponents)
    {
        const USceneComponent* Scene = Cast<USceneComponent>(Component);
        if (!Scene)
        {
            continue;
        }
        for (USceneComponent* Child : Scene->GetAttachChildren())
        {
            AActor* const ChildOwner = Child ? Child->GetOwner() : nullptr;
            // A child counts only when it is the root of another actor. This actor's own
            // components and single components that another actor has hung here are left out. The
            // search covers all scene components and not just the root, so AddUnique keeps the
            // result free of repeats.
            if (ChildOwner && ChildOwner != this && ChildOwner->GetRootComponent() == Child)
            {
                OutActors.AddUnique(ChildOwner);
            }
        }
    }
}

// Collision
// -------------------------------------------------------------------------------------------------------------

void AActor::SetActorEnableCollision(bool bNewActorEnableCollision)
{
    if (bActorEnableCollision == bNewActorEnableCollision)
    {
        return;
    }
    // The flag changes before the loop, so a primitive that asks its owner during the update sees
    // the new value.
    bActorEnableCollision = bNewActorEnableCollision;
    for (UActorComponent* Component : OwnedComponents)
    {
        if (UPrimitiveComponent* Primitive = Cast<UPrimitiveComponent>(Component))
        {
            Primitive->UpdateCollisionRegistration();
        }
    }
}

bool AActor::GetControlledViewRotation(FRotator& /*OutViewRotation*/) const
{
    // The base actor has no view of its own, so it returns false and leaves the output untouched.
    return false;
}

// Life cycle
// -------------------------------------------------------------------------------------------------------------

void AActor::PostSpawnInitialize(const FTransform& SpawnTransform, AActor* InOwner, APawn* InInstigator,
                                 bool bRemoteOwned, bool bDeferConstruction)
{
    if (RootComponent)
    {
        // The root keeps the placement its class defaults give it, applied within the spawn transform.
        const FTransform RootTransform(RootComponent->RelativeRotation, RootComponent->RelativeLocation,
                                       RootComponent->RelativeScale3D);
        // The left transform applies first. A root with a default offset of (0, 0, 50), spawned at
        // (100, 0, 0) without rotation or scale, ends at (100, 0, 50). This comes before
        // registration, so the components register where the actor will stand.
        RootComponent->SetWorldTransform(RootTransform * SpawnTransform, false, nullptr, ETeleportType::ResetPhysics);
    }
    RegisterAllComponents();
    SetOwner(InOwner);
    Instigator = InInstigator;
    // The roles are swapped before PostActorCreated, so that hook and those after it already see
    // the role this machine plays.
    ExchangeNetRoles(bRemoteOwned);
    PostActorCreated();
    // A deferred spawn stops here, and the caller must call FinishSpawning itself; until then the
    // actor is neither initialized nor playing.
    if (!bDeferConstruction && !IsPendingKillPending())
    {
        // True says the transform has already been applied. Setting it again would lose the root's
        // default offset.
        FinishSpawning(SpawnTransform, true);
    }
}

void AActor::FinishSpawning(const FTransform& Transform, bool bIsDefaultTransform)
{
    // Finishing happens once. The flag is set before any hook runs, so a hook that calls back into
    // this method returns at once.
    if (bHasFinishedSpawning || IsPendingKill())
    {
        return;
    }
    bHasFinishedSpawning = true;
    // A transform containing NaN is ignored, and the actor stays where it was first placed.
    if (!bIsDefaultTransform && RootComponent && !Transform.ContainsNaN())
    {
        RootComponent->SetWorldTransform(Transform, false, nullptr, ETeleportType::ResetPhysics);
    }

    PreInitializeComponents();
    // Catches components that were added after the first registration, for example between a
    // deferred spawn and its finish, since only registered ones are initialized below.
    RegisterAllComponents();
    // A copy again, because InitializeComponent may add or remove components. One added during the
    // loop is not visited by it.
    for (UActorComponent* Component : TArray<UActorComponent*>(OwnedComponents))
    {
        if (Component && Component->IsRegistered() && Component->bWantsInitializeComponent &&
            !Component->HasBeenInitialized())
        {
            Component->InitializeComponent();
        }
    }
    if (IsPendingKillPending())
    {
        return;
    }
    PostInitializeComponents();
    // The base method sets this flag, so a clear flag means an override did not call Super.
    // Marking the actor initialized all the same lets DispatchBeginPlay accept it, where it would
    // otherwise never begin play.
    if (!bPostInitializeComponentsRouted)
    {
        UE_LOG(LogActor, Error,
               TEXT("%s did not run AActor::PostInitializeComponents: its override must call Super first"),
               *GetFullName());
        bActorInitialized = true;
    }
    if (IsPendingKillPending())
    {
        return;
    }
    UWorld* const World = GetWorld();
    // In a world that has not begun play yet, BeginPlay is not started from here;
    // DispatchBeginPlay has to be called for the actor later.
    if (World && World->HasBegunPlay())
    {
        DispatchBeginPlay();
    }
    // Listeners hear of the actor after its BeginPlay, and not at all if that destroyed it.
    if (World && !IsPendingKillPending())
    {
        World->OnActorSpawned.Broadcast(this);
    }
}

void AActor::PostInitializeComponents()
{
    bPostInitializeComponentsRouted = true;
    bActorInitialized = true;
}

void AActor::DispatchBeginPlay()
{
    UWorld* const World = GetWorld();
    // Play begins at most once: an actor whose play has ended is refused for good, and
    // bActorBeginningPlay stops a call made from inside BeginPlay.
    if (!World || bActorHasBegunPlay || bActorBeginningPlay || bHasEndedPlay || IsPendingKillPending() ||
        !bActorInitialized)
    {
        return;
    }
    // While this is set, RouteEndPlay knows that play has started even though bActorHasBegunPlay
    // is still false, so an actor destroyed inside its own BeginPlay still gets EndPlay.
    bActorBeginningPlay = true;
    BeginPlay();
    bActorBeginningPlay = false;
    if (!bBeginPlayRouted)
    {
        UE_LOG(LogActor, Error, TEXT("%s did not run AActor::BeginPlay: its override must call Super first"),
               *GetFullName());
    }
    bActorHasBegunPlay = true;
}

void AActor::BeginPlay()
{
    // Lets DispatchBeginPlay notice an override that did not call Super, in which case neither the
    // tick nor the components would have been started.
    bBeginPlayRouted = true;
    if (PrimaryActorTick.bCanEverTick)
    {
        PrimaryActorTick.RegisterTickFunction();
    }
    for (UActorComponent* Component : TArray<UActorComponent*>(OwnedComponents))
    {
        // A component that has already begun play is passed over, as is one that an earlier
        // component's BeginPlay has marked for destruction.
        if (Component && Component->IsRegistered() && !Component->HasBegunPlay() && !Component->IsPendingKill())
        {
            Component->RegisterComponentTickFunctions(true);
            Component->BeginPlay();
        }
    }
    if (!GetClass()->IsNative())
    {
        ReceiveBeginPlay();
    }
}

void AActor::RouteEndPlay(const EEndPlayReason::Type EndPlayReason)
{
    if (bHasEndedPlay)
    {
        return;
    }
    // Set before EndPlay runs, so destroying the actor from within EndPlay does not start it a
    // second time.
    bHasEndedPlay = true;
    // An actor destroyed before it began play gets no EndPlay, so each EndPlay answers a
    // BeginPlay.
    if (bActorHasBegunPlay || bActorBeginningPlay)
    {
        EndPlay(EndPlayReason);
    }
}

void AActor::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
    // The tick goes first, so the actor is no longer registered to tick while its components shut
    // down.
    PrimaryActorTick.UnRegisterTickFunction();
    for (UActorComponent* Component : TArray<UActorComponent*>(OwnedComponents))
    {
        if (Component && Component->HasBegunPlay())
        {
            Component->EndPlay(EndPlayReason);
        }
    }
    bActorHasBegunPlay = false;
}

void AActor::Destroyed()
{
    // Play ends before the content event for destruction is raised. If RouteEndPlay has already
    // run for another reason, this call does nothing.
    RouteEndPlay(EEndPlayReason::Destroyed);
    if (!GetClass()->IsNative())
    {
        ReceiveDestroyed();
    }
}

// An actor that is already being destroyed counts as success, so repeated calls are harmless.
// False without a world means nothing was done; otherwise the world decides, and its answer is
// passed on.
bool AActor::Destroy(bool bNetForce, bool bShouldModifyLevel)
{
    if (IsPendingKillPending())
    {
        return true;
    }
    UWorld* const World = GetWorld();
    if (!World)
    {
        return false;
    }
    return World->DestroyActor(this, bNetForce, bShouldModifyLevel);
}

void AActor::K2_DestroyActor()
{
    Destroy();
}

UChildActorComponent* AActor::GetParentComponent() const
{
    return ParentComponent.Get();
}

void AActor::SetParentComponent(UChildActorComponent* InParentComponent)
{
    ParentComponent = InParentComponent;
}

void AActor::AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector)
{
    // The method has no this pointer to work with, so the actor comes in as a plain object and is
    // cast back.
    AActor* const This = static_cast<AActor*>(InThis);
    Collector.AddReferencedObjects(This->OwnedComponents, This);
    // Comes after the collector has visited the list, so an entry it has set to null is dropped in
    // the same pass.
    This->OwnedComponents.RemoveAll([](const UActorComponent* Component) { return Component == nullptr; });
    Super::AddReferencedObjects(InThis, Collector);
}
