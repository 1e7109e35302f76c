// AController, what possesses a pawn and decides for it: the control rotation the pawn's view follows, the
// player state, and the possession of one pawn at a time.
#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"

#include "Controller.generated.h"

class APawn;
class APlayerState;
class ACharacter;

UCLASS(ConfigSection = Game, NotPlaceable, BlueprintType, Blueprintable)
class ENGINE_API AController : public AActor
{
    GENERATED_BODY()

public:
    AController();

    UPROPERTY(Replicated, BlueprintReadOnly)
    APlayerState* PlayerState = nullptr;

    // Pawn -------------------------------------------------------------------------------------------------

    APawn* GetPawn() const { return Pawn; }
    template <class T>
    T* GetPawn() const
    {
        return Cast<T>(Pawn);
    }
    // The pawn when it is a character.
    ACharacter* GetCharacter() const { return Character; }

    // With authority: lets go of the current pawn (and takes InPawn from its controller), then possesses it.
    // A null or dying pawn possesses nothing.
    UFUNCTION(BlueprintCallable)
    virtual void Possess(APawn* InPawn);

    UFUNCTION(BlueprintCallable)
    virtual void UnPossess();

    // Sets Pawn (and Character) without the possession steps, as replication does.
    virtual void SetPawn(APawn* InPawn);

    // The pawn is going away: it no longer has this controller.
    virtual void PawnPendingDestroy(APawn* InPawn);

    // Rotation -----------------------------------------------------------------------------------------------

    UFUNCTION(BlueprintCallable)
    virtual FRotator GetControlRotation() const { return ControlRotation; }

    // Non-finite rotations are refused with a log line: the view must never turn into NaN.
    UFUNCTION(BlueprintCallable)
    virtual void SetControlRotation(const FRotator& NewRotation);

    virtual void SetInitialLocationAndRotation(const FVector& NewLocation, const FRotator& NewRotation);

    // Turns the view of the machine where the player sits (a restarted player faces its start there too);
    // with bResetCamera the pawn turns with it.
    UFUNCTION(Reliable, Client)
    void ClientSetRotation(FRotator NewRotation, bool bResetCamera = false);
    virtual void ClientSetRotation_Implementation(FRotator NewRotation, bool bResetCamera);

    // Where the controller looks from: its pawn's eyes, else itself.
    virtual void GetPlayerViewPoint(FVector& OutLocation, FRotator& OutRotation) const;

    // Input gating: counters of requests, ignored while above zero.
    virtual void SetIgnoreMoveInput(bool bNewMoveInput);
    virtual void ResetIgnoreMoveInput() { IgnoreMoveInput = 0; }
    virtual bool IsMoveInputIgnored() const { return IgnoreMoveInput > 0; }
    virtual void SetIgnoreLookInput(bool bNewLookInput);
    virtual void ResetIgnoreLookInput() { IgnoreLookInput = 0; }
    UFUNCTION(BlueprintCallable)
    virtual bool IsLookInputIgnored() const { return IgnoreLookInput > 0; }
    virtual void ResetIgnoreInputFlags();

    // Kind --------------------------------------------------------------------------------------------------

    // A player's controller, wherever the player sits.
    UFUNCTION(BlueprintCallable)
    bool IsPlayerController() const { return bIsPlayerController; }

    // Controls its pawn from this machine: a local player's controller, or any controller where the game is
    // the authority and no player sits behind it (an AI on the server).
    UFUNCTION(BlueprintCallable)
    virtual bool IsLocalController() const;

    bool IsLocalPlayerController() const;

    // With authority: spawns the player state, of the class the game mode gives players (the engine's player
    // state without a game mode), owned by this controller.
    virtual void InitPlayerState();
    virtual void CleanupPlayerState();

    // Life cycle ----------------------------------------------------------------------------------------------

    // Joins the world's controllers, which tick before every other actor.
    void PostInitializeComponents() override;
    // Logs the player out of the game mode, drops the player state and the pawn, and leaves the world's list.
    void Destroyed() override;
    void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;

    UFUNCTION()
    virtual void OnRep_Pawn();

    UFUNCTION(BlueprintImplementableEvent)
    void ReceivePossess(APawn* PossessedPawn);

    UFUNCTION(BlueprintImplementableEvent)
    void ReceiveUnPossess(APawn* UnpossessedPawn);

protected:
    // The possession steps themselves, for subclasses to extend (calling the engine body).
    virtual void OnPossess(APawn* InPawn);
    virtual void OnUnPossess();

    UPROPERTY(ReplicatedUsing = OnRep_Pawn)
    APawn* Pawn = nullptr;

    UPROPERTY()
    ACharacter* Character = nullptr;

    UPROPERTY()
    FRotator ControlRotation;

    bool bIsPlayerController = false;

private:
    uint8 IgnoreMoveInput = 0;
    uint8 IgnoreLookInput = 0;
};
