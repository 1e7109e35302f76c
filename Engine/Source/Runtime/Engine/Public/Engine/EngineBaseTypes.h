// Net roles and modes, and the tick functions through which a world runs its actors and components each
// frame.
#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"

#include "EngineBaseTypes.generated.h"

class AActor;
class UActorComponent;

// What this machine may do with an actor. The server and a game without network hold every actor with
// authority; a client holds the server's actors as proxies.
UENUM()
enum ENetRole : uint8
{
    ROLE_None,
    ROLE_SimulatedProxy,
    ROLE_AutonomousProxy,
    ROLE_Authority,
    ROLE_MAX UMETA(Hidden),
};

// How a world takes part in a network game. Recording a replay does not change it; a world that plays a
// replay is a client.
enum ENetMode
{
    NM_Standalone,
    NM_DedicatedServer,
    NM_ListenServer,
    NM_Client,
    NM_MAX,
};

// What a world's tick covers. A paused world ticks with LEVELTICK_PauseTick, which only tick functions that
// tick even when paused take part in.
enum ELevelTick
{
    LEVELTICK_TimeOnly = 0,
    LEVELTICK_ViewportsOnly = 1,
    LEVELTICK_All = 2,
    LEVELTICK_PauseTick = 3,
};

enum ETickingGroup
{
    TG_PrePhysics,
    TG_StartPhysics,
    TG_DuringPhysics,
    TG_EndPhysics,
    TG_PostPhysics,
    TG_PostUpdateWork,
    TG_LastDemotable,
    TG_NewlySpawned,
    TG_MAX,
};

// Whether and how something ticks. The enabled state is decided when the tick function is registered (at
// the begin of play) from bStartWithTickEnabled; SetTickFunctionEnable before then changes that start value.
struct FTickFunction
{
    ETickingGroup TickGroup = TG_PrePhysics;
    bool bCanEverTick = false;
    bool bStartWithTickEnabled = true;
    bool bTickEvenWhenPaused = false;
    bool bAllowTickOnDedicatedServer = true;

    virtual ~FTickFunction() = default;

    void SetTickFunctionEnable(bool bInEnabled);
    bool IsTickFunctionEnabled() const { return bRegistered && bEnabled; }
    bool IsTickFunctionRegistered() const { return bRegistered; }

    // For the world and the actors: registration happens at the begin of play, only for what can ever tick.
    void RegisterTickFunction();
    void UnRegisterTickFunction();

private:
    bool bRegistered = false;
    bool bEnabled = false;
};

struct FActorTickFunction : public FTickFunction
{
    AActor* Target = nullptr;
};

struct FActorComponentTickFunction : public FTickFunction
{
    UActorComponent* Target = nullptr;
};
