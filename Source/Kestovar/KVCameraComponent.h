// UKVCameraComponent, the player's first-person camera: the engine camera with an off-centre projection offset
// that goes into every view it gives.
#pragma once

#include "Camera/CameraComponent.h"
#include "CoreMinimal.h"

#include "KVCameraComponent.generated.h"

UCLASS(Blueprintable)
class KESTOVAR_API UKVCameraComponent : public UCameraComponent
{
    GENERATED_BODY()

public:
    ~UKVCameraComponent() override;

    // Shifts the centre of the view by this proportion of the screen.
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FVector2D OffCenterProjectionOffset = FVector2D(0.0f, 0.0f);

    void GetCameraView(float DeltaTime, FMinimalViewInfo& DesiredView) override;
};
