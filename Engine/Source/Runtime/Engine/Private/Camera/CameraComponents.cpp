/*
 * Turns camera settings into a view description and a view description into a projection matrix.
 * GetCameraView first lets the component follow its owner's control rotation, then copies the
 * component's transform and lens settings into the view; CalculateProjectionMatrix later reads
 * such a view.
 */
#include "Camera/CameraComponent.h"
#include "Camera/CameraTypes.h"
#include "Components/SceneCaptureComponent.h"
#include "Components/SceneCaptureComponent2D.h"
#include "GameFramework/Actor.h"
#include "Math/ProjectionMath.h"

FMatrix FMinimalViewInfo::CalculateProjectionMatrix() const
{
    if (ProjectionMode == ECameraProjectionMode::Orthographic)
    {
        return ComputeOrthoProjection(OrthoWidth, AspectRatio, OrthoNearClipPlane, OrthoFarClipPlane,
                                      OffCenterProjectionOffset);
    }
    // The perspective path takes the global near plane and no far plane; the view's own clip
    // planes apply to orthographic views alone.
    return ComputePerspectiveProjection(FOV, AspectRatio, GNearClippingPlane, OffCenterProjectionOffset);
}

// Compares with plain equality and no tolerance here. DesiredFOV and bUseFieldOfViewForLOD take no
// part, so views differing just in those count as equal.
bool FMinimalViewInfo::Equals(const FMinimalViewInfo& Other) const
{
    return Location == Other.Location && Rotation == Other.Rotation && FOV == Other.FOV &&
           OrthoWidth == Other.OrthoWidth && OrthoNearClipPlane == Other.OrthoNearClipPlane &&
           OrthoFarClipPlane == Other.OrthoFarClipPlane && AspectRatio == Other.AspectRatio &&
           bConstrainAspectRatio == Other.bConstrainAspectRatio && ProjectionMode == Other.ProjectionMode &&
           OffCenterProjectionOffset == Other.OffCenterProjectionOffset;
}

UCameraComponent::UCameraComponent() = default;

UCameraComponent::~UCameraComponent() = default;

void UCameraComponent::GetCameraView(float /*DeltaTime*/, FMinimalViewInfo& DesiredView)
{
    if (bUsePawnControlRotation)
    {
        FRotator ViewRotation;
        const AActor* Owner = GetOwner();
        // Rotating the component must come before its rotation is copied into the view below, or
        // the view would lag behind. The comparison skips the update when the component already
        // faces that way.
        if (Owner && Owner->GetControlledViewRotation(ViewRotation) && !ViewRotation.Equals(GetComponentRotation()))
        {
            SetWorldRotation(ViewRotation);
        }
    }
    DesiredView.Location = GetComponentLocation();
    DesiredView.Rotation = GetComponentRotation();
    DesiredView.FOV = FieldOfView;
    DesiredView.DesiredFOV = FieldOfView;
    DesiredView.AspectRatio = AspectRatio;
    DesiredView.bConstrainAspectRatio = bConstrainAspectRatio;
    DesiredView.bUseFieldOfViewForLOD = bUseFieldOfViewForLOD;
    DesiredView.ProjectionMode = ProjectionMode;
    DesiredView.OrthoWidth = OrthoWidth;
    DesiredView.OrthoNearClipPlane = OrthoNearClipPlane;
    DesiredView.OrthoFarClipPlane = OrthoFarClipPlane;
}

USceneCaptureComponent::USceneCaptureComponent() = default;

USceneCaptureComponent2D::USceneCaptureComponent2D() : CustomProjectionMatrix(FMatrix::Identity) {}
