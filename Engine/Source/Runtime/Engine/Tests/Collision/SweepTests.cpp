/*
 * Sweeps and overlaps capsules through small collision worlds and compares the resulting hit with
 * values worked out by hand from the geometry. A test adds boxes or capsules to its own
 * FCollisionWorld, describes what may be hit in an FCollisionQueryFilter, and lets SweepCapsule
 * fill an FSweepHit. Nearly every expected position follows from one rule: a blocked capsule stops
 * one skin short of the surface. Starts already in contact are the exception and report time zero
 * with a depth instead. The remaining tests cover filters, misses, refused input and the lifetime
 * of shape handles.
 */
#include "Collision/CollisionTestHelpers.h"
#include "Collision/CollisionWorld.h"

#include "Math/Quat.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace
{

// Taken from the world rather than written as a number, so the expected positions below follow if
// the distance changes.
constexpr float Skin = FCollisionWorld::SkinDistance;

// An owner of 0 means no owner. A filter never ignores such a box, so give it another id when a
// test has to ignore it or recognise it in a hit.
FCollisionBox MakeBox(const FVector& Center, const FVector& HalfExtent, FCollisionOwnerId Owner = 0,
                      const FQuat& Rotation = FQuat::Identity)
{
    FCollisionBox Box;
    Box.Center = Center;
    Box.HalfExtent = HalfExtent;
    Box.Rotation = Rotation;
    Box.OwnerId = Owner;
    return Box;
}

// A wall filling x in [100, 120], tall and wide enough that only its two big faces matter.
class FWallSweepTest : public ::testing::Test
{
protected:
    static constexpr FCollisionOwnerId WallOwner = 7;

    void SetUp() override
    {
        // googletest builds a new fixture for each test, so the wall is the only shape in the
        // world and no test sees what another added.
        World.AddBox(MakeBox(FVector(110.0f, 0.0f, 0.0f), FVector(10.0f, 1000.0f, 1000.0f), WallOwner));
    }

    FCollisionWorld World;
    FCollisionQueryFilter Params{ECollisionQueryChannel::WorldStatic};
};

struct FStartContactCase
{
    // Becomes part of the googletest name through the generator passed to the suite, so it has to
    // be unique in the list and made of letters and digits.
    const char* Name;
    float CenterX;
    FVector Offset;
    float Radius;
    // The sign of the shorter way out, whatever the direction of motion. From centre 105 with
    // radius 65, leaving to the left takes 105 + 65 - 100 = 70 and leaving to the right 120 - (105
    // - 65) = 80, so the normal is -1.
    float ExpectedNormalX;
    // How far the capsule must move along the normal until it only touches the face. From centre
    // 45 with radius 65 it reaches x = 110, which is 10 past the face at 100; from 35 it reaches
    // exactly 100, so the depth is 0 and it still counts as contact.
    float ExpectedDepth;
};

// Uses WithParamInterface because the googletest base class already comes in through
// FWallSweepTest; TestWithParam would bring in a second one.
class FStartContactTest : public FWallSweepTest, public ::testing::WithParamInterface<FStartContactCase>
{
};

TEST_P(FStartContactTest, ReportsHitAtTimeZeroPointingOutOfTheWall)
{
    const FStartContactCase& Case = GetParam();
    const FVector Start(Case.CenterX, 0.0f, 0.0f);
    FSweepHit Hit;
    ASSERT_TRUE(World.SweepCapsule(Hit, Start, Start + Case.Offset, Case.Radius, 92.0f, Params));
    EXPECT_TRUE(Hit.bBlockingHit);
    EXPECT_TRUE(Hit.bStartPenetrating);
    // A start in contact blocks but is not a valid blocking hit. Code that wants a place to stop
    // at asks IsValidBlockingHit, while code that wants to be pushed out reads the normal and
    // depth.
    EXPECT_FALSE(Hit.IsValidBlockingHit());
    EXPECT_EQ(Hit.Time, 0.0f);
    EXPECT_EQ(Hit.Distance, 0.0f);
    // The reported location is the untouched start. The query does not move the capsule out of the
    // wall; that is left to the caller, using ImpactNormal and PenetrationDepth.
    EXPECT_TRUE(VectorNear(Hit.Location, Start, 1e-4f));
    EXPECT_TRUE(VectorNear(Hit.ImpactNormal, FVector(Case.ExpectedNormalX, 0.0f, 0.0f), 1e-5f));
    EXPECT_TRUE(VectorNear(Hit.Normal, Hit.ImpactNormal, 1e-6f));
    EXPECT_NEAR(Hit.PenetrationDepth, Case.ExpectedDepth, 1e-3f);
    EXPECT_EQ(Hit.OwnerId, WallOwner);
    EXPECT_EQ(Hit.ShapeKind, EHitShapeKind::Box);
    // The trace ends are those asked for, even though the sweep got nowhere, and also for the case
    // whose offset is zero.
    EXPECT_EQ(Hit.TraceStart, Start);
    EXPECT_EQ(Hit.TraceEnd, Start + Case.Offset);
    // The impact point lies on the face the capsule is pushed out of.
    EXPECT_NEAR(Hit.ImpactPoint.X, Case.ExpectedNormalX < 0.0f ? 100.0f : 120.0f, 1e-3f);
}

// The wall-jump test capsule (radius 65) around a character (radius 55) resting one skin from the wall reaches
// 10 units into it; every direction of the sweep, even away from the wall, reports the wall.
INSTANTIATE_TEST_SUITE_P(
    EitherSideAnyDirection, FStartContactTest,
    ::testing::Values(
        FStartContactCase{"LeftTowards", 45.0f, FVector(1.0f, 0.0f, 0.0f), 65.0f, -1.0f, 10.0f},
        FStartContactCase{"LeftAway", 45.0f, FVector(-1.0f, 0.0f, 0.0f), 65.0f, -1.0f, 10.0f},
        FStartContactCase{"LeftAlong", 45.0f, FVector(0.0f, 1.0f, 0.0f), 65.0f, -1.0f, 10.0f},
        FStartContactCase{"LeftDiagonal", 45.0f, FVector(-1.0f, 1.0f, 0.0f), 65.0f, -1.0f, 10.0f},
        FStartContactCase{"LeftStill", 45.0f, FVector(0.0f, 0.0f, 0.0f), 65.0f, -1.0f, 10.0f},
        FStartContactCase{"LeftJustTouching", 35.0f, FVector(-1.0f, 0.0f, 0.0f), 65.0f, -1.0f, 0.0f},
        FStartContactCase{"RightTowards", 175.0f, FVector(-1.0f, 0.0f, 0.0f), 65.0f, 1.0f, 10.0f},
        FStartContactCase{"RightAway", 175.0f, FVector(1.0f, 0.0f, 0.0f), 65.0f, 1.0f, 10.0f},
        FStartContactCase{"RightStill", 175.0f, FVector(0.0f, 0.0f, 0.0f), 65.0f, 1.0f, 10.0f},
        FStartContactCase{"CoreInsideNearLeftFace", 105.0f, FVector(1.0f, 0.0f, 0.0f), 65.0f, -1.0f, 70.0f},
        FStartContactCase{"CoreInsideNearRightFace", 117.0f, FVector(0.0f, 0.0f, 1.0f), 55.0f, 1.0f, 58.0f}),
    [](const ::testing::TestParamInfo<FStartContactCase>& Info) { return std::string(Info.param.Name); });

TEST_F(FWallSweepTest, ACapsuleOneSkinAwayIsNotInContact)
{
    // The capsule's side is exactly one skin from the face at x = 100, which is where a blocked
    // sweep leaves it. If this counted as contact, a character resting at a wall could neither
    // back off nor slide along it.
    const FVector Start(100.0f - 55.0f - Skin, 0.0f, 0.0f);
    FSweepHit Hit;
    EXPECT_FALSE(World.SweepCapsule(Hit, Start, Start - FVector(10.0f, 0.0f, 0.0f), 55.0f, 96.0f, Params));
    EXPECT_FALSE(World.SweepCapsule(Hit, Start, Start + FVector(0.0f, 300.0f, 40.0f), 55.0f, 96.0f, Params));
    EXPECT_FALSE(World.OverlapCapsule(Start, 55.0f, 96.0f, Params));
}

TEST_F(FWallSweepTest, ACapsuleInsideTheSkinMovingCloserIsHitAtTimeZeroWithoutPenetrating)
{
    // Half a skin from the face: nearer than a sweep would stop, yet not touching. Moving closer
    // is blocked at once, but there is no penetration to resolve, and the location stays at the
    // start instead of being pulled back to a full skin.
    const FVector Start(100.0f - 55.0f - 0.5f * Skin, 0.0f, 0.0f);
    FSweepHit Hit;
    ASSERT_TRUE(World.SweepCapsule(Hit, Start, Start + FVector(10.0f, 0.0f, 0.0f), 55.0f, 96.0f, Params));
    EXPECT_FALSE(Hit.bStartPenetrating);
    EXPECT_EQ(Hit.Time, 0.0f);
    EXPECT_TRUE(VectorNear(Hit.Location, Start, 1e-4f));
}

struct FFirstHitCase
{
    const char* Name;
    FVector Start;
    FVector End;
    FCollisionOwnerId ExpectedOwner;
    FVector ExpectedLocation;
    FVector ExpectedNormal;
};

class FFirstHitTest : public ::testing::TestWithParam<FFirstHitCase>
{
protected:
    void SetUp() override
    {
        // Added far to near, so the nearest is not simply the first in the list.
        World.AddBox(MakeBox(FVector(720.0f, 0.0f, 0.0f), FVector(20.0f, 200.0f, 200.0f), 3));
        World.AddBox(MakeBox(FVector(520.0f, 0.0f, 0.0f), FVector(20.0f, 200.0f, 200.0f), 2));
        World.AddBox(MakeBox(FVector(320.0f, 0.0f, 0.0f), FVector(20.0f, 200.0f, 200.0f), 1));
        // A floor under everything, its top at z = -300.
        World.AddBox(MakeBox(FVector(0.0f, 0.0f, -400.0f), FVector(2000.0f, 2000.0f, 100.0f), 4));
    }

    FCollisionWorld World;
};

TEST_P(FFirstHitTest, StopsOneSkinBeforeTheNearestShapeOnThePath)
{
    const FFirstHitCase& Case = GetParam();
    constexpr float Radius = 40.0f;
    constexpr float HalfHeight = 80.0f;
    FSweepHit Hit;
    // The sweep has to compare all shapes on its path. In StraightThroughAll the three boxes begin
    // at x = 300, 500 and 700, and the answer must be owner 1 although that box was added after
    // the other two.
    ASSERT_TRUE(World.SweepCapsule(Hit, Case.Start, Case.End, Radius, HalfHeight, FCollisionQueryFilter()));
    EXPECT_TRUE(Hit.IsValidBlockingHit());
    EXPECT_EQ(Hit.OwnerId, Case.ExpectedOwner);
    EXPECT_TRUE(VectorNear(Hit.Location, Case.ExpectedLocation, 2e-3f));
    EXPECT_TRUE(VectorNear(Hit.Normal, Case.ExpectedNormal, 1e-4f));
    EXPECT_TRUE(VectorNear(Hit.ImpactNormal, Case.ExpectedNormal, 1e-4f));
    const float Length = (Case.End - Case.Start).Size();
    // Distance and Time describe the stopped location, with the skin already taken off, and not
    // the touching point. In StraightThroughAll the distance is 300 - 40 - Skin and the time is
    // that divided by 1000.
    EXPECT_NEAR(Hit.Distance, (Hit.Location - Case.Start).Size(), 2e-3f);
    EXPECT_NEAR(Hit.Time, Hit.Distance / Length, 1e-5f);
    EXPECT_TRUE(VectorNear(Hit.Location, Case.Start + (Case.End - Case.Start) * Hit.Time, 2e-3f));
    // The impact point is on the surface the capsule reached, one radius and one skin from its core.
    const float CoreZ =
        FMath::Clamp(Hit.ImpactPoint.Z, Hit.Location.Z - (HalfHeight - Radius), Hit.Location.Z + (HalfHeight - Radius));
    // The core is the vertical segment 80 - 40 = 40 above and below the centre, and the clamp
    // picks its point nearest the impact. For the floor the centre stops at -220 + Skin, so the
    // core ends at -260 + Skin, and the impact at -300 is 40 + Skin away. For a wall the impact's
    // own height is used and the gap is purely horizontal.
    EXPECT_NEAR((Hit.ImpactPoint - FVector(Hit.Location.X, Hit.Location.Y, CoreZ)).Size(), Radius + Skin, 2e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    SeveralBoxes, FFirstHitTest,
    ::testing::Values(FFirstHitCase{"StraightThroughAll", FVector(0.0f, 0.0f, 0.0f), FVector(1000.0f, 0.0f, 0.0f), 1,
                                    FVector(300.0f - 40.0f - Skin, 0.0f, 0.0f), FVector(-1.0f, 0.0f, 0.0f)},
                      FFirstHitCase{"FromTheFarSide", FVector(1000.0f, 0.0f, 0.0f), FVector(0.0f, 0.0f, 0.0f), 3,
                                    FVector(740.0f + 40.0f + Skin, 0.0f, 0.0f), FVector(1.0f, 0.0f, 0.0f)},
                      FFirstHitCase{"BetweenTwoBoxes", FVector(420.0f, 0.0f, 0.0f),
                                    FVector(420.0f + 500.0f, 0.0f, 0.0f), 2, FVector(500.0f - 40.0f - Skin, 0.0f, 0.0f),
                                    FVector(-1.0f, 0.0f, 0.0f)},
                      FFirstHitCase{"PassingUnderTheWallsOntoTheFloor", FVector(0.0f, 0.0f, -150.0f),
                                    FVector(0.0f, 0.0f, -1000.0f), 4, FVector(0.0f, 0.0f, -300.0f + 80.0f + Skin),
                                    FVector(0.0f, 0.0f, 1.0f)}),
    [](const ::testing::TestParamInfo<FFirstHitCase>& Info) { return std::string(Info.param.Name); });

TEST(SweepFilterTest, IgnoredOwnersAndOtherChannelsArePassedThrough)
{
    FCollisionWorld World;
    World.AddBox(MakeBox(FVector(300.0f, 0.0f, 0.0f), FVector(20.0f, 200.0f, 200.0f), 1));
    FCollisionBox Glass = MakeBox(FVector(500.0f, 0.0f, 0.0f), FVector(20.0f, 200.0f, 200.0f), 2);
    // Glass stops blocking the WorldStatic channel only. The Pawn case that ignores owner 1 still
    // has to stop at it.
    Glass.SetBlocksWorldStatic(false);
    World.AddBox(Glass);
    World.AddBox(MakeBox(FVector(700.0f, 0.0f, 0.0f), FVector(20.0f, 200.0f, 200.0f), 3));

    struct FCase
    {
        // Each case removes boxes from a row that begins at x = 280, 480 and 680 and expects the
        // first one left. WorldStatic ignoring owner 1 also passes the glass and reaches 3, while
        // Pawn ignoring owner 1 stops at 2.
        ECollisionQueryChannel Channel;
        FCollisionOwnerId Ignored[2];
        FCollisionOwnerId Expected;
    };
    const FCase Cases[] = {
        {ECollisionQueryChannel::WorldStatic, {0, 0}, 1}, {ECollisionQueryChannel::WorldStatic, {1, 0}, 3},
        {ECollisionQueryChannel::Pawn, {1, 0}, 2},        {ECollisionQueryChannel::Pawn, {1, 2}, 3},
        {ECollisionQueryChannel::Visibility, {2, 1}, 3},
    };
    for (const FCase& Case : Cases)
    {
        FCollisionQueryFilter Params(Case.Channel);
        // Unused slots in the table hold 0, which the filter accepts without ignoring anything, so
        // they can be added without a check.
        Params.AddIgnoredOwner(Case.Ignored[0]);
        Params.AddIgnoredOwner(Case.Ignored[1]);
        FSweepHit Hit;
        ASSERT_TRUE(World.SweepCapsule(Hit, FVector::ZeroVector, FVector(1000.0f, 0.0f, 0.0f), 30.0f, 60.0f, Params));
        EXPECT_EQ(Hit.OwnerId, Case.Expected);
    }

    FCollisionQueryFilter AllIgnored;
    for (FCollisionOwnerId Owner = 1; Owner <= 3; ++Owner)
    {
        EXPECT_TRUE(AllIgnored.AddIgnoredOwner(Owner));
    }
    FSweepHit Hit;
    EXPECT_FALSE(World.SweepCapsule(Hit, FVector::ZeroVector, FVector(1000.0f, 0.0f, 0.0f), 30.0f, 60.0f, AllIgnored));
}

TEST(SweepFilterTest, AnIgnoredOwnerListHoldsFourAndNeverIgnoresNoOwner)
{
    FCollisionQueryFilter Params;
    // Adding owner 0 succeeds but takes up no slot. Otherwise the loop below, which adds as many
    // owners as the list holds, would fail on its last one.
    EXPECT_TRUE(Params.AddIgnoredOwner(0));
    EXPECT_FALSE(Params.IsIgnored(0));
    for (FCollisionOwnerId Owner = 1; Owner <= FCollisionQueryFilter::MaxIgnoredOwners; ++Owner)
    {
        EXPECT_TRUE(Params.AddIgnoredOwner(Owner));
    }
    // The list is full by now. An owner already on it still succeeds because nothing needs
    // storing, whereas a new one is refused and stays unignored, so callers have to look at the
    // return value.
    EXPECT_TRUE(Params.AddIgnoredOwner(2));
    EXPECT_FALSE(Params.AddIgnoredOwner(99));
    EXPECT_TRUE(Params.IsIgnored(4));
    EXPECT_FALSE(Params.IsIgnored(99));
}

TEST(SweepMissTest, AMissWritesTheEmptyHitWithTheTraceEnds)
{
    FCollisionWorld World;
    World.AddBox(MakeBox(FVector(0.0f, 0.0f, 0.0f), FVector(50.0f, 50.0f, 50.0f), 1));
    const FVector Start(0.0f, 500.0f, 0.0f);
    const FVector End(300.0f, 500.0f, 0.0f);

    // Filled by an earlier hit: a miss must clear every field.
    FSweepHit Hit;
    // This sweep meets the box face at y = 50, which leaves location, normals, owner and shape
    // kind set to something other than their empty values. Without it the checks below could pass
    // on a freshly built hit.
    ASSERT_TRUE(World.SweepCapsule(Hit, FVector(0.0f, 300.0f, 0.0f), FVector::ZeroVector, 30.0f, 60.0f,
                                   FCollisionQueryFilter()));
    EXPECT_FALSE(World.SweepCapsule(Hit, Start, End, 30.0f, 60.0f, FCollisionQueryFilter()));
    const FSweepHit Expected = FSweepHit::MakeMiss(Start, End);
    EXPECT_FALSE(Hit.bBlockingHit);
    EXPECT_FALSE(Hit.bStartPenetrating);
    // A miss has Time 1 but Distance 0, so Distance is not the length of the free path, which is
    // 300 here. Check bBlockingHit before using it.
    EXPECT_EQ(Hit.Time, 1.0f);
    EXPECT_EQ(Hit.Distance, 0.0f);
    EXPECT_EQ(Hit.PenetrationDepth, 0.0f);
    EXPECT_EQ(Hit.Location, FVector::ZeroVector);
    EXPECT_EQ(Hit.ImpactPoint, FVector::ZeroVector);
    EXPECT_EQ(Hit.Normal, FVector::ZeroVector);
    EXPECT_EQ(Hit.ImpactNormal, FVector::ZeroVector);
    EXPECT_EQ(Hit.OwnerId, 0u);
    EXPECT_EQ(Hit.ShapeKind, EHitShapeKind::None);
    // Index 0 is also the handle of the first box added to a world, so an index means something
    // only when ShapeKind is not None.
    EXPECT_EQ(Hit.ShapeIndex, 0);
    EXPECT_EQ(Hit.TraceStart, Expected.TraceStart);
    EXPECT_EQ(Hit.TraceEnd, Expected.TraceEnd);
}

TEST(SweepMissTest, NonFiniteInputIsAMiss)
{
    FCollisionWorld World;
    // Every case below has its start or end at the centre of this box. Accepting the finite parts
    // of the input would find contact, so a miss shows that the whole query was turned down.
    World.AddBox(MakeBox(FVector::ZeroVector, FVector(50.0f, 50.0f, 50.0f)));
    const float NaN = std::numeric_limits<float>::quiet_NaN();
    const float Inf = std::numeric_limits<float>::infinity();
    struct FCase
    {
        FVector Start;
        FVector End;
        float Radius;
        float HalfHeight;
    };
    const FCase Cases[] = {
        {FVector(NaN, 0.0f, 0.0f), FVector::ZeroVector, 10.0f, 20.0f},
        {FVector::ZeroVector, FVector(0.0f, Inf, 0.0f), 10.0f, 20.0f},
        {FVector::ZeroVector, FVector(100.0f, 0.0f, 0.0f), NaN, 20.0f},
        {FVector::ZeroVector, FVector(100.0f, 0.0f, 0.0f), 10.0f, Inf},
    };
    for (const FCase& Case : Cases)
    {
        FSweepHit Hit;
        EXPECT_FALSE(
            World.SweepCapsule(Hit, Case.Start, Case.End, Case.Radius, Case.HalfHeight, FCollisionQueryFilter()));
        EXPECT_FALSE(Hit.bBlockingHit);
        // A line trace takes no radius or half height, so only the cases with a bad end point
        // apply to it. The other two would be ordinary traces with finite ends.
        if (Case.Start.ContainsNaN() || Case.End.ContainsNaN())
        {
            EXPECT_FALSE(World.LineTrace(Hit, Case.Start, Case.End, FCollisionQueryFilter()));
        }
    }
}

struct FRotatedBoxCase
{
    const char* Name;
    FVector Axis;
    float AngleDegrees;
    FVector Start;
    FVector End;
    // The face expected to be hit, in the box's own axes before rotation; the test turns it into
    // world space with the box's rotation.
    FVector LocalFaceNormal;
};

class FRotatedBoxTest : public ::testing::TestWithParam<FRotatedBoxCase>
{
};

TEST_P(FRotatedBoxTest, HitsTheRotatedFaceWithItsNormal)
{
    const FRotatedBoxCase& Case = GetParam();
    const FQuat Rotation(Case.Axis, FMath::DegreesToRadians(Case.AngleDegrees));
    FCollisionWorld World;
    World.AddBox(MakeBox(FVector::ZeroVector, FVector(100.0f, 100.0f, 100.0f), 1, Rotation));

    constexpr float Radius = 20.0f;
    FSweepHit Hit;
    // With the half height equal to the radius the capsule is a sphere. Its distance to a tilted
    // plane is then the radius whatever the tilt, which keeps the expected position simple.
    ASSERT_TRUE(World.SweepCapsule(Hit, Case.Start, Case.End, Radius, Radius, FCollisionQueryFilter()));
    ASSERT_TRUE(Hit.IsValidBlockingHit());
    // Each path must meet the inside of a face and not an edge, or the normals would differ. For
    // YawedThirty the centre stops about 120 / cos 30 = 138.6 from the origin, and the contact
    // lies 138.6 * sin 30 = 69.3 from the middle of the face, within its 100.
    const FVector FaceNormal = Rotation.RotateVector(Case.LocalFaceNormal);
    EXPECT_TRUE(VectorNear(Hit.ImpactNormal, FaceNormal, 1e-4f));
    EXPECT_TRUE(VectorNear(Hit.Normal, FaceNormal, 1e-3f));
    // The sphere's centre stops one radius and one skin off the face's plane, which is 100 from the centre.
    EXPECT_NEAR(Hit.Location | FaceNormal, 100.0f + Radius + Skin, 2e-3f);
    EXPECT_NEAR(Hit.ImpactPoint | FaceNormal, 100.0f, 2e-3f);
}

INSTANTIATE_TEST_SUITE_P(Rotations, FRotatedBoxTest,
                         ::testing::Values(FRotatedBoxCase{"YawedThirty", FVector(0.0f, 0.0f, 1.0f), 30.0f,
                                                           FVector(-400.0f, 0.0f, 0.0f), FVector(0.0f, 0.0f, 0.0f),
                                                           FVector(-1.0f, 0.0f, 0.0f)},
                                           FRotatedBoxCase{"RampTwentyFromAbove", FVector(0.0f, 1.0f, 0.0f), -20.0f,
                                                           FVector(30.0f, 0.0f, 400.0f), FVector(30.0f, 0.0f, 0.0f),
                                                           FVector(0.0f, 0.0f, 1.0f)},
                                           FRotatedBoxCase{"TiltedOnTwoAxes", FVector(1.0f, 1.0f, 0.0f).GetSafeNormal(),
                                                           25.0f, FVector(0.0f, 0.0f, -400.0f),
                                                           FVector(0.0f, 0.0f, 0.0f), FVector(0.0f, 0.0f, -1.0f)}),
                         [](const ::testing::TestParamInfo<FRotatedBoxCase>& Info)
                         { return std::string(Info.param.Name); });

TEST(SweepEdgeTest, AnEdgeContactReportsTheFaceMostOpposedToTheMotion)
{
    // A ledge whose top is at z = 0 and whose edge runs along x = 0.
    FCollisionWorld World;
    // The box fills x from -1000 to 0 and z from -200 to 0, so in the plane y = 0, where both
    // sweeps run, the edge is the origin.
    World.AddBox(MakeBox(FVector(-500.0f, 0.0f, -100.0f), FVector(500.0f, 500.0f, 100.0f)));
    constexpr float Radius = 50.0f;
    constexpr float HalfHeight = 100.0f;

    struct FCase
    {
        const char* Name;
        FVector Start;
        FVector End;
        FVector ExpectedImpactNormal;
    };
    const FCase Cases[] = {
        // Hanging 30 units over the edge and probing down: the edge, seen as the top face.
        {"DownOverTheEdge", FVector(30.0f, 0.0f, 200.0f), FVector(30.0f, 0.0f, 0.0f), FVector(0.0f, 0.0f, 1.0f)},
        // Moving sideways into the edge from below the top: the side face.
        {"SidewaysIntoTheEdge", FVector(200.0f, 0.0f, 80.0f), FVector(0.0f, 0.0f, 80.0f), FVector(1.0f, 0.0f, 0.0f)},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        FSweepHit Hit;
        ASSERT_TRUE(World.SweepCapsule(Hit, Case.Start, Case.End, Radius, HalfHeight, FCollisionQueryFilter()));
        // Leaving out the skin, both cases form a triangle with sides 30, 40 and 50. Probing down
        // at x = 30, the lower hemisphere's centre stops 40 above the edge. Moving sideways at z =
        // 80, that centre is at height 30 and stops at x = 40.
        EXPECT_TRUE(VectorNear(Hit.ImpactPoint, FVector(0.0f, 0.0f, 0.0f), 1e-3f));
        EXPECT_TRUE(VectorNear(Hit.ImpactNormal, Case.ExpectedImpactNormal, 1e-5f));
        // The capsule's own normal points from the edge to the centre of its hemisphere.
        const FVector Hemisphere = Hit.Location - FVector(0.0f, 0.0f, HalfHeight - Radius);
        // Normal and ImpactNormal differ at an edge. Probing down gives a Normal of about (0.6, 0,
        // 0.8) while ImpactNormal is straight up, so code that asks which surface was hit, such as
        // for slope, needs ImpactNormal.
        EXPECT_TRUE(VectorNear(Hit.Normal, (Hemisphere - Hit.ImpactPoint).GetSafeNormal(), 1e-4f));
        EXPECT_NEAR((Hemisphere - Hit.ImpactPoint).Size(), Radius + Skin, 2e-3f);
    }
}

class FCapsuleShapesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FCollisionCapsule Other;
        Other.Center = FVector(300.0f, 0.0f, 0.0f);
        Other.Radius = 40.0f;
        Other.HalfHeight = 90.0f;
        Other.OwnerId = 9;
        // The handle is kept because the tests use it both to change the capsule and to recognise
        // it in a hit's ShapeIndex.
        Handle = World.AddCapsule(Other);
    }

    FCollisionWorld World;
    int32 Handle = -1;
};

TEST_F(FCapsuleShapesTest, ASweepStopsAtTheOtherCapsulesSide)
{
    FSweepHit Hit;
    ASSERT_TRUE(World.SweepCapsule(Hit, FVector::ZeroVector, FVector(600.0f, 0.0f, 0.0f), 30.0f, 80.0f,
                                   FCollisionQueryFilter(ECollisionQueryChannel::Pawn)));
    EXPECT_EQ(Hit.ShapeKind, EHitShapeKind::Capsule);
    EXPECT_EQ(Hit.ShapeIndex, Handle);
    EXPECT_EQ(Hit.OwnerId, 9u);
    // The two radii add up to 40 + 30 = 70, so the centres stay 70 and a skin apart. The impact
    // point lies on the other capsule's surface, at 300 - 40 = 260.
    EXPECT_TRUE(VectorNear(Hit.Location, FVector(300.0f - 70.0f - Skin, 0.0f, 0.0f), 2e-3f));
    EXPECT_TRUE(VectorNear(Hit.ImpactNormal, FVector(-1.0f, 0.0f, 0.0f), 1e-5f));
    EXPECT_TRUE(VectorNear(Hit.ImpactPoint, FVector(260.0f, 0.0f, 0.0f), 2e-3f));
}

TEST_F(FCapsuleShapesTest, ADisabledMovedOrRemovedCapsuleIsNotHit)
{
    const FCollisionQueryFilter Params(ECollisionQueryChannel::Pawn);
    FSweepHit Hit;
    World.SetCapsuleCollisionEnabled(Handle, false);
    EXPECT_FALSE(World.SweepCapsule(Hit, FVector::ZeroVector, FVector(600.0f, 0.0f, 0.0f), 30.0f, 80.0f, Params));
    World.SetCapsuleCollisionEnabled(Handle, true);
    // Collision is switched on again first, so this miss comes from the move alone: the capsule is
    // now 500 to the side and the radii reach only 70.
    World.SetCapsuleLocation(Handle, FVector(300.0f, 500.0f, 0.0f));
    EXPECT_FALSE(World.SweepCapsule(Hit, FVector::ZeroVector, FVector(600.0f, 0.0f, 0.0f), 30.0f, 80.0f, Params));
    // A location that is not finite is dropped and the capsule keeps its last good one.
    World.SetCapsuleLocation(Handle, FVector(std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f));
    EXPECT_EQ(World.GetCapsule(Handle)->Center, FVector(300.0f, 500.0f, 0.0f));
    World.RemoveCapsule(Handle);
    EXPECT_FALSE(World.IsValidCapsule(Handle));
    EXPECT_EQ(World.GetCapsule(Handle), nullptr);
    // Runs along y = 500, where the capsule stood before its removal. The earlier path along y = 0
    // would miss either way and prove nothing.
    EXPECT_FALSE(
        World.SweepCapsule(Hit, FVector(0.0f, 500.0f, 0.0f), FVector(600.0f, 500.0f, 0.0f), 30.0f, 80.0f, Params));
    // A freed handle is reused.
    FCollisionCapsule Again;
    Again.Radius = 10.0f;
    Again.HalfHeight = 5.0f;
    // Handles are plain numbers, so one kept after RemoveCapsule can come to name a different
    // capsule, and IsValidCapsule cannot tell them apart. Owners have to forget a handle when they
    // remove its capsule.
    EXPECT_EQ(World.AddCapsule(Again), Handle);
    // A half height below the radius is raised to it, here from 5 to 10, which makes the shape a
    // sphere.
    EXPECT_EQ(World.GetCapsule(Handle)->HalfHeight, 10.0f);
}

TEST_F(FCapsuleShapesTest, CapsulesStackedOnOneAxisSeparateVertically)
{
    // A capsule whose core lies on the other's axis, its bottom 20 units into the other's top.
    FSweepHit Hit;
    // The centre is at z = 150, so the cores span -50 to 50 and 100 to 200. They are 50 apart
    // against radii of 40 + 30 = 70, giving a depth of 20. With no sideways offset between the
    // axes, the way out has to come from the vertical gap.
    const FVector Start(300.0f, 0.0f, 90.0f + 80.0f - 20.0f);
    ASSERT_TRUE(World.OverlapCapsule(Start, 30.0f, 80.0f, FCollisionQueryFilter(), &Hit));
    EXPECT_TRUE(VectorNear(Hit.ImpactNormal, FVector(0.0f, 0.0f, 1.0f), 1e-6f));
    EXPECT_NEAR(Hit.PenetrationDepth, 20.0f, 1e-3f);
}

TEST(CollisionWorldShapesTest, RefusesBoxesAndCapsulesWithNonFiniteValues)
{
    const float NaN = std::numeric_limits<float>::quiet_NaN();
    FCollisionWorld World;
    EXPECT_EQ(World.AddBox(MakeBox(FVector(NaN, 0.0f, 0.0f), FVector(1.0f))), -1);
    EXPECT_EQ(World.AddBox(MakeBox(FVector::ZeroVector, FVector(1.0f, NaN, 1.0f))), -1);
    FCollisionBox BadRotation = MakeBox(FVector::ZeroVector, FVector(1.0f));
    BadRotation.Rotation = FQuat(NaN, 0.0f, 0.0f, 1.0f);
    EXPECT_EQ(World.AddBox(BadRotation), -1);
    FCollisionCapsule BadCapsule;
    BadCapsule.Radius = std::numeric_limits<float>::infinity();
    EXPECT_EQ(World.AddCapsule(BadCapsule), -1);
    // A refused shape leaves nothing behind, which is why the next accepted box gets handle 0.
    EXPECT_EQ(World.NumBoxes(), 0);

    // A negative extent counts by its size; a rotation of no size is none.
    FCollisionBox Odd = MakeBox(FVector::ZeroVector, FVector(-50.0f, 50.0f, 50.0f));
    Odd.Rotation = FQuat(0.0f, 0.0f, 0.0f, 0.0f);
    ASSERT_EQ(World.AddBox(Odd), 0);
    FSweepHit Hit;
    ASSERT_TRUE(World.SweepCapsule(Hit, FVector(-300.0f, 0.0f, 0.0f), FVector::ZeroVector, 10.0f, 10.0f,
                                   FCollisionQueryFilter()));
    // The extent of -50 is taken as 50 and the zero quaternion as no rotation, so the near face is
    // at x = -50 and the sphere of radius 10 stops a skin before it.
    EXPECT_NEAR(Hit.Location.X, -50.0f - 10.0f - Skin, 2e-3f);
    World.SetBoxCollisionEnabled(0, false);
    EXPECT_FALSE(World.SweepCapsule(Hit, FVector(-300.0f, 0.0f, 0.0f), FVector::ZeroVector, 10.0f, 10.0f,
                                    FCollisionQueryFilter()));
}

} // namespace
