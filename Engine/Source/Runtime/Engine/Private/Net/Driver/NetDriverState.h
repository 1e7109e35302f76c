// What a net driver keeps between frames: its endpoint, the network ids of the objects it replicates, and per
// connection the actors open to that peer with the shadow state of each replicated object.
#pragma once

#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "Net/NetClientEndpoint.h"
#include "Net/NetServerEndpoint.h"
#include "Net/Replication/NetObjectReference.h"
#include "Net/Replication/RepLayout.h"
#include "Net/Replication/ReplicatedMovement.h"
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
    ActorMovement = 9,
    ActorMovementAck = 10,
    ActorRole = 11,
};

// Sequence numbers of movement batches wrap at 65536; A is newer than B within half the range.
inline bool IsNewerMovementSequence(uint16 A, uint16 B)
{
    return A != B && static_cast<uint16>(A - B) < 32768;
}

// How many of its latest movement states a channel (and a client, per actor) keeps as possible baselines.
inline constexpr int32 NetMovementHistory = 8;
// How many batches back the server remembers the client's acknowledgements.
inline constexpr int32 NetMovementAckWindow = 64;

// A movement state sent to one peer in the batch of that sequence.
struct FNetSentMovement
{
    uint16 Sequence = 0;
    bool bAcked = false;
    double SendTime = 0.0;
    FQuantizedMovement State;
};

// A movement state a client received in the batch of that sequence.
struct FNetReceivedMovement
{
    uint16 Sequence = 0;
    FQuantizedMovement State;
};

// The latest entries of a movement history; the oldest falls out once it is full.
template <class T>
struct FNetMovementRing
{
    T Entries[NetMovementHistory];
    int32 Head = 0;
    int32 Num = 0;

    // Back 0 is the newest entry.
    T& Get(int32 Back) { return Entries[(Head - Back + NetMovementHistory) % NetMovementHistory]; }
    T* Newest() { return Num > 0 ? &Get(0) : nullptr; }
    void Push(const T& Entry)
    {
        Head = Num > 0 ? (Head + 1) % NetMovementHistory : 0;
        Entries[Head] = Entry;
        Num = Num < NetMovementHistory ? Num + 1 : NetMovementHistory;
    }
    // The newest entry sent in Sequence's batch or before it.
    T* FindAtOrBefore(uint16 Sequence)
    {
        for (int32 Back = 0; Back < Num; ++Back)
        {
            T& Entry = Get(Back);
            if (!IsNewerMovementSequence(Entry.Sequence, Sequence))
            {
                return &Entry;
            }
        }
        return nullptr;
    }
};

// What one peer last received of one replicated object of an actor.
struct FNetObjectShadow
{
    // The object's name below the actor (NAME_None for the actor itself, "Equipment" for a component).
    FName Key;
    TUniquePtr<FRepShadowState> Shadow;
    // The actors its last sends referred to before they were open to the peer.
    TArray<uint32> WaitingFor;
};

// One actor open to one peer. What every frame reads comes first.
struct FNetActorChannel
{
    uint32 NetId = 0;
    // The last frame the channel was visited in.
    uint64 VisitedFrame = 0;
    double NextUpdateTime = 0.0;
    // The actor's change frame that every object's shadow held, and the owner and role it held them under; an
    // actor that has not changed since costs the peer one comparison.
    uint64 SyncedChangeFrame = 0;
    bool bSyncedOwner = false;
    ENetRole SyncedRole = ROLE_None;
    bool bSentInitial = false;
    bool bHasSentMovement = false;
    // The actor's role on the peer as the peer was last told it.
    ENetRole SentRole = ROLE_None;
    // A state too large for one message is reported once, until one fits again.
    bool bReportedOversize = false;
    // The newest movement state sent (also the newest in SentMovement), here beside what every frame reads.
    FNetSentMovement NewestSentMovement;
    TWeakObjectPtr<AActor> Actor;
    TArray<FNetObjectShadow> Objects;
    // The movement states sent to the peer, newest first.
    FNetMovementRing<FNetSentMovement> SentMovement;
};

struct FNetPeerState
{
    std::unordered_map<uint32, FNetActorChannel> Channels;
    // Token bucket for the remote calls a client may make.
    double CallTokens = 0.0;
    double CallRefillTime = 0.0;

    // Movement batches: the next sequence, and per slot (sequence modulo the window) the batch last sent there
    // and whether the client acknowledged it.
    uint16 NextMovementSequence = 1;
    struct FMovementAckSlot
    {
        uint16 Sequence = 0;
        bool bSent = false;
        bool bAcked = false;
    };
    FMovementAckSlot MovementAcks[NetMovementAckWindow];
    bool bHasMovementAck = false;
    uint16 NewestMovementAck = 0;

    // The channels again, by the slot of their actor's server record (FNetServerActor::Slot), so the frame's
    // walk finds them without a lookup. An entry may be stale (null, or another actor's): check its NetId.
    TArray<FNetActorChannel*> ChannelsBySlot;

    // Whether some object waits for an actor to be open to the peer, and whether an actor was opened since the
    // waiting ones were last looked at.
    bool bAnyWaiting = false;
    bool bOpenedSinceWaitCheck = false;

    bool IsMovementAcked(uint16 Sequence) const
    {
        const FMovementAckSlot& Slot = MovementAcks[Sequence % NetMovementAckWindow];
        return Slot.bSent && Slot.bAcked && Slot.Sequence == Sequence;
    }
};

// One replicated object of an actor as the server sees it this frame, shared by every connection.
struct FNetServerObject
{
    TWeakObjectPtr<UObject> Object;
    FName Key;
    // The name as it travels (empty for the actor itself).
    FString KeyString;
    TUniquePtr<FRepChangedState> Changes;
};

// A replicated actor on the server, prepared once per frame for every connection: who owns it, its replicated
// objects with their changed values, and its movement in network form.
struct FNetServerActor
{
    TWeakObjectPtr<AActor> Actor;
    // The actor as of the frame it was last prepared for; only valid within that frame.
    AActor* LiveActor = nullptr;
    uint32 NetId = 0;
    // A small number of its own while it lives, reused after it is gone.
    int32 Slot = INDEX_NONE;
    uint64 PreparedFrame = 0;
    UNetConnection* OwningConnection = nullptr;
    // A pawn or controller is an autonomous proxy on its owner's machine.
    bool bAutonomousOnOwner = false;
    // Only its owner sees a player controller.
    bool bOwnerOnly = false;
    bool bReplicatesMovement = false;
    FQuantizedMovement Movement;
    double UpdateInterval = 0.0;
    // The newest frame in which a value of any of its objects changed, or the list of objects did.
    uint64 LastChangeFrame = 0;
    // The actor first, then its replicated components.
    TArray<FNetServerObject> Objects;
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
    // The movement states received, newest first; the newest one decides the target.
    FNetMovementRing<FNetReceivedMovement> ReceivedMovement;
    bool bHasAppliedMovement = false;
    uint16 AppliedMovementSequence = 0;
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

    // Server: the replicated actors by network id, and the number of the frame they were last prepared for.
    std::unordered_map<uint32, FNetServerActor> ServerActors;
    TArray<int32> FreeServerActorSlots;
    int32 NumServerActorSlots = 0;
    uint64 ReplicationFrame = 0;
    // Reused by every send so the frame's loop does not allocate: a message, one object's block, one
    // movement entry, and the channels whose movement goes in a peer's batches.
    FNetByteWriter MessageScratch = FNetByteWriter(NetMaxReliableMessageBytes);
    FNetByteWriter BlockScratch = FNetByteWriter(NetMaxReliableMessageBytes);
    FNetByteWriter MovementScratch = FNetByteWriter(NetMaxUnreliableMessageBytes);
    TArray<TPair<const FNetServerActor*, FNetActorChannel*>> PendingMovement;
    // The actors not open to the peer that the objects of the message being written refer to, by the object's
    // slot in its actor's list; they are noted only once the message goes out.
    TArray<TPair<int32, uint32>> PendingWaits;

    // Client: the movement batches received, for the acknowledgement sent back at the next flush.
    bool bHasMovementBatch = false;
    bool bMovementAckPending = false;
    uint16 NewestMovementBatch = 0;
    uint32 MovementBatchBits = 0;

    // The connection whose server call is running, so a failed validation can close it.
    UNetConnection* CallingConnection = nullptr;
    bool bCallValidationFailed = false;
};
