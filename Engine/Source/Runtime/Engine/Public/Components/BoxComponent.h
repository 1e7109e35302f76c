// UBoxComponent, an oriented box given by its half size: the collision of the world's blocking volumes.
#pragma once

#include "Components/ShapeComponent.h"
#include "CoreMinimal.h"

#include "BoxComponent.generated.h"

UCLASS(BlueprintType)
class ENGINE_API UBoxComponent : public UShapeComponent
{
    GENERATED_BODY()

public:
    UBoxComponent();

    // Half the box's size along each of its axes.
    void SetBoxExtent(FVector InBoxExtent, bool bUpdateOverlaps = true);
    FVector GetUnscaledBoxExtent() const { return BoxExtent; }
    FVector GetScaledBoxExtent() const;

    FCollisionShape GetCollisionShape(float Inflation = 0.0f) const override;

private:
    UPROPERTY(EditAnywhere)
    FVector BoxExtent;
};
