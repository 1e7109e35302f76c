// An orientation as Pitch (about Y, nose up), Yaw (about Z, turning right) and Roll (about X), in
// degrees. Arithmetic is plain component arithmetic and never normalises; callers that need a
// canonical range ask for it.
#pragma once

#include "Containers/UnrealString.h"
#include "CoreTypes.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"

struct FQuat;

struct FRotator
{
    float Pitch;
    float Yaw;
    float Roll;

    static const FRotator ZeroRotator;

    constexpr FRotator() : Pitch(0.0f), Yaw(0.0f), Roll(0.0f) {}
    explicit constexpr FRotator(float InF) : Pitch(InF), Yaw(InF), Roll(InF) {}
    constexpr FRotator(float InPitch, float InYaw, float InRoll) : Pitch(InPitch), Yaw(InYaw), Roll(InRoll) {}
    explicit FRotator(const FQuat& Quat);

    constexpr FRotator operator+(const FRotator& R) const
    {
        return FRotator(Pitch + R.Pitch, Yaw + R.Yaw, Roll + R.Roll);
    }
    constexpr FRotator operator-(const FRotator& R) const
    {
        return FRotator(Pitch - R.Pitch, Yaw - R.Yaw, Roll - R.Roll);
    }
    constexpr FRotator operator*(float Scale) const { return FRotator(Pitch * Scale, Yaw * Scale, Roll * Scale); }

    FRotator& operator+=(const FRotator& R)
    {
        Pitch += R.Pitch;
        Yaw += R.Yaw;
        Roll += R.Roll;
        return *this;
    }

    FRotator& operator-=(const FRotator& R)
    {
        Pitch -= R.Pitch;
        Yaw -= R.Yaw;
        Roll -= R.Roll;
        return *this;
    }

    FRotator& operator*=(float Scale)
    {
        Pitch *= Scale;
        Yaw *= Scale;
        Roll *= Scale;
        return *this;
    }

    // Exact comparison of the stored angles: 0 and 360 differ here but are Equals.
    constexpr bool operator==(const FRotator& R) const { return Pitch == R.Pitch && Yaw == R.Yaw && Roll == R.Roll; }
    constexpr bool operator!=(const FRotator& R) const { return !(*this == R); }

    FRotator& Add(float DeltaPitch, float DeltaYaw, float DeltaRoll)
    {
        Pitch += DeltaPitch;
        Yaw += DeltaYaw;
        Roll += DeltaRoll;
        return *this;
    }

    // Angles compare the short way round, so 359.99 equals 0 within a tolerance of 0.01.
    bool Equals(const FRotator& R, float Tolerance = KINDA_SMALL_NUMBER) const;
    bool IsNearlyZero(float Tolerance = KINDA_SMALL_NUMBER) const;
    // True when every angle is a whole number of turns.
    bool IsZero() const;
    bool ContainsNaN() const;

    // The unit vector the forward axis points along.
    FVector Vector() const;
    FQuat Quaternion() const;
    FVector Euler() const { return FVector(Roll, Pitch, Yaw); }

    FVector RotateVector(const FVector& V) const;
    FVector UnrotateVector(const FVector& V) const;
    FRotator GetInverse() const;

    // Every angle in (-180, 180].
    FRotator GetNormalized() const;
    // Every angle in [0, 360).
    FRotator GetDenormalized() const;
    void Normalize();

    // Brings an angle into [0, 360). -0 comes out as +0.
    static float ClampAxis(float Angle);
    // Brings an angle into (-180, 180].
    static float NormalizeAxis(float Angle);

    // Fixed-point forms for replication: whole turns are dropped, the rest quantised to the type.
    static uint8 CompressAxisToByte(float Angle);
    static float DecompressAxisFromByte(uint8 Angle);
    static uint16 CompressAxisToShort(float Angle);
    static float DecompressAxisFromShort(uint16 Angle);

    // "P=%f Y=%f R=%f"
    FString ToString() const;
    // Reads the ToString form; on malformed or non-finite text returns false and leaves the
    // rotator unchanged.
    bool InitFromString(const FString& InSourceString);
};

inline constexpr FRotator FRotator::ZeroRotator(0.0f, 0.0f, 0.0f);
