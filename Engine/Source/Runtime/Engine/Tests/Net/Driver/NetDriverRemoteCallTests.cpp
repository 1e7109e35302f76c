// Remote calls between the machines: where each kind runs, who may make it, and what a misbehaving client costs.

#include "NetDriverTestFixture.h"

#include <limits>

namespace
{
// The actor belongs to client 0, so in the tests that use it copy 0 is the owner's and copy 1 a
// bystander's.
class NetDriverRemoteCallTest : public FNetDriverTest
{
protected:
    // The base set-up comes first because spawning needs the running server and its logged-in
    // clients. A fatal failure in here makes the test body be skipped, so the tests can use Actor
    // and its copies without checking them again.
    void SetUp() override
    {
        FNetDriverTest::SetUp();
        Actor = SpawnOnServer(0);
        ASSERT_TRUE(WaitForReplicas<ANetTestActor>(Actor));
        // The owner's copy knows its owner once the controller reference resolved.
        ASSERT_TRUE(Harness.WaitUntil([&] { return Replica<ANetTestActor>(0, Actor)->GetOwner() != nullptr; }));
    }

    ANetTestActor* Actor = nullptr;
};

// Both clients make the same call with different scores, so the single recorded value also tells
// which client's call got through: 3 from the owner, not 4 from the bystander.
TEST_F(NetDriverRemoteCallTest, ServerCallRunsOnTheServerOnlyFromTheOwningClient)
{
    Replica<ANetTestActor>(0, Actor)->ServerSetScore(3);
    Replica<ANetTestActor>(1, Actor)->ServerSetScore(4);
    Harness.Step(10);
    // Fatal, because the next line reads element 0.
    ASSERT_EQ(Actor->ServerScores.Num(), 1);
    EXPECT_EQ(Actor->ServerScores[0], 3);
    // Nothing ran on the clients themselves.
    EXPECT_TRUE(Replica<ANetTestActor>(0, Actor)->ServerScores.IsEmpty());
    EXPECT_TRUE(Replica<ANetTestActor>(1, Actor)->ServerScores.IsEmpty());
    // With authority it runs at once.
    Actor->ServerSetScore(6);
    // No step lies between the call and this check, so the entry can only be there if the call ran
    // directly, without passing through the network.
    EXPECT_EQ(Actor->ServerScores.Last(), 6);
}

// The calls are made on the component, yet ownership is decided by the actor that holds it. The 2
// sent by the owner's copy runs and the 9 from client 1 is dropped.
TEST_F(NetDriverRemoteCallTest, ComponentCallsFollowTheirActor)
{
    Replica<ANetTestActor>(0, Actor)->Equipment->ServerUse(2);
    Replica<ANetTestActor>(1, Actor)->Equipment->ServerUse(9);
    Harness.Step(10);
    ASSERT_EQ(Actor->Equipment->Uses.Num(), 1);
    EXPECT_EQ(Actor->Equipment->Uses[0], 2);
}

// The bad calls come from client 0, which owns the target, so they are turned down for their
// arguments and not for a lack of ownership.
TEST_F(NetDriverRemoteCallTest, MalformedOrRefusedServerCallsCloseThatConnectionAlone)
{
    struct FCase
    {
        const char* Name;
        TFunction<void(ANetTestActor*)> Call;
    };
    // A negative score is well formed but refused by validation; the two floats are refused for
    // not being finite numbers.
    const FCase Cases[] = {
        {"failed validation", [](ANetTestActor* Copy) { Copy->ServerSetScore(-1); }},
        {"infinite float", [](ANetTestActor* Copy) { Copy->ServerAim(std::numeric_limits<float>::infinity()); }},
        {"NaN", [](ANetTestActor* Copy) { Copy->ServerAim(std::numeric_limits<float>::quiet_NaN()); }},
    };
    for (const FCase& Case : Cases)
    {
        // Each case costs client 0 its connection, so each needs a harness of its own with two
        // clients logged in. The fixture's Harness and Actor play no part here.
        FNetTestHarness Fresh;
        ASSERT_TRUE(Fresh.Create(FString(TEXT("NetYard")), 2)) << Case.Name;
        FActorSpawnParameters Params;
        Params.Owner = Fresh.ServerConnectionOf(0)->PlayerController;
        ANetTestActor* const Target = Fresh.Server().GetWorld()->SpawnActor<ANetTestActor>(Params);
        ASSERT_TRUE(Fresh.WaitUntil(
            [&]
            {
                ANetTestActor* const Copy = Fresh.Client(0).FindReplica<ANetTestActor>(Target, Fresh.Server());
                // The copy is null until the actor arrives, and its owner is null until the
                // controller reference resolves. The call must wait for both, or it would not go
                // out as the owner's.
                return Copy && Copy->GetOwner();
            }));
        Case.Call(Fresh.Client(0).FindReplica<ANetTestActor>(Target, Fresh.Server()));
        // The count falling from 2 to 1 only says that one connection closed. The last two checks
        // of the loop say which: client 0's is gone and client 1's remains.
        EXPECT_TRUE(Fresh.WaitUntil([&] { return Fresh.Server().Driver->ClientConnections.Num() == 1; })) << Case.Name;
        // Both lists are checked in every case, so a refused call must not have run its body
        // before the connection closed.
        EXPECT_TRUE(Target->ServerScores.IsEmpty()) << Case.Name;
        EXPECT_TRUE(Target->ServerPitches.IsEmpty()) << Case.Name;
        EXPECT_EQ(Fresh.ServerConnectionOf(0), nullptr) << Case.Name;
        EXPECT_NE(Fresh.ServerConnectionOf(1), nullptr) << Case.Name;
    }
}

TEST_F(NetDriverRemoteCallTest, ClientCallReachesOnlyTheOwner)
{
    Actor->ClientNotify(21);
    Harness.Step(10);
    // The server makes the call but must not run it on its own actor.
    EXPECT_TRUE(Actor->ClientValues.IsEmpty());
    ASSERT_EQ(Replica<ANetTestActor>(0, Actor)->ClientValues.Num(), 1);
    EXPECT_EQ(Replica<ANetTestActor>(0, Actor)->ClientValues[0], 21);
    EXPECT_TRUE(Replica<ANetTestActor>(1, Actor)->ClientValues.IsEmpty());
    // Made on a client that is not the owner, it goes nowhere.
    Replica<ANetTestActor>(1, Actor)->ClientNotify(5);
    EXPECT_TRUE(Replica<ANetTestActor>(1, Actor)->ClientValues.IsEmpty());
}

TEST_F(NetDriverRemoteCallTest, ClientMessageReachesTheOwningPlayer)
{
    ServerController(1)->ClientMessage(FString(TEXT("Welcome to the yard")));
    EXPECT_TRUE(
        Harness.WaitUntil([&] { return Harness.Client(1).GetPlayerController()->GetClientMessages().Num() == 1; }));
    EXPECT_EQ(Harness.Client(1).GetPlayerController()->GetClientMessages()[0].Text.ToUtf8(), "Welcome to the yard");
    EXPECT_TRUE(Harness.Client(0).GetPlayerController()->GetClientMessages().IsEmpty());
}

// The counts for server, client 0 and client 1 go from 1, 1, 1 after the server's call to 1, 1, 2
// after client 1's: a client's multicast runs on the calling copy and is not passed on.
TEST_F(NetDriverRemoteCallTest, MulticastRunsOnTheServerAndEveryClientButOnAClientOnlyThere)
{
    Actor->MulticastSequence(1);
    Harness.Step(10);
    EXPECT_EQ(Actor->MulticastValues.Num(), 1);
    EXPECT_EQ(Replica<ANetTestActor>(0, Actor)->MulticastValues.Num(), 1);
    EXPECT_EQ(Replica<ANetTestActor>(1, Actor)->MulticastValues.Num(), 1);
    Replica<ANetTestActor>(1, Actor)->MulticastSequence(2);
    Harness.Step(10);
    EXPECT_EQ(Actor->MulticastValues.Num(), 1);
    EXPECT_EQ(Replica<ANetTestActor>(0, Actor)->MulticastValues.Num(), 1);
    EXPECT_EQ(Replica<ANetTestActor>(1, Actor)->MulticastValues.Num(), 2);
}

TEST_F(NetDriverRemoteCallTest, AClientThatFloodsReliableCallsIsDisconnectedAlone)
{
    ANetTestActor* const Copy = Replica<ANetTestActor>(0, Actor);
    // At most 20 frames of 400 calls, 8000 in all. The connection count is tested before each
    // frame, so the flood stops once the server has dropped the client.
    for (int32 Frame = 0; Frame < 20 && Harness.Server().Driver->ClientConnections.Num() == 2; ++Frame)
    {
        // The scores run from 0 to 399 and are never negative, so the disconnection cannot come
        // from the validation that refuses -1. No step is made inside this loop, so all 400 calls
        // pile up within one frame.
        for (int32 Call = 0; Call < 400; ++Call)
        {
            Copy->ServerSetScore(Call);
        }
        Harness.Step(1);
    }
    EXPECT_TRUE(Harness.WaitUntil([&] { return Harness.Server().Driver->ClientConnections.Num() == 1; }));
    EXPECT_EQ(Harness.ServerConnectionOf(0), nullptr);
    ASSERT_NE(Harness.ServerConnectionOf(1), nullptr);
    // A fresh property change shows that the remaining client is still served, not merely still
    // listed.
    Actor->Score = 77;
    EXPECT_TRUE(Harness.WaitUntil([&] { return Replica<ANetTestActor>(1, Actor)->Score == 77; }));
}

// The function is looked up by name and run through ProcessEvent, so the authority check has to
// take effect on that path. The owning client expects 0 as well: owning an actor gives no
// authority over it.
TEST_F(NetDriverRemoteCallTest, AuthorityOnlyFunctionsRunOnlyWhereTheActorHasAuthority)
{
    struct FCase
    {
        const char* Name;
        ANetTestActor* Target;
        int32 Expected;
    };
    const FCase Cases[] = {
        {"server", Actor, 1},
        {"owning client", Replica<ANetTestActor>(0, Actor), 0},
        {"other client", Replica<ANetTestActor>(1, Actor), 0},
    };
    for (const FCase& Case : Cases)
    {
        UFunction* const Function = Case.Target->FindFunction(FName(TEXT("AuthorityOnlyTouch")));
        ASSERT_NE(Function, nullptr);
        Case.Target->ProcessEvent(Function, nullptr);
        EXPECT_EQ(Case.Target->NumAuthorityTouches, Case.Expected) << Case.Name;
    }
}

class NetDriverLossyTest : public FNetDriverTest
{
protected:
    // Static, because the constructor calls it to build the base class, before this object's own
    // part exists.
    static FNetTestHarnessSettings Lossy()
    {
        FNetTestHarnessSettings Settings;
        // On average one datagram in five is lost, and the same share is reordered.
        Settings.Network.LossFraction = 0.2;
        Settings.Network.LatencySeconds = 0.04;
        Settings.Network.JitterSeconds = 0.02;
        Settings.Network.ReorderFraction = 0.2;
        Settings.Seed = 7;
        return Settings;
    }
    NetDriverLossyTest() : FNetDriverTest(Lossy()) {}
};

// Each frame sends one reliable and one unreliable multicast with the same value, so both kinds
// meet the same network conditions.
TEST_F(NetDriverLossyTest, ReliableMulticastsArriveInOrderAndUnreliableOnesNeverTwice)
{
    ANetTestActor* const Actor = SpawnOnServer(INDEX_NONE);
    ASSERT_TRUE(WaitForReplicas<ANetTestActor>(Actor));
    constexpr int32 Count = 60;
    for (int32 Value = 0; Value < Count; ++Value)
    {
        Actor->MulticastSequence(Value);
        Actor->MulticastPing(Value);
        Harness.Step(1);
    }
    // Only the reliable values are waited for, since lost pings are not sent again and their count
    // may never reach 60. Fatal, because the loop below reads every index up to Count - 1.
    ASSERT_TRUE(Harness.WaitUntil(
        [&]
        {
            return Replica<ANetTestActor>(0, Actor)->MulticastValues.Num() == Count &&
                   Replica<ANetTestActor>(1, Actor)->MulticastValues.Num() == Count;
        },
        900));
    for (int32 Client = 0; Client < 2; ++Client)
    {
        const ANetTestActor* const Copy = Replica<ANetTestActor>(Client, Actor);
        for (int32 Value = 0; Value < Count; ++Value)
        {
            // With exactly 60 entries, value i at index i rules out loss, repetition and
            // reordering at once.
            EXPECT_EQ(Copy->MulticastValues[Value], Value) << Client;
        }
        EXPECT_LE(Copy->PingValues.Num(), Count);
        for (int32 Index = 1; Index < Copy->PingValues.Num(); ++Index)
        {
            // Strictly rising values allow gaps, such as 3 then 5, but neither a repeat nor a late
            // arrival. A list of one ping or none passes without a comparison.
            EXPECT_LT(Copy->PingValues[Index - 1], Copy->PingValues[Index]) << Client;
        }
    }
}

class NetDriverUdpTest : public FNetDriverTest
{
protected:
    static FNetTestHarnessSettings Udp()
    {
        FNetTestHarnessSettings Settings;
        Settings.bUseUdp = true;
        return Settings;
    }
    NetDriverUdpTest() : FNetDriverTest(Udp()) {}
};

TEST_F(NetDriverUdpTest, TheSameExchangeRunsOverRealSockets)
{
    ANetTestActor* const Actor = SpawnOnServer(0);
    Actor->Score = 4;
    ASSERT_TRUE(WaitForReplicas<ANetTestActor>(Actor));
    // This fixture has no set-up of its own that waits for the owner, so the wait is repeated
    // before the owner's copy calls the server.
    ASSERT_TRUE(Harness.WaitUntil([&] { return Replica<ANetTestActor>(0, Actor)->GetOwner() != nullptr; }));
    EXPECT_EQ(Replica<ANetTestActor>(1, Actor)->Score, 4);
    Replica<ANetTestActor>(0, Actor)->ServerSetScore(9);
    Actor->ClientNotify(2);
    EXPECT_TRUE(Harness.WaitUntil(
        [&]
        {
            // The three conditions cover both directions: client 0's call ran on the server, the
            // server's call ran on client 0, and the 9 set by the first call then reached client 1
            // as an ordinary property update in place of the initial 4.
            return Actor->ServerScores.Num() == 1 && Replica<ANetTestActor>(0, Actor)->ClientValues.Num() == 1 &&
                   Replica<ANetTestActor>(1, Actor)->Score == 9;
        }));
}
} // namespace
