/*
 * Forwards walk, ghost and god to the engine's cheats and adds an on-screen test message.
 */
#include "KVCheatManager.h"

#include "Engine/Engine.h"

void UKVCheatManager::TestCheat()
{
    if (GEngine)
    {
        // Key -1 adds a new message each time instead of replacing an earlier one.
        GEngine->AddOnScreenDebugMessage(-1, 5.0f, FColor(0, 255, 0, 255), TEXT("KVCheatManager Test Cheat"), true,
                                         FVector2D(1.0f, 1.0f));
    }
}

void UKVCheatManager::Walk()
{
    Super::Walk();
}

void UKVCheatManager::Ghost()
{
    Super::Ghost();
}

void UKVCheatManager::God()
{
    Super::God();
}
