// USceneCaptureComponent, a scene component that renders what it sees into a texture; the layer renders
// nothing and keeps the settings for the game and its content.
#pragma once

#include "Components/SceneComponent.h"
#include "CoreMinimal.h"

#include "SceneCaptureComponent.generated.h"

UCLASS(Abstract)
class ENGINE_API USceneCaptureComponent : public USceneComponent
{
    GENERATED_BODY()

public:
    USceneCaptureComponent();

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    bool bCaptureEveryFrame = true;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    bool bCaptureOnMovement = true;
};
