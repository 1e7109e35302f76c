// Scalar maths shared by every vector, rotation and matrix type: the FMath helpers and the engine's
// numeric constants. Floats are 32-bit throughout, as the game's data is.
#pragma once

#include "CoreTypes.h"

#include <cmath>
#include <cstdint>
#include <limits>

#define PI (3.1415926535897932f)
#define HALF_PI (1.57079632679489661923f)
#define INV_PI (0.31830988618f)
#define SMALL_NUMBER (1.e-8f)
#define KINDA_SMALL_NUMBER (1.e-4f)
#define BIG_NUMBER (3.4e+38f)
#define DELTA (0.00001f)
#define THRESH_QUAT_NORMALIZED (0.01f)
#define THRESH_VECTOR_NORMALIZED (0.01f)
#define WORLD_MAX (2097152.0f)

struct FMath
{
    template <typename T>
    static constexpr T Abs(const T A)
    {
        return (A >= T(0)) ? A : -A;
    }

    template <typename T>
    static constexpr T Max(const T A, const T B)
    {
        return (A >= B) ? A : B;
    }

    template <typename T>
    static constexpr T Min(const T A, const T B)
    {
        return (A <= B) ? A : B;
    }

    template <typename T>
    static constexpr T Max3(const T A, const T B, const T C)
    {
        return Max(Max(A, B), C);
    }

    template <typename T>
    static constexpr T Min3(const T A, const T B, const T C)
    {
        return Min(Min(A, B), C);
    }

    // A NaN input comes out as Max, so a clamped value is always inside the range.
    template <typename T>
    static constexpr T Clamp(const T X, const T MinValue, const T MaxValue)
    {
        return X < MinValue ? MinValue : (X < MaxValue ? X : MaxValue);
    }

    template <typename T>
    static constexpr T Square(const T A)
    {
        return A * A;
    }

    template <typename T>
    static constexpr T Sign(const T A)
    {
        return (A > T(0)) ? T(1) : ((A < T(0)) ? T(-1) : T(0));
    }

    template <typename T, typename U>
    static constexpr T Lerp(const T& A, const T& B, const U& Alpha)
    {
        return static_cast<T>(A + Alpha * (B - A));
    }

    static float Sqrt(float Value) { return std::sqrt(Value); }
    static float InvSqrt(float Value) { return 1.0f / std::sqrt(Value); }
    static float Sin(float Value) { return std::sin(Value); }
    static float Cos(float Value) { return std::cos(Value); }
    static float Tan(float Value) { return std::tan(Value); }
    static float Atan(float Value) { return std::atan(Value); }
    static float Atan2(float Y, float X) { return std::atan2(Y, X); }
    // Inputs a rounding step outside [-1, 1] are clamped instead of giving NaN.
    static float Asin(float Value) { return std::asin(Clamp(Value, -1.0f, 1.0f)); }
    static float Acos(float Value) { return std::acos(Clamp(Value, -1.0f, 1.0f)); }
    static float Exp(float Value) { return std::exp(Value); }
    static float Loge(float Value) { return std::log(Value); }
    static float Pow(float A, float B) { return std::pow(A, B); }

    static void SinCos(float* ScalarSin, float* ScalarCos, float Value)
    {
        *ScalarSin = std::sin(Value);
        *ScalarCos = std::cos(Value);
    }

    // A divisor this close to zero has no meaningful remainder; zero is returned instead of NaN.
    static float Fmod(float X, float Y)
    {
        if (Abs(Y) <= SMALL_NUMBER)
        {
            return 0.0f;
        }
        return std::fmod(X, Y);
    }

    static float FloorToFloat(float Value) { return std::floor(Value); }
    static float CeilToFloat(float Value) { return std::ceil(Value); }
    static float TruncToFloat(float Value) { return std::trunc(Value); }
    static float RoundToFloat(float Value) { return std::floor(Value + 0.5f); }
    static float Frac(float Value) { return Value - std::floor(Value); }
    static float Fractional(float Value) { return Value - std::trunc(Value); }

    // The integer conversions saturate at the int32 range and give 0 for NaN, so no value read
    // from outside can reach the undefined float-to-integer conversion.
    static int32 TruncToInt(float Value) { return SaturateToInt(std::trunc(static_cast<double>(Value))); }
    static int32 FloorToInt(float Value) { return SaturateToInt(std::floor(static_cast<double>(Value))); }
    static int32 CeilToInt(float Value) { return SaturateToInt(std::ceil(static_cast<double>(Value))); }
    // Halves round up, towards positive infinity.
    static int32 RoundToInt(float Value) { return SaturateToInt(std::floor(static_cast<double>(Value) + 0.5)); }

    static bool IsNaN(float Value) { return std::isnan(Value); }
    static bool IsFinite(float Value) { return std::isfinite(Value); }

    static constexpr bool IsNearlyEqual(float A, float B, float ErrorTolerance = SMALL_NUMBER)
    {
        return Abs(A - B) <= ErrorTolerance;
    }

    static constexpr bool IsNearlyZero(float Value, float ErrorTolerance = SMALL_NUMBER)
    {
        return Abs(Value) <= ErrorTolerance;
    }

    static constexpr float DegreesToRadians(float Degrees) { return Degrees * (PI / 180.0f); }
    static constexpr float RadiansToDegrees(float Radians) { return Radians * (180.0f / PI); }

    // Moves Current towards Target by a share of the distance proportional to DeltaTime; a
    // non-positive speed jumps straight to the target.
    static float FInterpTo(float Current, float Target, float DeltaTime, float InterpSpeed)
    {
        if (InterpSpeed <= 0.0f)
        {
            return Target;
        }
        const float Dist = Target - Current;
        if (Square(Dist) < SMALL_NUMBER)
        {
            return Target;
        }
        return Current + Dist * Clamp(DeltaTime * InterpSpeed, 0.0f, 1.0f);
    }

    // Brings an angle in degrees into [-180, 180].
    static float UnwindDegrees(float A);
    // Brings an angle in radians into [-PI, PI].
    static float UnwindRadians(float A);

    // Brings the angle into (-180, 180] and then limits it to the arc from Min to Max, walking
    // anticlockwise (an arc with Min above Max wraps through 180). An arc of 360 degrees or more
    // admits every angle, which is then only normalised.
    static float ClampAngle(float AngleDegrees, float MinAngleDegrees, float MaxAngleDegrees);

private:
    static int32 SaturateToInt(double Value)
    {
        if (std::isnan(Value))
        {
            return 0;
        }
        if (Value <= static_cast<double>(std::numeric_limits<int32>::min()))
        {
            return std::numeric_limits<int32>::min();
        }
        if (Value >= static_cast<double>(std::numeric_limits<int32>::max()))
        {
            return std::numeric_limits<int32>::max();
        }
        return static_cast<int32>(Value);
    }
};
