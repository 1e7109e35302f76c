// UTextureRenderTarget2D, a texture that a scene capture renders into: its size and clear colour. Headless:
// the rendering resource is only counted.
#pragma once

#include "CoreMinimal.h"
#include "UObject/NoExportTypes.h"
#include "UObject/Object.h"

#include "TextureRenderTarget2D.generated.h"

UCLASS(BlueprintType)
class ENGINE_API UTextureRenderTarget2D : public UObject
{
    GENERATED_BODY()

public:
    UTextureRenderTarget2D();

    // The engine's initial size is 1 x 1.
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    int32 SizeX = 1;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    int32 SizeY = 1;

    // The engine's initial clear colour is opaque green.
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FLinearColor ClearColor;

    // Sets the size and refreshes the resource when the size changes; each side is kept within 1 to 65536.
    void ResizeTarget(uint32 InSizeX, uint32 InSizeY);
    // Remakes the rendering resource at once, cleared to ClearColor when asked.
    void UpdateResourceImmediate(bool bClearRenderTarget = true);

    int32 GetResourceUpdateCount() const { return ResourceUpdateCount; }
    // The colour the resource was last cleared to, and whether the last update cleared it.
    FLinearColor GetLastClearedColor() const { return LastClearedColor; }
    bool WasLastUpdateCleared() const { return bLastUpdateCleared; }

private:
    int32 ResourceUpdateCount = 0;
    FLinearColor LastClearedColor;
    bool bLastUpdateCleared = false;
};
