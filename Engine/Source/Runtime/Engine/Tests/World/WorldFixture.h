// A world built in a few lines for tests: boxes of geometry, actors spawned into it, and frames stepped on a
// clock the test owns. FTestWorld is usable on its own; FWorldFixture wraps one in a GoogleTest fixture.
#pragma once

#include "Components/BoxComponent.h"
#include "Engine/BlockingVolume.h"
#include "Engine/Engine.h"
#include "Engine/World.h"
#include "GameFramework/PlayerState.h"
#include "GameFramework/WorldSettings.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

class FTestWorld
{
public:
    static constexpr float DefaultDeltaSeconds = 1.0f / 60.0f;

    FTestWorld() = default;
    explicit FTestWorld(ENetMode NetMode) { Create(NetMode); }
    ~FTestWorld() { Destroy(); }
    FTestWorld(const FTestWorld&) = delete;
    FTestWorld& operator=(const FTestWorld&) = delete;

    // A fresh world in the net mode (any world made before by this object is destroyed first).
    UWorld* Create(ENetMode NetMode = NM_Standalone, const FString& MapName = FString(TEXT("TestWorld")))
    {
        Destroy();
        World = UWorld::CreateWorld(NetMode, MapName);
        return World;
    }

    // Ends play, tears the world down and reclaims its objects.
    void Destroy()
    {
        if (World)
        {
            World->DestroyWorld();
            World = nullptr;
            Pauser = nullptr;
            CollectGarbage();
        }
    }

    UWorld* GetWorld() const { return World; }
    UWorld* operator->() const { return World; }

    // A blocking, world-static box of world geometry centred on Center, HalfExtent half its size.
    ABlockingVolume* AddBox(const FVector& Center, const FVector& HalfExtent,
                            const FRotator& Rotation = FRotator::ZeroRotator)
    {
        ABlockingVolume* const Box = World->SpawnActor<ABlockingVolume>(Center, Rotation);
        if (Box)
        {
            Box->SetBoxExtent(HalfExtent);
        }
        return Box;
    }

    template <class T>
    T* Spawn(UClass* Class = T::StaticClass(), const FVector& Location = FVector::ZeroVector,
             const FRotator& Rotation = FRotator::ZeroRotator,
             const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
    {
        return World->SpawnActor<T>(Class, Location, Rotation, SpawnParameters);
    }

    void BeginPlay() { World->BeginPlay(); }

    // Frames of DeltaSeconds each.
    void Step(int32 Frames = 1, float DeltaSeconds = DefaultDeltaSeconds)
    {
        for (int32 Frame = 0; Frame < Frames; ++Frame)
        {
            World->Tick(LEVELTICK_All, DeltaSeconds);
        }
    }

    // As many frames of DeltaSeconds as fit into Seconds (rounded to the nearest whole frame).
    void Simulate(float Seconds, float DeltaSeconds = DefaultDeltaSeconds)
    {
        const int32 Frames = DeltaSeconds > 0.0f ? static_cast<int32>(Seconds / DeltaSeconds + 0.5f) : 0;
        Step(Frames, DeltaSeconds);
    }

    // Pauses or resumes the world the way a player does: through a player state named as the pauser.
    void SetPaused(bool bPaused)
    {
        if (bPaused && !Pauser)
        {
            Pauser = World->SpawnActor<APlayerState>();
        }
        World->GetWorldSettings()->Pauser = bPaused ? Pauser : nullptr;
    }

private:
    UWorld* World = nullptr;
    APlayerState* Pauser = nullptr;
};

// A standalone world that begins play in SetUp; tests that want another net mode call TestWorld.Create.
class FWorldFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        TestWorld.Create(NM_Standalone);
        TestWorld.BeginPlay();
    }
    void TearDown() override { TestWorld.Destroy(); }

    UWorld* World() const { return TestWorld.GetWorld(); }

    FTestWorld TestWorld;
};
