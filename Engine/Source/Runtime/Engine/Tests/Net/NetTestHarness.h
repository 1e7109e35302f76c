// A server and N clients in one process, each a game instance with its own world and net driver, talking over
// the in-process loopback network (or real UDP on 127.0.0.1) and stepped frame by frame by the test.
#pragma once

#include "CoreMinimal.h"
#include "Engine/GameInstance.h"
#include "Engine/NetDriver.h"
#include "Engine/World.h"
#include "Net/LoopbackNetwork.h"
#include "Net/NetTransport.h"
#include "Templates/Function.h"
#include "Templates/UniquePtr.h"

class APlayerController;
class UNetConnection;

struct FNetTestInstance
{
    UGameInstance* GameInstance = nullptr;
    UNetDriver* Driver = nullptr;
    TUniquePtr<INetTransport> Transport;

    UWorld* GetWorld() const { return GameInstance ? GameInstance->GetWorld() : nullptr; }
    // A client's own controller (once it has arrived), or a listen server's host's.
    APlayerController* GetPlayerController() const;
    // The first actor of the class in the world, or null.
    template <class T>
    T* FindActor() const
    {
        return Cast<T>(FindActorOfClass(T::StaticClass()));
    }
    AActor* FindActorOfClass(UClass* Class) const;
    // The world's copy of the server's actor (the same network id), or null.
    template <class T>
    T* FindReplica(const AActor* ServerActor, const FNetTestInstance& Server) const
    {
        return Cast<T>(FindReplicaOf(ServerActor, Server));
    }
    AActor* FindReplicaOf(const AActor* ServerActor, const FNetTestInstance& Server) const;
};

struct FNetTestHarnessSettings
{
    FLoopbackSettings Network;
    uint64 Seed = 1;
    // Real sockets on 127.0.0.1, port 0, instead of the loopback network.
    bool bUseUdp = false;
    ENetMode ServerNetMode = NM_DedicatedServer;
    // The game mode class path for the server's URL; empty uses the map's.
    FString GameModeClassPath = FString(TEXT("/Script/NetDriverTestTypes.NetTestGameMode"));
};

class FNetTestHarness
{
public:
    static constexpr float DefaultDeltaSeconds = 1.0f / 30.0f;

    explicit FNetTestHarness(const FNetTestHarnessSettings& InSettings = FNetTestHarnessSettings());
    ~FNetTestHarness();
    FNetTestHarness(const FNetTestHarness&) = delete;
    FNetTestHarness& operator=(const FNetTestHarness&) = delete;

    // Starts the server on the map (written empty when no such map exists) and connects the clients, stepping
    // until every one has its controller. False, with LastError, when that does not happen.
    bool Create(const FString& ServerMap, int32 NumClients);
    // Connects one more client with the options (default "?Name=Player<n>"); returns its index or INDEX_NONE.
    int32 AddClient(const FString& Options = FString());
    // Steps until the client has its controller.
    bool WaitForLogin(int32 ClientIndex, int32 MaxFrames = 300);

    void Step(int32 Frames = 1, float DeltaSeconds = DefaultDeltaSeconds);
    // Steps until Predicate holds, at most MaxFrames; whether it held.
    bool WaitUntil(const TFunction<bool()>& Predicate, int32 MaxFrames = 300, float DeltaSeconds = DefaultDeltaSeconds);

    FNetTestInstance& Server() { return ServerInstance; }
    FNetTestInstance& Client(int32 Index) { return *Clients[Index]; }
    int32 NumClients() const { return Clients.Num(); }
    FLoopbackNetwork& Network() { return *LoopbackNetwork; }
    // The server's connection for the client, matched by its local address; null once it is gone.
    UNetConnection* ServerConnectionOf(int32 ClientIndex) const;
    // The server's controller for the client's player, or null.
    APlayerController* ServerControllerOf(int32 ClientIndex) const;
    // Ends the client's connection from its side and lets its instance go.
    void DisconnectClient(int32 ClientIndex);

    FString LastError;

private:
    TUniquePtr<INetTransport> MakeTransport(FString& OutError);
    void TickInstance(FNetTestInstance& Instance, float DeltaSeconds);
    void DestroyInstance(FNetTestInstance& Instance);

    FNetTestHarnessSettings Settings;
    TUniquePtr<FLoopbackNetwork> LoopbackNetwork;
    FNetTestInstance ServerInstance;
    TArray<TUniquePtr<FNetTestInstance>> Clients;
    FString Root;
    int32 ClientSerial = 0;
};
