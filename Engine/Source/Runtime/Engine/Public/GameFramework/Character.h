// ACharacter, a pawn that walks: an upright capsule as its root, a skeletal mesh for its body, and the
// character movement component, with the jump state the movement reads and the cheat movement modes.
#pragma once

#include "CoreMinimal.h"
#include "Engine/EngineTypes.h"
#include "GameFramework/Pawn.h"

#include "Character.generated.h"

class UCapsuleComponent;
class UCharacterMovementComponent;
class USkeletalMeshComponent;
enum EMovementMode : uint8;

UCLASS(ConfigSection = Game, BlueprintType, Blueprintable)
class ENGINE_API ACharacter : public APawn
{
    GENERATED_BODY()

public:
    // Subclasses replace the movement component's class through the initializer, by this subobject name.
    ACharacter(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

    // "CharacterMesh0", "CharMoveComp", "CollisionCylinder".
    static FName MeshComponentName;
    static FName CharacterMovementComponentName;
    static FName CapsuleComponentName;

    // Components ----------------------------------------------------------------------------------------------

    // The root: radius 34, half-height 88.
    UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
    UCapsuleComponent* CapsuleComponent = nullptr;

    // The body, attached to the capsule.
    UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
    USkeletalMeshComponent* Mesh = nullptr;

    UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
    UCharacterMovementComponent* CharacterMovement = nullptr;

    UCapsuleComponent* GetCapsuleComponent() const { return CapsuleComponent; }
    USkeletalMeshComponent* GetMesh() const { return Mesh; }
    UCharacterMovementComponent* GetCharacterMovement() const { return CharacterMovement; }
    UPawnMovementComponent* GetMovementComponent() const override;

    // The mesh's place relative to the capsule as construction left it, which the smoothing of network
    // copies returns the mesh to.
    UPROPERTY(BlueprintReadOnly)
    FVector BaseTranslationOffset;

    UPROPERTY(BlueprintReadOnly)
    FQuat BaseRotationOffset;

    FRotator GetBaseRotationOffsetRotator() const { return BaseRotationOffset.Rotator(); }
    FVector GetBaseTranslationOffset() const { return BaseTranslationOffset; }

    UFUNCTION(BlueprintCallable)
    virtual void CacheInitialMeshOffset(FVector MeshRelativeLocation, FRotator MeshRelativeRotation);

    // Jumping -------------------------------------------------------------------------------------------------

    // The jump key is down; the next movement update's jump check acts on it.
    UPROPERTY(BlueprintReadOnly)
    bool bPressedJump = false;

    // Set while the server replays a client's saved moves.
    UPROPERTY(Transient, BlueprintReadOnly)
    bool bClientUpdating = false;

    // The last jump check made a jump.
    UPROPERTY(Transient, BlueprintReadOnly)
    bool bWasJumping = false;

    // How long the jump key has been held for the current press.
    UPROPERTY(Transient, BlueprintReadOnly)
    float JumpKeyHoldTime = 0.0f;

    // How much longer holding the key keeps pushing the jump.
    UPROPERTY(Transient, BlueprintReadOnly)
    float JumpForceTimeRemaining = 0.0f;

    // Holding the key up to this long keeps pushing the jump; 0 makes every jump the same height.
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    float JumpMaxHoldTime = 0.0f;

    // Jumps allowed before landing.
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    int32 JumpMaxCount = 1;

    // Jumps made since the last landing.
    UPROPERTY(Transient, BlueprintReadOnly)
    int32 JumpCurrentCount = 0;

    // Presses the jump key: bPressedJump is set and the hold time starts from 0.
    UFUNCTION(BlueprintCallable)
    virtual void Jump();

    // Releases the jump key: the press, the hold and force times and bWasJumping are cleared.
    UFUNCTION(BlueprintCallable)
    virtual void StopJumping();

    // Runs CanJumpInternal, so a content or native override decides.
    UFUNCTION(BlueprintCallable)
    bool CanJump() const;

    // The engine's rule: walking or falling, and fewer jumps than JumpMaxCount since landing (or, while a jump
    // is being held, the key held no longer than the maximum hold time).
    UFUNCTION(BlueprintNativeEvent)
    bool CanJumpInternal() const;
    virtual bool CanJumpInternal_Implementation() const;

    // Raised by the jump check when it makes a new jump.
    UFUNCTION(BlueprintNativeEvent)
    void OnJumped();
    virtual void OnJumped_Implementation();

    UFUNCTION(BlueprintCallable)
    virtual float GetJumpMaxHoldTime() const;

    // Part of each movement update, before the simulation: a pending press asks the movement component for a
    // jump.
    virtual void CheckJumpInput(float DeltaTime);
    // Right after the check: a press held for at least the maximum hold time is let go, so one press gives at
    // most one jump; without a press, the force time and bWasJumping are cleared.
    virtual void ClearJumpInput(float DeltaTime);
    // On landing and other changes of mode: everything but the count, which resets when not falling.
    virtual void ResetJumpState();
    bool IsJumpProvidingForce() const;

    // Movement events -------------------------------------------------------------------------------------------

    // The movement component lands the character on a walkable floor.
    virtual void Landed(const FHitResult& Hit);

    UFUNCTION(BlueprintImplementableEvent)
    void OnLanded(const FHitResult& Hit);

    // After the movement component's mode has changed.
    virtual void OnMovementModeChanged(EMovementMode PrevMovementMode, uint8 PreviousCustomMode = 0);

    // Sets the velocity (adding to it on the axes not overridden) and makes the character fall.
    UFUNCTION(BlueprintCallable)
    virtual void LaunchCharacter(FVector LaunchVelocity, bool bXYOverride, bool bZOverride);

    // Cheats ------------------------------------------------------------------------------------------------

    // Reliable client calls that the cheat manager makes. The engine bodies act in development builds only;
    // in the shipping configuration they are empty.
    UFUNCTION(Client, Reliable)
    void ClientCheatWalk();
    virtual void ClientCheatWalk_Implementation();

    UFUNCTION(Client, Reliable)
    void ClientCheatFly();
    virtual void ClientCheatFly_Implementation();

    UFUNCTION(Client, Reliable)
    void ClientCheatGhost();
    virtual void ClientCheatGhost_Implementation();

    // Life cycle ----------------------------------------------------------------------------------------------

    void PostInitializeComponents() override;
    // A fresh start: no jump pending or counted, and the movement's default mode.
    void Restart() override;
    void UnPossessed() override;
};
