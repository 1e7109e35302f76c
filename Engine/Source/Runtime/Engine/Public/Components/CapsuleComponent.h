// UCapsuleComponent, an upright capsule: the collision shape of characters and player starts.
#pragma once

#include "Components/ShapeComponent.h"
#include "CoreMinimal.h"

#include "CapsuleComponent.generated.h"

UCLASS(BlueprintType)
class ENGINE_API UCapsuleComponent : public UShapeComponent
{
    GENERATED_BODY()

public:
    UCapsuleComponent();

    // The half-height counts from the centre to the tip of a hemisphere; it never drops below the radius.
    void SetCapsuleSize(float InRadius, float InHalfHeight, bool bUpdateOverlaps = true);
    void SetCapsuleRadius(float Radius, bool bUpdateOverlaps = true);
    void SetCapsuleHalfHeight(float HalfHeight, bool bUpdateOverlaps = true);

    float GetUnscaledCapsuleRadius() const { return CapsuleRadius; }
    float GetUnscaledCapsuleHalfHeight() const { return CapsuleHalfHeight; }
    // Scaled by the smaller of the component's X and Y scale, and by its Z scale.
    float GetScaledCapsuleRadius() const;
    float GetScaledCapsuleHalfHeight() const;
    void GetScaledCapsuleSize(float& OutRadius, float& OutHalfHeight) const;

    FCollisionShape GetCollisionShape(float Inflation = 0.0f) const override;

private:
    UPROPERTY(EditAnywhere)
    float CapsuleHalfHeight = 44.0f;

    UPROPERTY(EditAnywhere)
    float CapsuleRadius = 22.0f;
};
