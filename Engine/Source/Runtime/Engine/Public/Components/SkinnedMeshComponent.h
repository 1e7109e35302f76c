// USkinnedMeshComponent, a mesh component that shows a skeletal mesh and answers for its sockets: those of
// the mesh asset, and sockets added to the component itself.
#pragma once

#include "Components/MeshComponent.h"
#include "CoreMinimal.h"

#include "SkinnedMeshComponent.generated.h"

class USkeletalMesh;

UCLASS(Abstract)
class ENGINE_API USkinnedMeshComponent : public UMeshComponent
{
    GENERATED_BODY()

public:
    USkinnedMeshComponent();

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    USkeletalMesh* SkeletalMesh = nullptr;

    // Components attached to this one at a socket move with the new mesh's socket at once.
    virtual void SetSkeletalMesh(USkeletalMesh* NewMesh, bool bReinitPose = true);
    USkeletalMesh* GetSkeletalMesh() const { return SkeletalMesh; }

    // A socket of the component's own, in component space; it takes precedence over a mesh socket of the
    // same name.
    void AddSocket(FName InSocketName, const FTransform& InComponentSpaceTransform);
    void RemoveSocket(FName InSocketName);

    FTransform GetSocketTransform(FName InSocketName,
                                  ERelativeTransformSpace TransformSpace = RTS_World) const override;
    bool DoesSocketExist(FName InSocketName) const override;
    bool HasAnySockets() const override;

private:
    // The socket's component-space transform, when the component or its mesh has it.
    bool FindSocketComponentTransform(FName InSocketName, FTransform& OutTransform) const;

    struct FComponentSocket
    {
        FName Name;
        FTransform Transform;
    };
    TArray<FComponentSocket> ComponentSockets;
};
