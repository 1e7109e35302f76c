// USceneComponent, a component with a place: a transform relative to the component (and socket) it is
// attached to, from which its world transform follows; plus its visibility and velocity.
#pragma once

#include "Components/ActorComponent.h"
#include "CoreMinimal.h"
#include "Engine/EngineTypes.h"

#include "SceneComponent.generated.h"

UCLASS(BlueprintType)
class ENGINE_API USceneComponent : public UActorComponent
{
    GENERATED_BODY()

public:
    USceneComponent();

    // Relative to the parent's socket (or the parent, or the world when not attached). Held as set: the
    // rotation is not normalised.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FVector RelativeLocation;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FRotator RelativeRotation;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FVector RelativeScale3D;

    // How fast the component moves, for what reads the actor's velocity.
    UPROPERTY()
    FVector ComponentVelocity;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool bVisible = true;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool bHiddenInGame = false;

    // Attachment ------------------------------------------------------------------------------------------

    // Only in a constructor: remembers the parent; the attachment is made when the component registers.
    void SetupAttachment(USceneComponent* InParent, FName InSocketName = NAME_None);
    // Attaches at once. Attaching again to the same parent and socket changes nothing; a new parent takes the
    // component there at once. A missing socket attaches to the parent's origin. False for a null parent, the
    // component itself or one of its own children.
    bool AttachToComponent(USceneComponent* InParent, const FAttachmentTransformRules& AttachmentRules,
                           FName InSocketName = NAME_None);
    void DetachFromComponent(const FDetachmentTransformRules& DetachmentRules);
    USceneComponent* GetAttachParent() const { return AttachParent; }
    FName GetAttachSocketName() const { return AttachSocketName; }
    const TArray<USceneComponent*>& GetAttachChildren() const { return AttachChildren; }
    // Every component attached below this one, children before grandchildren.
    void GetChildrenComponents(bool bIncludeAllDescendants, TArray<USceneComponent*>& Children) const;
    bool IsAttachedTo(const USceneComponent* TestComp) const;

    // Relative transform -------------------------------------------------------------------------------------

    // The layer has no swept component moves: a sweep reports no hit, and the teleport type is recorded only.
    void SetRelativeLocation(FVector NewLocation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
                             ETeleportType Teleport = ETeleportType::None);
    void SetRelativeRotation(FRotator NewRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
                             ETeleportType Teleport = ETeleportType::None);
    void SetRelativeRotation(const FQuat& NewRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
                             ETeleportType Teleport = ETeleportType::None);
    void SetRelativeLocationAndRotation(FVector NewLocation, FRotator NewRotation, bool bSweep = false,
                                        FHitResult* OutSweepHitResult = nullptr,
                                        ETeleportType Teleport = ETeleportType::None);
    void SetRelativeScale3D(FVector NewScale3D);
    void SetRelativeTransform(const FTransform& NewTransform, bool bSweep = false,
                              FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
    // The rotation as a quaternion: read back as a rotator it comes out normalised.
    FTransform GetRelativeTransform() const;
    void ResetRelativeTransform();

    // World transform ------------------------------------------------------------------------------------------

    // The relative transform times the parent's socket transform (in the parent's component space) times the
    // parent's world transform.
    FTransform GetComponentTransform() const;
    FTransform GetComponentToWorld() const { return GetComponentTransform(); }
    FVector GetComponentLocation() const;
    FRotator GetComponentRotation() const;
    FQuat GetComponentQuat() const;
    FVector GetComponentScale() const;
    FVector GetForwardVector() const;
    FVector GetRightVector() const;
    FVector GetUpVector() const;

    // Sets the relative transform so that the world transform becomes the one given.
    void SetWorldLocation(FVector NewLocation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
                          ETeleportType Teleport = ETeleportType::None);
    void SetWorldRotation(FRotator NewRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
                          ETeleportType Teleport = ETeleportType::None);
    void SetWorldRotation(const FQuat& NewRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
                          ETeleportType Teleport = ETeleportType::None);
    void SetWorldLocationAndRotation(FVector NewLocation, FRotator NewRotation, bool bSweep = false,
                                     FHitResult* OutSweepHitResult = nullptr,
                                     ETeleportType Teleport = ETeleportType::None);
    void SetWorldScale3D(FVector NewScale);
    void SetWorldTransform(const FTransform& NewTransform, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
                           ETeleportType Teleport = ETeleportType::None);

    // After writing RelativeLocation, RelativeRotation or RelativeScale3D directly: tells this component and
    // everything attached below it that their world transforms changed.
    void UpdateComponentToWorld(ETeleportType Teleport = ETeleportType::None);

    // Sockets --------------------------------------------------------------------------------------------------

    // The socket's transform in the space asked for. A name this component has no socket of reads as the
    // component itself (so the identity in its own component space).
    virtual FTransform GetSocketTransform(FName InSocketName, ERelativeTransformSpace TransformSpace = RTS_World) const;
    FVector GetSocketLocation(FName InSocketName) const;
    FRotator GetSocketRotation(FName InSocketName) const;
    virtual bool DoesSocketExist(FName InSocketName) const;
    virtual bool HasAnySockets() const { return false; }

    // Visibility ------------------------------------------------------------------------------------------------

    // Children keep their own visibility unless told to take the new value too.
    void SetVisibility(bool bNewVisibility, bool bPropagateToChildren = false);
    void ToggleVisibility(bool bPropagateToChildren = false) { SetVisibility(!bVisible, bPropagateToChildren); }
    void SetHiddenInGame(bool bNewHidden, bool bPropagateToChildren = false);
    // Visible in the game: visible and not hidden in game.
    bool IsVisible() const { return bVisible && !bHiddenInGame; }

    FVector GetComponentVelocity() const { return ComponentVelocity; }

    // Leaves its parent and lets its children go, keeping their places in the world.
    void DestroyComponent(bool bPromoteChildren = false) override;

protected:
    void OnRegister() override;
    void OnUnregister() override;
    // Runs when the world transform of this component changed (its own move, or its parent's).
    virtual void OnUpdateTransform(ETeleportType Teleport);

private:
    void PropagateTransformUpdate(ETeleportType Teleport);

    USceneComponent* AttachParent = nullptr;
    FName AttachSocketName;
    TArray<USceneComponent*> AttachChildren;
};
