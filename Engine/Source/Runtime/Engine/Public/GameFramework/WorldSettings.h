// AWorldSettings, the actor that holds a world's settings: the map's game mode, time dilation, the
// replay play rate, and the pauser that pauses the world while it is set.
#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Info.h"
#include "Templates/SubclassOf.h"

#include "WorldSettings.generated.h"

class AGameModeBase;
class APlayerState;

UCLASS(Config = Game, NotPlaceable)
class ENGINE_API AWorldSettings : public AInfo
{
    GENERATED_BODY()

public:
    AWorldSettings();

    // Scales the world's time; 1 is real time.
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    float TimeDilation = 1.0f;

    // The speed of replay playback, stored as given. Playback treats a negative value as 0, which freezes it.
    UPROPERTY(Replicated, BlueprintReadWrite)
    float DemoPlayTimeDilation = 1.0f;

    // While set, the world is paused: only what ticks even when paused ticks, timers that do not run while
    // paused wait and the world's time stands still.
    UPROPERTY(Transient, Replicated)
    APlayerState* Pauser = nullptr;

    // The game mode class the map names; none when it names none.
    UPROPERTY(EditAnywhere)
    TSubclassOf<AGameModeBase> DefaultGameMode;

    // Begins play for every actor of the world if the world has not begun play yet.
    virtual void NotifyBeginPlay();
    // Records that the world's match has started.
    virtual void NotifyMatchStarted();

    // The factor the world's frame time is scaled by: TimeDilation, times the replay play rate (at least 0)
    // while the world plays a replay.
    float GetEffectiveTimeDilation() const;

    void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;
};
