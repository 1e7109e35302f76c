// A rotation, translation and 3-D scale: where a component sits relative to its parent. A point
// is scaled first, then rotated, then translated.
#pragma once

#include "Containers/UnrealString.h"
#include "CoreTypes.h"
#include "Math/Matrix.h"
#include "Math/Quat.h"
#include "Math/Rotator.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"

struct FTransform
{
    static const FTransform Identity;

    constexpr FTransform() : Rotation(FQuat::Identity), Translation(FVector::ZeroVector), Scale3D(FVector::OneVector) {}
    explicit constexpr FTransform(const FVector& InTranslation)
        : Rotation(FQuat::Identity), Translation(InTranslation), Scale3D(FVector::OneVector)
    {
    }
    explicit constexpr FTransform(const FQuat& InRotation)
        : Rotation(InRotation), Translation(FVector::ZeroVector), Scale3D(FVector::OneVector)
    {
    }
    explicit FTransform(const FRotator& InRotation);
    constexpr FTransform(const FQuat& InRotation, const FVector& InTranslation,
                         const FVector& InScale3D = FVector::OneVector)
        : Rotation(InRotation), Translation(InTranslation), Scale3D(InScale3D)
    {
    }
    FTransform(const FRotator& InRotation, const FVector& InTranslation, const FVector& InScale3D = FVector::OneVector);

    // A * B applies A first, then B: a child's relative transform times its parent's world
    // transform is the child's world transform.
    FTransform operator*(const FTransform& Other) const;
    FTransform& operator*=(const FTransform& Other);

    FVector TransformPosition(const FVector& V) const;
    FVector TransformPositionNoScale(const FVector& V) const;
    FVector TransformVector(const FVector& V) const;
    FVector TransformVectorNoScale(const FVector& V) const;
    FQuat TransformRotation(const FQuat& Q) const { return Rotation * Q; }

    // The exact inverses of the point and vector transforms; an axis whose scale is at most
    // SMALL_NUMBER in size collapses to 0 instead of dividing by it.
    FVector InverseTransformPosition(const FVector& V) const;
    FVector InverseTransformPositionNoScale(const FVector& V) const;
    FVector InverseTransformVector(const FVector& V) const;
    FVector InverseTransformVectorNoScale(const FVector& V) const;
    FQuat InverseTransformRotation(const FQuat& Q) const { return Rotation.Inverse() * Q; }

    // The transform that undoes this one: T * T.Inverse() is the identity. With every axis scale
    // at most SMALL_NUMBER in size the result is the identity; otherwise an axis that small
    // inverts to 0 and the others to 1/s. With non-uniform scale and a rotation the inverse is
    // only exact in this order, as a rotation-translation-scale cannot hold shear.
    FTransform Inverse() const;

    // This transform relative to Other: the result R satisfies R * Other == *this.
    FTransform GetRelativeTransform(const FTransform& Other) const;
    // Other relative to this transform: the result R satisfies *this * R == Other.
    FTransform GetRelativeTransformReverse(const FTransform& Other) const;

    bool Equals(const FTransform& Other, float Tolerance = KINDA_SMALL_NUMBER) const;
    bool RotationEquals(const FTransform& Other, float Tolerance = KINDA_SMALL_NUMBER) const
    {
        return Rotation.Equals(Other.Rotation, Tolerance);
    }
    bool TranslationEquals(const FTransform& Other, float Tolerance = KINDA_SMALL_NUMBER) const
    {
        return Translation.Equals(Other.Translation, Tolerance);
    }
    bool Scale3DEquals(const FTransform& Other, float Tolerance = KINDA_SMALL_NUMBER) const
    {
        return Scale3D.Equals(Other.Scale3D, Tolerance);
    }
    bool ContainsNaN() const { return Rotation.ContainsNaN() || Translation.ContainsNaN() || Scale3D.ContainsNaN(); }

    const FVector& GetLocation() const { return Translation; }
    void SetLocation(const FVector& InLocation) { Translation = InLocation; }
    const FVector& GetTranslation() const { return Translation; }
    void SetTranslation(const FVector& InTranslation) { Translation = InTranslation; }
    const FQuat& GetRotation() const { return Rotation; }
    void SetRotation(const FQuat& InRotation) { Rotation = InRotation; }
    const FVector& GetScale3D() const { return Scale3D; }
    void SetScale3D(const FVector& InScale3D) { Scale3D = InScale3D; }
    FRotator Rotator() const;
    void SetIdentity() { *this = FTransform(); }
    bool IsRotationNormalized() const { return Rotation.IsNormalized(); }
    void NormalizeRotation() { Rotation.Normalize(); }

    // 1/s per axis, or 0 for an axis whose scale is at most Tolerance in size.
    static FVector GetSafeScaleReciprocal(const FVector& InScale, float Tolerance = SMALL_NUMBER);

    // The matrix that maps points as TransformPosition does.
    FMatrix ToMatrixWithScale() const;
    FMatrix ToMatrixNoScale() const;

    // "X,Y,Z|Pitch,Yaw,Roll|SX,SY,SZ", each number "%f".
    FString ToString() const;

private:
    // The reflection of the core structures reads these members by offset.
    friend struct Z_Construct_UScriptStruct_FTransform_Statics;

    FQuat Rotation;
    FVector Translation;
    FVector Scale3D;
};

inline constexpr FTransform FTransform::Identity{};
