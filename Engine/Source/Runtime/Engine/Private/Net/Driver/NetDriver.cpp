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
constexpr int32 MaxComponentBlocks = 256;
// Seconds between property updates of an actor whose frequency makes no sense, and the shortest interval.
constexpr double DefaultActorUpdateInterval = 1.0 / 30.0;
constexpr double MinActorUpdateInterval = 1.0 / 1000.0;
// A client may make this many remote calls a second (bucket of one second); more closes its connection.
constexpr double MaxRemoteCallsPerSecond = 2000.0;
// How fast a simulated proxy closes on its replicated location, per second.
constexpr float SimulatedInterpolationSpeed = 20.0f;

std::unordered_map<UClass*, FNetMovementHandler>& MovementHandlers()
{
    static std::unordered_map<UClass*, FNetMovementHandler> Handlers;
    return Handlers;
}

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
        return Driver.GetOwningConnection(Actor) == Connection;
    }
    return true;
}

FString DescribePeer(const UNetConnection* Connection)
{
    return Connection ? Connection->GetRemoteAddressString() : FString(TEXT("(none)"));
}
} // namespace

// Resolver ---------------------------------------------------------------------------------------------------------

uint32 FNetDriverState::GetNetIdForObject(const UObject* Object) const
{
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
class FDriverLogic
{
public:
    FDriverLogic(UNetDriver& InDriver) : Driver(InDriver), State(InDriver.GetState()) {}

    // Server -----------------------------------------------------------------------------------------------------

    UNetConnection* FindConnection(FNetConnectionLink& Link) const
    {
        for (UNetConnection* Connection : Driver.ClientConnections)
        {
            if (Connection && Connection->GetLink() == &Link)
            {
                return Connection;
            }
        }
        return nullptr;
    }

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
        Connection->CloseReason = Link.GetCloseReason();
        UE_LOG(LogNet, Log, TEXT("%s disconnected: %s"), *Connection->GetRemoteAddressString(),
               *Connection->CloseReason);
        Connection->SetLink(nullptr);
        RemoveConnection(Connection);
    }

    void RemoveConnection(UNetConnection* Connection)
    {
        State.Peers.erase(Connection);
        Driver.ClientConnections.Remove(Connection);
        APlayerController* const Controller = Connection->PlayerController;
        Connection->PlayerController = nullptr;
        if (Controller && !Controller->IsPendingKillPending() && Driver.World)
        {
            // Logout runs from the controller's destruction.
            Driver.World->DestroyActor(Controller);
        }
    }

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
        Connection->bLoggedIn = true;

        FNetByteWriter Writer(MaxMessageBytes);
        Writer.WriteUInt8(static_cast<uint8>(ENetDriverMessage::Welcome));
        Writer.WriteStringUtf8(World->GetMapName());
        Writer.WriteStringUtf8(GameMode->GetClass()->GetPathName());
        Connection->SendRaw(Writer.GetBytes(), true);

        Controller->SetPlayer(Connection);
        Connection->PlayerController = Controller;
        GameMode->PostLogin(Controller);
        UE_LOG(LogNet, Log, TEXT("%s logged in as %s"), *Connection->GetRemoteAddressString(), *Controller->GetName());
    }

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
            if (Component && Component->GetIsReplicated() && !Component->IsPendingKill() &&
                Component->GetOuter() == Actor)
            {
                Out.Add(Component);
            }
        }
    }

    FRepSendParams MakeSendParams(AActor* Actor, UNetConnection* Connection) const
    {
        FRepSendParams Params;
        Params.bIsOwner = Driver.GetOwningConnection(Actor) == Connection;
        Params.RemoteRole = RoleOnPeer(Actor, Connection);
        return Params;
    }

    ENetRole RoleOnPeer(AActor* Actor, UNetConnection* Connection) const
    {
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
        Writer.WriteUInt8(static_cast<uint8>(RoleOnPeer(Actor, Connection)));
        UChildActorComponent* const Parent = Actor->GetParentComponent();
        bool bParentReferable = false;
        const FNetObjectRef ParentRef =
            Parent ? NetObjectReference::MakeReference(Parent, &State, FNetObjectRefLimits(), bParentReferable)
                   : FNetObjectRef();
        NetObjectReference::Write(Writer, ParentRef);
        if (!bReferable || Writer.IsError() || !Connection->SendRaw(Writer.GetBytes(), true))
        {
            return false;
        }
        FNetActorChannel& Channel = Peer.Channels[NetId];
        Channel.Actor = Actor;
        return true;
    }

    // Appends one object's changed properties as a length-prefixed block; an empty block when nothing changed.
    bool WriteObjectBlock(const FNetPeerState& Peer, FNetActorChannel& Channel, const FString& Key, UObject* Object,
                          const FRepSendParams& Params, FNetByteWriter& Out, bool& bOutWroteAny)
    {
        TUniquePtr<FRepShadowState>* Shadow = Channel.Shadows.Find(Key);
        const FRepLayout& Layout = State.Layouts.GetLayout(Object->GetClass());
        if (!Shadow || &(*Shadow)->GetLayout() != &Layout)
        {
            Shadow = &Channel.Shadows.Add(Key, MakeUnique<FRepShadowState>(Layout));
        }
        FNetByteWriter Block(MaxMessageBytes);
        FPeerResolver Resolver(State, Peer);
        FNetPropertySerializer Serializer(&Resolver);
        const FRepSendResult Result = Layout.SendProperties(Object, **Shadow, Params, Serializer, Block);
        if (!Result.bOk)
        {
            return false;
        }
        if (!Resolver.NotOpen.IsEmpty())
        {
            TArray<uint32>& Waiting = Channel.WaitingFor.FindOrAdd(Key);
            for (const uint32 NetId : Resolver.NotOpen)
            {
                Waiting.AddUnique(NetId);
            }
        }
        bOutWroteAny |= Result.NumWritten > 0;
        Out.WriteByteArray(Block.GetData(), Block.Num());
        return !Out.IsError();
    }

    void SendActorState(UNetConnection* Connection, uint32 NetId, FNetActorChannel& Channel, bool bForce)
    {
        AActor* const Actor = Channel.Actor.Get();
        const auto FoundPeer = State.Peers.find(Connection);
        if (!Actor || FoundPeer == State.Peers.end())
        {
            return;
        }
        const FNetPeerState& Peer = FoundPeer->second;
        const bool bInitial = !Channel.bSentInitial;
        if (!bInitial && !bForce && State.Time < Channel.NextUpdateTime)
        {
            return;
        }
        // A frequency that is no positive number falls back to the default rather than stalling the actor.
        const float Frequency = Actor->NetUpdateFrequency;
        const double Interval = std::isfinite(Frequency) && Frequency > 0.0f
                                    ? FMath::Max(1.0 / static_cast<double>(Frequency), MinActorUpdateInterval)
                                    : DefaultActorUpdateInterval;
        Channel.NextUpdateTime = State.Time + Interval;
        const FRepSendParams Params = MakeSendParams(Actor, Connection);
        FNetByteWriter Writer(MaxMessageBytes);
        Writer.WriteUInt8(static_cast<uint8>(ENetDriverMessage::ActorState));
        Writer.WriteVarUInt32(NetId);
        Writer.WriteBool(bInitial);
        bool bWroteAny = false;
        bool bOk = WriteObjectBlock(Peer, Channel, FString(), Actor, Params, Writer, bWroteAny);

        TArray<UActorComponent*> Components;
        GetReplicatedComponents(Actor, Components);
        Writer.WriteVarUInt32(static_cast<uint32>(Components.Num()));
        for (UActorComponent* Component : Components)
        {
            Writer.WriteStringUtf8(Component->GetName());
            bOk = bOk && WriteObjectBlock(Peer, Channel, Component->GetName(), Component, Params, Writer, bWroteAny);
        }

        // Movement goes to simulated proxies only: the owner of an autonomous actor moves it itself.
        const bool bSendMovement = Actor->bReplicateMovement && Params.RemoteRole == ROLE_SimulatedProxy;
        const FVector Location = Actor->GetActorLocation();
        const FRotator Rotation = Actor->GetActorRotation();
        const FVector Velocity = GetActorVelocity(Actor);
        const bool bMovementChanged =
            bSendMovement && (!Channel.bHasSentMovement || Location != Channel.SentLocation ||
                              Rotation != Channel.SentRotation || Velocity != Channel.SentVelocity);
        Writer.WriteBool(bMovementChanged);
        if (bMovementChanged)
        {
            WriteVector(Writer, Location);
            WriteRotator(Writer, Rotation);
            WriteVector(Writer, Velocity);
        }
        if (!bOk || Writer.IsError())
        {
            UE_LOG(LogNet, Warning, TEXT("%s: the state of %s does not fit one message"), *DescribePeer(Connection),
                   *Actor->GetName());
            return;
        }
        if (!bInitial && !bWroteAny && !bMovementChanged)
        {
            return;
        }
        if (Connection->SendRaw(Writer.GetBytes(), true))
        {
            Channel.bSentInitial = true;
            if (bMovementChanged)
            {
                Channel.bHasSentMovement = true;
                Channel.SentLocation = Location;
                Channel.SentRotation = Rotation;
                Channel.SentVelocity = Velocity;
            }
        }
    }

    void SendDestroy(UNetConnection* Connection, uint32 NetId)
    {
        FNetByteWriter Writer(16);
        Writer.WriteUInt8(static_cast<uint8>(ENetDriverMessage::DestroyActor));
        Writer.WriteVarUInt32(NetId);
        Connection->SendRaw(Writer.GetBytes(), true);
    }

    void ReplicateToPeer(UNetConnection* Connection, FNetPeerState& Peer, const TArray<AActor*>& Actors)
    {
        // Every new actor is announced before any state goes out, so references among them resolve.
        for (AActor* Actor : Actors)
        {
            if (IsRelevantTo(Driver, Actor, Connection))
            {
                OpenChannel(Connection, Peer, Actor);
            }
        }
        ResendWhatNowResolves(Peer);
        TArray<uint32> Gone;
        for (auto& [NetId, Channel] : Peer.Channels)
        {
            AActor* const Actor = Channel.Actor.Get();
            if (!Actor || Actor->IsPendingKillPending() || !IsRelevantTo(Driver, Actor, Connection))
            {
                Gone.Add(NetId);
                continue;
            }
            SendActorState(Connection, NetId, Channel, false);
        }
        for (uint32 NetId : Gone)
        {
            Peer.Channels.erase(NetId);
            SendDestroy(Connection, NetId);
        }
    }

    // A reference sent while its actor was not open to the peer read as none there; once the actor is open,
    // the object holding it is sent whole again.
    static void ResendWhatNowResolves(FNetPeerState& Peer)
    {
        for (auto& [NetId, Channel] : Peer.Channels)
        {
            TArray<FString> Resolved;
            for (const auto& [Key, Waiting] : Channel.WaitingFor)
            {
                for (const uint32 WaitingId : Waiting)
                {
                    if (Peer.Channels.contains(WaitingId))
                    {
                        Resolved.Add(Key);
                        break;
                    }
                }
            }
            for (const FString& Key : Resolved)
            {
                if (TUniquePtr<FRepShadowState>* const Shadow = Channel.Shadows.Find(Key))
                {
                    (*Shadow)->Reset();
                }
                Channel.WaitingFor.Remove(Key);
            }
        }
    }

    void ServerFlush()
    {
        TArray<AActor*> Actors;
        GatherReplicatedActors(Actors);
        for (UNetConnection* Connection : TArray<UNetConnection*>(Driver.ClientConnections))
        {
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
        // Ids of actors that are gone on every peer are let go.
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
        if (!bParentRead || !Reader.AtEnd() || NetId == 0 ||
            (RoleByte != ROLE_SimulatedProxy && RoleByte != ROLE_AutonomousProxy))
        {
            CloseMalformed(Connection, TEXT("actor spawn"), Error.IsEmpty() ? FString(TEXT("malformed")) : Error);
            return;
        }
        UWorld* const World = Driver.World;
        if (!World || FindClientActor(NetId))
        {
            return;
        }
        bool bPending = false;
        UClass* const Class = Cast<UClass>(NetObjectReference::Resolve(ClassRef, &State, bPending));
        if (!Class || !Class->IsChildOf(AActor::StaticClass()))
        {
            UE_LOG(LogNet, Warning, TEXT("Actor #%u: class %s is unknown here"), NetId, *ClassRef.ToString());
            return;
        }
        const ENetRole Role = static_cast<ENetRole>(RoleByte);
        FNetClientActor Record;

        // An actor the map placed on both machines is the same actor: it keeps its copy here.
        AActor* Actor = nullptr;
        const FName ActorName(*Name, FNAME_Find);
        if (World->PersistentLevel && !ActorName.IsNone())
        {
            AActor* const Existing =
                Cast<AActor>(StaticFindObjectFast(AActor::StaticClass(), World->PersistentLevel, ActorName));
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
            World->bBegunPlay = false;
            Actor->FinishSpawning(FTransform(Rotation, Location), false);
            World->bBegunPlay = bBegunPlay;
        }
        Actor->SetRole(Role);
        Actor->SetRemoteRoleForBackwardsCompat(ROLE_Authority);
        Record.Actor = Actor;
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
        Notifies.Add(TPair<UObject*, FRepReceiveResult>(Object, std::move(Result)));
        return true;
    }

    void HandleActorState(UNetConnection* Connection, FNetByteReader& Reader)
    {
        const uint32 NetId = Reader.ReadVarUInt32();
        const bool bInitial = Reader.ReadBool();
        const auto Found = State.ClientActors.find(NetId);
        AActor* const Actor = Found == State.ClientActors.end() ? nullptr : Found->second.Actor.Get();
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
                Component = StaticFindObjectFast(UActorComponent::StaticClass(), Actor, Name);
            }
            if (!ReceiveBlock(Connection, Component, Reader, Notifies))
            {
                return;
            }
        }
        const bool bHasMovement = Reader.ReadBool();
        FVector Location;
        FRotator Rotation;
        FVector Velocity;
        if (bHasMovement &&
            !(ReadVector(Reader, Location) && ReadRotator(Reader, Rotation) && ReadVector(Reader, Velocity)))
        {
            CloseMalformed(Connection, TEXT("actor state"), TEXT("malformed movement"));
            return;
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
        FNetClientActor& Record = Found->second;
        if (bHasMovement)
        {
            if (!Record.bHasMovementTarget || bInitial)
            {
                Actor->SetActorLocationAndRotation(Location, Rotation);
            }
            Record.bHasMovementTarget = true;
            Record.TargetLocation = Location;
            Record.TargetRotation = Rotation;
            Record.Velocity = Velocity;
        }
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
            AdoptOwnController(Actor);
            if (Driver.World && Driver.World->HasBegunPlay() && !Actor->IsPendingKillPending())
            {
                Actor->DispatchBeginPlay();
            }
        }
        RestartOwnPawn(Cast<APawn>(Actor));
        if (const APlayerController* const Controller = Cast<APlayerController>(Actor))
        {
            RestartOwnPawn(Controller->GetPawn());
        }
    }

    // The pawn this client's player controls gets its input once, whichever of pawn and controller came last.
    void RestartOwnPawn(APawn* Pawn)
    {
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
            Found->second.bRestarted = true;
            Pawn->PawnClientRestart();
        }
    }

    // This client's own controller plays for its first local player.
    void AdoptOwnController(AActor* Actor)
    {
        APlayerController* const Controller = Cast<APlayerController>(Actor);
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
        AActor* const Actor = FindClientActor(NetId);
        State.ClientActors.erase(NetId);
        State.ForgetNetId(NetId);
        if (Actor && Driver.World && !Actor->IsPendingKillPending())
        {
            Driver.World->DestroyActor(Actor, true);
        }
    }

    void InterpolateSimulatedProxies(float DeltaSeconds)
    {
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
        const auto Found = State.Peers.find(Connection);
        if (Found == State.Peers.end())
        {
            return true;
        }
        FNetPeerState& Peer = Found->second;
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

        FParmsOnScope Parms(Function);
        FNetPropertySerializer Serializer(&State);
        Serializer.SetRequireFiniteFloats(bServer);
        if (!FNetRemoteCallParameters::Read(Function, Parms.GetParms(), Serializer, Reader, Error) || !Reader.AtEnd())
        {
            UE_LOG(LogNet, Warning, TEXT("%s: malformed remote call %s on %s: %s; closing the connection"),
                   *DescribePeer(Connection), *FunctionName, *Target->GetName(),
                   Error.IsEmpty() ? TEXT("trailing bytes") : *Error);
            Connection->Close(FString(TEXT("malformed remote call: ")) + Error);
            return;
        }

        State.CallingConnection = bServer ? Connection : nullptr;
        State.bCallValidationFailed = false;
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
        if (!bReferable || !bWritten || Writer.IsError())
        {
            UE_LOG(LogNet, Warning, TEXT("%s: remote call %s on %s not sent: %s"), *DescribePeer(Connection),
                   *Function->GetName(), *Target->GetName(), bReferable ? *Error : TEXT("the object cannot be named"));
            return;
        }
        const bool bReliable = (Function->FunctionFlags & FUNC_NetReliable) != 0;
        if (!Connection->SendRaw(Writer.GetBytes(), bReliable) && bReliable)
        {
            UE_LOG(LogNet, Warning, TEXT("%s: reliable remote call %s could not be queued"), *DescribePeer(Connection),
                   *Function->GetName());
        }
    }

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

UNetDriver::~UNetDriver() = default;

void UNetDriver::SetWorld(UWorld* InWorld)
{
    World = InWorld;
}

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
    State->Transport = &Transport;
    State->ServerEndpoint = MakeUnique<FNetServerEndpoint>();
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
    State->ClientOptions = Options;
    State->ClientEndpoint = MakeUnique<FNetClientEndpoint>(Transport);
    if (!State->ClientEndpoint->Connect(ServerAddress, State->Time))
    {
        OutError = FString::Printf(TEXT("cannot connect to %s"), *ServerAddress.ToString());
        State->ClientEndpoint.Reset();
        return false;
    }
    ServerConnection = NewObject<UNetConnection>(this);
    ServerConnection->Driver = this;
    return true;
}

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
            ServerConnection->SetLink(nullptr);
        }
        State->ClientEndpoint.Reset();
    }
    ClientConnections.Empty();
    State->Peers.clear();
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

UNetConnection* UNetDriver::GetOwningConnection(const AActor* Actor) const
{
    const APlayerController* const Controller = FindOwningPlayerController(Actor);
    return Controller ? Cast<UNetConnection>(Controller->GetPlayer()) : nullptr;
}

void UNetDriver::TickDispatch(float DeltaSeconds)
{
    State->Time += DeltaSeconds;
    FDriverLogic Logic(*this);
    if (State->ServerEndpoint)
    {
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
        ServerConnection->SetLink(State->ClientEndpoint->GetLink());
        if (State->ClientEndpoint->GetState() == ENetConnectionState::Connected && !State->bHelloSent)
        {
            FNetByteWriter Writer(MaxOptionsBytes + 16);
            Writer.WriteUInt8(static_cast<uint8>(ENetDriverMessage::Hello));
            Writer.WriteStringUtf8(State->ClientOptions.Left(MaxOptionsBytes / 4));
            State->bHelloSent = ServerConnection->SendRaw(Writer.GetBytes(), true);
        }
        Logic.DispatchMessages(ServerConnection);
        if (!ServerConnection->IsOpen() && ServerConnection->CloseReason.IsEmpty() &&
            State->ClientEndpoint->GetState() == ENetConnectionState::Closed)
        {
            ServerConnection->CloseReason = State->ClientEndpoint->GetCloseReason();
        }
        Logic.InterpolateSimulatedProxies(DeltaSeconds);
    }
}

void UNetDriver::TickFlush(float /*DeltaSeconds*/)
{
    if (State->ServerEndpoint)
    {
        FDriverLogic(*this).ServerFlush();
        State->ServerEndpoint->TickFlush(State->Time);
        return;
    }
    if (State->ClientEndpoint)
    {
        State->ClientEndpoint->TickFlush(State->Time);
    }
}

void UNetDriver::ReplicateToConnection(UNetConnection* Connection)
{
    if (!Connection)
    {
        return;
    }
    FDriverLogic Logic(*this);
    TArray<AActor*> Actors;
    Logic.GatherReplicatedActors(Actors);
    Logic.ReplicateToPeer(Connection, State->Peers[Connection], Actors);
}

void UNetDriver::ReceiveServerMessage(UNetConnection* From, const TArray<uint8>& Message, bool bReliable)
{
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
            if (Connection && Connection->bLoggedIn && IsRelevantTo(*this, Actor, Connection))
            {
                Logic.SendRemoteCall(Connection, Target, Function, Parms);
            }
        }
        return;
    }
    if (Flags & FUNC_NetClient)
    {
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
            Found->second.NextUpdateTime = 0.0;
        }
    }
}

void UNetDriver::RegisterMovementHandler(UClass* Class, FNetMovementHandler Handler)
{
    if (Class)
    {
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
    if (NetId == 0)
    {
        return false;
    }
    FNetByteWriter Writer(MaxMessageBytes);
    Writer.WriteUInt8(static_cast<uint8>(Kind));
    Writer.WriteVarUInt32(NetId);
    Writer.WriteByteArray(Bytes.GetData(), Bytes.Num());
    return !Writer.IsError() && Connection.SendRaw(Writer.GetBytes(), bReliable);
}
} // namespace

bool UNetConnection::SendMovementMessage(AActor* Actor, const TArray<uint8>& Bytes)
{
    return SendMovement(*this, Actor, Bytes, ENetDriverMessage::Movement, false);
}

bool UNetConnection::SendMovementCorrection(AActor* Actor, const TArray<uint8>& Bytes)
{
    return SendMovement(*this, Actor, Bytes, ENetDriverMessage::MovementCorrection, true);
}
