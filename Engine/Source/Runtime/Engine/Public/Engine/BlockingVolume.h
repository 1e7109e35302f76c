// ABlockingVolume, a box of world geometry that blocks movement and queries: the walls, floors and ceilings
// a map lists.
#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"

#include "BlockingVolume.generated.h"

class UBoxComponent;

UCLASS(BlueprintType)
class ENGINE_API ABlockingVolume : public AActor
{
    GENERATED_BODY()

public:
    ABlockingVolume();

    UBoxComponent* GetBoxComponent() const { return BoxComponent; }

    // Sets the box's half size.
    void SetBoxExtent(const FVector& HalfExtent);

private:
    // A world-static box that blocks every channel.
    UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
    UBoxComponent* BoxComponent = nullptr;
};
