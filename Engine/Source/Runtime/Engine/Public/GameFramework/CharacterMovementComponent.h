// UCharacterMovementComponent, the walking, falling and flying of a character's capsule. Its movement update
// is one function of explicit inputs, so the owning client's prediction, the server's replay of a client's
// moves and a game without network all run the same simulation.
#pragma once

#include "CoreMinimal.h"
#include "Engine/EngineTypes.h"
#include "GameFramework/PawnMovementComponent.h"
#include "Misc/Optional.h"
#include "Templates/UniquePtr.h"

#include "CharacterMovementComponent.generated.h"

class ACharacter;
class UCharacterMovementComponent;
struct FCharacterMoveState;

// The kinds of movement; custom modes are the owner's, told apart by a sub-mode.
UENUM(BlueprintType)
enum EMovementMode : uint8
{
    MOVE_None UMETA(DisplayName = "None"),
    MOVE_Walking UMETA(DisplayName = "Walking"),
    MOVE_NavWalking UMETA(DisplayName = "Navmesh Walking"),
    MOVE_Falling UMETA(DisplayName = "Falling"),
    MOVE_Swimming UMETA(DisplayName = "Swimming"),
    MOVE_Flying UMETA(DisplayName = "Flying"),
    MOVE_Custom UMETA(DisplayName = "Custom"),
    MOVE_MAX UMETA(Hidden),
};

// What a client keeps to predict its own movement.
class ENGINE_API FNetworkPredictionData_Client
{
public:
    virtual ~FNetworkPredictionData_Client() = default;
};

// The owning client's prediction record of a character: the time stamp of its moves, which the server
// derives its own delta times from.
class ENGINE_API FNetworkPredictionData_Client_Character : public FNetworkPredictionData_Client
{
public:
    explicit FNetworkPredictionData_Client_Character(const UCharacterMovementComponent& ClientMovement);

    // Seconds of movement sent so far; wrapped back every MinTimeBetweenTimeStampResets seconds so that it
    // never loses float precision.
    float CurrentTimeStamp = 0.0f;
    // The delta time of the latest time-stamp update, as given.
    float DeltaTime = 0.0f;
    // No move simulates more than this, whatever the frame took.
    float MaxMoveDeltaTime = 0.125f;
    // Set when the time stamp has wrapped since the last move was sent, so the server knows to expect it.
    bool bTimeStampWasReset = false;

    // Advances the time stamp by DeltaTime and returns the delta time a move of this frame simulates: DeltaTime
    // clamped to MaxMoveDeltaTime (scaled by the character's time dilation).
    virtual float UpdateTimeStampAndDeltaTime(float InDeltaTime, ACharacter& CharacterOwner,
                                              UCharacterMovementComponent& CharacterMovementComponent);
};

// The explicit inputs of one movement update.
struct ENGINE_API FCharacterMovementUpdate
{
    float DeltaSeconds = 0.0f;
    // The movement input, as the pawn accumulated it (scaled by MaxAcceleration in the simulation).
    FVector InputVector;
    bool bPressedJump = false;
    // When set, the controller's control rotation and the pawn's facing take it first (a client's move on the
    // server). Unset, the controller's own rotation stands.
    TOptional<FRotator> ControlRotation;
    // The server replaying saved moves passes true: the character's bClientUpdating while it runs.
    bool bClientUpdating = false;
};

// Takes the owning client's moves from the component's tick, to simulate, record and send them to the server.
class ENGINE_API ICharacterClientMoveHandler
{
public:
    virtual ~ICharacterClientMoveHandler() = default;
    virtual void ReplicateMoveToServer(const FCharacterMovementUpdate& Update) = 0;
};

UCLASS(Config = Engine)
class ENGINE_API UCharacterMovementComponent : public UPawnMovementComponent
{
    GENERATED_BODY()

public:
    UCharacterMovementComponent();
    ~UCharacterMovementComponent() override;

    UPROPERTY(Transient, BlueprintReadOnly)
    ACharacter* CharacterOwner = nullptr;

    // Settings --------------------------------------------------------------------------------------------

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    float GravityScale = 1.0f;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    float MaxStepHeight = 45.0f;

    // Vertical speed of a jump, units per second.
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    float JumpZVelocity = 420.0f;

    // Share of the input acceleration that reaches a falling character.
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    float AirControl = 0.05f;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    float AirControlBoostMultiplier = 2.0f;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    float AirControlBoostVelocityThreshold = 25.0f;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    float FallingLateralFriction = 0.0f;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    float MaxWalkSpeed = 600.0f;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    float MaxFlySpeed = 600.0f;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    float MaxCustomMovementSpeed = 600.0f;

    // Units per second squared.
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    float MaxAcceleration = 2048.0f;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    float BrakingDecelerationWalking = 2048.0f;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    float BrakingDecelerationFalling = 0.0f;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    float BrakingDecelerationFlying = 0.0f;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    float GroundFriction = 8.0f;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    float BrakingFrictionFactor = 2.0f;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    float TerminalVelocity = 4000.0f;

    // Whether the character pushes and is pushed by simulated bodies; the layer simulates none, so the flag is
    // kept for the game's sake.
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    bool bEnablePhysicsInteraction = true;

    // Flying by a cheat: the character stops at once when the input stops, rather than drifting.
    UPROPERTY(Transient, BlueprintReadWrite)
    bool bCheatFlying = false;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    float MaxSimulationTimeStep = 0.05f;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    int32 MaxSimulationIterations = 8;

    // Mode -----------------------------------------------------------------------------------------------

    UPROPERTY(BlueprintReadOnly)
    TEnumAsByte<EMovementMode> MovementMode;

    UPROPERTY(BlueprintReadOnly)
    uint8 CustomMovementMode = 0;

    // The mode a character starts in: walking, or falling when it starts in the air.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TEnumAsByte<EMovementMode> DefaultLandMovementMode;

    // Changes the mode at once and tells the character. Swimming and navmesh walking move as falling and
    // walking do.
    virtual void SetMovementMode(EMovementMode NewMovementMode, uint8 NewCustomMode = 0);

    UFUNCTION(BlueprintCallable)
    bool IsFalling() const { return MovementMode == MOVE_Falling; }

    UFUNCTION(BlueprintCallable)
    bool IsMovingOnGround() const { return MovementMode == MOVE_Walking || MovementMode == MOVE_NavWalking; }

    UFUNCTION(BlueprintCallable)
    bool IsFlying() const { return MovementMode == MOVE_Flying; }

    bool IsSwimming() const { return MovementMode == MOVE_Swimming; }
    bool IsWalking() const { return IsMovingOnGround(); }
    bool IsCustomMovementMode(uint8 InCustomMode) const
    {
        return MovementMode == MOVE_Custom && CustomMovementMode == InCustomMode;
    }

    // Floor ---------------------------------------------------------------------------------------------------

    // The steepest walkable floor in degrees from horizontal, clamped to [0, 90].
    UFUNCTION(BlueprintCallable)
    void SetWalkableFloorAngle(float InWalkableFloorAngle);

    UFUNCTION(BlueprintCallable)
    float GetWalkableFloorAngle() const { return WalkableFloorAngle; }

    UFUNCTION(BlueprintCallable)
    void SetWalkableFloorZ(float InWalkableFloorZ);

    UFUNCTION(BlueprintCallable)
    float GetWalkableFloorZ() const { return WalkableFloorZ; }

    // Jumps and impulses ----------------------------------------------------------------------------------

    // The ground jump: false unless the character may jump and the movement is not held to a horizontal
    // plane; then the vertical speed becomes at least JumpZVelocity and the character falls. The replay flag
    // is true while the server replays a client's saved moves.
    virtual bool DoJump(bool bReplayingMoves);

    // Whether the movement allows a jump at all: walking or falling.
    virtual bool CanAttemptJump() const;

    // Applied at the start of the next movement update; with bVelocityChange directly on the velocity,
    // otherwise divided by Mass.
    UFUNCTION(BlueprintCallable)
    virtual void AddImpulse(FVector Impulse, bool bVelocityChange = false);

    // A force for the next movement update alone: its acceleration (force over the mass) for that update's
    // time.
    UFUNCTION(BlueprintCallable)
    virtual void AddForce(FVector Force);

    // The velocity becomes LaunchVel at the next update, and the character falls.
    virtual void Launch(const FVector& LaunchVel);

    // The starting mode: DefaultLandMovementMode (walking unless set otherwise).
    virtual void SetDefaultMovementMode();

    void ClearAccumulatedForces();
    FVector GetPendingImpulse() const { return PendingImpulseToApply; }

    // The update ------------------------------------------------------------------------------------------

    // One movement update: the jump check with the update's jump press, the clearing of presses held long
    // enough, one simulation step with the input, then the capsule (and so the actor) is moved and landings
    // and mode changes are told to the character. The server replays a client's moves through it too.
    void PerformMovementUpdate(const FCharacterMovementUpdate& Update);

    // Each frame: the pawn's movement input and the character's jump press, through PerformMovementUpdate.
    // Skipped where the character is a network copy that follows the server's replicated movement.
    void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;

    // The acceleration of the latest update (input times MaxAcceleration).
    FVector GetCurrentAcceleration() const { return Acceleration; }
    float GetMaxAcceleration() const { return MaxAcceleration; }
    float GetMaxSpeed() const override;
    float GetGravityZ() const override;
    // The mass the non-velocity-change impulse is divided by.
    float Mass = 100.0f;

    // Network prediction -------------------------------------------------------------------------------------

    // Made on first use; lives as long as the component.
    FNetworkPredictionData_Client_Character* GetPredictionData_Client_Character() const;
    bool HasPredictionData_Client() const { return ClientPredictionData.IsValid(); }
    // The time stamp wraps back by this many seconds (see the prediction data).
    float MinTimeBetweenTimeStampResets = 240.0f;

    // On the owning client, the tick hands each move to this handler instead of performing it (not owned).
    void SetClientMoveHandler(ICharacterClientMoveHandler* Handler) { ClientMoveHandler = Handler; }
    ICharacterClientMoveHandler* GetClientMoveHandler() const { return ClientMoveHandler; }

    void SetUpdatedComponent(USceneComponent* NewUpdatedComponent) override;

protected:
    void OnRegister() override;

    // Tells the character about a change of mode, after the mode is set.
    virtual void OnMovementModeChanged(EMovementMode PreviousMovementMode, uint8 PreviousCustomMode);

private:
    void SetModeFromState(const FCharacterMoveState& State);
    void ApplyModeChangeToSimulation(EMovementMode NewMovementMode, uint8 NewCustomMode);

    UPROPERTY(EditAnywhere)
    float WalkableFloorAngle = 44.765f;

    UPROPERTY(EditAnywhere)
    float WalkableFloorZ = 0.71f;

    FVector PendingImpulseToApply;
    FVector PendingLaunchVelocity;
    bool bHasPendingLaunch = false;
    FVector PendingForceToApply;
    FVector Acceleration;
    mutable TUniquePtr<FNetworkPredictionData_Client_Character> ClientPredictionData;
    ICharacterClientMoveHandler* ClientMoveHandler = nullptr;
};
