// The owning client's side of networked character movement: each frame's move is simulated at once, saved
// and sent to the server; acknowledged moves are forgotten, and a correction puts the character where the
// server has it and replays the moves the server has not seen yet.
#pragma once

#include "Containers/Array.h"
#include "CoreTypes.h"
#include "GameFramework/CharacterMovementComponent.h"
#include "Net/Movement/NetMovementTypes.h"
#include "UObject/WeakObjectPtrTemplates.h"

// One move as the client made it, with what it produced, kept until the server has accepted it.
struct FSavedMove_Character
{
    float TimeStamp = 0.0f;
    float DeltaTime = 0.0f;
    FVector InputVector;
    // The movement input times MaxAcceleration, as the simulation used it.
    FVector Acceleration;
    FRotator ControlRotation;
    bool bPressedJump = false;

    // The character's jump state before the move, so a replay starts from the same state.
    int32 JumpCurrentCount = 0;
    float JumpKeyHoldTime = 0.0f;
    float JumpForceTimeRemaining = 0.0f;
    bool bWasJumping = false;

    FVector SavedLocation;
    FVector SavedVelocity;
    EMovementMode SavedMovementMode = MOVE_Walking;
};

struct FNetClientMovementSettings
{
    // The oldest moves are dropped beyond this many, so a server that stops answering costs bounded memory.
    int32 MaxSavedMoves = 96;
    // Each packet repeats up to this many of the latest unacknowledged moves.
    int32 MovesPerPacket = 3;
};

class FNetClientMovement final : public ICharacterClientMoveHandler
{
public:
    // Takes the component's moves from its tick until destroyed. The channel must outlive this object; the
    // component must outlive every call but the destructor.
    FNetClientMovement(UCharacterMovementComponent& InMovement, INetMovementChannel& InChannel,
                       const FNetClientMovementSettings& InSettings = FNetClientMovementSettings());
    ~FNetClientMovement() override;
    FNetClientMovement(const FNetClientMovement&) = delete;
    FNetClientMovement& operator=(const FNetClientMovement&) = delete;

    // Simulates the frame's move, saves it and sends the latest unacknowledged moves.
    void ReplicateMoveToServer(const FCharacterMovementUpdate& Update) override;

    // The server agrees with every move up to TimeStamp.
    void ClientAckGoodMove(float TimeStamp);
    // The server's state after the move with the correction's time stamp: taken, then the later saved moves
    // are simulated again. A correction older than what the server has already accepted is stale and ignored.
    void ClientAdjustPosition(const FNetMoveCorrection& Correction);

    const TArray<FSavedMove_Character>& GetSavedMoves() const { return SavedMoves; }
    int32 GetNumCorrections() const { return NumCorrections; }
    int32 GetNumDroppedMoves() const { return NumDroppedMoves; }

private:
    void DropMovesUpTo(float TimeStamp);
    void SendLatestMoves();
    float GetResetInterval() const;

    UCharacterMovementComponent& Movement;
    // The component may be gone by the time this object is: only then is the handler left alone.
    TWeakObjectPtr<UCharacterMovementComponent> WeakMovement;
    INetMovementChannel& Channel;
    FNetClientMovementSettings Settings;
    TArray<FSavedMove_Character> SavedMoves;
    float LastAcknowledgedTimeStamp = 0.0f;
    bool bHasAcknowledged = false;
    int32 NumCorrections = 0;
    int32 NumDroppedMoves = 0;
};
