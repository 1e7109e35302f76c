// UMovementComponent, what moves one scene component of its actor (the updated component, usually the root):
// the velocity it moves with and the plane it may be held to.
#pragma once

#include "Components/ActorComponent.h"
#include "CoreMinimal.h"

#include "MovementComponent.generated.h"

class UPrimitiveComponent;
class USceneComponent;

UCLASS(Abstract)
class ENGINE_API UMovementComponent : public UActorComponent
{
    GENERATED_BODY()

public:
    UMovementComponent();

    // What this component moves. Taken from the owner's root at registration unless set before.
    UPROPERTY(BlueprintReadOnly, Transient)
    USceneComponent* UpdatedComponent = nullptr;

    // The updated component when it is a primitive, else null.
    UPROPERTY(BlueprintReadOnly, Transient)
    UPrimitiveComponent* UpdatedPrimitive = nullptr;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FVector Velocity;

    // Movement is held to the plane through the origin with PlaneConstraintNormal as its normal.
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    bool bConstrainToPlane = false;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FVector PlaneConstraintNormal;

    // Takes the updated component from the owner's root when none has been set.
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    bool bAutoRegisterUpdatedComponent = true;

    virtual void SetUpdatedComponent(USceneComponent* NewUpdatedComponent);

    // The normal is kept normalised; a zero normal holds nothing.
    void SetPlaneConstraintNormal(FVector PlaneNormal);
    void SetPlaneConstraintEnabled(bool bEnabled) { bConstrainToPlane = bEnabled; }
    const FVector& GetPlaneConstraintNormal() const { return PlaneConstraintNormal; }
    FVector ConstrainDirectionToPlane(FVector Direction) const;
    FVector ConstrainLocationToPlane(FVector Location) const;

    // The world's gravity, units per second squared (negative: down).
    virtual float GetGravityZ() const;
    // Top speed of the current kind of movement.
    virtual float GetMaxSpeed() const { return 0.0f; }

    virtual void StopMovementImmediately() { Velocity = FVector::ZeroVector; }

protected:
    void OnRegister() override;
};
