/*
 * Pins down how 8-bit and floating-point colours are stored, combined and converted into each
 * other. The layout tests fix byte order and named constants. The conversion tests then compare
 * whole FColor results, first for chosen linear inputs and then as a round trip over the 256 byte
 * levels.
 */
#include "Math/Color.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
TEST(FColorLayout, StoresBlueGreenRedAlpha)
{
    // Four different values make a swapped channel visible. The packed word 0x44112233 holds alpha
    // in its top byte and blue in its lowest, so little-endian memory reads 33 22 11 44.
    const FColor C(0x11, 0x22, 0x33, 0x44);
    uint8 Bytes[4];
    static_assert(sizeof(FColor) == 4);
    std::memcpy(Bytes, &C, sizeof(Bytes));
    EXPECT_EQ(Bytes[0], 0x33);
    EXPECT_EQ(Bytes[1], 0x22);
    EXPECT_EQ(Bytes[2], 0x11);
    EXPECT_EQ(Bytes[3], 0x44);
    EXPECT_EQ(C.DWColor(), 0x44112233u);
    EXPECT_EQ(FColor(0x44112233u), C);
}

struct FNamedColorCase
{
    const char* Name;
    FColor Color;
    uint8 R, G, B, A;
};

TEST(FColorLayout, NamedColours)
{
    const FNamedColorCase Cases[] = {
        {"Green", FColor::Green, 0, 255, 0, 255}, {"Red", FColor::Red, 255, 0, 0, 255},
        {"Blue", FColor::Blue, 0, 0, 255, 255},   {"White", FColor::White, 255, 255, 255, 255},
        {"Black", FColor::Black, 0, 0, 0, 255},   {"Transparent", FColor::Transparent, 0, 0, 0, 0},
        {"Default", FColor(), 0, 0, 0, 0},        {"Opaque by default", FColor(1, 2, 3), 1, 2, 3, 255},
    };
    for (const FNamedColorCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        EXPECT_EQ(Case.Color.R, Case.R);
        EXPECT_EQ(Case.Color.G, Case.G);
        EXPECT_EQ(Case.Color.B, Case.B);
        EXPECT_EQ(Case.Color.A, Case.A);
    }
}

TEST(FLinearColorBasics, ConstantsAndArithmetic)
{
    EXPECT_EQ(FLinearColor::Transparent, FLinearColor(0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(FLinearColor(), FLinearColor::Transparent);
    EXPECT_EQ(FLinearColor::Black, FLinearColor(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(FLinearColor::Green, FLinearColor(0.0f, 1.0f, 0.0f));
    // Arithmetic includes alpha and does not clamp: adding two opaque colours gives alpha 2.
    EXPECT_EQ(FLinearColor::White * 0.5f, FLinearColor(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(FLinearColor::Red + FLinearColor::Blue, FLinearColor(1.0f, 0.0f, 1.0f, 2.0f));
    EXPECT_EQ(FLinearColor(2.0f, -1.0f, 0.5f, 7.0f).GetClamped(), FLinearColor(1.0f, 0.0f, 0.5f, 1.0f));
    EXPECT_TRUE(FLinearColor(0.5f, 0.5f, 0.5f).Equals(FLinearColor(0.50005f, 0.5f, 0.5f)));
}

struct FQuantiseCase
{
    FLinearColor Linear;
    bool bSRGB;
    FColor Expected;
};

TEST(FLinearColorConversion, ClampsAndQuantises)
{
    // Linear 0.25 * 255 is 63.75 and must give 63, so rounding to nearest would fail. In the sRGB
    // row alpha 0.5 still gives 127, because the curve leaves alpha alone.
    const FQuantiseCase Cases[] = {
        {FLinearColor(0.0f, 1.0f, 0.0f, 1.0f), false, FColor(0, 255, 0, 255)},
        {FLinearColor(0.5f, 0.25f, 1.0f, 0.0f), false, FColor(127, 63, 255, 0)},
        {FLinearColor(-1.0f, 2.0f, 0.0f, 1.0f), false, FColor(0, 255, 0, 255)},
        // sRGB lifts mid greys: linear 0.5 encodes to about 0.735.
        {FLinearColor(0.5f, 0.0f, 1.0f, 0.5f), true, FColor(188, 0, 255, 127)},
    };
    for (const FQuantiseCase& Case : Cases)
    {
        EXPECT_EQ(Case.Linear.ToFColor(Case.bSRGB), Case.Expected) << Case.Linear.ToString().ToUtf8();
    }
}

TEST(FLinearColorConversion, SRGBRoundTripsEveryLevel)
{
    // The counter is wider than a byte, since a uint8 would wrap from 255 to 0 and never end the
    // loop.
    for (int32 Level = 0; Level < 256; ++Level)
    {
        const uint8 L = static_cast<uint8>(Level);
        const FColor Original(L, L, L, L);
        EXPECT_EQ(FLinearColor(Original).ToFColor(true), Original) << Level;
        EXPECT_EQ(Original.ReinterpretAsLinear().ToFColor(false), Original) << Level;
    }
}
} // namespace
