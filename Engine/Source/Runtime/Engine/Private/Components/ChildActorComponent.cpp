/*
 * Spawns, links and removes the one actor that ChildActor points at. CreateChildActor first
 * destroys any earlier child, then spawns the class in ChildActorClass in two stages so that the
 * parent link exists before construction finishes. A child that comes over the network enters
 * through SetChildActorFromReplication instead and gets the same link and attachment.
 * Unregistering the component destroys the child.
 */
#include "Components/ChildActorComponent.h"

#include "Engine/Level.h"
#include "Engine/World.h"
#include "EngineLogs.h"
#include "GameFramework/Actor.h"
#include "Net/UnrealNetwork.h"

UChildActorComponent::UChildActorComponent() = default;

void UChildActorComponent::CreateChildActor()
{
    // This runs before the checks below, so every early return leaves ChildActor null.
    DestroyChildActor();

    UClass* const Class = ChildActorClass.Get();
    if (!Class)
    {
        return;
    }
    AActor* const MyOwner = GetOwner();
    UWorld* const World = GetWorld();
    if (!World || World->IsTornDown())
    {
        return;
    }
    if (Class->HasAnyClassFlags(CLASS_Abstract))
    {
        UE_LOG(LogActor, Warning, TEXT("%s cannot make a child actor of the abstract class %s"), *GetPathName(),
               *Class->GetName());
        return;
    }
    const AActor* Defaults = Class->GetDefaultObject<AActor>();
    if (MyOwner && !MyOwner->HasAuthority() && Defaults->GetIsReplicated())
    {
        // The server's child actor arrives by replication.
        return;
    }

    FActorSpawnParameters SpawnParameters;
    SpawnParameters.Owner = MyOwner;
    // Construction is held back until FinishSpawning, so code that runs during it can already find
    // this component through the parent link.
    SpawnParameters.bDeferConstruction = true;
    SpawnParameters.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
    if (MyOwner)
    {
        // An owner Door with a component Slot gives the base name Door_Slot_CAT, which is then
        // made unique for the class in the current level.
        SpawnParameters.Name =
            MakeUniqueObjectName(World->GetCurrentLevel(), Class,
                                 FName(*FString::Printf(TEXT("%s_%s_CAT"), *MyOwner->GetName(), *GetName())));
    }
    const FTransform SpawnTransform = GetComponentTransform();
    AActor* const NewChild = World->SpawnActor(Class, &SpawnTransform, SpawnParameters);
    if (!NewChild)
    {
        return;
    }
    ChildActor = NewChild;
    NewChild->SetParentComponent(this);
    NewChild->FinishSpawning(SpawnTransform, true);
    // Finishing the spawn can run code that destroys or replaces the child, so only a child that
    // is still current and alive is attached.
    if (ChildActor == NewChild && !NewChild->IsPendingKillPending())
    {
        NewChild->AttachToComponent(this, FAttachmentTransformRules::SnapToTargetNotIncludingScale);
    }
}

void UChildActorComponent::DestroyChildActor()
{
    // The member is cleared before the actor is destroyed, so a nested call during destruction
    // finds no child and returns.
    AActor* const OldChild = ChildActor;
    ChildActor = nullptr;
    if (!OldChild || OldChild->IsPendingKillPending())
    {
        return;
    }
    // The link is cut only if it still points here; a child that now belongs to another component
    // keeps its parent.
    if (OldChild->GetParentComponent() == this)
    {
        OldChild->SetParentComponent(nullptr);
    }
    UWorld* const World = OldChild->GetWorld();
    if (World && !World->IsTornDown())
    {
        // A replicated child without authority stays until the server removes it.
        World->DestroyActor(OldChild);
    }
}

void UChildActorComponent::SetChildActorFromReplication(AActor* InChildActor)
{
    if (ChildActor == InChildActor)
    {
        return;
    }
    ChildActor = InChildActor;
    if (InChildActor && !InChildActor->IsPendingKillPending())
    {
        InChildActor->SetParentComponent(this);
        InChildActor->AttachToComponent(this, FAttachmentTransformRules::SnapToTargetNotIncludingScale);
    }
}

void UChildActorComponent::OnUnregister()
{
    DestroyChildActor();
    Super::OnUnregister();
}

void UChildActorComponent::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
    Super::GetLifetimeReplicatedProps(OutLifetimeProps);
    DOREPLIFETIME(UChildActorComponent, ChildActor);
}
