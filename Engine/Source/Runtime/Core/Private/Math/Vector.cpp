/*
 * Rotates a vector about an axis and turns a direction into yaw and pitch, as a rotator or a
 * quaternion. The arithmetic runs in double and narrows to float at the end. Both ToOrientation
 * methods go through Rotation, so they share its zero roll.
 */
#include "Math/Vector.h"

#include "Math/Quat.h"
#include "Math/Rotator.h"

#include <cmath>

namespace
{
constexpr double Pi = 3.14159265358979323846;
} // namespace

FVector FVector::RotateAngleAxis(float AngleDeg, const FVector& Axis) const
{
    // Rodrigues' formula; a positive angle about Up turns Forward towards Right, as yaw does.
    const double Angle = AngleDeg * (Pi / 180.0);
    const double S = std::sin(Angle), C = std::cos(Angle);
    // Axis is used as given and must have unit length, or the result is scaled as well as turned.
    const double KX = Axis.X, KY = Axis.Y, KZ = Axis.Z;
    const double VX = X, VY = Y, VZ = Z;
    const double KDotV = KX * VX + KY * VY + KZ * VZ;
    const double CrossX = KY * VZ - KZ * VY, CrossY = KZ * VX - KX * VZ, CrossZ = KX * VY - KY * VX;
    return FVector(static_cast<float>(VX * C + CrossX * S + KX * KDotV * (1.0 - C)),
                   static_cast<float>(VY * C + CrossY * S + KY * KDotV * (1.0 - C)),
                   static_cast<float>(VZ * C + CrossZ * S + KZ * KDotV * (1.0 - C)));
}

FRotator FVector::Rotation() const
{
    const double RadToDeg = 180.0 / Pi;
    const double Yaw = std::atan2(static_cast<double>(Y), static_cast<double>(X)) * RadToDeg;
    // The hypot is never negative, so pitch stays within -90 to 90: (0, 0, 5) gives pitch 90 and
    // yaw 0.
    const double Pitch =
        std::atan2(static_cast<double>(Z), std::hypot(static_cast<double>(X), static_cast<double>(Y))) * RadToDeg;
    return FRotator(static_cast<float>(Pitch), FRotator::NormalizeAxis(static_cast<float>(Yaw)), 0.0f);
}

FRotator FVector::ToOrientationRotator() const
{
    return Rotation();
}

FQuat FVector::ToOrientationQuat() const
{
    return Rotation().Quaternion();
}
