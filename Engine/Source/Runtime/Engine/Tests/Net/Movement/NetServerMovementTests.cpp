/*
 * Feeds hand-made moves straight into the server side and checks how far its character gets and
 * what the counters say. The fixture starts a normal session and then cuts the client off, so
 * stamps and inputs come from the test alone. Moves are simulated as they are handed over, while
 * ServerFrame lets real time pass; the balance between the two decides how much claimed time is
 * granted. Three outcomes are kept apart: excess time is cut, repeated or older moves are skipped,
 * and malformed moves are refused and counted.
 */
#include "Net/Movement/NetMovementScenario.h"

#include <limits>

namespace
{

// The server alone, fed hand-made moves as a modified client would send them.
class NetServerMovementTest : public FNetMovementTest
{
protected:
    void SetUp() override
    {
        FNetMovementTest::SetUp();
        StartSession();
        // Nothing from the test's client reaches the server: the moves are the test's own.
        Link->Connect(Client.Get(), nullptr);
    }

    // The claimed location stays at the start, so it disagrees with the server as soon as its
    // character walks away, which gives the server cause to send corrections.
    static FNetCharacterMove MakeMove(float TimeStamp, const FVector& Input = FVector(1.0f, 0.0f, 0.0f))
    {
        FNetCharacterMove Move;
        Move.TimeStamp = TimeStamp;
        Move.InputVector = Input;
        Move.ClientLocation = FVector(0.0f, 0.0f, HalfHeight);
        return Move;
    }

    // The list becomes one packet and skips the wire form, so the server's own checks are tested
    // rather than the reader's.
    void SendToServer(std::initializer_list<FNetCharacterMove> Moves)
    {
        FNetMovePacket Packet;
        for (const FNetCharacterMove& Move : Moves)
        {
            Packet.Moves.Add(Move);
        }
        Server->ServerMove(Packet);
    }

    // Server frames of real time, with the server's world stepping too.
    void ServerFrame()
    {
        ServerWorld.Step(1, Frame);
        Server->Tick(Frame);
    }

    float ServerX() const { return ServerCharacter->GetActorLocation().X; }
};

struct FCheatCase
{
    const char* Name;
    // Seconds the stamps advance per move, moves per server frame.
    float ClaimedPerMove;
    int32 MovesPerFrame;
};

// Against one real frame of 1/60 s, the rows claim 7.5, 60 and 4 times the time that passes.
const FCheatCase CheatCases[] = {
    {"LongMoves", 0.125f, 1},
    {"StampStepsBeyondTheMoveLimit", 1.0f, 1},
    {"ManyMovesPerFrame", 1.0f / 60.0f, 4},
};

TEST_F(NetServerMovementTest, ClaimingMoreTimeThanHasPassedDoesNotMoveFaster)
{
    for (const FCheatCase& Case : CheatCases)
    {
        SCOPED_TRACE(Case.Name);
        // Repeats the fixture's setup for each row, including the cut, because StartSession joins
        // the link to the server again.
        CreateWorlds();
        StartSession();
        Link->Connect(Client.Get(), nullptr);

        const float MaxWalkSpeed = ServerCharacter->GetCharacterMovement()->MaxWalkSpeed;
        const int32 Frames = 120;
        float TimeStamp = 0.0f;
        for (int32 Index = 0; Index < Frames; ++Index)
        {
            for (int32 Move = 0; Move < Case.MovesPerFrame; ++Move)
            {
                TimeStamp += Case.ClaimedPerMove;
                SendToServer({MakeMove(TimeStamp)});
            }
            ServerFrame();
        }
        // 120 frames are 2 s, in which the mildest row claims 8 s.
        const float RealSeconds = Frames * Frame;
        // StartSession takes no server settings, so the defaults are what the server runs with.
        const FNetServerMovementSettings Defaults;
        // Top speed over the real time and the allowed lead, and nothing more.
        EXPECT_LE(ServerX(), MaxWalkSpeed * (RealSeconds + Defaults.MaxTimeAhead) + 1.0f);
        EXPECT_GT(Server->GetTimeRefused(), 0.5f);
        EXPECT_GT(Server->GetNumCorrectionsSent(), 0);
        // Claiming too much time only shortens what is simulated; the moves themselves are well
        // formed and not refused.
        EXPECT_EQ(Server->GetNumRefusedMoves(), 0);
    }
}

// The counterpart to the cheating cases: each move claims exactly the frame that then passes, so
// no time at all may be refused.
TEST_F(NetServerMovementTest, HonestClientAtRealTimeIsNeverHeldBack)
{
    float TimeStamp = 0.0f;
    for (int32 Index = 0; Index < 120; ++Index)
    {
        TimeStamp += Frame;
        SendToServer({MakeMove(TimeStamp)});
        ServerFrame();
    }
    EXPECT_FLOAT_EQ(Server->GetTimeRefused(), 0.0f);
    // Half of what top speed covers in 2 s, 600 of 1200 units, leaves ample room for the
    // acceleration at the start.
    EXPECT_GT(ServerX(), 0.5f * 600.0f * 2.0f);
}

TEST_F(NetServerMovementTest, RepeatedAndOlderMovesAreSimulatedOnce)
{
    SendToServer({MakeMove(0.1f), MakeMove(0.2f)});
    ServerFrame();
    const float AfterTwo = ServerX();
    // The whole packet comes again, followed by a stamp that was never sent but lies before the
    // newest one, 0.2. Neither may move the character or set the last stamp back.
    SendToServer({MakeMove(0.1f), MakeMove(0.2f)});
    SendToServer({MakeMove(0.15f)});
    EXPECT_EQ(ServerX(), AfterTwo);
    EXPECT_EQ(Server->GetLastTimeStamp(), 0.2f);
    EXPECT_EQ(Server->GetNumRefusedMoves(), 0);
}

TEST_F(NetServerMovementTest, TimeStampWrappedByTheClientIsNewer)
{
    const float Interval = ServerCharacter->GetCharacterMovement()->MinTimeBetweenTimeStampResets;
    for (int32 Index = 0; Index < 30; ++Index)
    {
        ServerFrame();
    }
    SendToServer({MakeMove(Interval - 0.05f)});
    // Read after the move just before the wrap, so only the wrapped move can account for further
    // progress.
    const float Before = ServerX();
    // With an interval of 240 the stamps go from 239.95 to 0.05, a raw step of -239.9 that counts
    // as 0.1 s forward.
    SendToServer({MakeMove(0.05f)});
    EXPECT_GT(ServerX(), Before);
    EXPECT_EQ(Server->GetLastTimeStamp(), 0.05f);
}

struct FMalformedCase
{
    const char* Name;
    FNetCharacterMove Move;
};

// Starts from a sound move and lets Edit spoil one field, so a refusal can only be due to that
// field.
FNetCharacterMove Malformed(void (*Edit)(FNetCharacterMove&))
{
    FNetCharacterMove Move;
    Move.TimeStamp = 0.05f;
    Move.InputVector = FVector(1.0f, 0.0f, 0.0f);
    Move.ClientLocation = FVector(0.0f, 0.0f, 89.0f);
    Edit(Move);
    return Move;
}

// At namespace scope because the lambdas below become function pointers and so cannot capture
// local values.
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float Inf = std::numeric_limits<float>::infinity();

TEST_F(NetServerMovementTest, MalformedMovesAreRefusedAndCounted)
{
    const FMalformedCase Cases[] = {
        {"NaNTimeStamp", Malformed([](FNetCharacterMove& M) { M.TimeStamp = NaN; })},
        {"InfiniteTimeStamp", Malformed([](FNetCharacterMove& M) { M.TimeStamp = Inf; })},
        {"NegativeTimeStamp", Malformed([](FNetCharacterMove& M) { M.TimeStamp = -1.0f; })},
        {"AbsurdTimeStamp", Malformed([](FNetCharacterMove& M) { M.TimeStamp = 1e9f; })},
        {"NaNInput", Malformed([](FNetCharacterMove& M) { M.InputVector.Y = NaN; })},
        {"OverlongInput", Malformed([](FNetCharacterMove& M) { M.InputVector = FVector(50.0f, 0.0f, 0.0f); })},
        {"InfiniteRotation", Malformed([](FNetCharacterMove& M) { M.ControlRotation.Yaw = Inf; })},
        {"NaNClientLocation", Malformed([](FNetCharacterMove& M) { M.ClientLocation.Z = NaN; })},
        {"UnknownMode",
         Malformed([](FNetCharacterMove& M) { M.ClientMovementMode = static_cast<EMovementMode>(200); })},
    };
    const FVector Start = ServerCharacter->GetActorLocation();
    int32 Expected = 0;
    for (const FMalformedCase& Case : Cases)
    {
        SendToServer({Case.Move});
        ++Expected;
        EXPECT_EQ(Server->GetNumRefusedMoves(), Expected) << Case.Name;
        // Checked after every case, so a bad value that moved the character is pinned to its name.
        EXPECT_EQ(ServerCharacter->GetActorLocation(), Start) << Case.Name;
    }
    // A sound move after them all is taken as usual.
    SendToServer({MakeMove(0.05f)});
    // Several refused moves carried this same stamp of 0.05. Had one of them, or the huge stamp,
    // been recorded as the latest, this move would be skipped as old.
    EXPECT_EQ(Server->GetNumRefusedMoves(), Expected);
    EXPECT_GT(ServerX(), Start.X);
}

TEST_F(NetServerMovementTest, OversizedPacketIsRefusedWhole)
{
    FNetMovePacket Packet;
    for (int32 Index = 0; Index < FNetMovePacket::MaxMoves + 1; ++Index)
    {
        Packet.Moves.Add(MakeMove(0.01f * (Index + 1)));
    }
    const FVector Start = ServerCharacter->GetActorLocation();
    Server->ServerMove(Packet);
    // Each move is sound by itself, but one too many refuses the packet as a whole and counts all
    // of its moves, not just the extra one.
    EXPECT_EQ(Server->GetNumRefusedMoves(), FNetMovePacket::MaxMoves + 1);
    EXPECT_EQ(ServerCharacter->GetActorLocation(), Start);
}

TEST_F(NetServerMovementTest, StampJumpingFarAheadIsRefused)
{
    // Ten frames, about 0.17 s, pass first, so the opening move's 0.1 s is covered by real time.
    for (int32 Index = 0; Index < 10; ++Index)
    {
        ServerFrame();
    }
    SendToServer({MakeMove(0.1f)});
    const float Before = ServerX();
    // A step of 0.6 * 240 = 144 s, more than half an interval. The 1 s steps of the cheating cases
    // are cut short instead, so this one must add to the refused count.
    SendToServer({MakeMove(0.1f + 0.6f * 240.0f)});
    EXPECT_EQ(Server->GetNumRefusedMoves(), 1);
    EXPECT_EQ(ServerX(), Before);
}

} // namespace
