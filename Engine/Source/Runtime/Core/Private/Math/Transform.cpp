/*
 * Applies and combines transforms made of a scale, a rotation and a translation, used in that
 * order on a point. The inverse methods undo the steps in reverse, and the NoScale ones leave the
 * scale out. A * B applies A first, the same order as for matrices. Scale is undone through
 * GetSafeScaleReciprocal, which turns a collapsed axis into 0 instead of infinity, so what was
 * flattened on that axis stays lost.
 */
#include "Math/Transform.h"

FTransform::FTransform(const FRotator& InRotation)
    : Rotation(InRotation.Quaternion()), Translation(FVector::ZeroVector), Scale3D(FVector::OneVector)
{
}

FTransform::FTransform(const FRotator& InRotation, const FVector& InTranslation, const FVector& InScale3D)
    : Rotation(InRotation.Quaternion()), Translation(InTranslation), Scale3D(InScale3D)
{
}

FTransform FTransform::operator*(const FTransform& Other) const
{
    // Applying this first and Other second: a point p goes to Other(this(p)), so the rotations
    // compose with Other's on the left and this translation is carried through Other's scale
    // and rotation.
    FTransform Result;
    Result.Rotation = Other.Rotation * Rotation;
    // Scales multiply axis by axis, since there is no place to store shear. With a uniform scale
    // in Other, the product matches applying the two transforms one after the other.
    Result.Scale3D = Scale3D * Other.Scale3D;
    Result.Translation = Other.Rotation.RotateVector(Other.Scale3D * Translation) + Other.Translation;
    return Result;
}

FTransform& FTransform::operator*=(const FTransform& Other)
{
    *this = *this * Other;
    return *this;
}

FVector FTransform::TransformPosition(const FVector& V) const
{
    // With scale 2, yaw 90 and translation (10, 0, 0), the point (1, 0, 0) goes to (2, 0, 0), then
    // (0, 2, 0), then (10, 2, 0).
    return Rotation.RotateVector(Scale3D * V) + Translation;
}

FVector FTransform::TransformPositionNoScale(const FVector& V) const
{
    return Rotation.RotateVector(V) + Translation;
}

FVector FTransform::TransformVector(const FVector& V) const
{
    // Directions and offsets have no position, so the translation is left out.
    return Rotation.RotateVector(Scale3D * V);
}

FVector FTransform::TransformVectorNoScale(const FVector& V) const
{
    return Rotation.RotateVector(V);
}

FVector FTransform::InverseTransformPosition(const FVector& V) const
{
    // The scale must come off last, because it was applied along the axes from before the
    // rotation.
    return Rotation.UnrotateVector(V - Translation) * GetSafeScaleReciprocal(Scale3D);
}

FVector FTransform::InverseTransformPositionNoScale(const FVector& V) const
{
    return Rotation.UnrotateVector(V - Translation);
}

FVector FTransform::InverseTransformVector(const FVector& V) const
{
    return Rotation.UnrotateVector(V) * GetSafeScaleReciprocal(Scale3D);
}

FVector FTransform::InverseTransformVectorNoScale(const FVector& V) const
{
    return Rotation.UnrotateVector(V);
}

FVector FTransform::GetSafeScaleReciprocal(const FVector& InScale, float Tolerance)
{
    // A scale of (2, 0, 4) gives (0.5, 0, 0.25). The test uses the absolute value, so mirrored
    // axes keep their negative sign.
    return FVector(FMath::Abs(InScale.X) <= Tolerance ? 0.0f : 1.0f / InScale.X,
                   FMath::Abs(InScale.Y) <= Tolerance ? 0.0f : 1.0f / InScale.Y,
                   FMath::Abs(InScale.Z) <= Tolerance ? 0.0f : 1.0f / InScale.Z);
}

FTransform FTransform::Inverse() const
{
    // Only a scale collapsed on all three axes falls back to Identity; with one or two flat axes
    // the reciprocal below supplies zeros for those.
    if (FMath::Abs(Scale3D.X) <= SMALL_NUMBER && FMath::Abs(Scale3D.Y) <= SMALL_NUMBER &&
        FMath::Abs(Scale3D.Z) <= SMALL_NUMBER)
    {
        return Identity;
    }

    const FVector InvScale = GetSafeScaleReciprocal(Scale3D);
    const FQuat InvRotation = Rotation.Inverse();
    // Composing this * Inverse() carries Translation through InvScale and InvRotation; this
    // translation is exactly the negation of that, so the composition has none.
    const FVector InvTranslation = InvRotation.RotateVector(InvScale * -Translation);
    return FTransform(InvRotation, InvTranslation, InvScale);
}

FTransform FTransform::GetRelativeTransform(const FTransform& Other) const
{
    // Solves Result * Other = this. Without rotation, translations of 15 and 5 with an Other scale
    // of 2 give (15 - 5) * 0.5 = 5, and applying Other brings back 2 * 5 + 5 = 15.
    const FVector InvOtherScale = GetSafeScaleReciprocal(Other.Scale3D);
    const FQuat InvOtherRotation = Other.Rotation.Inverse();

    FTransform Result;
    Result.Scale3D = Scale3D * InvOtherScale;
    Result.Rotation = InvOtherRotation * Rotation;
    Result.Translation = InvOtherRotation.RotateVector(Translation - Other.Translation) * InvOtherScale;
    return Result;
}

FTransform FTransform::GetRelativeTransformReverse(const FTransform& Other) const
{
    // Solves this * Result = Other, the opposite direction from GetRelativeTransform.
    const FVector InvScale = GetSafeScaleReciprocal(Scale3D);
    const FVector RelativeScale = Other.Scale3D * InvScale;

    FTransform Result;
    Result.Scale3D = RelativeScale;
    Result.Rotation = Other.Rotation * Rotation.Inverse();
    // Uses the rotation and scale already found: the translation is whatever remains after they
    // have carried this translation over, so Result.Rotation has to be set first.
    Result.Translation = Other.Translation - Result.Rotation.RotateVector(RelativeScale * Translation);
    return Result;
}

bool FTransform::Equals(const FTransform& Other, float Tolerance) const
{
    return RotationEquals(Other, Tolerance) && TranslationEquals(Other, Tolerance) && Scale3DEquals(Other, Tolerance);
}

FRotator FTransform::Rotator() const
{
    return Rotation.Rotator();
}

FMatrix FTransform::ToMatrixWithScale() const
{
    // Each row is where a unit axis ends up, scaled before it is stored, so a row vector times the
    // matrix gives the same point as TransformPosition.
    const FVector AxisX = Rotation.RotateVector(FVector::ForwardVector) * Scale3D.X;
    const FVector AxisY = Rotation.RotateVector(FVector::RightVector) * Scale3D.Y;
    const FVector AxisZ = Rotation.RotateVector(FVector::UpVector) * Scale3D.Z;
    return FMatrix(AxisX, AxisY, AxisZ, Translation);
}

FMatrix FTransform::ToMatrixNoScale() const
{
    // Matches TransformPositionNoScale; the rows keep unit length as long as Rotation is
    // normalized.
    return FMatrix(Rotation.RotateVector(FVector::ForwardVector), Rotation.RotateVector(FVector::RightVector),
                   Rotation.RotateVector(FVector::UpVector), Translation);
}
