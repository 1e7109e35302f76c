// The text forms of the maths types, and the parser that reads the labelled ones back.
#include "Containers/UnrealString.h"
#include "Math/Color.h"
#include "Math/IntPoint.h"
#include "Math/Matrix.h"
#include "Math/Quat.h"
#include "Math/Rotator.h"
#include "Math/Transform.h"
#include "Math/Vector.h"
#include "Math/Vector2D.h"
#include "Math/Vector4.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace
{
bool IsBlank(TCHAR C)
{
    return C == TEXT(' ') || C == TEXT('\t') || C == TEXT('\r') || C == TEXT('\n');
}

// Reads "L1=<number> L2=<number> ..." with the labels in the given order, separated by blanks,
// with blanks allowed around the whole. Every number must be a finite float; anything else,
// including trailing text, fails without writing to Out.
template <SIZE_T Count>
bool ParseLabelledFloats(const FString& Text, const char (&Labels)[Count], float (&Out)[Count])
{
    const TCHAR* Cursor = *Text;
    const TCHAR* const End = Cursor + Text.Len();
    // Numbers wait here until the whole text has passed, so a bad last field can't leave Out half
    // filled.
    float Values[Count];

    for (SIZE_T Index = 0; Index < Count; ++Index)
    {
        const TCHAR* const BeforeBlanks = Cursor;
        while (Cursor < End && IsBlank(*Cursor))
        {
            ++Cursor;
        }
        // The number loop below stops only at a blank or the end, so having no blank here means
        // the text ran out early, as "X=1" does when Y is still due.
        if (Index > 0 && Cursor == BeforeBlanks)
        {
            return false;
        }
        // The length test comes first, so neither character is read past the end. Labels are case
        // sensitive and must touch the equals sign: "x=1" and "X =1" both fail.
        if (End - Cursor < 2 || Cursor[0] != static_cast<TCHAR>(Labels[Index]) || Cursor[1] != TEXT('='))
        {
            return false;
        }
        Cursor += 2;

        // The number is copied into a narrow buffer for from_chars, which ignores the C locale.
        char Number[64];
        int32 Length = 0;
        // from_chars rejects a leading plus, so it is skipped here and "X=+5" reads as 5.
        if (Cursor < End && *Cursor == TEXT('+'))
        {
            ++Cursor;
        }
        while (Cursor < End && !IsBlank(*Cursor))
        {
            const TCHAR C = *Cursor;
            // Rejecting characters beyond ASCII keeps the narrowing cast below from turning them
            // into something that looks like a digit. A number may fill all 64 places; the 65th
            // character fails.
            if (C > 0x7F || Length >= static_cast<int32>(sizeof(Number)))
            {
                return false;
            }
            Number[Length++] = static_cast<char>(C);
            ++Cursor;
        }
        float Value = 0.0f;
        const std::from_chars_result Parsed = std::from_chars(Number, Number + Length, Value);
        // The end pointer check catches partly read numbers such as "1.5abc" or "1Y=2". from_chars
        // accepts "inf" and "nan", so the finite test is needed too, and a value too large for
        // float arrives as an error code.
        if (Length == 0 || Parsed.ec != std::errc() || Parsed.ptr != Number + Length || !std::isfinite(Value))
        {
            return false;
        }
        Values[Index] = Value;
    }

    while (Cursor < End && IsBlank(*Cursor))
    {
        ++Cursor;
    }
    // Something is left when there are more fields than labels, as in "X=1 Y=2 Z=3" read with two
    // labels.
    if (Cursor != End)
    {
        return false;
    }
    for (SIZE_T Index = 0; Index < Count; ++Index)
    {
        Out[Index] = Values[Index];
    }
    return true;
}
} // namespace

FString FIntPoint::ToString() const
{
    return FString::Printf(TEXT("X=%d Y=%d"), X, Y);
}

FString FVector2D::ToString() const
{
    // Three decimals make the text lossy: 1.23456 prints as 1.235, and InitFromString reads back
    // 1.235.
    return FString::Printf(TEXT("X=%3.3f Y=%3.3f"), X, Y);
}

// "X=1.000 Y=2.500" sets X to 1 and Y to 2.5. On failure both members keep their old values.
bool FVector2D::InitFromString(const FString& InSourceString)
{
    float Values[2];
    if (!ParseLabelledFloats(InSourceString, {'X', 'Y'}, Values))
    {
        return false;
    }
    X = Values[0];
    Y = Values[1];
    return true;
}

FString FVector::ToString() const
{
    return FString::Printf(TEXT("X=%3.3f Y=%3.3f Z=%3.3f"), X, Y, Z);
}

bool FVector::InitFromString(const FString& InSourceString)
{
    float Values[3];
    if (!ParseLabelledFloats(InSourceString, {'X', 'Y', 'Z'}, Values))
    {
        return false;
    }
    X = Values[0];
    Y = Values[1];
    Z = Values[2];
    return true;
}

FString FVector4::ToString() const
{
    return FString::Printf(TEXT("X=%3.3f Y=%3.3f Z=%3.3f W=%3.3f"), X, Y, Z, W);
}

// Angles print in degrees, and Y stands for yaw here, not for a coordinate.
FString FRotator::ToString() const
{
    return FString::Printf(TEXT("P=%f Y=%f R=%f"), Pitch, Yaw, Roll);
}

// Angles are stored as read, without wrapping, so "P=450 Y=0 R=0" leaves Pitch at 450.
bool FRotator::InitFromString(const FString& InSourceString)
{
    float Values[3];
    if (!ParseLabelledFloats(InSourceString, {'P', 'Y', 'R'}, Values))
    {
        return false;
    }
    Pitch = Values[0];
    Yaw = Values[1];
    Roll = Values[2];
    return true;
}

// Components of a unit quaternion lie within -1 to 1, so the three decimals used for vectors would
// lose visible amounts of angle.
FString FQuat::ToString() const
{
    return FString::Printf(TEXT("X=%.9f Y=%.9f Z=%.9f W=%.9f"), X, Y, Z, W);
}

// Three groups split by bars: translation, then pitch, yaw and roll in degrees, then scale. With
// no labels, ParseLabelledFloats can't read this form.
FString FTransform::ToString() const
{
    const FRotator R = Rotator();
    return FString::Printf(TEXT("%f,%f,%f|%f,%f,%f|%f,%f,%f"), Translation.X, Translation.Y, Translation.Z, R.Pitch,
                           R.Yaw, R.Roll, Scale3D.X, Scale3D.Y, Scale3D.Z);
}

FString FMatrix::ToString() const
{
    FString Result;
    for (int32 Row = 0; Row < 4; ++Row)
    {
        Result.Appendf(TEXT("%s[%f %f %f %f]"), Row > 0 ? TEXT(" ") : TEXT(""), M[Row][0], M[Row][1], M[Row][2],
                       M[Row][3]);
    }
    return Result;
}

FString FLinearColor::ToString() const
{
    // The parenthesis and commas set this apart from the labelled vector form; ParseLabelledFloats
    // would stop at the first character.
    return FString::Printf(TEXT("(R=%f,G=%f,B=%f,A=%f)"), R, G, B, A);
}

FString FColor::ToString() const
{
    // Widened as a C variadic call would promote them, so each channel prints as 0 to 255.
    return FString::Printf(TEXT("(R=%d,G=%d,B=%d,A=%d)"), int32(R), int32(G), int32(B), int32(A));
}
