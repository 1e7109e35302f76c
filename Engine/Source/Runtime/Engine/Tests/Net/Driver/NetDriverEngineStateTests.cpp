// The engine's own replicated members on clients: the match state, the players' names, play having begun on
// the server, and whether an actor can be damaged; and a listen server's host playing next to remote players.

#include "GameFramework/GameMode.h"
#include "GameFramework/GameState.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerState.h"
#include "NetDriverTestFixture.h"

#include <algorithm>
#include <vector>

namespace
{
// Runs a server with the match-based game mode and compares its actors with the copies on two
// clients. Tests change or read state on the server, step the harness until it has replicated,
// then look up each client's copy through Replica. The settings come from a static function
// because they are passed to the base constructor, before this class's own part of the object
// exists.
class NetDriverMatchTest : public FNetDriverTest
{
protected:
    static FNetTestHarnessSettings WithMatch()
    {
        FNetTestHarnessSettings Settings;
        Settings.GameModeClassPath = FString(TEXT("/Script/Engine.GameMode"));
        return Settings;
    }
    NetDriverMatchTest() : FNetDriverTest(WithMatch()) {}
};

TEST_F(NetDriverMatchTest, ClientsSeeTheMatchStateThePlayersAndThatPlayBegan)
{
    AGameState* const ServerState = Harness.Server().GetWorld()->GetGameState<AGameState>();
    ASSERT_NE(ServerState, nullptr);
    ASSERT_TRUE(WaitForReplicas<AGameState>(ServerState));
    // A replica can exist before its values and the player states have arrived, so existence alone
    // isn't enough: both clients must show the server's match state and two players.
    ASSERT_TRUE(Harness.WaitUntil(
        [&]
        {
            for (int32 Client = 0; Client < 2; ++Client)
            {
                AGameState* const State = Replica<AGameState>(Client, ServerState);
                if (State->GetMatchState() != ServerState->GetMatchState() || State->PlayerArray.Num() != 2)
                {
                    return false;
                }
            }
            return true;
        }));
    for (int32 Client = 0; Client < 2; ++Client)
    {
        AGameState* const State = Replica<AGameState>(Client, ServerState);
        EXPECT_EQ(Harness.Client(Client).GetWorld()->GetGameState(), State);
        EXPECT_EQ(State->GetMatchState(), MatchState::InProgress);
        EXPECT_TRUE(State->GetReplicatedHasBegunPlay());
        std::vector<std::string> Names;
        for (const APlayerState* Player : State->PlayerArray)
        {
            Names.push_back(Player->GetPlayerName().ToUtf8());
        }
        // The order of PlayerArray on a client isn't part of what is tested, so the names are
        // sorted before the comparison.
        std::sort(Names.begin(), Names.end());
        EXPECT_EQ(Names, (std::vector<std::string>{"Player1", "Player2"}));
    }
}

TEST_F(NetDriverMatchTest, WhetherAnActorCanBeDamagedReachesClients)
{
    ANetTestActor* const Actor = SpawnOnServer(INDEX_NONE);
    ASSERT_TRUE(WaitForReplicas<ANetTestActor>(Actor));
    // Going through false, true and false tests both directions, and gives at least two real
    // changes whatever value the actor starts with.
    for (const bool bCanBeDamaged : {false, true, false})
    {
        Actor->bCanBeDamaged = bCanBeDamaged;
        Harness.Step(5);
        EXPECT_EQ(Replica<ANetTestActor>(0, Actor)->bCanBeDamaged, bCanBeDamaged);
        EXPECT_EQ(Replica<ANetTestActor>(1, Actor)->bCanBeDamaged, bCanBeDamaged);
    }
}

// Here the server has a player of its own, so its world holds one local controller next to those
// of the remote clients.
class NetDriverListenServerTest : public FNetDriverTest
{
protected:
    static FNetTestHarnessSettings Listen()
    {
        FNetTestHarnessSettings Settings;
        Settings.ServerNetMode = NM_ListenServer;
        return Settings;
    }
    NetDriverListenServerTest() : FNetDriverTest(Listen()) {}
};

TEST_F(NetDriverListenServerTest, TheHostPlaysLocallyBesideRemotePlayers)
{
    UWorld* const World = Harness.Server().GetWorld();
    EXPECT_EQ(World->GetNetMode(), NM_ListenServer);
    APlayerController* const Host = Harness.Server().GetPlayerController();
    ASSERT_NE(Host, nullptr);
    EXPECT_TRUE(Host->IsLocalController());
    EXPECT_FALSE(ServerController(0)->IsLocalController());
    ASSERT_NE(Host->GetPawn(), nullptr);
    EXPECT_TRUE(Host->GetPawn()->IsLocallyControlled());

    FActorSpawnParameters Params;
    // Ownership decides where a client call runs, so owning the actor makes the host the receiver
    // of ClientNotify.
    Params.Owner = Host;
    ANetTestActor* const HostActor = World->SpawnActor<ANetTestActor>(Params);
    ASSERT_TRUE(WaitForReplicas<ANetTestActor>(HostActor));
    // A client call for the host runs at once where the host sits and goes to nobody else.
    HostActor->ClientNotify(3);
    // Checked before any step, so the call must have run inside ClientNotify itself and not
    // through the network.
    EXPECT_EQ(HostActor->ClientValues.Num(), 1);
    // Ten frames give a call sent by mistake time to arrive before the clients' copies are checked
    // for having none.
    Harness.Step(10);
    EXPECT_TRUE(Replica<ANetTestActor>(0, HostActor)->ClientValues.IsEmpty());
    EXPECT_TRUE(Replica<ANetTestActor>(1, HostActor)->ClientValues.IsEmpty());
    // The host's pawn is a simulated proxy on every client.
    EXPECT_EQ(Replica<APawn>(0, Host->GetPawn())->GetLocalRole(), ROLE_SimulatedProxy);
}
} // namespace
