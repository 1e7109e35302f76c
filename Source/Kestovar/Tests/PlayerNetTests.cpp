// The player controller and player state over a server and clients on the loopback network: which machines'
// controllers get a render target, and how far a name set on the player state travels.
#include "KestovarTestFixture.h"
#include "NetDriverTestTypes.h"
#include "NetTestHarness.h"

#include "Engine/Engine.h"
#include "Engine/GameViewportClient.h"
#include "Engine/TextureRenderTarget2D.h"
#include "KVPlayerControllerBase.h"
#include "KVPlayerStateBase.h"
#include "UObject/ContentClass.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// Server and clients run in this one process, so their controllers see the same GEngine and the
// same 1600 by 900 viewport. A missing render target therefore can't be blamed on a missing
// viewport; it has to come from the controller's role on that machine.
class PlayerNetTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Has to run before a StaticClass or a content class is used, because it registers the
        // reflected classes of the loaded modules.
        ProcessNewlyLoadedUObjects();
        // A failure here leaves SetUp early with both viewport pointers still null, which is why
        // TearDown tests ViewportClient and GEngine before using them.
        ASSERT_NE(UEngine::GetOrCreateGlobalEngine(nullptr), nullptr);
        SavedViewport = GEngine->GameViewport;
        ViewportClient = NewObject<UGameViewportClient>(GEngine);
        ViewportClient->CreateHeadlessViewport(1600, 900);
        GEngine->GameViewport = ViewportClient;
    }

    void TearDown() override
    {
        // The harness goes first, while the viewport its controllers started with is still
        // installed; the engine gets its earlier viewport client back last.
        Session.Reset();
        if (ViewportClient)
        {
            ViewportClient->DestroyHeadlessViewport();
        }
        if (GEngine)
        {
            GEngine->GameViewport = SavedViewport;
        }
    }

    // A match whose game mode spawns the game's controller and player state.
    bool Start(ENetMode Mode, int32 NumClients)
    {
        // Built by the first call and kept for the life of the process, so later tests reuse the
        // class instead of creating a second one under the same path.
        static UClass* const GameMode = []
        {
            UClass* const Class = CreateContentClass(TEXT("/Game/KestovarNetTests/BP_PlayerNetMode.BP_PlayerNetMode_C"),
                                                     ANetTestGameMode::StaticClass());
            // EXPECT and not ASSERT, since a fatal assertion can't be used in a lambda that
            // returns a value.
            EXPECT_TRUE(SetContentDefault(Class, TEXT("PlayerControllerClass"),
                                          TSubclassOf<APlayerController>(AKVPlayerControllerBase::StaticClass())));
            EXPECT_TRUE(SetContentDefault(Class, TEXT("PlayerStateClass"),
                                          TSubclassOf<APlayerState>(AKVPlayerStateBase::StaticClass())));
            return Class;
        }();
        FNetTestHarnessSettings Settings;
        Settings.ServerNetMode = Mode;
        Settings.GameModeClassPath = GameMode->GetPathName();
        Session = MakeUnique<FNetTestHarness>(Settings);
        // The harness's own error text goes into the failure message. Callers wrap Start in
        // ASSERT_TRUE, so a test doesn't go on with a session that failed to start.
        const bool bStarted = Session->Create(FString(TEXT("KestovarYard")), NumClients);
        EXPECT_TRUE(bStarted) << Session->LastError.ToUtf8();
        return bStarted;
    }

    // Valid only after Start has filled Session; before that it would dereference null.
    FNetTestHarness& Harness() { return *Session; }

    // Records a failure for a controller of another class but still returns null, so the caller
    // has to check the result.
    static AKVPlayerControllerBase* Game(APlayerController* Controller)
    {
        AKVPlayerControllerBase* const Game = Cast<AKVPlayerControllerBase>(Controller);
        EXPECT_NE(Game, nullptr);
        return Game;
    }

    // The target and the resize handle must be present or absent together. The ASSERTs end only
    // this helper, so a test goes on to its next controller after a failure.
    static void ExpectTarget(APlayerController* Controller, bool bExpected, const char* What)
    {
        const AKVPlayerControllerBase* const Player = Game(Controller);
        ASSERT_NE(Player, nullptr) << What;
        ASSERT_EQ(Player->SceneCapture2DRenderTarget != nullptr, bExpected) << What;
        EXPECT_EQ(Player->ViewportResizedHandle.IsValid(), bExpected) << What;
        if (bExpected)
        {
            EXPECT_EQ(Player->SceneCapture2DRenderTarget->SizeX, 1600) << What;
            EXPECT_EQ(Player->SceneCapture2DRenderTarget->SizeY, 900) << What;
        }
    }

    TUniquePtr<FNetTestHarness> Session;
    UGameViewportClient* SavedViewport = nullptr;
    UGameViewportClient* ViewportClient = nullptr;
};

TEST_F(PlayerNetTest, OnADedicatedServerOnlyEachClientsOwnControllerHasATarget)
{
    ASSERT_TRUE(Start(NM_DedicatedServer, 2));
    Harness().Step(5);
    for (int32 Client = 0; Client < 2; ++Client)
    {
        const std::string Which = "client " + std::to_string(Client);
        // The server's copy of a remote player's controller drives no local view, so it must have
        // neither target nor handle, although GEngine has a viewport.
        ExpectTarget(Harness().ServerControllerOf(Client), false, (Which + " on the server").c_str());
        ExpectTarget(Harness().Client(Client).GetPlayerController(), true, (Which + " at home").c_str());
    }
}

TEST_F(PlayerNetTest, OnAListenServerTheHostAndEachClientHaveATarget)
{
    ASSERT_TRUE(Start(NM_ListenServer, 1));
    Harness().Step(5);
    // The host plays on the server's machine, so this server-side controller is local and needs a
    // target, unlike the one on the next line.
    ExpectTarget(Harness().Server().GetPlayerController(), true, "the host");
    ExpectTarget(Harness().ServerControllerOf(0), false, "the remote player on the host");
    ExpectTarget(Harness().Client(0).GetPlayerController(), true, "the remote player at home");
}

TEST_F(PlayerNetTest, ANameSetOnTheServerStaysThere)
{
    ASSERT_TRUE(Start(NM_DedicatedServer, 1));
    APlayerController* const ServerController = Harness().ServerControllerOf(0);
    ASSERT_NE(ServerController, nullptr);
    AKVPlayerStateBase* const State = Cast<AKVPlayerStateBase>(ServerController->PlayerState);
    ASSERT_NE(State, nullptr);
    // The replica exists only once the actor has reached the client, so the test waits for it
    // before keeping the pointer.
    ASSERT_TRUE(
        Harness().WaitUntil([&] { return Harness().Client(0).FindReplica<APlayerState>(State, Harness().Server()); }));
    APlayerState* const Replica = Harness().Client(0).FindReplica<APlayerState>(State, Harness().Server());

    // The login's name went through the game mode's name change into PlayerName only.
    EXPECT_EQ(State->PlayerName.ToUtf8().rfind("Player", 0), 0u) << State->PlayerName.ToUtf8();
    // GetPlayerName reads the engine's replicated name, which the override leaves alone, so it is
    // still empty after the login.
    EXPECT_EQ(State->GetPlayerName().ToUtf8(), "");

    State->SetPlayerName(FString(TEXT("Renamed")));
    // Ten steps give a change the chance to arrive before the checks below claim that nothing did.
    Harness().Step(10);
    EXPECT_EQ(State->PlayerName.ToUtf8(), "Renamed");
    EXPECT_EQ(State->GetPlayerName().ToUtf8(), "");
    EXPECT_EQ(Replica->PlayerName.ToUtf8(), "");
    EXPECT_EQ(Replica->GetPlayerName().ToUtf8(), "");

    // The engine's own name change does travel, so the silence above is the override's.
    State->APlayerState::SetPlayerName(FString(TEXT("Travels")));
    EXPECT_TRUE(Harness().WaitUntil([&] { return Replica->GetPlayerName().ToUtf8() == "Travels"; }));
    // Even after the engine's name has arrived, the client's PlayerName stays empty, so the two
    // names are independent on the replica as well.
    EXPECT_EQ(Replica->PlayerName.ToUtf8(), "");
}

} // namespace
