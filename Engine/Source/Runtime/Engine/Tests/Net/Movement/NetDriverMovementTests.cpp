/*
 * Runs character movement through real net drivers, with a server and one client joined by the
 * loopback network. StartSession builds both worlds, lets the server's character replicate to the
 * client and then attaches the movement handlers. Frames feeds input to the client's character and
 * steps the whole harness, after which the tests compare the positions on both sides.
 * FCharacterNetMovement is shared by the process, so EndSession resets it between sessions and
 * tests measure its drop counter against a starting value.
 */
#include "Engine/BlockingVolume.h"
#include "Engine/NetConnection.h"
#include "GameFramework/Character.h"
#include "GameFramework/CharacterMovementComponent.h"
#include "GameFramework/PlayerController.h"
#include "Net/Movement/NetDriverMovement.h"
#include "Net/NetTestHarness.h"

#include <gtest/gtest.h>

namespace
{

// One network condition a test can be run under; Name labels failures in the trace.
struct FNetworkCase
{
    const char* Name;
    double LatencySeconds;
    double JitterSeconds;
    double LossFraction;
};

const FNetworkCase NetworkCases[] = {
    {"Clean", 0.0, 0.0, 0.0},
    {"Latency50Jitter20Loss10", 0.05, 0.02, 0.1},
    {"Latency120Jitter30Loss10", 0.12, 0.03, 0.1},
};

// A server and one client over the loopback network; the client's player gets a character of its own, whose
// movement runs through the net drivers.
class NetDriverMovementTest : public testing::Test
{
protected:
    void TearDown() override { EndSession(); }

    // By hand, the test holds both sides; otherwise the characters attach themselves as they tick.
    void StartSession(const FNetworkCase& Case, bool bAttachByHand = true)
    {
        // A test may start several sessions in a loop, so whatever the previous one left is taken
        // down first.
        EndSession();
        FNetTestHarnessSettings Settings;
        Settings.Network.LatencySeconds = Case.LatencySeconds;
        Settings.Network.JitterSeconds = Case.JitterSeconds;
        Settings.Network.LossFraction = Case.LossFraction;
        Harness = MakeUnique<FNetTestHarness>(Settings);
        ASSERT_TRUE(Harness->Create(FString(TEXT("NetMoveYard")), 1)) << Harness->LastError.ToUtf8();
        UWorld* const ServerWorld = Harness->Server().GetWorld();
        // A floor in both worlds, so the character stands.
        for (UWorld* const World : {ServerWorld, Harness->Client(0).GetWorld()})
        {
            // The centre lies at -50 and the box extends 50 each way, which puts the walkable
            // surface at Z = 0 in both worlds. If the floors differed, the two simulations would
            // drift apart for reasons unrelated to the network.
            ABlockingVolume* const Floor =
                World->SpawnActor<ABlockingVolume>(FVector(0.0f, 0.0f, -50.0f), FRotator::ZeroRotator);
            ASSERT_NE(Floor, nullptr);
            Floor->SetBoxExtent(FVector(5000.0f, 5000.0f, 50.0f));
        }
        ServerConnection = Harness->ServerConnectionOf(0);
        ASSERT_NE(ServerConnection, nullptr);
        APlayerController* const Controller = ServerConnection->PlayerController;
        ASSERT_NE(Controller, nullptr);
        FActorSpawnParameters Params;
        Params.Owner = Controller;
        ServerCharacter = ServerWorld->SpawnActor<ACharacter>(ACharacter::StaticClass(), FVector(0.0f, 0.0f, 89.0f),
                                                              FRotator::ZeroRotator, Params);
        ASSERT_NE(ServerCharacter, nullptr);
        // Possessing on the server makes this the player's own pawn. The autonomous role checked
        // on the client's copy further down depends on it.
        Controller->Possess(ServerCharacter);
        // The client's copy comes into being through replication, so the session has to be stepped
        // until it appears. This also means the clock has already run when a test takes over.
        ASSERT_TRUE(Harness->WaitUntil([&] { return FindClientCharacter() != nullptr; }));
        ClientCharacter = FindClientCharacter();
        ASSERT_EQ(ClientCharacter->GetLocalRole(), ROLE_AutonomousProxy);

        if (!bAttachByHand)
        {
            // On this path Server and Client stay null, so tests that let the characters attach
            // themselves must not use them.
            return;
        }
        FCharacterNetMovement& Movement = FCharacterNetMovement::Get();
        Server = Movement.AttachServer(*ServerCharacter, *ServerConnection);
        Client = Movement.AttachClient(*ClientCharacter, *Harness->Client(0).Driver->ServerConnection);
        ASSERT_NE(Server, nullptr);
        ASSERT_NE(Client, nullptr);
    }

    void EndSession()
    {
        // The shared movement object is reset while the characters and connections still exist,
        // because its attachments refer to them. Server and Client are set to null afterwards as
        // the handlers they point to are no longer attached.
        FCharacterNetMovement::Get().Reset();
        Harness.Reset();
        Server = nullptr;
        Client = nullptr;
    }

    ACharacter* FindClientCharacter()
    {
        return Harness->Client(0).FindReplica<ACharacter>(ServerCharacter, Harness->Server());
    }

    // Applies the same input on each of Count frames, because movement input is used up by the
    // frame that reads it. A jump is held for the whole call and released on the first frame of a
    // later call without bJump.
    void Frames(int32 Count, const FVector& Input = FVector::ZeroVector, bool bJump = false)
    {
        for (int32 Frame = 0; Frame < Count; ++Frame)
        {
            if (!Input.IsZero())
            {
                ClientCharacter->AddMovementInput(Input, 1.0f);
            }
            if (bJump)
            {
                ClientCharacter->Jump();
            }
            else if (ClientCharacter->bPressedJump)
            {
                ClientCharacter->StopJumping();
            }
            Harness->Step();
            // A jump's peak can fall between two checks of a test, so the highest point is tracked
            // on every frame. The value runs on across calls; a test sets it to its own baseline
            // first.
            HighestServerZ = FMath::Max(HighestServerZ, ServerCharacter->GetActorLocation().Z);
        }
    }

    // Distance between the two copies at this moment. While the character moves it includes the
    // network delay, so it is meaningful once both sides have come to rest.
    float Disagreement() const
    {
        return FVector::Dist(ServerCharacter->GetActorLocation(), ClientCharacter->GetActorLocation());
    }

    TUniquePtr<FNetTestHarness> Harness;
    UNetConnection* ServerConnection = nullptr;
    ACharacter* ServerCharacter = nullptr;
    ACharacter* ClientCharacter = nullptr;
    FNetServerMovement* Server = nullptr;
    FNetClientMovement* Client = nullptr;
    float HighestServerZ = 0.0f;
};

TEST_F(NetDriverMovementTest, ClientInputMovesTheServersCharacterAndBothAgree)
{
    for (const FNetworkCase& Case : NetworkCases)
    {
        SCOPED_TRACE(Case.Name);
        StartSession(Case);
        // A failed ASSERT inside StartSession leaves just that function. Without this check the
        // test would go on with null pointers.
        if (HasFatalFailure())
        {
            return;
        }
        // The count is process-wide; only what this session drops matters here.
        const int32 DroppedBefore = FCharacterNetMovement::Get().GetNumDroppedMessages();
        Frames(45, FVector(1.0f, 0.0f, 0.0f));
        // The frames without input let the character brake and the last messages arrive, so the
        // comparison below is made at rest.
        Frames(45);
        EXPECT_GT(ServerCharacter->GetActorLocation().X, 300.0f);
        EXPECT_LE(Disagreement(), 3.0f);
        EXPECT_EQ(Server->GetNumRefusedMoves(), 0);
        EXPECT_EQ(FCharacterNetMovement::Get().GetNumDroppedMessages(), DroppedBefore);
    }
}

TEST_F(NetDriverMovementTest, CharactersAttachThemselvesWhenTheirWorldHasANetDriver)
{
    StartSession(NetworkCases[1], false);
    Frames(45, FVector(0.0f, 1.0f, 0.0f));
    Frames(45);
    // Nobody attached a handler in this session, so finding one proves that the character did it
    // while ticking.
    EXPECT_NE(ClientCharacter->GetCharacterMovement()->GetClientMoveHandler(), nullptr);
    EXPECT_GT(ServerCharacter->GetActorLocation().Y, 300.0f);
    EXPECT_LE(Disagreement(), 3.0f);
}

TEST_F(NetDriverMovementTest, JumpOfTheClientLiftsTheServersCharacter)
{
    StartSession(NetworkCases[1]);
    Frames(10);
    const float GroundZ = ServerCharacter->GetActorLocation().Z;
    // Replaces the maximum gathered while the character was settling, so that just the jump can
    // raise it above the ground height.
    HighestServerZ = GroundZ;
    Frames(3, FVector::ZeroVector, true);
    Frames(60);
    EXPECT_GT(HighestServerZ, GroundZ + 60.0f);
    EXPECT_LE(Disagreement(), 3.0f);
}

TEST_F(NetDriverMovementTest, MalformedAndMisaddressedMessagesAreDropped)
{
    StartSession(NetworkCases[0]);
    FCharacterNetMovement& Movement = FCharacterNetMovement::Get();
    const FVector Start = ServerCharacter->GetActorLocation();
    // Messages that must be dropped before they touch the character. {1, 0} alone is a sound
    // packet, as used further down, so in TrailingBytes it is the extra 7 that spoils it.
    // AckToTheServer is wrong because of its direction.
    const struct
    {
        const char* Name;
        TArray<uint8> Bytes;
    } Cases[] = {
        {"Empty", {}},
        {"UnknownKind", {9, 0, 0, 0}},
        {"TruncatedMoves", {1, 1, 0, 0}},
        {"TrailingBytes", {1, 0, 7}},
        {"AckToTheServer", {2, 0, 0, 0, 0}},
    };
    int32 Expected = Movement.GetNumDroppedMessages();
    for (const auto& Case : Cases)
    {
        Movement.HandleMessage(ServerConnection, ServerCharacter, Case.Bytes, false);
        // Expected grows by one per message, so a message that is accepted, or counted twice,
        // fails under its own name.
        EXPECT_EQ(Movement.GetNumDroppedMessages(), ++Expected) << Case.Name;
    }
    // A sound packet over another connection than the owner's is not the owner's.
    Movement.HandleMessage(nullptr, ServerCharacter, TArray<uint8>{1, 0}, false);
    EXPECT_EQ(Movement.GetNumDroppedMessages(), ++Expected);
    // No frame is stepped in this test after Start is read, so any difference would come from a
    // message that was applied.
    EXPECT_EQ(ServerCharacter->GetActorLocation(), Start);
}

} // namespace
