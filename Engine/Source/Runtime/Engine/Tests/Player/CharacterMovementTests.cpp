/*
 * Drives characters through a test world in fixed frames and checks where they end up and how fast
 * they move. Most tests spawn a character, set fields on its movement component, add input or an
 * impulse, step the world and then read location, velocity and movement mode. Input has to be
 * added before the step that should use it, because an update consumes it. Tests that loop over
 * cases destroy the character at the end of each pass, so the next one starts without it. The last
 * two call the movement update and the prediction data directly.
 */
#include "Player/PlayerTestFixture.h"

namespace
{

// At 60 frames a second, the 120 frames of input used below are two seconds.
constexpr float Frame = 1.0f / 60.0f;

class CharacterMovementTest : public FPlayerTest
{
protected:
    // Holds the movement input for Frames frames, as a player holding a key would.
    void HoldInput(ACharacter* Character, const FVector& Direction, int32 Frames)
    {
        // The input is added again before each step, since one call would drive only a single
        // frame.
        for (int32 Index = 0; Index < Frames; ++Index)
        {
            Character->AddMovementInput(Direction, 1.0f);
            TestWorld.Step(1, Frame);
        }
    }

    // Leaves out Z, so falling or rising does not count as speed.
    static float HorizontalSpeed(const FVector& Velocity) { return FVector(Velocity.X, Velocity.Y, 0.0f).Size(); }
};

struct FGravityCase
{
    float GravityScale;
    // Must be short enough that the character is still in the air when its speed is checked.
    float Seconds;
};

class CharacterGravityTest : public CharacterMovementTest, public testing::WithParamInterface<FGravityCase>
{
};

TEST_P(CharacterGravityTest, FallsUnderScaledGravityAndLandsOnTheFloor)
{
    const FGravityCase Case = GetParam();
    AddFloor(0.0f);
    ACharacter* const Character = SpawnCharacter(FVector(0.0f, 0.0f, 2000.0f));
    Movement(Character)->GravityScale = Case.GravityScale;

    TestWorld.Simulate(Case.Seconds, Frame);
    EXPECT_TRUE(Movement(Character)->IsFalling());
    // Speed after a fall from rest is gravity times scale times time: 980 * 1.6 * 0.25 = 392,
    // checked to within 3 percent, about 12.
    const float ExpectedSpeed = 980.0f * Case.GravityScale * Case.Seconds;
    EXPECT_NEAR(Character->GetVelocity().Z, -ExpectedSpeed, ExpectedSpeed * 0.03f);

    // Long enough for the slowest case: at half gravity, 490, a free fall of 2000 takes about 2.9
    // seconds.
    TestWorld.Simulate(6.0f, Frame);
    EXPECT_TRUE(Movement(Character)->IsMovingOnGround());
    // The actor's location is the middle of its capsule, so at rest on a floor at 0 it is half the
    // capsule's height up. The tolerance leaves room for a small gap above the floor.
    EXPECT_NEAR(Character->GetActorLocation().Z, CapsuleHalfHeight, 2.5f);
    EXPECT_FLOAT_EQ(Character->GetVelocity().Z, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Scales, CharacterGravityTest,
                         testing::Values(FGravityCase{1.0f, 0.25f}, FGravityCase{1.6f, 0.25f},
                                         FGravityCase{0.5f, 0.5f}));

TEST_F(CharacterMovementTest, WalkingInputAcceleratesUpToMaxWalkSpeed)
{
    AddFloor(0.0f);
    for (const float MaxWalkSpeed : {300.0f, 725.0f})
    {
        ACharacter* const Character = SpawnCharacterOnFloor(0.0f, 0.0f);
        Movement(Character)->MaxWalkSpeed = MaxWalkSpeed;
        // At this acceleration 725 is reached in under 0.4 seconds, so most of the two seconds are
        // spent at full speed.
        Movement(Character)->MaxAcceleration = 2000.0f;

        HoldInput(Character, FVector(1.0f, 0.0f, 0.0f), 120);
        EXPECT_TRUE(Movement(Character)->IsMovingOnGround()) << MaxWalkSpeed;
        EXPECT_NEAR(HorizontalSpeed(Character->GetVelocity()), MaxWalkSpeed, 1.0f) << MaxWalkSpeed;
        // Two seconds of input must cover more than one second's distance at full speed, so the
        // character really moved and did not just report a velocity.
        EXPECT_GT(Character->GetActorLocation().X, MaxWalkSpeed) << MaxWalkSpeed;
        Character->Destroy();
    }
}

TEST_F(CharacterMovementTest, WallStopsTheCharacterWhichSlidesAlongIt)
{
    AddFloor(0.0f);
    AddWallFacingMinusX(200.0f);
    ACharacter* const Character = SpawnCharacterOnFloor(0.0f, 0.0f);

    // Equal parts towards the wall and along it, scaled to length 1. The wall may take away only
    // the X part.
    HoldInput(Character, FVector(1.0f, 1.0f, 0.0f).GetSafeNormal(), 120);
    const FVector Location = Character->GetActorLocation();
    // The capsule touches the wall when its middle is one radius short of 200. The next check
    // allows it to stop up to 3 units earlier, but no further off.
    EXPECT_LE(Location.X, 200.0f - CapsuleRadius + 0.01f);
    EXPECT_GT(Location.X, 200.0f - CapsuleRadius - 3.0f);
    EXPECT_GT(Location.Y, 300.0f) << "the character slides along the wall";
    EXPECT_NEAR(Character->GetVelocity().X, 0.0f, 1.0f);
}

TEST_F(CharacterMovementTest, ActorCollisionOffPassesThroughWalls)
{
    struct FCase
    {
        bool bCollision;
        bool bPassesWall;
    };
    for (const FCase Case : {FCase{true, false}, FCase{false, true}})
    {
        AddWallFacingMinusX(200.0f);
        ACharacter* const Character = SpawnCharacter(FVector(0.0f, 0.0f, 500.0f));
        // Flying needs no floor, so with collision off the character cannot drop out of the wall's
        // path.
        Movement(Character)->SetMovementMode(MOVE_Flying);
        Character->SetActorEnableCollision(Case.bCollision);

        HoldInput(Character, FVector(1.0f, 0.0f, 0.0f), 120);
        // Past the wall means the whole capsule is through, with its middle more than a radius
        // beyond 200. A character stuck inside the wall does not count.
        EXPECT_EQ(Character->GetActorLocation().X > 200.0f + CapsuleRadius, Case.bPassesWall) << Case.bCollision;
        Character->Destroy();
    }
}

TEST_F(CharacterMovementTest, FlyingIgnoresGravity)
{
    ACharacter* const Character = SpawnCharacter(FVector(0.0f, 0.0f, 500.0f));
    Movement(Character)->SetMovementMode(MOVE_Flying);
    // With gravity acting, one second would bring a speed of 980 and a drop of about 490.
    TestWorld.Simulate(1.0f, Frame);
    EXPECT_TRUE(Movement(Character)->IsFlying());
    EXPECT_FLOAT_EQ(Character->GetActorLocation().Z, 500.0f);
    EXPECT_FLOAT_EQ(Character->GetVelocity().Z, 0.0f);
}

TEST_F(CharacterMovementTest, JumpLeavesTheGroundWithJumpZVelocity)
{
    AddFloor(0.0f);
    for (const float JumpZVelocity : {420.0f, 800.0f})
    {
        ACharacter* const Character = SpawnCharacterOnFloor();
        Movement(Character)->JumpZVelocity = JumpZVelocity;
        // Lets the character settle on the floor first, so StartZ is its resting height and the
        // jump starts from walking.
        TestWorld.Step(2, Frame);
        ASSERT_TRUE(Movement(Character)->IsMovingOnGround());
        const float StartZ = Character->GetActorLocation().Z;

        Character->Jump();
        TestWorld.Step(1, Frame);
        EXPECT_TRUE(Movement(Character)->IsFalling()) << JumpZVelocity;
        // One frame of gravity has acted since the jump set the speed.
        EXPECT_NEAR(Character->GetVelocity().Z, JumpZVelocity - 980.0f * Frame, 1.0f) << JumpZVelocity;
        EXPECT_GT(Character->GetActorLocation().Z, StartZ) << JumpZVelocity;
        Character->Destroy();
    }
}

TEST_F(CharacterMovementTest, ImpulsesApplyAtTheNextUpdate)
{
    struct FCase
    {
        bool bVelocityChange;
        float Mass;
        float ExpectedSpeed;
    };
    // As a velocity change the 500 is added whole, whatever the mass. Otherwise it is divided by
    // the mass: 500 / 100 = 5 and 500 / 50 = 10.
    const FCase Cases[] = {
        {true, 100.0f, 500.0f},
        {true, 1000.0f, 500.0f},
        {false, 100.0f, 5.0f},
        {false, 50.0f, 10.0f},
    };
    for (const FCase& Case : Cases)
    {
        ACharacter* const Character = SpawnCharacter(FVector(0.0f, 0.0f, 5000.0f));
        Movement(Character)->Mass = Case.Mass;
        // There is no floor here, so one step is enough to have the character falling, and it
        // cannot land before the checks.
        TestWorld.Step(1, Frame);
        ASSERT_TRUE(Movement(Character)->IsFalling());

        Movement(Character)->AddImpulse(FVector(0.0f, 500.0f, 0.0f), Case.bVelocityChange);
        EXPECT_FLOAT_EQ(Character->GetVelocity().Y, 0.0f) << "nothing changes before the update";
        TestWorld.Step(1, Frame);
        // A falling character keeps its horizontal speed: no lateral friction, no input.
        EXPECT_NEAR(Character->GetVelocity().Y, Case.ExpectedSpeed, 0.01f) << Case.bVelocityChange << " " << Case.Mass;
        Character->Destroy();
    }
}

TEST_F(CharacterMovementTest, MovementInputIsConsumedOncePerUpdate)
{
    AddFloor(0.0f);
    ACharacter* const Character = SpawnCharacterOnFloor();
    EXPECT_EQ(Character->GetLastMovementInputVector(), FVector::ZeroVector);

    Character->AddMovementInput(FVector(1.0f, 0.0f, 0.0f), 0.5f);
    Character->AddMovementInput(FVector(0.0f, 1.0f, 0.0f), 0.25f);
    // Each input is scaled and then summed: (1, 0, 0) * 0.5 + (0, 1, 0) * 0.25.
    EXPECT_EQ(Character->GetPendingMovementInputVector(), FVector(0.5f, 0.25f, 0.0f));
    EXPECT_EQ(Character->GetLastMovementInputVector(), FVector::ZeroVector) << "pending input is not the last";

    TestWorld.Step(1, Frame);
    // The step moves the pending sum to the last input and clears it. A second step without input
    // then clears the last one too.
    EXPECT_EQ(Character->GetLastMovementInputVector(), FVector(0.5f, 0.25f, 0.0f));
    EXPECT_EQ(Character->GetPendingMovementInputVector(), FVector::ZeroVector);

    TestWorld.Step(1, Frame);
    EXPECT_EQ(Character->GetLastMovementInputVector(), FVector::ZeroVector) << "a frame without input";
}

TEST_F(CharacterMovementTest, NonFiniteMovementInputIsDropped)
{
    ACharacter* const Character = SpawnCharacterOnFloor();
    const float NaN = std::numeric_limits<float>::quiet_NaN();
    const float Inf = std::numeric_limits<float>::infinity();
    // One bad value comes in through the direction and one through the scale. Each call must be
    // dropped whole, because a NaN in the sum would survive every later addition, while the valid
    // third input has to remain.
    Character->AddMovementInput(FVector(NaN, 0.0f, 0.0f), 1.0f);
    Character->AddMovementInput(FVector(1.0f, 0.0f, 0.0f), Inf);
    Character->AddMovementInput(FVector(0.0f, 1.0f, 0.0f), 1.0f);
    EXPECT_EQ(Character->GetPendingMovementInputVector(), FVector(0.0f, 1.0f, 0.0f));
}

TEST_F(CharacterMovementTest, GroundJumpIsRefusedOnlyWhenHeldToAHorizontalPlane)
{
    struct FCase
    {
        bool bConstrain;
        FVector Normal;
        bool bJumps;
    };
    // A normal along Z, up or down, describes the same horizontal plane, which leaves no room to
    // rise. A normal along X allows upward movement, so the jump goes ahead. The first case sets
    // the normal without the flag, which shows that the normal alone does nothing.
    const FCase Cases[] = {
        {false, FVector(0.0f, 0.0f, 1.0f), true},
        {true, FVector(0.0f, 0.0f, 1.0f), false},
        {true, FVector(0.0f, 0.0f, -1.0f), false},
        {true, FVector(1.0f, 0.0f, 0.0f), true},
    };
    AddFloor(0.0f);
    for (const FCase& Case : Cases)
    {
        ACharacter* const Character = SpawnCharacterOnFloor();
        TestWorld.Step(1, Frame);
        UCharacterMovementComponent* const CharacterMovement = Movement(Character);
        CharacterMovement->bConstrainToPlane = Case.bConstrain;
        CharacterMovement->SetPlaneConstraintNormal(Case.Normal);
        EXPECT_EQ(CharacterMovement->DoJump(false), Case.bJumps) << Case.Normal.ToString().ToUtf8();
        // No step has run since DoJump, so the call itself must have changed the mode, or left it
        // alone when refused.
        EXPECT_EQ(CharacterMovement->IsFalling(), Case.bJumps);
        Character->Destroy();
    }
}

TEST_F(CharacterMovementTest, CheatFlyingStopsWhenTheInputStops)
{
    for (const bool bCheatFlying : {false, true})
    {
        ACharacter* const Character = SpawnCharacter(FVector(0.0f, 0.0f, 500.0f));
        Movement(Character)->SetMovementMode(MOVE_Flying);
        Movement(Character)->bCheatFlying = bCheatFlying;
        HoldInput(Character, FVector(1.0f, 0.0f, 0.0f), 30);
        // A single frame without input. Ordinary flying still has some speed left after it, while
        // cheat flying must have stopped dead.
        TestWorld.Step(1, Frame);
        EXPECT_EQ(Character->GetVelocity().IsZero(), bCheatFlying) << bCheatFlying;
        Character->Destroy();
    }
}

TEST_F(CharacterMovementTest, TheUpdateRunsOnExplicitInputs)
{
    AddFloor(0.0f);
    ACharacter* const Character = SpawnCharacterOnFloor();
    TestWorld.Step(1, Frame);
    // The update writes its control rotation to the controller, so the character needs to be
    // possessed for that to be checked.
    APlayerController* const Controller = SpawnLocalPlayerController();
    Controller->Possess(Character);

    FCharacterMovementUpdate Update;
    Update.DeltaSeconds = Frame;
    Update.InputVector = FVector(1.0f, 0.0f, 0.0f);
    Update.bPressedJump = true;
    Update.ControlRotation = FRotator(0.0f, 90.0f, 0.0f);
    // No world step follows, so all that is checked below comes from this one call and the values
    // in Update.
    Movement(Character)->PerformMovementUpdate(Update);

    EXPECT_TRUE(Movement(Character)->IsFalling()) << "the jump press jumped";
    EXPECT_GT(Character->GetVelocity().X, 0.0f);
    EXPECT_FLOAT_EQ(Controller->GetControlRotation().Yaw, 90.0f);
    EXPECT_FLOAT_EQ(Character->GetActorRotation().Yaw, 90.0f);
    EXPECT_FALSE(Character->bClientUpdating) << "restored after the update";
}

TEST_F(CharacterMovementTest, PredictionDataIsMadeOnFirstUseAndClampsTheDeltaTime)
{
    ACharacter* const Character = SpawnCharacterOnFloor();
    UCharacterMovementComponent* const CharacterMovement = Movement(Character);
    EXPECT_FALSE(CharacterMovement->HasPredictionData_Client());
    FNetworkPredictionData_Client_Character* const Data = CharacterMovement->GetPredictionData_Client_Character();
    ASSERT_NE(Data, nullptr);
    // A second call must hand back the same object, or the time stamps kept in it would be lost.
    EXPECT_EQ(CharacterMovement->GetPredictionData_Client_Character(), Data);

    struct FCase
    {
        float DeltaTime;
        float Expected;
    };
    float TimeStamp = 0.0f;
    // A long frame is cut to 0.125 and a negative one to 0.
    for (const FCase Case : {FCase{0.016f, 0.016f}, FCase{0.5f, 0.125f}, FCase{-1.0f, 0.0f}})
    {
        EXPECT_FLOAT_EQ(Data->UpdateTimeStampAndDeltaTime(Case.DeltaTime, *Character, *CharacterMovement),
                        Case.Expected);
        // The time stamp advances by the time before the upper clamp: it goes 0.016, 0.516 and
        // stays at 0.516 for the negative step.
        TimeStamp += FMath::Max(Case.DeltaTime, 0.0f);
        EXPECT_FLOAT_EQ(Data->CurrentTimeStamp, TimeStamp);
    }

    // One second past the reset threshold. The wrap takes the threshold off and keeps the excess,
    // so 1.0 plus the new 0.5 gives 1.5.
    Data->CurrentTimeStamp = CharacterMovement->MinTimeBetweenTimeStampResets + 1.0f;
    Data->UpdateTimeStampAndDeltaTime(0.5f, *Character, *CharacterMovement);
    EXPECT_FLOAT_EQ(Data->CurrentTimeStamp, 1.5f) << "the time stamp wraps before it loses precision";
    EXPECT_TRUE(Data->bTimeStampWasReset);
}

} // namespace
