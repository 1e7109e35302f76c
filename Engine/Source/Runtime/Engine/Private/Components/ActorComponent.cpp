/*
 * Carries a component through its life: registering with the owner's world, initializing, playing,
 * ticking, and the way back down to destruction. State flags guard the steps, so repeated or
 * nested calls do nothing twice, and a component that registers late is brought up to its actor's
 * stage. The base versions of the play and initialize hooks set those flags, so overrides have to
 * call them. Activation switches the primary tick on and off, and the active flag is replicated so
 * that clients can follow it.
 */
#include "Components/ActorComponent.h"

#include "Engine/World.h"
#include "EngineLogs.h"
#include "GameFramework/Actor.h"
#include "Net/UnrealNetwork.h"

// The owner is the nearest actor in the outer chain and is null when there is none, which the
// other methods allow for.
UActorComponent::UActorComponent()
{
    PrimaryComponentTick.Target = this;
    OwnerPrivate = GetTypedOuter<AActor>();
}

void UActorComponent::PostInitProperties()
{
    Super::PostInitProperties();
    if (OwnerPrivate)
    {
        OwnerPrivate->AddOwnedComponent(this);
    }
}

UWorld* UActorComponent::GetWorld() const
{
    if (OwnerPrivate)
    {
        return OwnerPrivate->GetWorld();
    }
    return Super::GetWorld();
}

// Registration ----------------------------------------------------------------------------------------------------

void UActorComponent::RegisterComponent()
{
    // Only this entry point logs a refusal; RegisterComponentWithWorld returns silently.
    UWorld* const World = OwnerPrivate ? OwnerPrivate->GetWorld() : nullptr;
    if (!World)
    {
        UE_LOG(LogActor, Warning, TEXT("%s cannot register: its owner is in no world"), *GetPathName());
        return;
    }
    RegisterComponentWithWorld(World);
}

void UActorComponent::RegisterComponentWithWorld(UWorld* InWorld)
{
    if (bRegistered || !InWorld || IsPendingKill() || bIsBeingDestroyed)
    {
        return;
    }
    // The world passed in must be the owner's own, and an actor on its way out takes no new
    // registrations.
    if (!OwnerPrivate || OwnerPrivate->GetWorld() != InWorld || OwnerPrivate->IsPendingKillPending())
    {
        return;
    }
    OwnerPrivate->AddOwnedComponent(this);
    // Set before OnRegister, so that code run from there sees a registered component and a nested
    // call to register returns at once.
    bRegistered = true;
    OnRegister();
    // Activation comes before InitializeComponent and BeginPlay, so an Activate override can't
    // rely on either having run.
    if (bAutoActivate && !bIsActive)
    {
        Activate(true);
    }
    // A component that joins an actor already in play catches up with it.
    if (OwnerPrivate->IsActorInitialized() && bWantsInitializeComponent && !bHasBeenInitialized)
    {
        InitializeComponent();
    }
    // The check for an actor still beginning play covers components created during that phase.
    // Ticks are registered first, so BeginPlay can already adjust them.
    if ((OwnerPrivate->HasActorBegunPlay() || OwnerPrivate->IsActorBeginningPlay()) && !bHasBegunPlay)
    {
        RegisterComponentTickFunctions(true);
        BeginPlay();
    }
}

void UActorComponent::UnregisterComponent()
{
    if (!bRegistered)
    {
        return;
    }
    // Play ends while the component is still registered. As this clears bHasBegunPlay, registering
    // again later runs BeginPlay again, whereas InitializeComponent is not repeated because its
    // flag stays set.
    if (bHasBegunPlay)
    {
        EndPlay(EEndPlayReason::RemovedFromWorld);
    }
    RegisterComponentTickFunctions(false);
    OnUnregister();
    bRegistered = false;
}

void UActorComponent::DestroyComponent(bool /*bPromoteChildren*/)
{
    if (bIsBeingDestroyed)
    {
        return;
    }
    // Raised before any callback, so an EndPlay that destroys the component again returns at once,
    // and registering is refused from here on.
    bIsBeingDestroyed = true;
    // Must come before UnregisterComponent, which would otherwise end play itself and give
    // RemovedFromWorld as the reason instead of Destroyed.
    if (bHasBegunPlay)
    {
        EndPlay(EEndPlayReason::Destroyed);
    }
    UnregisterComponent();
    if (bHasBeenInitialized)
    {
        UninitializeComponent();
    }
    if (OwnerPrivate)
    {
        OwnerPrivate->RemoveOwnedComponent(this);
    }
    MarkPendingKill();
}

void UActorComponent::OnRegister() {}

void UActorComponent::OnUnregister() {}

// Ticking ---------------------------------------------------------------------------------------------------------

void UActorComponent::TickComponent(float /*DeltaTime*/, ELevelTick /*TickType*/,
                                    FActorComponentTickFunction* /*ThisTickFunction*/)
{
}

// Being registered is not enough to tick; play must have begun, and the tick must be both allowed
// and enabled.
bool UActorComponent::ShouldTickThisFrame(ELevelTick TickType) const
{
    if (!bRegistered || !bHasBegunPlay || !PrimaryComponentTick.bCanEverTick ||
        !PrimaryComponentTick.IsTickFunctionEnabled() || IsPendingKill() || bIsBeingDestroyed)
    {
        return false;
    }
    if (TickType == LEVELTICK_PauseTick && !PrimaryComponentTick.bTickEvenWhenPaused)
    {
        return false;
    }
    if (TickType == LEVELTICK_TimeOnly || TickType == LEVELTICK_ViewportsOnly)
    {
        return false;
    }
    // On a dedicated server the tick has to opt in. Without an owner GetNetMode gives standalone,
    // so this test passes.
    return GetNetMode() != NM_DedicatedServer || PrimaryComponentTick.bAllowTickOnDedicatedServer;
}

void UActorComponent::RegisterComponentTickFunctions(bool bRegister)
{
    if (bRegister)
    {
        if (PrimaryComponentTick.bCanEverTick)
        {
            PrimaryComponentTick.RegisterTickFunction();
        }
    }
    else
    {
        // Done without looking at bCanEverTick, so a tick registered earlier is removed even if
        // that flag has been cleared since.
        PrimaryComponentTick.UnRegisterTickFunction();
    }
}

// Play ------------------------------------------------------------------------------------------------------------

void UActorComponent::InitializeComponent()
{
    // DestroyComponent calls UninitializeComponent only when this flag is set.
    bHasBeenInitialized = true;
}

void UActorComponent::UninitializeComponent()
{
    bHasBeenInitialized = false;
}

void UActorComponent::BeginPlay()
{
    bHasBegunPlay = true;
}

void UActorComponent::EndPlay(const EEndPlayReason::Type /*EndPlayReason*/)
{
    bHasBegunPlay = false;
    PrimaryComponentTick.UnRegisterTickFunction();
}

// Activation ------------------------------------------------------------------------------------------------------

void UActorComponent::Activate(bool bReset)
{
    // With bReset an already active component goes through again, which turns its tick back on if
    // it had been disabled separately.
    if (bReset || !bIsActive)
    {
        bIsActive = true;
        SetComponentTickEnabled(true);
    }
}

void UActorComponent::Deactivate()
{
    if (bIsActive)
    {
        bIsActive = false;
        SetComponentTickEnabled(false);
    }
}

void UActorComponent::SetActive(bool bNewActive, bool bReset)
{
    if (bNewActive)
    {
        Activate(bReset);
    }
    else
    {
        Deactivate();
    }
}

void UActorComponent::OnRep_IsActive()
{
    // Replication has already stored the new bIsActive, so Activate or Deactivate would see no
    // change and do nothing. Only the tick is left to bring in line.
    SetComponentTickEnabled(bIsActive);
}

// Replication -----------------------------------------------------------------------------------------------------

ENetRole UActorComponent::GetOwnerRole() const
{
    // A component without an owner counts as its own authority.
    return OwnerPrivate ? OwnerPrivate->GetLocalRole() : ROLE_Authority;
}

ENetMode UActorComponent::GetNetMode() const
{
    return OwnerPrivate ? OwnerPrivate->GetNetMode() : NM_Standalone;
}

void UActorComponent::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
    Super::GetLifetimeReplicatedProps(OutLifetimeProps);
    DOREPLIFETIME(UActorComponent, bIsActive);
    DOREPLIFETIME(UActorComponent, bReplicates);
}
