// AReplaySpectatorControllerBase, the native base of the controller a replay's viewer plays through: it reports
// the replay's times, path and URL and lets content pause, resume, change the play rate and seek.
#pragma once

#include "CoreMinimal.h"
#include "GameFramework/PlayerController.h"

#include "ReplaySpectatorControllerBase.generated.h"

class UDemoNetDriver;

UCLASS()
class KESTOVAR_API AReplaySpectatorControllerBase : public APlayerController
{
    GENERATED_BODY()

public:
    // Shows the mouse cursor and keeps the controller ticking, with its full tick, while the world is paused.
    AReplaySpectatorControllerBase();

    // The getters read the world's demo net driver, recording or playing; without one they give 0 or empty.
    UFUNCTION(BlueprintCallable, BlueprintPure)
    float GetCurrentReplayCurrentTimeInSeconds() const;

    UFUNCTION(BlueprintCallable, BlueprintPure)
    float GetCurrentReplayTotalTimeInSeconds() const;

    UFUNCTION(BlueprintCallable, BlueprintPure)
    FString GetCurrentReplayPath() const;

    UFUNCTION(BlueprintCallable, BlueprintPure)
    FString GetCurrentReplayURL() const;

    // Pausing saves the two rendering settings and sets anti-aliasing to FXAA and motion blur off, then names
    // this controller's player state as the world's pauser; resuming restores the saved settings and clears
    // the pauser. Works on any world, replay or not. Returns bDoPause.
    UFUNCTION(BlueprintCallable)
    bool SetCurrentReplayPausedState(bool bDoPause);

    // Stored unchanged as the world's replay play rate when the world has a demo net driver.
    UFUNCTION(BlueprintCallable)
    void SetCurrentReplayPlayRate(float PlayRate);

    // Hands the time to the demo net driver's seek unchanged and does not wait for it.
    UFUNCTION(BlueprintCallable)
    void SetCurrentReplayTimeToSeconds(float Seconds);

    // The console variables' values when the latest pause began; a resume does not clear them.
    int32 SavedAntiAliasing = 0;
    int32 SavedMotionBlur = 0;

private:
    UDemoNetDriver* GetDemoNetDriver() const;
};
