// UPawnMovementComponent, the movement of a pawn: it takes the pawn's accumulated movement input once per
// movement update.
#pragma once

#include "CoreMinimal.h"
#include "GameFramework/MovementComponent.h"

#include "PawnMovementComponent.generated.h"

class APawn;

UCLASS(Abstract)
class ENGINE_API UPawnMovementComponent : public UMovementComponent
{
    GENERATED_BODY()

public:
    UPawnMovementComponent();

    APawn* GetPawnOwner() const { return PawnOwner; }

    // Forwards to the pawn's pending input.
    void AddInputVector(FVector WorldVector, bool bForce = false);
    FVector GetPendingInputVector() const;
    FVector GetLastInputVector() const;
    // Takes the pawn's pending input, leaving it zero; the pawn remembers it as its last input.
    FVector ConsumeInputVector();

    // Where the pawn is told where its movement input comes from: a local player or the network.
    virtual bool IsMoveInputIgnored() const;

    void SetUpdatedComponent(USceneComponent* NewUpdatedComponent) override;

protected:
    void OnRegister() override;

    UPROPERTY(Transient)
    APawn* PawnOwner = nullptr;
};
