/*
 * Resolves a world from a context object, then spawns actors in it or reads its clocks. Spawning
 * takes two calls: the first creates the actor with construction deferred, the caller sets it up,
 * and the second finishes it with a transform. The clock readers return zero when no world is
 * found, so a zero may mean either a missing world or a clock that reads zero.
 */
#include "Kismet/GameplayStatics.h"

#include "Engine/Engine.h"
#include "Engine/World.h"
#include "EngineLogs.h"
#include "GameFramework/Actor.h"

namespace
{
UWorld* WorldOf(const UObject* WorldContextObject)
{
    return WorldContextObject ? WorldContextObject->GetWorld() : nullptr;
}
} // namespace

AActor* UGameplayStatics::BeginDeferredActorSpawnFromClass(const UObject* WorldContextObject,
                                                           TSubclassOf<AActor> ActorClass,
                                                           const FTransform& SpawnTransform,
                                                           ESpawnActorCollisionHandlingMethod CollisionHandlingOverride,
                                                           AActor* Owner)
{
    UWorld* const World = WorldOf(WorldContextObject);
    UClass* const Class = ActorClass.Get();
    if (!World || !Class)
    {
        UE_LOG(LogSpawn, Warning, TEXT("BeginDeferredActorSpawnFromClass needs a world and an actor class"));
        return nullptr;
    }
    FActorSpawnParameters SpawnParameters;
    SpawnParameters.Owner = Owner;
    SpawnParameters.SpawnCollisionHandlingOverride = CollisionHandlingOverride;
    // Construction is held back so the caller can change the actor first; it stays unfinished
    // until FinishSpawningActor is called on it.
    SpawnParameters.bDeferConstruction = true;
    return World->SpawnActor(Class, &SpawnTransform, SpawnParameters);
}

AActor* UGameplayStatics::FinishSpawningActor(AActor* Actor, const FTransform& SpawnTransform)
{
    // Null passes straight through, so the result of a failed begin call can be handed in
    // unchecked.
    if (Actor)
    {
        Actor->FinishSpawning(SpawnTransform);
    }
    return Actor;
}

float UGameplayStatics::GetWorldDeltaSeconds(const UObject* WorldContextObject)
{
    const UWorld* World = WorldOf(WorldContextObject);
    return World ? World->GetDeltaSeconds() : 0.0f;
}

float UGameplayStatics::GetTimeSeconds(const UObject* WorldContextObject)
{
    const UWorld* World = WorldOf(WorldContextObject);
    return World ? World->GetTimeSeconds() : 0.0f;
}

float UGameplayStatics::GetRealTimeSeconds(const UObject* WorldContextObject)
{
    const UWorld* World = WorldOf(WorldContextObject);
    return World ? World->GetRealTimeSeconds() : 0.0f;
}
