// AInfo, the base of actors that hold a world's or a match's information rather than stand in it (world
// settings, game mode, game state, player state, game session).
#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"

#include "Info.generated.h"

UCLASS(Abstract)
class ENGINE_API AInfo : public AActor
{
    GENERATED_BODY()

public:
    AInfo();
};
