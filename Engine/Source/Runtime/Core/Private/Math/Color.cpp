/*
 * Converts between 8-bit and linear float colours. R, G and B pass through the sRGB curve, unless
 * ToFColor is told not to encode, while alpha is only scaled.
 */
#include "Math/Color.h"

#include <cmath>

namespace
{
float DecodeSRGB(uint8 Channel)
{
    const float C = Channel / 255.0f;
    return C <= 0.04045f ? C / 12.92f : std::pow((C + 0.055f) / 1.055f, 2.4f);
}

float EncodeSRGB(float Linear)
{
    // The cutoff mirrors the one in DecodeSRGB: 0.04045 / 12.92 is about 0.0031308.
    return Linear <= 0.0031308f ? Linear * 12.92f : 1.055f * std::pow(Linear, 1.0f / 2.4f) - 0.055f;
}

// Truncates: 0.5 gives 127.9995 and so 127, and 1.0 gives 255.
uint8 Quantize(float Unit)
{
    // 255.999 rather than 255 gives every one of the 256 steps an equal share of [0, 1].
    return static_cast<uint8>(FMath::Clamp(FMath::TruncToInt(Unit * 255.999f), 0, 255));
}
} // namespace

FLinearColor::FLinearColor(const FColor& Color)
    : R(DecodeSRGB(Color.R)), G(DecodeSRGB(Color.G)), B(DecodeSRGB(Color.B)), A(Color.A / 255.0f)
{
}

FColor FLinearColor::ToFColor(bool bSRGB) const
{
    const FLinearColor Clamped = GetClamped();
    if (bSRGB)
    {
        return FColor(Quantize(EncodeSRGB(Clamped.R)), Quantize(EncodeSRGB(Clamped.G)), Quantize(EncodeSRGB(Clamped.B)),
                      Quantize(Clamped.A));
    }
    return FColor(Quantize(Clamped.R), Quantize(Clamped.G), Quantize(Clamped.B), Quantize(Clamped.A));
}
