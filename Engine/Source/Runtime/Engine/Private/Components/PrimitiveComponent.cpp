/*
 * Keeps a component's entry in its world's collision scene in step with its settings, transform
 * and registration. The setters store a value and call UpdateCollisionRegistration, as do
 * registering and moving. CollisionShapeWorld remembers which world holds the entry, so that the
 * entry can be removed from that same world later.
 */
#include "Components/PrimitiveComponent.h"

#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "World/WorldCollisionScene.h"

UPrimitiveComponent::UPrimitiveComponent() = default;

bool UPrimitiveComponent::IsQueryCollisionEnabled() const
{
    // The component's own setting is not enough: the owner must exist, have collision enabled and
    // not be pending kill.
    const AActor* Owner = GetOwner();
    return IsRegistered() && CollisionEnabledHasQuery(CollisionEnabled) && Owner && Owner->GetActorEnableCollision() &&
           !Owner->IsPendingKill();
}

void UPrimitiveComponent::SetCollisionEnabled(ECollisionEnabled::Type NewType)
{
    if (CollisionEnabled != NewType)
    {
        CollisionEnabled = NewType;
        UpdateCollisionRegistration();
    }
}

void UPrimitiveComponent::SetCollisionObjectType(ECollisionChannel Channel)
{
    ObjectType = Channel;
    UpdateCollisionRegistration();
}

void UPrimitiveComponent::SetCollisionResponseToChannel(ECollisionChannel Channel, ECollisionResponse NewResponse)
{
    Responses.SetResponse(Channel, NewResponse);
    UpdateCollisionRegistration();
}

void UPrimitiveComponent::SetCollisionResponseToAllChannels(ECollisionResponse NewResponse)
{
    Responses.SetAllChannels(NewResponse);
    UpdateCollisionRegistration();
}

void UPrimitiveComponent::UpdateCollisionRegistration()
{
    // Before registration the setters only store their values; OnRegister then passes them all to
    // the scene at once.
    if (!IsRegistered())
    {
        return;
    }
    UWorld* const World = GetWorld();
    // After a change of world the entry must leave the old scene first, or that scene would keep a
    // pointer to this component. A torn down world is not touched.
    if (CollisionShapeWorld && CollisionShapeWorld != World && !CollisionShapeWorld->IsTornDown())
    {
        CollisionShapeWorld->GetCollisionScene().RemovePrimitive(this);
    }
    CollisionShapeWorld = World;
    if (World && !World->IsTornDown())
    {
        World->GetCollisionScene().UpdatePrimitive(this);
    }
}

void UPrimitiveComponent::OnRegister()
{
    Super::OnRegister();
    UpdateCollisionRegistration();
}

void UPrimitiveComponent::OnUnregister()
{
    // The remembered world is used rather than GetWorld, because it is the one whose scene was
    // given this component.
    if (CollisionShapeWorld && !CollisionShapeWorld->IsTornDown())
    {
        CollisionShapeWorld->GetCollisionScene().RemovePrimitive(this);
    }
    CollisionShapeWorld = nullptr;
    Super::OnUnregister();
}

void UPrimitiveComponent::OnUpdateTransform(ETeleportType Teleport)
{
    Super::OnUpdateTransform(Teleport);
    UpdateCollisionRegistration();
}
