// A pair of 32-bit integers: pixel sizes and positions such as a viewport's width and height.
#pragma once

#include "Containers/UnrealString.h"
#include "CoreTypes.h"
#include "Math/UnrealMathUtility.h"

// Does componentwise int32 arithmetic on a pair, with += and -= changing the point in place and +,
// - and * returning a new one.
struct FIntPoint
{
    int32 X;
    int32 Y;

    // Only declared here because the struct is still incomplete inside its own body; the constexpr
    // definitions follow it.
    static const FIntPoint ZeroValue;
    static const FIntPoint NoneValue;

    constexpr FIntPoint() : X(0), Y(0) {}
    constexpr FIntPoint(int32 InX, int32 InY) : X(InX), Y(InY) {}
    // Explicit, so that Point + 5 doesn't compile by silently turning 5 into (5, 5).
    explicit constexpr FIntPoint(int32 InXY) : X(InXY), Y(InXY) {}

    constexpr bool operator==(const FIntPoint& Other) const { return X == Other.X && Y == Other.Y; }
    constexpr bool operator!=(const FIntPoint& Other) const { return !(*this == Other); }

    constexpr FIntPoint operator+(const FIntPoint& Other) const { return FIntPoint(X + Other.X, Y + Other.Y); }
    constexpr FIntPoint operator-(const FIntPoint& Other) const { return FIntPoint(X - Other.X, Y - Other.Y); }
    constexpr FIntPoint operator*(int32 Scale) const { return FIntPoint(X * Scale, Y * Scale); }

    FIntPoint& operator+=(const FIntPoint& Other)
    {
        X += Other.X;
        Y += Other.Y;
        return *this;
    }

    FIntPoint& operator-=(const FIntPoint& Other)
    {
        X -= Other.X;
        Y -= Other.Y;
        return *this;
    }

    // Compares signed values, not magnitudes: (-5, 2) gives 2.
    constexpr int32 GetMax() const { return FMath::Max(X, Y); }
    constexpr int32 GetMin() const { return FMath::Min(X, Y); }

    // Widened so that the square of any pair of int32 values fits.
    constexpr int64 SizeSquared() const
    {
        return static_cast<int64>(X) * static_cast<int64>(X) + static_cast<int64>(Y) * static_cast<int64>(Y);
    }
    // The root is taken in double and narrowed last, so a large sum isn't rounded to float first.
    float Size() const { return static_cast<float>(std::sqrt(static_cast<double>(SizeSquared()))); }

    // "X=%d Y=%d"
    FString ToString() const;
};

inline constexpr FIntPoint FIntPoint::ZeroValue(0, 0);
// An ordinary value, not a separate state: (0, 0) - (1, 1) compares equal to it.
inline constexpr FIntPoint FIntPoint::NoneValue(-1, -1);
