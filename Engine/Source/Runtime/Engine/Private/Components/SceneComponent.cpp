/*
 * Maintains the tree of attached components and their transforms. Each component stores only its
 * location, rotation and scale relative to its parent's socket; world values are worked out on
 * demand by walking up the parents, so there is no cached world transform to go stale. World
 * setters convert their input to relative values and then share the relative path. Every transform
 * change ends in PropagateTransformUpdate, which notifies the component and then its descendants.
 * AttachParent and the parent's AttachChildren describe the same link from both ends and must be
 * changed together.
 */
#include "Components/SceneComponent.h"

#include "EngineLogs.h"
#include "GameFramework/Actor.h"

namespace
{
// The setters place the component directly without a sweep, so a caller's hit result is reset to a
// default one rather than left with old data. A null pointer is allowed.
void ClearSweepResult(FHitResult* OutSweepHitResult)
{
    if (OutSweepHitResult)
    {
        *OutSweepHitResult = FHitResult();
    }
}
} // namespace

USceneComponent::USceneComponent() : RelativeScale3D(FVector::OneVector) {}

// Attachment ---------------------------------------------------------------------------------------------------

bool USceneComponent::IsAttachedTo(const USceneComponent* TestComp) const
{
    // The walk starts at the parent, so a component does not count as attached to itself, and a
    // null TestComp gives false.
    for (const USceneComponent* Parent = AttachParent; Parent; Parent = Parent->AttachParent)
    {
        if (Parent == TestComp)
        {
            return true;
        }
    }
    return false;
}

void USceneComponent::SetupAttachment(USceneComponent* InParent, FName InSocketName)
{
    // A loop in the tree would make the walks up and down it endless, so the component itself and
    // anything below it are refused as parents.
    if (InParent == this || (InParent && InParent->IsAttachedTo(this)))
    {
        UE_LOG(LogActor, Warning, TEXT("SetupAttachment: %s cannot be attached below itself"), *GetPathName());
        return;
    }
    // This only warns: the link is still changed below. Unlike AttachToComponent, this method
    // sends no transform update.
    if (IsRegistered())
    {
        UE_LOG(LogActor, Warning, TEXT("SetupAttachment on %s after registration; use AttachToComponent"),
               *GetPathName());
    }
    if (AttachParent)
    {
        AttachParent->AttachChildren.RemoveSingle(this);
    }
    AttachParent = InParent;
    // Without a parent the socket name is cleared, so a null InParent serves as a plain detach
    // that keeps the relative values.
    AttachSocketName = InParent ? InSocketName : NAME_None;
    if (InParent)
    {
        InParent->AttachChildren.AddUnique(this);
    }
}

// Moves the component under a new parent and picks its relative location, rotation and scale
// separately by the rules. Returns false, with nothing changed, for a null parent or one that
// would close a loop.
bool USceneComponent::AttachToComponent(USceneComponent* InParent, const FAttachmentTransformRules& AttachmentRules,
                                        FName InSocketName)
{
    if (!InParent)
    {
        UE_LOG(LogActor, Warning, TEXT("AttachToComponent: %s was given no parent"), *GetPathName());
        return false;
    }
    if (InParent == this || InParent->IsAttachedTo(this))
    {
        UE_LOG(LogActor, Warning, TEXT("AttachToComponent: %s cannot be attached to %s, which is below it"),
               *GetPathName(), *InParent->GetPathName());
        return false;
    }
    // An attachment that already exists counts as success, but the rules are not applied again: a
    // component moved away from its socket is not snapped back by a second call.
    if (InParent == AttachParent && InSocketName == AttachSocketName && InParent->AttachChildren.Contains(this))
    {
        return true;
    }

    // The world transform depends on AttachParent, so it must be read before the link changes;
    // afterwards it would already be measured from the new parent.
    const FTransform OldWorld = GetComponentTransform();
    const FVector OldRelativeLocation = RelativeLocation;
    const FRotator OldRelativeRotation = RelativeRotation;
    const FVector OldRelativeScale = RelativeScale3D;

    if (AttachParent)
    {
        AttachParent->AttachChildren.RemoveSingle(this);
    }
    AttachParent = InParent;
    AttachSocketName = InSocketName;
    InParent->AttachChildren.AddUnique(this);

    // This is the old world placement seen from the new socket. With the component at (100,0,0)
    // and an unrotated, unscaled socket at (30,0,0), KeepWorld stores (70,0,0), KeepRelative keeps
    // the old numbers and SnapToTarget stores zero.
    const FTransform FromWorld = OldWorld.GetRelativeTransform(InParent->GetSocketTransform(InSocketName, RTS_World));
    switch (AttachmentRules.LocationRule)
    {
    case EAttachmentRule::KeepRelative:
        RelativeLocation = OldRelativeLocation;
        break;
    case EAttachmentRule::KeepWorld:
        RelativeLocation = FromWorld.GetTranslation();
        break;
    case EAttachmentRule::SnapToTarget:
        RelativeLocation = FVector::ZeroVector;
        break;
    }
    switch (AttachmentRules.RotationRule)
    {
    case EAttachmentRule::KeepRelative:
        RelativeRotation = OldRelativeRotation;
        break;
    case EAttachmentRule::KeepWorld:
        RelativeRotation = FromWorld.Rotator();
        break;
    case EAttachmentRule::SnapToTarget:
        RelativeRotation = FRotator::ZeroRotator;
        break;
    }
    switch (AttachmentRules.ScaleRule)
    {
    case EAttachmentRule::KeepRelative:
        RelativeScale3D = OldRelativeScale;
        break;
    case EAttachmentRule::KeepWorld:
        RelativeScale3D = FromWorld.GetScale3D();
        break;
    case EAttachmentRule::SnapToTarget:
        RelativeScale3D = FVector::OneVector;
        break;
    }
    // Observers are told only now, when the link and all three relative values agree.
    PropagateTransformUpdate(ETeleportType::None);
    return true;
}

void USceneComponent::DetachFromComponent(const FDetachmentTransformRules& DetachmentRules)
{
    if (!AttachParent)
    {
        return;
    }
    // Read while the parent is still set. Parts whose rule is not KeepWorld keep their relative
    // numbers, which count as world values once there is no parent.
    const FTransform OldWorld = GetComponentTransform();
    AttachParent->AttachChildren.RemoveSingle(this);
    AttachParent = nullptr;
    AttachSocketName = NAME_None;
    if (DetachmentRules.LocationRule == EDetachmentRule::KeepWorld)
    {
        RelativeLocation = OldWorld.GetTranslation();
    }
    if (DetachmentRules.RotationRule == EDetachmentRule::KeepWorld)
    {
        RelativeRotation = OldWorld.Rotator();
    }
    if (DetachmentRules.ScaleRule == EDetachmentRule::KeepWorld)
    {
        RelativeScale3D = OldWorld.GetScale3D();
    }
    PropagateTransformUpdate(ETeleportType::None);
}

// Any earlier content of Children is dropped. Direct children come first, then deeper levels in
// turn.
void USceneComponent::GetChildrenComponents(bool bIncludeAllDescendants, TArray<USceneComponent*>& Children) const
{
    Children.Reset();
    Children.Append(AttachChildren);
    if (bIncludeAllDescendants)
    {
        // The array grows while it is walked, so Num must be read again on each pass. If A holds B
        // and C, and B holds D, the result for A is B, C, D.
        for (int32 Index = 0; Index < Children.Num(); ++Index)
        {
            Children.Append(Children[Index]->AttachChildren);
        }
    }
}

void USceneComponent::DestroyComponent(bool bPromoteChildren)
{
    // A copy is needed because each detach removes the child from AttachChildren. The children
    // stay where they are in the world.
    const TArray<USceneComponent*> Children = AttachChildren;
    for (USceneComponent* Child : Children)
    {
        Child->DetachFromComponent(FDetachmentTransformRules::KeepWorldTransform);
    }
    // Leaving the parent before the base class destroys this component keeps the parent's list
    // free of a pointer to it.
    DetachFromComponent(FDetachmentTransformRules::KeepWorldTransform);
    Super::DestroyComponent(bPromoteChildren);
}

// Relative transform ---------------------------------------------------------------------------------------------

void USceneComponent::SetRelativeLocation(FVector NewLocation, bool /*bSweep*/, FHitResult* OutSweepHitResult,
                                          ETeleportType Teleport)
{
    ClearSweepResult(OutSweepHitResult);
    RelativeLocation = NewLocation;
    UpdateComponentToWorld(Teleport);
}

void USceneComponent::SetRelativeRotation(FRotator NewRotation, bool /*bSweep*/, FHitResult* OutSweepHitResult,
                                          ETeleportType Teleport)
{
    ClearSweepResult(OutSweepHitResult);
    RelativeRotation = NewRotation;
    UpdateComponentToWorld(Teleport);
}

void USceneComponent::SetRelativeRotation(const FQuat& NewRotation, bool bSweep, FHitResult* OutSweepHitResult,
                                          ETeleportType Teleport)
{
    SetRelativeRotation(FRotator(NewRotation), bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::SetRelativeLocationAndRotation(FVector NewLocation, FRotator NewRotation, bool /*bSweep*/,
                                                     FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
    ClearSweepResult(OutSweepHitResult);
    RelativeLocation = NewLocation;
    RelativeRotation = NewRotation;
    // Both values are stored before the single update, so listeners do not see the new location
    // with the old rotation.
    UpdateComponentToWorld(Teleport);
}

void USceneComponent::SetRelativeScale3D(FVector NewScale3D)
{
    RelativeScale3D = NewScale3D;
    UpdateComponentToWorld(ETeleportType::None);
}

void USceneComponent::SetRelativeTransform(const FTransform& NewTransform, bool /*bSweep*/,
                                           FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
    ClearSweepResult(OutSweepHitResult);
    RelativeLocation = NewTransform.GetTranslation();
    RelativeRotation = NewTransform.Rotator();
    RelativeScale3D = NewTransform.GetScale3D();
    UpdateComponentToWorld(Teleport);
}

FTransform USceneComponent::GetRelativeTransform() const
{
    return FTransform(RelativeRotation.Quaternion(), RelativeLocation, RelativeScale3D);
}

void USceneComponent::ResetRelativeTransform()
{
    SetRelativeTransform(FTransform::Identity);
}

// World transform --------------------------------------------------------------------------------------------------

FTransform USceneComponent::GetComponentTransform() const
{
    const FTransform Relative = GetRelativeTransform();
    if (!AttachParent)
    {
        return Relative;
    }
    // The relative transform applies first, then the parent's socket. With an unrotated socket at
    // (0,0,5) and scale 2, a relative location of (10,0,0) becomes (20,0,5). The socket call asks
    // the parent for its own world transform in turn, so the cost grows with the depth of the
    // tree.
    return Relative * AttachParent->GetSocketTransform(AttachSocketName, RTS_World);
}

FVector USceneComponent::GetComponentLocation() const
{
    return GetComponentTransform().GetTranslation();
}

FRotator USceneComponent::GetComponentRotation() const
{
    return GetComponentTransform().Rotator();
}

FQuat USceneComponent::GetComponentQuat() const
{
    return GetComponentTransform().GetRotation();
}

FVector USceneComponent::GetComponentScale() const
{
    return GetComponentTransform().GetScale3D();
}

// The direction comes from the rotation alone, so scale does not change its length.
FVector USceneComponent::GetForwardVector() const
{
    return GetComponentQuat().GetForwardVector();
}

FVector USceneComponent::GetRightVector() const
{
    return GetComponentQuat().GetRightVector();
}

FVector USceneComponent::GetUpVector() const
{
    return GetComponentQuat().GetUpVector();
}

void USceneComponent::SetWorldLocation(FVector NewLocation, bool bSweep, FHitResult* OutSweepHitResult,
                                       ETeleportType Teleport)
{
    FVector NewRelative = NewLocation;
    if (AttachParent)
    {
        // This undoes the step in GetComponentTransform: for a socket at (0,0,5) with scale 2, the
        // world location (20,0,5) is stored as (10,0,0).
        NewRelative =
            AttachParent->GetSocketTransform(AttachSocketName, RTS_World).InverseTransformPosition(NewLocation);
    }
    SetRelativeLocation(NewRelative, bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::SetWorldRotation(FRotator NewRotation, bool bSweep, FHitResult* OutSweepHitResult,
                                       ETeleportType Teleport)
{
    if (!AttachParent)
    {
        // Without a parent the rotator is stored as given; a trip through a quaternion could
        // return other angles for the same rotation.
        SetRelativeRotation(NewRotation, bSweep, OutSweepHitResult, Teleport);
        return;
    }
    SetWorldRotation(NewRotation.Quaternion(), bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::SetWorldRotation(const FQuat& NewRotation, bool bSweep, FHitResult* OutSweepHitResult,
                                       ETeleportType Teleport)
{
    FQuat NewRelative = NewRotation;
    if (AttachParent)
    {
        // Quaternion products apply the right side first, so the world rotation is parent times
        // relative, and the parent's inverse goes on the left. With a parent yaw of 90 and a
        // wanted yaw of 120, the stored yaw is 30.
        NewRelative =
            AttachParent->GetSocketTransform(AttachSocketName, RTS_World).GetRotation().Inverse() * NewRotation;
    }
    SetRelativeRotation(FRotator(NewRelative), bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::SetWorldLocationAndRotation(FVector NewLocation, FRotator NewRotation, bool /*bSweep*/,
                                                  FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
    ClearSweepResult(OutSweepHitResult);
    if (!AttachParent)
    {
        SetRelativeLocationAndRotation(NewLocation, NewRotation, false, nullptr, Teleport);
        return;
    }
    // One socket transform serves both conversions, and a single update follows once both values
    // are set.
    const FTransform ParentWorld = AttachParent->GetSocketTransform(AttachSocketName, RTS_World);
    RelativeLocation = ParentWorld.InverseTransformPosition(NewLocation);
    RelativeRotation = FRotator(ParentWorld.GetRotation().Inverse() * NewRotation.Quaternion());
    UpdateComponentToWorld(Teleport);
}

void USceneComponent::SetWorldScale3D(FVector NewScale)
{
    FVector NewRelative = NewScale;
    if (AttachParent)
    {
        const FVector ParentScale = AttachParent->GetSocketTransform(AttachSocketName, RTS_World).GetScale3D();
        // The parent's scale is divided out per axis: a wanted 3 under a parent scale of 2 stores
        // 1.5. The safe reciprocal gives 0 for an axis whose parent scale is nearly zero, which
        // avoids a division by zero.
        NewRelative = NewScale * FTransform::GetSafeScaleReciprocal(ParentScale);
    }
    SetRelativeScale3D(NewRelative);
}

void USceneComponent::SetWorldTransform(const FTransform& NewTransform, bool bSweep, FHitResult* OutSweepHitResult,
                                        ETeleportType Teleport)
{
    if (!AttachParent)
    {
        SetRelativeTransform(NewTransform, bSweep, OutSweepHitResult, Teleport);
        return;
    }
    // Location, rotation and scale are all converted against the same socket transform.
    SetRelativeTransform(
        NewTransform.GetRelativeTransform(AttachParent->GetSocketTransform(AttachSocketName, RTS_World)), bSweep,
        OutSweepHitResult, Teleport);
}

void USceneComponent::UpdateComponentToWorld(ETeleportType Teleport)
{
    PropagateTransformUpdate(Teleport);
}

void USceneComponent::PropagateTransformUpdate(ETeleportType Teleport)
{
    // The parent is notified before its children, so whatever an override refreshes here is
    // current when the children follow.
    OnUpdateTransform(Teleport);
    // The loop runs over a copy because an override of OnUpdateTransform may attach or detach
    // components and so change AttachChildren.
    const TArray<USceneComponent*> Children = AttachChildren;
    for (USceneComponent* Child : Children)
    {
        if (Child)
        {
            Child->PropagateTransformUpdate(Teleport);
        }
    }
}

// An empty hook for subclasses; UPrimitiveComponent overrides it to refresh its collision entry.
void USceneComponent::OnUpdateTransform(ETeleportType /*Teleport*/) {}

void USceneComponent::OnRegister()
{
    Super::OnRegister();
}

void USceneComponent::OnUnregister()
{
    Super::OnUnregister();
}

// Sockets ------------------------------------------------------------------------------------------------------------

FTransform USceneComponent::GetSocketTransform(FName /*InSocketName*/, ERelativeTransformSpace TransformSpace) const
{
    // A plain scene component has no sockets, so the name is ignored and the component itself
    // stands for any socket. In its own space that is the identity.
    switch (TransformSpace)
    {
    case RTS_World:
        return GetComponentTransform();
    case RTS_Actor:
    {
        const AActor* Owner = GetOwner();
        // Without an owner there is no actor space, so the world transform is returned.
        return Owner ? GetComponentTransform().GetRelativeTransform(Owner->GetActorTransform())
                     : GetComponentTransform();
    }
    case RTS_Component:
    case RTS_ParentBoneSpace:
    default:
        return FTransform::Identity;
    }
}

FVector USceneComponent::GetSocketLocation(FName InSocketName) const
{
    return GetSocketTransform(InSocketName, RTS_World).GetTranslation();
}

FRotator USceneComponent::GetSocketRotation(FName InSocketName) const
{
    return GetSocketTransform(InSocketName, RTS_World).Rotator();
}

// False for every name, although GetSocketTransform still answers; subclasses with sockets
// override both.
bool USceneComponent::DoesSocketExist(FName /*InSocketName*/) const
{
    return false;
}

// Visibility ---------------------------------------------------------------------------------------------------------

void USceneComponent::SetVisibility(bool bNewVisibility, bool bPropagateToChildren)
{
    bVisible = bNewVisibility;
    if (bPropagateToChildren)
    {
        // The flag is written straight into each descendant at every depth. Without propagation
        // the children's own flags stay as they were.
        TArray<USceneComponent*> Descendants;
        GetChildrenComponents(true, Descendants);
        for (USceneComponent* Child : Descendants)
        {
            Child->bVisible = bNewVisibility;
        }
    }
}

void USceneComponent::SetHiddenInGame(bool bNewHidden, bool bPropagateToChildren)
{
    bHiddenInGame = bNewHidden;
    if (bPropagateToChildren)
    {
        // As with visibility, descendants are overwritten, so their earlier individual settings
        // are not kept.
        TArray<USceneComponent*> Descendants;
        GetChildrenComponents(true, Descendants);
        for (USceneComponent* Child : Descendants)
        {
            Child->bHiddenInGame = bNewHidden;
        }
    }
}
