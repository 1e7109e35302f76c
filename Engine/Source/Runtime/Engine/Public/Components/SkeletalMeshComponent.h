// USkeletalMeshComponent, the component that shows a character's or a weapon's skeletal mesh and carries
// what is attached to its sockets.
#pragma once

#include "Components/SkinnedMeshComponent.h"
#include "CoreMinimal.h"

#include "SkeletalMeshComponent.generated.h"

UCLASS(BlueprintType)
class ENGINE_API USkeletalMeshComponent : public USkinnedMeshComponent
{
    GENERATED_BODY()

public:
    USkeletalMeshComponent();
};
