/*
 * Runs the owning client's character ahead of the server and reconciles it afterwards.
 * ReplicateMoveToServer simulates a move, appends it to SavedMoves and sends the latest few.
 * Acknowledgements and corrections both remove moves from the front of that list and share
 * LastAcknowledgedTimeStamp, so whichever arrives late is ignored. A correction also resets the
 * character and simulates the remaining moves again. SavedMoves must stay in the order the moves
 * were made, oldest first.
 */
#include "Net/Movement/NetClientMovement.h"

#include "Components/SceneComponent.h"
#include "GameFramework/Character.h"
#include "GameFramework/Controller.h"

FNetClientMovement::FNetClientMovement(UCharacterMovementComponent& InMovement, INetMovementChannel& InChannel,
                                       const FNetClientMovementSettings& InSettings)
    : Movement(InMovement), WeakMovement(&InMovement), Channel(InChannel), Settings(InSettings)
{
    // At least one move must be kept, or the move just made could not be sent from SavedMoves. A
    // packet holds no more than MaxMoves.
    Settings.MaxSavedMoves = FMath::Max(1, Settings.MaxSavedMoves);
    Settings.MovesPerPacket = FMath::Clamp(Settings.MovesPerPacket, 1, FNetMovePacket::MaxMoves);
    Movement.SetClientMoveHandler(this);
}

FNetClientMovement::~FNetClientMovement()
{
    // The weak pointer is asked, not the Movement reference, because the component may be gone. A
    // handler that someone else installed since is left in place.
    UCharacterMovementComponent* const Live = WeakMovement.Get(true);
    if (Live && Live->GetClientMoveHandler() == this)
    {
        Live->SetClientMoveHandler(nullptr);
    }
}

float FNetClientMovement::GetResetInterval() const
{
    return Movement.MinTimeBetweenTimeStampResets;
}

void FNetClientMovement::ReplicateMoveToServer(const FCharacterMovementUpdate& Update)
{
    ACharacter* const Character = Movement.CharacterOwner;
    if (!Character || !Movement.UpdatedComponent)
    {
        return;
    }
    FNetworkPredictionData_Client_Character* const Prediction = Movement.GetPredictionData_Client_Character();
    const float DeltaTime = Prediction->UpdateTimeStampAndDeltaTime(Update.DeltaSeconds, *Character, Movement);
    // Without time to simulate there is no move: nothing is saved or sent.
    if (DeltaTime <= 0.0f)
    {
        return;
    }

    FSavedMove_Character Move;
    Move.TimeStamp = Prediction->CurrentTimeStamp;
    Move.DeltaTime = DeltaTime;
    // The input is cleaned before it is simulated, saved and sent, so all three use the same
    // value. An input of (3, 4, 0) becomes (0.6, 0.8, 0).
    Move.InputVector =
        Update.InputVector.ContainsNaN() ? FVector::ZeroVector : Update.InputVector.GetClampedToMaxSize(1.0f);
    Move.bPressedJump = Update.bPressedJump;
    const AController* const Controller = Character->GetController();
    Move.ControlRotation = Update.ControlRotation.IsSet()
                               ? Update.ControlRotation.GetValue()
                               : (Controller ? Controller->GetControlRotation() : Character->GetActorRotation());
    // The jump state has to be read before PerformMovementUpdate changes it, since a replay starts
    // from it.
    Move.JumpCurrentCount = Character->JumpCurrentCount;
    Move.JumpKeyHoldTime = Character->JumpKeyHoldTime;
    Move.JumpForceTimeRemaining = Character->JumpForceTimeRemaining;
    Move.bWasJumping = Character->bWasJumping;

    // The simulation uses the time step and input stored in the move, so that a replay repeats the
    // same step.
    FCharacterMovementUpdate Local = Update;
    Local.DeltaSeconds = DeltaTime;
    Local.InputVector = Move.InputVector;
    Movement.PerformMovementUpdate(Local);

    Move.Acceleration = Movement.GetCurrentAcceleration();
    Move.SavedLocation = Movement.UpdatedComponent->GetComponentLocation();
    Move.SavedVelocity = Movement.Velocity;
    Move.SavedMovementMode = Movement.MovementMode;
    if (SavedMoves.Num() >= Settings.MaxSavedMoves)
    {
        // Makes room for the new move: with 96 saved and a limit of 96, one is removed and the
        // list is back at 96 after the Add.
        const int32 Excess = SavedMoves.Num() - Settings.MaxSavedMoves + 1;
        SavedMoves.RemoveAt(0, Excess);
        NumDroppedMoves += Excess;
    }
    SavedMoves.Add(Move);
    // The server has been told of the wrap through the stamps themselves; the flag is for the next move only.
    Prediction->bTimeStampWasReset = false;
    SendLatestMoves();
}

void FNetClientMovement::SendLatestMoves()
{
    FNetMovePacket Packet;
    // With five moves saved and three per packet, First is 2 and moves 2, 3 and 4 go out, oldest
    // first. Repeating moves lets a later packet make up for a lost one.
    const int32 First = FMath::Max(0, SavedMoves.Num() - Settings.MovesPerPacket);
    for (int32 Index = First; Index < SavedMoves.Num(); ++Index)
    {
        const FSavedMove_Character& Saved = SavedMoves[Index];
        FNetCharacterMove Move;
        Move.TimeStamp = Saved.TimeStamp;
        Move.InputVector = Saved.InputVector;
        Move.ControlRotation = Saved.ControlRotation;
        Move.bPressedJump = Saved.bPressedJump;
        Move.ClientLocation = Saved.SavedLocation;
        Move.ClientMovementMode = Saved.SavedMovementMode;
        Packet.Moves.Add(Move);
    }
    if (Packet.Moves.Num() > 0)
    {
        Channel.SendMoves(Packet);
    }
}

void FNetClientMovement::DropMovesUpTo(float TimeStamp)
{
    int32 NumAcknowledged = 0;
    // The moves are in time order, so the scan stops at the first one newer than TimeStamp. A move
    // with exactly that stamp is dropped too.
    while (NumAcknowledged < SavedMoves.Num() &&
           NetMovement::TimeStampDelta(SavedMoves[NumAcknowledged].TimeStamp, TimeStamp, GetResetInterval()) <= 0.0f)
    {
        ++NumAcknowledged;
    }
    SavedMoves.RemoveAt(0, NumAcknowledged);
}

void FNetClientMovement::ClientAckGoodMove(float TimeStamp)
{
    // Until something has been acknowledged, LastAcknowledgedTimeStamp means nothing, so the first
    // finite stamp is accepted without a comparison.
    if (!FMath::IsFinite(TimeStamp) ||
        (bHasAcknowledged &&
         NetMovement::TimeStampDelta(TimeStamp, LastAcknowledgedTimeStamp, GetResetInterval()) <= 0.0f))
    {
        return;
    }
    LastAcknowledgedTimeStamp = TimeStamp;
    bHasAcknowledged = true;
    DropMovesUpTo(TimeStamp);
}

void FNetClientMovement::ClientAdjustPosition(const FNetMoveCorrection& Correction)
{
    ACharacter* const Character = Movement.CharacterOwner;
    if (!Character || !Movement.UpdatedComponent || !FMath::IsFinite(Correction.TimeStamp) ||
        !NetMovement::IsFiniteVector(Correction.Location) || !NetMovement::IsFiniteVector(Correction.Velocity) ||
        Correction.MovementMode >= MOVE_MAX)
    {
        return;
    }
    if (bHasAcknowledged &&
        NetMovement::TimeStampDelta(Correction.TimeStamp, LastAcknowledgedTimeStamp, GetResetInterval()) <= 0.0f)
    {
        return;
    }
    LastAcknowledgedTimeStamp = Correction.TimeStamp;
    bHasAcknowledged = true;
    // The correction is the state after the move with its stamp, so that move goes as well;
    // replaying it would apply it twice.
    DropMovesUpTo(Correction.TimeStamp);
    ++NumCorrections;

    Movement.UpdatedComponent->SetWorldLocation(Correction.Location, false, nullptr, ETeleportType::TeleportPhysics);
    Movement.Velocity = Correction.Velocity;
    Movement.SetMovementMode(Correction.MovementMode);
    if (SavedMoves.Num() == 0)
    {
        return;
    }

    // Only location, velocity and movement mode are taken from the correction. The jump state
    // comes from the first move still to be replayed, as it was before that move.
    const FSavedMove_Character& First = SavedMoves[0];
    Character->JumpCurrentCount = First.JumpCurrentCount;
    Character->JumpKeyHoldTime = First.JumpKeyHoldTime;
    Character->JumpForceTimeRemaining = First.JumpForceTimeRemaining;
    Character->bWasJumping = First.bWasJumping;
    // The player's current jump press is set aside here and put back after the loop, so the replay
    // does not leave an old move's press behind.
    const bool bPressedJumpNow = Character->bPressedJump;
    for (FSavedMove_Character& Saved : SavedMoves)
    {
        FCharacterMovementUpdate Replay;
        Replay.DeltaSeconds = Saved.DeltaTime;
        Replay.InputVector = Saved.InputVector;
        Replay.bPressedJump = Saved.bPressedJump;
        // The look of the player stays as it is now: movement input is already in world space.
        Replay.bClientUpdating = true;
        // Calling the simulation directly, not ReplicateMoveToServer, keeps the replay from saving
        // or sending the moves again. The results are stored over the old ones because
        // SendLatestMoves reports SavedLocation and SavedMovementMode to the server.
        Movement.PerformMovementUpdate(Replay);
        Saved.SavedLocation = Movement.UpdatedComponent->GetComponentLocation();
        Saved.SavedVelocity = Movement.Velocity;
        Saved.SavedMovementMode = Movement.MovementMode;
    }
    Character->bPressedJump = bPressedJumpNow;
}
