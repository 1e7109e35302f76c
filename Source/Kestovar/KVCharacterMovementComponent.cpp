#include "KVCharacterMovementComponent.h"

UKVCharacterMovementComponent::UKVCharacterMovementComponent() = default;

UKVCharacterMovementComponent::~UKVCharacterMovementComponent() = default;

void UKVCharacterMovementComponent::UpdateClientNetPredictionDataTimeStamp(float DeltaTime)
{
    // The time-stamp update comes with the client movement prediction it serves; until then nothing moves it.
    (void)DeltaTime;
}

bool UKVCharacterMovementComponent::DoJump(bool bReplayingMoves)
{
    return Super::DoJump(bReplayingMoves);
}

bool UKVCharacterMovementComponent::Walljump(bool bReplayingMoves)
{
    // No wall-jump velocity is applied yet, so no jump is reported.
    (void)bReplayingMoves;
    return false;
}
