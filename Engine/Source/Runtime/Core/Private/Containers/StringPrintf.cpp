/*
 * Implements printf-style formatting over an array of arguments that carry their own type. The
 * formatter walks the format once, copies plain text, parses each conversion into a spec and takes
 * arguments strictly in order, with '*' widths and precisions drawing from the same sequence as
 * values. Because the kind of an argument is checked before it is used, a mismatch or a missing
 * argument puts a marker into the output instead of misreading memory. Integers, floats and text
 * each build a body first, and one shared padding step then fits it to the field width.
 */
#include "Containers/StringConv.h"
#include "Containers/UnrealString.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace
{
// Written in place of a conversion that cannot be carried out; formatting then goes on with the
// rest of the format.
constexpr const char16_t* BadFormat = u"<bad format>";

// Widths and precisions beyond this come from broken formats, not from layout; they are clamped so a stray
// "%999999999d" cannot exhaust memory.
constexpr int32 MaxFieldSize = 4096;

// One parsed conversion. Width is never negative, and a Precision of -1 means that none was given,
// which differs from an explicit zero.
struct FSpec
{
    bool bLeft = false;
    bool bPlus = false;
    bool bSpace = false;
    bool bAlternate = false;
    bool bZero = false;
    int32 Width = 0;
    int32 Precision = -1;
    TCHAR Conversion = 0;
};

// Good for a single Run, because neither Out nor NextArg is reset. It only borrows the argument
// array, which must outlive it.
class FFormatter
{
public:
    FFormatter(const FStringFormatArg* InArgs, int32 InNumArgs) : Args(InArgs), NumArgs(InNumArgs) {}

    std::u16string Run(const TCHAR* Format)
    {
        if (Format == nullptr)
        {
            return Out;
        }
        const TCHAR* Cursor = Format;
        while (*Cursor != 0)
        {
            if (*Cursor != u'%')
            {
                Out.push_back(*Cursor++);
                continue;
            }
            ++Cursor;
            // "%%" takes no argument and is recognised only when the two signs are adjacent.
            if (*Cursor == u'%')
            {
                Out.push_back(u'%');
                ++Cursor;
                continue;
            }
            FSpec Spec;
            if (!ParseSpec(Cursor, Spec))
            {
                Out.append(BadFormat);
                // Nothing sensible can follow a broken conversion at the end of the format.
                if (*Cursor == 0)
                {
                    // Stepping over the terminator would read past the end of the format.
                    break;
                }
                // The offending character is dropped along with the spec, so "%y!" gives the
                // marker followed by "!".
                ++Cursor;
                continue;
            }
            Convert(Spec);
        }
        return Out;
    }

private:
    const FStringFormatArg* Args;
    int32 NumArgs;
    int32 NextArg = 0;
    std::u16string Out;

    // NextArg stops at NumArgs, so once the arguments run out each further request returns null.
    const FStringFormatArg* TakeArg() { return NextArg < NumArgs ? &Args[NextArg++] : nullptr; }

    // Reads an integer argument for '*'; false when there is none.
    bool TakeIntArg(int32& OutValue)
    {
        // The argument counts as used even if its kind is wrong, so later conversions carry on
        // with the one after it.
        const FStringFormatArg* Arg = TakeArg();
        if (Arg == nullptr ||
            (Arg->Kind != FStringFormatArg::EKind::Signed && Arg->Kind != FStringFormatArg::EKind::Unsigned))
        {
            return false;
        }
        // An unsigned value is capped before the cast; a huge one could otherwise turn negative
        // and be taken for left alignment.
        const int64 Value = Arg->Kind == FStringFormatArg::EKind::Signed
                                ? Arg->Signed
                                : static_cast<int64>(std::min<uint64>(Arg->Unsigned, MaxFieldSize));
        OutValue = static_cast<int32>(std::clamp<int64>(Value, -MaxFieldSize, MaxFieldSize));
        return true;
    }

    // Leaves Cursor after the conversion character on success, or on the offending character on failure.
    bool ParseSpec(const TCHAR*& Cursor, FSpec& Spec)
    {
        // Flags may come in any order and may repeat. Leading zeros are used up here, so "%08d"
        // sets bZero and leaves 8 as the width.
        for (;; ++Cursor)
        {
            const TCHAR C = *Cursor;
            if (C == u'-')
            {
                Spec.bLeft = true;
            }
            else if (C == u'+')
            {
                Spec.bPlus = true;
            }
            else if (C == u' ')
            {
                Spec.bSpace = true;
            }
            else if (C == u'#')
            {
                Spec.bAlternate = true;
            }
            else if (C == u'0')
            {
                Spec.bZero = true;
            }
            else
            {
                break;
            }
        }

        if (*Cursor == u'*')
        {
            ++Cursor;
            int32 Width = 0;
            if (!TakeIntArg(Width))
            {
                return false;
            }
            if (Width < 0)
            {
                // As in C, a negative '*' width means left alignment: -5 becomes width 5 with
                // bLeft. The negation cannot overflow because TakeIntArg limits the value to
                // -4096.
                Spec.bLeft = true;
                Width = -Width;
            }
            Spec.Width = Width;
        }
        else
        {
            // Without digits this gives 0, which means no minimum width.
            Spec.Width = ReadNumber(Cursor);
        }

        if (*Cursor == u'.')
        {
            ++Cursor;
            if (*Cursor == u'*')
            {
                ++Cursor;
                int32 Precision = 0;
                if (!TakeIntArg(Precision))
                {
                    return false;
                }
                // As in C, a negative '*' precision counts as none given.
                Spec.Precision = Precision < 0 ? -1 : Precision;
            }
            else
            {
                // "%.f" is precision zero, as in C.
                Spec.Precision = ReadNumber(Cursor);
            }
        }

        // Length modifiers only describe C's argument passing; the argument's own type is already known.
        while (*Cursor == u'h' || *Cursor == u'l' || *Cursor == u'L' || *Cursor == u'z' || *Cursor == u'j' ||
               *Cursor == u't' || *Cursor == u'q')
        {
            ++Cursor;
        }
        // The tests run left to right and stop at the first mismatch, so a format that ends early
        // is not read past its terminator.
        if (Cursor[0] == u'I' && Cursor[1] == u'6' && Cursor[2] == u'4')
        {
            Cursor += 3;
        }

        const TCHAR C = *Cursor;
        switch (C)
        {
        case u'd':
        case u'i':
        case u'u':
        case u'x':
        case u'X':
        case u'o':
        case u'f':
        case u'F':
        case u'e':
        case u'E':
        case u'g':
        case u'G':
        case u'a':
        case u'A':
        case u'c':
        case u's':
        case u'S':
        case u'p':
            Spec.Conversion = C;
            ++Cursor;
            return true;
        default:
            // Cursor stays on the unknown character, which may be the terminator; Run checks for
            // that before it moves on.
            return false;
        }
    }

    static int32 ReadNumber(const TCHAR*& Cursor)
    {
        int32 Value = 0;
        while (*Cursor >= u'0' && *Cursor <= u'9')
        {
            // Clamping at every digit keeps the intermediate value at 40969 or less, so no number
            // of digits can overflow it, and the surplus digits are still consumed.
            Value = std::min(Value * 10 + (*Cursor - u'0'), MaxFieldSize);
            ++Cursor;
        }
        return Value;
    }

    // Width is a minimum, counted in UTF-16 units, and a longer body is never cut.
    // SignPrefixLength is the number of leading characters that must stay in front of zero
    // padding: "-42" in width 6 becomes "-00042". Left alignment overrides the zero flag.
    void Pad(const std::u16string& Body, const FSpec& Spec, SIZE_T SignPrefixLength, bool bAllowZeroPad)
    {
        const SIZE_T Width = static_cast<SIZE_T>(Spec.Width);
        if (Body.size() >= Width)
        {
            Out.append(Body);
            return;
        }
        const SIZE_T Fill = Width - Body.size();
        if (Spec.bLeft)
        {
            Out.append(Body);
            Out.append(Fill, u' ');
        }
        else if (Spec.bZero && bAllowZeroPad)
        {
            Out.append(Body, 0, SignPrefixLength);
            Out.append(Fill, u'0');
            Out.append(Body, SignPrefixLength, std::u16string::npos);
        }
        else
        {
            Out.append(Fill, u' ');
            Out.append(Body);
        }
    }

    void Convert(const FSpec& Spec)
    {
        // This branch must come before TakeArg, because ConvertTextual takes its own argument and
        // a second one would be lost.
        if (Spec.Conversion == u'c' || Spec.Conversion == u's' || Spec.Conversion == u'S' || Spec.Conversion == u'p')
        {
            ConvertTextual(Spec);
            return;
        }
        const FStringFormatArg* Arg = TakeArg();
        if (Arg == nullptr)
        {
            Out.append(BadFormat);
            return;
        }
        switch (Spec.Conversion)
        {
        case u'd':
        case u'i':
        case u'u':
        case u'x':
        case u'X':
        case u'o':
            // There is no conversion between integers and floats: "%d" with a floating-point
            // argument gives the marker.
            if (Arg->Kind != FStringFormatArg::EKind::Signed && Arg->Kind != FStringFormatArg::EKind::Unsigned)
            {
                Out.append(BadFormat);
                return;
            }
            FormatInteger(*Arg, Spec);
            return;
        default:
            // What remains here is the floating-point group, as ParseSpec lets no other letter
            // through.
            if (Arg->Kind != FStringFormatArg::EKind::Float)
            {
                Out.append(BadFormat);
                return;
            }
            FormatFloat(Arg->Float, Spec);
            return;
        }
    }

    void ConvertTextual(const FSpec& Spec)
    {
        const FStringFormatArg* Arg = TakeArg();
        if (Arg == nullptr)
        {
            Out.append(BadFormat);
            return;
        }
        std::u16string Body;
        if (Spec.Conversion == u'c')
        {
            if (Arg->Kind != FStringFormatArg::EKind::Signed && Arg->Kind != FStringFormatArg::EKind::Unsigned)
            {
                Out.append(BadFormat);
                return;
            }
            // Unsigned is read for signed arguments as well, so a negative one-byte character
            // arrives sign-extended. The mask brings it back to its byte: -23 becomes 0xE9.
            const uint32 CodePoint = static_cast<uint32>(Arg->Unsigned) & (Arg->IntSize == 1 ? 0xFFu : 0xFFFFFFFFu);
            if (CodePoint >= 0x10000 && CodePoint <= 0x10FFFF)
            {
                // A character past U+FFFF needs a surrogate pair in UTF-16; values above U+10FFFF
                // fall to the other branch and become U+FFFD.
                Body.push_back(static_cast<char16_t>(0xD800 + ((CodePoint - 0x10000) >> 10)));
                Body.push_back(static_cast<char16_t>(0xDC00 + ((CodePoint - 0x10000) & 0x3FF)));
            }
            else
            {
                Body.push_back(CodePoint <= 0xFFFF ? static_cast<char16_t>(CodePoint) : u'\xFFFD');
            }
        }
        else if (Spec.Conversion == u'p')
        {
            // Text arguments are accepted too, and their address is printed rather than their
            // contents.
            if (Arg->Kind != FStringFormatArg::EKind::Pointer && Arg->Kind != FStringFormatArg::EKind::WideText &&
                Arg->Kind != FStringFormatArg::EKind::Utf8Text)
            {
                Out.append(BadFormat);
                return;
            }
            if (Arg->Pointer == nullptr)
            {
                Body = u"(nil)";
            }
            else
            {
                // A 64-bit value has at most 16 hex digits, so the buffer cannot run out. to_chars
                // writes no terminator; Result.ptr marks the end.
                char Digits[32];
                const std::to_chars_result Result = std::to_chars(
                    Digits, Digits + sizeof(Digits), static_cast<uint64>(reinterpret_cast<UPTRINT>(Arg->Pointer)), 16);
                Body = u"0x";
                Body.append(Digits, Result.ptr);
            }
        }
        else
        {
            if (Arg->Kind == FStringFormatArg::EKind::WideText)
            {
                // The whole string is read before a precision shortens it, so it must be
                // zero-terminated even with "%.3s".
                Body = Arg->WideText != nullptr ? std::u16string(Arg->WideText) : std::u16string(u"(null)");
            }
            else if (Arg->Kind == FStringFormatArg::EKind::Utf8Text)
            {
                Body = Arg->Utf8Text != nullptr ? FUtf8Conv::Decode(Arg->Utf8Text) : std::u16string(u"(null)");
            }
            else if (Arg->Kind == FStringFormatArg::EKind::Pointer && Arg->Pointer == nullptr)
            {
                // An untyped null pointer is accepted for "%s", while any other untyped pointer is
                // refused because its character type is unknown.
                Body = u"(null)";
            }
            else
            {
                Out.append(BadFormat);
                return;
            }
            // The precision counts UTF-16 units after decoding, not the bytes of a UTF-8 argument.
            if (Spec.Precision >= 0 && Body.size() > static_cast<SIZE_T>(Spec.Precision))
            {
                Body.resize(static_cast<SIZE_T>(Spec.Precision));
            }
        }
        // The zero flag has no effect on text; padding is done with spaces.
        Pad(Body, Spec, 0, false);
    }

    void FormatInteger(const FStringFormatArg& Arg, const FSpec& Spec)
    {
        const bool bSignedConversion = Spec.Conversion == u'd' || Spec.Conversion == u'i';
        // The clamp keeps Bits between 8 and 64, so the shifts below stay in range. A full 64-bit
        // shift would be undefined, hence the separate case for the mask.
        const int32 Bits = std::clamp<int32>(Arg.IntSize, 1, 8) * 8;
        const uint64 Mask = Bits >= 64 ? ~0ull : ((1ull << Bits) - 1);

        // Reinterpret at the argument's own width, as C does for %u of a negative int or %d of a large unsigned.
        bool bNegative = false;
        uint64 Magnitude = 0;
        if (bSignedConversion)
        {
            int64 Value = Arg.Signed;
            // Only unsigned arguments narrower than 64 bits need their sign worked out by hand;
            // for the others Signed is used directly.
            if (Arg.Kind == FStringFormatArg::EKind::Unsigned && Bits < 64)
            {
                const uint64 Raw = Arg.Unsigned & Mask;
                const uint64 SignBit = 1ull << (Bits - 1);
                // A one-byte 200 printed with "%d" has its sign bit 128 set and becomes 200 - 255
                // - 1 = -56.
                Value = (Raw & SignBit) != 0 ? static_cast<int64>(Raw) - static_cast<int64>(Mask) - 1
                                             : static_cast<int64>(Raw);
            }
            bNegative = Value < 0;
            // Negating as unsigned also works for the smallest int64, whose magnitude of 2^63 does
            // not fit in an int64.
            Magnitude = bNegative ? 0 - static_cast<uint64>(Value) : static_cast<uint64>(Value);
        }
        else
        {
            // The mask removes sign extension above the argument's width, so a 32-bit -1 prints as
            // 4294967295 with "%u".
            Magnitude = Arg.Unsigned & Mask;
        }

        const int32 Base =
            (Spec.Conversion == u'x' || Spec.Conversion == u'X') ? 16 : (Spec.Conversion == u'o' ? 8 : 10);
        std::u16string Digits;
        // As in C, zero with an explicit precision of zero produces no digits.
        if (!(Magnitude == 0 && Spec.Precision == 0))
        {
            // The longest result is a 64-bit value in octal, 22 digits, so the conversion cannot
            // fail for lack of room.
            char Buffer[32];
            const std::to_chars_result Result = std::to_chars(Buffer, Buffer + sizeof(Buffer), Magnitude, Base);
            for (const char* Ptr = Buffer; Ptr != Result.ptr; ++Ptr)
            {
                const char C = Spec.Conversion == u'X' && *Ptr >= 'a' ? static_cast<char>(*Ptr - 'a' + 'A') : *Ptr;
                Digits.push_back(static_cast<char16_t>(C));
            }
        }
        if (Spec.Precision > 0 && Digits.size() < static_cast<SIZE_T>(Spec.Precision))
        {
            // Precision is a minimum number of digits and does not count the sign: "%.5d" of -42
            // gives "-00042".
            Digits.insert(0, static_cast<SIZE_T>(Spec.Precision) - Digits.size(), u'0');
        }
        // Runs after the precision step so that a zero added there is not doubled. "%#o" of 8
        // gives "010", and "%#.0o" of 0 still gives "0".
        if (Spec.bAlternate && Base == 8 && (Digits.empty() || Digits[0] != u'0'))
        {
            Digits.insert(0, 1, u'0');
        }

        std::u16string Prefix;
        if (bNegative)
        {
            Prefix = u"-";
        }
        else if (bSignedConversion && Spec.bPlus)
        {
            Prefix = u"+";
        }
        else if (bSignedConversion && Spec.bSpace)
        {
            Prefix = u" ";
        }
        // As in C, zero gets no hex prefix. A sign never precedes it, since signed conversions are
        // decimal.
        if (Spec.bAlternate && Base == 16 && Magnitude != 0)
        {
            Prefix += Spec.Conversion == u'X' ? u"0X" : u"0x";
        }
        // With a precision the zero flag is ignored, as in C.
        Pad(Prefix + Digits, Spec, Prefix.size(), Spec.Precision < 0);
    }

    void FormatFloat(double Value, const FSpec& Spec)
    {
        const TCHAR Conversion = Spec.Conversion;
        const bool bUpper = Conversion == u'F' || Conversion == u'E' || Conversion == u'G' || Conversion == u'A';
        const bool bFinite = std::isfinite(Value);
        // signbit also catches negative zero, which a comparison with 0 would miss, so -0.0 prints
        // as "-0.000000". The digits are made from the magnitude and the sign is put in front
        // later.
        const bool bNegative = std::signbit(Value);
        const double Magnitude = std::fabs(Value);

        std::string Digits;
        if (!bFinite)
        {
            // These stay lower case here; the pass for upper-case conversions turns them into
            // "NAN" and "INF".
            Digits = std::isnan(Value) ? "nan" : "inf";
        }
        else
        {
            std::chars_format Format = std::chars_format::fixed;
            // Six is C's default precision; hex without a precision does not use it.
            int32 Precision = Spec.Precision < 0 ? 6 : Spec.Precision;
            switch (Conversion)
            {
            case u'e':
            case u'E':
                Format = std::chars_format::scientific;
                break;
            case u'g':
            case u'G':
                Format = std::chars_format::general;
                break;
            case u'a':
            case u'A':
                Format = std::chars_format::hex;
                break;
            default:
                break;
            }
            // Fixed notation of the largest doubles needs 309 digits before the point.
            Digits.resize(static_cast<SIZE_T>(Precision) + 400);
            std::to_chars_result Result{};
            // Without a precision, hex output is the shortest exact form; passing the default of
            // six would round it.
            if (Format == std::chars_format::hex && Spec.Precision < 0)
            {
                Result = std::to_chars(Digits.data(), Digits.data() + Digits.size(), Magnitude, Format);
            }
            else
            {
                Result = std::to_chars(Digits.data(), Digits.data() + Digits.size(), Magnitude, Format, Precision);
            }
            if (Result.ec != std::errc())
            {
                Out.append(BadFormat);
                return;
            }
            // Cuts off the unused part of the buffer, which has to happen before the text is
            // searched or extended.
            Digits.resize(static_cast<SIZE_T>(Result.ptr - Digits.data()));
            if (Format == std::chars_format::hex)
            {
                // to_chars leaves out the "0x" that printf writes. Adding it before the upper-case
                // pass lets "%A" produce "0X".
                Digits.insert(0, "0x");
            }
            if (Spec.bAlternate && Digits.find('.') == std::string::npos && Format != std::chars_format::hex)
            {
                // The point belongs before an exponent: "%#.0e" of 3 turns "3e+00" into "3.e+00",
                // while "%#.0f" appends it and gives "3.".
                const SIZE_T Exponent = Digits.find('e');
                Digits.insert(Exponent == std::string::npos ? Digits.size() : Exponent, ".");
            }
        }
        if (bUpper)
        {
            for (char& C : Digits)
            {
                if (C >= 'a' && C <= 'z')
                {
                    C = static_cast<char>(C - 'a' + 'A');
                }
            }
        }

        std::u16string Body;
        if (bNegative)
        {
            Body = u"-";
        }
        else if (Spec.bPlus)
        {
            // As in C, the plus flag takes precedence over the space flag when both are given.
            Body = u"+";
        }
        else if (Spec.bSpace)
        {
            Body = u" ";
        }
        const SIZE_T SignLength = Body.size();
        Body.append(Digits.begin(), Digits.end());
        // Infinity and NaN are padded with spaces even under the zero flag. A finite -3.5 with
        // "%08.2f" has the body "-3.50" and becomes "-0003.50".
        Pad(Body, Spec, SignLength, bFinite);
    }
};
} // namespace

// A new formatter per call starts with empty output at the first argument. Args must hold at least
// NumArgs entries; a null Format gives an empty string.
FString FString::PrintfImpl(const TCHAR* Format, const FStringFormatArg* Args, int32 NumArgs)
{
    FFormatter Formatter(Args, NumArgs);
    return FString(Formatter.Run(Format));
}
