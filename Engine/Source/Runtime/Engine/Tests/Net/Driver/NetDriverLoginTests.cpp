// Joining, roles on every machine and leaving.

#include "Engine/NetConnection.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/GameSession.h"
#include "GameFramework/GameStateBase.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/PlayerStart.h"
#include "GameFramework/PlayerState.h"
#include "Net/NetTestHarness.h"
#include "NetDriverTestTypes.h"

#include <gtest/gtest.h>

namespace
{
std::string Utf8(const FString& Text)
{
    return Text.ToUtf8();
}

// Starts a dedicated server with two logged-in clients for each test. Tests take the server's
// actors through ServerController and find the matching copies on a client with FindReplica, so
// both ends of one actor can be compared. Anything that has to cross the network is awaited with
// WaitUntil.
class NetDriverLoginTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(Harness.Create(FString(TEXT("NetYard")), 2)) << Utf8(Harness.LastError); }

    // Returns null when the client has no connection or its connection has no controller yet, so
    // callers check the result before using it.
    APlayerController* ServerController(int32 Client) const
    {
        UNetConnection* const Connection = Harness.ServerConnectionOf(Client);
        return Connection ? Connection->PlayerController : nullptr;
    }

    FNetTestHarness Harness;
};

TEST_F(NetDriverLoginTest, ClientsLogInWithTheirNamesIntoAClientWorldWithoutGameMode)
{
    EXPECT_EQ(Harness.Server().Driver->ClientConnections.Num(), 2);
    EXPECT_EQ(Harness.Server().GetWorld()->GetNetMode(), NM_DedicatedServer);
    for (int32 Index = 0; Index < 2; ++Index)
    {
        APlayerController* const Controller = ServerController(Index);
        ASSERT_NE(Controller, nullptr);
        // On the server, the player behind a remote client's controller is the connection itself.
        EXPECT_EQ(Controller->GetPlayer(), Harness.ServerConnectionOf(Index));
        ASSERT_NE(Controller->PlayerState, nullptr);
        EXPECT_EQ(Utf8(Controller->PlayerState->GetPlayerName()), "Player" + std::to_string(Index + 1));
        UWorld* const ClientWorld = Harness.Client(Index).GetWorld();
        EXPECT_EQ(ClientWorld->GetNetMode(), NM_Client);
        EXPECT_EQ(ClientWorld->GetAuthGameMode(), nullptr);
        EXPECT_EQ(Utf8(ClientWorld->GetMapName()), "NetYard");
    }
}

TEST_F(NetDriverLoginTest, RolesAndLocalControlOnEveryMachine)
{
    APawn* const ServerPawn = ServerController(0) ? ServerController(0)->GetPawn() : nullptr;
    ASSERT_NE(ServerPawn, nullptr);
    // The pawn can arrive before its link to the controller does, so the owner's copy must also
    // have its controller before the roles and local control are checked.
    ASSERT_TRUE(Harness.WaitUntil(
        [&]
        {
            return Harness.Client(0).FindReplica<APawn>(ServerPawn, Harness.Server()) &&
                   Harness.Client(1).FindReplica<APawn>(ServerPawn, Harness.Server()) &&
                   Harness.Client(0).FindReplica<APawn>(ServerPawn, Harness.Server())->GetController();
        }));
    APawn* const OwnPawn = Harness.Client(0).FindReplica<APawn>(ServerPawn, Harness.Server());
    APawn* const OtherPawn = Harness.Client(1).FindReplica<APawn>(ServerPawn, Harness.Server());
    APlayerController* const OwnController = Harness.Client(0).GetPlayerController();

    struct FCase
    {
        const char* Name;
        const AActor* Actor;
        ENetRole Role;
        ENetRole RemoteRole;
    };
    // The server's pawn and its owner's copy hold the same two roles swapped. The server's remote
    // role describes the owner, so it stays autonomous even though the other client holds a
    // simulated proxy of the same pawn.
    const FCase Cases[] = {
        {"server pawn", ServerPawn, ROLE_Authority, ROLE_AutonomousProxy},
        {"server controller", ServerController(0), ROLE_Authority, ROLE_AutonomousProxy},
        {"own pawn", OwnPawn, ROLE_AutonomousProxy, ROLE_Authority},
        {"own controller", OwnController, ROLE_AutonomousProxy, ROLE_Authority},
        {"other client's copy", OtherPawn, ROLE_SimulatedProxy, ROLE_Authority},
    };
    for (const FCase& Case : Cases)
    {
        ASSERT_NE(Case.Actor, nullptr) << Case.Name;
        EXPECT_EQ(Case.Actor->GetLocalRole(), Case.Role) << Case.Name;
        EXPECT_EQ(Case.Actor->GetRemoteRole(), Case.RemoteRole) << Case.Name;
    }
    EXPECT_FALSE(ServerPawn->IsLocallyControlled());
    EXPECT_TRUE(OwnPawn->IsLocallyControlled());
    EXPECT_FALSE(OtherPawn->IsLocallyControlled());
    EXPECT_EQ(OwnPawn->GetController(), OwnController);
    // The owner's pawn was restarted for its player: it has its input; the other copy has none.
    EXPECT_NE(OwnPawn->InputComponent, nullptr);
    EXPECT_EQ(OtherPawn->InputComponent, nullptr);
    // A player's controller goes to its owner alone.
    EXPECT_EQ(Harness.Client(1).FindReplicaOf(ServerController(0), Harness.Server()), nullptr);
    EXPECT_EQ(Harness.Server().Driver->GetOwningConnection(ServerPawn), Harness.ServerConnectionOf(0));
}

TEST_F(NetDriverLoginTest, DisconnectLogsOutAndDestroysTheControllerOfThatClientAlone)
{
    // Weak pointers, because the controller may be garbage collected while the harness steps. Both
    // a collected object and one pending kill count as destroyed.
    TWeakObjectPtr<APlayerController> Leaving = ServerController(0);
    TWeakObjectPtr<APlayerController> Staying = ServerController(1);
    ASSERT_TRUE(Leaving.IsValid());
    Harness.DisconnectClient(0);
    EXPECT_TRUE(Harness.WaitUntil([&] { return Harness.Server().Driver->ClientConnections.Num() == 1; }));
    EXPECT_TRUE(!Leaving.IsValid() || Leaving->IsPendingKillPending());
    ASSERT_TRUE(Staying.IsValid());
    EXPECT_FALSE(Staying->IsPendingKillPending());
    EXPECT_EQ(Harness.Server().GetWorld()->GetGameState()->PlayerArray.Num(), 1);
}
TEST_F(NetDriverLoginTest, ALeavingPlayersPawnIsDestroyedOnTheServerAndForTheOthers)
{
    APawn* const Leaving = ServerController(0) ? ServerController(0)->GetPawn() : nullptr;
    APawn* const Staying = ServerController(1) ? ServerController(1)->GetPawn() : nullptr;
    ASSERT_NE(Leaving, nullptr);
    ASSERT_NE(Staying, nullptr);
    // The other client must have its copy before the disconnect. Otherwise LeavingCopy would be
    // null from the start and the destruction check below would pass without testing anything.
    ASSERT_TRUE(
        Harness.WaitUntil([&] { return Harness.Client(1).FindReplica<APawn>(Leaving, Harness.Server()) != nullptr; }));
    TWeakObjectPtr<APawn> LeavingPawn = Leaving;
    TWeakObjectPtr<APawn> LeavingCopy = Harness.Client(1).FindReplica<APawn>(Leaving, Harness.Server());
    TWeakObjectPtr<APawn> StayingPawn = Staying;
    Harness.DisconnectClient(0);
    EXPECT_TRUE(Harness.WaitUntil([&] { return Harness.Server().Driver->ClientConnections.Num() == 1; }));
    EXPECT_TRUE(!LeavingPawn.IsValid() || LeavingPawn->IsPendingKillPending());
    // The server's pawn is checked as soon as the connection is gone, but its destruction still
    // has to travel to the other client, so this one waits.
    EXPECT_TRUE(Harness.WaitUntil([&] { return !LeavingCopy.IsValid() || LeavingCopy->IsPendingKillPending(); }));
    ASSERT_TRUE(StayingPawn.IsValid());
    EXPECT_FALSE(StayingPawn->IsPendingKillPending());
}

TEST_F(NetDriverLoginTest, ARefusedLoginClosesTheConnectionWithTheGameModesReason)
{
    // Two players are already in, so a limit of 2 makes the third login fail. AddClient still
    // returns an index, since the refusal reaches the client later.
    Harness.Server().GetWorld()->GetAuthGameMode()->GameSession->MaxPlayers = 2;
    const int32 Refused = Harness.AddClient();
    ASSERT_NE(Refused, INDEX_NONE);
    UNetDriver* const Driver = Harness.Client(Refused).Driver;
    EXPECT_TRUE(Harness.WaitUntil([&] { return Driver->GetClientCloseReason().Contains(TEXT("login refused")); }));
    EXPECT_TRUE(Driver->GetClientCloseReason().Contains(TEXT("Server full.")));
    // The refusal comes before the client has loaded a map, so it has no world.
    EXPECT_EQ(Harness.Client(Refused).GetWorld(), nullptr);
    // The refused connection must leave the server's list too, which brings it back to the two
    // earlier clients.
    EXPECT_TRUE(Harness.WaitUntil([&] { return Harness.Server().Driver->ClientConnections.Num() == 2; }));
}
} // namespace

namespace
{

// Uses its own harness with no clients, because the player start has to be in the world before the
// player logs in and is placed there. The start's yaw of 135 degrees must then show up as the
// control rotation on the client, not just on the server.
TEST(NetDriverRestartTest, TheRestartedPlayersOwnMachineFacesItsStart)
{
    FNetTestHarness Harness;
    ASSERT_TRUE(Harness.Create(FString(TEXT("NetStartYard")), 0)) << Utf8(Harness.LastError);
    Harness.Server().GetWorld()->SpawnActor<APlayerStart>(FVector(0.0f, 0.0f, 100.0f), FRotator(0.0f, 135.0f, 0.0f));
    const int32 Client = Harness.AddClient();
    ASSERT_NE(Client, INDEX_NONE);
    ASSERT_TRUE(Harness.WaitForLogin(Client)) << Utf8(Harness.LastError);
    EXPECT_TRUE(Harness.WaitUntil(
        [&]
        {
            // The client's controller may not have arrived yet, so null means keep waiting. The
            // tolerance of 0.01 degrees allows for rounding.
            const APlayerController* const Controller = Harness.Client(Client).GetPlayerController();
            return Controller && FMath::Abs(Controller->GetControlRotation().Yaw - 135.0f) < 0.01f;
        }))
        << Utf8(Harness.Client(Client).GetPlayerController()->GetControlRotation().ToString());
}

} // namespace
