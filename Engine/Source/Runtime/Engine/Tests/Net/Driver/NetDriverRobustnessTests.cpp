// What a misbehaving client can send the server: every malformed or out-of-place message closes its own
// connection, with the other players untouched.

#include "Net/NetByteStream.h"
#include "NetDriverTestFixture.h"

#include <vector>

namespace
{
// Adds a way to spell out raw message bytes, so a test can hand the server a payload cut short or
// made up at any point.
class NetDriverRobustnessTest : public FNetDriverTest
{
protected:
    static TArray<uint8> Bytes(std::initializer_list<uint8> Values)
    {
        TArray<uint8> Result;
        for (const uint8 Value : Values)
        {
            Result.Add(Value);
        }
        return Result;
    }
};

TEST_F(NetDriverRobustnessTest, MalformedClientMessagesCloseOnlyThatConnection)
{
    ANetTestActor* const Actor = SpawnOnServer(INDEX_NONE);
    ASSERT_TRUE(WaitForReplicas<ANetTestActor>(Actor));

    // The messages below are written by hand. Their first byte is the message kind, and the case
    // table shows the roles: 3 stands for an actor spawn, 1 for a login, 6 for a remote call and 7
    // for movement.
    FNetByteWriter Spawn(64);
    Spawn.WriteUInt8(3);
    Spawn.WriteVarUInt32(99);
    FNetByteWriter SecondHello(64);
    SecondHello.WriteUInt8(1);
    SecondHello.WriteStringUtf8(FString(TEXT("?Name=Again")));
    FNetByteWriter MulticastFromClient(128);
    MulticastFromClient.WriteUInt8(6);
    MulticastFromClient.WriteUInt8(1);
    MulticastFromClient.WriteVarUInt32(Harness.Server().Driver->GetNetIdForObject(Actor));
    MulticastFromClient.WriteVarUInt32(0);
    MulticastFromClient.WriteStringUtf8(FString(TEXT("MulticastSequence")));
    MulticastFromClient.WriteInt32(5);

    struct FCase
    {
        const char* Name;
        TArray<uint8> Message;
    };
    const FCase Cases[] = {
        {"empty", TArray<uint8>()},
        {"unknown kind", Bytes({200, 1, 2})},
        {"actor spawn from a client", Spawn.GetBytes()},
        {"second login", SecondHello.GetBytes()},
        {"truncated remote call", Bytes({6, 1})},
        {"multicast from a client", MulticastFromClient.GetBytes()},
        {"truncated movement", Bytes({7, 1, 50})},
    };
    for (const FCase& Case : Cases)
    {
        // A session is used up by its case, because client 0 loses its connection. A new one per
        // case keeps an earlier closing from satisfying the checks of a later case.
        FNetTestHarness Fresh;
        ASSERT_TRUE(Fresh.Create(FString(TEXT("NetYard")), 2)) << Case.Name;
        ANetTestActor* const Target = Fresh.Server().GetWorld()->SpawnActor<ANetTestActor>();
        ASSERT_TRUE(
            Fresh.WaitUntil([&] { return Fresh.Client(0).FindReplica<ANetTestActor>(Target, Fresh.Server()); }));
        ASSERT_TRUE(Fresh.Client(0).Driver->ServerConnection->SendRaw(Case.Message, true)) << Case.Name;
        // Two clients joined, so a count of 1 means exactly one connection closed. The next two
        // checks tell which one: client 0 must be gone and client 1 still present.
        EXPECT_TRUE(Fresh.WaitUntil([&] { return Fresh.Server().Driver->ClientConnections.Num() == 1; })) << Case.Name;
        EXPECT_EQ(Fresh.ServerConnectionOf(0), nullptr) << Case.Name;
        ASSERT_NE(Fresh.ServerConnectionOf(1), nullptr) << Case.Name;
        EXPECT_TRUE(Target->MulticastValues.IsEmpty()) << Case.Name;
        // Changing a replicated value after the closing and waiting for 31 on client 1 shows that
        // the surviving connection still carries updates, not merely that it is still listed.
        Target->Score = 31;
        EXPECT_TRUE(Fresh.WaitUntil(
            [&] { return Fresh.Client(1).FindReplica<ANetTestActor>(Target, Fresh.Server())->Score == 31; }))
            << Case.Name;
    }
}

TEST_F(NetDriverRobustnessTest, CallsOnActorsAnotherPlayerOwnsAreDroppedWithoutClosing)
{
    // The owner is client 0's player, while the call below goes out over client 1's connection.
    ANetTestActor* const Actor = SpawnOnServer(0);
    ASSERT_TRUE(WaitForReplicas<ANetTestActor>(Actor));
    FNetByteWriter Call(128);
    Call.WriteUInt8(6);
    Call.WriteUInt8(1);
    Call.WriteVarUInt32(Harness.Server().Driver->GetNetIdForObject(Actor));
    Call.WriteVarUInt32(0);
    Call.WriteStringUtf8(FString(TEXT("ServerSetScore")));
    // The value 8 would pass ServerSetScore_Validate, which accepts anything from 0 up, so a
    // failed validation cannot be what keeps ServerScores empty.
    Call.WriteInt32(8);
    ASSERT_TRUE(Harness.Client(1).Driver->ServerConnection->SendRaw(Call.GetBytes(), true));
    // The expected result is that nothing happens, which gives WaitUntil no condition to wait for.
    // A fixed number of steps gives the call time to arrive instead.
    Harness.Step(10);
    EXPECT_TRUE(Actor->ServerScores.IsEmpty());
    EXPECT_EQ(Harness.Server().Driver->ClientConnections.Num(), 2);
}
} // namespace
