// UKVCheatManager, the game's cheat manager: the engine's cheats, and a test command that shows a message.
#pragma once

#include "CoreMinimal.h"
#include "GameFramework/CheatManager.h"

#include "KVCheatManager.generated.h"

UCLASS()
class KESTOVAR_API UKVCheatManager : public UCheatManager
{
    GENERATED_BODY()

public:
    // Shows "KVCheatManager Test Cheat" in green for five seconds on the machine where it runs.
    UFUNCTION(Exec, BlueprintCallable)
    virtual void TestCheat();

    void Walk() override;
    void Ghost() override;
    void God() override;
};
