/*
 * Builds a pawn from a colliding capsule, a movement component and an optional mesh, and turns
 * jump presses into jumps. Jump only records the press; CheckJumpInput asks the movement component
 * to act on it, and ClearJumpInput then ages it. That order matters: with no hold time,
 * ClearJumpInput drops the press at once, so running it first would lose the jump. The movement
 * component calls back through CanJump and OnMovementModeChanged, so the jump state can change in
 * the middle of a jump attempt.
 */
#include "GameFramework/Character.h"

#include "Components/CapsuleComponent.h"
#include "Components/SkeletalMeshComponent.h"
#include "GameFramework/CharacterMovementComponent.h"
#include "Player/PlayerLog.h"

FName ACharacter::MeshComponentName(TEXT("CharacterMesh0"));
FName ACharacter::CharacterMovementComponentName(TEXT("CharMoveComp"));
FName ACharacter::CapsuleComponentName(TEXT("CollisionCylinder"));

ACharacter::ACharacter(const FObjectInitializer& ObjectInitializer)
{
    PrimaryActorTick.bCanEverTick = true;

    CapsuleComponent = ObjectInitializer.CreateDefaultSubobject<UCapsuleComponent>(this, CapsuleComponentName);
    // The second number is a half height, so the capsule stands 176 units tall.
    CapsuleComponent->SetCapsuleSize(34.0f, 88.0f, false);
    CapsuleComponent->SetCollisionObjectType(ECC_Pawn);
    SetRootComponent(CapsuleComponent);

    CharacterMovement =
        ObjectInitializer.CreateDefaultSubobject<UCharacterMovementComponent>(this, CharacterMovementComponentName);
    if (CharacterMovement)
    {
        // The capsule is the root, so moving it carries the attached mesh along.
        CharacterMovement->SetUpdatedComponent(CapsuleComponent);
    }

    // A derived class can opt out of an optional subobject, hence the null checks on Mesh.
    Mesh = ObjectInitializer.CreateOptionalDefaultSubobject<USkeletalMeshComponent>(this, MeshComponentName);
    if (Mesh)
    {
        Mesh->SetupAttachment(CapsuleComponent);
        // The body is for drawing; the capsule is what collides.
        Mesh->SetCollisionEnabled(ECollisionEnabled::NoCollision);
    }
}

UPawnMovementComponent* ACharacter::GetMovementComponent() const
{
    return CharacterMovement;
}

void ACharacter::PostInitializeComponents()
{
    Super::PostInitializeComponents();
    if (Mesh)
    {
        // Taken after the components are initialized, so the offset reflects where the mesh was
        // actually placed rather than the constructor's defaults.
        CacheInitialMeshOffset(Mesh->RelativeLocation, Mesh->RelativeRotation);
    }
}

void ACharacter::CacheInitialMeshOffset(FVector MeshRelativeLocation, FRotator MeshRelativeRotation)
{
    // On bad input both offsets keep their earlier values, so location and rotation stay a
    // matching pair.
    if (MeshRelativeLocation.ContainsNaN() || MeshRelativeRotation.ContainsNaN())
    {
        UE_LOG(LogPawn, Warning, TEXT("%s: a mesh offset that is not finite is ignored"), *GetName());
        return;
    }
    BaseTranslationOffset = MeshRelativeLocation;
    BaseRotationOffset = MeshRelativeRotation.Quaternion();
}

// Jumping -----------------------------------------------------------------------------------------------------

void ACharacter::Jump()
{
    bPressedJump = true;
    JumpKeyHoldTime = 0.0f;
}

void ACharacter::StopJumping()
{
    bPressedJump = false;
    // Releasing the key in the air does not give the jump back, because ResetJumpState clears the
    // count only when the character is not falling.
    ResetJumpState();
}

bool ACharacter::CanJump() const
{
    return CanJumpInternal();
}

bool ACharacter::CanJumpInternal_Implementation() const
{
    if (!CharacterMovement || !CharacterMovement->CanAttemptJump())
    {
        return false;
    }
    const float MaxHoldTime = GetJumpMaxHoldTime();
    if (bWasJumping && MaxHoldTime > 0.0f)
    {
        // A held jump keeps pushing until its time is up, the jump it started counted already.
        const bool bJumpKeyHeld = bPressedJump && JumpKeyHoldTime < MaxHoldTime;
        // The count may equal the maximum here because this jump is already included in it. With a
        // maximum of 1, a held first jump passes with 1 <= 1, while a new press in the air fails
        // the test below with 1 < 1.
        return bJumpKeyHeld && JumpCurrentCount <= JumpMaxCount;
    }
    return JumpCurrentCount < JumpMaxCount;
}

void ACharacter::OnJumped_Implementation() {}

float ACharacter::GetJumpMaxHoldTime() const
{
    return JumpMaxHoldTime;
}

void ACharacter::CheckJumpInput(float DeltaTime)
{
    (void)DeltaTime;
    if (!CharacterMovement || !bPressedJump)
    {
        return;
    }
    // Walking off a ledge uses up the first jump.
    if (JumpCurrentCount == 0 && CharacterMovement->IsFalling())
    {
        // With a maximum of 1 this leaves no jump after walking off a ledge; with 2, one air jump
        // remains.
        ++JumpCurrentCount;
    }
    // DoJump checks CanJump again itself. While the key is held this succeeds on successive steps,
    // renewing the upward speed.
    const bool bDidJump = CanJump() && CharacterMovement->DoJump(bClientUpdating);
    // Only the first step of a jump is counted and announced; later steps of the same held jump
    // find bWasJumping already set.
    if (bDidJump && !bWasJumping)
    {
        ++JumpCurrentCount;
        JumpForceTimeRemaining = GetJumpMaxHoldTime();
        OnJumped();
    }
    bWasJumping = bDidJump;
}

void ACharacter::ClearJumpInput(float DeltaTime)
{
    if (bPressedJump)
    {
        JumpKeyHoldTime += DeltaTime;
        // With a hold time of 0.25 and steps of 0.125, the press is dropped on the second call.
        // With a hold time of 0 it is dropped on the first, so one press gives a single push.
        if (JumpKeyHoldTime >= GetJumpMaxHoldTime())
        {
            bPressedJump = false;
        }
    }
    else
    {
        // Reached on the call after the press is dropped, or once the key is released. Clearing
        // bWasJumping makes the next press count as a new jump.
        JumpForceTimeRemaining = 0.0f;
        bWasJumping = false;
    }
}

void ACharacter::ResetJumpState()
{
    bPressedJump = false;
    bWasJumping = false;
    JumpKeyHoldTime = 0.0f;
    JumpForceTimeRemaining = 0.0f;
    // The count survives while falling; otherwise each release of the key in mid-air would allow
    // another jump.
    if (CharacterMovement && !CharacterMovement->IsFalling())
    {
        JumpCurrentCount = 0;
    }
}

bool ACharacter::IsJumpProvidingForce() const
{
    return JumpForceTimeRemaining > 0.0f;
}

// Movement events -------------------------------------------------------------------------------------------------

void ACharacter::Landed(const FHitResult& Hit)
{
    OnLanded(Hit);
}

void ACharacter::OnMovementModeChanged(EMovementMode PrevMovementMode, uint8 PreviousCustomMode)
{
    (void)PrevMovementMode;
    (void)PreviousCustomMode;
    // A jump that has just made the character fall keeps its state; any other change starts afresh, and
    // reaching the ground resets the count.
    if (!bPressedJump || !CharacterMovement || !CharacterMovement->IsFalling())
    {
        // The movement component stores its new mode before calling this, so IsFalling above
        // describes the new mode. On landing this also drops a press still held, so another jump
        // needs a fresh call to Jump.
        ResetJumpState();
    }
}

void ACharacter::LaunchCharacter(FVector LaunchVelocity, bool bXYOverride, bool bZOverride)
{
    if (!CharacterMovement || LaunchVelocity.ContainsNaN())
    {
        return;
    }
    // Axes that are not overridden add to the current velocity. Launching with (0, 0, 500) while
    // moving at (300, 0, -200) gives (300, 0, 300), or (300, 0, 500) with bZOverride.
    FVector FinalVelocity = LaunchVelocity;
    const FVector CurrentVelocity = GetVelocity();
    if (!bXYOverride)
    {
        FinalVelocity.X += CurrentVelocity.X;
        FinalVelocity.Y += CurrentVelocity.Y;
    }
    if (!bZOverride)
    {
        FinalVelocity.Z += CurrentVelocity.Z;
    }
    CharacterMovement->Launch(FinalVelocity);
}

// Cheats ----------------------------------------------------------------------------------------------------------

void ACharacter::ClientCheatWalk_Implementation()
{
#if !UE_BUILD_SHIPPING
    // Undoes the collision change made by the ghost cheat.
    SetActorEnableCollision(true);
    if (CharacterMovement)
    {
        // Set before the mode changes, so code reacting to the change already sees the new flag.
        CharacterMovement->bCheatFlying = false;
        CharacterMovement->SetMovementMode(MOVE_Falling);
    }
#endif
}

void ACharacter::ClientCheatFly_Implementation()
{
#if !UE_BUILD_SHIPPING
    SetActorEnableCollision(true);
    if (CharacterMovement)
    {
        CharacterMovement->bCheatFlying = true;
        CharacterMovement->SetMovementMode(MOVE_Flying);
    }
#endif
}

void ACharacter::ClientCheatGhost_Implementation()
{
#if !UE_BUILD_SHIPPING
    // The same as flying but without collision, which stays off until the walk or fly cheat turns
    // it on again.
    SetActorEnableCollision(false);
    if (CharacterMovement)
    {
        CharacterMovement->bCheatFlying = true;
        CharacterMovement->SetMovementMode(MOVE_Flying);
    }
#endif
}

// Life cycle --------------------------------------------------------------------------------------------------------

void ACharacter::Restart()
{
    Super::Restart();
    // Cleared directly because ResetJumpState would keep the count of a character that restarts
    // while falling.
    JumpCurrentCount = 0;
    bPressedJump = false;
    ResetJumpState();
    if (CharacterMovement)
    {
        CharacterMovement->SetDefaultMovementMode();
    }
}

void ACharacter::UnPossessed()
{
    Super::UnPossessed();
    // A press made for the old controller must not jump for the next one.
    bPressedJump = false;
}
