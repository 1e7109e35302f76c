/*
 * Plays client and server sessions over the simulated link, then compares the two characters, the
 * move and correction counters and the client's saved moves. A scenario calls StartSession, steps
 * frame by frame with held input, and checks only once the messages it depends on have had time to
 * arrive. One group repeats its scenarios over a table of links, while the other starts one
 * session on a link chosen for the question. Two tests use a silent server so that moves stay
 * unacknowledged, and some hand a correction straight to the client, bypassing the link.
 */
#include "Net/Movement/NetMovementScenario.h"

#include <limits>

namespace
{

struct FLinkCase
{
    const char* Name;
    FMovementLinkSettings Link;
    // Seeds the link's random generator, so the same losses and delays come up on every run and a
    // failure can be repeated.
    uint64 Seed;
};

// Leaves bServerSilent false, so acknowledgements and corrections can come back. Times are in
// seconds and loss is a share from 0 to 1.
FMovementLinkSettings MakeLink(float Latency, float Jitter, float Loss)
{
    FMovementLinkSettings Settings;
    Settings.LatencySeconds = Latency;
    Settings.JitterSeconds = Jitter;
    Settings.LossRate = Loss;
    return Settings;
}

// Jitter stays below latency in every row that has any, so no message is due before it was sent:
// the third row gives one-way times from 0.08 to 0.12 s.
const FLinkCase LinkCases[] = {
    {"Instant", MakeLink(0.0f, 0.0f, 0.0f), 1},
    {"Latency50", MakeLink(0.05f, 0.0f, 0.0f), 2},
    {"Latency100Jitter20Loss10", MakeLink(0.1f, 0.02f, 0.1f), 3},
    {"Latency150Jitter30Loss10", MakeLink(0.15f, 0.03f, 0.1f), 4},
    {"Latency75Jitter25Loss10OtherSeed", MakeLink(0.075f, 0.025f, 0.1f), 99},
};

// Each test runs its scenario once per link in the table, in a fresh pair of worlds each time.
class NetMovementLinkTest : public FNetMovementTest
{
protected:
    // The scenario must call StartSession itself, because the worlds are replaced before each pass
    // and characters from the previous pass must not be used again.
    template <class FScenario>
    void ForEachLink(FScenario&& Scenario)
    {
        for (const FLinkCase& Case : LinkCases)
        {
            SCOPED_TRACE(Case.Name);
            CreateWorlds();
            Scenario(Case);
            // A failed ASSERT only returns from the scenario's own lambda, so the loop has to look
            // for it and stop. Failed EXPECTs let the remaining links run.
            if (HasFatalFailure())
            {
                return;
            }
        }
    }

    // Compares the full 3D distance, so a difference in height counts as much as one along the
    // floor.
    void ExpectSameLocation(float Tolerance) const
    {
        const FVector ClientLocation = ClientCharacter->GetActorLocation();
        const FVector ServerLocation = ServerCharacter->GetActorLocation();
        EXPECT_LE(FVector::Dist(ClientLocation, ServerLocation), Tolerance)
            << "client " << ClientLocation.X << "," << ClientLocation.Y << "," << ClientLocation.Z << " server "
            << ServerLocation.X << "," << ServerLocation.Y << "," << ServerLocation.Z;
    }
};

// Three legs with changes of direction make the acceleration depend on the order of moves. At 600
// units per second the first leg covers at most 480 along X and the diagonal takes back at most
// about 212, which leaves room above the 200 expected.
TEST_F(NetMovementLinkTest, ClientMovesEndWhereTheServerSays)
{
    ForEachLink(
        [this](const FLinkCase& Case)
        {
            StartSession(Case.Link, Case.Seed);
            StepFor(0.8f, FVector(1.0f, 0.0f, 0.0f));
            StepFor(0.6f, FVector(0.0f, 1.0f, 0.0f));
            // Normalized so that the diagonal input has length 1 like the other legs.
            StepFor(0.5f, FVector(-1.0f, 1.0f, 0.0f).GetSafeNormal());
            // Idle time longer than the slowest round trip, 2 * (0.15 + 0.03) = 0.36 s, lets both
            // characters stop and the last replies arrive before they are compared.
            StepFor(1.5f);

            ExpectSameLocation(3.0f);
            EXPECT_GT(ServerCharacter->GetActorLocation().X, 200.0f);
            EXPECT_GT(ServerCharacter->GetActorLocation().Y, 300.0f);
            EXPECT_TRUE(ServerCharacter->GetCharacterMovement()->IsMovingOnGround());
            // Lost or reordered moves must not show up here: an older move is skipped without
            // being counted as refused.
            EXPECT_EQ(Server->GetNumRefusedMoves(), 0);
            EXPECT_EQ(Link->GetNumMalformed(), 0);
            // Only the moves of the last round trip wait for their acknowledgement.
            const float RoundTrip = 2.0f * (Case.Link.LatencySeconds + Case.Link.JitterSeconds);
            // For the slowest link 0.36 s is 21.6 frames, cut to 21, so at most 24 moves may wait.
            // The instant link allows 3.
            EXPECT_LE(Client->GetSavedMoves().Num(), static_cast<int32>(RoundTrip / Frame) + 3);
        });
}

TEST_F(NetMovementLinkTest, JumpPressedOnTheClientIsMadeOnTheServer)
{
    ForEachLink(
        [this](const FLinkCase& Case)
        {
            StartSession(Case.Link, Case.Seed);
            StepFor(0.3f, FVector(1.0f, 0.0f, 0.0f));
            const float GroundZ = ServerCharacter->GetActorLocation().Z;
            // The peak and the falling state are sampled every frame, since both are over by the
            // time the final checks run.
            float HighestServerZ = GroundZ;
            bool bServerFell = false;
            for (int32 Index = 0; Index < 4; ++Index)
            {
                Step(FVector(1.0f, 0.0f, 0.0f), true);
            }
            // Ninety frames are 1.5 s, enough for a flight of about 0.86 s that starts on the
            // server one link delay after the press.
            for (int32 Index = 0; Index < 90; ++Index)
            {
                Step(FVector(1.0f, 0.0f, 0.0f));
                HighestServerZ = FMath::Max(HighestServerZ, ServerCharacter->GetActorLocation().Z);
                bServerFell = bServerFell || ServerCharacter->GetCharacterMovement()->IsFalling();
            }
            StepFor(1.0f);

            EXPECT_TRUE(bServerFell);
            // A 420 units per second jump rises about 90 units.
            EXPECT_GT(HighestServerZ, GroundZ + 60.0f);
            EXPECT_EQ(ServerCharacter->JumpCurrentCount, 0) << "landed again";
            ExpectSameLocation(3.0f);
        });
}

// Only the server's world has the wall, so the client predicts straight through it and can learn
// of it from corrections alone.
TEST_F(NetMovementLinkTest, WallOnlyTheServerHasStopsTheClientThroughCorrections)
{
    ForEachLink(
        [this](const FLinkCase& Case)
        {
            AddWallFacingMinusX(ServerWorld, 300.0f);
            StartSession(Case.Link, Case.Seed);
            StepFor(1.5f, FVector(1.0f, 0.0f, 0.0f));
            StepFor(1.5f);

            // The capsule's centre stops one radius short of the face, at 300 - 34 = 266.
            const float Radius = 34.0f;
            EXPECT_NEAR(ServerCharacter->GetActorLocation().X, 300.0f - Radius, 2.0f);
            // Bounded on one side only; the distance check that follows ties the client to the
            // server from the other side.
            EXPECT_LT(ClientCharacter->GetActorLocation().X, 300.0f - Radius + 2.0f);
            ExpectSameLocation(3.0f);
            EXPECT_GT(Client->GetNumCorrections(), 0);
        });
}

class NetMovementSessionTest : public FNetMovementTest
{
};

// With the same floor and input in both worlds, the two simulations must agree closely enough that
// the server never objects, despite the delay.
TEST_F(NetMovementSessionTest, AgreeingMovesAreAcknowledgedWithoutCorrections)
{
    StartSession(MakeLink(0.05f, 0.0f, 0.0f));
    StepFor(1.0f, FVector(1.0f, 0.0f, 0.0f));
    StepFor(0.5f);
    EXPECT_EQ(Client->GetNumCorrections(), 0);
    EXPECT_EQ(Server->GetNumCorrectionsSent(), 0);
    // The round trip is 0.1 s, about six frames of moves, plus the same slack of three.
    EXPECT_LE(Client->GetSavedMoves().Num(), static_cast<int32>(0.1f / Frame) + 3);
}

TEST_F(NetMovementSessionTest, ControlRotationOfTheClientReachesTheServersController)
{
    StartSession();
    const FRotator Look(-10.0f, 75.0f, 0.0f);
    // Must be set before stepping, because the rotation travels to the server inside the moves.
    ClientCharacter->GetController()->SetControlRotation(Look);
    StepFor(0.1f, FVector(1.0f, 0.0f, 0.0f));
    EXPECT_TRUE(ServerController->GetControlRotation().Equals(Look, 0.01f));
}

TEST_F(NetMovementSessionTest, SavedMovesStayBoundedWhenTheServerStopsAnswering)
{
    FMovementLinkSettings LinkSettings;
    LinkSettings.bServerSilent = true;
    FNetClientMovementSettings ClientSettings;
    ClientSettings.MaxSavedMoves = 32;
    // The seed is the default one, spelled out only to reach the parameter after it.
    StartSession(LinkSettings, 7, ClientSettings);

    StepFor(3.0f, FVector(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(Client->GetSavedMoves().Num(), 32);
    // One move is saved per frame, so 3 s make 180 moves, of which 32 are kept and 148 dropped.
    EXPECT_EQ(Client->GetNumDroppedMoves(), 180 - 32);
    // The moves kept are the latest, in order.
    const TArray<FSavedMove_Character>& Moves = Client->GetSavedMoves();
    for (int32 Index = 1; Index < Moves.Num(); ++Index)
    {
        EXPECT_GT(Moves[Index].TimeStamp, Moves[Index - 1].TimeStamp);
    }
    // A saved move holds where the character ended up after it, so the newest one matches the
    // present location.
    EXPECT_NEAR(Moves.Last().SavedLocation.X, ClientCharacter->GetActorLocation().X, 0.01f);
}

TEST_F(NetMovementSessionTest, StaleCorrectionAfterAnAcknowledgementIsIgnored)
{
    StartSession();
    StepFor(0.5f, FVector(1.0f, 0.0f, 0.0f));
    const FVector Before = ClientCharacter->GetActorLocation();
    // Without real movement the comparison at the end would prove nothing.
    ASSERT_GT(Before.X, 50.0f);

    FNetMoveCorrection Stale;
    // Half a second has been played over an instant link, so the move stamped 0.1 was acknowledged
    // long ago.
    Stale.TimeStamp = 0.1f;
    Stale.Location = FVector(-500.0f, 0.0f, HalfHeight);
    Client->ClientAdjustPosition(Stale);
    EXPECT_EQ(Client->GetNumCorrections(), 0);
    EXPECT_EQ(ClientCharacter->GetActorLocation(), Before);
}

TEST_F(NetMovementSessionTest, CorrectionReplaysOnlyTheMovesAfterIt)
{
    FMovementLinkSettings LinkSettings;
    LinkSettings.bServerSilent = true;
    StartSession(LinkSettings);
    StepFor(0.5f, FVector(1.0f, 0.0f, 0.0f));
    // A copy, because the correction removes entries from the client's list and the replay
    // rewrites their locations, while Pivot must keep the old values.
    const TArray<FSavedMove_Character> Moves = Client->GetSavedMoves();
    ASSERT_GE(Moves.Num(), 20);
    // With 30 moves this is index 19, which leaves indices 20 to 29, ten moves, to replay.
    const FSavedMove_Character& Pivot = Moves[Moves.Num() - 11];

    // The server puts the character 100 units to the side at the pivot: the ten later moves carry it from
    // there as they did before.
    FNetMoveCorrection Correction;
    Correction.TimeStamp = Pivot.TimeStamp;
    Correction.Location = Pivot.SavedLocation + FVector(0.0f, 100.0f, 0.0f);
    // Velocity and mode stay as recorded, so the sideways shift is the only difference the replay
    // starts from.
    Correction.Velocity = Pivot.SavedVelocity;
    Correction.MovementMode = Pivot.SavedMovementMode;
    const FVector Before = ClientCharacter->GetActorLocation();
    Client->ClientAdjustPosition(Correction);

    EXPECT_EQ(Client->GetNumCorrections(), 1);
    // The pivot and everything older are dropped, as the correction settles them.
    EXPECT_EQ(Client->GetSavedMoves().Num(), 10);
    const FVector After = ClientCharacter->GetActorLocation();
    EXPECT_NEAR(After.X, Before.X, 0.5f);
    EXPECT_NEAR(After.Y, Before.Y + 100.0f, 0.5f);
    // Replayed moves get new saved locations; stale ones would still show the path before the
    // shift.
    EXPECT_NEAR(Client->GetSavedMoves().Last().SavedLocation.Y, After.Y, 0.01f);
}

struct FBadCorrectionCase
{
    const char* Name;
    FVector Location;
    FVector Velocity;
    float TimeStamp;
};

// The cases with a finite stamp use 100, far past the 0.2 s played, so they cannot pass merely for
// being old.
TEST_F(NetMovementSessionTest, NonFiniteCorrectionsAreIgnored)
{
    StartSession();
    StepFor(0.2f, FVector(1.0f, 0.0f, 0.0f));
    const float NaN = std::numeric_limits<float>::quiet_NaN();
    const float Inf = std::numeric_limits<float>::infinity();
    const FBadCorrectionCase Cases[] = {
        {"NaNLocation", FVector(NaN, 0.0f, 0.0f), FVector::ZeroVector, 100.0f},
        {"InfiniteVelocity", FVector::ZeroVector, FVector(0.0f, Inf, 0.0f), 100.0f},
        {"NaNTimeStamp", FVector::ZeroVector, FVector::ZeroVector, NaN},
    };
    const FVector Before = ClientCharacter->GetActorLocation();
    for (const FBadCorrectionCase& Case : Cases)
    {
        FNetMoveCorrection Correction;
        Correction.TimeStamp = Case.TimeStamp;
        Correction.Location = Case.Location;
        Correction.Velocity = Case.Velocity;
        Client->ClientAdjustPosition(Correction);
        // Exact equality is right here, as no frame is stepped between the corrections.
        EXPECT_EQ(ClientCharacter->GetActorLocation(), Before) << Case.Name;
    }
    EXPECT_EQ(Client->GetNumCorrections(), 0);
}

} // namespace
