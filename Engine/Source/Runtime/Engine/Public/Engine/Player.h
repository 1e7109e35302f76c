// UPlayer, a player of the game: one sitting at this machine (a local player) or one joined over the network
// (its connection). Each has the player controller it plays through.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"

#include "Player.generated.h"

class APlayerController;

UCLASS(Transient, Config = Engine)
class ENGINE_API UPlayer : public UObject
{
    GENERATED_BODY()

public:
    UPlayer();

    UPROPERTY(Transient)
    APlayerController* PlayerController = nullptr;

    // The controller that plays for this player in World, or null.
    APlayerController* GetPlayerController(const UWorld* InWorld) const;
    // Ties this player to a controller of a world that now plays for it.
    virtual void SwitchController(APlayerController* PC);
};
