// ULevel, the collection of a world's actors, in the order they were added.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"

#include "Level.generated.h"

class AActor;
class AWorldSettings;
class UWorld;

UCLASS(Transient)
class ENGINE_API ULevel : public UObject
{
    GENERATED_BODY()

public:
    // Destroyed actors leave the list at once.
    UPROPERTY(Transient)
    TArray<AActor*> Actors;

    UPROPERTY(Transient)
    UWorld* OwningWorld = nullptr;

    UPROPERTY(Transient)
    AWorldSettings* WorldSettings = nullptr;

    UWorld* GetWorld() const override { return OwningWorld; }
    AWorldSettings* GetWorldSettings() const { return WorldSettings; }
};
