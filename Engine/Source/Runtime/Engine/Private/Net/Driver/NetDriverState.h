// What a net driver keeps between frames: its endpoint, the network ids of the objects it replicates, and per
// connection the actors open to that peer with the shadow state of each replicated object.
#pragma once

#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "Net/NetClientEndpoint.h"
#include "Net/NetServerEndpoint.h"
#include "Net/Replication/NetObjectReference.h"
#include "Net/Replication/RepLayout.h"
#include "Templates/UniquePtr.h"
#include "UObject/WeakObjectPtr.h"

#include <unordered_map>

class AActor;
class APlayerController;
class UNetConnection;
class UNetDriver;

// The controller at the end of the actor's owner chain (a pawn without an owner goes by its controller): the one
// whose player's connection owns the actor. Owner chains are short; a bound guards against a cycle.
const APlayerController* FindOwningPlayerController(const AActor* Actor);

// The first byte of every driver message. Numbers are assigned once and never reused.
enum class ENetDriverMessage : uint8
{
    Hello = 1,
    Welcome = 2,
    SpawnActor = 3,
    ActorState = 4,
    DestroyActor = 5,
    RemoteCall = 6,
    Movement = 7,
    MovementCorrection = 8,
};

// One actor open to one peer.
struct FNetActorChannel
{
    TWeakObjectPtr<AActor> Actor;
    // Keyed by the object's path below the actor ("" for the actor itself, "Equipment" for a component).
    TMap<FString, TUniquePtr<FRepShadowState>> Shadows;
    // Per object key, the actors its last sends referred to before they were open to the peer.
    TMap<FString, TArray<uint32>> WaitingFor;
    bool bSentInitial = false;
    double NextUpdateTime = 0.0;
    bool bHasSentMovement = false;
    FVector SentLocation = FVector::ZeroVector;
    FRotator SentRotation = FRotator::ZeroRotator;
    FVector SentVelocity = FVector::ZeroVector;
};

struct FNetPeerState
{
    std::unordered_map<uint32, FNetActorChannel> Channels;
    // Token bucket for the remote calls a client may make.
    double CallTokens = 0.0;
    double CallRefillTime = 0.0;
};

// A client's copy of a replicated actor that is waiting for its initial state before it begins play.
struct FNetClientActor
{
    TWeakObjectPtr<AActor> Actor;
    bool bAwaitingInitialState = true;
    // The owning client's pawn is restarted once, when it is known to be this player's.
    bool bRestarted = false;
    bool bHasMovementTarget = false;
    FVector TargetLocation = FVector::ZeroVector;
    FRotator TargetRotation = FRotator::ZeroRotator;
    FVector Velocity = FVector::ZeroVector;
};

struct FNetDriverState : public INetObjectResolver
{
    explicit FNetDriverState(UNetDriver& InDriver) : Driver(InDriver) {}

    // A replicated actor goes by its id even to a peer it is not open to: there it names nothing (and reads as
    // none) rather than whatever happens to have the same path.
    uint32 GetNetIdForObject(const UObject* Object) const override;
    UObject* GetObjectFromNetId(uint32 NetId) const override;

    uint32 AssignNetId(UObject* Object);
    void ForgetNetId(uint32 NetId);

    UNetDriver& Driver;
    TUniquePtr<FNetServerEndpoint> ServerEndpoint;
    TUniquePtr<FNetClientEndpoint> ClientEndpoint;
    INetTransport* Transport = nullptr;
    FString ClientOptions;
    bool bHelloSent = false;
    bool bWelcomed = false;
    double Time = 0.0;

    FRepLayoutCache Layouts;
    std::unordered_map<uint32, TWeakObjectPtr<UObject>> IdToObject;
    std::unordered_map<const UObject*, uint32> ObjectToId;
    uint32 NextNetId = 1;

    std::unordered_map<UNetConnection*, FNetPeerState> Peers;
    std::unordered_map<uint32, FNetClientActor> ClientActors;

    // The connection whose server call is running, so a failed validation can close it.
    UNetConnection* CallingConnection = nullptr;
    bool bCallValidationFailed = false;
};
