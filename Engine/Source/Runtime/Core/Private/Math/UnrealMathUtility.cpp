#include "Math/UnrealMathUtility.h"

#include "Math/Rotator.h"

float FMath::UnwindDegrees(float A)
{
    A = std::fmod(A, 360.0f);
    if (A > 180.0f)
    {
        A -= 360.0f;
    }
    else if (A < -180.0f)
    {
        A += 360.0f;
    }
    return A;
}

float FMath::UnwindRadians(float A)
{
    constexpr float TwoPi = 2.0f * PI;
    A = std::fmod(A, TwoPi);
    if (A > PI)
    {
        A -= TwoPi;
    }
    else if (A < -PI)
    {
        A += TwoPi;
    }
    return A;
}

float FMath::ClampAngle(float AngleDegrees, float MinAngleDegrees, float MaxAngleDegrees)
{
    // A whole turn or more would fold to a zero-width arc under ClampAxis below and pin every
    // angle to the centre; such an arc restricts nothing.
    if (!(MaxAngleDegrees - MinAngleDegrees < 360.0f))
    {
        return FRotator::NormalizeAxis(AngleDegrees);
    }

    // Work relative to the middle of the arc so that an arc crossing 180 needs no special case.
    const float MaxDelta = FRotator::ClampAxis(MaxAngleDegrees - MinAngleDegrees) * 0.5f;
    const float RangeCenter = FRotator::ClampAxis(MinAngleDegrees + MaxDelta);
    const float DeltaFromCenter = FRotator::NormalizeAxis(AngleDegrees - RangeCenter);

    if (DeltaFromCenter > MaxDelta)
    {
        return FRotator::NormalizeAxis(RangeCenter + MaxDelta);
    }
    if (DeltaFromCenter < -MaxDelta)
    {
        return FRotator::NormalizeAxis(RangeCenter - MaxDelta);
    }
    return FRotator::NormalizeAxis(AngleDegrees);
}
