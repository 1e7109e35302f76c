/*
 * Holds a character's movement mode, speed limits and floor limits, and collects the pushes
 * waiting to act on it. SetMovementMode stores the new mode, lets the simulation adjust velocity
 * and pending impulse, and then tells the character, which may reset its jump state. Impulses,
 * forces and launches are kept as pending values instead of changing Velocity at once, whereas
 * DoJump writes Velocity directly. The client's prediction data, which keeps the move clock, is
 * created on first use.
 */
#include "GameFramework/CharacterMovementComponent.h"

#include "Components/CapsuleComponent.h"
#include "Engine/World.h"
#include "GameFramework/Character.h"
#include "GameFramework/Controller.h"
#include "Movement/CharacterMovementStep.h"
#include "Pawn/CharacterMovementModes.h"
#include "Player/PlayerLog.h"
#include "World/WorldCollisionScene.h"

namespace
{

bool IsFiniteValue(float Value)
{
    return FMath::IsFinite(Value);
}

} // namespace

UCharacterMovementComponent::UCharacterMovementComponent()
{
    // Assigned directly, so the simulation and the character are not told. A later request for
    // walking then matches the current mode and does nothing.
    MovementMode = MOVE_Walking;
    DefaultLandMovementMode = MOVE_Walking;
}

UCharacterMovementComponent::~UCharacterMovementComponent() = default;

void UCharacterMovementComponent::OnRegister()
{
    Super::OnRegister();
    CharacterOwner = Cast<ACharacter>(GetOwner());
}

void UCharacterMovementComponent::SetUpdatedComponent(USceneComponent* NewUpdatedComponent)
{
    Super::SetUpdatedComponent(NewUpdatedComponent);
    // PawnOwner is read after the Super call so that it belongs to the new component. If the owner
    // is not an ACharacter this becomes null, and then DoJump refuses and mode changes go
    // unannounced.
    CharacterOwner = Cast<ACharacter>(PawnOwner);
}

// Modes ----------------------------------------------------------------------------------------------------------

void UCharacterMovementComponent::SetMovementMode(EMovementMode NewMovementMode, uint8 NewCustomMode)
{
    if (NewMovementMode >= MOVE_MAX)
    {
        UE_LOG(LogCharacterMovement, Warning, TEXT("%s: movement mode %d does not exist"), *GetPathName(),
               static_cast<int32>(NewMovementMode));
        return;
    }
    if (NewMovementMode != MOVE_Custom)
    {
        // The custom number means nothing outside MOVE_Custom. Zeroing it keeps a stray value from
        // making the same mode look like a change.
        NewCustomMode = 0;
    }
    // Repeating the current mode has no effect and sends no notice, which lets a held jump call
    // DoJump while already falling without disturbing the jump state.
    if (MovementMode == NewMovementMode && CustomMovementMode == NewCustomMode)
    {
        return;
    }
    const EMovementMode PreviousMovementMode = MovementMode;
    const uint8 PreviousCustomMode = CustomMovementMode;
    // Both fields are stored before the notice goes out, because the character asks for the
    // current mode while handling it.
    MovementMode = NewMovementMode;
    CustomMovementMode = NewCustomMode;
    ApplyModeChangeToSimulation(NewMovementMode, NewCustomMode);
    OnMovementModeChanged(PreviousMovementMode, PreviousCustomMode);
}

void UCharacterMovementComponent::ApplyModeChangeToSimulation(EMovementMode NewMovementMode, uint8 NewCustomMode)
{
    // What a change of mode does to the motion by itself, as the simulation defines it.
    FCharacterMoveState State;
    // Only velocity and pending impulse go in and come back. Whatever else ChangeMoveMode does to
    // this temporary state is discarded.
    State.Velocity = Velocity;
    State.PendingImpulse = PendingImpulseToApply;
    ChangeMoveMode(State, ToSimulationMode(NewMovementMode), NewCustomMode);
    Velocity = State.Velocity;
    PendingImpulseToApply = State.PendingImpulse;
}

void UCharacterMovementComponent::SetDefaultMovementMode()
{
    // A default of MOVE_None is replaced by walking, since impulses, forces and launches are all
    // refused in that mode.
    SetMovementMode(DefaultLandMovementMode == MOVE_None ? MOVE_Walking : EMovementMode(DefaultLandMovementMode));
}

void UCharacterMovementComponent::OnMovementModeChanged(EMovementMode PreviousMovementMode, uint8 PreviousCustomMode)
{
    if (CharacterOwner)
    {
        CharacterOwner->OnMovementModeChanged(PreviousMovementMode, PreviousCustomMode);
    }
}

void UCharacterMovementComponent::SetWalkableFloorAngle(float InWalkableFloorAngle)
{
    if (!IsFiniteValue(InWalkableFloorAngle))
    {
        return;
    }
    // The angle and its cosine describe one limit and must change together: 60 degrees gives a Z
    // of 0.5, flat ground gives 1 and a vertical wall 0. SetWalkableFloorZ does the reverse.
    WalkableFloorAngle = FMath::Clamp(InWalkableFloorAngle, 0.0f, 90.0f);
    WalkableFloorZ = FMath::Cos(FMath::DegreesToRadians(WalkableFloorAngle));
}

void UCharacterMovementComponent::SetWalkableFloorZ(float InWalkableFloorZ)
{
    if (!IsFiniteValue(InWalkableFloorZ))
    {
        return;
    }
    // The clamp also keeps the value inside the range Acos accepts.
    WalkableFloorZ = FMath::Clamp(InWalkableFloorZ, 0.0f, 1.0f);
    WalkableFloorAngle = FMath::RadiansToDegrees(FMath::Acos(WalkableFloorZ));
}

float UCharacterMovementComponent::GetMaxSpeed() const
{
    switch (MovementMode)
    {
    case MOVE_Walking:
    case MOVE_NavWalking:
    case MOVE_Falling:
        return MaxWalkSpeed;
    case MOVE_Flying:
        return MaxFlySpeed;
    case MOVE_Custom:
        return MaxCustomMovementSpeed;
    // A mode not listed above has a top speed of zero.
    default:
        return 0.0f;
    }
}

float UCharacterMovementComponent::GetGravityZ() const
{
    return Super::GetGravityZ() * GravityScale;
}

// Jumps and impulses ------------------------------------------------------------------------------------------------

bool UCharacterMovementComponent::CanAttemptJump() const
{
    // Falling is allowed so that air jumps and held jumps can work; the character's own count
    // decides how many there are.
    return IsMovingOnGround() || IsFalling();
}

bool UCharacterMovementComponent::DoJump(bool bReplayingMoves)
{
    (void)bReplayingMoves;
    if (!CharacterOwner || !CharacterOwner->CanJump())
    {
        return false;
    }
    // Held to a horizontal plane, there is no up to jump to.
    if (bConstrainToPlane && FMath::Abs(PlaneConstraintNormal.Z) == 1.0f)
    {
        return false;
    }
    // Raises the vertical speed to JumpZVelocity but never lowers it. If that is 420, a character
    // falling at -300 leaves at 420, while one already rising at 600 keeps 600.
    Velocity.Z = FMath::Max(Velocity.Z, JumpZVelocity);
    // Follows the velocity change because SetMovementMode passes Velocity through the simulation,
    // which must see the jump speed.
    SetMovementMode(MOVE_Falling);
    return true;
}

void UCharacterMovementComponent::AddImpulse(FVector Impulse, bool bVelocityChange)
{
    if (Impulse.IsZero() || Impulse.ContainsNaN() || MovementMode == MOVE_None)
    {
        return;
    }
    if (bVelocityChange)
    {
        // A velocity change ignores mass. Otherwise the impulse is divided by it, so 1000 on a
        // mass of 100 adds 10 to the pending speed. Several calls add up.
        PendingImpulseToApply += Impulse;
    }
    else if (Mass > SMALL_NUMBER)
    {
        PendingImpulseToApply += Impulse / Mass;
    }
}

void UCharacterMovementComponent::AddForce(FVector Force)
{
    if (Force.IsZero() || Force.ContainsNaN() || MovementMode == MOVE_None || Mass <= SMALL_NUMBER)
    {
        return;
    }
    // Stored as an acceleration, so forces from several callers can simply be summed. The mass
    // test above prevents a division by zero.
    PendingForceToApply += Force / Mass;
}

void UCharacterMovementComponent::Launch(const FVector& LaunchVel)
{
    if (MovementMode == MOVE_None || LaunchVel.ContainsNaN())
    {
        return;
    }
    // A second launch before the first is used replaces it rather than adding to it.
    PendingLaunchVelocity = LaunchVel;
    // The separate flag lets a launch with zero velocity, which stops the character, differ from
    // no launch at all.
    bHasPendingLaunch = true;
}

void UCharacterMovementComponent::ClearAccumulatedForces()
{
    PendingImpulseToApply = FVector::ZeroVector;
    PendingForceToApply = FVector::ZeroVector;
    PendingLaunchVelocity = FVector::ZeroVector;
    bHasPendingLaunch = false;
}

// Prediction data ---------------------------------------------------------------------------------------------------

FNetworkPredictionData_Client_Character::FNetworkPredictionData_Client_Character(
    const UCharacterMovementComponent& ClientMovement)
{
    (void)ClientMovement;
}

// Advances the move clock and returns the time step to simulate, which may be shorter than the
// time that passed.
float FNetworkPredictionData_Client_Character::UpdateTimeStampAndDeltaTime(
    float InDeltaTime, ACharacter& CharacterOwner, UCharacterMovementComponent& CharacterMovementComponent)
{
    if (!FMath::IsFinite(InDeltaTime) || InDeltaTime < 0.0f)
    {
        InDeltaTime = 0.0f;
    }
    const float ResetInterval = CharacterMovementComponent.MinTimeBetweenTimeStampResets;
    if (ResetInterval > 0.0f && CurrentTimeStamp > ResetInterval)
    {
        // Subtracting the interval keeps the remainder: with an interval of 240, a stamp of 240.5
        // becomes 0.5. The test runs before this step is added, so the stamp can stand above the
        // interval until the next call.
        CurrentTimeStamp -= ResetInterval;
        bTimeStampWasReset = true;
    }
    CurrentTimeStamp += InDeltaTime;
    DeltaTime = InDeltaTime;
    // A custom dilation that is zero, negative or not finite is replaced by 1, as it would
    // otherwise spoil the cap below.
    const float Dilation =
        FMath::IsFinite(CharacterOwner.CustomTimeDilation) && CharacterOwner.CustomTimeDilation > 0.0f
            ? CharacterOwner.CustomTimeDilation
            : 1.0f;
    // Only the returned step is capped; the clock has advanced by the full time. With a maximum of
    // 0.125 and a dilation of 2, a step of 0.5 returns 0.25 but moves the stamp by 0.5.
    return FMath::Min(InDeltaTime, MaxMoveDeltaTime * Dilation);
}

FNetworkPredictionData_Client_Character* UCharacterMovementComponent::GetPredictionData_Client_Character() const
{
    if (!ClientPredictionData)
    {
        // Created once and then reused, so the clock carries on between calls. The component keeps
        // ownership and callers must not delete the result.
        ClientPredictionData.Reset(new FNetworkPredictionData_Client_Character(*this));
    }
    return ClientPredictionData.Get();
}
