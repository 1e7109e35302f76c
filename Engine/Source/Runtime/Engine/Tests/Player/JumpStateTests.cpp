/*
 * Drives a character's jump through its public calls and fixed 1/60 second steps, then reads back
 * the press flag, the jump count, the movement mode and the upward speed. A press is only a
 * request: Jump sets the flag, and the next world step decides whether it becomes a jump, so the
 * tests step the world after pressing. OnJumped, implemented on a content class, counts the jumps
 * really made, while JumpCurrentCount shows what the character believes it has used. CanJump is
 * also asked directly, both with the engine's own rule and with content overrides of
 * CanJumpInternal.
 */
#include "Player/PlayerTestFixture.h"

namespace
{

constexpr float Frame = 1.0f / 60.0f;

class JumpStateTest : public FPlayerTest
{
protected:
    // The base set-up goes first, because the floor is added to the world it prepares.
    void SetUp() override
    {
        FPlayerTest::SetUp();
        AddFloor(0.0f);
    }

    // A character on the floor, walking after its first update.
    ACharacter* SpawnStandingCharacter(UClass* Class = nullptr)
    {
        // The spawn leaves a gap of one unit above the floor. The single step closes it, so later
        // jumps start from the ground and not from a fall.
        ACharacter* const Character = SpawnCharacterOnFloor(0.0f, 0.0f, Class);
        TestWorld.Step(1, Frame);
        EXPECT_TRUE(Movement(Character)->IsMovingOnGround());
        return Character;
    }

    // A content class of the character that counts the jumps OnJumped reports.
    UClass* MakeJumpCountingClass(int32& OutJumps)
    {
        // The handler keeps a reference to OutJumps, so the caller's counter has to outlive every
        // character of this class that can still jump.
        UClass* const Class = MakeContentClass(ACharacter::StaticClass());
        EXPECT_TRUE(ImplementContentFunction(Class, TEXT("OnJumped"), [&OutJumps](FContentCall&) { ++OutJumps; }));
        return Class;
    }
};

// The fields are first given values that differ from the expected ones, so a reset that did not
// happen would show. No step runs in between, so the results come from Jump and StopJumping alone.
TEST_F(JumpStateTest, JumpPressesAndStopJumpingResetsTheJumpState)
{
    ACharacter* const Character = SpawnStandingCharacter();
    Character->JumpKeyHoldTime = 3.0f;
    Character->Jump();
    EXPECT_TRUE(Character->bPressedJump);
    EXPECT_FLOAT_EQ(Character->JumpKeyHoldTime, 0.0f);

    Character->JumpKeyHoldTime = 0.5f;
    Character->JumpForceTimeRemaining = 0.25f;
    Character->bWasJumping = true;
    Character->StopJumping();
    EXPECT_FALSE(Character->bPressedJump);
    EXPECT_FLOAT_EQ(Character->JumpKeyHoldTime, 0.0f);
    EXPECT_FLOAT_EQ(Character->JumpForceTimeRemaining, 0.0f);
    EXPECT_FALSE(Character->bWasJumping);
}

TEST_F(JumpStateTest, OnePressMakesOneJumpAndLandingResetsTheCount)
{
    int32 Jumps = 0;
    ACharacter* const Character = SpawnStandingCharacter(MakeJumpCountingClass(Jumps));
    // A second jump is allowed so that a held press that wrongly repeated would raise the counter.
    Character->JumpMaxCount = 2;

    Character->Jump();
    TestWorld.Step(1, Frame);
    EXPECT_EQ(Jumps, 1);
    EXPECT_EQ(Character->JumpCurrentCount, 1);
    EXPECT_FALSE(Character->bPressedJump) << "a press held as long as the maximum hold time is let go";

    // Holding on does not jump again, even with a second jump allowed.
    TestWorld.Step(10, Frame);
    EXPECT_EQ(Jumps, 1);
    EXPECT_TRUE(Movement(Character)->IsFalling());

    // Long enough for the whole arc back to the floor. Landing is what brings the count back to 0.
    TestWorld.Simulate(3.0f, Frame);
    EXPECT_TRUE(Movement(Character)->IsMovingOnGround());
    EXPECT_EQ(Character->JumpCurrentCount, 0);

    Character->Jump();
    TestWorld.Step(1, Frame);
    EXPECT_EQ(Jumps, 2) << "after landing the character jumps again";
}

// Four presses are one more than the largest maximum, so the last is refused in each case. With a
// maximum of 2, presses one and two jump, three and four do nothing, and both counters stay at 2.
// The presses take 4 * 6 = 24 frames, or 0.4 seconds, during which the character must stay in the
// air, since a landing would reset the count.
TEST_F(JumpStateTest, JumpMaxCountAllowsJumpsInTheAir)
{
    struct FCase
    {
        int32 JumpMaxCount;
        int32 ExpectedJumps;
    };
    for (const FCase Case : {FCase{1, 1}, FCase{2, 2}, FCase{3, 3}})
    {
        int32 Jumps = 0;
        ACharacter* const Character = SpawnStandingCharacter(MakeJumpCountingClass(Jumps));
        Character->JumpMaxCount = Case.JumpMaxCount;
        for (int32 Press = 0; Press < 4; ++Press)
        {
            Character->Jump();
            TestWorld.Step(5, Frame);
            // The release and the step after it separate the presses, so the next Jump is a new
            // press and not a continued hold.
            Character->StopJumping();
            TestWorld.Step(1, Frame);
        }
        EXPECT_EQ(Jumps, Case.ExpectedJumps) << Case.JumpMaxCount;
        EXPECT_EQ(Character->JumpCurrentCount, Case.ExpectedJumps) << Case.JumpMaxCount;
        // The next case spawns its character at the same place, so this one has to go first.
        Character->Destroy();
    }
}

// The character starts far above the floor and falls without ever having jumped. With the default
// maximum of 1, the fall itself has used up the only jump.
TEST_F(JumpStateTest, WalkingOffALedgeUsesTheFirstJump)
{
    int32 Jumps = 0;
    ACharacter* const Character = SpawnCharacter(FVector(0.0f, 0.0f, 3000.0f), MakeJumpCountingClass(Jumps));
    TestWorld.Step(2, Frame);
    ASSERT_TRUE(Movement(Character)->IsFalling());

    Character->Jump();
    TestWorld.Step(1, Frame);
    // CanJump alone would accept a falling character with count 0 and maximum 1, as the table in
    // the next test shows. The press is refused here because the step counts the fall as the first
    // jump before it asks.
    EXPECT_EQ(Jumps, 0);
    EXPECT_EQ(Character->JumpCurrentCount, 1);
}

TEST_F(JumpStateTest, CanJumpFollowsTheModeAndTheCount)
{
    struct FCase
    {
        EMovementMode Mode;
        int32 JumpCurrentCount;
        int32 JumpMaxCount;
        bool bCanJump;
    };
    // Walking and falling allow a jump while the count is below the maximum: falling with 1 of 2
    // passes, walking with 0 of 0 does not. The other modes listed refuse even with a jump left.
    const FCase Cases[] = {
        {MOVE_Walking, 0, 1, true},  {MOVE_Walking, 1, 1, false}, {MOVE_Falling, 0, 1, true},
        {MOVE_Falling, 1, 1, false}, {MOVE_Falling, 1, 2, true},  {MOVE_Flying, 0, 1, false},
        {MOVE_None, 0, 1, false},    {MOVE_Walking, 0, 0, false}, {MOVE_Custom, 0, 1, false},
    };
    ACharacter* const Character = SpawnStandingCharacter();
    for (const FCase& Case : Cases)
    {
        // The mode is set before the counts, so whatever a mode change does to the jump state
        // cannot alter the case.
        Movement(Character)->SetMovementMode(Case.Mode);
        Character->JumpCurrentCount = Case.JumpCurrentCount;
        Character->JumpMaxCount = Case.JumpMaxCount;
        EXPECT_EQ(Character->CanJump(), Case.bCanJump)
            << static_cast<int32>(Case.Mode) << " " << Case.JumpCurrentCount << "/" << Case.JumpMaxCount;
    }
}

// The character stands on the floor with its jump unused, so the engine's rule would say yes. The
// false case therefore proves that the override wins, both in CanJump and in the step that handles
// the press.
TEST_F(JumpStateTest, AContentOverrideOfCanJumpInternalDecides)
{
    for (const bool bAllowed : {false, true})
    {
        UClass* const Class = MakeContentClass(ACharacter::StaticClass());
        ASSERT_TRUE(ImplementContentFunction(Class, TEXT("CanJumpInternal"),
                                             [bAllowed](FContentCall& Call) { Call.SetReturn(bAllowed); }));
        ACharacter* const Character = SpawnStandingCharacter(Class);
        EXPECT_EQ(Character->CanJump(), bAllowed);
        Character->Jump();
        TestWorld.Step(1, Frame);
        EXPECT_EQ(Movement(Character)->IsFalling(), bAllowed);
        Character->Destroy();
    }
}

TEST_F(JumpStateTest, AContentOverrideMayCallTheEngineRule)
{
    UClass* const Class = MakeContentClass(ACharacter::StaticClass());
    int32 Asked = 0;
    // The handler sets no result of its own, so the differing answers for walking and flying come
    // from the engine's rule behind CallNativeDefault. Asked ends at 2, once for each CanJump
    // call.
    ASSERT_TRUE(ImplementContentFunction(Class, TEXT("CanJumpInternal"),
                                         [&Asked](FContentCall& Call)
                                         {
                                             ++Asked;
                                             EXPECT_TRUE(Call.CallNativeDefault());
                                         }));
    ACharacter* const Character = SpawnStandingCharacter(Class);
    EXPECT_TRUE(Character->CanJump());
    Movement(Character)->SetMovementMode(MOVE_Flying);
    EXPECT_FALSE(Character->CanJump());
    EXPECT_EQ(Asked, 2);
}

TEST_F(JumpStateTest, AHeldJumpKeepsPushingForTheMaximumHoldTime)
{
    ACharacter* const Character = SpawnStandingCharacter();
    // 0.2 seconds are 12 frames at this step length, so the checks after 4 frames fall inside the
    // hold and those after 24 frames well behind it.
    Character->JumpMaxHoldTime = 0.2f;
    Movement(Character)->JumpZVelocity = 600.0f;

    Character->Jump();
    TestWorld.Step(1, Frame);
    EXPECT_TRUE(Character->bPressedJump) << "still within the hold time";
    EXPECT_TRUE(Character->IsJumpProvidingForce());
    TestWorld.Step(3, Frame);
    // Gravity has taken off only one frame's worth, 980 / 60 = 16.3, which leaves about 583.7.
    // Four frames of free flight would have left about 534.7, far outside the tolerance of 1.
    EXPECT_NEAR(Character->GetVelocity().Z, 600.0f - 980.0f * Frame, 1.0f) << "the hold keeps the jump speed";

    TestWorld.Step(20, Frame);
    EXPECT_FALSE(Character->bPressedJump) << "let go once the hold time is used up";
    // The bound is ten frames of gravity, about 436.7. Roughly twelve frames have passed since the
    // hold ended, so the speed is below it by now.
    EXPECT_LT(Character->GetVelocity().Z, 600.0f - 980.0f * 10.0f * Frame);
    EXPECT_EQ(Character->JumpCurrentCount, 1);
}

} // namespace
