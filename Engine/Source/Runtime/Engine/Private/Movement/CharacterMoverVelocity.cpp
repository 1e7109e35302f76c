/*
 * Works out how velocity changes over a slice of time; nothing here moves the capsule.
 * CalcVelocity brakes or turns the current velocity, applies fluid drag, then adds the input
 * acceleration under a speed limit, relying on the AnalogInputModifier that Simulate sets
 * beforehand. A falling phase first asks for its lateral acceleration, runs CalcVelocity with
 * vertical speed held at zero, and adds gravity last through NewFallVelocity.
 */
#include "Movement/CharacterMover.h"

void FCharacterMover::CalcVelocity(float DeltaTime, float Friction, bool bFluid, float BrakingDeceleration,
                                   const FVector& InAcceleration, float MaxSpeed)
{
    if (DeltaTime < MinTickTime)
    {
        return;
    }
    Friction = FMath::Max(0.0f, Friction);
    MaxSpeed = FMath::Max(0.0f, MaxSpeed);
    // A little over the top speed still counts as at it, so rounding never triggers braking.
    auto IsExceeding = [this](float Speed) { return State.Velocity.SizeSquared() > FMath::Square(Speed * 1.01f); };

    const bool bZeroAcceleration = InAcceleration.IsZero();
    // Taken before braking changes the velocity, since the test below asks whether the character
    // was too fast on entry.
    const bool bVelocityOverMax = IsExceeding(MaxSpeed);
    if (bZeroAcceleration || bVelocityOverMax)
    {
        const FVector OldVelocity = State.Velocity;
        ApplyVelocityBraking(DeltaTime, Friction, BrakingDeceleration);
        // Braking never takes a character that was over the top speed, and still pushing on, below it.
        if (bVelocityOverMax && State.Velocity.SizeSquared() < FMath::Square(MaxSpeed) &&
            (InAcceleration | OldVelocity) > 0.0f)
        {
            State.Velocity = OldVelocity.GetSafeNormal() * MaxSpeed;
        }
    }
    else
    {
        // Friction turns the velocity towards the direction pushed in.
        const FVector AccelDir = InAcceleration.GetSafeNormal();
        const float VelSize = State.Velocity.Size();
        // Friction 8 over 0.05 s moves the velocity 0.4 of the way to the same speed in the pushed
        // direction. Pushing straight back at speed 100 therefore leaves 20 before acceleration is
        // added. The cap at 1 prevents overshooting.
        State.Velocity =
            State.Velocity - (State.Velocity - AccelDir * VelSize) * FMath::Min(DeltaTime * Friction, 1.0f);
    }

    if (bFluid)
    {
        State.Velocity = State.Velocity * (1.0f - FMath::Min(Friction * DeltaTime, 1.0f));
    }

    if (!bZeroAcceleration)
    {
        const float MaxInputSpeed = MaxSpeed * AnalogInputModifier;
        // Input never speeds up a character already past its limit, but can still turn it. With
        // MaxSpeed 600 and a half push the limit is 300: at speed 200 the cap is 300, at 500 it
        // stays 500.
        const float NewMaxInputSpeed = IsExceeding(MaxInputSpeed) ? State.Velocity.Size() : MaxInputSpeed;
        State.Velocity += InAcceleration * DeltaTime;
        State.Velocity = State.Velocity.GetClampedToMaxSize(NewMaxInputSpeed);
    }
}

void FCharacterMover::ApplyVelocityBraking(float DeltaTime, float Friction, float BrakingDeceleration)
{
    if (State.Velocity.IsZero() || DeltaTime < MinTickTime)
    {
        return;
    }
    Friction = FMath::Max(0.0f, Friction * FMath::Max(0.0f, Params.BrakingFrictionFactor));
    BrakingDeceleration = FMath::Max(0.0f, BrakingDeceleration);
    const bool bZeroFriction = Friction == 0.0f;
    const bool bZeroBraking = BrakingDeceleration == 0.0f;
    if (bZeroFriction && bZeroBraking)
    {
        // With nothing to brake with the character coasts, and even the stop threshold at the end
        // is skipped.
        return;
    }

    const FVector OldVelocity = State.Velocity;
    const float MaxTimeStep = FMath::Clamp(Params.BrakingSubStepTime, 1.0f / 75.0f, 1.0f / 20.0f);
    const FVector RevAccel = bZeroBraking ? FVector::ZeroVector : State.Velocity.GetSafeNormal() * -BrakingDeceleration;
    float RemainingTime = DeltaTime;
    while (RemainingTime >= MinTickTime)
    {
        // Friction depends on the current speed, so it needs short steps: at friction 8, two steps
        // of 0.05 s take 1000 to 600 to 360, where a single 0.1 s step would give 200. Without
        // friction the deceleration is constant and one step is enough.
        const float Dt = (RemainingTime > MaxTimeStep && !bZeroFriction) ? FMath::Min(MaxTimeStep, RemainingTime * 0.5f)
                                                                         : RemainingTime;
        RemainingTime -= Dt;
        State.Velocity = State.Velocity + (State.Velocity * -Friction + RevAccel) * Dt;
        // Braking stops the character; it never turns it around.
        if ((State.Velocity | OldVelocity) <= 0.0f)
        {
            State.Velocity = FVector::ZeroVector;
            return;
        }
    }

    // Friction alone shrinks the speed by a ratio and would leave a tiny remainder, so that is cut
    // to zero.
    if (State.Velocity.SizeSquared() <= KINDA_SMALL_NUMBER ||
        (!bZeroBraking && State.Velocity.SizeSquared() <= FMath::Square(BrakeToStopVelocity)))
    {
        State.Velocity = FVector::ZeroVector;
    }
}

FVector FCharacterMover::NewFallVelocity(const FVector& InitialVelocity, float DeltaTime) const
{
    const float GravityZ = Params.GetGravityZ();
    FVector Result = InitialVelocity;
    Result.Z += GravityZ * DeltaTime;
    const float TerminalLimit = FMath::Abs(Params.TerminalVelocity);
    if (GravityZ != 0.0f && Result.SizeSquared() > FMath::Square(TerminalLimit))
    {
        const FVector GravityDir(0.0f, 0.0f, GravityZ > 0.0f ? 1.0f : -1.0f);
        // Only speed along gravity is limited: with a limit of 4000, falling at 4100 while
        // drifting at 300 becomes 4000 and 300. Rising speed is not capped, and without gravity
        // there is no limit.
        if ((Result | GravityDir) > TerminalLimit)
        {
            Result = FVector::VectorPlaneProject(Result, GravityDir) + GravityDir * TerminalLimit;
        }
    }
    return Result;
}

FVector FCharacterMover::GetFallingLateralAcceleration() const
{
    FVector FallAcceleration(Acceleration.X, Acceleration.Y, 0.0f);
    if (FallAcceleration.SizeSquared2D() > 0.0f)
    {
        float TickAirControl = Params.AirControl;
        // A burst of control when nearly still in the air, so a jump straight up can still be steered.
        if (TickAirControl != 0.0f && Params.AirControlBoostMultiplier > 0.0f &&
            State.Velocity.SizeSquared2D() < FMath::Square(Params.AirControlBoostVelocityThreshold))
        {
            // An AirControl of 0.05 with a multiplier of 2 gives 0.1; the boosted value stops at
            // full control.
            TickAirControl = FMath::Min(1.0f, Params.AirControlBoostMultiplier * TickAirControl);
        }
        FallAcceleration *= TickAirControl;
    }
    return FallAcceleration;
}
