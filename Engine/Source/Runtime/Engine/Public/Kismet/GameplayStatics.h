// UGameplayStatics, the engine's static helpers for content and game code: deferred spawning, world time and
// URL option parsing.
#pragma once

#include "CoreMinimal.h"
#include "Engine/EngineTypes.h"
#include "Kismet/BlueprintFunctionLibrary.h"
#include "Templates/SubclassOf.h"

#include "GameplayStatics.generated.h"

class AActor;
class UWorld;

UCLASS()
class ENGINE_API UGameplayStatics : public UBlueprintFunctionLibrary
{
    GENERATED_BODY()

public:
    // Spawns an actor of the class in the context object's world up to PostActorCreated; set the values
    // exposed on spawn, then call FinishSpawningActor. Null without a world or class.
    UFUNCTION(BlueprintCallable)
    static AActor* BeginDeferredActorSpawnFromClass(const UObject* WorldContextObject, TSubclassOf<AActor> ActorClass,
                                                    const FTransform& SpawnTransform,
                                                    ESpawnActorCollisionHandlingMethod CollisionHandlingOverride,
                                                    AActor* Owner = nullptr);

    // Finishes a deferred spawn: PostInitializeComponents, then BeginPlay when the world has begun play.
    UFUNCTION(BlueprintCallable)
    static AActor* FinishSpawningActor(AActor* Actor, const FTransform& SpawnTransform);

    // The world's frame time with its dilation (the world's GetDeltaSeconds); 0 without a world.
    UFUNCTION(BlueprintPure)
    static float GetWorldDeltaSeconds(const UObject* WorldContextObject);

    UFUNCTION(BlueprintPure)
    static float GetTimeSeconds(const UObject* WorldContextObject);

    UFUNCTION(BlueprintPure)
    static float GetRealTimeSeconds(const UObject* WorldContextObject);

    // Options are "?Key=Value" pairs. Keys compare without case, the first occurrence wins, a key without
    // "=" has the empty value; an absent option gives the empty text.
    UFUNCTION(BlueprintPure)
    static FString ParseOption(FString Options, const FString& Key);

    UFUNCTION(BlueprintPure)
    static bool HasOption(FString Options, const FString& InKey);

    // The option's value as a whole number, or DefaultValue when it is absent or not a whole number.
    UFUNCTION(BlueprintPure)
    static int32 GetIntOption(const FString& Options, const FString& Key, int32 DefaultValue);
};
