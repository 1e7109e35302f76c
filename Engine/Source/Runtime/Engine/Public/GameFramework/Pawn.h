// APawn, an actor a controller can possess: it gathers the movement input its movement component consumes,
// passes look input to a local player's controller, faces the control rotation, and hands a local player's
// input component to SetupPlayerInputComponent when possessed.
#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"

#include "Pawn.generated.h"

class AController;
class APlayerController;
class APlayerState;
class UInputComponent;
class UPawnMovementComponent;

UCLASS(ConfigSection = Game, BlueprintType, Blueprintable)
class ENGINE_API APawn : public AActor
{
    GENERATED_BODY()

public:
    APawn();

    // The capsule (the actor's rotation) follows the control rotation's pitch, yaw and roll as these say.
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    bool bUseControllerRotationPitch = false;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    bool bUseControllerRotationYaw = true;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    bool bUseControllerRotationRoll = false;

    // Height of the eyes above the actor's location.
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    float BaseEyeHeight = 64.0f;

    // The controller that possesses this pawn, or null.
    UPROPERTY(ReplicatedUsing = OnRep_Controller, BlueprintReadOnly)
    AController* Controller = nullptr;

    // The pawn's bindings while a local player controls it; made when such a player possesses it.
    UPROPERTY(Transient, BlueprintReadOnly)
    UInputComponent* InputComponent = nullptr;

    // Control -----------------------------------------------------------------------------------------------

    AController* GetController() const { return Controller; }
    template <class T>
    T* GetController() const
    {
        return Cast<T>(Controller);
    }

    // The controller's control rotation; the zero rotation without a controller.
    UFUNCTION(BlueprintCallable)
    FRotator GetControlRotation() const;

    // Controlled by the player at this machine: its controller is a local player controller.
    UFUNCTION(BlueprintCallable)
    bool IsLocallyControlled() const;

    // Controlled by a player, here or elsewhere.
    UFUNCTION(BlueprintCallable)
    bool IsPlayerControlled() const;

    bool IsControlled() const { return Controller != nullptr; }

    APlayerState* GetPlayerState() const { return PlayerState; }
    template <class T>
    T* GetPlayerState() const
    {
        return Cast<T>(PlayerState);
    }
    void SetPlayerState(APlayerState* NewPlayerState) { PlayerState = NewPlayerState; }

    // Called on the machine with authority when NewController possesses the pawn: the controller, the owner and
    // the player state are taken, and a local player controller gets the pawn's input component set up.
    // Overrides call the engine body.
    virtual void PossessedBy(AController* NewController);
    // Called when the controller lets go of the pawn; drops the input component.
    virtual void UnPossessed();
    // After possession, where the pawn is controlled: a fresh start of its state.
    virtual void Restart();
    // On the possessing player's own machine, after Restart.
    virtual void PawnClientRestart();

    UFUNCTION(BlueprintImplementableEvent)
    void ReceivePossessed(AController* NewController);

    UFUNCTION(BlueprintImplementableEvent)
    void ReceiveUnpossessed(AController* OldController);

    // Input ---------------------------------------------------------------------------------------------------

    // The engine body does nothing; pawns bind their actions and axes here.
    virtual void SetupPlayerInputComponent(UInputComponent* PlayerInputComponent);
    // Makes the input component a local player gets (named "PawnInputComponent0").
    virtual UInputComponent* CreatePlayerInputComponent();
    void DestroyPlayerInputComponent();

    // Adds to the movement input of this frame, unless the controller ignores movement input (bForce adds it
    // anyway). Non-finite values are dropped.
    UFUNCTION(BlueprintCallable)
    virtual void AddMovementInput(FVector WorldDirection, float ScaleValue = 1.0f, bool bForce = false);

    // The input added since the last consumption.
    UFUNCTION(BlueprintCallable)
    FVector GetPendingMovementInputVector() const { return ControlInputVector; }

    // What the latest consumption took; zero before the first and after a frame without input.
    UFUNCTION(BlueprintCallable)
    FVector GetLastMovementInputVector() const { return LastControlInputVector; }

    // For the movement component, once per movement update: takes the pending input and remembers it.
    UFUNCTION(BlueprintCallable)
    virtual FVector ConsumeMovementInputVector();

    virtual bool IsMoveInputIgnored() const;

    // Passed on to the controller only when it is a local player controller and the value is not zero.
    UFUNCTION(BlueprintCallable)
    virtual void AddControllerPitchInput(float Val);

    UFUNCTION(BlueprintCallable)
    virtual void AddControllerYawInput(float Val);

    UFUNCTION(BlueprintCallable)
    virtual void AddControllerRollInput(float Val);

    // View ----------------------------------------------------------------------------------------------------

    // The control rotation where there is a controller, otherwise the actor's rotation.
    virtual FRotator GetViewRotation() const;
    FRotator GetBaseAimRotation() const { return GetViewRotation(); }
    FVector GetPawnViewLocation() const;

    // Turns the actor towards the control rotation on the axes bUseControllerRotation* ask for; the controller
    // calls it every frame.
    virtual void FaceRotation(FRotator NewControlRotation, float DeltaTime = 0.0f);

    bool GetControlledViewRotation(FRotator& OutViewRotation) const override;

    // Movement ------------------------------------------------------------------------------------------------

    // The first pawn movement component among the pawn's components, or null.
    virtual UPawnMovementComponent* GetMovementComponent() const;

    // The movement component's velocity when there is one.
    FVector GetVelocity() const override;

    // Life cycle ----------------------------------------------------------------------------------------------

    // Leaves the controller, which then possesses nothing.
    virtual void DetachFromControllerPendingDestroy();

    void Destroyed() override;
    void EndPlay(const EEndPlayReason::Type EndPlayReason) override;
    void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;

    UFUNCTION()
    virtual void OnRep_Controller();

    UFUNCTION()
    virtual void OnRep_PlayerState();

private:
    UPROPERTY(ReplicatedUsing = OnRep_PlayerState, BlueprintReadOnly)
    APlayerState* PlayerState = nullptr;

    FVector ControlInputVector;
    FVector LastControlInputVector;
};
