// UKestovarGameInstanceBase, the game's game instance: it lets content start the playback of a recorded
// replay by name.
#pragma once

#include "CoreMinimal.h"
#include "Engine/GameInstance.h"

#include "KestovarGameInstanceBase.generated.h"

UCLASS()
class KESTOVAR_API UKestovarGameInstanceBase : public UGameInstance
{
    GENERATED_BODY()

public:
    // The engine's playback, unchanged: true when the replay has begun in the current (or given) world.
    bool PlayReplay(const FString& InName, UWorld* WorldOverride = nullptr,
                    const TArray<FString>& AdditionalOptions = TArray<FString>()) override;

private:
    // Plays the replay InName (a name as the replay storage knows it) in the current world, through the
    // virtual PlayReplay; false when the engine did not begin it.
    UFUNCTION(BlueprintCallable)
    bool DemoPlay(FString InName);
};
