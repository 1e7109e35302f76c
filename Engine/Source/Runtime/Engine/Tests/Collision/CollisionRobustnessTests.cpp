/*
 * Checks the collision world against properties that should hold in any scene, not against fixed
 * positions. Each seed fills a fresh world with random boxes, then either walks a capsule through
 * it, every sweep starting where the previous one ended, or fires unrelated rays at it. Results
 * must be finite, agree with separate overlap queries and, for sweeps, repeat exactly. The seed
 * drives every random choice and is printed on failure, so it identifies the failing scene.
 */
#include "Collision/CollisionTestHelpers.h"
#include "Collision/CollisionWorld.h"

#include "Math/Quat.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

bool HitHasNaN(const FSweepHit& Hit)
{
    // The scalars are tested with IsFinite, so an infinite time, distance or depth is rejected as
    // well as a NaN.
    return !FMath::IsFinite(Hit.Time) || !FMath::IsFinite(Hit.Distance) || !FMath::IsFinite(Hit.PenetrationDepth) ||
           Hit.Location.ContainsNaN() || Hit.ImpactPoint.ContainsNaN() || Hit.Normal.ContainsNaN() ||
           Hit.ImpactNormal.ContainsNaN();
}

bool SameHit(const FSweepHit& A, const FSweepHit& B)
{
    // Time is compared by its bytes, so even 0 and -0 count as different; a tolerance would hide a
    // query whose result depends on leftover state.
    return A.bBlockingHit == B.bBlockingHit && A.bStartPenetrating == B.bStartPenetrating &&
           std::memcmp(&A.Time, &B.Time, sizeof(float)) == 0 && A.Location == B.Location &&
           A.ImpactPoint == B.ImpactPoint && A.Normal == B.Normal && A.ImpactNormal == B.ImpactNormal &&
           A.ShapeIndex == B.ShapeIndex && A.ShapeKind == B.ShapeKind;
}

void AddRandomBoxes(FCollisionWorld& World, FTestRandom& Random, int32 Count)
{
    // All boxes draw from the caller's generator, so adding or removing a draw here changes every
    // later box and all the moves or rays that follow.
    for (int32 Index = 0; Index < Count; ++Index)
    {
        FCollisionBox Box;
        Box.Center = Random.Vector(-600.0f, 600.0f);
        Box.HalfExtent = FVector(Random.Range(5.0f, 200.0f), Random.Range(5.0f, 200.0f), Random.Range(5.0f, 200.0f));
        if (Random.Chance(0.6f))
        {
            const FVector Axis = Random.Vector(-1.0f, 1.0f).GetSafeNormal();
            // GetSafeNormal gives a zero vector for an axis too short to normalise; such a box
            // keeps its default rotation.
            if (!Axis.IsZero())
            {
                Box.Rotation = FQuat(Axis, Random.Range(-PI, PI));
            }
        }
        Box.OwnerId = static_cast<FCollisionOwnerId>(Index + 1);
        World.AddBox(Box);
    }
}

TEST(CollisionRobustnessTest, ChainedRandomSweepsStayClearFiniteAndRepeatable)
{
    // 16 worlds of 150 moves make up to 2400 sweeps. Chaining them lets small position errors
    // build up as they would for a moving character.
    constexpr int32 NumWorlds = 16;
    constexpr int32 NumMoves = 150;
    for (uint32_t Seed = 1; Seed <= NumWorlds; ++Seed)
    {
        SCOPED_TRACE(testing::Message() << "seed " << Seed);
        FTestRandom Random(Seed);
        FCollisionWorld World;
        AddRandomBoxes(World, Random, 14);
        const float Radius = Random.Range(10.0f, 60.0f);
        // The half-height includes the rounded ends, so it must not be below the radius; when the
        // random part is 0 the capsule is a sphere.
        const float HalfHeight = Radius + Random.Range(0.0f, 100.0f);
        const FCollisionQueryFilter Params;

        FVector Location;
        bool bFoundStart = false;
        // Tries random places until the capsule is free of all boxes. A start inside a box would
        // make the first sweep begin in penetration, which the loop below treats as a failure.
        for (int32 Attempt = 0; Attempt < 200 && !bFoundStart; ++Attempt)
        {
            Location = Random.Vector(-700.0f, 700.0f);
            bFoundStart = !World.OverlapCapsule(Location, Radius, HalfHeight, Params);
        }
        ASSERT_TRUE(bFoundStart);

        for (int32 Move = 0; Move < NumMoves; ++Move)
        {
            const FVector Target = Location + Random.Vector(-400.0f, 400.0f);
            FSweepHit Hit;
            World.SweepCapsule(Hit, Location, Target, Radius, HalfHeight, Params);
            ASSERT_FALSE(HitHasNaN(Hit));
            ASSERT_FALSE(Hit.bStartPenetrating) << "move " << Move;
            ASSERT_GE(Hit.Time, 0.0f);
            ASSERT_LE(Hit.Time, 1.0f);

            FSweepHit Again;
            World.SweepCapsule(Again, Location, Target, Radius, HalfHeight, Params);
            ASSERT_TRUE(SameHit(Hit, Again));

            // A blocked sweep ends at its hit location, a free one at the target. Either place
            // must pass the overlap query, because the next sweep starts there.
            const FVector Next = Hit.bBlockingHit ? Hit.Location : Target;
            ASSERT_FALSE(World.OverlapCapsule(Next, Radius, HalfHeight, Params)) << "move " << Move;
            // Adding the same amount to radius and half-height grows the capsule evenly in every
            // direction, so it must reach whatever stopped the sweep; the extra 1e-3 absorbs
            // rounding.
            if (Hit.bBlockingHit)
            {
                // Where the sweep stopped, the gap to what it hit is within the skin.
                EXPECT_TRUE(World.OverlapCapsule(Next, Radius + FCollisionWorld::SkinDistance + 1e-3f,
                                                 HalfHeight + FCollisionWorld::SkinDistance + 1e-3f, Params))
                    << "move " << Move;
            }
            Location = Next;
        }
    }
}

TEST(CollisionRobustnessTest, RandomRaysHitSurfacesAndStayFinite)
{
    for (uint32_t Seed = 100; Seed < 110; ++Seed)
    {
        SCOPED_TRACE(testing::Message() << "seed " << Seed);
        FTestRandom Random(Seed);
        FCollisionWorld World;
        AddRandomBoxes(World, Random, 10);
        const FCollisionQueryFilter Params(ECollisionQueryChannel::Visibility);
        for (int32 Ray = 0; Ray < 300; ++Ray)
        {
            const FVector Start = Random.Vector(-900.0f, 900.0f);
            const FVector End = Random.Vector(-900.0f, 900.0f);
            FSweepHit Hit;
            const bool bHit = World.LineTrace(Hit, Start, End, Params);
            ASSERT_FALSE(HitHasNaN(Hit));
            // A ray that starts inside a box crosses no surface on its way in, so the surface
            // checks below apply only to hits from outside.
            if (!bHit || Hit.bStartPenetrating)
            {
                continue;
            }
            // A point on the box's surface: a point there touches the box, one a little further out along the
            // normal does not. Boxes may overlap each other, so the box is tested alone.
            const FCollisionBox* Box = World.GetBox(Hit.ShapeIndex);
            ASSERT_NE(Box, nullptr);
            FCollisionWorld Alone;
            Alone.AddBox(*Box);
            // A capsule of radius and half-height 0 is a single point. The 0.05 step on the next
            // line has to be larger than the contact tolerance, or the point outside would still
            // count as touching.
            EXPECT_TRUE(Alone.OverlapCapsule(Hit.ImpactPoint, 0.0f, 0.0f, Params));
            EXPECT_FALSE(Alone.OverlapCapsule(Hit.ImpactPoint + Hit.ImpactNormal * 0.05f, 0.0f, 0.0f, Params));
            // The | operator is the dot product: a negative value means that the normal faces back
            // against the ray, as it must on the side where the ray enters.
            EXPECT_LT(Hit.ImpactNormal | (End - Start), 0.0f);
        }
    }
}

} // namespace
