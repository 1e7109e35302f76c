#include "Net/Movement/NetServerMovement.h"

#include "Components/SceneComponent.h"
#include "GameFramework/Character.h"
#include "Net/Movement/NetMovementLog.h"

FNetServerMovement::FNetServerMovement(UCharacterMovementComponent& InMovement, INetMovementChannel& InChannel,
                                       const FNetServerMovementSettings& InSettings)
    : Movement(InMovement), Channel(InChannel), Settings(InSettings)
{
    // The first moves arrive before the server has counted any time for them.
    TimeBudget = Settings.MaxTimeAhead;
}

void FNetServerMovement::Tick(float DeltaSeconds)
{
    if (!FMath::IsFinite(DeltaSeconds) || DeltaSeconds <= 0.0f)
    {
        return;
    }
    TimeBudget = FMath::Min(TimeBudget + DeltaSeconds, Settings.MaxTimeAhead + Settings.MaxTimeBehind);
}

bool FNetServerMovement::IsWellFormed(const FNetCharacterMove& Move) const
{
    const float ResetInterval = Movement.MinTimeBetweenTimeStampResets;
    // A client wraps its stamp once it passes the interval, so a valid stamp never gets far beyond it.
    const float MaxTimeStamp = ResetInterval > 0.0f ? ResetInterval + 2.0f * Settings.MaxMoveDeltaTime + 1.0f : 1e7f;
    return FMath::IsFinite(Move.TimeStamp) && Move.TimeStamp >= 0.0f && Move.TimeStamp <= MaxTimeStamp &&
           NetMovement::IsFiniteVector(Move.InputVector) &&
           Move.InputVector.SizeSquared() <= FMath::Square(1.0f + Settings.InputTolerance) &&
           !Move.ControlRotation.ContainsNaN() && NetMovement::IsFiniteVector(Move.ClientLocation) &&
           Move.ClientMovementMode < MOVE_MAX;
}

void FNetServerMovement::ServerMove(const FNetMovePacket& Packet)
{
    ACharacter* const Character = Movement.CharacterOwner;
    if (!Character || !Movement.UpdatedComponent)
    {
        return;
    }
    if (Packet.Moves.Num() > FNetMovePacket::MaxMoves)
    {
        NumRefusedMoves += Packet.Moves.Num();
        UE_LOG(LogNetMovement, Warning, TEXT("Refused a packet of %d moves from the client of %s"), Packet.Moves.Num(),
               *Character->GetName());
        return;
    }

    const float ResetInterval = Movement.MinTimeBetweenTimeStampResets;
    bool bAnyNewMove = false;
    bool bNeedsCorrection = false;
    for (const FNetCharacterMove& Move : Packet.Moves)
    {
        if (!IsWellFormed(Move))
        {
            // A hostile client could send these every frame: the log hears of the first and then of few.
            if (NumRefusedMoves % 64 == 0)
            {
                UE_LOG(LogNetMovement, Warning, TEXT("Refused a malformed move from the client of %s (%d so far)"),
                       *Character->GetName(), NumRefusedMoves + 1);
            }
            ++NumRefusedMoves;
            continue;
        }
        // The first move's stamp counts from the client's start.
        const float Claimed =
            bHasTimeStamp ? NetMovement::TimeStampDelta(Move.TimeStamp, LastTimeStamp, ResetInterval) : Move.TimeStamp;
        if (Claimed <= 0.0f)
        {
            // Already simulated, repeated for loss, or reordered behind a newer one.
            continue;
        }
        if (bHasTimeStamp && Claimed > 0.5f * ResetInterval && ResetInterval > 0.0f)
        {
            // No client's clock leaps that far between two moves it sends.
            ++NumRefusedMoves;
            continue;
        }
        LastTimeStamp = Move.TimeStamp;
        bHasTimeStamp = true;
        bAnyNewMove = true;

        float DeltaTime = FMath::Min(Claimed, Settings.MaxMoveDeltaTime);
        if (DeltaTime > TimeBudget)
        {
            // Claiming more time than has passed would move the character faster than the rules allow.
            TimeRefused += DeltaTime - FMath::Max(0.0f, TimeBudget);
            DeltaTime = FMath::Max(0.0f, TimeBudget);
            bNeedsCorrection = true;
        }
        if (DeltaTime > 0.0f)
        {
            TimeBudget -= DeltaTime;
            FCharacterMovementUpdate Update;
            Update.DeltaSeconds = DeltaTime;
            Update.InputVector = Move.InputVector;
            Update.bPressedJump = Move.bPressedJump;
            Update.ControlRotation = Move.ControlRotation;
            Update.bClientUpdating = false;
            Movement.PerformMovementUpdate(Update);
        }
        const FVector ServerLocation = Movement.UpdatedComponent->GetComponentLocation();
        if (FVector::DistSquared(ServerLocation, Move.ClientLocation) > FMath::Square(Settings.LocationTolerance) ||
            Move.ClientMovementMode != Movement.MovementMode)
        {
            bNeedsCorrection = true;
        }
    }
    if (!bAnyNewMove)
    {
        return;
    }
    if (bNeedsCorrection)
    {
        FNetMoveCorrection Correction;
        Correction.TimeStamp = LastTimeStamp;
        Correction.Location = Movement.UpdatedComponent->GetComponentLocation();
        Correction.Velocity = Movement.Velocity;
        Correction.MovementMode = Movement.MovementMode;
        ++NumCorrectionsSent;
        Channel.SendCorrection(Correction);
    }
    else
    {
        Channel.SendAck(LastTimeStamp);
    }
}
