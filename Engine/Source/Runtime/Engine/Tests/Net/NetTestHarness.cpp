/*
 * Builds a throwaway project directory, starts a server game instance in it and joins client
 * instances to that server, all within one process. Create loads the server's map, hooks a net
 * driver to its world and listens, and only then are clients added, since each connects to the
 * address of the server's transport. From there Step moves the clock and ticks the server and then
 * the clients, and the waiting methods are loops around it. Game instances and drivers are kept
 * alive by the root set, so each one has to go through DestroyInstance to be released.
 */
#include "NetTestHarness.h"

#include "Engine/Engine.h"
#include "Engine/Level.h"
#include "Engine/NetConnection.h"
#include "GameFramework/PlayerController.h"
#include "HAL/PlatformFileManager.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Net/UdpNetTransport.h"
#include "UObject/Package.h"

#include <cstdlib>
#include <filesystem>
#include <string>

APlayerController* FNetTestInstance::GetPlayerController() const
{
    return GameInstance ? GameInstance->GetFirstLocalPlayerController(GetWorld()) : nullptr;
}

AActor* FNetTestInstance::FindActorOfClass(UClass* Class) const
{
    UWorld* const World = GetWorld();
    if (!World || !World->PersistentLevel)
    {
        return nullptr;
    }
    for (AActor* Actor : World->PersistentLevel->Actors)
    {
        if (Actor && Actor->IsA(Class) && !Actor->IsPendingKillPending())
        {
            return Actor;
        }
    }
    return nullptr;
}

AActor* FNetTestInstance::FindReplicaOf(const AActor* ServerActor, const FNetTestInstance& Server) const
{
    if (!ServerActor || !Server.Driver || !Driver)
    {
        return nullptr;
    }
    // An id of 0 means the server has given the actor none, so there is nothing to look up on this
    // side. A nonzero id may still find nothing here, and the result is then null as well.
    const uint32 NetId = Server.Driver->GetNetIdForObject(ServerActor);
    return NetId ? Cast<AActor>(Driver->GetObjectFromNetId(NetId)) : nullptr;
}

FNetTestHarness::FNetTestHarness(const FNetTestHarnessSettings& InSettings)
    : Settings(InSettings), LoopbackNetwork(MakeUnique<FLoopbackNetwork>(InSettings.Seed, InSettings.Network))
{
    ProcessNewlyLoadedUObjects();
    std::string Template = std::filesystem::temp_directory_path().string() + "/kv-net-XXXXXX";
    // mkdtemp writes the unique suffix into Template itself, which is why it gets the mutable
    // buffer. If it fails, Root stays empty and the path overrides are left unset.
    if (::mkdtemp(Template.data()))
    {
        Root = FString::FromUtf8(Template + "/");
        IPlatformFile& Files = FPlatformFileManager::Get().GetPlatformFile();
        Files.CreateDirectoryTree(*(Root + TEXT("Config")));
        Files.CreateDirectoryTree(*(Root + TEXT("Content/Maps")));
        FFileHelper::SaveStringToFile(FString(), *(Root + TEXT("Kestovar.uproject")));
        FPaths::SetProjectDirOverride(Root);
        FPaths::SetSavedDirOverride(Root + TEXT("Saved/"));
    }
    // Has to follow the path overrides, so that the configuration is set up for the temporary
    // project. The destructor keeps the same order when it puts the paths back.
    FConfigCacheIni::InitializeConfigSystem();
    UEngine::GetOrCreateGlobalEngine();
}

FNetTestHarness::~FNetTestHarness()
{
    for (TUniquePtr<FNetTestInstance>& Client : Clients)
    {
        DestroyInstance(*Client);
    }
    Clients.Empty();
    DestroyInstance(ServerInstance);
    // By now DestroyInstance has taken the game instances and drivers off the root set, so this
    // collection can free them before the next test starts.
    CollectGarbage();
    FPaths::SetProjectDirOverride(FString());
    FPaths::SetSavedDirOverride(FString());
    FConfigCacheIni::InitializeConfigSystem();
    // Guards the recursive delete: an empty Root means no directory was made, and there is nothing
    // of the harness's own to remove.
    if (!Root.IsEmpty())
    {
        FPlatformFileManager::Get().GetPlatformFile().DeleteDirectoryRecursively(*Root);
    }
}

TUniquePtr<INetTransport> FNetTestHarness::MakeTransport(FString& OutError)
{
    if (Settings.bUseUdp)
    {
        return FUdpNetTransport::Open(FNetAddress::IPv4Loopback(0), OutError);
    }
    return LoopbackNetwork->CreateEndpoint(FNetAddress::IPv4Loopback(0), &OutError);
}

bool FNetTestHarness::Create(const FString& ServerMap, int32 NumClientsToAdd)
{
    const FString MapPath = Root + TEXT("Content/Maps/") + ServerMap + TEXT(".ini");
    // A map file that is already there is kept, so a test can write its own before calling Create.
    if (!FPaths::FileExists(MapPath))
    {
        FFileHelper::SaveStringToFile(FString(TEXT("[Map]\n")), *MapPath);
    }
    ServerInstance.Transport = MakeTransport(LastError);
    if (!ServerInstance.Transport)
    {
        return false;
    }
    UGameInstance* const GameInstance = NewObject<UGameInstance>(GetTransientPackage());
    // The harness holds plain pointers that the garbage collector does not see, so the root set is
    // what keeps the object alive until DestroyInstance.
    GameInstance->AddToRoot();
    GameInstance->SetNetMode(Settings.ServerNetMode);
    GameInstance->InitializeStandalone(FName(TEXT("NetTestServer")));
    ServerInstance.GameInstance = GameInstance;
    if (Settings.ServerNetMode == NM_ListenServer)
    {
        GameInstance->CreateInitialPlayer(LastError);
    }
    FString URL = ServerMap;
    if (!Settings.GameModeClassPath.IsEmpty())
    {
        URL += TEXT("?Game=") + Settings.GameModeClassPath;
    }
    if (!GameInstance->LoadMap(URL, LastError))
    {
        return false;
    }
    UNetDriver* const Driver = NewObject<UNetDriver>(GetTransientPackage());
    Driver->AddToRoot();
    ServerInstance.Driver = Driver;
    UWorld* const World = GameInstance->GetWorld();
    // The world and the driver are linked in both directions before listening. TickInstance relies
    // on this link to tell that ticking the world also ticks the driver.
    World->NetDriver = Driver;
    Driver->SetWorld(World);
    if (!Driver->InitListen(*ServerInstance.Transport, LastError))
    {
        return false;
    }
    for (int32 Index = 0; Index < NumClientsToAdd; ++Index)
    {
        const int32 ClientIndex = AddClient();
        // Clients join one at a time: each must have its controller before the next is added, so
        // client indices follow login order.
        if (ClientIndex == INDEX_NONE || !WaitForLogin(ClientIndex))
        {
            return false;
        }
    }
    return true;
}

int32 FNetTestHarness::AddClient(const FString& Options)
{
    // Counted before anything can fail, so a failed attempt uses up its number and no two clients
    // get the same default name. The first client is Player1 although its index is 0.
    const int32 Serial = ++ClientSerial;
    TUniquePtr<FNetTestInstance> Client = MakeUnique<FNetTestInstance>();
    Client->Transport = MakeTransport(LastError);
    if (!Client->Transport)
    {
        return INDEX_NONE;
    }
    UGameInstance* const GameInstance = NewObject<UGameInstance>(GetTransientPackage());
    GameInstance->AddToRoot();
    GameInstance->SetNetMode(NM_Client);
    GameInstance->InitializeStandalone(FName(*FString::Printf(TEXT("NetTestClient%d"), Serial)));
    GameInstance->CreateInitialPlayer(LastError);
    Client->GameInstance = GameInstance;

    UNetDriver* const Driver = NewObject<UNetDriver>(GetTransientPackage());
    Driver->AddToRoot();
    Client->Driver = Driver;
    // The driver calls this to load the map the server names. The captured pointer stays valid
    // because DestroyInstance shuts the driver down before it lets the game instance go.
    Driver->ClientMapLoader = [GameInstance](const FString& MapURL, const FString&, FString& OutError) -> UWorld*
    {
        GameInstance->SetNetMode(NM_Client);
        return GameInstance->LoadMap(MapURL, OutError) ? GameInstance->GetWorld() : nullptr;
    };
    const FString JoinOptions = Options.IsEmpty() ? FString::Printf(TEXT("?Name=Player%d"), Serial) : Options;
    if (!Driver->InitConnect(*Client->Transport, ServerInstance.Transport->GetLocalAddress(), JoinOptions, LastError))
    {
        // The client is not in Clients yet, so the destructor would not find it; its rooted
        // objects must be released here.
        DestroyInstance(*Client);
        return INDEX_NONE;
    }
    Clients.Add(std::move(Client));
    return Clients.Num() - 1;
}

bool FNetTestHarness::WaitForLogin(int32 ClientIndex, int32 MaxFrames)
{
    FNetTestInstance& Client = *Clients[ClientIndex];
    const bool bDone = WaitUntil([&Client] { return Client.GetPlayerController() != nullptr; }, MaxFrames);
    if (!bDone)
    {
        LastError = FString::Printf(TEXT("client %d got no controller: %s"), ClientIndex,
                                    *Client.Driver->GetClientCloseReason());
    }
    return bDone;
}

void FNetTestHarness::TickInstance(FNetTestInstance& Instance, float DeltaSeconds)
{
    UWorld* const World = Instance.GetWorld();
    if (World && World->GetNetDriver() == Instance.Driver)
    {
        World->Tick(LEVELTICK_All, DeltaSeconds);
    }
    else if (Instance.Driver)
    {
        // Before the server's welcome a client has no world of its own yet.
        Instance.Driver->TickDispatch(DeltaSeconds);
        Instance.Driver->TickFlush(0.0f);
    }
}

void FNetTestHarness::Step(int32 Frames, float DeltaSeconds)
{
    for (int32 Frame = 0; Frame < Frames; ++Frame)
    {
        // The clock moves once per frame, before any instance ticks, so the server and all clients
        // see the same time within a frame.
        LoopbackNetwork->AdvanceTime(DeltaSeconds);
        TickInstance(ServerInstance, DeltaSeconds);
        for (TUniquePtr<FNetTestInstance>& Client : Clients)
        {
            TickInstance(*Client, DeltaSeconds);
        }
    }
}

bool FNetTestHarness::WaitUntil(const TFunction<bool()>& Predicate, int32 MaxFrames, float DeltaSeconds)
{
    // Predicate is tested before each step and once more after the last. With MaxFrames of 3 that
    // is up to 4 tests and 3 steps; with 0 it is one test and no step.
    for (int32 Frame = 0; Frame < MaxFrames; ++Frame)
    {
        if (Predicate())
        {
            return true;
        }
        Step(1, DeltaSeconds);
    }
    return Predicate();
}

UNetConnection* FNetTestHarness::ServerConnectionOf(int32 ClientIndex) const
{
    if (!ServerInstance.Driver || !Clients.IsValidIndex(ClientIndex) || !Clients[ClientIndex]->Transport)
    {
        return nullptr;
    }
    const FString Address = Clients[ClientIndex]->Transport->GetLocalAddress().ToString();
    for (UNetConnection* Connection : ServerInstance.Driver->ClientConnections)
    {
        if (Connection && Connection->GetRemoteAddressString() == Address)
        {
            return Connection;
        }
    }
    return nullptr;
}

APlayerController* FNetTestHarness::ServerControllerOf(int32 ClientIndex) const
{
    UNetConnection* const Connection = ServerConnectionOf(ClientIndex);
    return Connection ? Connection->PlayerController : nullptr;
}

void FNetTestHarness::DisconnectClient(int32 ClientIndex)
{
    if (Clients.IsValidIndex(ClientIndex))
    {
        // The emptied instance keeps its slot, so the indices of the other clients stay valid.
        // TickInstance then finds neither world nor driver and does nothing.
        DestroyInstance(*Clients[ClientIndex]);
    }
}

// Tears down in dependency order: driver shutdown while world and transport still exist, then the
// world, the game instance, the driver object and last the transport. Each pointer is cleared on
// the way, so a second call, as the destructor makes for a disconnected client, has no effect.
void FNetTestHarness::DestroyInstance(FNetTestInstance& Instance)
{
    if (Instance.Driver)
    {
        Instance.Driver->Shutdown(FString(TEXT("test over")));
        if (UWorld* const World = Instance.GetWorld())
        {
            // Unhooked before the world is destroyed, so that the world's teardown does not reach
            // a driver that has already shut down.
            World->NetDriver = nullptr;
        }
    }
    if (Instance.GameInstance)
    {
        Instance.GameInstance->DestroyCurrentWorld();
        Instance.GameInstance->Shutdown();
        Instance.GameInstance->RemoveFromRoot();
        Instance.GameInstance = nullptr;
    }
    if (Instance.Driver)
    {
        Instance.Driver->RemoveFromRoot();
        Instance.Driver = nullptr;
    }
    Instance.Transport.Reset();
}
