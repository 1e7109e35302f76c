// UNetDriver, what connects a world to other machines: the world hands it the frame's incoming traffic at
// the start of its tick and the outgoing replication at the end. A server's driver listens and keeps one
// connection per client; a client's driver keeps the one connection to its server.
#pragma once

#include "CoreMinimal.h"
#include "Templates/Function.h"
#include "Templates/UniquePtr.h"
#include "UObject/Object.h"

#include "NetDriver.generated.h"

class AActor;
class INetTransport;
class UNetConnection;
class UWorld;
struct FNetAddress;
struct FNetDriverState;

// Receives a character's movement traffic: who sent it, the actor it is for and the movement code's bytes.
using FNetMovementHandler =
    TFunction<void(UNetConnection* From, AActor* Actor, const TArray<uint8>& Bytes, bool bReliable)>;

// What a client is told when it is welcomed, and how it brings up the world for it: the default loads the map
// through the world's game instance in client mode. Returns the new world, or null with the reason.
using FNetClientMapLoader =
    TFunction<UWorld*(const FString& MapURL, const FString& GameModeClassPath, FString& OutError)>;

UCLASS(Transient, Config = Engine)
class ENGINE_API UNetDriver : public UObject
{
    GENERATED_BODY()

public:
    UNetDriver();
    ~UNetDriver() override;

    UPROPERTY(Transient)
    UWorld* World = nullptr;

    // The server's connection on a client; null on a server.
    UPROPERTY(Transient)
    UNetConnection* ServerConnection = nullptr;

    // A server's clients, in the order they joined.
    UPROPERTY(Transient)
    TArray<UNetConnection*> ClientConnections;

    virtual void SetWorld(UWorld* InWorld);
    // The first step of the world's frame: receives and applies what arrived.
    virtual void TickDispatch(float DeltaSeconds);
    // The last step of the world's frame: sends this frame's changes.
    virtual void TickFlush(float DeltaSeconds);
    virtual bool IsServer() const;

    // Server: listens on the transport (borrowed, it must outlive the driver) for World's clients.
    bool InitListen(INetTransport& Transport, FString& OutError);
    // Client: connects to the server and, once accepted, logs in with the URL options ("?Name=Ann").
    bool InitConnect(INetTransport& Transport, const FNetAddress& ServerAddress, const FString& Options,
                     FString& OutError);
    // Closes every connection and forgets the replicated objects.
    void Shutdown(const FString& Reason);

    // Client: how the welcomed map is brought up (the default uses the world's game instance).
    FNetClientMapLoader ClientMapLoader;
    // Client: why the connection ended, once it has.
    FString GetClientCloseReason() const;
    bool IsClientConnected() const;

    // The connection of the player whose controller the owner chain of Actor ends at, or null.
    UNetConnection* GetOwningConnection(const AActor* Actor) const;
    // The network id an object is known by on this driver's machines, or 0.
    uint32 GetNetIdForObject(const UObject* Object) const;
    UObject* GetObjectFromNetId(uint32 NetId) const;
    // Seconds this driver has ticked.
    double GetElapsedTime() const;

    // Server: one net update for a connection served outside the endpoint (a replay's spectator), the same one a
    // flush gives each client: new actors opened, changed state sent, destroyed actors closed.
    void ReplicateToConnection(UNetConnection* Connection);

    // Client: applies one message from the server as if it had arrived over From; a replay's recorded stream
    // is played through here. A malformed message closes From with the reason.
    void ReceiveServerMessage(UNetConnection* From, const TArray<uint8>& Message, bool bReliable);
    // Client: moves the simulated proxies towards the positions last replicated for them.
    void InterpolateSimulatedProxies(float DeltaSeconds);

    // Server: the actor's changes go out at the next flush, whatever its update frequency.
    void ForceNetUpdate(AActor* Actor);

    // Remote calls routed here by the actors and their components: the call is sent to the peers it goes to.
    void ProcessRemoteFunction(AActor* Actor, UFunction* Function, void* Parms, UObject* SubObject);

    // Movement traffic for actors of Class and its subclasses; the most derived registration wins.
    static void RegisterMovementHandler(UClass* Class, FNetMovementHandler Handler);
    static void UnregisterMovementHandler(UClass* Class);

    // The driver's bookkeeping; for its own units.
    FNetDriverState& GetState() const { return *State; }

private:
    TUniquePtr<FNetDriverState> State;
};
