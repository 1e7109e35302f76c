// A dedicated server instance and client instances of one loop, joined over real UDP on 127.0.0.1 and stepped
// on the fixed clock; and the networked settings that Init refuses.
#include "GameInstanceFixture.h"

#include "Engine/NetConnection.h"
#include "Engine/NetDriver.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/PlayerState.h"

namespace
{

using KvLaunchTest::ToUtf8;

// Server and clients are instances of one loop, so each Step advances both ends and the tests can
// wait for network traffic by counting frames.
class NetworkedInstanceTest : public FGameInstanceFixture
{
protected:
    void SetUp() override
    {
        FGameInstanceFixture::SetUp();
        WriteMap(TEXT("Yard"),
                 TEXT("[Map]\nGameMode=/Script/Engine.GameModeBase\n[PlayerStart]\nLocation=(X=0,Y=0,Z=100)\n"));
    }

    FEngineInstance* StartServer()
    {
        FInstanceSettings Settings;
        Settings.NetMode = NM_DedicatedServer;
        Settings.MapURL = FString(TEXT("Yard"));
        // Port 0 lets the system pick a free port, so runs do not collide on a fixed number. The
        // port chosen is read back with GetListenPort.
        Settings.ListenPort = 0;
        Settings.Name = FString(TEXT("Server"));
        return StartInstance(Settings);
    }

    // No map is set, because the client learns it from the server. The name "Ann" is sent as the
    // login option "?Name=Ann".
    FEngineInstance* StartClient(const FString& Address, const FString& Name)
    {
        FInstanceSettings Settings;
        Settings.NetMode = NM_Client;
        Settings.ServerAddress = Address;
        Settings.LoginOptions = FString(TEXT("?Name=")) + Name;
        Settings.Name = Name;
        return StartInstance(Settings);
    }

    // Steps until the predicate holds, at most MaxFrames.
    bool StepUntil(const TFunction<bool()>& Predicate, int32 MaxFrames = 300)
    {
        // The predicate is checked before each step, so a condition that already holds costs no
        // frame. The call after the loop also counts a success on the last frame allowed. Since it
        // may run again after returning true, it must be repeatable. The default 300 frames are 10
        // seconds at 1/30 second each.
        for (int32 Frame = 0; Frame < MaxFrames && !Predicate(); ++Frame)
        {
            Step(1);
        }
        return Predicate();
    }
};

TEST_F(NetworkedInstanceTest, AClientJoinsTheServerAndItsWorldComesFromTheWelcome)
{
    FEngineInstance* const Server = StartServer();
    ASSERT_NE(Server, nullptr) << ToUtf8(LastError);
    ASSERT_NE(Server->GetNetDriver(), nullptr);
    EXPECT_TRUE(Server->GetNetDriver()->IsServer());
    const int32 Port = Server->GetListenPort();
    ASSERT_GT(Port, 0);

    // Init returns before the join is complete, so the client exists at once but has no player
    // controller until enough frames have exchanged the messages.
    FEngineInstance* const Client = StartClient(FString::Printf(TEXT("127.0.0.1:%d"), Port), FString(TEXT("Ann")));
    ASSERT_NE(Client, nullptr) << ToUtf8(LastError);
    EXPECT_EQ(Client->GetListenPort(), 0);
    ASSERT_TRUE(StepUntil([&] { return Client->GetFirstLocalPlayerController() != nullptr; }));

    EXPECT_FALSE(Client->HasClientConnectionEnded());
    EXPECT_EQ(ToUtf8(Client->GetWorld()->GetMapName()), "Yard");
    EXPECT_EQ(Client->GetWorld()->GetNetMode(), NM_Client);
    EXPECT_EQ(Client->GetWorld()->GetNetDriver(), Client->GetNetDriver());
    EXPECT_NE(Client->GetViewportClient(), nullptr);
    // The count is asserted before the first connection is indexed.
    ASSERT_EQ(Server->GetNetDriver()->ClientConnections.Num(), 1);
    APlayerController* const ServerController = Server->GetNetDriver()->ClientConnections[0]->PlayerController;
    ASSERT_NE(ServerController, nullptr);
    // The name has travelled from the client's login options to the player state on the server.
    EXPECT_EQ(ToUtf8(ServerController->PlayerState->GetPlayerName()), "Ann");

    // The server's end reaches the client, which says why.
    Loop.ShutdownInstance(Server);
    // Server is not used after its shutdown; from here only the client is stepped.
    FString Reason;
    ASSERT_TRUE(StepUntil([&] { return Client->HasClientConnectionEnded(&Reason); }));
    EXPECT_NE(ToUtf8(Reason).find("the server shut down"), std::string::npos) << ToUtf8(Reason);
}

TEST_F(NetworkedInstanceTest, AClientWithoutAServerEndsWithTheReason)
{
    ASSERT_TRUE(StartEngine());
    // A server that started and went leaves a port nobody listens on.
    FEngineInstance* const Server = StartServer();
    ASSERT_NE(Server, nullptr) << ToUtf8(LastError);
    // The port has to be read before the instance is shut down.
    const int32 Port = Server->GetListenPort();
    Loop.ShutdownInstance(Server);

    FEngineInstance* const Client = StartClient(FString::Printf(TEXT("127.0.0.1:%d"), Port), FString(TEXT("Ann")));
    // Starting succeeds even though nobody answers, since UDP has no connection to refuse at this
    // point. The failure shows only later, through HasClientConnectionEnded.
    ASSERT_NE(Client, nullptr) << ToUtf8(LastError);
    // The 30 * 30 = 900 frames allowed below make 30 seconds of stepped time, so the connect
    // timeout must run out within that.
    FString Reason;
    // The attempt gives up after its connect timeout of the driver's clock.
    ASSERT_TRUE(StepUntil([&] { return Client->HasClientConnectionEnded(&Reason); }, 30 * 30));
    EXPECT_FALSE(Reason.IsEmpty());
    EXPECT_EQ(Client->GetFirstLocalPlayerController(), nullptr);
}

TEST_F(NetworkedInstanceTest, NetworkedSettingsThatCannotWorkAreRefused)
{
    struct FCase
    {
        const char* Name;
        ENetMode NetMode;
        int32 ListenPort;
        const char* ServerAddress;
        const char* Reason;
    };
    const FCase Cases[] = {
        {"port above 65535", NM_DedicatedServer, 65536, "", "Port 65536"},
        {"port below -1", NM_DedicatedServer, -2, "", "Port -2"},
        {"a client that listens", NM_Client, 0, "", "Only a server listens"},
        {"a standalone game that listens", NM_Standalone, 0, "", "Only a server listens"},
        {"a server that joins", NM_DedicatedServer, -1, "127.0.0.1:7777", "Only a client joins"},
        {"a host name", NM_Client, -1, "localhost:7777", "is not a server address"},
        {"no port", NM_Client, -1, "127.0.0.1", "is not a server address"},
    };
    for (const FCase& Case : Cases)
    {
        // The trace adds the row's name to a failure, and the EXPECT checks let the remaining rows
        // run.
        SCOPED_TRACE(Case.Name);
        FInstanceSettings Settings;
        Settings.NetMode = Case.NetMode;
        Settings.MapURL = FString(TEXT("Yard"));
        Settings.ListenPort = Case.ListenPort;
        Settings.ServerAddress = FString::FromUtf8(Case.ServerAddress);
        EXPECT_EQ(StartInstance(Settings), nullptr);
        EXPECT_NE(ToUtf8(LastError).find(Case.Reason), std::string::npos) << ToUtf8(LastError);
        // A refusal must leave no instance behind, so each row begins with an empty loop on the
        // engine that the first row started.
        EXPECT_TRUE(Loop.GetInstances().IsEmpty());
    }
}

} // namespace
