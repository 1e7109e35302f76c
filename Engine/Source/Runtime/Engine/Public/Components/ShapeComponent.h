// UShapeComponent, a primitive whose collision is a simple shape (a capsule, a box).
#pragma once

#include "CollisionShape.h"
#include "Components/PrimitiveComponent.h"
#include "CoreMinimal.h"

#include "ShapeComponent.generated.h"

UCLASS(Abstract)
class ENGINE_API UShapeComponent : public UPrimitiveComponent
{
    GENERATED_BODY()

public:
    UShapeComponent();

    // The shape in world units, with the component's scale applied.
    virtual FCollisionShape GetCollisionShape(float Inflation = 0.0f) const;
};
