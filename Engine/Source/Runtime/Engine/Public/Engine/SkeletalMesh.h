// USkeletalMesh, the mesh asset a skeletal mesh component shows; here it carries the sockets that content
// defines for it.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"

#include "SkeletalMesh.generated.h"

class USkeletalMeshSocket;

UCLASS(BlueprintType)
class ENGINE_API USkeletalMesh : public UObject
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere)
    TArray<USkeletalMeshSocket*> Sockets;

    // Adds a socket, or moves the one of that name.
    USkeletalMeshSocket* AddSocket(FName InSocketName, const FTransform& InLocalTransform);
    // The socket of that name, or null.
    USkeletalMeshSocket* FindSocket(FName InSocketName) const;
    int32 NumSockets() const { return Sockets.Num(); }
};
