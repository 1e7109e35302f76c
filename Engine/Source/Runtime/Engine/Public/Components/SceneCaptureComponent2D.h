// USceneCaptureComponent2D, a 2-D scene capture: a view with a field of view or a custom projection matrix,
// rendered into a render target.
#pragma once

#include "Camera/CameraTypes.h"
#include "Components/SceneCaptureComponent.h"
#include "CoreMinimal.h"

#include "SceneCaptureComponent2D.generated.h"

class UTextureRenderTarget2D;

UCLASS(BlueprintType)
class ENGINE_API USceneCaptureComponent2D : public USceneCaptureComponent
{
    GENERATED_BODY()

public:
    USceneCaptureComponent2D();

    ECameraProjectionMode::Type ProjectionType = ECameraProjectionMode::Perspective;

    // Horizontal field of view in degrees.
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    float FOVAngle = 90.0f;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    float OrthoWidth = 512.0f;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    UTextureRenderTarget2D* TextureTarget = nullptr;

    // With the flag set the capture renders with CustomProjectionMatrix instead of FOVAngle.
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    bool bUseCustomProjectionMatrix = false;

    FMatrix CustomProjectionMatrix;

    // Counts the captures asked for, as the layer makes no picture.
    void CaptureScene() { ++CaptureCount; }
    int32 GetCaptureCount() const { return CaptureCount; }

private:
    int32 CaptureCount = 0;
};
