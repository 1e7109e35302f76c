// UMaterial, the surface description asset that content assigns to meshes; the layer draws nothing, so it
// holds no data.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"

#include "Material.generated.h"

UCLASS(BlueprintType)
class ENGINE_API UMaterial : public UObject
{
    GENERATED_BODY()
};
