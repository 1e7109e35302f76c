// UCheatManager, the cheat commands of one player controller, which it lives inside: god mode, flying,
// ghosting through walls, walking again, and moving the player to a place.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"

#include "CheatManager.generated.h"

class APlayerController;

UCLASS(Within = PlayerController, ConfigSection = Engine, BlueprintType, Blueprintable)
class ENGINE_API UCheatManager : public UObject
{
    GENERATED_BODY()

public:
    UCheatManager();

    // Once, right after the controller made it.
    virtual void InitCheatManager();

    // Toggles whether the controller's pawn can be damaged, and says so: "God mode on" / "God Mode off".
    UFUNCTION(Exec, BlueprintCallable)
    virtual void God();

    // The controller's character flies, colliding as usual.
    UFUNCTION(Exec, BlueprintCallable)
    virtual void Fly();

    // The controller's character flies through everything.
    UFUNCTION(Exec, BlueprintCallable)
    virtual void Ghost();

    // Back to ordinary movement after Fly or Ghost.
    UFUNCTION(Exec, BlueprintCallable)
    virtual void Walk();

    // Moves the controller's pawn to TheLocation ("X,Y,Z") facing TheRotation ("Pitch,Yaw,Roll"); an empty
    // rotation keeps the current one. A malformed or non-finite text moves nobody and is logged.
    UFUNCTION(Exec, BlueprintCallable)
    virtual void BugItGoString(const FString& TheLocation, const FString& TheRotation);

    // As BugItGoString with numbers.
    UFUNCTION(Exec, BlueprintCallable)
    virtual void BugItGo(float X, float Y, float Z, float Pitch, float Yaw, float Roll);

    APlayerController* GetOuterAPlayerController() const;

    // The text forms BugItGoString reads: three comma-separated finite numbers, blanks around them allowed.
    static bool ParseVectorText(const FString& Text, FVector& OutVector);
    static bool ParseRotatorText(const FString& Text, FRotator& OutRotator);
};
