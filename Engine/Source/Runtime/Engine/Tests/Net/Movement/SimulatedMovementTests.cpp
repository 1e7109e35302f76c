/*
 * Feeds replicated states to the smoother and checks where the proxy stands after a number of
 * frames. A near state is approached gradually, a far one is taken at once, velocity carries the
 * proxy on for a limited time, and invalid states are turned away. Only the client's world is used
 * and no session is started, so the test itself plays the part of replication.
 */
#include "Net/Movement/NetMovementScenario.h"
#include "Net/Movement/SimulatedMovementSmoother.h"

#include <limits>

namespace
{

// Another player's character as this client sees it: a simulated proxy following the server.
class SimulatedMovementTest : public FNetMovementTest
{
protected:
    void SetUp() override
    {
        FNetMovementTest::SetUp();
        Proxy = ClientWorld.Spawn<ACharacter>(ACharacter::StaticClass(), FVector(0.0f, 0.0f, HalfHeight));
        ASSERT_NE(Proxy, nullptr);
        // The role is set before BeginPlay, so the character begins play as a proxy.
        Proxy->SetRole(ROLE_SimulatedProxy);
        Proxy->SetRemoteRoleForBackwardsCompat(ROLE_Authority);
        ClientWorld.BeginPlay();
        Smoother = MakeUnique<FSimulatedMovementSmoother>(*Proxy->GetCharacterMovement());
    }

    void TearDown() override
    {
        // The smoother was built on the proxy's movement component, so it goes before the world
        // that holds the proxy.
        Smoother.Reset();
        FNetMovementTest::TearDown();
    }

    // The world steps first and the smoother ticks after it, so the location read afterwards
    // includes the smoothing of the last frame.
    void Frames(int32 Count)
    {
        for (int32 Index = 0; Index < Count; ++Index)
        {
            ClientWorld.Step(1, Frame);
            Smoother->Tick(Frame);
        }
    }

    ACharacter* Proxy = nullptr;
    TUniquePtr<FSimulatedMovementSmoother> Smoother;
};

TEST_F(SimulatedMovementTest, EasesTowardTheReplicatedLocationWithoutJumping)
{
    const FVector Target(100.0f, 0.0f, HalfHeight);
    ASSERT_TRUE(Smoother->OnReplicatedMovement(Target, FVector::ZeroVector, MOVE_Walking));
    EXPECT_EQ(Proxy->GetActorLocation().X, 0.0f) << "a near state is not a teleport";
    Frames(1);
    const float FirstStep = Proxy->GetActorLocation().X;
    EXPECT_GT(FirstStep, 0.0f);
    // Half the distance is the most one frame may cover; more would be seen as a jump.
    EXPECT_LT(FirstStep, 50.0f);
    Frames(60);
    EXPECT_NEAR(Proxy->GetActorLocation().X, Target.X, 0.1f);
}

TEST_F(SimulatedMovementTest, FollowsTheVelocityForALimitedTimeAfterTheLastUpdate)
{
    ASSERT_TRUE(
        Smoother->OnReplicatedMovement(FVector(0.0f, 0.0f, HalfHeight), FVector(400.0f, 0.0f, 0.0f), MOVE_Walking));
    // Two seconds without a new state, meant to outlast the extrapolation limit.
    Frames(120);
    const FSimulatedMovementSettings Defaults;
    // With a limit of 0.25 s, for example, the proxy would stop 100 units on, though its velocity
    // still reads 400.
    EXPECT_NEAR(Proxy->GetActorLocation().X, 400.0f * Defaults.MaxExtrapolationTime, 0.5f);
    EXPECT_EQ(Proxy->GetVelocity().X, 400.0f);
}

TEST_F(SimulatedMovementTest, FarStateIsTakenAtOnceAndModeFollows)
{
    const FVector Far(2000.0f, 500.0f, 300.0f);
    ASSERT_TRUE(Smoother->OnReplicatedMovement(Far, FVector::ZeroVector, MOVE_Falling));
    // Checked before any frame runs, so the smoother's tick cannot have brought it there.
    EXPECT_EQ(Proxy->GetActorLocation(), Far);
    EXPECT_TRUE(Proxy->GetCharacterMovement()->IsFalling());
}

TEST_F(SimulatedMovementTest, RefusesNonFiniteStates)
{
    const float NaN = std::numeric_limits<float>::quiet_NaN();
    const struct
    {
        const char* Name;
        FVector Location;
        FVector Velocity;
        EMovementMode Mode;
    } Cases[] = {
        {"NaNLocation", FVector(NaN, 0.0f, 0.0f), FVector::ZeroVector, MOVE_Walking},
        {"NaNVelocity", FVector::ZeroVector, FVector(0.0f, 0.0f, NaN), MOVE_Walking},
        {"UnknownMode", FVector::ZeroVector, FVector::ZeroVector, MOVE_MAX},
    };
    const FVector Start = Proxy->GetActorLocation();
    for (const auto& Case : Cases)
    {
        EXPECT_FALSE(Smoother->OnReplicatedMovement(Case.Location, Case.Velocity, Case.Mode)) << Case.Name;
    }
    EXPECT_FALSE(Smoother->HasReplicatedState());
    // Frames run after the refusals to show that nothing was stored for later ticks to ease
    // toward.
    Frames(10);
    EXPECT_EQ(Proxy->GetActorLocation(), Start);
}

} // namespace
