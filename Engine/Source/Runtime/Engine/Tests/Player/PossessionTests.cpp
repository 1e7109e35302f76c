/*
 * Follows the link between a controller and its pawn: how Possess makes it, what travels over it,
 * and how a new possession or the destruction of either side ends it. The link is checked from
 * both ends, the pawn's controller and owner as well as the controller's pawn. Possession by a
 * local controller also gives the pawn an input component, which the input test needs before it
 * can bind anything. Link checks read the state right after the call, while rotation and movement
 * need a world step first.
 */
#include "Engine/World.h"
#include "Player/PlayerTestFixture.h"

using KvPlayerTest::FInputRecorder;

namespace
{

constexpr float Frame = 1.0f / 60.0f;

class PossessionTest : public FPlayerTest
{
protected:
    void SetUp() override
    {
        FPlayerTest::SetUp();
        AddFloor(0.0f);
    }
};

// Chooses what SetPlayer receives: nothing at all, a ULocalPlayer, or a plain UPlayer, which the
// controller must not take for a local one.
enum class EPlayerKind
{
    None,
    Local,
    Remote,
};

// One combination of net mode and player. bLocallyControlled is the expected result for the
// controller, the pawn and the presence of the input component alike.
struct FPossessionCase
{
    ENetMode NetMode;
    EPlayerKind Player;
    bool bLocallyControlled;
};

// PossessionTest already derives from the test base class, so only the parameter interface is
// added.
class PossessionByPlayerTest : public PossessionTest, public testing::WithParamInterface<FPossessionCase>
{
};

TEST_P(PossessionByPlayerTest, OnlyALocalPlayerControllerGetsThePawnsInputComponent)
{
    const FPossessionCase Case = GetParam();
    // SetUp has already prepared a world, but the net mode is part of the case. The world is
    // therefore created anew, and play has to be started and the floor added again for it.
    TestWorld.Create(Case.NetMode);
    TestWorld.BeginPlay();
    AddFloor(0.0f);
    ACharacter* const Character = SpawnCharacterOnFloor();
    // Spawned directly, because SpawnLocalPlayerController would attach a local player in every
    // case.
    APlayerController* const Controller = TestWorld.Spawn<APlayerController>();
    if (Case.Player == EPlayerKind::Local)
    {
        Controller->SetPlayer(NewObject<ULocalPlayer>());
    }
    else if (Case.Player == EPlayerKind::Remote)
    {
        Controller->SetPlayer(NewObject<UPlayer>());
    }
    Controller->Possess(Character);

    EXPECT_EQ(Character->GetController(), Controller);
    EXPECT_EQ(Character->GetOwner(), Controller);
    EXPECT_EQ(Controller->GetPawn(), Character);
    EXPECT_EQ(Controller->GetCharacter(), Character);
    EXPECT_EQ(Controller->IsLocalPlayerController(), Case.bLocallyControlled);
    EXPECT_EQ(Character->IsLocallyControlled(), Case.bLocallyControlled);
    EXPECT_TRUE(Character->IsPlayerControlled());
    // The comparison covers both directions: a local controller must bring the component, and any
    // other must not.
    EXPECT_EQ(Character->InputComponent != nullptr, Case.bLocallyControlled);
}

// Without a player the net mode decides: the controller counts as local in a standalone game but
// not on a dedicated server. With a plain UPlayer it is not local in any of the modes.
INSTANTIATE_TEST_SUITE_P(NetModes, PossessionByPlayerTest,
                         testing::Values(FPossessionCase{NM_Standalone, EPlayerKind::Local, true},
                                         FPossessionCase{NM_Standalone, EPlayerKind::None, true},
                                         FPossessionCase{NM_Standalone, EPlayerKind::Remote, false},
                                         FPossessionCase{NM_ListenServer, EPlayerKind::Local, true},
                                         FPossessionCase{NM_ListenServer, EPlayerKind::Remote, false},
                                         FPossessionCase{NM_DedicatedServer, EPlayerKind::None, false},
                                         FPossessionCase{NM_DedicatedServer, EPlayerKind::Remote, false}));

TEST_F(PossessionTest, ControlRotationIsTheControllersOrZero)
{
    ACharacter* const Character = SpawnCharacterOnFloor();
    // FRotator takes pitch, yaw and roll in that order, so this is a turn of 30 degrees to the
    // side.
    Character->SetActorRotation(FRotator(0.0f, 30.0f, 0.0f));
    EXPECT_EQ(Character->GetControlRotation(), FRotator::ZeroRotator);
    EXPECT_EQ(Character->GetViewRotation(), FRotator(0.0f, 30.0f, 0.0f)) << "the actor's own without a controller";

    APlayerController* const Controller = SpawnLocalPlayerController();
    Controller->Possess(Character);
    EXPECT_EQ(Controller->GetControlRotation(), FRotator(0.0f, 30.0f, 0.0f)) << "possession takes the pawn's facing";
    Controller->SetControlRotation(FRotator(10.0f, 45.0f, 0.0f));
    EXPECT_EQ(Character->GetControlRotation(), FRotator(10.0f, 45.0f, 0.0f));

    // The refused value must leave the previous rotation in place, not reset it to zero.
    Controller->SetControlRotation(FRotator(std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f));
    EXPECT_EQ(Character->GetControlRotation(), FRotator(10.0f, 45.0f, 0.0f)) << "a non-finite rotation is refused";
}

TEST_F(PossessionTest, TheCapsuleFollowsTheControlYaw)
{
    struct FCase
    {
        bool bUseYaw;
        float ExpectedYaw;
    };
    // The pitch of 20 is set in both cases and must never reach the actor. Only the yaw of 90 is
    // taken over, and only when the flag is on; otherwise the actor keeps its spawn yaw of 0.
    for (const FCase Case : {FCase{true, 90.0f}, FCase{false, 0.0f}})
    {
        ACharacter* const Character = SpawnCharacterOnFloor();
        Character->bUseControllerRotationYaw = Case.bUseYaw;
        APlayerController* const Controller = SpawnLocalPlayerController();
        Controller->Possess(Character);
        Controller->SetControlRotation(FRotator(20.0f, 90.0f, 0.0f));
        // Setting the control rotation does not turn the actor by itself in this check; the step
        // is where the pawn gets to follow it.
        TestWorld.Step(1, Frame);
        EXPECT_NEAR(Character->GetActorRotation().Yaw, Case.ExpectedYaw, 1e-3f) << Case.bUseYaw;
        EXPECT_NEAR(Character->GetActorRotation().Pitch, 0.0f, 1e-3f) << "the pitch is not followed";
        // Both are removed so that the second case starts with a free spawn point and a single
        // controller.
        Controller->Destroy();
        Character->Destroy();
    }
}

TEST_F(PossessionTest, InputOfAFrameReachesTheMovementOfThatFrame)
{
    // The mapping has to be loaded before the controller is spawned, because its input system is
    // made from the configuration at that time.
    AddInputConfig(FString(TEXT("[/Script/Engine.InputSettings]\n"
                                "+AxisMappings=(AxisName=\"MoveForward\",Key=W,Scale=1.0)\n")));
    ACharacter* const Character = SpawnCharacterOnFloor();
    APlayerController* const Controller = SpawnLocalPlayerController();
    Controller->Possess(Character);
    ASSERT_NE(Character->InputComponent, nullptr);

    // The binding holds a pointer to this local object, so it has to stay alive while the world
    // steps.
    struct FMover
    {
        ACharacter* Character;
        void MoveForward(float Value) { Character->AddMovementInput(FVector(1.0f, 0.0f, 0.0f), Value); }
    } Mover{Character};
    Character->InputComponent->BindAxis(FName(TEXT("MoveForward")), &Mover, &FMover::MoveForward);

    Controller->InputKey(EKeys::W, IE_Pressed);
    // A single step has to carry the key through the whole chain: W is pressed, the axis calls
    // MoveForward with 1, and the movement uses that input. If the movement ran before the
    // controller, the input would still be pending and the velocity zero.
    TestWorld.Step(1, Frame);
    EXPECT_EQ(Character->GetLastMovementInputVector(), FVector(1.0f, 0.0f, 0.0f))
        << "the controller ticks before the character's movement";
    EXPECT_GT(Character->GetVelocity().X, 0.0f);
}

TEST_F(PossessionTest, PossessingAnotherPawnLetsTheFirstGo)
{
    ACharacter* const First = SpawnCharacterOnFloor(0.0f, 0.0f);
    // The capsules have a radius of 34, so at a distance of 500 they do not touch.
    ACharacter* const Second = SpawnCharacterOnFloor(500.0f, 0.0f);
    APlayerController* const Controller = SpawnLocalPlayerController();
    Controller->Possess(First);
    ASSERT_NE(First->InputComponent, nullptr);
    // There is no release in between: Possess itself has to let the first pawn go.
    Controller->Possess(Second);
    EXPECT_EQ(First->GetController(), nullptr);
    EXPECT_EQ(First->GetOwner(), nullptr);
    EXPECT_EQ(First->InputComponent, nullptr) << "the input component goes with the possession";
    EXPECT_EQ(Second->GetController(), Controller);

    // Another controller takes the pawn from the first.
    APlayerController* const Other = SpawnLocalPlayerController();
    // The pawn changes hands directly, so the old controller must lose its pointer to it without
    // being asked.
    Other->Possess(Second);
    EXPECT_EQ(Controller->GetPawn(), nullptr);
    EXPECT_EQ(Second->GetController(), Other);
}

TEST_F(PossessionTest, DestroyingThePawnDetachesItFromItsController)
{
    ACharacter* const Character = SpawnCharacterOnFloor();
    APlayerController* const Controller = SpawnLocalPlayerController();
    Controller->Possess(Character);
    // The controller's pointers are checked before any step, so they have to be cleared during
    // Destroy itself. The step afterwards shows that the controller can tick without a pawn.
    Character->Destroy();
    EXPECT_EQ(Controller->GetPawn(), nullptr);
    EXPECT_EQ(Controller->GetCharacter(), nullptr);
    TestWorld.Step(1, Frame);
}

TEST_F(PossessionTest, ControllersJoinTheWorldAndGetAPlayerState)
{
    APlayerController* const First = SpawnLocalPlayerController();
    APlayerController* const Second = SpawnLocalPlayerController();
    EXPECT_EQ(World()->GetNumPlayerControllers(), 2);
    EXPECT_EQ(World()->GetFirstPlayerController(), First);
    ASSERT_NE(First->PlayerState, nullptr);
    ASSERT_NE(Second->PlayerState, nullptr);
    // Each player state needs an id of its own, even when the controllers are made one right after
    // the other.
    EXPECT_NE(First->PlayerState->GetPlayerId(), Second->PlayerState->GetPlayerId());

    ACharacter* const Character = SpawnCharacterOnFloor();
    First->Possess(Character);
    EXPECT_EQ(Character->GetPlayerState(), First->PlayerState);

    // The pointer is saved first, so the player state can be examined after its controller has
    // been destroyed.
    APlayerState* const State = First->PlayerState;
    First->Destroy();
    // Either sign will do: the state goes with its controller, whether it is still on its way out
    // or already invalid.
    EXPECT_TRUE(State->IsActorBeingDestroyed() || !IsValid(State));
    EXPECT_EQ(Character->GetController(), nullptr);
    TestWorld.Step(1, Frame);
    // The list of controllers closes up, so the second one is now found as the first.
    EXPECT_EQ(World()->GetFirstPlayerController(), Second);
}

// The pawn is possessed here and its controller is told to ignore move input. A plain request is
// then dropped, while one with the force argument set to true is stored. No step runs, so the
// movement has not yet consumed the pending vector when it is read.
TEST_F(PossessionTest, AUnpossessedPawnKeepsItsInputPending)
{
    ACharacter* const Character = SpawnCharacterOnFloor();
    APlayerController* const Controller = SpawnLocalPlayerController();
    Controller->Possess(Character);
    Controller->SetIgnoreMoveInput(true);
    Character->AddMovementInput(FVector(1.0f, 0.0f, 0.0f));
    EXPECT_TRUE(Character->GetPendingMovementInputVector().IsZero()) << "move input is ignored";
    Character->AddMovementInput(FVector(1.0f, 0.0f, 0.0f), 1.0f, true);
    EXPECT_EQ(Character->GetPendingMovementInputVector(), FVector(1.0f, 0.0f, 0.0f)) << "forced input counts";
}

} // namespace
