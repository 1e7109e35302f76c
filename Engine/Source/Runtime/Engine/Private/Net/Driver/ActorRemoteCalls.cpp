// Where an actor's and a component's remote calls run, and handing the ones that travel to the net driver.

#include "Components/ActorComponent.h"
#include "Engine/DemoNetDriver.h"
#include "Engine/LocalPlayer.h"
#include "Engine/NetConnection.h"
#include "Engine/NetDriver.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "Net/Driver/NetDriverState.h"
#include "Net/NetLog.h"
#include "UObject/Class.h"

// Starts with the actor itself and follows owners upward; an actor without an owner that is a pawn
// goes on to its controller. A weapon owned by a pawn thus resolves as weapon, pawn, controller. A
// null actor gives null, and the cap of 32 steps ends the walk if owners form a cycle.
const APlayerController* FindOwningPlayerController(const AActor* Actor)
{
    for (int32 Depth = 0; Actor && Depth < 32; ++Depth)
    {
        if (const APlayerController* const Controller = Cast<APlayerController>(Actor))
        {
            return Controller;
        }
        // The owner goes before the controller: a pawn that has an owner is followed through that
        // owner, and its controller is asked for only when there is none.
        const AActor* Next = Actor->GetOwner();
        if (!Next)
        {
            if (const APawn* const Pawn = Cast<APawn>(Actor))
            {
                Next = Pawn->GetController();
            }
        }
        Actor = Next;
    }
    return nullptr;
}

namespace
{
// The world's replay recorder while it records: it takes the multicasts as a spectator would.
UDemoNetDriver* GetRecordingDemoDriver(const AActor* Actor)
{
    UWorld* const World = Actor ? Actor->GetWorld() : nullptr;
    UDemoNetDriver* const Demo = World ? World->GetDemoNetDriver() : nullptr;
    return Demo && Demo->IsRecording() ? Demo : nullptr;
}

// Returns bits rather than one choice: Local and Remote can be combined, while Absorbed has
// neither, so the call runs nowhere. The tests depend on their order, since each later one relies
// on the cases already returned above it.
int32 GetActorCallspace(const AActor* Actor, const UFunction* Function)
{
    const uint32 Flags = Function->FunctionFlags;
    if (!(Flags & FUNC_Net))
    {
        return FunctionCallspace::Local;
    }
    const ENetMode NetMode = Actor->GetNetMode();
    if (NetMode == NM_Standalone)
    {
        // A game recorded alone still puts its multicasts into the replay.
        if ((Flags & FUNC_NetMulticast) && Actor->HasAuthority() && !Actor->IsPendingKillPending() &&
            GetRecordingDemoDriver(Actor))
        {
            return FunctionCallspace::Local | FunctionCallspace::Remote;
        }
        return FunctionCallspace::Local;
    }
    // Standalone has returned by now, so this drops net calls of an actor being destroyed in a
    // networked game only.
    if (Actor->IsPendingKillPending())
    {
        return FunctionCallspace::Absorbed;
    }
    const bool bServer = NetMode != NM_Client;
    const APlayerController* const OwningController = FindOwningPlayerController(Actor);
    const UPlayer* const OwningPlayer = OwningController ? OwningController->GetPlayer() : nullptr;
    // Where the owning player sits: a local player on this machine.
    const bool bOwnedHere = Cast<ULocalPlayer>(OwningPlayer) != nullptr;

    if (Flags & FUNC_NetMulticast)
    {
        // A multicast made on a client, or on an actor this server has no authority over, runs
        // here and goes no further.
        if (bServer && Actor->HasAuthority())
        {
            return FunctionCallspace::Local | FunctionCallspace::Remote;
        }
        return FunctionCallspace::Local;
    }
    if (Flags & FUNC_NetServer)
    {
        // Authority is tested before ownership, so a server call made on the server runs at once
        // even when no player owns the actor.
        if (Actor->HasAuthority())
        {
            return FunctionCallspace::Local;
        }
        // Made on the owning client: it goes to the server.
        if (!bServer && bOwnedHere)
        {
            return FunctionCallspace::Remote;
        }
        return FunctionCallspace::Absorbed;
    }
    if (Flags & FUNC_NetClient)
    {
        // This covers the host of a listen server, whose player is a local one. A remote player is
        // a net connection and takes the branch below; with no owning player the call is absorbed.
        if (bOwnedHere)
        {
            return FunctionCallspace::Local;
        }
        if (bServer && Cast<UNetConnection>(OwningPlayer))
        {
            return FunctionCallspace::Remote;
        }
        return FunctionCallspace::Absorbed;
    }
    return FunctionCallspace::Local;
}

// True means that some driver was there to be handed the call, not that a message went out.
// SubObject is null for the actor's own functions and the component for a component's.
bool SendActorCall(AActor* Actor, UFunction* Function, void* Parms, UObject* SubObject)
{
    UWorld* const World = Actor ? Actor->GetWorld() : nullptr;
    UNetDriver* const Driver = World ? World->GetNetDriver() : nullptr;
    UDemoNetDriver* const Demo =
        (Function->FunctionFlags & FUNC_NetMulticast) ? GetRecordingDemoDriver(Actor) : nullptr;
    if (Driver)
    {
        Driver->ProcessRemoteFunction(Actor, Function, Parms, SubObject);
    }
    if (Demo)
    {
        Demo->ProcessRemoteFunction(Actor, Function, Parms, SubObject);
    }
    return Driver || Demo;
}
} // namespace

int32 AActor::GetFunctionCallspace(UFunction* Function, FFrame* /*Stack*/)
{
    return GetActorCallspace(this, Function);
}

bool AActor::CallRemoteFunction(UFunction* Function, void* Parms, FOutParmRec* /*OutParms*/, FFrame* /*Stack*/)
{
    return SendActorCall(this, Function, Parms, nullptr);
}

void AActor::ProcessEvent(UFunction* Function, void* Parms)
{
    if (Function && Function->HasAnyFunctionFlags(FUNC_BlueprintAuthorityOnly) && !HasAuthority())
    {
        UE_LOG(LogNet, VeryVerbose, TEXT("%s: %s skipped: authority only"), *GetName(), *Function->GetName());
        return;
    }
    Super::ProcessEvent(Function, Parms);
}

void AActor::ForceNetUpdate()
{
    UWorld* const World = GetWorld();
    if (UNetDriver* const Driver = World ? World->GetNetDriver() : nullptr)
    {
        Driver->ForceNetUpdate(this);
    }
}

int32 UActorComponent::GetFunctionCallspace(UFunction* Function, FFrame* /*Stack*/)
{
    const AActor* const Owner = GetOwner();
    // Without an owner there is no net mode, authority or owning player to judge by, so the call
    // just runs here.
    if (!Owner)
    {
        return FunctionCallspace::Local;
    }
    return GetActorCallspace(Owner, Function);
}

bool UActorComponent::CallRemoteFunction(UFunction* Function, void* Parms, FOutParmRec* /*OutParms*/, FFrame* /*Stack*/)
{
    // The owner supplies world and ownership, while the component itself stays the target of the
    // call.
    return SendActorCall(GetOwner(), Function, Parms, this);
}
