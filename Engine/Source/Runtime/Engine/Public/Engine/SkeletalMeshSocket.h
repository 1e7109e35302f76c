// USkeletalMeshSocket, a named point on a skeletal mesh that other things attach to: its transform in the
// mesh's component space.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"

#include "SkeletalMeshSocket.generated.h"

UCLASS()
class ENGINE_API USkeletalMeshSocket : public UObject
{
    GENERATED_BODY()

public:
    USkeletalMeshSocket();

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FName SocketName;

    // The layer's meshes have no bones: socket transforms are relative to the mesh component.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FName BoneName;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FVector RelativeLocation;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FRotator RelativeRotation;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FVector RelativeScale;

    FTransform GetSocketLocalTransform() const { return FTransform(RelativeRotation, RelativeLocation, RelativeScale); }
};
