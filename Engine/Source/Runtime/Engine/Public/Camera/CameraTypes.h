// FMinimalViewInfo, the description of a view that cameras fill (where it is, where it looks, its field of
// view or ortho extent, aspect ratio and off-centre offset), and the projection matrix it gives.
#pragma once

#include "CoreMinimal.h"
#include "UObject/NoExportTypes.h"
#include "UObject/ObjectMacros.h"

#include "CameraTypes.generated.h"

namespace ECameraProjectionMode
{
enum Type : uint8
{
    Perspective,
    Orthographic,
};
} // namespace ECameraProjectionMode

USTRUCT(BlueprintType)
struct ENGINE_API FMinimalViewInfo
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FVector Location;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FRotator Rotation;

    // The horizontal field of view in degrees (perspective views).
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    float FOV = 90.0f;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    float DesiredFOV = 90.0f;

    // How many world units the view is across (orthographic views).
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    float OrthoWidth = 512.0f;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    float OrthoNearClipPlane = 0.0f;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    float OrthoFarClipPlane = WORLD_MAX;

    // Width over height.
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    float AspectRatio = 1.33333333f;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    bool bConstrainAspectRatio = false;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    bool bUseFieldOfViewForLOD = true;

    ECameraProjectionMode::Type ProjectionMode = ECameraProjectionMode::Perspective;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    float PostProcessBlendWeight = 0.0f;

    // Shifts the centre of the picture by this proportion of the screen; (0, 0) is the centred view.
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FVector2D OffCenterProjectionOffset;

    // The projection a camera uses for this view: for perspective views the reversed-depth projection with
    // no far plane, the near plane at GNearClippingPlane, the horizontal field of view kept and the vertical
    // one set by the aspect ratio; for orthographic views the ortho width and clip planes. The off-centre
    // offset goes into the third row's first two entries as -x and -y. Row-major, for row vectors.
    FMatrix CalculateProjectionMatrix() const;
    FMatrix ComputeProjectionMatrix() const { return CalculateProjectionMatrix(); }

    bool Equals(const FMinimalViewInfo& Other) const;
};
