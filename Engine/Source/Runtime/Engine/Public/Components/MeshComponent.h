// UMeshComponent, a primitive that shows a mesh asset.
#pragma once

#include "Components/PrimitiveComponent.h"
#include "CoreMinimal.h"

#include "MeshComponent.generated.h"

UCLASS(Abstract)
class ENGINE_API UMeshComponent : public UPrimitiveComponent
{
    GENERATED_BODY()

public:
    UMeshComponent();
};
