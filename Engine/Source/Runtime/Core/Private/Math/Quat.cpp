#include "Math/Quat.h"

#include "Math/Rotator.h"

#include <cmath>

namespace
{
constexpr double RadToDeg = 180.0 / 3.14159265358979323846;

// Above this, 2 * SingularityTest (the sine of pitch) is within 1e-6 of 1: pitch is within 0.08
// degrees of the pole, closer than float quaternions can separate yaw from roll.
constexpr double SingularityThreshold = 0.4999995;
} // namespace

FQuat::FQuat(const FRotator& R)
{
    *this = R.Quaternion();
}

FQuat::FQuat(const FVector& Axis, float AngleRad)
{
    const float HalfAngle = 0.5f * AngleRad;
    const float S = FMath::Sin(HalfAngle);
    X = Axis.X * S;
    Y = Axis.Y * S;
    Z = Axis.Z * S;
    W = FMath::Cos(HalfAngle);
}

void FQuat::Normalize(float Tolerance)
{
    const float SquareSum = SizeSquared();
    if (SquareSum >= Tolerance)
    {
        const float Scale = FMath::InvSqrt(SquareSum);
        X *= Scale;
        Y *= Scale;
        Z *= Scale;
        W *= Scale;
    }
    else
    {
        *this = Identity;
    }
}

FQuat FQuat::GetNormalized(float Tolerance) const
{
    FQuat Result(*this);
    Result.Normalize(Tolerance);
    return Result;
}

FQuat FQuat::Inverse() const
{
    const FQuat Unit = IsNormalized() ? *this : GetNormalized();
    return FQuat(-Unit.X, -Unit.Y, -Unit.Z, Unit.W);
}

FVector FQuat::RotateVector(const FVector& V) const
{
    // v' = v + 2w(q x v) + 2 q x (q x v), with q the vector part.
    const FVector Q(X, Y, Z);
    const FVector T = (Q ^ V) * 2.0f;
    return V + (T * W) + (Q ^ T);
}

FVector FQuat::UnrotateVector(const FVector& V) const
{
    const FVector Q(-X, -Y, -Z);
    const FVector T = (Q ^ V) * 2.0f;
    return V + (T * W) + (Q ^ T);
}

float FQuat::GetAngle() const
{
    return 2.0f * FMath::Acos(W);
}

FRotator FQuat::Rotator() const
{
    double QX = X, QY = Y, QZ = Z, QW = W;
    const double SquareSum = QX * QX + QY * QY + QZ * QZ + QW * QW;
    if (!(SquareSum > 0.0) || !std::isfinite(SquareSum))
    {
        return FRotator::ZeroRotator;
    }
    const double Scale = 1.0 / std::sqrt(SquareSum);
    QX *= Scale;
    QY *= Scale;
    QZ *= Scale;
    QW *= Scale;

    // Near pitch +-90 the forward axis is vertical, its heading is noise, and only yaw - roll
    // (looking up) or yaw + roll (looking down) is defined. There pitch is pinned to +-90, roll
    // is folded into yaw and set to 0, and yaw comes from the well-conditioned angle of (X, W), so
    // one quaternion always gives one rotator and a pure pitch of 90 keeps its yaw.
    const double SingularityTest = QZ * QX - QW * QY;
    double Pitch;
    double Yaw;
    double Roll;
    if (SingularityTest > SingularityThreshold)
    {
        Pitch = 90.0;
        Yaw = 2.0 * std::atan2(QX, QW) * RadToDeg;
        Roll = 0.0;
    }
    else if (SingularityTest < -SingularityThreshold)
    {
        Pitch = -90.0;
        Yaw = -2.0 * std::atan2(QX, QW) * RadToDeg;
        Roll = 0.0;
    }
    else
    {
        Pitch = std::asin(2.0 * SingularityTest) * RadToDeg;
        Yaw = std::atan2(2.0 * (QW * QZ + QX * QY), 1.0 - 2.0 * (QY * QY + QZ * QZ)) * RadToDeg;
        Roll = std::atan2(-2.0 * (QW * QX + QY * QZ), 1.0 - 2.0 * (QX * QX + QY * QY)) * RadToDeg;
    }

    return FRotator(FRotator::NormalizeAxis(static_cast<float>(Pitch)),
                    FRotator::NormalizeAxis(static_cast<float>(Yaw)),
                    FRotator::NormalizeAxis(static_cast<float>(Roll)));
}
