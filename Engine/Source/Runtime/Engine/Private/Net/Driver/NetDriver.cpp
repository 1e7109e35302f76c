/*
 * Replicates a server's actors to its clients and carries remote calls and player movement in both
 * directions. TickDispatch advances the clock and handles what arrived, and TickFlush sends. A
 * server flush works out each replicated actor once, then compares it with what each peer was last
 * sent: spawns, roles and properties go reliably, movement in unreliable batches that the client
 * acknowledges. A client says hello, loads the map named in the welcome, and then builds and
 * updates its copies from the messages. FDriverLogic does the work for the UObject classes at the
 * end, and what lasts between calls lives in FNetDriverState.
 */
#include "Engine/NetDriver.h"

#include "Components/ActorComponent.h"
#include "Components/ChildActorComponent.h"
#include "Components/SceneComponent.h"
#include "Engine/GameInstance.h"
#include "Engine/Level.h"
#include "Engine/LocalPlayer.h"
#include "Engine/NetConnection.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "GameFramework/Controller.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "Net/Driver/NetDriverState.h"
#include "Net/NetByteStream.h"
#include "Net/NetLog.h"
#include "Net/Replication/RemoteCallParameters.h"
#include "UObject/Class.h"
#include "UObject/ContentClass.h"
#include "UObject/CoreNet.h"

#include <cmath>

namespace
{
constexpr int32 MaxMessageBytes = NetMaxReliableMessageBytes;
constexpr int32 MaxOptionsBytes = 1024;
constexpr int32 MaxPathBytes = 1024;
// Limits how many components a received actor state may announce; a larger count closes the
// connection before any of their blocks is read.
constexpr int32 MaxComponentBlocks = 256;
// Seconds between property updates of an actor whose frequency makes no sense, and the shortest interval.
constexpr double DefaultActorUpdateInterval = 1.0 / 30.0;
// Caps an actor at 1000 updates a second: a frequency of 5000 would give 0.0002 s and is raised to
// 0.001 s.
constexpr double MinActorUpdateInterval = 1.0 / 1000.0;
// A client may make this many remote calls a second (bucket of one second); more closes its connection.
constexpr double MaxRemoteCallsPerSecond = 2000.0;
// How fast a simulated proxy closes on its replicated location, per second.
constexpr float SimulatedInterpolationSpeed = 20.0f;

// One table for the whole process, shared by all drivers. As a local static it is built on first
// use, so registering from another file's static initialiser finds it constructed.
std::unordered_map<UClass*, FNetMovementHandler>& MovementHandlers()
{
    static std::unordered_map<UClass*, FNetMovementHandler> Handlers;
    return Handlers;
}

// Climbs from the class to its bases, so the handler of the nearest registered ancestor wins. The
// result points into the table and is good until that class is unregistered.
const FNetMovementHandler* FindMovementHandler(UClass* Class)
{
    auto& Handlers = MovementHandlers();
    for (UClass* Candidate = Class; Candidate; Candidate = Candidate->GetSuperClass())
    {
        const auto Found = Handlers.find(Candidate);
        if (Found != Handlers.end())
        {
            return &Found->second;
        }
    }
    return nullptr;
}

void WriteVector(FNetByteWriter& Writer, const FVector& Value)
{
    Writer.WriteDouble(Value.X);
    Writer.WriteDouble(Value.Y);
    Writer.WriteDouble(Value.Z);
}

// Reads the components in the order WriteVector wrote them. NaN and infinity are refused, since
// they would spread into an actor's transform. Out has been written even when this fails, so a
// caller may use it only after true.
bool ReadVector(FNetByteReader& Reader, FVector& Out)
{
    Out.X = Reader.ReadDouble();
    Out.Y = Reader.ReadDouble();
    Out.Z = Reader.ReadDouble();
    return !Reader.IsError() && std::isfinite(Out.X) && std::isfinite(Out.Y) && std::isfinite(Out.Z);
}

void WriteRotator(FNetByteWriter& Writer, const FRotator& Value)
{
    Writer.WriteDouble(Value.Pitch);
    Writer.WriteDouble(Value.Yaw);
    Writer.WriteDouble(Value.Roll);
}

bool ReadRotator(FNetByteReader& Reader, FRotator& Out)
{
    Out.Pitch = Reader.ReadDouble();
    Out.Yaw = Reader.ReadDouble();
    Out.Roll = Reader.ReadDouble();
    return !Reader.IsError() && std::isfinite(Out.Pitch) && std::isfinite(Out.Yaw) && std::isfinite(Out.Roll);
}

// An actor without a root component has nothing to move and reports zero.
FVector GetActorVelocity(const AActor* Actor)
{
    const USceneComponent* const Root = Actor->GetRootComponent();
    return Root ? Root->GetComponentVelocity() : FVector::ZeroVector;
}

// Only the owner sees its player controller; every other replicated actor goes to everyone.
bool IsRelevantTo(const UNetDriver& Driver, AActor* Actor, UNetConnection* Connection)
{
    if (Actor->IsA<APlayerController>())
    {
        // A controller played by a local player has no owning connection, so the comparison fails
        // for each client and it is sent to none of them.
        return Driver.GetOwningConnection(Actor) == Connection;
    }
    return true;
}

// Accepts null because a validation failure on a client is reported with no calling connection.
FString DescribePeer(const UNetConnection* Connection)
{
    return Connection ? Connection->GetRemoteAddressString() : FString(TEXT("(none)"));
}
} // namespace

// Resolver ---------------------------------------------------------------------------------------------------------

uint32 FNetDriverState::GetNetIdForObject(const UObject* Object) const
{
    // Checks the mapping in both directions. The key is a bare address, which a new object may
    // occupy after the old one was destroyed; the id then no longer leads back to this object and
    // it counts as having none. Zero means no id.
    const auto Found = ObjectToId.find(Object);
    if (Found == ObjectToId.end() || GetObjectFromNetId(Found->second) != Object)
    {
        return 0;
    }
    return Found->second;
}

UObject* FNetDriverState::GetObjectFromNetId(uint32 NetId) const
{
    const auto Found = IdToObject.find(NetId);
    return Found == IdToObject.end() ? nullptr : Found->second.Get();
}

// Gives the same id for as long as the object lives, so it can be called freely. Otherwise a stale
// pair at the same address is removed from both maps and a new number is drawn; the two maps have
// to change together.
uint32 FNetDriverState::AssignNetId(UObject* Object)
{
    const auto Found = ObjectToId.find(Object);
    if (Found != ObjectToId.end())
    {
        // An object made where a destroyed one lived must not inherit its id.
        if (GetObjectFromNetId(Found->second) == Object)
        {
            return Found->second;
        }
        IdToObject.erase(Found->second);
        ObjectToId.erase(Found);
    }
    const uint32 NetId = NextNetId++;
    ObjectToId[Object] = NetId;
    IdToObject[NetId] = Object;
    return NetId;
}

// ObjectToId is searched by value because the object may be gone already and its address no longer
// obtainable from the id. The cost grows with the number of known objects. An unknown id is
// ignored.
void FNetDriverState::ForgetNetId(uint32 NetId)
{
    const auto Found = IdToObject.find(NetId);
    if (Found == IdToObject.end())
    {
        return;
    }
    for (auto It = ObjectToId.begin(); It != ObjectToId.end(); ++It)
    {
        if (It->second == NetId)
        {
            ObjectToId.erase(It);
            break;
        }
    }
    IdToObject.erase(Found);
}

namespace
{
// Names objects for one peer, noting the actors it names that are not open to that peer yet.
class FPeerResolver : public INetObjectResolver
{
public:
    FPeerResolver(const FNetDriverState& InState, const FNetPeerState& InPeer) : State(InState), Peer(InPeer) {}

    uint32 GetNetIdForObject(const UObject* Object) const override
    {
        const uint32 NetId = State.GetNetIdForObject(Object);
        if (NetId != 0 && !Peer.Channels.contains(NetId))
        {
            NotOpen.AddUnique(NetId);
        }
        return NetId;
    }
    UObject* GetObjectFromNetId(uint32 NetId) const override { return State.GetObjectFromNetId(NetId); }

    mutable TArray<uint32> NotOpen;

private:
    const FNetDriverState& State;
    const FNetPeerState& Peer;
};
} // namespace

// The driver's units ------------------------------------------------------------------------------------------------

namespace NetDriverPrivate
{
// Holds nothing but references to the driver and its state, so callers make one on the stack for
// each job. Anything that has to survive the call belongs in FNetDriverState.
class FDriverLogic
{
public:
    FDriverLogic(UNetDriver& InDriver) : Driver(InDriver), State(InDriver.GetState()) {}

    // Server -----------------------------------------------------------------------------------------------------

    UNetConnection* FindConnection(FNetConnectionLink& Link) const
    {
        // Matches by the link's address. A connection whose link has been detached is not found,
        // which makes a second OnClosed for it do nothing.
        for (UNetConnection* Connection : Driver.ClientConnections)
        {
            if (Connection && Connection->GetLink() == &Link)
            {
                return Connection;
            }
        }
        return nullptr;
    }

    // Makes the connection object and its peer state before any login; HandleHello decides later
    // whether it gets a player. The call bucket starts full with 2000 tokens, and the refill time
    // is set to now so that the time before the connection earns nothing.
    void OnAccepted(FNetConnectionLink& Link)
    {
        UNetConnection* const Connection = NewObject<UNetConnection>(&Driver);
        Connection->Driver = &Driver;
        Connection->SetLink(&Link);
        Driver.ClientConnections.Add(Connection);
        FNetPeerState& Peer = State.Peers[Connection];
        Peer.CallTokens = MaxRemoteCallsPerSecond;
        Peer.CallRefillTime = State.Time;
        UE_LOG(LogNet, Log, TEXT("%s connected"), *Connection->GetRemoteAddressString());
    }

    void OnClosed(FNetConnectionLink& Link)
    {
        UNetConnection* const Connection = FindConnection(Link);
        if (!Connection)
        {
            return;
        }
        // The reason and the address are taken while the link is still attached: without it
        // GetRemoteAddressString gives only "(closed)".
        Connection->CloseReason = Link.GetCloseReason();
        UE_LOG(LogNet, Log, TEXT("%s disconnected: %s"), *Connection->GetRemoteAddressString(),
               *Connection->CloseReason);
        Connection->SetLink(nullptr);
        RemoveConnection(Connection);
    }

    void RemoveConnection(UNetConnection* Connection)
    {
        // The peer state and the list entry go before the controller is destroyed, so a multicast
        // made during its destruction no longer goes to this connection.
        State.Peers.erase(Connection);
        Driver.ClientConnections.Remove(Connection);
        APlayerController* const Controller = Connection->PlayerController;
        Connection->PlayerController = nullptr;
        if (Controller && !Controller->IsPendingKillPending() && Driver.World)
        {
            // The player has gone: the controller no longer has one, so its destruction also takes the pawn
            // nobody will come back for. Logout runs from the controller's destruction.
            if (Controller->GetPlayer() == Connection)
            {
                Controller->SetPlayer(nullptr);
            }
            Driver.World->DestroyActor(Controller);
        }
    }

    // Takes a client from connected to playing: checks the message, asks the game mode, sends the
    // welcome and ties controller and connection together. A failure before bLoggedIn is set
    // closes the connection without a player.
    void HandleHello(UNetConnection* Connection, FNetByteReader& Reader)
    {
        FString Options;
        if (!Reader.ReadStringUtf8(Options, MaxOptionsBytes) || !Reader.AtEnd())
        {
            CloseMalformed(Connection, TEXT("login"), TEXT("malformed login message"));
            return;
        }
        if (Connection->bLoggedIn)
        {
            CloseMalformed(Connection, TEXT("login"), TEXT("second login on one connection"));
            return;
        }
        UWorld* const World = Driver.World;
        AGameModeBase* const GameMode = World ? World->GetAuthGameMode() : nullptr;
        if (!GameMode)
        {
            Connection->Close(TEXT("the server runs no match"));
            return;
        }
        Connection->RequestOptions = Options;
        FString Error;
        // PreLogin refuses by filling in Error, and Login then does not run. Login can refuse the
        // same way or by returning no controller.
        GameMode->PreLogin(Options, Connection->GetRemoteAddressString(), Error);
        APlayerController* Controller = nullptr;
        if (Error.IsEmpty())
        {
            Controller = GameMode->Login(Options, Error, ROLE_AutonomousProxy);
        }
        if (!Controller || !Error.IsEmpty())
        {
            UE_LOG(LogNet, Log, TEXT("%s: login refused: %s"), *Connection->GetRemoteAddressString(), *Error);
            Connection->Close(FString(TEXT("login refused: ")) + Error);
            return;
        }
        // Set ahead of SetPlayer and PostLogin, since a multicast made by them is sent only to
        // connections that are logged in.
        Connection->bLoggedIn = true;

        FNetByteWriter Writer(MaxMessageBytes);
        Writer.WriteUInt8(static_cast<uint8>(ENetDriverMessage::Welcome));
        Writer.WriteStringUtf8(World->GetMapName());
        Writer.WriteStringUtf8(GameMode->GetClass()->GetPathName());
        // The welcome is queued before SetPlayer and PostLogin, which can call functions on the
        // client and so send it actors. HandleSpawn puts those into the driver's world, and on the
        // client it is the welcome that brings that world.
        Connection->SendRaw(Writer.GetBytes(), true);

        Controller->SetPlayer(Connection);
        Connection->PlayerController = Controller;
        GameMode->PostLogin(Controller);
        UE_LOG(LogNet, Log, TEXT("%s logged in as %s"), *Connection->GetRemoteAddressString(), *Controller->GetName());
    }

    // Logs and closes, but leaves the peer state in place: that goes in OnClosed when the endpoint
    // reports the closure. The caller has to return right after, as the rest of the message is not
    // to be read.
    void CloseMalformed(UNetConnection* Connection, const FString& What, const FString& Reason)
    {
        UE_LOG(LogNet, Warning, TEXT("%s: %s: %s; closing the connection"), *DescribePeer(Connection), *What, *Reason);
        Connection->Close(Reason);
    }

    // Replication out ------------------------------------------------------------------------------------------------

    void GatherReplicatedActors(TArray<AActor*>& Out) const
    {
        UWorld* const World = Driver.World;
        if (!World || !World->PersistentLevel)
        {
            return;
        }
        for (AActor* Actor : World->PersistentLevel->Actors)
        {
            // The list is made anew each frame. An actor that drops out of it, for example because
            // it stopped replicating, may still have open channels; ReplicateToPeer finds those
            // separately.
            if (Actor && Actor->GetIsReplicated() && Actor->HasAuthority() && !Actor->IsPendingKillPending() &&
                Actor->IsActorInitialized())
            {
                Out.Add(Actor);
            }
        }
    }

    static void GetReplicatedComponents(AActor* Actor, TArray<UActorComponent*>& Out)
    {
        for (UActorComponent* Component : Actor->GetOwnedComponents())
        {
            // The outer has to be the actor because the client looks a component up by name
            // directly inside its copy of the actor. One that lives inside another object would
            // not be found there.
            if (Component && Component->GetIsReplicated() && !Component->IsPendingKill() &&
                Component->GetOuter() == Actor)
            {
                Out.Add(Component);
            }
        }
    }

    // Brings one object's shared values up to this frame, remaking them when its class's layout is new.
    void PrepareObject(FNetServerObject& Entry, UObject* Object)
    {
        const FRepLayout& Layout = State.Layouts.GetLayout(Object->GetClass());
        // The stored values fit one object and one layout. Layouts are compared by address, so a
        // layout remade for the class counts as new even if it has the same properties.
        if (!Entry.Changes || &Entry.Changes->GetLayout() != &Layout || Entry.Object.Get() != Object)
        {
            Entry.Object = Object;
            Entry.Changes = MakeUnique<FRepChangedState>(Layout);
        }
        Entry.Changes->Update(Object, State, State.ReplicationFrame);
    }

    // What every connection needs of the actor this frame, worked out once: owner, role kind, the values of the
    // actor and its replicated components, and its movement. bFresh starts a new frame first, for a send between
    // flushes.
    FNetServerActor& PrepareActor(AActor* Actor, bool bFresh = false)
    {
        // The entry is found by id, so calling this repeatedly in one frame costs a lookup and
        // little more. The returned reference points into ServerActors and is good until
        // ForgetStaleActors drops the entry.
        const uint32 NetId = State.AssignNetId(Actor);
        FNetServerActor& Info = State.ServerActors[NetId];
        if (bFresh)
        {
            // A new frame number defeats the early return below, so values changed since the last
            // flush are read again.
            ++State.ReplicationFrame;
        }
        if (Info.Actor.Get() != Actor)
        {
            // An entry keeps the slot it has; otherwise a freed slot is taken, and the count grows
            // only when there is none. Slots index each peer's ChannelsBySlot, so reusing them
            // keeps those arrays short.
            const int32 Slot = Info.Slot != INDEX_NONE                ? Info.Slot
                               : State.FreeServerActorSlots.IsEmpty() ? State.NumServerActorSlots++
                                                                      : State.FreeServerActorSlots.Pop();
            // This wipes the whole entry, old object values included, which is why the slot was
            // worked out first and is put back afterwards.
            Info = FNetServerActor();
            Info.Actor = Actor;
            Info.NetId = NetId;
            Info.Slot = Slot;
            Info.bAutonomousOnOwner = Actor->IsA<AController>() || Actor->IsA<APawn>();
            Info.bOwnerOnly = Actor->IsA<APlayerController>();
        }
        if (Info.PreparedFrame == State.ReplicationFrame)
        {
            return Info;
        }
        Info.PreparedFrame = State.ReplicationFrame;
        // A plain pointer for quick use within this frame. Info.Actor is the reference that
        // notices when the actor is gone.
        Info.LiveActor = Actor;
        Info.OwningConnection = Driver.GetOwningConnection(Actor);
        // A frequency that is no positive number falls back to the default rather than stalling the actor.
        const float Frequency = Actor->NetUpdateFrequency;
        // A frequency of 100 gives 0.01 s. Zero, a negative number, NaN or infinity gives the
        // default of 1/30 s.
        Info.UpdateInterval = std::isfinite(Frequency) && Frequency > 0.0f
                                  ? FMath::Max(1.0 / static_cast<double>(Frequency), MinActorUpdateInterval)
                                  : DefaultActorUpdateInterval;
        Info.bReplicatesMovement = Actor->bReplicateMovement;
        if (Info.bReplicatesMovement)
        {
            // Movement is quantized once here and compared in that form, so a change too small to
            // alter the quantized values sends nothing.
            Info.Movement =
                FQuantizedMovement::Make(Actor->GetActorLocation(), Actor->GetActorRotation(), GetActorVelocity(Actor));
        }

        if (Info.Objects.IsEmpty())
        {
            // Entry 0 is the actor itself and keeps the default key; the components follow from
            // entry 1.
            Info.Objects.AddDefaulted();
        }
        PrepareObject(Info.Objects[0], Actor);
        // Kept between calls for its memory, so it has to be emptied before each use.
        thread_local TArray<UActorComponent*> Components;
        Components.Reset();
        GetReplicatedComponents(Actor, Components);
        // Components keep their slots while the list stays the same; a change of the list rebuilds the rest.
        const int32 NumObjects = Components.Num() + 1;
        for (int32 Index = 0; Index < Components.Num(); ++Index)
        {
            UActorComponent* const Component = Components[Index];
            const int32 Slot = Index + 1;
            // With components A, B, C turning into A, C, slot 1 still matches A, but slot 2 holds
            // B. The list is cut to the actor and A, and C is added with fresh values. The change
            // frame is raised so that peers look at the actor again.
            if (Slot >= Info.Objects.Num() || Info.Objects[Slot].Object.Get() != Component)
            {
                Info.Objects.SetNum(Slot);
                Info.LastChangeFrame = State.ReplicationFrame;
                FNetServerObject& Entry = Info.Objects.AddDefaulted_GetRef();
                Entry.Key = Component->GetFName();
                Entry.KeyString = Component->GetName();
            }
            PrepareObject(Info.Objects[Slot], Component);
        }
        // Catches components lost from the end, which the loop does not notice: A, B turning into
        // A leaves three entries where two are wanted.
        if (Info.Objects.Num() != NumObjects)
        {
            Info.Objects.SetNum(NumObjects);
            Info.LastChangeFrame = State.ReplicationFrame;
        }
        // The newest change among the actor and its components. SendActorState compares this one
        // number with the channel's to skip an actor without looking at its objects.
        for (const FNetServerObject& Object : Info.Objects)
        {
            Info.LastChangeFrame = FMath::Max(Info.LastChangeFrame, Object.Changes->GetLastChangeFrame());
        }
        return Info;
    }

    static FRepSendParams MakeSendParams(const FNetServerActor& Info, UNetConnection* Connection)
    {
        // Being the owner and being autonomous are separate: a pawn is autonomous for its owning
        // connection and simulated for the others, while a weapon owned by that connection has
        // bIsOwner set but stays simulated.
        FRepSendParams Params;
        Params.bIsOwner = Info.OwningConnection == Connection;
        Params.RemoteRole = Params.bIsOwner && Info.bAutonomousOnOwner ? ROLE_AutonomousProxy : ROLE_SimulatedProxy;
        return Params;
    }

    // The same rule as IsRelevantTo, answered from the values prepared for this frame instead of
    // walking the owner chain for each connection.
    static bool IsRelevantToPeer(const FNetServerActor& Info, UNetConnection* Connection)
    {
        return !Info.bOwnerOnly || Info.OwningConnection == Connection;
    }

    ENetRole RoleOnPeer(AActor* Actor, UNetConnection* Connection) const
    {
        // Gives the same role as MakeSendParams but asks the actor directly, since SendRemoteCall
        // opens a channel before the actor has been prepared.
        if (Driver.GetOwningConnection(Actor) == Connection && (Actor->IsA<AController>() || Actor->IsA<APawn>()))
        {
            return ROLE_AutonomousProxy;
        }
        return ROLE_SimulatedProxy;
    }

    // Tells the peer of the actor: class, name, where it stands, its role there and the component that made it.
    bool OpenChannel(UNetConnection* Connection, FNetPeerState& Peer, AActor* Actor)
    {
        const uint32 NetId = State.AssignNetId(Actor);
        // Already open counts as success, so callers can ask for a channel without checking first.
        if (Peer.Channels.contains(NetId))
        {
            return true;
        }
        FNetByteWriter Writer(MaxMessageBytes);
        Writer.WriteUInt8(static_cast<uint8>(ENetDriverMessage::SpawnActor));
        Writer.WriteVarUInt32(NetId);
        bool bReferable = false;
        NetObjectReference::Write(
            Writer, NetObjectReference::MakeReference(Actor->GetClass(), &State, FNetObjectRefLimits(), bReferable));
        Writer.WriteStringUtf8(Actor->GetName());
        WriteVector(Writer, Actor->GetActorLocation());
        WriteRotator(Writer, Actor->GetActorRotation());
        const ENetRole Role = RoleOnPeer(Actor, Connection);
        Writer.WriteUInt8(static_cast<uint8>(Role));
        UChildActorComponent* const Parent = Actor->GetParentComponent();
        bool bParentReferable = false;
        const FNetObjectRef ParentRef =
            Parent ? NetObjectReference::MakeReference(Parent, &State, FNetObjectRefLimits(), bParentReferable)
                   : FNetObjectRef();
        NetObjectReference::Write(Writer, ParentRef);
        // No channel is recorded unless the spawn was queued, so the next frame tries again. A
        // class that cannot be named to the peer fails here too, since the peer would have nothing
        // to spawn.
        if (!bReferable || Writer.IsError() || !Connection->SendRaw(Writer.GetBytes(), true))
        {
            return false;
        }
        FNetActorChannel& Channel = Peer.Channels[NetId];
        Channel.NetId = NetId;
        Channel.Actor = Actor;
        // Remembered so that SendActorState sends a role message only when the owner chain has
        // since given the peer another role.
        Channel.SentRole = Role;
        Peer.bOpenedSinceWaitCheck = true;
        return true;
    }

    // Tells the peer the actor's new role there, once its owner chain changed since the peer last heard.
    bool SendRole(UNetConnection* Connection, FNetActorChannel& Channel, ENetRole Role)
    {
        FNetByteWriter Writer(16);
        Writer.WriteUInt8(static_cast<uint8>(ENetDriverMessage::ActorRole));
        Writer.WriteVarUInt32(Channel.NetId);
        Writer.WriteUInt8(static_cast<uint8>(Role));
        // On failure SentRole stays as it was, so the difference is seen again at the next due
        // update.
        if (Writer.IsError() || !Connection->SendRaw(Writer.GetBytes(), true))
        {
            return false;
        }
        Channel.SentRole = Role;
        // The peer's copy of the movement is its own while it is autonomous: a simulated proxy again gets a
        // fresh state, whatever was sent before.
        Channel.bHasSentMovement = false;
        return true;
    }

    static FNetObjectShadow& FindShadow(FNetActorChannel& Channel, int32 Slot, FName Key)
    {
        // The slot is a good first guess, but a changed component list shifts slots, so the key
        // decides. An unknown key gets an empty entry. Adding may move the array, so a reference
        // returned earlier must not be used after another call.
        if (Slot < Channel.Objects.Num() && Channel.Objects[Slot].Key == Key)
        {
            return Channel.Objects[Slot];
        }
        for (FNetObjectShadow& Object : Channel.Objects)
        {
            if (Object.Key == Key)
            {
                return Object;
            }
        }
        FNetObjectShadow& Added = Channel.Objects.AddDefaulted_GetRef();
        Added.Key = Key;
        return Added;
    }

    // Appends one object's changed properties as a length-prefixed block; an empty block when nothing changed.
    // The shadow holds the change until SettleShadows says whether the message went out.
    bool WriteObjectBlock(const FNetPeerState& Peer, int32 Slot, FNetObjectShadow& Object,
                          const FRepChangedState& Changes, const FRepSendParams& Params, FNetByteWriter& Out,
                          bool& bOutWroteAny)
    {
        const FRepLayout& Layout = Changes.GetLayout();
        // A shadow of another layout cannot be compared with these values. The new one holds
        // nothing, so the object goes out whole.
        if (!Object.Shadow || &Object.Shadow->GetLayout() != &Layout)
        {
            Object.Shadow = MakeUnique<FRepShadowState>(Layout);
        }
        // One buffer serves all blocks and is copied into Out before this returns. Out must
        // therefore be a different writer.
        FNetByteWriter& Block = State.BlockScratch;
        Block.Reset();
        thread_local TArray<uint32> Referenced;
        Referenced.Reset();
        const FRepSendResult Result = Layout.SendChanges(Changes, *Object.Shadow, Params, Block, &Referenced, true);
        if (!Result.bOk)
        {
            return false;
        }
        for (const uint32 NetId : Referenced)
        {
            if (!Peer.Channels.contains(NetId))
            {
                // Only collected for now: whether the peer will wait for these actors depends on
                // the message going out, which SettleShadows learns.
                State.PendingWaits.Add(TPair<int32, uint32>(Slot, NetId));
            }
        }
        bOutWroteAny |= Result.NumWritten > 0;
        // An empty block is written as well, because the receiver expects one block per object in
        // order. bOutWroteAny tells the caller whether the message is worth sending.
        Out.WriteByteArray(Block.GetData(), Block.Num());
        return !Out.IsError();
    }

    // After a message of the actor's state was written: when it went out (bSent), every shadow takes what the
    // message carried, and references to actors not open to the peer (which read as none there) are noted so
    // the object is sent whole again once they are; otherwise every shadow stays as the peer last had it.
    void SettleShadows(FNetPeerState& Peer, const FNetServerActor& Info, FNetActorChannel& Channel, bool bSent)
    {
        for (int32 Slot = 0; Slot < Info.Objects.Num(); ++Slot)
        {
            FNetObjectShadow& Object = FindShadow(Channel, Slot, Info.Objects[Slot].Key);
            if (Object.Shadow && bSent)
            {
                Object.Shadow->CommitHeld();
            }
            else if (Object.Shadow)
            {
                Object.Shadow->DiscardHeld();
            }
        }
        if (bSent)
        {
            for (const auto& [Slot, NetId] : State.PendingWaits)
            {
                FindShadow(Channel, Slot, Info.Objects[Slot].Key).WaitingFor.AddUnique(NetId);
                Peer.bAnyWaiting = true;
            }
        }
        // Cleared whether or not the message went, since the slot numbers in it refer to this one
        // actor.
        State.PendingWaits.Reset();
    }

    // Whether every object of the actor is as the peer last received it, under the same owner and role.
    bool IsChannelUpToDate(const FNetServerActor& Info, FNetActorChannel& Channel, const FRepSendParams& Params)
    {
        for (int32 Slot = 0; Slot < Info.Objects.Num(); ++Slot)
        {
            const FNetServerObject& Object = Info.Objects[Slot];
            // FindShadow may add an empty entry here, which then counts as out of date, so a new
            // component is sent.
            const FNetObjectShadow& Shadow = FindShadow(Channel, Slot, Object.Key);
            if (!Shadow.Shadow || !Object.Changes || !Shadow.Shadow->IsSyncedWith(*Object.Changes, Params))
            {
                return false;
            }
        }
        return true;
    }

    // Sends the actor's changed properties now, whatever its update frequency.
    void SendActorState(UNetConnection* Connection, uint32 /*NetId*/, FNetActorChannel& Channel, bool bForce)
    {
        AActor* const Actor = Channel.Actor.Get();
        const auto FoundPeer = State.Peers.find(Connection);
        if (Actor && FoundPeer != State.Peers.end())
        {
            // The entry for sends between flushes. Forcing also asks for a fresh frame, since the
            // values prepared at the last flush may be old by now.
            SendActorState(Connection, FoundPeer->second, PrepareActor(Actor, bForce), Channel, bForce);
        }
    }

    // Sends the actor's changed properties when its update is due (or forced); true when it was due.
    bool SendActorState(UNetConnection* Connection, FNetPeerState& Peer, const FNetServerActor& Info,
                        FNetActorChannel& Channel, bool bForce)
    {
        AActor* const Actor = Info.LiveActor;
        const uint32 NetId = Info.NetId;
        const bool bInitial = !Channel.bSentInitial;
        // The first state does not wait for the clock. A false result also keeps ReplicateToPeer
        // from queuing movement, so the update frequency limits both.
        if (!Actor || (!bInitial && !bForce && State.Time < Channel.NextUpdateTime))
        {
            return false;
        }
        // Set before anything is sent, so a failed attempt waits an interval as well. It counts
        // from now and not from the time that was due, so an actor that falls behind does not
        // catch up with a burst.
        Channel.NextUpdateTime = State.Time + Info.UpdateInterval;
        const FRepSendParams Params = MakeSendParams(Info, Connection);
        // The role goes ahead of the state sent under it.
        if (Channel.SentRole != Params.RemoteRole && !SendRole(Connection, Channel, Params.RemoteRole))
        {
            return true;
        }
        // The cheap test comes first: with SyncedChangeFrame at 120 and the last change in frame
        // 118 there is nothing new. A changed owner or role leads on to the comparison of each
        // object, since the send parameters take part in it.
        if (!bInitial && Channel.SyncedChangeFrame >= Info.LastChangeFrame && Channel.bSyncedOwner == Params.bIsOwner &&
            Channel.SyncedRole == Params.RemoteRole)
        {
            return true;
        }
        if (!bInitial && IsChannelUpToDate(Info, Channel, Params))
        {
            // Noting this lets the cheap test above succeed next time.
            MarkChannelSynced(Info, Channel, Params);
            return true;
        }
        FNetByteWriter& Writer = State.MessageScratch;
        Writer.Reset();
        Writer.WriteUInt8(static_cast<uint8>(ENetDriverMessage::ActorState));
        Writer.WriteVarUInt32(NetId);
        // The actor's block follows this flag, then the number of components, then a name and a
        // block for each. HandleActorState reads in the same order, so the two have to change
        // together.
        Writer.WriteBool(bInitial);
        bool bWroteAny = false;
        bool bOk = true;
        State.PendingWaits.Reset();
        for (int32 Slot = 0; Slot < Info.Objects.Num() && bOk; ++Slot)
        {
            const FNetServerObject& Object = Info.Objects[Slot];
            if (Slot == 1)
            {
                Writer.WriteVarUInt32(static_cast<uint32>(Info.Objects.Num() - 1));
            }
            if (Slot > 0)
            {
                Writer.WriteStringUtf8(Object.KeyString);
            }
            bOk = WriteObjectBlock(Peer, Slot, FindShadow(Channel, Slot, Object.Key), *Object.Changes, Params, Writer,
                                   bWroteAny);
        }
        // With no component the loop does not reach entry 1, where the count is written, but the
        // reader expects a count all the same.
        if (Info.Objects.Num() == 1)
        {
            Writer.WriteVarUInt32(0);
        }
        if (!bOk || Writer.IsError())
        {
            // Nothing goes and the shadows keep what the peer has, so the state is sent in full once it fits.
            SettleShadows(Peer, Info, Channel, false);
            // Logged once; the flag is cleared below when a state fits again, so a later failure
            // is reported anew.
            if (!Channel.bReportedOversize)
            {
                UE_LOG(LogNet, Warning,
                       TEXT("%s: the state of %s does not fit one message (at most %d bytes); "
                            "it waits until it does"),
                       *DescribePeer(Connection), *Actor->GetName(), MaxMessageBytes);
                Channel.bReportedOversize = true;
            }
            return true;
        }
        Channel.bReportedOversize = false;
        // An update with nothing in it for this peer counts as sent, which brings the shadows up
        // to date without a message. The first state goes even when empty, because the client
        // holds back the actor's play until it comes.
        const bool bSent = (!bInitial && !bWroteAny) || Connection->SendRaw(Writer.GetBytes(), true);
        SettleShadows(Peer, Info, Channel, bSent);
        // If the link refused the message, these marks stay as they were and the changes are
        // written again at the next due update.
        if (bSent)
        {
            Channel.bSentInitial = true;
            MarkChannelSynced(Info, Channel, Params);
        }
        return true;
    }

    static void MarkChannelSynced(const FNetServerActor& Info, FNetActorChannel& Channel, const FRepSendParams& Params)
    {
        Channel.SyncedChangeFrame = Info.LastChangeFrame;
        Channel.bSyncedOwner = Params.bIsOwner;
        Channel.SyncedRole = Params.RemoteRole;
    }

    // Queues the actor's movement for the peer's batch when it differs from what was last sent, or when what was
    // last sent is not known to have arrived: a later batch was acknowledged without it, or the resend timeout
    // passed. Movement goes to simulated proxies only: the owner of an autonomous actor moves it itself.
    void QueueMovement(UNetConnection* Connection, FNetPeerState& Peer, const FNetServerActor& Info,
                       FNetActorChannel& Channel, const FRepSendParams& Params)
    {
        if (!Info.bReplicatesMovement || Params.RemoteRole != ROLE_SimulatedProxy)
        {
            return;
        }
        // Points at the channel's own copy, so an acknowledgement noticed by IsAcknowledged is
        // kept for later frames.
        FNetSentMovement* const Newest = Channel.bHasSentMovement ? &Channel.NewestSentMovement : nullptr;
        bool bSend = !Newest || Newest->State != Info.Movement;
        if (!bSend && !IsAcknowledged(Peer, *Newest))
        {
            const FNetConnectionLink* const Link = Connection->GetLink();
            // A state sent in batch 40 counts as lost once batch 42 is acknowledged and 40 is not;
            // it is then sent again without waiting for the timeout. An actor at rest stops
            // costing anything once its last state is acknowledged.
            const bool bLost =
                Peer.bHasMovementAck && IsNewerMovementSequence(Peer.NewestMovementAck, Newest->Sequence);
            bSend = bLost || (Link && State.Time - Newest->SendTime >= Link->GetResendTimeoutSeconds());
        }
        if (bSend)
        {
            // Holds pointers to the entry and the channel, so the batches have to be written
            // before either is erased.
            State.PendingMovement.Add(TPair<const FNetServerActor*, FNetActorChannel*>(&Info, &Channel));
        }
    }

    // Whether the peer is known to have received the state (remembered once seen, for when the batch's slot is
    // reused).
    static bool IsAcknowledged(const FNetPeerState& Peer, FNetSentMovement& Sent)
    {
        Sent.bAcked = Sent.bAcked || Peer.IsMovementAcked(Sent.Sequence);
        return Sent.bAcked;
    }

    // Writes the queued movement in as few unreliable batches as fit. Each state is written against the newest
    // one the peer acknowledged (as of the batch the peer acknowledged last), or whole when there is none; a
    // connection without a network link (nothing acknowledges) gets whole states, taken as received.
    void SendMovementBatches(UNetConnection* Connection, FNetPeerState& Peer)
    {
        TArray<TPair<const FNetServerActor*, FNetActorChannel*>>& Pending = State.PendingMovement;
        if (Pending.IsEmpty())
        {
            return;
        }
        // Each id is written as the difference from the one before it, so sorting keeps the
        // numbers small: 7, 9 and 12 go as 7, 2 and 3.
        Pending.Sort([](const TPair<const FNetServerActor*, FNetActorChannel*>& A,
                        const TPair<const FNetServerActor*, FNetActorChannel*>& B)
                     { return A.Key->NetId < B.Key->NetId; });
        const bool bAcknowledging = Connection->GetLink() != nullptr;
        const bool bHasBaseline = bAcknowledging && Peer.bHasMovementAck;
        FNetByteWriter& Writer = State.MovementScratch;
        FNetByteWriter Entry(64);
        uint16 Sequence = 0;
        int32 Count = 0;
        uint32 PreviousId = 0;
        const auto Begin = [&]()
        {
            Sequence = Peer.NextMovementSequence++;
            // Claims the ring slot for this sequence. An older batch that used the slot can no
            // longer be acknowledged, which is why a seen acknowledgement is also stored in the
            // sent state.
            Peer.MovementAcks[Sequence % NetMovementAckWindow] = {Sequence, true, false};
            Writer.Reset();
            Writer.WriteUInt8(static_cast<uint8>(ENetDriverMessage::ActorMovement));
            Writer.WriteUInt16(Sequence);
            // Without a baseline the batch names itself; its states are then whole and the reader
            // needs no earlier one.
            Writer.WriteUInt16(bHasBaseline ? Peer.NewestMovementAck : Sequence);
            Writer.WriteUInt16(0);
            Count = 0;
            PreviousId = 0;
        };
        const auto Finish = [&]()
        {
            // The count was written as zero behind one byte of kind and two sequences of two
            // bytes, which puts it at bytes 5 and 6, low byte first. 300 entries are stored as 44
            // and 1.
            Writer.PatchUInt8(5, static_cast<uint8>(Count & 0xFF));
            Writer.PatchUInt8(6, static_cast<uint8>(Count >> 8));
            // The result is not needed: a batch that does not arrive shows as a missing
            // acknowledgement, and QueueMovement queues its states again.
            Connection->SendRaw(Writer.GetBytes(), false);
        };
        Begin();
        for (const auto& [Info, Channel] : Pending)
        {
            const uint32 NetId = Info->NetId;
            const FQuantizedMovement& Movement = Info->Movement;
            // The client looks up its own history with the same batch number from the header, so
            // both sides settle on the same state. One the peer has not acknowledged cannot serve,
            // and the movement is then written whole.
            FNetSentMovement* Baseline =
                bHasBaseline ? Channel->SentMovement.FindAtOrBefore(Peer.NewestMovementAck) : nullptr;
            if (Baseline && !IsAcknowledged(Peer, *Baseline))
            {
                Baseline = nullptr;
            }
            // An entry that does not fit closes the batch and is encoded again, since a new batch
            // counts ids from zero: after id 50, id 53 was written as 3 and now goes as 53. The
            // second pass always ends at the count of zero, as an empty batch cannot be made
            // roomier.
            for (int32 Attempt = 0; Attempt < 2; ++Attempt)
            {
                Entry.Reset();
                Entry.WriteVarInt32(static_cast<int32>(NetId - PreviousId));
                ReplicatedMovement::Write(Entry, Movement, Baseline ? &Baseline->State : nullptr);
                if (Entry.Num() <= Writer.GetRemaining() || Count == 0)
                {
                    break;
                }
                Finish();
                Begin();
            }
            Writer.WriteBytes(Entry.GetData(), Entry.Num());
            ++Count;
            PreviousId = NetId;
            FNetSentMovement Sent;
            Sent.Sequence = Sequence;
            Sent.bAcked = !bAcknowledging;
            Sent.SendTime = State.Time;
            Sent.State = Movement;
            Channel->SentMovement.Push(Sent);
            // QueueMovement compares with this copy, while the history serves for finding
            // baselines.
            Channel->NewestSentMovement = Sent;
            Channel->bHasSentMovement = true;
        }
        // Closes the last batch. It holds at least one entry, because each new batch is begun for
        // an entry that then goes into it.
        Finish();
        Pending.Reset();
    }

    void SendDestroy(UNetConnection* Connection, uint32 NetId)
    {
        FNetByteWriter Writer(16);
        Writer.WriteUInt8(static_cast<uint8>(ENetDriverMessage::DestroyActor));
        Writer.WriteVarUInt32(NetId);
        Connection->SendRaw(Writer.GetBytes(), true);
    }

    // The peer's channel for the actor, or null when the actor is not open to it.
    static FNetActorChannel* FindChannel(FNetPeerState& Peer, const FNetServerActor& Info)
    {
        if (Info.Slot < Peer.ChannelsBySlot.Num())
        {
            FNetActorChannel* const Cached = Peer.ChannelsBySlot[Info.Slot];
            // A slot can pass to another actor, so the id has to agree before the cached pointer
            // is used.
            if (Cached && Cached->NetId == Info.NetId)
            {
                return Cached;
            }
        }
        const auto Found = Peer.Channels.find(Info.NetId);
        if (Found == Peer.Channels.end())
        {
            return nullptr;
        }
        if (Info.Slot >= Peer.ChannelsBySlot.Num())
        {
            Peer.ChannelsBySlot.SetNumZeroed(Info.Slot + 1);
        }
        // Points into Peer.Channels, so whoever erases a channel has to clear this entry first, as
        // ReplicateToPeer does.
        Peer.ChannelsBySlot[Info.Slot] = &Found->second;
        return &Found->second;
    }

    // One connection's share of a server frame: new actors, changed properties, movement and destructions. The
    // actors come prepared for this frame (PrepareFrame), so the same list serves every connection.
    void ReplicateToPeer(UNetConnection* Connection, FNetPeerState& Peer, const TArray<FNetServerActor*>& Actors)
    {
        // Every new actor is announced before any state goes out, so references among them resolve.
        for (const FNetServerActor* Info : Actors)
        {
            AActor* const Actor = Info->LiveActor;
            if (Actor && IsRelevantToPeer(*Info, Connection) && !FindChannel(Peer, *Info))
            {
                // A failed attempt leaves no channel, so the actor is not visited below and is
                // announced again next frame.
                OpenChannel(Connection, Peer, Actor);
            }
        }
        // Placed between opening and visiting: it needs the channels just opened, and the objects
        // it resets are sent again in this same frame.
        ResendWhatNowResolves(Peer);
        // Channels to be closed are collected first, since erasing them during the loops below
        // would break the iteration.
        TArray<uint32> Gone;
        State.PendingMovement.Reset();
        size_t NumVisited = 0;
        const auto Visit = [&](const FNetServerActor& Info, FNetActorChannel& Channel)
        {
            Channel.VisitedFrame = State.ReplicationFrame;
            ++NumVisited;
            AActor* const Actor = Info.LiveActor;
            // Also closes the channel of a player controller whose owning connection has changed,
            // as it is for its owner alone.
            if (!Actor || Actor->IsPendingKillPending() || !IsRelevantToPeer(Info, Connection))
            {
                Gone.Add(Info.NetId);
                return;
            }
            if (SendActorState(Connection, Peer, Info, Channel, false))
            {
                QueueMovement(Connection, Peer, Info, Channel, MakeSendParams(Info, Connection));
            }
        };
        // The channels lie apart in memory: each is fetched a few actors ahead of its visit.
        constexpr int32 FetchAhead = 8;
        const auto Prefetch = [&](int32 Index)
        {
            if (Index < Actors.Num() && Actors[Index]->Slot < Peer.ChannelsBySlot.Num())
            {
                // Only a hint to the processor. A slot without a cached channel is passed over,
                // and FindChannel does the real lookup later.
                if (const FNetActorChannel* const Ahead = Peer.ChannelsBySlot[Actors[Index]->Slot])
                {
                    __builtin_prefetch(Ahead);
                    __builtin_prefetch(reinterpret_cast<const char*>(Ahead) + 64);
                }
            }
        };
        // The main loop fetches eight places ahead, so the first eight have to be fetched here.
        for (int32 Index = 0; Index < FetchAhead; ++Index)
        {
            Prefetch(Index);
        }
        for (int32 Index = 0; Index < Actors.Num(); ++Index)
        {
            Prefetch(Index + FetchAhead);
            const FNetServerActor* const Info = Actors[Index];
            FNetActorChannel* const Channel = FindChannel(Peer, *Info);
            if (Channel && Channel->VisitedFrame != State.ReplicationFrame)
            {
                Visit(*Info, *Channel);
            }
        }
        // Channels of actors outside the frame's list: gone, or no longer gathered but still open.
        if (NumVisited != Peer.Channels.size())
        {
            for (auto& [NetId, Channel] : Peer.Channels)
            {
                if (Channel.VisitedFrame == State.ReplicationFrame)
                {
                    continue;
                }
                AActor* const Actor = Channel.Actor.Get();
                if (!Actor || Actor->IsPendingKillPending())
                {
                    Channel.VisitedFrame = State.ReplicationFrame;
                    Gone.Add(NetId);
                    continue;
                }
                // Prepares an actor the frame's list does not hold but which is still alive. Its
                // channel stays open and goes on getting updates.
                Visit(PrepareActor(Actor), Channel);
            }
        }
        // Has to come before the channels below are erased, because the queued movement points at
        // them.
        SendMovementBatches(Connection, Peer);
        for (uint32 NetId : Gone)
        {
            const auto Found = Peer.Channels.find(NetId);
            if (Found != Peer.Channels.end())
            {
                // Clears the shortcut to this channel before the erase; otherwise FindChannel
                // would read freed memory through it.
                for (FNetActorChannel*& Cached : Peer.ChannelsBySlot)
                {
                    Cached = Cached == &Found->second ? nullptr : Cached;
                }
                Peer.Channels.erase(Found);
            }
            SendDestroy(Connection, NetId);
        }
    }

    // A reference sent while its actor was not open to the peer read as none there; once the actor is open,
    // the object holding it is sent whole again.
    static void ResendWhatNowResolves(FNetPeerState& Peer)
    {
        // Only an actor newly open to the peer can resolve what waits.
        if (!Peer.bAnyWaiting || !Peer.bOpenedSinceWaitCheck)
        {
            return;
        }
        Peer.bOpenedSinceWaitCheck = false;
        // Cleared first and then set again by any object that still waits, so the flag stays exact
        // after the pass.
        Peer.bAnyWaiting = false;
        for (auto& [NetId, Channel] : Peer.Channels)
        {
            for (FNetObjectShadow& Object : Channel.Objects)
            {
                for (const uint32 WaitingId : Object.WaitingFor)
                {
                    if (Peer.Channels.contains(WaitingId))
                    {
                        if (Object.Shadow)
                        {
                            Object.Shadow->Reset();
                        }
                        Object.WaitingFor.Reset();
                        // Resetting the shadow is not enough: with the old frame number
                        // SendActorState would take the channel for up to date and not look at the
                        // object.
                        Channel.SyncedChangeFrame = 0;
                        // The list being walked has just been emptied, so the loop must not go on.
                        // One resolved actor is enough, as the whole object is sent and any
                        // remaining waits are noted again then.
                        break;
                    }
                }
                Peer.bAnyWaiting |= !Object.WaitingFor.IsEmpty();
            }
        }
    }

    // Starts a replication frame: every replicated actor gets its id, then its values and movement are worked
    // out once for all connections.
    void PrepareFrame(TArray<FNetServerActor*>& Out)
    {
        ++State.ReplicationFrame;
        TArray<AActor*> Actors;
        GatherReplicatedActors(Actors);
        // Ids first, so references among actors new this frame already name each other.
        for (AActor* Actor : Actors)
        {
            State.AssignNetId(Actor);
        }
        for (AActor* Actor : Actors)
        {
            // The list points into ServerActors, so no entry may be erased until every connection
            // has been served.
            Out.Add(&PrepareActor(Actor));
        }
    }

    void ServerFlush()
    {
        TArray<FNetServerActor*> Actors;
        PrepareFrame(Actors);
        // Walks a copy, so the loop holds even if the driver's list changes while messages are
        // being sent.
        for (UNetConnection* Connection : TArray<UNetConnection*>(Driver.ClientConnections))
        {
            // A peer gets no actors before its login, because the welcome with the map has to
            // reach it first.
            if (!Connection || !Connection->bLoggedIn || !Connection->IsOpen())
            {
                continue;
            }
            const auto Found = State.Peers.find(Connection);
            if (Found != State.Peers.end())
            {
                ReplicateToPeer(Connection, Found->second, Actors);
            }
        }
        // Runs after all peers are done, since their work uses pointers to the entries that are
        // erased here.
        ForgetStaleActors();
    }

    // Ids of actors that are gone on every peer are let go.
    void ForgetStaleActors()
    {
        // Collected first because ForgetNetId erases from the very map being walked.
        TArray<uint32> Stale;
        for (const auto& [NetId, Object] : State.IdToObject)
        {
            if (!Object.Get())
            {
                Stale.Add(NetId);
            }
        }
        for (uint32 NetId : Stale)
        {
            State.ForgetNetId(NetId);
            const auto Found = State.ServerActors.find(NetId);
            if (Found != State.ServerActors.end())
            {
                if (Found->second.Slot != INDEX_NONE)
                {
                    // The slot is given back before the entry that holds its number goes.
                    State.FreeServerActorSlots.Add(Found->second.Slot);
                }
                State.ServerActors.erase(Found);
            }
        }
    }

    // Messages in --------------------------------------------------------------------------------------------------

    void DispatchMessages(UNetConnection* Connection)
    {
        FNetConnectionLink* Link = Connection->GetLink();
        FNetReceivedMessage Message;
        while (Link && Link->ReceiveMessage(Message))
        {
            HandleMessage(Connection, Message);
            // The link is read again after each message, since handling one may close the
            // connection or detach the link.
            Link = Connection->GetLink();
            if (!Connection->IsOpen())
            {
                break;
            }
        }
    }

    void HandleMessage(UNetConnection* Connection, const FNetReceivedMessage& Message)
    {
        FNetByteReader Reader(Message.Data);
        const ENetDriverMessage Kind = static_cast<ENetDriverMessage>(Reader.ReadUInt8());
        const bool bServer = Driver.IsServer();
        if (Reader.IsError())
        {
            CloseMalformed(Connection, TEXT("message"), TEXT("empty message"));
            return;
        }
        if (bServer)
        {
            // A client may send just these four kinds, and all but the hello need a login. A kind
            // that is not allowed breaks out of the switch to the shared close below.
            switch (Kind)
            {
            case ENetDriverMessage::Hello:
                HandleHello(Connection, Reader);
                return;
            case ENetDriverMessage::RemoteCall:
                if (Connection->bLoggedIn)
                {
                    HandleRemoteCall(Connection, Reader);
                    return;
                }
                break;
            case ENetDriverMessage::Movement:
                if (Connection->bLoggedIn)
                {
                    HandleMovement(Connection, Reader, Message.bReliable);
                    return;
                }
                break;
            case ENetDriverMessage::ActorMovementAck:
                if (Connection->bLoggedIn)
                {
                    HandleActorMovementAck(Connection, Reader);
                    return;
                }
                break;
            default:
                break;
            }
            CloseMalformed(
                Connection, TEXT("message"),
                FString::Printf(TEXT("message kind %d is not accepted from a client"), static_cast<int32>(Kind)));
            return;
        }
        switch (Kind)
        {
        case ENetDriverMessage::Welcome:
            HandleWelcome(Connection, Reader);
            return;
        case ENetDriverMessage::SpawnActor:
            HandleSpawn(Connection, Reader);
            return;
        case ENetDriverMessage::ActorState:
            HandleActorState(Connection, Reader);
            return;
        case ENetDriverMessage::DestroyActor:
            HandleDestroy(Connection, Reader);
            return;
        case ENetDriverMessage::ActorRole:
            HandleActorRole(Connection, Reader);
            return;
        case ENetDriverMessage::ActorMovement:
            HandleActorMovement(Connection, Reader);
            return;
        case ENetDriverMessage::RemoteCall:
            HandleRemoteCall(Connection, Reader);
            return;
        case ENetDriverMessage::Movement:
        case ENetDriverMessage::MovementCorrection:
            HandleMovement(Connection, Reader, Message.bReliable);
            return;
        default:
            CloseMalformed(Connection, TEXT("message"),
                           FString::Printf(TEXT("unknown message kind %d"), static_cast<int32>(Kind)));
            return;
        }
    }

    // Client ---------------------------------------------------------------------------------------------------------

    void HandleWelcome(UNetConnection* Connection, FNetByteReader& Reader)
    {
        FString MapURL;
        FString GameModePath;
        if (!Reader.ReadStringUtf8(MapURL, MaxPathBytes) || !Reader.ReadStringUtf8(GameModePath, MaxPathBytes) ||
            !Reader.AtEnd() || State.bWelcomed)
        {
            CloseMalformed(Connection, TEXT("welcome"), TEXT("malformed or repeated welcome"));
            return;
        }
        // Set before the map is loaded, so a second welcome is refused even if this load fails.
        State.bWelcomed = true;
        FString Error;
        UWorld* NewWorld = nullptr;
        if (Driver.ClientMapLoader)
        {
            NewWorld = Driver.ClientMapLoader(MapURL, GameModePath, Error);
        }
        else if (Driver.World && Driver.World->GetGameInstance())
        {
            UGameInstance* const GameInstance = Driver.World->GetGameInstance();
            // The net mode is set before the load, so the new world comes up as a client's.
            GameInstance->SetNetMode(NM_Client);
            if (GameInstance->LoadMap(MapURL, Error))
            {
                NewWorld = GameInstance->GetWorld();
            }
        }
        else
        {
            Error = TEXT("no world to load the map into");
        }
        if (!NewWorld)
        {
            UE_LOG(LogNet, Error, TEXT("Cannot load the server's map %s: %s"), *MapURL, *Error);
            Connection->Close(FString(TEXT("cannot load the map: ")) + Error);
            return;
        }
        // World and driver have to know each other before more messages are handled: the world
        // leads an actor's remote calls to the driver, and the driver puts spawned actors into the
        // world.
        NewWorld->NetDriver = &Driver;
        Driver.SetWorld(NewWorld);
        Connection->bLoggedIn = true;
        UE_LOG(LogNet, Log, TEXT("Welcomed to %s (%s)"), *MapURL, *GameModePath);
    }

    AActor* FindClientActor(uint32 NetId) const
    {
        const auto Found = State.ClientActors.find(NetId);
        return Found == State.ClientActors.end() ? nullptr : Found->second.Actor.Get();
    }

    void HandleSpawn(UNetConnection* Connection, FNetByteReader& Reader)
    {
        // Reads in the order OpenChannel writes. The role byte is read even after a failure, which
        // does no harm because the whole message is then refused.
        const uint32 NetId = Reader.ReadVarUInt32();
        FNetObjectRef ClassRef;
        FString Error;
        FString Name;
        FVector Location;
        FRotator Rotation;
        FNetObjectRef ParentRef;
        const bool bRead = NetObjectReference::Read(Reader, FNetObjectRefLimits(), ClassRef, Error) &&
                           Reader.ReadStringUtf8(Name, MaxPathBytes) && ReadVector(Reader, Location) &&
                           ReadRotator(Reader, Rotation);
        const uint8 RoleByte = Reader.ReadUInt8();
        const bool bParentRead = bRead && NetObjectReference::Read(Reader, FNetObjectRefLimits(), ParentRef, Error);
        // Id zero stands for no object and cannot name an actor. The two proxy roles are all that
        // a server hands out, so a copy here cannot be given authority.
        if (!bParentRead || !Reader.AtEnd() || NetId == 0 ||
            (RoleByte != ROLE_SimulatedProxy && RoleByte != ROLE_AutonomousProxy))
        {
            CloseMalformed(Connection, TEXT("actor spawn"), Error.IsEmpty() ? FString(TEXT("malformed")) : Error);
            return;
        }
        UWorld* const World = Driver.World;
        // An id whose actor is alive here already keeps it; a repeated spawn is ignored.
        if (!World || FindClientActor(NetId))
        {
            return;
        }
        bool bPending = false;
        UClass* const Class = Cast<UClass>(NetObjectReference::Resolve(ClassRef, &State, bPending));
        // An unknown class costs this one actor, not the connection. Later states for its id find
        // no actor and are read past.
        if (!Class || !Class->IsChildOf(AActor::StaticClass()))
        {
            UE_LOG(LogNet, Warning, TEXT("Actor #%u: class %s is unknown here"), NetId, *ClassRef.ToString());
            return;
        }
        const ENetRole Role = static_cast<ENetRole>(RoleByte);
        FNetClientActor Record;

        // An actor the map placed on both machines is the same actor: it keeps its copy here.
        AActor* Actor = nullptr;
        // Looks the name up without adding it to the name table. A name this machine does not know
        // gives none, so no existing actor can match it.
        const FName ActorName(*Name, FNAME_Find);
        if (World->PersistentLevel && !ActorName.IsNone())
        {
            AActor* const Existing =
                Cast<AActor>(StaticFindObjectFast(AActor::StaticClass(), World->PersistentLevel, ActorName));
            // The class has to agree and the actor must not yet stand for another id, or two
            // server actors would share one copy.
            if (Existing && Existing->GetClass() == Class && State.GetNetIdForObject(Existing) == 0)
            {
                Actor = Existing;
                Record.bAwaitingInitialState = false;
            }
        }
        if (!Actor)
        {
            FActorSpawnParameters Params;
            Params.bRemoteOwned = true;
            Params.bDeferConstruction = true;
            Params.bNoFail = true;
            // The server's name is used if it is free here. If something else holds it, the actor
            // gets a name of its own, and messages still find it by id.
            if (!ActorName.IsNone() && !StaticFindObjectFast(nullptr, World->PersistentLevel, ActorName))
            {
                Params.Name = ActorName;
            }
            Actor = World->SpawnActor(Class, &Location, &Rotation, Params);
            if (!Actor)
            {
                UE_LOG(LogNet, Warning, TEXT("Actor #%u of %s could not be spawned"), NetId, *Class->GetName());
                return;
            }
            // Play begins once the initial state is in, so the construction runs without it.
            const bool bBegunPlay = World->bBegunPlay;
            // Turned off just for the construction and put back straight after, so other actors
            // are not affected.
            World->bBegunPlay = false;
            Actor->FinishSpawning(FTransform(Rotation, Location), false);
            World->bBegunPlay = bBegunPlay;
        }
        Actor->SetRole(Role);
        // Seen from a client the roles are swapped: the server at the other end holds the
        // authority.
        Actor->SetRemoteRoleForBackwardsCompat(ROLE_Authority);
        Record.Actor = Actor;
        // The record and both id maps are filled before the parent is resolved, so anything that
        // code does with the new actor already finds its id.
        State.ClientActors[NetId] = Record;
        State.IdToObject[NetId] = Actor;
        State.ObjectToId[Actor] = NetId;

        if (!ParentRef.IsNull())
        {
            bool bParentPending = false;
            if (UChildActorComponent* const Parent =
                    Cast<UChildActorComponent>(NetObjectReference::Resolve(ParentRef, &State, bParentPending)))
            {
                Parent->SetChildActorFromReplication(Actor);
            }
        }
    }

    bool ReceiveBlock(UNetConnection* Connection, UObject* Object, FNetByteReader& Reader,
                      TArray<TPair<UObject*, FRepReceiveResult>>& Notifies)
    {
        TArray<uint8> Block;
        // The block is taken off the reader before the object is looked at, so the blocks after it
        // stay aligned even when this object does not exist here.
        if (!Reader.ReadByteArray(Block, MaxMessageBytes))
        {
            CloseMalformed(Connection, TEXT("actor state"), TEXT("truncated property block"));
            return false;
        }
        if (Block.IsEmpty() || !Object)
        {
            return true;
        }
        const FRepLayout& Layout = State.Layouts.GetLayout(Object->GetClass());
        FNetByteReader BlockReader(Block);
        FNetPropertySerializer Serializer(&State);
        FRepReceiveResult Result;
        if (!Layout.ReceiveProperties(Object, BlockReader, Serializer, Result))
        {
            CloseMalformed(Connection, Object->GetName(), Result.Error);
            return false;
        }
        // The notifications are only collected; HandleActorState calls them when the whole message
        // has been applied.
        Notifies.Add(TPair<UObject*, FRepReceiveResult>(Object, std::move(Result)));
        return true;
    }

    void HandleActorState(UNetConnection* Connection, FNetByteReader& Reader)
    {
        const uint32 NetId = Reader.ReadVarUInt32();
        const bool bInitial = Reader.ReadBool();
        const auto Found = State.ClientActors.find(NetId);
        AActor* const Actor = Found == State.ClientActors.end() ? nullptr : Found->second.Actor.Get();
        // Saved before the blocks are applied, as they may overwrite the actor's role; it is put
        // back further down.
        const ENetRole Role = Actor ? Actor->GetLocalRole() : ROLE_None;
        TArray<TPair<UObject*, FRepReceiveResult>> Notifies;
        if (!ReceiveBlock(Connection, Actor, Reader, Notifies))
        {
            return;
        }
        const uint32 NumComponents = Reader.ReadVarUInt32();
        if (Reader.IsError() || NumComponents > static_cast<uint32>(MaxComponentBlocks))
        {
            CloseMalformed(Connection, TEXT("actor state"), TEXT("malformed component list"));
            return;
        }
        for (uint32 Index = 0; Index < NumComponents; ++Index)
        {
            FString ComponentName;
            if (!Reader.ReadStringUtf8(ComponentName, MaxPathBytes))
            {
                CloseMalformed(Connection, TEXT("actor state"), TEXT("malformed component name"));
                return;
            }
            UObject* Component = nullptr;
            const FName Name(*ComponentName, FNAME_Find);
            if (Actor && !Name.IsNone())
            {
                // A component missing here gives null, and its block is then skipped.
                Component = StaticFindObjectFast(UActorComponent::StaticClass(), Actor, Name);
            }
            if (!ReceiveBlock(Connection, Component, Reader, Notifies))
            {
                return;
            }
        }
        if (Reader.IsError() || !Reader.AtEnd())
        {
            CloseMalformed(Connection, TEXT("actor state"), TEXT("malformed message"));
            return;
        }
        if (!Actor)
        {
            return;
        }
        // The server's roles arrive as its own; this machine's stay.
        Actor->SetRole(Role);
        Actor->SetRemoteRoleForBackwardsCompat(ROLE_Authority);
        (void)bInitial;
        FNetClientActor& Record = Found->second;
        // By now the actor and all its components have their new values, so a notification does
        // not see half an update. One of them may destroy a later object, hence the check each
        // time.
        for (const auto& [Object, Result] : Notifies)
        {
            if (Object && !Object->IsPendingKill())
            {
                State.Layouts.GetLayout(Object->GetClass()).CallRepNotifies(Object, Result);
            }
        }
        if (Record.bAwaitingInitialState)
        {
            Record.bAwaitingInitialState = false;
            // The controller gets its player before play begins, so its BeginPlay already finds
            // one.
            AdoptOwnController(Actor);
            if (Driver.World && Driver.World->HasBegunPlay() && !Actor->IsPendingKillPending())
            {
                Actor->DispatchBeginPlay();
            }
        }
        // Pawn and controller may arrive in either order, so the pawn is tried both when its own
        // state comes and when its controller's does.
        RestartOwnPawn(Cast<APawn>(Actor));
        if (const APlayerController* const Controller = Cast<APlayerController>(Actor))
        {
            RestartOwnPawn(Controller->GetPawn());
        }
    }

    // The actor's role here changed with its owner chain on the server. A pawn that becomes this player's own
    // takes its input and predicts its movement from here on; one that stops being it drops its input and
    // follows the server's movement again.
    void HandleActorRole(UNetConnection* Connection, FNetByteReader& Reader)
    {
        const uint32 NetId = Reader.ReadVarUInt32();
        const uint8 RoleByte = Reader.ReadUInt8();
        // As with a spawn, only the two proxy roles are accepted. An actor that is unknown here is
        // no error and is ignored below.
        if (Reader.IsError() || !Reader.AtEnd() || NetId == 0 ||
            (RoleByte != ROLE_SimulatedProxy && RoleByte != ROLE_AutonomousProxy))
        {
            CloseMalformed(Connection, TEXT("actor role"), TEXT("malformed message"));
            return;
        }
        const auto Found = State.ClientActors.find(NetId);
        AActor* const Actor = Found == State.ClientActors.end() ? nullptr : Found->second.Actor.Get();
        const ENetRole Role = static_cast<ENetRole>(RoleByte);
        if (!Actor || Actor->GetLocalRole() == Role)
        {
            return;
        }
        Actor->SetRole(Role);
        FNetClientActor& Record = Found->second;
        // A simulated proxy again is placed by the next replicated movement, not eased towards an old one.
        Record.bHasMovementTarget = false;
        APawn* const Pawn = Cast<APawn>(Actor);
        if (Role == ROLE_AutonomousProxy)
        {
            RestartOwnPawn(Pawn);
            return;
        }
        // Lets the pawn be restarted if it becomes this player's own again.
        Record.bRestarted = false;
        if (Pawn)
        {
            Pawn->DestroyPlayerInputComponent();
            Pawn->ConsumeMovementInputVector();
        }
    }

    // The pawn this client's player controls gets its input once, whichever of pawn and controller came last.
    void RestartOwnPawn(APawn* Pawn)
    {
        // The state of the pawn or of its controller may bring the last missing piece, so this is
        // called on each of them and returns quietly until role, play, controller and player are
        // all in place.
        if (!Pawn || Pawn->GetLocalRole() != ROLE_AutonomousProxy || !Pawn->HasActorBegunPlay())
        {
            return;
        }
        const uint32 NetId = State.GetNetIdForObject(Pawn);
        const auto Found = State.ClientActors.find(NetId);
        if (Found == State.ClientActors.end() || Found->second.bRestarted)
        {
            return;
        }
        const APlayerController* const Controller = Cast<APlayerController>(Pawn->GetController());
        if (Controller && Controller->IsLocalPlayerController() && Controller->GetPlayer())
        {
            // Set before the call, so that a restart reached again from inside PawnClientRestart
            // does not run twice.
            Found->second.bRestarted = true;
            Pawn->PawnClientRestart();
        }
    }

    // This client's own controller plays for its first local player.
    void AdoptOwnController(AActor* Actor)
    {
        APlayerController* const Controller = Cast<APlayerController>(Actor);
        // Only the controller that is autonomous here belongs to this client. One that has a
        // player keeps it.
        if (!Controller || Controller->GetLocalRole() != ROLE_AutonomousProxy || Controller->GetPlayer())
        {
            return;
        }
        UGameInstance* const GameInstance = Driver.World ? Driver.World->GetGameInstance() : nullptr;
        ULocalPlayer* const LocalPlayer = GameInstance ? GameInstance->GetFirstGamePlayer() : nullptr;
        if (LocalPlayer)
        {
            Controller->SetPlayer(LocalPlayer);
        }
    }

    void HandleDestroy(UNetConnection* Connection, FNetByteReader& Reader)
    {
        const uint32 NetId = Reader.ReadVarUInt32();
        if (Reader.IsError() || !Reader.AtEnd())
        {
            CloseMalformed(Connection, TEXT("actor destruction"), TEXT("malformed message"));
            return;
        }
        // The actor is looked up first, because the two lines that follow remove what leads to it.
        // An id unknown here changes nothing.
        AActor* const Actor = FindClientActor(NetId);
        State.ClientActors.erase(NetId);
        State.ForgetNetId(NetId);
        if (Actor && Driver.World && !Actor->IsPendingKillPending())
        {
            Driver.World->DestroyActor(Actor, true);
        }
    }

    // A batch of movement states for the actors this client watches. Each state is read against the one this
    // client holds as of the batch the server names as the baseline, and becomes the target when its batch is
    // newer than the one last applied; a state that needs a baseline this client does not hold is dropped.
    void HandleActorMovement(UNetConnection* Connection, FNetByteReader& Reader)
    {
        const uint16 Sequence = Reader.ReadUInt16();
        const uint16 BaselineSequence = Reader.ReadUInt16();
        const uint16 Count = Reader.ReadUInt16();
        uint32 NetId = 0;
        for (int32 Index = 0; Index < Count && !Reader.IsError(); ++Index)
        {
            // The differences are added up for unknown actors too, as the next id builds on this
            // one. With 7, 2 and 3 the ids are 7, 9 and 12.
            NetId += static_cast<uint32>(Reader.ReadVarInt32());
            const auto Found = State.ClientActors.find(NetId);
            FNetClientActor* const Record = Found == State.ClientActors.end() ? nullptr : &Found->second;
            const FNetReceivedMovement* const Baseline =
                Record ? Record->ReceivedMovement.FindAtOrBefore(BaselineSequence) : nullptr;
            FQuantizedMovement Movement;
            bool bRelative = false;
            // The read comes first in the condition, so an entry's bytes are consumed even when
            // there is no record to apply them to.
            if (!ReplicatedMovement::Read(Reader, Baseline ? &Baseline->State : nullptr, Movement, bRelative) ||
                !Record || (bRelative && !Baseline))
            {
                continue;
            }
            // Newest wins: a state from an older batch than the one applied is dropped.
            if (Record->bHasAppliedMovement && !IsNewerMovementSequence(Sequence, Record->AppliedMovementSequence))
            {
                continue;
            }
            Record->ReceivedMovement.Push({Sequence, Movement});
            Record->bHasAppliedMovement = true;
            Record->AppliedMovementSequence = Sequence;
            ApplyMovementTarget(*Record, Movement);
        }
        if (Reader.IsError() || !Reader.AtEnd())
        {
            CloseMalformed(Connection, TEXT("actor movement"), TEXT("malformed movement batch"));
            return;
        }
        // Reached only when the whole batch was well formed, so the server is not told of one that
        // could not be read.
        NoteMovementBatch(Sequence);
    }

    void ApplyMovementTarget(FNetClientActor& Record, const FQuantizedMovement& Movement)
    {
        AActor* const Actor = Record.Actor.Get();
        if (!Actor)
        {
            return;
        }
        // The first state places the actor; later ones are eased towards.
        if (!Record.bHasMovementTarget)
        {
            Actor->SetActorLocationAndRotation(Movement.GetLocation(), Movement.GetRotation());
        }
        Record.bHasMovementTarget = true;
        Record.TargetLocation = Movement.GetLocation();
        Record.TargetRotation = Movement.GetRotation();
        // Kept for InterpolateSimulatedProxies, which hands it to the root component each tick.
        Record.Velocity = Movement.GetVelocity();
    }

    // Remembers the batch for the acknowledgement: the newest sequence and, per bit, the 32 before it.
    void NoteMovementBatch(uint16 Sequence)
    {
        State.bMovementAckPending = true;
        if (!State.bHasMovementBatch)
        {
            State.bHasMovementBatch = true;
            State.NewestMovementBatch = Sequence;
            State.MovementBatchBits = 0;
            return;
        }
        if (IsNewerMovementSequence(Sequence, State.NewestMovementBatch))
        {
            // With 100 as the newest and bit 0 set for 99, batch 103 shifts by 3: 99 moves to bit
            // 3 and 100 gets bit 2. A shift of exactly 32 is handled apart, since shifting a
            // 32-bit value by its full width is undefined; beyond 32 nothing remains.
            const uint32 Shift = static_cast<uint16>(Sequence - State.NewestMovementBatch);
            State.MovementBatchBits =
                Shift > 32 ? 0 : ((Shift == 32 ? 0 : State.MovementBatchBits << Shift) | (1u << (Shift - 1)));
            State.NewestMovementBatch = Sequence;
            return;
        }
        // The subtraction in 16 bits survives the wrap: with 2 as the newest, 65535 is 3 behind
        // and sets bit 2. A repeat of the newest is 0 behind and sets none.
        const uint32 Behind = static_cast<uint16>(State.NewestMovementBatch - Sequence);
        if (Behind >= 1 && Behind <= 32)
        {
            State.MovementBatchBits |= 1u << (Behind - 1);
        }
    }

    void SendMovementAck()
    {
        UNetConnection* const Connection = Driver.ServerConnection;
        if (!State.bMovementAckPending || !Connection || !Connection->IsOpen())
        {
            return;
        }
        FNetByteWriter Writer(8);
        Writer.WriteUInt8(static_cast<uint8>(ENetDriverMessage::ActorMovementAck));
        Writer.WriteUInt16(State.NewestMovementBatch);
        Writer.WriteUInt32(State.MovementBatchBits);
        // Stays pending when the message could not be sent, so the next flush tries again. One
        // acknowledgement covers all batches received since the last.
        State.bMovementAckPending = !Connection->SendRaw(Writer.GetBytes(), false);
    }

    // Server: which movement batches the client received. Sequences this server never sent are ignored.
    void HandleActorMovementAck(UNetConnection* Connection, FNetByteReader& Reader)
    {
        const uint16 Newest = Reader.ReadUInt16();
        const uint32 Bits = Reader.ReadUInt32();
        if (Reader.IsError() || !Reader.AtEnd())
        {
            CloseMalformed(Connection, TEXT("movement acknowledgement"), TEXT("malformed message"));
            return;
        }
        const auto Found = State.Peers.find(Connection);
        if (Found == State.Peers.end())
        {
            return;
        }
        FNetPeerState& Peer = Found->second;
        for (uint32 Back = 0; Back <= 32; ++Back)
        {
            // Back 0 is the newest batch itself and has no bit; bit 0 stands for the one before
            // it, and bit 31 for the one 32 back.
            if (Back > 0 && !(Bits & (1u << (Back - 1))))
            {
                continue;
            }
            const uint16 Sequence = static_cast<uint16>(Newest - Back);
            FNetPeerState::FMovementAckSlot& Slot = Peer.MovementAcks[Sequence % NetMovementAckWindow];
            // The ring slot may have passed to a later batch by now, so the sequence has to agree
            // before it is marked.
            if (!Slot.bSent || Slot.Sequence != Sequence)
            {
                continue;
            }
            Slot.bAcked = true;
            // Going from newest to oldest, the first match sets the value. An acknowledgement that
            // arrives late does not lower it, so the baseline moves forward only.
            if (!Peer.bHasMovementAck || IsNewerMovementSequence(Sequence, Peer.NewestMovementAck))
            {
                Peer.bHasMovementAck = true;
                Peer.NewestMovementAck = Sequence;
            }
        }
    }

    void InterpolateSimulatedProxies(float DeltaSeconds)
    {
        // At 0.016 s a frame Alpha is 0.32, so a proxy 100 units behind is 68 behind after it.
        // From 0.05 s on Alpha is 1 and the proxy reaches its target at once.
        const float Alpha = FMath::Clamp(DeltaSeconds * SimulatedInterpolationSpeed, 0.0f, 1.0f);
        for (auto& [NetId, Record] : State.ClientActors)
        {
            AActor* const Actor = Record.Actor.Get();
            if (!Actor || !Record.bHasMovementTarget || Actor->GetLocalRole() != ROLE_SimulatedProxy)
            {
                continue;
            }
            const FVector Current = Actor->GetActorLocation();
            const FVector Next = Current + (Record.TargetLocation - Current) * Alpha;
            // The location is eased, while the rotation is taken over as it is.
            Actor->SetActorLocationAndRotation(Next, Record.TargetRotation);
            if (USceneComponent* const Root = Actor->GetRootComponent())
            {
                Root->ComponentVelocity = Record.Velocity;
            }
        }
    }

    // Remote calls -------------------------------------------------------------------------------------------------

    bool TakeCallToken(UNetConnection* Connection)
    {
        // A connection without peer state is not counted, and its calls pass.
        const auto Found = State.Peers.find(Connection);
        if (Found == State.Peers.end())
        {
            return true;
        }
        FNetPeerState& Peer = Found->second;
        // Refills by elapsed time and caps at one second's worth: 0.01 s returns 20 tokens, and a
        // long silence saves up no more than 2000. Time moves once per tick, so all calls handled
        // in one tick draw on the same refill.
        Peer.CallTokens = FMath::Min(MaxRemoteCallsPerSecond,
                                     Peer.CallTokens + (State.Time - Peer.CallRefillTime) * MaxRemoteCallsPerSecond);
        Peer.CallRefillTime = State.Time;
        if (Peer.CallTokens < 1.0)
        {
            return false;
        }
        Peer.CallTokens -= 1.0;
        return true;
    }

    void HandleRemoteCall(UNetConnection* Connection, FNetByteReader& Reader)
    {
        const bool bServer = Driver.IsServer();
        // The token is taken before anything is parsed, so calls that turn out to be unknown or
        // not allowed count as well. A client does not limit its server.
        if (bServer && !TakeCallToken(Connection))
        {
            CloseMalformed(Connection, TEXT("remote calls"),
                           FString::Printf(TEXT("remote call rate limit exceeded: more than %d calls per second"),
                                           static_cast<int32>(MaxRemoteCallsPerSecond)));
            return;
        }
        FNetObjectRef TargetRef;
        FString Error;
        FString FunctionName;
        if (!NetObjectReference::Read(Reader, FNetObjectRefLimits(), TargetRef, Error) ||
            !Reader.ReadStringUtf8(FunctionName, MaxPathBytes))
        {
            CloseMalformed(Connection, TEXT("remote call"), Error.IsEmpty() ? FString(TEXT("malformed")) : Error);
            return;
        }
        bool bPending = false;
        UObject* const Target = NetObjectReference::Resolve(TargetRef, &State, bPending);
        const FName Name(*FunctionName, FNAME_Find);
        UFunction* const Function = Target && !Name.IsNone() ? Target->FindFunction(Name) : nullptr;
        AActor* Actor = Cast<AActor>(Target);
        // Ownership belongs to actors, so a component's call is judged by its owner.
        if (!Actor)
        {
            if (UActorComponent* const Component = Cast<UActorComponent>(Target))
            {
                Actor = Component->GetOwner();
            }
        }
        if (!Target || !Function || !Actor)
        {
            // The object may have gone in the meantime; that is no fault of the peer.
            UE_LOG(LogNet, Verbose, TEXT("%s: remote call %s on %s: no such object or function here"),
                   *DescribePeer(Connection), *FunctionName, *TargetRef.ToString());
            return;
        }
        const uint32 Flags = Function->FunctionFlags;
        const FString What = FString::Printf(TEXT("%s.%s"), *Target->GetName(), *FunctionName);
        if (bServer)
        {
            // A client asking for a function that is not a server call closes the connection,
            // whereas the ownership check below only drops the call, since the owner may have
            // changed while it travelled.
            if (!(Flags & FUNC_NetServer))
            {
                CloseMalformed(Connection, What, TEXT("not a server call"));
                return;
            }
            if (Driver.GetOwningConnection(Actor) != Connection)
            {
                UE_LOG(LogNet, Warning, TEXT("%s: server call %s dropped: the connection does not own %s"),
                       *DescribePeer(Connection), *What, *Actor->GetName());
                return;
            }
        }
        else if (!(Flags & (FUNC_NetClient | FUNC_NetMulticast)))
        {
            CloseMalformed(Connection, What, TEXT("not a client or multicast call"));
            return;
        }

        // Holds the arguments until this method ends, so they are still there while the function
        // runs.
        FParmsOnScope Parms(Function);
        FNetPropertySerializer Serializer(&State);
        // Floats that are not finite are refused on the server, where the arguments come from a
        // client.
        Serializer.SetRequireFiniteFloats(bServer);
        if (!FNetRemoteCallParameters::Read(Function, Parms.GetParms(), Serializer, Reader, Error) || !Reader.AtEnd())
        {
            UE_LOG(LogNet, Warning, TEXT("%s: malformed remote call %s on %s: %s; closing the connection"),
                   *DescribePeer(Connection), *FunctionName, *Target->GetName(),
                   Error.IsEmpty() ? TEXT("trailing bytes") : *Error);
            Connection->Close(FString(TEXT("malformed remote call: ")) + Error);
            return;
        }

        // Lets the validation handler know whom to close. On a client it stays null, and a failure
        // is only logged.
        State.CallingConnection = bServer ? Connection : nullptr;
        State.bCallValidationFailed = false;
        // The handler captures this object, which lives on the caller's stack, so the previous one
        // has to be put back before returning. Doing so also keeps a handler that was set further
        // out.
        FRemoteCallValidationFailedHandler Previous = SetRemoteCallValidationFailedHandler(
            [this](const TCHAR* Reason)
            {
                State.bCallValidationFailed = true;
                UE_LOG(LogNet, Warning, TEXT("%s: %s failed; closing the connection"),
                       *DescribePeer(State.CallingConnection), Reason);
                if (State.CallingConnection)
                {
                    State.CallingConnection->Close(FString(Reason));
                }
            });
        Target->InvokeFunctionLocally(Function, Parms.GetParms());
        SetRemoteCallValidationFailedHandler(std::move(Previous));
        State.CallingConnection = nullptr;
    }

    void SendRemoteCall(UNetConnection* Connection, UObject* Target, UFunction* Function, void* Parms)
    {
        if (!Connection || !Connection->IsOpen())
        {
            return;
        }
        FNetPeerState* Peer = nullptr;
        // The server first makes sure the client has the actor and its first state. A client needs
        // no such step and sends the call straight away.
        if (Driver.IsServer())
        {
            const auto Found = State.Peers.find(Connection);
            if (Found == State.Peers.end())
            {
                return;
            }
            Peer = &Found->second;
            AActor* Actor = Cast<AActor>(Target);
            if (!Actor)
            {
                if (UActorComponent* const Component = Cast<UActorComponent>(Target))
                {
                    Actor = Component->GetOwner();
                }
            }
            // The call must not overtake the actor it is for.
            if (!Actor || !OpenChannel(Connection, *Peer, Actor))
            {
                return;
            }
            FNetActorChannel& Channel = Peer->Channels[State.AssignNetId(Actor)];
            if (!Channel.bSentInitial)
            {
                // Normally the first state waits for the next flush; here it is forced out so the
                // actor is filled in before the call.
                SendActorState(Connection, State.AssignNetId(Actor), Channel, true);
            }
        }
        FNetByteWriter Writer(MaxMessageBytes);
        Writer.WriteUInt8(static_cast<uint8>(ENetDriverMessage::RemoteCall));
        bool bReferable = false;
        NetObjectReference::Write(Writer,
                                  NetObjectReference::MakeReference(Target, &State, FNetObjectRefLimits(), bReferable));
        Writer.WriteStringUtf8(Function->GetName());
        FNetPropertySerializer Serializer(&State);
        FString Error;
        const bool bWritten = FNetRemoteCallParameters::Write(Function, Parms, Serializer, Writer, Error);
        // A target the peer cannot be told of, or arguments that do not fit, cost this one call;
        // the connection stays open.
        if (!bReferable || !bWritten || Writer.IsError())
        {
            UE_LOG(LogNet, Warning, TEXT("%s: remote call %s on %s not sent: %s"), *DescribePeer(Connection),
                   *Function->GetName(), *Target->GetName(), bReferable ? *Error : TEXT("the object cannot be named"));
            return;
        }
        const bool bReliable = (Function->FunctionFlags & FUNC_NetReliable) != 0;
        // Only a reliable call that could not be queued is worth a warning, since an unreliable
        // one may get lost anyway.
        if (!Connection->SendRaw(Writer.GetBytes(), bReliable) && bReliable)
        {
            UE_LOG(LogNet, Warning, TEXT("%s: reliable remote call %s could not be queued"), *DescribePeer(Connection),
                   *Function->GetName());
        }
    }

    // The payload is not read here: the handler registered for the actor's class, or for its
    // nearest base, makes sense of the bytes. Without a handler the message is ignored.
    void HandleMovement(UNetConnection* Connection, FNetByteReader& Reader, bool bReliable)
    {
        const uint32 NetId = Reader.ReadVarUInt32();
        TArray<uint8> Bytes;
        if (Reader.IsError() || !Reader.ReadByteArray(Bytes, MaxMessageBytes) || !Reader.AtEnd())
        {
            CloseMalformed(Connection, TEXT("movement"), TEXT("malformed movement message"));
            return;
        }
        AActor* const Actor = Cast<AActor>(State.GetObjectFromNetId(NetId));
        if (!Actor)
        {
            return;
        }
        // On the server only the connection that owns an actor may move it. On a client the
        // message comes from the server and needs no such check.
        if (Driver.IsServer() && Driver.GetOwningConnection(Actor) != Connection)
        {
            UE_LOG(LogNet, Warning, TEXT("%s: movement for %s dropped: the connection does not own it"),
                   *DescribePeer(Connection), *Actor->GetName());
            return;
        }
        if (const FNetMovementHandler* const Handler = FindMovementHandler(Actor->GetClass()))
        {
            (*Handler)(Connection, Actor, Bytes, bReliable);
        }
    }

    UNetDriver& Driver;
    FNetDriverState& State;
};
} // namespace NetDriverPrivate

using NetDriverPrivate::FDriverLogic;

// UNetDriver ---------------------------------------------------------------------------------------------------------

UNetDriver::UNetDriver() : State(MakeUnique<FNetDriverState>(*this)) {}

// Defined here, where FNetDriverState is a complete type, as destroying the unique pointer
// requires.
UNetDriver::~UNetDriver() = default;

void UNetDriver::SetWorld(UWorld* InWorld)
{
    World = InWorld;
}

// Depends on the endpoint alone, so it is false before InitListen and after Shutdown. A driver
// that was not started is treated as a client.
bool UNetDriver::IsServer() const
{
    return State->ServerEndpoint.IsValid();
}

bool UNetDriver::InitListen(INetTransport& Transport, FString& OutError)
{
    if (State->ServerEndpoint || State->ClientEndpoint)
    {
        OutError = TEXT("the net driver is already running");
        return false;
    }
    // Only the address is kept, so the transport has to live at least as long as the driver runs.
    State->Transport = &Transport;
    State->ServerEndpoint = MakeUnique<FNetServerEndpoint>();
    // Both callbacks are in place before Listen, so no connection can be accepted without its peer
    // state.
    State->ServerEndpoint->OnConnectionAccepted = [this](FNetConnectionLink& Link)
    { FDriverLogic(*this).OnAccepted(Link); };
    State->ServerEndpoint->OnConnectionClosed = [this](FNetConnectionLink& Link)
    { FDriverLogic(*this).OnClosed(Link); };
    State->ServerEndpoint->Listen(Transport);
    UE_LOG(LogNet, Log, TEXT("Listening on %s"), *Transport.GetLocalAddress().ToString());
    return true;
}

bool UNetDriver::InitConnect(INetTransport& Transport, const FNetAddress& ServerAddress, const FString& Options,
                             FString& OutError)
{
    if (State->ServerEndpoint || State->ClientEndpoint)
    {
        OutError = TEXT("the net driver is already running");
        return false;
    }
    State->Transport = &Transport;
    // Kept for the hello, which TickDispatch sends once the connection stands.
    State->ClientOptions = Options;
    State->ClientEndpoint = MakeUnique<FNetClientEndpoint>(Transport);
    if (!State->ClientEndpoint->Connect(ServerAddress, State->Time))
    {
        OutError = FString::Printf(TEXT("cannot connect to %s"), *ServerAddress.ToString());
        // Dropping the endpoint leaves the driver as it was before, so another attempt is not
        // refused as already running.
        State->ClientEndpoint.Reset();
        return false;
    }
    // The connection has no link yet and counts as closed until TickDispatch attaches one.
    ServerConnection = NewObject<UNetConnection>(this);
    ServerConnection->Driver = this;
    return true;
}

// Can be called on a driver that is not running, in which case it just empties the tables. The
// endpoint goes first, while the connections and peers still exist for any closing callback that
// looks for them.
void UNetDriver::Shutdown(const FString& Reason)
{
    if (State->ServerEndpoint)
    {
        State->ServerEndpoint->Shutdown(Reason);
        State->ServerEndpoint.Reset();
    }
    if (State->ClientEndpoint)
    {
        State->ClientEndpoint->Disconnect(Reason);
        if (ServerConnection)
        {
            // The link comes from the endpoint, so it is detached before the endpoint goes.
            ServerConnection->SetLink(nullptr);
        }
        State->ClientEndpoint.Reset();
    }
    ClientConnections.Empty();
    State->Peers.clear();
    State->ServerActors.clear();
    State->FreeServerActorSlots.Empty();
    State->NumServerActorSlots = 0;
    State->ClientActors.clear();
    State->IdToObject.clear();
    State->ObjectToId.clear();
}

FString UNetDriver::GetClientCloseReason() const
{
    return State->ClientEndpoint ? State->ClientEndpoint->GetCloseReason() : FString();
}

bool UNetDriver::IsClientConnected() const
{
    return State->ClientEndpoint && State->ClientEndpoint->GetState() == ENetConnectionState::Connected;
}

double UNetDriver::GetElapsedTime() const
{
    return State->Time;
}

uint32 UNetDriver::GetNetIdForObject(const UObject* Object) const
{
    return State->GetNetIdForObject(Object);
}

UObject* UNetDriver::GetObjectFromNetId(uint32 NetId) const
{
    return State->GetObjectFromNetId(NetId);
}

// Null for an actor nobody owns and also for one owned by a local player, such as the host of a
// listen server. Callers comparing it with a real connection rightly get no match then.
UNetConnection* UNetDriver::GetOwningConnection(const AActor* Actor) const
{
    const APlayerController* const Controller = FindOwningPlayerController(Actor);
    return Controller ? Cast<UNetConnection>(Controller->GetPlayer()) : nullptr;
}

void UNetDriver::TickDispatch(float DeltaSeconds)
{
    // This sum is the one clock for update intervals, resend times and call tokens, so all of them
    // stand still while the driver is not ticked.
    State->Time += DeltaSeconds;
    FDriverLogic Logic(*this);
    if (State->ServerEndpoint)
    {
        // The endpoint goes first: it takes in what arrived and reports new and closed
        // connections, and then the messages of those that remain are handled.
        State->ServerEndpoint->TickDispatch(State->Time);
        for (UNetConnection* Connection : TArray<UNetConnection*>(ClientConnections))
        {
            if (Connection)
            {
                Logic.DispatchMessages(Connection);
            }
        }
        return;
    }
    if (State->ClientEndpoint && ServerConnection)
    {
        State->ClientEndpoint->TickDispatch(State->Time);
        // Attached anew each tick, as the endpoint may have got or lost its link since the last
        // one.
        ServerConnection->SetLink(State->ClientEndpoint->GetLink());
        if (State->ClientEndpoint->GetState() == ENetConnectionState::Connected && !State->bHelloSent)
        {
            FNetByteWriter Writer(MaxOptionsBytes + 16);
            Writer.WriteUInt8(static_cast<uint8>(ENetDriverMessage::Hello));
            // At most 256 characters are sent. Even at four UTF-8 bytes each they stay within the
            // 1024 bytes the server accepts.
            Writer.WriteStringUtf8(State->ClientOptions.Left(MaxOptionsBytes / 4));
            // Marked as sent only when the link took it; otherwise the next tick tries again.
            State->bHelloSent = ServerConnection->SendRaw(Writer.GetBytes(), true);
        }
        Logic.DispatchMessages(ServerConnection);
        // A reason given on this side is kept; the endpoint's is used when the connection ended
        // without one.
        if (!ServerConnection->IsOpen() && ServerConnection->CloseReason.IsEmpty() &&
            State->ClientEndpoint->GetState() == ENetConnectionState::Closed)
        {
            ServerConnection->CloseReason = State->ClientEndpoint->GetCloseReason();
        }
        // Runs after the messages, so proxies move towards the targets received in this same tick.
        Logic.InterpolateSimulatedProxies(DeltaSeconds);
    }
}

void UNetDriver::TickFlush(float /*DeltaSeconds*/)
{
    if (State->ServerEndpoint)
    {
        // Replication goes before the endpoint's flush, so that what it queues can leave in the
        // same tick.
        FDriverLogic(*this).ServerFlush();
        State->ServerEndpoint->TickFlush(State->Time);
        return;
    }
    if (State->ClientEndpoint)
    {
        FDriverLogic(*this).SendMovementAck();
        State->ClientEndpoint->TickFlush(State->Time);
    }
}

// Runs a whole frame for a single connection, which need not be logged in or have a link. Its peer
// state is made on the first call.
void UNetDriver::ReplicateToConnection(UNetConnection* Connection)
{
    if (!Connection)
    {
        return;
    }
    FDriverLogic Logic(*this);
    TArray<FNetServerActor*> Actors;
    Logic.PrepareFrame(Actors);
    Logic.ReplicateToPeer(Connection, State->Peers[Connection], Actors);
    Logic.ForgetStaleActors();
}

void UNetDriver::ReceiveServerMessage(UNetConnection* From, const TArray<uint8>& Message, bool bReliable)
{
    // A server accepts other kinds of message, so this works only for a driver in the client's
    // part.
    if (!From || IsServer())
    {
        return;
    }
    FNetReceivedMessage Received;
    Received.Data = Message;
    Received.bReliable = bReliable;
    FDriverLogic(*this).HandleMessage(From, Received);
}

void UNetDriver::InterpolateSimulatedProxies(float DeltaSeconds)
{
    FDriverLogic(*this).InterpolateSimulatedProxies(DeltaSeconds);
}

void UNetDriver::ProcessRemoteFunction(AActor* Actor, UFunction* Function, void* Parms, UObject* SubObject)
{
    UObject* const Target = SubObject ? SubObject : static_cast<UObject*>(Actor);
    if (!Actor || !Function || !Target)
    {
        return;
    }
    FDriverLogic Logic(*this);
    const uint32 Flags = Function->FunctionFlags;
    if (!IsServer())
    {
        // A client may send nothing but server calls; anything else is dropped here.
        if (Flags & FUNC_NetServer)
        {
            Logic.SendRemoteCall(ServerConnection, Target, Function, Parms);
        }
        return;
    }
    if (Flags & FUNC_NetMulticast)
    {
        for (UNetConnection* Connection : TArray<UNetConnection*>(ClientConnections))
        {
            // A multicast on a player controller therefore reaches its owner alone, as the other
            // clients do not have that actor.
            if (Connection && Connection->bLoggedIn && IsRelevantTo(*this, Actor, Connection))
            {
                Logic.SendRemoteCall(Connection, Target, Function, Parms);
            }
        }
        return;
    }
    if (Flags & FUNC_NetClient)
    {
        // The owning connection may be null, and SendRemoteCall then does nothing.
        Logic.SendRemoteCall(GetOwningConnection(Actor), Target, Function, Parms);
    }
}

void UNetDriver::ForceNetUpdate(AActor* Actor)
{
    const uint32 NetId = State->GetNetIdForObject(Actor);
    if (NetId == 0 || !IsServer())
    {
        return;
    }
    for (auto& [Connection, Peer] : State->Peers)
    {
        const auto Found = Peer.Channels.find(NetId);
        if (Found != Peer.Channels.end())
        {
            // Nothing is sent here. The actor becomes due at the next flush, and even then a
            // message goes out only if something changed.
            Found->second.NextUpdateTime = 0.0;
        }
    }
}

void UNetDriver::RegisterMovementHandler(UClass* Class, FNetMovementHandler Handler)
{
    if (Class)
    {
        // Replaces an earlier handler of the same class, for all drivers in the process.
        MovementHandlers()[Class] = std::move(Handler);
    }
}

void UNetDriver::UnregisterMovementHandler(UClass* Class)
{
    MovementHandlers().erase(Class);
}

// UNetConnection ----------------------------------------------------------------------------------------------------

UNetConnection::UNetConnection() = default;

bool UNetConnection::IsOpen() const
{
    return Link && Link->IsOpen();
}

void UNetConnection::Close(const FString& Reason)
{
    // The first reason is kept, so a later close does not hide what went wrong to begin with.
    // Closing twice does no harm.
    if (CloseReason.IsEmpty())
    {
        CloseReason = Reason;
    }
    if (Link && Link->IsOpen())
    {
        Link->Close(Reason);
    }
}

FString UNetConnection::GetRemoteAddressString() const
{
    return Link ? Link->GetRemoteAddress().ToString() : FString(TEXT("(closed)"));
}

// True means the link accepted the message, not that it arrived. A connection without an open link
// takes nothing.
bool UNetConnection::SendRaw(const TArray<uint8>& Message, bool bReliable)
{
    if (!Link || !Link->IsOpen())
    {
        return false;
    }
    return bReliable ? Link->SendReliable(Message) : Link->SendUnreliable(Message);
}

namespace
{
bool SendMovement(UNetConnection& Connection, AActor* Actor, const TArray<uint8>& Bytes, ENetDriverMessage Kind,
                  bool bReliable)
{
    if (!Connection.Driver || !Actor)
    {
        return false;
    }
    const uint32 NetId = Connection.Driver->GetNetIdForObject(Actor);
    // An actor without an id has not been replicated, so the other side could not tell which one
    // is meant.
    if (NetId == 0)
    {
        return false;
    }
    FNetByteWriter Writer(MaxMessageBytes);
    // Kind, id and length-prefixed bytes, just as HandleMessage and HandleMovement read them.
    Writer.WriteUInt8(static_cast<uint8>(Kind));
    Writer.WriteVarUInt32(NetId);
    Writer.WriteByteArray(Bytes.GetData(), Bytes.Num());
    return !Writer.IsError() && Connection.SendRaw(Writer.GetBytes(), bReliable);
}
} // namespace

bool UNetConnection::SendMovementMessage(AActor* Actor, const TArray<uint8>& Bytes)
{
    // Sent unreliably: a lost message is not repeated, and the caller learns only whether the link
    // took it.
    return SendMovement(*this, Actor, Bytes, ENetDriverMessage::Movement, false);
}

bool UNetConnection::SendMovementCorrection(AActor* Actor, const TArray<uint8>& Bytes)
{
    // Sent reliably, unlike ordinary movement, so the correction is not lost with a dropped
    // packet.
    return SendMovement(*this, Actor, Bytes, ENetDriverMessage::MovementCorrection, true);
}
