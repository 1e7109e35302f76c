// Colours: FLinearColor holds linear floating-point channels (render-target clear colours);
// FColor holds 8-bit sRGB channels, stored B, G, R, A so that it reads as one ARGB word.
#pragma once

#include "Containers/UnrealString.h"
#include "CoreTypes.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"

// Represents colours in two forms and converts between them: float channels for arithmetic, and
// four bytes for compact storage and packed words. FLinearColor's arithmetic lets channels leave
// the 0 to 1 range; clamping happens on request in GetClamped, or in ToFColor on the way to bytes.
// Going back, the FLinearColor constructor decodes sRGB while ReinterpretAsLinear only rescales.
// FColor is declared ahead because FLinearColor names it before its definition.
struct FColor;

struct FLinearColor
{
    float R;
    float G;
    float B;
    float A;

    // Only declared here, since the type is still incomplete inside its own body; the constexpr
    // definitions follow the struct.
    static const FLinearColor White;
    static const FLinearColor Gray;
    static const FLinearColor Black;
    static const FLinearColor Transparent;
    static const FLinearColor Red;
    static const FLinearColor Green;
    static const FLinearColor Blue;
    static const FLinearColor Yellow;

    // Alpha is zero as well, so a default colour equals Transparent, not Black. The constructor
    // taking three channels gives alpha 1.
    constexpr FLinearColor() : R(0.0f), G(0.0f), B(0.0f), A(0.0f) {}
    constexpr FLinearColor(float InR, float InG, float InB, float InA = 1.0f) : R(InR), G(InG), B(InB), A(InA) {}
    explicit constexpr FLinearColor(const FVector& V) : R(V.X), G(V.Y), B(V.Z), A(1.0f) {}
    // Decodes the sRGB channels; alpha is linear.
    explicit FLinearColor(const FColor& Color);

    // Alpha takes part like the other channels: adding two opaque colours gives alpha 2, and
    // subtracting them gives alpha 0.
    constexpr FLinearColor operator+(const FLinearColor& C) const
    {
        return FLinearColor(R + C.R, G + C.G, B + C.B, A + C.A);
    }
    constexpr FLinearColor operator-(const FLinearColor& C) const
    {
        return FLinearColor(R - C.R, G - C.G, B - C.B, A - C.A);
    }
    constexpr FLinearColor operator*(const FLinearColor& C) const
    {
        return FLinearColor(R * C.R, G * C.G, B * C.B, A * C.A);
    }
    // Scales alpha too, so White * 0.5f is (0.5, 0.5, 0.5, 0.5) and differs from Gray, whose alpha
    // is 1.
    constexpr FLinearColor operator*(float Scalar) const
    {
        return FLinearColor(R * Scalar, G * Scalar, B * Scalar, A * Scalar);
    }

    // Exact float comparison; use Equals for computed colours, where rounding can make
    // equal-looking results differ.
    constexpr bool operator==(const FLinearColor& C) const { return R == C.R && G == C.G && B == C.B && A == C.A; }
    constexpr bool operator!=(const FLinearColor& C) const { return !(*this == C); }

    // The tolerance applies to each channel separately and is inclusive; the differences are not
    // summed.
    constexpr bool Equals(const FLinearColor& C, float Tolerance = KINDA_SMALL_NUMBER) const
    {
        return FMath::Abs(R - C.R) <= Tolerance && FMath::Abs(G - C.G) <= Tolerance &&
               FMath::Abs(B - C.B) <= Tolerance && FMath::Abs(A - C.A) <= Tolerance;
    }

    // Alpha is clamped to the same range: with the defaults, (2, -1, 0.5, 1) becomes (1, 0, 0.5,
    // 1).
    constexpr FLinearColor GetClamped(float InMin = 0.0f, float InMax = 1.0f) const
    {
        return FLinearColor(FMath::Clamp(R, InMin, InMax), FMath::Clamp(G, InMin, InMax), FMath::Clamp(B, InMin, InMax),
                            FMath::Clamp(A, InMin, InMax));
    }

    // Channels are clamped to [0, 1] first; with bSRGB the colour channels are encoded to sRGB.
    FColor ToFColor(bool bSRGB) const;

    // "(R=%f,G=%f,B=%f,A=%f)"
    FString ToString() const;
};

// Being inline, these definitions can sit in a header included by many source files and still name
// one object each.
inline constexpr FLinearColor FLinearColor::White(1.0f, 1.0f, 1.0f, 1.0f);
inline constexpr FLinearColor FLinearColor::Gray(0.5f, 0.5f, 0.5f, 1.0f);
inline constexpr FLinearColor FLinearColor::Black(0.0f, 0.0f, 0.0f, 1.0f);
inline constexpr FLinearColor FLinearColor::Transparent(0.0f, 0.0f, 0.0f, 0.0f);
inline constexpr FLinearColor FLinearColor::Red(1.0f, 0.0f, 0.0f, 1.0f);
inline constexpr FLinearColor FLinearColor::Green(0.0f, 1.0f, 0.0f, 1.0f);
inline constexpr FLinearColor FLinearColor::Blue(0.0f, 0.0f, 1.0f, 1.0f);
inline constexpr FLinearColor FLinearColor::Yellow(1.0f, 1.0f, 0.0f, 1.0f);

constexpr FLinearColor operator*(float Scalar, const FLinearColor& Color)
{
    return Color * Scalar;
}

struct FColor
{
    // The order of these four members is the memory layout. On a little-endian machine the bytes
    // read as 0xAARRGGBB, so reordering them would break code that treats the colour as one word.
    uint8 B;
    uint8 G;
    uint8 R;
    uint8 A;

    static const FColor White;
    static const FColor Black;
    static const FColor Transparent;
    static const FColor Red;
    static const FColor Green;
    static const FColor Blue;
    static const FColor Yellow;
    static const FColor Cyan;
    static const FColor Magenta;

    constexpr FColor() : B(0), G(0), R(0), A(0) {}
    // Arguments come in R, G, B, A order although blue is stored first; the initialiser list
    // follows the storage order.
    constexpr FColor(uint8 InR, uint8 InG, uint8 InB, uint8 InA = 255) : B(InB), G(InG), R(InR), A(InA) {}
    // From a packed 0xAARRGGBB word.
    explicit constexpr FColor(uint32 InColor)
        : B(static_cast<uint8>(InColor & 0xFF)), G(static_cast<uint8>((InColor >> 8) & 0xFF)),
          R(static_cast<uint8>((InColor >> 16) & 0xFF)), A(static_cast<uint8>((InColor >> 24) & 0xFF))
    {
    }

    constexpr bool operator==(const FColor& C) const { return R == C.R && G == C.G && B == C.B && A == C.A; }
    constexpr bool operator!=(const FColor& C) const { return !(*this == C); }

    // The colour as one 0xAARRGGBB word.
    constexpr uint32 DWColor() const
    {
        // Each channel is widened before the shift, because a uint8 would promote to int and an
        // alpha of 255 shifted by 24 does not fit there. Red gives 0xFFFF0000, and the uint32
        // constructor reverses this.
        return (static_cast<uint32>(A) << 24) | (static_cast<uint32>(R) << 16) | (static_cast<uint32>(G) << 8) |
               static_cast<uint32>(B);
    }
    constexpr uint32 ToPackedARGB() const { return DWColor(); }

    // Each channel divided by 255, with no sRGB decoding.
    constexpr FLinearColor ReinterpretAsLinear() const
    {
        // A channel of 128 becomes about 0.502 here, whereas decoding it as sRGB would give about
        // 0.216.
        return FLinearColor(R / 255.0f, G / 255.0f, B / 255.0f, A / 255.0f);
    }

    // "(R=%d,G=%d,B=%d,A=%d)"
    FString ToString() const;
};

inline constexpr FColor FColor::White(255, 255, 255, 255);
inline constexpr FColor FColor::Black(0, 0, 0, 255);
inline constexpr FColor FColor::Transparent(0, 0, 0, 0);
inline constexpr FColor FColor::Red(255, 0, 0, 255);
inline constexpr FColor FColor::Green(0, 255, 0, 255);
inline constexpr FColor FColor::Blue(0, 0, 255, 255);
inline constexpr FColor FColor::Yellow(255, 255, 0, 255);
inline constexpr FColor FColor::Cyan(0, 255, 255, 255);
inline constexpr FColor FColor::Magenta(255, 0, 255, 255);
