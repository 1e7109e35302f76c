// Movement of the actors a client only watches, over a network that loses, reorders and repeats datagrams.

#include "GameFramework/Pawn.h"
#include "NetDriverTestFixture.h"

#include <cmath>

namespace
{
FNetTestHarnessSettings LossyNetwork()
{
    FNetTestHarnessSettings Settings;
    Settings.Network.LossFraction = 0.2;
    Settings.Network.ReorderFraction = 0.2;
    Settings.Network.DuplicateFraction = 0.05;
    Settings.Network.LatencySeconds = 0.02;
    Settings.Network.JitterSeconds = 0.03;
    Settings.Seed = 7;
    return Settings;
}

class NetDriverLossyMovementTest : public FNetDriverTest
{
protected:
    NetDriverLossyMovementTest() : FNetDriverTest(LossyNetwork()) {}
};

TEST_F(NetDriverLossyMovementTest, AWatchedPawnNeverGoesBackAndEndsWhereTheServerStopped)
{
    APawn* const Pawn = ServerController(0)->GetPawn();
    ASSERT_NE(Pawn, nullptr);
    ASSERT_TRUE(WaitForReplicas<APawn>(Pawn));
    APawn* const Watched = Replica<APawn>(1, Pawn);
    FVector Location = Pawn->GetActorLocation();
    // Steady forward movement: any stale state the client applied would pull its copy back. Each stop's last state
    // goes out once; whether or not that datagram is lost, the copy must end where the server's pawn stands.
    double Furthest = Watched->GetActorLocation().X;
    int32 Frame = 0;
    for (int32 Stop = 0; Stop < 8; ++Stop)
    {
        for (int32 Step = 0; Step < 15; ++Step, ++Frame)
        {
            Location.X += 7.5;
            Location.Y = 40.0 * std::sin(Frame * 0.1);
            Pawn->SetActorLocationAndRotation(Location, FRotator(0.0, Frame * 3.0, 0.0));
            Harness.Step(1);
            const double X = Watched->GetActorLocation().X;
            EXPECT_GE(X, Furthest - 1e-9) << "frame " << Frame;
            Furthest = FMath::Max(Furthest, X);
        }
        EXPECT_TRUE(
            Harness.WaitUntil([&] { return Watched->GetActorLocation().Equals(Pawn->GetActorLocation(), 0.01); }, 120))
            << "stop " << Stop << ": " << Watched->GetActorLocation().ToString().ToUtf8() << " vs "
            << Pawn->GetActorLocation().ToString().ToUtf8();
        EXPECT_NEAR(
            FRotator::NormalizeAxis(static_cast<float>(Watched->GetActorRotation().Yaw - Pawn->GetActorRotation().Yaw)),
            0.0, 0.01);
        Furthest = Watched->GetActorLocation().X;
    }
    // Nobody else moves the owner's own copy.
    EXPECT_FALSE(Replica<APawn>(0, Pawn)->GetActorLocation().Equals(Pawn->GetActorLocation(), 1.0));
}
} // namespace
