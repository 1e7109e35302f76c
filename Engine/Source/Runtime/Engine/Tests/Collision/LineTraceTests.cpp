/*
 * Traces lines and places capsules in one small fixed scene and compares the results with values
 * worked out by hand. The fixture builds the scene anew for each test, and two tables of cases run
 * against it: one for line traces, one for overlaps. A separate test covers a trace that ignores
 * one owner. The expected numbers follow from the sizes and positions set in SetUp, so a change
 * there means working the tables out again.
 */
#include "Collision/CollisionTestHelpers.h"
#include "Collision/CollisionWorld.h"

#include "Math/Quat.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// A box of half size 100 at the origin (owner 1), a rotated box further along x (owner 2) and a character's
// capsule of radius 40 and half-height 90 at (0, 500, 0) (owner 3).
class FLineTraceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FCollisionBox Box;
        Box.HalfExtent = FVector(100.0f, 100.0f, 100.0f);
        Box.OwnerId = 1;
        World.AddBox(Box);

        FCollisionBox Turned;
        Turned.Center = FVector(1000.0f, 0.0f, 0.0f);
        Turned.HalfExtent = FVector(100.0f, 100.0f, 100.0f);
        // Turned by 45 degrees about z, the box points a vertical edge at the origin, so traces
        // along x meet its faces at a slant.
        Turned.Rotation = FQuat(FVector(0.0f, 0.0f, 1.0f), FMath::DegreesToRadians(45.0f));
        Turned.OwnerId = 2;
        World.AddBox(Turned);

        FCollisionCapsule Capsule;
        Capsule.Center = FVector(0.0f, 500.0f, 0.0f);
        Capsule.Radius = 40.0f;
        Capsule.HalfHeight = 90.0f;
        Capsule.OwnerId = 3;
        World.AddCapsule(Capsule);
    }

    FCollisionWorld World;
};

// One trace and its expected result. When no hit is expected, the test returns before it reads the
// owner, point and normal, so those entries are only fillers.
struct FTraceCase
{
    // Used as the test's name suffix, so it must be unique within the table and hold only letters,
    // digits or underscores.
    const char* Name;
    FVector Start;
    FVector End;
    bool bExpectHit;
    bool bExpectStartPenetrating;
    FCollisionOwnerId ExpectedOwner;
    FVector ExpectedPoint;
    FVector ExpectedNormal;
};

class FLineTraceCaseTest : public FLineTraceTest, public ::testing::WithParamInterface<FTraceCase>
{
};

TEST_P(FLineTraceCaseTest, ReportsThePointHitAndTheSurfaceNormal)
{
    const FTraceCase& Case = GetParam();
    FSweepHit Hit;
    // An assertion that ends the test, since the later checks would mean nothing if hit and miss
    // were mixed up.
    ASSERT_EQ(World.LineTrace(Hit, Case.Start, Case.End, FCollisionQueryFilter(ECollisionQueryChannel::Visibility)),
              Case.bExpectHit);
    // The trace's ends are expected in the result on a miss too, which is why they are checked
    // before the early return.
    EXPECT_EQ(Hit.TraceStart, Case.Start);
    EXPECT_EQ(Hit.TraceEnd, Case.End);
    if (!Case.bExpectHit)
    {
        EXPECT_FALSE(Hit.bBlockingHit);
        // Time is the fraction of the path that was free, so a miss reports the whole of it.
        EXPECT_EQ(Hit.Time, 1.0f);
        return;
    }
    EXPECT_EQ(Hit.bStartPenetrating, Case.bExpectStartPenetrating);
    EXPECT_EQ(Hit.OwnerId, Case.ExpectedOwner);
    EXPECT_TRUE(VectorNear(Hit.Location, Case.ExpectedPoint, 2e-3f));
    // A line has no thickness, so the place where it stops and the point it touches are the same;
    // for a swept capsule they would differ.
    EXPECT_EQ(Hit.ImpactPoint, Hit.Location);
    EXPECT_TRUE(VectorNear(Hit.ImpactNormal, Case.ExpectedNormal, 1e-4f));
    EXPECT_TRUE(VectorNear(Hit.Normal, Case.ExpectedNormal, 1e-4f));
    const float Length = (Case.End - Case.Start).Size();
    // The PointInsideTheBox case starts and ends at one point, and its zero length would be a
    // division by zero here.
    if (Length > 0.0f)
    {
        EXPECT_NEAR(Hit.Time, (Hit.Location - Case.Start).Size() / Length, 1e-5f);
    }
}

// Distance from the centre of the turned box to its vertical edges: half the diagonal of a square
// of side 200, about 141.42.
const float Diagonal = 100.0f * 1.41421356f;

// RotatedBoxFace: the near edge lies at x = 1000 - 141.42 = 858.58 for y = 0, and the face recedes
// one unit in x for each in y, so y = 10 gives 868.58. StartsInsideTheBox: from x = 80 the +x face
// is 20 away and the others 100, so the normal is +x although the trace runs down.
// CapsuleMissedBeside passes at y = 541, one unit beyond the side at 500 + 40.
// CapsuleBeforeTheBoxBehindIt meets the capsule at y = 540 before the box face at y = 100, so the
// nearer shape must win.
INSTANTIATE_TEST_SUITE_P(
    Shots, FLineTraceCaseTest,
    ::testing::Values(FTraceCase{"BoxFace", FVector(-500.0f, 10.0f, 20.0f), FVector(0.0f, 10.0f, 20.0f), true, false, 1,
                                 FVector(-100.0f, 10.0f, 20.0f), FVector(-1.0f, 0.0f, 0.0f)},
                      FTraceCase{"BoxTopFromAbove", FVector(30.0f, -40.0f, 400.0f), FVector(30.0f, -40.0f, -400.0f),
                                 true, false, 1, FVector(30.0f, -40.0f, 100.0f), FVector(0.0f, 0.0f, 1.0f)},
                      FTraceCase{"ShortOfTheBox", FVector(-500.0f, 0.0f, 0.0f), FVector(-101.0f, 0.0f, 0.0f), false,
                                 false, 0, FVector::ZeroVector, FVector::ZeroVector},
                      FTraceCase{"PastTheBox", FVector(-500.0f, 0.0f, 101.0f), FVector(500.0f, 0.0f, 101.0f), false,
                                 false, 0, FVector::ZeroVector, FVector::ZeroVector},
                      FTraceCase{"StartsInsideTheBox", FVector(80.0f, 0.0f, 0.0f), FVector(80.0f, 0.0f, -900.0f), true,
                                 true, 1, FVector(80.0f, 0.0f, 0.0f), FVector(1.0f, 0.0f, 0.0f)},
                      FTraceCase{"PointInsideTheBox", FVector(0.0f, -90.0f, 0.0f), FVector(0.0f, -90.0f, 0.0f), true,
                                 true, 1, FVector(0.0f, -90.0f, 0.0f), FVector(0.0f, -1.0f, 0.0f)},
                      FTraceCase{"RotatedBoxFace", FVector(500.0f, 10.0f, 0.0f), FVector(1000.0f, 10.0f, 0.0f), true,
                                 false, 2, FVector(1000.0f - Diagonal + 10.0f, 10.0f, 0.0f),
                                 FVector(-0.70710678f, 0.70710678f, 0.0f)},
                      FTraceCase{"CapsuleSide", FVector(-300.0f, 500.0f, 30.0f), FVector(300.0f, 500.0f, 30.0f), true,
                                 false, 3, FVector(-40.0f, 500.0f, 30.0f), FVector(-1.0f, 0.0f, 0.0f)},
                      FTraceCase{"CapsuleTop", FVector(0.0f, 500.0f, 400.0f), FVector(0.0f, 500.0f, 0.0f), true, false,
                                 3, FVector(0.0f, 500.0f, 90.0f), FVector(0.0f, 0.0f, 1.0f)},
                      FTraceCase{"CapsuleMissedBeside", FVector(-300.0f, 541.0f, 0.0f), FVector(300.0f, 541.0f, 0.0f),
                                 false, false, 0, FVector::ZeroVector, FVector::ZeroVector},
                      FTraceCase{"CapsuleBeforeTheBoxBehindIt", FVector(0.0f, 900.0f, 0.0f),
                                 FVector(0.0f, -900.0f, 0.0f), true, false, 3, FVector(0.0f, 540.0f, 0.0f),
                                 FVector(0.0f, 1.0f, 0.0f)}),
    [](const ::testing::TestParamInfo<FTraceCase>& Info) { return std::string(Info.param.Name); });

TEST_F(FLineTraceTest, AShotPassesThroughItsShootersCapsule)
{
    FCollisionQueryFilter Params(ECollisionQueryChannel::Visibility);
    // The trace starts at the centre of capsule 3. Without this it would report a start in
    // penetration with owner 3 and never get to the box, whose face is at y = 100.
    Params.AddIgnoredOwner(3);
    FSweepHit Hit;
    ASSERT_TRUE(World.LineTrace(Hit, FVector(0.0f, 500.0f, 0.0f), FVector(0.0f, -900.0f, 0.0f), Params));
    EXPECT_EQ(Hit.OwnerId, 1u);
    EXPECT_TRUE(VectorNear(Hit.Location, FVector(0.0f, 100.0f, 0.0f), 1e-3f));
}

struct FOverlapCase
{
    const char* Name;
    FVector Center;
    bool bExpectOverlap;
};

class FOverlapCaseTest : public FLineTraceTest, public ::testing::WithParamInterface<FOverlapCase>
{
};

TEST_P(FOverlapCaseTest, FindsContactOnlyWithinTheContactTolerance)
{
    const FOverlapCase& Case = GetParam();
    FSweepHit Hit;
    // The probe has radius 30 and half-height 60. The optional last argument receives the details
    // of the contact.
    EXPECT_EQ(
        World.OverlapCapsule(Case.Center, 30.0f, 60.0f, FCollisionQueryFilter(ECollisionQueryChannel::Pawn), &Hit),
        Case.bExpectOverlap);
    // An overlap is reported as a hit that starts in penetration; with no contact the flag must
    // remain false.
    EXPECT_EQ(Hit.bStartPenetrating, Case.bExpectOverlap);
}

// The box side is at x = -100, so a probe of radius 30 just touches it at x = -130. Half a contact
// tolerance further out still counts as contact, a full skin distance does not; the skin must
// therefore exceed the tolerance, or a capsule that a sweep stopped one skin away would count as
// overlapping. Above the capsule, the half-heights 90 + 60 meet at z = 150, and z = 151 leaves a
// gap of 1.
INSTANTIATE_TEST_SUITE_P(
    Overlaps, FOverlapCaseTest,
    ::testing::Values(FOverlapCase{"InsideTheBox", FVector(0.0f, 0.0f, 0.0f), true},
                      FOverlapCase{"TouchingTheBoxSide", FVector(-130.0f, 0.0f, 0.0f), true},
                      FOverlapCase{"WithinTheToleranceOfTheBox",
                                   FVector(-130.0f - 0.5f * FCollisionWorld::ContactTolerance, 0.0f, 0.0f), true},
                      FOverlapCase{"OneSkinFromTheBox", FVector(-130.0f - FCollisionWorld::SkinDistance, 0.0f, 0.0f),
                                   false},
                      FOverlapCase{"ClearOfEverything", FVector(-500.0f, 0.0f, 0.0f), false},
                      FOverlapCase{"TouchingTheCapsuleTop", FVector(0.0f, 500.0f, 150.0f), true},
                      FOverlapCase{"AboveTheCapsule", FVector(0.0f, 500.0f, 151.0f), false}),
    [](const ::testing::TestParamInfo<FOverlapCase>& Info) { return std::string(Info.param.Name); });

} // namespace
