// UCameraComponent, a camera on an actor: its field of view, aspect ratio and projection, and the view it
// gives, following the owner's control rotation when asked to.
#pragma once

#include "Camera/CameraTypes.h"
#include "Components/SceneComponent.h"
#include "CoreMinimal.h"

#include "CameraComponent.generated.h"

UCLASS(BlueprintType)
class ENGINE_API UCameraComponent : public USceneComponent
{
    GENERATED_BODY()

public:
    UCameraComponent();
    ~UCameraComponent() override;

    // The horizontal field of view in degrees.
    UPROPERTY(EditAnywhere, BlueprintReadWrite, Interp)
    float FieldOfView = 90.0f;

    UPROPERTY(EditAnywhere, BlueprintReadWrite, Interp)
    float OrthoWidth = 512.0f;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    float OrthoNearClipPlane = 0.0f;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    float OrthoFarClipPlane = WORLD_MAX;

    UPROPERTY(EditAnywhere, BlueprintReadWrite, Interp)
    float AspectRatio = 1.777778f;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    bool bConstrainAspectRatio = false;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    bool bUseFieldOfViewForLOD = true;

    // The camera turns with its owner's control rotation (where a local player controls the owner).
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    bool bUsePawnControlRotation = false;

    ECameraProjectionMode::Type ProjectionMode = ECameraProjectionMode::Perspective;

    // Fills the view from the camera's own settings and place; with bUsePawnControlRotation it first turns
    // to the owner's controlled view rotation.
    UFUNCTION(BlueprintCallable)
    virtual void GetCameraView(float DeltaTime, FMinimalViewInfo& DesiredView);

    void SetFieldOfView(float InFieldOfView) { FieldOfView = InFieldOfView; }
    void SetAspectRatio(float InAspectRatio) { AspectRatio = InAspectRatio; }
    void SetProjectionMode(ECameraProjectionMode::Type InProjectionMode) { ProjectionMode = InProjectionMode; }
};
