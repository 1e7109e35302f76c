#include "KVCharacterMovementComponent.h"

#include "KestovarCharacterBase.h"
#include "Templates/Casts.h"

namespace
{
// Horizontal speed every wall-jump adds along the wall's normal, and the vertical speed it sets.
constexpr float WalljumpPushSpeed = 475.0f;
constexpr float WalljumpUpSpeed = 675.0f;
} // namespace

UKVCharacterMovementComponent::UKVCharacterMovementComponent() = default;

UKVCharacterMovementComponent::~UKVCharacterMovementComponent() = default;

void UKVCharacterMovementComponent::UpdateClientNetPredictionDataTimeStamp(float DeltaTime)
{
    // Only the owning client predicts its own moves; elsewhere there is no time stamp to advance.
    if (!CharacterOwner || CharacterOwner->GetLocalRole() != ROLE_AutonomousProxy)
    {
        return;
    }
    // The clamped delta time a move would simulate is of no use here.
    (void)GetPredictionData_Client_Character()->UpdateTimeStampAndDeltaTime(DeltaTime, *CharacterOwner, *this);
}

bool UKVCharacterMovementComponent::DoJump(bool bReplayingMoves)
{
    (void)bReplayingMoves;
    // No ground jump in the air: a falling character's only jump is the wall-jump.
    if (!CharacterOwner || !CharacterOwner->CanJump() || IsFalling())
    {
        return false;
    }
    // Held to a horizontal plane, there is no up to jump to.
    if (bConstrainToPlane && FMath::Abs(PlaneConstraintNormal.Z) == 1.0f)
    {
        return false;
    }
    if (AKestovarCharacterBase* const Character = Cast<AKestovarCharacterBase>(CharacterOwner))
    {
        Character->OnGroundjump();
    }
    Velocity.Z = FMath::Max(Velocity.Z, JumpZVelocity);
    SetMovementMode(MOVE_Falling);
    return true;
}

bool UKVCharacterMovementComponent::Walljump(bool bReplayingMoves)
{
    (void)bReplayingMoves;
    AKestovarCharacterBase* const Character = Cast<AKestovarCharacterBase>(CharacterOwner);

    // Only the wall's horizontal direction counts; a normal with next to no horizontal part is left as it is.
    FVector Normal = FVector::ZeroVector;
    if (Character)
    {
        Normal = FVector(Character->WalljumpHit.ImpactNormal.X, Character->WalljumpHit.ImpactNormal.Y, 0.0f);
    }
    Normal.Normalize(1e-8f);

    // Raised before the velocity is read, so a velocity the event's content sets is the one the jump starts from.
    if (Character)
    {
        Character->OnWalljump();
    }

    // The horizontal speed is kept but turned halfway toward the normal, then pushed off the wall.
    const float Speed = FVector(Velocity.X, Velocity.Y, 0.0f).Size();
    const FVector Direction =
        Speed > 1e-8f ? FVector(Velocity.X / Speed, Velocity.Y / Speed, 0.0f) : FVector::ZeroVector;
    Velocity = (Direction + Normal) * 0.5f * Speed + FVector(0.0f, 0.0f, WalljumpUpSpeed) + Normal * WalljumpPushSpeed;
    return true;
}
