/*
 * Checks sweeps, line traces and overlap tests against boxes and a capsule component in a test
 * world. The fixture puts one wall in place before each test, and most tests push the same upright
 * capsule along X through Sweep, then read the hit result. Expected positions are derived from the
 * wall's faces and the capsule radius, so changing any of these numbers shifts the results. Later
 * tests change the wall's collision, location or channel responses between queries, which shows
 * that a query sees the current state of the world.
 */
#include "World/WorldFixture.h"
#include "WorldTestTypes.h"

#include "CollisionQueryParams.h"
#include "CollisionShape.h"
#include "Components/CapsuleComponent.h"

namespace
{
// Along X the capsule reaches this far from its centre, so it touches the wall's near face at X =
// 100 when its centre is at 45.
constexpr float Radius = 55.0f;
constexpr float HalfHeight = 96.0f;

// A wall: a box 20 thick in X whose near face is at X = 100, from Y -500 to 500 and Z -500 to 500.
class CollisionQueryTest : public FWorldFixture
{
protected:
    void SetUp() override
    {
        FWorldFixture::SetUp();
        // The second vector is a half extent: centre 110 with 10 either way puts the faces at X =
        // 100 and X = 120.
        Wall = TestWorld.AddBox(FVector(110.0f, 0.0f, 0.0f), FVector(10.0f, 500.0f, 500.0f));
        ASSERT_NE(Wall, nullptr);
    }

    // Start and End are positions of the capsule's centre; its surface runs 55 ahead of them along
    // X.
    bool Sweep(FHitResult& Hit, const FVector& Start, const FVector& End,
               const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam) const
    {
        return World()->SweepSingleByChannel(Hit, Start, End, FQuat::Identity, ECC_WorldStatic,
                                             FCollisionShape::MakeCapsule(Radius, HalfHeight), Params);
    }

    ABlockingVolume* Wall = nullptr;
};

// One sweep that begins in contact. Offset is added to Start to get the end, and ExpectedNormal
// points from the wall towards the side the capsule is on, whatever the direction of movement.
struct FStartTouchingCase
{
    const char* Name;
    FVector Start;
    FVector Offset;
    FVector ExpectedNormal;
};

TEST_F(CollisionQueryTest, CapsuleThatStartsTouchingAWallReportsABlockingHitAtTimeZero)
{
    // The first two rows start at X = 45, where the surface lies exactly at 100. The third starts
    // at 120 + 55 - 1 = 174, so the surface reaches 119, one unit inside the far face, and the
    // normal turns to +X.
    const FStartTouchingCase Cases[] = {
        // The capsule's surface lies on the wall's near face: touching from the -X side.
        {"TouchingMovingIn", FVector(100.0f - Radius, 0.0f, 0.0f), FVector(10.0f, 0.0f, 0.0f),
         FVector(-1.0f, 0.0f, 0.0f)},
        {"TouchingMovingAlong", FVector(100.0f - Radius, 0.0f, 0.0f), FVector(0.0f, 10.0f, 0.0f),
         FVector(-1.0f, 0.0f, 0.0f)},
        {"InsideFromTheFarSide", FVector(120.0f + Radius - 1.0f, 0.0f, 0.0f), FVector(-5.0f, 0.0f, 0.0f),
         FVector(1.0f, 0.0f, 0.0f)},
    };
    for (const FStartTouchingCase& Case : Cases)
    {
        FHitResult Hit;
        EXPECT_TRUE(Sweep(Hit, Case.Start, Case.Start + Case.Offset)) << Case.Name;
        EXPECT_TRUE(Hit.bBlockingHit) << Case.Name;
        // Mere touching counts as penetrating too, even when the movement runs along the wall
        // rather than into it.
        EXPECT_TRUE(Hit.bStartPenetrating) << Case.Name;
        EXPECT_FLOAT_EQ(Hit.Time, 0.0f) << Case.Name;
        EXPECT_TRUE(Hit.ImpactNormal.Equals(Case.ExpectedNormal, 1e-3f))
            << Case.Name << ": " << Hit.ImpactNormal.ToString().ToUtf8();
        EXPECT_EQ(Hit.GetActor(), Wall) << Case.Name;
        EXPECT_EQ(Hit.GetComponent(), Wall->GetBoxComponent()) << Case.Name;
    }
}

TEST_F(CollisionQueryTest, SweepReportsTheFirstHitAlongThePath)
{
    // This box spans X 45 to 55, in front of the wall at 100, so a sweep that crosses both must
    // report this one.
    ABlockingVolume* const Near = TestWorld.AddBox(FVector(50.0f, 0.0f, 0.0f), FVector(5.0f, 500.0f, 500.0f));
    FHitResult Hit;
    ASSERT_TRUE(Sweep(Hit, FVector(-200.0f, 0.0f, 0.0f), FVector(300.0f, 0.0f, 0.0f)));
    EXPECT_EQ(Hit.GetActor(), Near);
    EXPECT_FALSE(Hit.bStartPenetrating);
    EXPECT_GT(Hit.Time, 0.0f);
    EXPECT_LT(Hit.Time, 1.0f);
    // The hit location is the capsule's centre at contact, not the contact point: 45 - 55 = -10.
    // That is 190 of the 500 units travelled, a Time of about 0.38.
    EXPECT_NEAR(Hit.Location.X, 45.0f - Radius, 0.5f);
    EXPECT_TRUE(Hit.ImpactNormal.Equals(FVector(-1.0f, 0.0f, 0.0f), 1e-3f));
    EXPECT_TRUE(Hit.TraceStart.Equals(FVector(-200.0f, 0.0f, 0.0f)));
    EXPECT_TRUE(Hit.TraceEnd.Equals(FVector(300.0f, 0.0f, 0.0f)));
}

TEST_F(CollisionQueryTest, MissLeavesTheEmptyHitWithTheTraceEnds)
{
    FHitResult Hit;
    // The result is filled with stale values first, so the checks below pass only if a miss resets
    // it instead of leaving it untouched.
    Hit.bBlockingHit = true;
    Hit.Time = 0.3f;
    Hit.Actor = Wall;
    const FVector Start(-500.0f, 0.0f, 0.0f);
    // At the end of the path the capsule reaches X = -345, far short of the wall.
    const FVector End(-400.0f, 0.0f, 0.0f);
    EXPECT_FALSE(Sweep(Hit, Start, End));

    // A default hit with only the trace ends set; the reflected comparison at the end also covers
    // members that are not checked one by one.
    FHitResult Expected;
    Expected.TraceStart = Start;
    Expected.TraceEnd = End;
    EXPECT_FALSE(Hit.bBlockingHit);
    EXPECT_FALSE(Hit.bStartPenetrating);
    EXPECT_FLOAT_EQ(Hit.Time, 1.0f);
    EXPECT_EQ(Hit.Location, FVector::ZeroVector);
    EXPECT_EQ(Hit.ImpactNormal, FVector::ZeroVector);
    EXPECT_EQ(Hit.GetActor(), nullptr);
    EXPECT_TRUE(FHitResult::StaticStruct()->CompareScriptStruct(&Hit, &Expected));
}

// Time is the exception because 1 means the whole path was covered without a hit.
TEST_F(CollisionQueryTest, EmptyHitResultIsAllZeroButTime)
{
    const FHitResult Empty;
    EXPECT_FALSE(Empty.bBlockingHit);
    EXPECT_FLOAT_EQ(Empty.Time, 1.0f);
    EXPECT_FLOAT_EQ(Empty.Distance, 0.0f);
    EXPECT_EQ(Empty.ImpactPoint, FVector::ZeroVector);
    EXPECT_EQ(Empty.GetComponent(), nullptr);
}

TEST_F(CollisionQueryTest, IgnoredActorsAreNotHit)
{
    FCollisionQueryParams Params(NAME_None, true);
    Params.AddIgnoredActor(Wall);
    FHitResult Hit;
    // This path starts touching the wall and runs into it, so it would hit at time zero if the
    // wall were not ignored.
    EXPECT_FALSE(Sweep(Hit, FVector(100.0f - Radius, 0.0f, 0.0f), FVector(120.0f, 0.0f, 0.0f), Params));

    // More ignored actors than the geometry's own filter holds still keep every one of them out.
    FCollisionQueryParams Many;
    // Six boxes centred at X 400 to 650 in steps of 50. With the wall added below, seven actors
    // are ignored, and the sweep to X = 1000 passes through all of them.
    for (int32 Index = 0; Index < 6; ++Index)
    {
        Many.AddIgnoredActor(
            TestWorld.AddBox(FVector(400.0f + Index * 50.0f, 0.0f, 0.0f), FVector(5.0f, 500.0f, 500.0f)));
    }
    Many.AddIgnoredActor(Wall);
    EXPECT_FALSE(Sweep(Hit, FVector(-200.0f, 0.0f, 0.0f), FVector(1000.0f, 0.0f, 0.0f), Many));
    // The same path without the ignore list must hit again, so ignoring an actor lasts for one
    // query only.
    EXPECT_TRUE(Sweep(Hit, FVector(-200.0f, 0.0f, 0.0f), FVector(1000.0f, 0.0f, 0.0f)))
        << "the shapes switched off for the query are back";
}

TEST_F(CollisionQueryTest, ActorCollisionOffTakesItOutOfTheQueries)
{
    Wall->SetActorEnableCollision(false);
    FHitResult Hit;
    EXPECT_FALSE(Sweep(Hit, FVector(-200.0f, 0.0f, 0.0f), FVector(300.0f, 0.0f, 0.0f)));
    Wall->SetActorEnableCollision(true);
    EXPECT_TRUE(Sweep(Hit, FVector(-200.0f, 0.0f, 0.0f), FVector(300.0f, 0.0f, 0.0f)));
}

TEST_F(CollisionQueryTest, MovedAndDestroyedGeometryIsSeenWhereItIsNow)
{
    FHitResult Hit;
    // The near face moves to X = 1100. The sweep ending at 300 reaches 355 and misses, while the
    // one ending at 1300 meets the wall in its new place.
    Wall->SetActorLocation(FVector(1110.0f, 0.0f, 0.0f));
    EXPECT_FALSE(Sweep(Hit, FVector(-200.0f, 0.0f, 0.0f), FVector(300.0f, 0.0f, 0.0f)));
    EXPECT_TRUE(Sweep(Hit, FVector(-200.0f, 0.0f, 0.0f), FVector(1300.0f, 0.0f, 0.0f)));
    EXPECT_EQ(Hit.GetActor(), Wall);
    Wall->Destroy();
    EXPECT_FALSE(Sweep(Hit, FVector(-200.0f, 0.0f, 0.0f), FVector(1300.0f, 0.0f, 0.0f)));
}

// Pairs the channel a trace runs on with the wall's response to that channel.
struct FChannelCase
{
    const char* Name;
    ECollisionChannel TraceChannel;
    ECollisionResponse WallResponse;
    bool bExpectHit;
};

TEST_F(CollisionQueryTest, WallAnswersEachTraceChannelWithItsResponse)
{
    // Only a blocking response makes the single trace return true; overlap counts as a miss, just
    // as ignore does.
    const FChannelCase Cases[] = {
        {"WorldStaticBlocked", ECC_WorldStatic, ECR_Block, true},
        {"VisibilityBlocked", ECC_Visibility, ECR_Block, true},
        {"CameraIgnored", ECC_Camera, ECR_Ignore, false},
        {"PawnOverlapOnly", ECC_Pawn, ECR_Overlap, false},
    };
    for (const FChannelCase& Case : Cases)
    {
        // Every channel is set back to block first, so that a response left by an earlier row
        // cannot affect this one.
        Wall->GetBoxComponent()->SetCollisionResponseToAllChannels(ECR_Block);
        Wall->GetBoxComponent()->SetCollisionResponseToChannel(Case.TraceChannel, Case.WallResponse);
        FHitResult Hit;
        EXPECT_EQ(World()->LineTraceSingleByChannel(Hit, FVector(0.0f, 0.0f, 0.0f), FVector(300.0f, 0.0f, 0.0f),
                                                    Case.TraceChannel),
                  Case.bExpectHit)
            << Case.Name;
        // The impact point has meaning only after a hit. The line has no thickness, so it meets
        // the near face at X = 100 itself.
        if (Case.bExpectHit)
        {
            EXPECT_NEAR(Hit.ImpactPoint.X, 100.0f, 1e-2f) << Case.Name;
        }
    }
}

TEST_F(CollisionQueryTest, OverlapTestAndCharacterCapsules)
{
    // Centred at X = 100 the capsule spans 45 to 155 and overlaps the wall; centred at -100 it
    // spans -155 to -45 and stays clear.
    EXPECT_TRUE(World()->OverlapAnyTestByChannel(FVector(100.0f, 0.0f, 0.0f), FQuat::Identity, ECC_WorldStatic,
                                                 FCollisionShape::MakeCapsule(Radius, HalfHeight)));
    EXPECT_FALSE(World()->OverlapAnyTestByChannel(FVector(-100.0f, 0.0f, 0.0f), FQuat::Identity, ECC_WorldStatic,
                                                  FCollisionShape::MakeCapsule(Radius, HalfHeight)));

    // A capsule component takes part too, and follows its actor.
    AAttachmentTestActor* const Holder = TestWorld.Spawn<AAttachmentTestActor>(
        AAttachmentTestActor::StaticClass(), FVector(-1000.0f, 0.0f, 0.0f), FRotator::ZeroRotator);
    UCapsuleComponent* const Capsule =
        NewObject<UCapsuleComponent>(Holder, UCapsuleComponent::StaticClass(), FName(TEXT("Body")));
    // Size and attachment are set before registration, so the component enters the world with its
    // final shape and parent.
    Capsule->SetCapsuleSize(30.0f, 80.0f);
    Capsule->SetupAttachment(Holder->GetRootComponent());
    Capsule->RegisterComponent();
    FHitResult Hit;
    ASSERT_TRUE(World()->LineTraceSingleByChannel(Hit, FVector(-1000.0f, -200.0f, 0.0f),
                                                  FVector(-1000.0f, 200.0f, 0.0f), ECC_Pawn));
    EXPECT_EQ(Hit.GetActor(), Holder);
    // The line runs along +Y through the capsule's axis at X = -1000, so it enters at the side
    // facing the start, one radius of 30 before the centre.
    EXPECT_NEAR(Hit.ImpactPoint.Y, -30.0f, 1e-2f);
    Holder->SetActorLocation(FVector(-2000.0f, 0.0f, 0.0f));
    // The same line now finds nothing, because the capsule left with its actor.
    EXPECT_FALSE(World()->LineTraceSingleByChannel(Hit, FVector(-1000.0f, -200.0f, 0.0f),
                                                   FVector(-1000.0f, 200.0f, 0.0f), ECC_Pawn));
}

TEST_F(CollisionQueryTest, NonFiniteQueriesMiss)
{
    const float NaN = std::numeric_limits<float>::quiet_NaN();
    FHitResult Hit;
    // With a finite start this path could reach the wall, so the miss comes from the NaN, which
    // must neither count as a hit nor upset the query.
    EXPECT_FALSE(Sweep(Hit, FVector(NaN, 0.0f, 0.0f), FVector(300.0f, 0.0f, 0.0f)));
    EXPECT_FALSE(Hit.bBlockingHit);
}
} // namespace
