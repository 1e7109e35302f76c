/*
 * Simulates client and server movement in two separate worlds, joined by a link that delays,
 * jitters and drops messages. The Send methods write moves and corrections to bytes and queue them
 * with an arrival time; Advance moves the link's clock, decodes what is due and hands it to the
 * receiving side. The fixture creates the worlds, wires the movement objects to the link in
 * StartSession and drives everything from Step. CreateWorlds must come before StartSession, and
 * the random draws come from the seed given there.
 */
#include "Net/Movement/NetMovementScenario.h"

#include "Net/NetByteStream.h"

#include <algorithm>

namespace
{
// Size limit given to the writers; a move packet that does not fit fails the check in SendMoves.
constexpr int32 MaxMessageBytes = 1200;
} // namespace

bool FMovementLink::IsLost()
{
    // A rate of 0 returns before drawing a number, so a lossless link does not use up the random
    // sequence. With 0.1, about one message in ten is lost.
    return Settings.LossRate > 0.0f && std::uniform_real_distribution<float>(0.0f, 1.0f)(Random) < Settings.LossRate;
}

double FMovementLink::ArrivalTime()
{
    float Latency = Settings.LatencySeconds;
    if (Settings.JitterSeconds > 0.0f)
    {
        // Jitter works in both directions: 0.05 latency with 0.02 jitter gives delays from 0.03 to
        // 0.07. When jitter exceeds latency the sum can turn negative, and the clamp below keeps a
        // message from arriving before it was sent.
        Latency += std::uniform_real_distribution<float>(-Settings.JitterSeconds, Settings.JitterSeconds)(Random);
    }
    return Now + std::max(0.0f, Latency);
}

void FMovementLink::Queue(FMessage Message)
{
    // The number records the sending order and settles ties in Advance between messages due at the
    // same time.
    Message.Sequence = NextSequence++;
    InFlight.push_back(std::move(Message));
}

void FMovementLink::SendMoves(const FNetMovePacket& Packet)
{
    if (IsLost())
    {
        return;
    }
    FNetByteWriter Writer(MaxMessageBytes);
    NetMovement::WriteMovePacket(Writer, Packet);
    EXPECT_FALSE(Writer.IsError());
    FMessage Message;
    Message.Kind = EKind::Moves;
    Message.DeliverAt = ArrivalTime();
    Message.Bytes = Writer.TakeBytes();
    Queue(std::move(Message));
}

void FMovementLink::SendAck(float TimeStamp)
{
    if (Settings.bServerSilent || IsLost())
    {
        return;
    }
    FMessage Message;
    Message.Kind = EKind::Ack;
    Message.DeliverAt = ArrivalTime();
    Message.AckTimeStamp = TimeStamp;
    Queue(std::move(Message));
}

void FMovementLink::SendCorrection(const FNetMoveCorrection& Correction)
{
    // Corrections stand for reliable messages, so there is no loss draw here, unlike for moves and
    // acks. A silent server is the one thing that holds them back.
    if (Settings.bServerSilent)
    {
        return;
    }
    FNetByteWriter Writer(MaxMessageBytes);
    NetMovement::WriteCorrection(Writer, Correction);
    FMessage Message;
    Message.Kind = EKind::Correction;
    // Reliable and in order: never before the correction sent ahead of it.
    Message.DeliverAt = std::max(ArrivalTime(), LastReliableArrival);
    // If the first correction is due at 1.07 and the second draws 1.04, the second is moved to
    // 1.07 as well. The tie is then settled by Sequence, which keeps them in sending order.
    LastReliableArrival = Message.DeliverAt;
    Message.Bytes = Writer.TakeBytes();
    Queue(std::move(Message));
}

void FMovementLink::Advance(float DeltaSeconds)
{
    Now += DeltaSeconds;
    std::vector<FMessage> Due;
    // Due messages are taken out of InFlight before any is delivered, because a receiver may
    // answer at once and Queue would then grow the vector during the loop. Such an answer waits
    // for the next Advance, even without latency.
    auto Split = std::stable_partition(InFlight.begin(), InFlight.end(),
                                       [this](const FMessage& Message) { return Message.DeliverAt > Now; });
    Due.assign(std::make_move_iterator(Split), std::make_move_iterator(InFlight.end()));
    InFlight.erase(Split, InFlight.end());
    // A long step can make several messages due together, so they are put in order of arrival.
    // Jitter can still let a later move overtake an earlier one, which is intended for unreliable
    // messages.
    std::sort(Due.begin(), Due.end(),
              [](const FMessage& A, const FMessage& B)
              { return A.DeliverAt != B.DeliverAt ? A.DeliverAt < B.DeliverAt : A.Sequence < B.Sequence; });
    for (const FMessage& Message : Due)
    {
        FNetByteReader Reader(Message.Bytes);
        switch (Message.Kind)
        {
        case EKind::Moves:
        {
            FNetMovePacket Packet;
            if (!NetMovement::ReadMovePacket(Reader, Packet))
            {
                // A message that cannot be decoded is counted and goes no further, so a test can
                // check that both ends agree on the format.
                ++NumMalformed;
            }
            else if (Server)
            {
                Server->ServerMove(Packet);
            }
            break;
        }
        case EKind::Ack:
            if (Client)
            {
                Client->ClientAckGoodMove(Message.AckTimeStamp);
            }
            break;
        case EKind::Correction:
        {
            FNetMoveCorrection Correction;
            if (!NetMovement::ReadCorrection(Reader, Correction))
            {
                ++NumMalformed;
            }
            else if (Client)
            {
                Client->ClientAdjustPosition(Correction);
            }
            break;
        }
        }
    }
}

void FNetMovementTest::CreateWorlds()
{
    DestroyWorlds();
    ServerWorld.Create(NM_DedicatedServer, FString(TEXT("ServerWorld")));
    ClientWorld.Create(NM_Client, FString(TEXT("ClientWorld")));
    AddFloor(ServerWorld);
    AddFloor(ClientWorld);
}

void FNetMovementTest::DestroyWorlds()
{
    // The movement objects hold references to the link and to components of the characters, so
    // they are destroyed first, then the link, then the worlds. The raw pointers are cleared
    // because their objects went with the worlds.
    Client.Reset();
    Server.Reset();
    Link.Reset();
    ClientWorld.Destroy();
    ServerWorld.Destroy();
    ServerCharacter = nullptr;
    ClientCharacter = nullptr;
    ServerController = nullptr;
}

ABlockingVolume* FNetMovementTest::AddFloor(FTestWorld& World)
{
    return World.AddBox(FVector(0.0f, 0.0f, -50.0f), FVector(5000.0f, 5000.0f, 50.0f));
}

ABlockingVolume* FNetMovementTest::AddWallFacingMinusX(FTestWorld& World, float FaceX)
{
    // Moving the centre 50 beyond FaceX places the near face exactly there: for 300 the centre is
    // 350 and the box spans 300 to 400. It reaches from -500 to 1500 in Z, so there is no gap at
    // the floor.
    return World.AddBox(FVector(FaceX + 50.0f, 0.0f, 500.0f), FVector(50.0f, 5000.0f, 1000.0f));
}

void FNetMovementTest::StartSession(const FMovementLinkSettings& LinkSettings, uint64 Seed,
                                    const FNetClientMovementSettings& ClientSettings)
{
    // One unit above the floor, so the capsule does not start in contact with it.
    const FVector Start(0.0f, 0.0f, HalfHeight + 1.0f);

    // The server's copy is driven by a controller whose player is on another machine.
    ServerCharacter = ServerWorld.Spawn<ACharacter>(ACharacter::StaticClass(), Start);
    ServerController = ServerWorld.Spawn<APlayerController>(APlayerController::StaticClass());
    ASSERT_NE(ServerCharacter, nullptr);
    ASSERT_NE(ServerController, nullptr);
    ServerController->Possess(ServerCharacter);
    ASSERT_FALSE(ServerCharacter->IsLocallyControlled());

    // The client's copy: its own player, and the roles of a character the server gave it.
    ClientCharacter = ClientWorld.Spawn<ACharacter>(ACharacter::StaticClass(), Start);
    APlayerController* const ClientController = ClientWorld.Spawn<APlayerController>(APlayerController::StaticClass());
    ASSERT_NE(ClientCharacter, nullptr);
    ASSERT_NE(ClientController, nullptr);
    // The local player is what makes this controller local. The server's controller gets none, and
    // the two IsLocallyControlled checks confirm the difference.
    ClientController->SetPlayer(NewObject<ULocalPlayer>());
    ClientController->Possess(ClientCharacter);
    for (AActor* const Actor : {static_cast<AActor*>(ClientCharacter), static_cast<AActor*>(ClientController)})
    {
        // Both actors were spawned in the client's world and not replicated there, so the roles
        // they would have received from a server are set by hand.
        Actor->SetRole(ROLE_AutonomousProxy);
        Actor->SetRemoteRoleForBackwardsCompat(ROLE_Authority);
    }
    ASSERT_TRUE(ClientCharacter->IsLocallyControlled());

    // The link is built first because both movement objects take a reference to it. Connect then
    // gives the link its receivers, and play begins once messages have somewhere to go.
    Link = MakeUnique<FMovementLink>(LinkSettings, Seed);
    Client = MakeUnique<FNetClientMovement>(*ClientCharacter->GetCharacterMovement(), *Link, ClientSettings);
    Server = MakeUnique<FNetServerMovement>(*ServerCharacter->GetCharacterMovement(), *Link);
    Link->Connect(Client.Get(), Server.Get());
    ServerWorld.BeginPlay();
    ClientWorld.BeginPlay();
}

// Advances both worlds and the link by one frame. Moves sent during the client's step reach the
// server at the earliest in Advance at the end, so an answer gets back to the client in the next
// Step at the soonest.
void FNetMovementTest::Step(const FVector& Input, bool bJump)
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
    ClientWorld.Step(1, Frame);
    ServerWorld.Step(1, Frame);
    Server->Tick(Frame);
    Link->Advance(Frame);
}

void FNetMovementTest::StepFor(float Seconds, const FVector& Input)
{
    // Rounds to the nearest whole frame. With a Frame of 1/60, 0.1 seconds gives 6; without the
    // added half, a quotient of 5.9999 would be cut to 5.
    const int32 Frames = static_cast<int32>(Seconds / Frame + 0.5f);
    for (int32 Index = 0; Index < Frames; ++Index)
    {
        Step(Input);
    }
}
