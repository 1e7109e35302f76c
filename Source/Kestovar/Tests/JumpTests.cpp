// The character's jump input: the ground jump, which a falling character never makes, the wall test's eight
// sweeps, the wall-jump velocity and the content events both jumps raise; and the movement component's
// prediction time-stamp operation.
#include "KestovarTestFixture.h"

#include "GameFramework/CharacterMovementComponent.h"
#include "KVCharacterMovementComponent.h"
#include "NetTestHarness.h"

#include "Engine/BlockingVolume.h"
#include "GameFramework/PlayerController.h"

#include <string>

using KestovarTest::EventLog;
using KestovarTest::Joined;

namespace
{

constexpr float FrameSeconds = 1.0f / 60.0f;
// Where the jumper stands or falls; the walls are built around it.
const FVector JumperLocation(0.0f, 0.0f, 300.0f);

// Whole numbers keep the logged text stable against small float errors: -399.9 becomes "-400".
std::string Rounded(float Value)
{
    return std::to_string(static_cast<int>(FMath::RoundToFloat(Value)));
}

// Builds each scene around one fixed point. Walls are placed relative to JumperLocation, so their
// gaps hold only for a character spawned there and not yet moved; tests that call the jump code
// directly simulate no frame, which keeps it in place.
class JumpTest : public FKestovarTest
{
protected:
    // A content character whose jump events log the vertical speed and the mode at the moment they are raised.
    UClass* MakeJumperClass()
    {
        UClass* const Class = MakeCharacterClass();
        // Keeps the event's name as a pointer, which holds because string literals are passed. The
        // state is read inside the call, so the text records the moment of the event and not the
        // end of the jump.
        const auto LogWithState = [](const char* Event)
        {
            return [Event](FContentCall& Call)
            {
                const UCharacterMovementComponent* const Movement =
                    Call.GetObjectAs<AKestovarCharacterBase>()->GetCharacterMovement();
                EventLog().push_back(std::string("Character.") + Event + "(Z=" + Rounded(Movement->Velocity.Z) +
                                     (Movement->IsFalling() ? ",falling)" : ",walking)"));
            };
        };
        EXPECT_TRUE(ImplementContentFunction(Class, TEXT("OnGroundjump"), LogWithState("OnGroundjump")));
        EXPECT_TRUE(ImplementContentFunction(Class, TEXT("OnWalljump"), LogWithState("OnWalljump")));
        EXPECT_TRUE(ImplementContentFunction(Class, TEXT("OnJumped"),
                                             [](FContentCall&) { EventLog().push_back("Character.OnJumped"); }));
        return Class;
    }

    // Without a class, each call builds its own logging class; a test that overrides an event
    // passes its class in. The result may be null after a failed spawn, so callers assert on it.
    AKestovarCharacterBase* SpawnJumper(UClass* Class = nullptr, const FRotator& Rotation = FRotator::ZeroRotator)
    {
        AKestovarCharacterBase* const Character =
            TestWorld.Spawn<AKestovarCharacterBase>(Class ? Class : MakeJumperClass(), JumperLocation, Rotation);
        EXPECT_NE(Character, nullptr);
        return Character;
    }

    static UKVCharacterMovementComponent* MovementOf(AKestovarCharacterBase* Character)
    {
        return Cast<UKVCharacterMovementComponent>(Character->GetCharacterMovement());
    }

    static void StartFalling(AKestovarCharacterBase* Character, const FVector& Velocity)
    {
        // The mode comes first because entering falling can add a moving base's velocity; set
        // afterwards, Velocity is exactly the given one.
        Character->GetCharacterMovement()->SetMovementMode(MOVE_Falling);
        Character->GetCharacterMovement()->Velocity = Velocity;
    }

    // One evaluation of a pending jump press, as the movement update makes it.
    static void PressAndCheck(AKestovarCharacterBase* Character)
    {
        // The flag is set directly, and no movement update follows: the character stays where it
        // is, and its velocity shows only what the jump itself did.
        Character->bPressedJump = true;
        Character->CheckJumpInput(FrameSeconds);
    }

    // A tall wall whose face nearest the jumper lies Gap units beyond its capsule (radius 55) in Direction,
    // a unit vector along X or Y.
    AActor* AddWall(const FVector& Direction, float Gap)
    {
        // For a Gap of 8 the face is at 63, the box centre at 113 and the far side at 163, since
        // the box reaches 50 units to each side of its centre.
        const float Face = 55.0f + Gap;
        const FVector HalfExtent =
            Direction.X != 0.0f ? FVector(50.0f, 600.0f, 600.0f) : FVector(600.0f, 50.0f, 600.0f);
        return TestWorld.AddBox(JumperLocation + Direction * (Face + 50.0f), HalfExtent);
    }

    // A tall block whose near corner is at (Corner, Corner) from the jumper, in the +X +Y quarter.
    AActor* AddCornerBlock(float Corner)
    {
        return TestWorld.AddBox(JumperLocation + FVector(Corner + 200.0f, Corner + 200.0f, 0.0f),
                                FVector(200.0f, 200.0f, 600.0f));
    }
};

// Ground jump ----------------------------------------------------------------------------------------------------

TEST_F(JumpTest, GroundJumpLiftsAWalkingCharacterAfterItsEvent)
{
    AKestovarCharacterBase* const Character = SpawnJumper();
    ASSERT_NE(Character, nullptr);
    // Walking is set without a floor, which holds because no frame is simulated. It comes before
    // Velocity, as entering walking clears the vertical part.
    Character->GetCharacterMovement()->SetMovementMode(MOVE_Walking);
    Character->GetCharacterMovement()->Velocity = FVector(100.0f, 0.0f, 0.0f);

    PressAndCheck(Character);

    // The event sees the velocity and mode of before the jump.
    EXPECT_EQ(Joined(EventLog()), "Character.OnGroundjump(Z=0,walking),Character.OnJumped");
    // The jump writes only Z, raising it to the jump speed of 800, and leaves the run of 100 along
    // X alone.
    EXPECT_TRUE(Character->GetCharacterMovement()->Velocity.Equals(FVector(100.0f, 0.0f, 800.0f)));
    EXPECT_TRUE(Character->GetCharacterMovement()->IsFalling());
    EXPECT_EQ(Character->JumpCurrentCount, 1);
    EXPECT_TRUE(Character->bWasJumping);
}

TEST_F(JumpTest, GroundJumpKeepsAFasterRiseAndRefusesAPlaneWithoutUp)
{
    struct FCase
    {
        const char* Name;
        float StartZ;
        bool bConstrain;
        FVector PlaneNormal;
        bool bJumps;
        float EndZ;
    };
    // The rise is the larger of the current and the jump speed: 1000 stays 1000, 0 becomes 800. A
    // plane constraint refuses the jump where its normal points straight up or down, since
    // movement in that plane has no vertical part.
    const FCase Cases[] = {
        {"a faster rise is kept", 1000.0f, false, FVector::ZeroVector, true, 1000.0f},
        {"a vertical plane allows it", 0.0f, true, FVector(0.0f, 1.0f, 0.0f), true, 800.0f},
        {"held to the floor's plane", 0.0f, true, FVector(0.0f, 0.0f, 1.0f), false, 0.0f},
        {"held to the plane facing down", 0.0f, true, FVector(0.0f, 0.0f, -1.0f), false, 0.0f},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        EventLog().clear();
        AKestovarCharacterBase* const Character = SpawnJumper();
        ASSERT_NE(Character, nullptr);
        UKVCharacterMovementComponent* const Movement = MovementOf(Character);
        Movement->SetMovementMode(MOVE_Walking);
        Movement->Velocity = FVector(0.0f, 0.0f, Case.StartZ);
        Movement->bConstrainToPlane = Case.bConstrain;
        Movement->PlaneConstraintNormal = Case.PlaneNormal;

        // Called on the component directly, so a success logs one event, OnGroundjump. OnJumped
        // comes from the character's handling of a press, which is not run here.
        EXPECT_EQ(Movement->DoJump(false), Case.bJumps);
        EXPECT_FLOAT_EQ(Movement->Velocity.Z, Case.EndZ);
        EXPECT_EQ(EventLog().size(), Case.bJumps ? 1u : 0u);
        // The cases share one world, so the spot is freed for the next spawn.
        Character->Destroy();
    }
}

TEST_F(JumpTest, FallingCharacterMakesNoGroundJumpWhateverItsJumpCount)
{
    struct FCase
    {
        int32 JumpMaxCount;
        int32 JumpCurrentCount;
        bool bEngineAllows;
    };
    // A first jump begun in the air counts as if one were already used: with a maximum of 1 and 0
    // made the engine refuses, with a maximum of 2 and 0 made one is left. In the last three cases
    // only the component stands in the way.
    const FCase Cases[] = {{1, 0, false}, {2, 0, true}, {2, 1, true}, {5, 3, true}};
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE("max " + std::to_string(Case.JumpMaxCount) + ", made " + std::to_string(Case.JumpCurrentCount));
        EventLog().clear();
        AKestovarCharacterBase* const Character = SpawnJumper();
        ASSERT_NE(Character, nullptr);
        Character->JumpMaxCount = Case.JumpMaxCount;
        Character->JumpCurrentCount = Case.JumpCurrentCount;
        StartFalling(Character, FVector(0.0f, 0.0f, -200.0f));
        PressAndCheck(Character);

        // Where the engine's count would allow another jump, the component's ground jump still refuses.
        EXPECT_EQ(Character->CanJump(), Case.bEngineAllows);
        EXPECT_TRUE(EventLog().empty()) << Joined(EventLog());
        EXPECT_TRUE(Character->GetCharacterMovement()->Velocity.Equals(FVector(0.0f, 0.0f, -200.0f)));
        EXPECT_FALSE(Character->bWasJumping);
        // Asked again without the character's count check in front, to show that the refusal is
        // the component's own.
        EXPECT_FALSE(MovementOf(Character)->DoJump(false));
        Character->Destroy();
    }
}

TEST_F(JumpTest, JumpPressedOnTheFloorRisesOverFrames)
{
    // The floor's top lies at Z 50, well below the spawn height of 300, so the character needs the
    // simulated second to fall and land.
    TestWorld.AddBox(FVector(0.0f, 0.0f, 0.0f), FVector(1000.0f, 1000.0f, 50.0f));
    AKestovarCharacterBase* const Character = SpawnJumper();
    ASSERT_NE(Character, nullptr);
    BeginPlay();
    TestWorld.Simulate(1.0f, FrameSeconds);
    ASSERT_TRUE(Character->GetCharacterMovement()->IsMovingOnGround());
    const float GroundZ = Character->GetActorLocation().Z;
    EventLog().clear();

    Character->Jump();
    TestWorld.Simulate(0.2f, FrameSeconds);

    // At 800 units per second, 0.2 seconds gives 160 units before gravity takes its share, well
    // clear of the 50 demanded.
    EXPECT_GT(Character->GetActorLocation().Z, GroundZ + 50.0f);
    EXPECT_EQ(Joined(EventLog()), "Character.OnGroundjump(Z=0,walking),Character.OnJumped");
}

// Wall test ------------------------------------------------------------------------------------------------------

TEST_F(JumpTest, WallInReachIsTouchedBeforeAnySweepMovesWhicheverSideItIsOn)
{
    struct FCase
    {
        const char* Name;
        FVector Direction;
    };
    const FCase Cases[] = {{"ahead", FVector(1.0f, 0.0f, 0.0f)},
                           {"behind", FVector(-1.0f, 0.0f, 0.0f)},
                           {"right", FVector(0.0f, 1.0f, 0.0f)},
                           {"left", FVector(0.0f, -1.0f, 0.0f)}};
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        // A new world drops the previous case's wall, which would otherwise still be within reach.
        TestWorld.Create(NM_Standalone);
        // 8 units beyond the character's capsule: within the test capsule's 10 extra units.
        AActor* const Wall = AddWall(Case.Direction, 8.0f);
        AKestovarCharacterBase* const Character = SpawnJumper();
        ASSERT_NE(Character, nullptr);

        FHitResult Hit;
        EXPECT_TRUE(Character->WalljumpTest(Hit));
        EXPECT_TRUE(Hit.bBlockingHit);
        // The test capsule of radius 65 already overlaps the face at 63 before it moves, so the
        // first sweep reports a hit wherever the wall is, and the normal points from the wall to
        // the jumper.
        EXPECT_TRUE(Hit.bStartPenetrating);
        EXPECT_EQ(Hit.GetActor(), Wall);
        // Sweep 1, straight ahead, reports it.
        EXPECT_TRUE(Hit.TraceEnd.Equals(JumperLocation + FVector(1.0f, 0.0f, 0.0f)));
        EXPECT_TRUE(Hit.ImpactNormal.Equals(-Case.Direction, 1e-3f));
    }
}

TEST_F(JumpTest, WallTestReportsTheFirstSweepWhosePathMeetsAWall)
{
    // Each sweep is 100 units long; the walls stand 20 units beyond the test capsule (75 beyond the character's).
    const FVector Ahead(1.0f, 0.0f, 0.0f);
    const FVector Right(0.0f, 1.0f, 0.0f);
    struct FCase
    {
        const char* Name;
        std::vector<FVector> Walls;
        int32 Reported; // index into Walls, or -1 for the corner block
        FVector TraceEnd;
    };
    // Where there are two walls, the one that must win is spawned second, so sweep order and not
    // spawn order decides. The diagonal adds both axes without normalising and ends at (100, 100),
    // about 57 units from the block's corner at (140, 140) and so inside the radius of 65. Cut to
    // 100 units it would end near (71, 71), some 98 units away, and miss.
    const FCase Cases[] = {
        {"ahead before behind", {-Ahead, Ahead}, 1, Ahead * 100.0f},
        {"behind before right", {Right, -Ahead}, 1, -Ahead * 100.0f},
        {"right before left", {-Right, Right}, 1, Right * 100.0f},
        {"left alone", {-Right}, 0, -Right * 100.0f},
        {"the diagonal reaches 141 units", {}, -1, (Ahead + Right) * 100.0f},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        TestWorld.Create(NM_Standalone);
        std::vector<AActor*> Walls;
        for (const FVector& Direction : Case.Walls)
        {
            Walls.push_back(AddWall(Direction, 30.0f));
        }
        // Out of reach of sweeps 1 to 4 and of a shortened diagonal, in reach of the +F+R one's end.
        AActor* const Corner = Case.Reported < 0 ? AddCornerBlock(140.0f) : nullptr;
        AKestovarCharacterBase* const Character = SpawnJumper();
        ASSERT_NE(Character, nullptr);
        ASSERT_TRUE(SetPropertyValueByName(MovementOf(Character), TEXT("WalljumpTwiddleFactor"), 100.0f));
        // Confirms that the value set by property name reaches the getter; the default of 1 would
        // leave these walls out of reach.
        ASSERT_FLOAT_EQ(MovementOf(Character)->GetWalljumpTwiddleFactor(), 100.0f);

        FHitResult Hit;
        ASSERT_TRUE(Character->WalljumpTest(Hit));
        EXPECT_FALSE(Hit.bStartPenetrating);
        EXPECT_EQ(Hit.GetActor(), Case.Reported < 0 ? Corner : Walls[Case.Reported]);
        EXPECT_TRUE(Hit.TraceEnd.Equals(JumperLocation + Case.TraceEnd, 1e-2f));
    }
}

TEST_F(JumpTest, WallTestSweepsAlongTheActorsFacing)
{
    // Walls on the world's +X and +Y sides, both out of reach until a sweep moves toward them.
    struct FCase
    {
        float Yaw;
        bool bReportsXWall;
    };
    // At yaw 0 and 90 the forward sweep hits at once. At 180 forward points to -X and finds
    // nothing, then backward meets the X wall; at -90 the same happens with the Y wall.
    const FCase Cases[] = {{0.0f, true}, {90.0f, false}, {180.0f, true}, {-90.0f, false}};
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE("yaw " + std::to_string(static_cast<int>(Case.Yaw)));
        TestWorld.Create(NM_Standalone);
        AActor* const XWall = AddWall(FVector(1.0f, 0.0f, 0.0f), 30.0f);
        AActor* const YWall = AddWall(FVector(0.0f, 1.0f, 0.0f), 30.0f);
        AKestovarCharacterBase* const Character = SpawnJumper(nullptr, FRotator(0.0f, Case.Yaw, 0.0f));
        ASSERT_NE(Character, nullptr);
        ASSERT_TRUE(SetPropertyValueByName(MovementOf(Character), TEXT("WalljumpTwiddleFactor"), 100.0f));

        // Forward, then backward: facing +Y (or -Y) they meet the +Y wall before the right sweeps reach +X.
        FHitResult Hit;
        ASSERT_TRUE(Character->WalljumpTest(Hit));
        EXPECT_EQ(Hit.GetActor(), Case.bReportsXWall ? XWall : YWall);
    }
}

TEST_F(JumpTest, WallTestMissesWithNoWallOrAWallOutOfReachAndIgnoresTheCharacter)
{
    struct FCase
    {
        const char* Name;
        float Gap; // beyond the character's capsule; 0 for no wall
    };
    // A gap of 12 puts the face at 67. The capsule reaches 65, and a sweep of 1 unit takes it to
    // 66, one short.
    const FCase Cases[] = {{"nothing but the character itself", 0.0f}, {"a wall 12 units away", 12.0f}};
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        TestWorld.Create(NM_Standalone);
        if (Case.Gap > 0.0f)
        {
            AddWall(FVector(1.0f, 0.0f, 0.0f), Case.Gap);
        }
        AKestovarCharacterBase* const Character = SpawnJumper();
        ASSERT_NE(Character, nullptr);

        FHitResult Hit;
        // Planted so that the false read below must have been written by the wall test.
        Hit.bBlockingHit = true;
        EXPECT_FALSE(Character->WalljumpTest(Hit));
        // What the eighth sweep, -F -R, left.
        EXPECT_FALSE(Hit.bBlockingHit);
        EXPECT_EQ(Hit.GetActor(), nullptr);
        EXPECT_TRUE(Hit.TraceEnd.Equals(JumperLocation + FVector(-1.0f, -1.0f, 0.0f), 1e-3f));
    }
}

// Wall-jump ------------------------------------------------------------------------------------------------------

TEST_F(JumpTest, WalljumpVelocityFromTheWallsNormalAndTheHorizontalSpeed)
{
    struct FCase
    {
        const char* Name;
        FVector ImpactNormal;
        FVector Velocity;
        FVector Expected;
    };
    // The expected values follow one rule: the normal's horizontal part, made unit length, times
    // (475 + half the horizontal speed), plus half the horizontal velocity, with Z set to 675. At
    // an angle the speed is 500, so X is -(475 + 250) + 150 = -575 and Y is 400 / 2 = 200. Running
    // straight in, -(475 + 300) + 300 leaves -475. A normal without a horizontal part drops the
    // first term.
    const FCase Cases[] = {
        {"from a standstill", FVector(-1.0f, 0.0f, 0.0f), FVector(0.0f, 0.0f, -300.0f), FVector(-475.0f, 0.0f, 675.0f)},
        {"running straight into the wall", FVector(-1.0f, 0.0f, 0.0f), FVector(600.0f, 0.0f, -100.0f),
         FVector(-475.0f, 0.0f, 675.0f)},
        {"moving along the wall", FVector(-1.0f, 0.0f, 0.0f), FVector(0.0f, 400.0f, 0.0f),
         FVector(-675.0f, 200.0f, 675.0f)},
        {"at an angle", FVector(-1.0f, 0.0f, 0.0f), FVector(300.0f, 400.0f, -50.0f), FVector(-575.0f, 200.0f, 675.0f)},
        {"a slanted wall counts only horizontally", FVector(0.0f, 0.6f, 0.8f), FVector(0.0f, 0.0f, 0.0f),
         FVector(0.0f, 475.0f, 675.0f)},
        {"a floor's normal leaves half the speed", FVector(0.0f, 0.0f, 1.0f), FVector(400.0f, 0.0f, -20.0f),
         FVector(200.0f, 0.0f, 675.0f)},
        {"the empty hit's zero normal", FVector::ZeroVector, FVector(0.0f, -300.0f, 10.0f),
         FVector(0.0f, -150.0f, 675.0f)},
        {"straight down", FVector(0.0f, 1.0f, 0.0f), FVector(0.0f, 0.0f, -900.0f), FVector(0.0f, 475.0f, 675.0f)},
    };
    AKestovarCharacterBase* const Character = SpawnJumper();
    ASSERT_NE(Character, nullptr);
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        EventLog().clear();
        // One character serves all the cases, so mode, velocity and hit are set anew each time.
        // The wall-jump reads the stored hit, which no wall test fills here.
        StartFalling(Character, Case.Velocity);
        Character->WalljumpHit = FHitResult();
        Character->WalljumpHit.ImpactNormal = Case.ImpactNormal;

        EXPECT_TRUE(MovementOf(Character)->Walljump(false));

        const FVector Velocity = Character->GetCharacterMovement()->Velocity;
        EXPECT_TRUE(Velocity.Equals(Case.Expected, 1e-2f)) << Velocity.X << ", " << Velocity.Y << ", " << Velocity.Z;
        EXPECT_TRUE(Character->GetCharacterMovement()->IsFalling());
        EXPECT_EQ(Joined(EventLog()), "Character.OnWalljump(Z=" + Rounded(Case.Velocity.Z) + ",falling)");
    }
}

TEST_F(JumpTest, FallingNextToAWallWalljumpsWhateverTheJumpCount)
{
    struct FCase
    {
        int32 JumpMaxCount;
        int32 JumpCurrentCount;
    };
    // Counts at or past the maximum, such as 7 made of 1 allowed, show that the wall-jump does not
    // depend on the engine's count.
    const FCase Cases[] = {{1, 0}, {1, 1}, {1, 7}, {3, 2}};
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE("max " + std::to_string(Case.JumpMaxCount) + ", made " + std::to_string(Case.JumpCurrentCount));
        TestWorld.Create(NM_Standalone);
        EventLog().clear();
        AActor* const Wall = AddWall(FVector(0.0f, 1.0f, 0.0f), 5.0f);
        AKestovarCharacterBase* const Character = SpawnJumper();
        ASSERT_NE(Character, nullptr);
        Character->JumpMaxCount = Case.JumpMaxCount;
        Character->JumpCurrentCount = Case.JumpCurrentCount;
        StartFalling(Character, FVector(300.0f, 0.0f, -400.0f));

        PressAndCheck(Character);

        EXPECT_EQ(Character->WalljumpHit.GetActor(), Wall);
        // Normal (0, -1) and a speed of 300 give Y = -(475 + 150) = -625, and half of the velocity
        // along X stays, 150.
        EXPECT_TRUE(Character->GetCharacterMovement()->Velocity.Equals(FVector(150.0f, -625.0f, 675.0f), 1e-2f));
        EXPECT_EQ(Joined(EventLog()), "Character.OnWalljump(Z=-400,falling),Character.OnJumped");
        EXPECT_TRUE(Character->bWasJumping);
        // A press while falling with none made first counts as one, then the jump adds its own: 0
        // gives 2, 1 gives 2 and 7 gives 8.
        EXPECT_EQ(Character->JumpCurrentCount, FMath::Max(Case.JumpCurrentCount, 1) + 1);
    }
}

TEST_F(JumpTest, EveryPressAgainstAWallWalljumpsAgain)
{
    AddWall(FVector(1.0f, 0.0f, 0.0f), 5.0f);
    AKestovarCharacterBase* const Character = SpawnJumper();
    ASSERT_NE(Character, nullptr);
    for (int32 Press = 0; Press < 3; ++Press)
    {
        // Restores the fall that the last jump replaced. No frame is simulated, so the wall is
        // still 5 units away on each press.
        StartFalling(Character, FVector(0.0f, 0.0f, -100.0f));
        PressAndCheck(Character);
        // The release between presses, as the movement update's clearing of the press does it.
        Character->ClearJumpInput(FrameSeconds);
        // The first call drops the press; this one finds none and clears bWasJumping. While that
        // is still set, a further jump raises no OnJumped, and the log below would lack it.
        Character->ClearJumpInput(FrameSeconds);
        EXPECT_TRUE(Character->GetCharacterMovement()->Velocity.Equals(FVector(-475.0f, 0.0f, 675.0f), 1e-2f));
    }
    EXPECT_EQ(Joined(EventLog()), "Character.OnWalljump(Z=-100,falling),Character.OnJumped,"
                                  "Character.OnWalljump(Z=-100,falling),Character.OnJumped,"
                                  "Character.OnWalljump(Z=-100,falling),Character.OnJumped");
}

TEST_F(JumpTest, NoWalljumpOnTheGroundOrAwayFromWalls)
{
    struct FCase
    {
        const char* Name;
        bool bWall;
        bool bFalling;
    };
    const FCase Cases[] = {{"on the ground next to a wall", true, false}, {"falling in the open", false, true}};
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        TestWorld.Create(NM_Standalone);
        EventLog().clear();
        if (Case.bWall)
        {
            AddWall(FVector(1.0f, 0.0f, 0.0f), 5.0f);
        }
        AKestovarCharacterBase* const Character = SpawnJumper();
        ASSERT_NE(Character, nullptr);
        Character->GetCharacterMovement()->SetMovementMode(Case.bFalling ? MOVE_Falling : MOVE_Walking);
        // A normal of length 7 cannot come from a sweep, so it marks the stored hit as untouched.
        // A wall test that misses replaces it with an empty hit, whose normal is 0.
        Character->WalljumpHit.ImpactNormal = FVector(0.0f, 0.0f, 7.0f);

        EXPECT_FALSE(Character->CanWalljump());
        // On the ground the wall test is not even run, so the last hit stays.
        EXPECT_EQ(Character->WalljumpHit.ImpactNormal.Z, Case.bFalling ? 0.0f : 7.0f);
        if (!Case.bFalling)
        {
            // A walking character's press makes the ground jump, not a wall-jump.
            PressAndCheck(Character);
            EXPECT_EQ(Joined(EventLog()), "Character.OnGroundjump(Z=0,walking),Character.OnJumped");
        }
    }
}

TEST_F(JumpTest, ContentDecidesTheWalljumpAndChangesTheVelocityItStartsFrom)
{
    UClass* const Class = MakeJumperClass();
    // Content allows a wall-jump anywhere, without a wall test, and speeds the character up as it jumps.
    ASSERT_TRUE(ImplementContentFunction(Class, TEXT("CanWalljump"), [](FContentCall& Call) { Call.SetReturn(true); }));
    // Implementing OnWalljump again takes the place of the logging version from MakeJumperClass,
    // so the text logged here carries no speed or mode.
    ASSERT_TRUE(ImplementContentFunction(
        Class, TEXT("OnWalljump"),
        [](FContentCall& Call)
        {
            EventLog().push_back("Character.OnWalljump");
            Call.GetObjectAs<AKestovarCharacterBase>()->GetCharacterMovement()->Velocity = FVector(0.0f, 400.0f, 0.0f);
        }));
    AKestovarCharacterBase* const Character = SpawnJumper(Class);
    ASSERT_NE(Character, nullptr);
    StartFalling(Character, FVector(100.0f, 0.0f, -50.0f));
    // With no wall test to fill it, the stored hit is set here; the jump uses whatever normal was
    // left in it.
    Character->WalljumpHit.ImpactNormal = FVector(-1.0f, 0.0f, 0.0f);

    PressAndCheck(Character);

    // The last hit's normal and the velocity the event left.
    EXPECT_EQ(Joined(EventLog()), "Character.OnWalljump,Character.OnJumped");
    // The event's (0, 400) counts, not the starting (100, 0): X is -(475 + 200) = -675 and Y is
    // 200. The jump therefore has to read the velocity after raising the event.
    EXPECT_TRUE(Character->GetCharacterMovement()->Velocity.Equals(FVector(-675.0f, 200.0f, 675.0f), 1e-2f));
}

// Prediction time stamp ------------------------------------------------------------------------------------------

TEST_F(JumpTest, TimeStampAdvancesOnlyOnTheOwningClient)
{
    struct FCase
    {
        const char* Name;
        ENetRole Role;
        bool bAdvances;
    };
    const FCase Cases[] = {{"owning client", ROLE_AutonomousProxy, true},
                           {"server", ROLE_Authority, false},
                           {"another client's copy", ROLE_SimulatedProxy, false}};
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        AKestovarCharacterBase* const Character = SpawnJumper();
        ASSERT_NE(Character, nullptr);
        // The update depends on the character's role, so setting the role stands in for a real
        // connection.
        Character->SetRole(Case.Role);
        UKVCharacterMovementComponent* const Movement = MovementOf(Character);

        // Longer than a move may simulate: the time stamp takes the whole of it all the same.
        Movement->UpdateClientNetPredictionDataTimeStamp(0.5f);
        Movement->UpdateClientNetPredictionDataTimeStamp(0.25f);

        // Checked before the getter below is called, because that getter creates the prediction
        // data when there is none.
        EXPECT_EQ(Movement->HasPredictionData_Client(), Case.bAdvances);
        if (Case.bAdvances)
        {
            // The time stamp is the sum, 0.5 + 0.25, while DeltaTime holds the last step alone.
            EXPECT_FLOAT_EQ(Movement->GetPredictionData_Client_Character()->CurrentTimeStamp, 0.75f);
            EXPECT_FLOAT_EQ(Movement->GetPredictionData_Client_Character()->DeltaTime, 0.25f);
        }
        Character->Destroy();
    }
}

TEST_F(JumpTest, TimeStampUpdateWithoutACharacterDoesNothing)
{
    // Created outside any actor, so it has no owning character whose role could be asked for.
    UKVCharacterMovementComponent* const Movement = NewObject<UKVCharacterMovementComponent>();
    ASSERT_NE(Movement, nullptr);
    Movement->UpdateClientNetPredictionDataTimeStamp(0.1f);
    EXPECT_FALSE(Movement->HasPredictionData_Client());
}

TEST_F(JumpTest, WallTestSettingsDefaults)
{
    const UKVCharacterMovementComponent* const Defaults = GetDefault<UKVCharacterMovementComponent>();
    // 65 is the character's 55 plus the 10 extra units on which the wall distances above are
    // built: a gap of 8 must touch and one of 12 must miss.
    EXPECT_FLOAT_EQ(Defaults->GetWalljumpCapsuleRadius(), 65.0f);
    EXPECT_FLOAT_EQ(Defaults->GetWalljumpCapsuleHeight(), 92.0f);
    EXPECT_FLOAT_EQ(Defaults->GetWalljumpTwiddleFactor(), 1.0f);
    EXPECT_FLOAT_EQ(Defaults->WalljumpCapsuleRadius, 65.0f);
    EXPECT_FLOAT_EQ(Defaults->WalljumpCapsuleHeight, 92.0f);
}

} // namespace

// Over the network -------------------------------------------------------------------------------------------------

namespace
{

// Does not use FKestovarTest, because the session brings its own server and client worlds. SetUp
// therefore registers the reflected classes itself, and TearDown ends the session even when a test
// stopped at an assertion.
class JumpNetTest : public testing::Test
{
protected:
    void SetUp() override { ProcessNewlyLoadedUObjects(); }
    void TearDown() override { Session.Reset(); }

    TUniquePtr<FNetTestHarness> Session;
};

TEST_F(JumpNetTest, OwningClientsPressWalljumpsTheServersCharacter)
{
    Session = MakeUnique<FNetTestHarness>();
    ASSERT_TRUE(Session->Create(FString(TEXT("KestovarWalljump")), 1)) << Session->LastError.ToUtf8();
    // The same wall, a few units off the character's +X side, in the server's world and the client's.
    for (UWorld* World : {Session->Server().GetWorld(), Session->Client(0).GetWorld()})
    {
        // The near face is at X 60, 5 units from a capsule of radius 55 at X 0 and so within the
        // wall test's 65. The height of 10000 keeps the wall beside both characters while they
        // fall.
        ABlockingVolume* const Wall =
            World->SpawnActor<ABlockingVolume>(FVector(110.0f, 0.0f, 0.0f), FRotator::ZeroRotator);
        ASSERT_NE(Wall, nullptr);
        Wall->SetBoxExtent(FVector(50.0f, 1000.0f, 5000.0f));
    }
    APlayerController* const Owner = Session->ServerControllerOf(0);
    ASSERT_NE(Owner, nullptr);
    FActorSpawnParameters Params;
    Params.Owner = Owner;
    AKestovarCharacterBase* const Character = Session->Server().GetWorld()->SpawnActor<AKestovarCharacterBase>(
        AKestovarCharacterBase::StaticClass(), FVector(0.0f, 0.0f, 200.0f), FRotator::ZeroRotator, Params);
    ASSERT_NE(Character, nullptr);
    // The server's controller for this client takes the character over, which is what makes the
    // client's replica locally controlled.
    Owner->Possess(Character);
    AKestovarCharacterBase* Own = nullptr;
    // The replica appears only after some steps, and Own stays null until it is found. Both copies
    // must be falling, or the press would be tried as a ground jump.
    ASSERT_TRUE(Session->WaitUntil(
        [&]
        {
            Own = Session->Client(0).FindReplica<AKestovarCharacterBase>(Character, Session->Server());
            return Own && Own->IsLocallyControlled() && Own->GetCharacterMovement()->IsFalling() &&
                   Character->GetCharacterMovement()->IsFalling();
        }));
    Session->Step(5);
    // Shows that nothing has pushed the character sideways yet, so the later move past -30 is due
    // to the jump.
    ASSERT_NEAR(Character->GetActorLocation().X, 0.0f, 1e-2f);

    Own->Jump();
    // The press is held for two steps so that the client's movement update can see it before the
    // release.
    Session->Step(2);
    Own->StopJumping();

    // Pushed off the wall at 475 units per second on both machines, rising again.
    EXPECT_TRUE(Session->WaitUntil([&] { return Character->GetActorLocation().X < -30.0f; }, 30));
    EXPECT_LT(Own->GetActorLocation().X, -30.0f);
    EXPECT_LT(Character->GetCharacterMovement()->Velocity.X, -400.0f);
}

} // namespace
