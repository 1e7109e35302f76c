// APlayerStart, a place in a map where a player's pawn may start: its location and facing.
#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"

#include "PlayerStart.generated.h"

class UCapsuleComponent;

UCLASS(BlueprintType)
class ENGINE_API APlayerStart : public AActor
{
    GENERATED_BODY()

public:
    APlayerStart();

    // Lets a game choose among starts.
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FName PlayerStartTag;

    UCapsuleComponent* GetCapsuleComponent() const { return CapsuleComponent; }

private:
    // The space a standing pawn takes; it blocks nothing.
    UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
    UCapsuleComponent* CapsuleComponent = nullptr;
};
