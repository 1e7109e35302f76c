/*
 * Holds what movement components share: the scene component being moved, the optional plane
 * constraint and the default gravity. Registration settles which component is moved, falling back
 * to the owner's root. The pawn version keeps PawnOwner in step with that choice and stores no
 * input of its own, passing the input calls on to the pawn.
 */
#include "GameFramework/MovementComponent.h"

#include "Components/PrimitiveComponent.h"
#include "GameFramework/Actor.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PawnMovementComponent.h"

namespace
{
// The engine's default world gravity, units per second squared.
constexpr float DefaultGravityZ = -980.0f;
} // namespace

UMovementComponent::UMovementComponent()
{
    PrimaryComponentTick.bCanEverTick = true;
    PrimaryComponentTick.TickGroup = TG_PrePhysics;
}

void UMovementComponent::OnRegister()
{
    Super::OnRegister();
    // A component copied from a template may still point at the template's component.
    if (UpdatedComponent && UpdatedComponent->GetOwner() != GetOwner())
    {
        SetUpdatedComponent(nullptr);
    }
    if (!UpdatedComponent && bAutoRegisterUpdatedComponent && GetOwner())
    {
        SetUpdatedComponent(GetOwner()->GetRootComponent());
    }
}

void UMovementComponent::SetUpdatedComponent(USceneComponent* NewUpdatedComponent)
{
    UpdatedComponent = NewUpdatedComponent;
    // The cast gives null for a component that is not a primitive, so UpdatedPrimitive can be null
    // while UpdatedComponent is set.
    UpdatedPrimitive = Cast<UPrimitiveComponent>(NewUpdatedComponent);
}

void UMovementComponent::SetPlaneConstraintNormal(FVector PlaneNormal)
{
    // The projections need a unit normal. A NaN or near-zero normal is stored as zero, which both
    // constrain functions read as no constraint.
    PlaneConstraintNormal = PlaneNormal.ContainsNaN() ? FVector::ZeroVector : PlaneNormal.GetSafeNormal();
}

FVector UMovementComponent::ConstrainDirectionToPlane(FVector Direction) const
{
    if (bConstrainToPlane && !PlaneConstraintNormal.IsZero())
    {
        // With the normal (0, 1, 0), the direction (3, 4, 0) becomes (3, 0, 0); the result is not
        // stretched back to its former length.
        Direction = FVector::VectorPlaneProject(Direction, PlaneConstraintNormal);
    }
    return Direction;
}

FVector UMovementComponent::ConstrainLocationToPlane(FVector Location) const
{
    if (bConstrainToPlane && !PlaneConstraintNormal.IsZero())
    {
        // The plane passes through the origin.
        Location = FVector::VectorPlaneProject(Location, PlaneConstraintNormal);
    }
    return Location;
}

float UMovementComponent::GetGravityZ() const
{
    return DefaultGravityZ;
}

// UPawnMovementComponent ------------------------------------------------------------------------------------------

UPawnMovementComponent::UPawnMovementComponent() = default;

void UPawnMovementComponent::OnRegister()
{
    // Set before the base call because SetUpdatedComponent, which would also set it, is skipped
    // when a valid UpdatedComponent is already there.
    PawnOwner = Cast<APawn>(GetOwner());
    Super::OnRegister();
}

void UPawnMovementComponent::SetUpdatedComponent(USceneComponent* NewUpdatedComponent)
{
    Super::SetUpdatedComponent(NewUpdatedComponent);
    // The new component's owner decides; without a component it is this component's own owner. The
    // outer object is tried only when that gives no pawn.
    PawnOwner = NewUpdatedComponent ? Cast<APawn>(NewUpdatedComponent->GetOwner()) : Cast<APawn>(GetOwner());
    if (!PawnOwner)
    {
        PawnOwner = Cast<APawn>(GetOuter());
    }
}

void UPawnMovementComponent::AddInputVector(FVector WorldVector, bool bForce)
{
    if (PawnOwner)
    {
        PawnOwner->AddMovementInput(WorldVector, 1.0f, bForce);
    }
}

FVector UPawnMovementComponent::GetPendingInputVector() const
{
    return PawnOwner ? PawnOwner->GetPendingMovementInputVector() : FVector::ZeroVector;
}

FVector UPawnMovementComponent::GetLastInputVector() const
{
    return PawnOwner ? PawnOwner->GetLastMovementInputVector() : FVector::ZeroVector;
}

FVector UPawnMovementComponent::ConsumeInputVector()
{
    return PawnOwner ? PawnOwner->ConsumeMovementInputVector() : FVector::ZeroVector;
}

bool UPawnMovementComponent::IsMoveInputIgnored() const
{
    // With no pawn there is nobody to take the input, so it counts as ignored.
    return PawnOwner ? PawnOwner->IsMoveInputIgnored() : true;
}
