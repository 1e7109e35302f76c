/*
 * Works on rotations held as pitch, yaw and roll in degrees, with the trigonometry done in double.
 * Vectors are rotated through a 3x3 basis built for each call, while inversion goes through a
 * quaternion and back. ClampAxis wraps an angle into one turn and NormalizeAxis builds on it; the
 * comparisons use them, so angles a full turn apart count as the same.
 */
#include "Math/Rotator.h"

#include "Math/Quat.h"

#include <cmath>

namespace
{
constexpr double DegToRad = 3.14159265358979323846 / 180.0;

// Rows are the rotated forward, right and up axes, so a row vector times this basis is rotated.
// Built in double so that round trips through the basis lose nothing a float would keep.
struct FRotationBasis
{
    double M[3][3];

    explicit FRotationBasis(const FRotator& R)
    {
        const double SP = std::sin(R.Pitch * DegToRad), CP = std::cos(R.Pitch * DegToRad);
        const double SY = std::sin(R.Yaw * DegToRad), CY = std::cos(R.Yaw * DegToRad);
        const double SR = std::sin(R.Roll * DegToRad), CR = std::cos(R.Roll * DegToRad);

        M[0][0] = CP * CY;
        M[0][1] = CP * SY;
        M[0][2] = SP;
        M[1][0] = SR * SP * CY - CR * SY;
        M[1][1] = SR * SP * SY + CR * CY;
        M[1][2] = -SR * CP;
        M[2][0] = -(CR * SP * CY + SR * SY);
        M[2][1] = CY * SR - CR * SP * SY;
        M[2][2] = CR * CP;
    }

    // With a yaw of 90, row 0 is about (0, 1, 0), so the forward vector (1, 0, 0) turns into (0,
    // 1, 0).
    FVector Rotate(const FVector& V) const
    {
        return FVector(static_cast<float>(V.X * M[0][0] + V.Y * M[1][0] + V.Z * M[2][0]),
                       static_cast<float>(V.X * M[0][1] + V.Y * M[1][1] + V.Z * M[2][1]),
                       static_cast<float>(V.X * M[0][2] + V.Y * M[1][2] + V.Z * M[2][2]));
    }

    // The rows are perpendicular unit vectors, so the transpose is the inverse: dotting V with
    // each row undoes Rotate.
    FVector Unrotate(const FVector& V) const
    {
        return FVector(static_cast<float>(V.X * M[0][0] + V.Y * M[0][1] + V.Z * M[0][2]),
                       static_cast<float>(V.X * M[1][0] + V.Y * M[1][1] + V.Z * M[1][2]),
                       static_cast<float>(V.X * M[2][0] + V.Y * M[2][1] + V.Z * M[2][2]));
    }
};
} // namespace

FRotator::FRotator(const FQuat& Quat)
{
    *this = Quat.Rotator();
}

// Wraps into [0, 360). fmod keeps the sign of its input, so -450 first becomes -90 and then 270.
float FRotator::ClampAxis(float Angle)
{
    Angle = std::fmod(Angle, 360.0f);
    if (Angle < 0.0f)
    {
        Angle += 360.0f;
    }
    // A tiny negative angle plus 360 rounds to exactly 360 in float, which is outside the range.
    if (Angle >= 360.0f)
    {
        Angle = 0.0f;
    }
    // Adding zero turns -0 into +0, so equal angles also print and hash alike.
    return Angle + 0.0f;
}

// Wraps into (-180, 180]: 270 becomes -90, and both 180 and -180 come out as 180.
float FRotator::NormalizeAxis(float Angle)
{
    Angle = ClampAxis(Angle);
    if (Angle > 180.0f)
    {
        Angle -= 360.0f;
    }
    return Angle;
}

bool FRotator::Equals(const FRotator& R, float Tolerance) const
{
    // The difference is wrapped, not the angles, so 359 and 1 are 2 degrees apart, not 358. Axes
    // are compared one by one, so two different angle triples for the same orientation are
    // unequal.
    return FMath::Abs(NormalizeAxis(Pitch - R.Pitch)) <= Tolerance &&
           FMath::Abs(NormalizeAxis(Yaw - R.Yaw)) <= Tolerance && FMath::Abs(NormalizeAxis(Roll - R.Roll)) <= Tolerance;
}

bool FRotator::IsNearlyZero(float Tolerance) const
{
    return FMath::Abs(NormalizeAxis(Pitch)) <= Tolerance && FMath::Abs(NormalizeAxis(Yaw)) <= Tolerance &&
           FMath::Abs(NormalizeAxis(Roll)) <= Tolerance;
}

bool FRotator::IsZero() const
{
    // Whole turns such as 360 or -720 count as zero, but there is no tolerance.
    return ClampAxis(Pitch) == 0.0f && ClampAxis(Yaw) == 0.0f && ClampAxis(Roll) == 0.0f;
}

bool FRotator::ContainsNaN() const
{
    return !FMath::IsFinite(Pitch) || !FMath::IsFinite(Yaw) || !FMath::IsFinite(Roll);
}

// The forward row of the basis alone; roll turns about this axis and so has no effect.
FVector FRotator::Vector() const
{
    const double SP = std::sin(Pitch * DegToRad), CP = std::cos(Pitch * DegToRad);
    const double SY = std::sin(Yaw * DegToRad), CY = std::cos(Yaw * DegToRad);
    return FVector(static_cast<float>(CP * CY), static_cast<float>(CP * SY), static_cast<float>(SP));
}

FQuat FRotator::Quaternion() const
{
    // Quaternions use half angles: a pure yaw of 90 gives Z and W of sin 45 and cos 45, both about
    // 0.7071.
    const double HalfDegToRad = DegToRad * 0.5;
    const double SP = std::sin(Pitch * HalfDegToRad), CP = std::cos(Pitch * HalfDegToRad);
    const double SY = std::sin(Yaw * HalfDegToRad), CY = std::cos(Yaw * HalfDegToRad);
    const double SR = std::sin(Roll * HalfDegToRad), CR = std::cos(Roll * HalfDegToRad);

    return FQuat(static_cast<float>(CR * SP * SY - SR * CP * CY), static_cast<float>(-CR * SP * CY - SR * CP * SY),
                 static_cast<float>(CR * CP * SY - SR * SP * CY), static_cast<float>(CR * CP * CY + SR * SP * SY));
}

FVector FRotator::RotateVector(const FVector& V) const
{
    return FRotationBasis(*this).Rotate(V);
}

FVector FRotator::UnrotateVector(const FVector& V) const
{
    return FRotationBasis(*this).Unrotate(V);
}

FRotator FRotator::GetInverse() const
{
    // Negating the three angles undoes the rotation only in simple cases, because the axes are
    // applied in a fixed order; the quaternion inverse holds for all of them.
    return Quaternion().Inverse().Rotator();
}

FRotator FRotator::GetNormalized() const
{
    return FRotator(NormalizeAxis(Pitch), NormalizeAxis(Yaw), NormalizeAxis(Roll));
}

FRotator FRotator::GetDenormalized() const
{
    return FRotator(ClampAxis(Pitch), ClampAxis(Yaw), ClampAxis(Roll));
}

void FRotator::Normalize()
{
    *this = GetNormalized();
}

uint8 FRotator::CompressAxisToByte(float Angle)
{
    // One step is 360 / 256 = 1.40625 degrees, so 90 becomes 64. Rounding 359.9 gives 256, and the
    // mask wraps that to 0, the same direction.
    return static_cast<uint8>(FMath::RoundToInt(ClampAxis(Angle) * 256.0f / 360.0f) & 0xFF);
}

float FRotator::DecompressAxisFromByte(uint8 Angle)
{
    // Results lie in [0, 360), so a compressed -90 comes back as 270.
    return Angle * 360.0f / 256.0f;
}

uint16 FRotator::CompressAxisToShort(float Angle)
{
    // Same scheme with steps of about 0.0055 degrees; the mask again turns a rounded-up 65536 into
    // 0.
    return static_cast<uint16>(FMath::RoundToInt(ClampAxis(Angle) * 65536.0f / 360.0f) & 0xFFFF);
}

float FRotator::DecompressAxisFromShort(uint16 Angle)
{
    return Angle * 360.0f / 65536.0f;
}
