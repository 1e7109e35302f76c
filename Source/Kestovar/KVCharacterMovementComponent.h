// UKVCharacterMovementComponent, the player character's movement: the engine's character movement with the
// settings of the wall test and the ground jump and wall-jump the character's jump input asks for.
#pragma once

#include "CoreMinimal.h"
#include "GameFramework/CharacterMovementComponent.h"

#include "KVCharacterMovementComponent.generated.h"

UCLASS(Blueprintable)
class KESTOVAR_API UKVCharacterMovementComponent : public UCharacterMovementComponent
{
    GENERATED_BODY()

public:
    UKVCharacterMovementComponent();
    ~UKVCharacterMovementComponent() override;

    // Radius of the capsule the wall test sweeps.
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    float WalljumpCapsuleRadius = 65.0f;

    // Used as the wall-test capsule's half-height, not its full height.
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    float WalljumpCapsuleHeight = 92.0f;

    // Advances the owning client's movement prediction time stamp; does nothing in any other role.
    UFUNCTION(BlueprintCallable)
    void UpdateClientNetPredictionDataTimeStamp(float DeltaTime);

    float GetWalljumpCapsuleRadius() const { return WalljumpCapsuleRadius; }
    float GetWalljumpCapsuleHeight() const { return WalljumpCapsuleHeight; }
    float GetWalljumpTwiddleFactor() const { return WalljumpTwiddleFactor; }

    bool DoJump(bool bReplayingMoves) override;

    // Replaces the velocity by one that carries the character away from the wall the last wall test found.
    bool Walljump(bool bReplayingMoves);

private:
    // Length of each sweep of the wall test.
    UPROPERTY(EditAnywhere, AdvancedDisplay)
    float WalljumpTwiddleFactor = 1.0f;
};
