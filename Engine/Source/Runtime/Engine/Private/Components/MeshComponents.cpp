/*
 * Gives skinned meshes named attachment points and resolves them to transforms. A name is looked
 * up first among the sockets stored on the component and then among those of the mesh asset, and
 * both kinds are held in component space. GetSocketTransform converts the result to the space
 * asked for, and attached scene components build their world transforms from it. Changes to the
 * component's sockets or its mesh therefore end in UpdateComponentToWorld, so that attached
 * children are told to move.
 */
#include "Components/MeshComponent.h"
#include "Components/SkeletalMeshComponent.h"
#include "Components/SkinnedMeshComponent.h"
#include "Engine/SkeletalMesh.h"
#include "Engine/SkeletalMeshSocket.h"
#include "GameFramework/Actor.h"

UMeshComponent::UMeshComponent() = default;

USkinnedMeshComponent::USkinnedMeshComponent() = default;

USkeletalMeshComponent::USkeletalMeshComponent() = default;

void USkinnedMeshComponent::SetSkeletalMesh(USkeletalMesh* NewMesh, bool /*bReinitPose*/)
{
    if (SkeletalMesh == NewMesh)
    {
        return;
    }
    SkeletalMesh = NewMesh;
    // What hangs at this mesh's sockets follows the new mesh's sockets.
    UpdateComponentToWorld(ETeleportType::None);
}

// Names stay unique in ComponentSockets: a known name has its transform replaced, and a new entry
// is added only after the whole list was searched.
void USkinnedMeshComponent::AddSocket(FName InSocketName, const FTransform& InComponentSpaceTransform)
{
    for (FComponentSocket& Socket : ComponentSockets)
    {
        if (Socket.Name == InSocketName)
        {
            Socket.Transform = InComponentSpaceTransform;
            UpdateComponentToWorld(ETeleportType::None);
            return;
        }
    }
    ComponentSockets.Add(FComponentSocket{InSocketName, InComponentSpaceTransform});
    UpdateComponentToWorld(ETeleportType::None);
}

void USkinnedMeshComponent::RemoveSocket(FName InSocketName)
{
    ComponentSockets.RemoveAll([InSocketName](const FComponentSocket& Socket) { return Socket.Name == InSocketName; });
    UpdateComponentToWorld(ETeleportType::None);
}

// A component socket hides a mesh socket of the same name. On failure OutTransform is left as the
// caller passed it, so it must not be used when this returns false.
bool USkinnedMeshComponent::FindSocketComponentTransform(FName InSocketName, FTransform& OutTransform) const
{
    if (InSocketName.IsNone())
    {
        return false;
    }
    for (const FComponentSocket& Socket : ComponentSockets)
    {
        if (Socket.Name == InSocketName)
        {
            OutTransform = Socket.Transform;
            return true;
        }
    }
    if (SkeletalMesh)
    {
        if (const USkeletalMeshSocket* Socket = SkeletalMesh->FindSocket(InSocketName))
        {
            OutTransform = Socket->GetSocketLocalTransform();
            return true;
        }
    }
    return false;
}

FTransform USkinnedMeshComponent::GetSocketTransform(FName InSocketName, ERelativeTransformSpace TransformSpace) const
{
    FTransform ComponentSpace;
    if (!FindSocketComponentTransform(InSocketName, ComponentSpace))
    {
        // An unknown or None name falls back to the component itself, so a child attached to a
        // missing socket sits at the component's origin.
        return Super::GetSocketTransform(InSocketName, TransformSpace);
    }
    switch (TransformSpace)
    {
    case RTS_World:
        // The left transform applies first: a socket at (10,0,0) on an unrotated, unscaled
        // component at (100,0,0) lands at (110,0,0).
        return ComponentSpace * GetComponentTransform();
    case RTS_Actor:
    {
        const AActor* Owner = GetOwner();
        const FTransform World = ComponentSpace * GetComponentTransform();
        // Going through world space makes this right for components that are not the actor's root.
        return Owner ? World.GetRelativeTransform(Owner->GetActorTransform()) : World;
    }
    case RTS_Component:
    case RTS_ParentBoneSpace:
    default:
        return ComponentSpace;
    }
}

bool USkinnedMeshComponent::DoesSocketExist(FName InSocketName) const
{
    FTransform Unused;
    return FindSocketComponentTransform(InSocketName, Unused);
}

bool USkinnedMeshComponent::HasAnySockets() const
{
    return !ComponentSockets.IsEmpty() || (SkeletalMesh && SkeletalMesh->NumSockets() > 0);
}

// Mesh assets -------------------------------------------------------------------------------------------------------

USkeletalMeshSocket::USkeletalMeshSocket() : RelativeScale(FVector::OneVector) {}

// Adding a name that exists updates that socket in place, so pointers handed out earlier stay
// valid and see the new transform.
USkeletalMeshSocket* USkeletalMesh::AddSocket(FName InSocketName, const FTransform& InLocalTransform)
{
    USkeletalMeshSocket* Socket = FindSocket(InSocketName);
    if (!Socket)
    {
        // The mesh is the outer of the new socket, which ties the socket to the asset that lists
        // it.
        Socket = NewObject<USkeletalMeshSocket>(this);
        Socket->SocketName = InSocketName;
        Sockets.Add(Socket);
    }
    Socket->RelativeLocation = InLocalTransform.GetTranslation();
    Socket->RelativeRotation = InLocalTransform.Rotator();
    Socket->RelativeScale = InLocalTransform.GetScale3D();
    return Socket;
}

USkeletalMeshSocket* USkeletalMesh::FindSocket(FName InSocketName) const
{
    if (InSocketName.IsNone())
    {
        return nullptr;
    }
    for (USkeletalMeshSocket* Socket : Sockets)
    {
        // Null entries in the array are skipped, and the first match wins.
        if (Socket && Socket->SocketName == InSocketName)
        {
            return Socket;
        }
    }
    return nullptr;
}
