/*
 * Converts text between UTF-16 and UTF-8 without ever failing outright: what cannot be converted
 * becomes '?' when encoding and U+FFFD when decoding. Decode and DecodeStrict share one decoding
 * loop, which also reports whether it had to replace something; the first ignores that report and
 * the second turns it into a failure. The converter classes at the end run the same functions once
 * in their constructors and keep the result in their own buffer.
 */
#include "Containers/StringConv.h"

#include <cstring>

namespace
{
// Expects a scalar value of at most U+10FFFF and does not check it; the decoder's byte ranges
// guarantee that.
void AppendCodePoint(std::u16string& Out, uint32 CodePoint)
{
    if (CodePoint < 0x10000)
    {
        Out.push_back(static_cast<char16_t>(CodePoint));
    }
    else
    {
        // U+1F600 leaves 0xF600, whose upper ten bits 0x3D give 0xD83D and whose lower ten bits
        // 0x200 give 0xDE00.
        CodePoint -= 0x10000;
        Out.push_back(static_cast<char16_t>(0xD800 + (CodePoint >> 10)));
        Out.push_back(static_cast<char16_t>(0xDC00 + (CodePoint & 0x3FF)));
    }
}

bool IsHighSurrogate(uint32 Unit)
{
    return Unit >= 0xD800 && Unit <= 0xDBFF;
}
bool IsLowSurrogate(uint32 Unit)
{
    return Unit >= 0xDC00 && Unit <= 0xDFFF;
}
} // namespace

std::string FUtf8Conv::Encode(std::u16string_view Text)
{
    std::string Out;
    Out.reserve(Text.size());
    const SIZE_T Count = Text.size();
    for (SIZE_T Index = 0; Index < Count; ++Index)
    {
        uint32 CodePoint = Text[Index];
        if (IsHighSurrogate(CodePoint))
        {
            // The bounds test must come first, because a high surrogate may be the last unit of
            // the text.
            if (Index + 1 < Count && IsLowSurrogate(Text[Index + 1]))
            {
                // The reverse of AppendCodePoint: 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 =
                // 0x1F600. The extra increment then skips the low half, which would otherwise be
                // written as '?'.
                CodePoint = 0x10000 + ((CodePoint - 0xD800) << 10) + (static_cast<uint32>(Text[Index + 1]) - 0xDC00);
                ++Index;
            }
            else
            {
                // Only the lone high surrogate is dropped; the unit after it is encoded on its own
                // in the next pass.
                Out.push_back('?');
                continue;
            }
        }
        else if (IsLowSurrogate(CodePoint) || CodePoint == 0xFFFE || CodePoint == 0xFFFF)
        {
            // A low surrogate seen here has no high one before it. U+FFFE and U+FFFF are replaced
            // too, although the decoder lets them through.
            Out.push_back('?');
            continue;
        }

        if (CodePoint < 0x80)
        {
            Out.push_back(static_cast<char>(CodePoint));
        }
        else if (CodePoint < 0x800)
        {
            // U+00E9 becomes 0xC3 0xA9: the top bits 0x03 go into the lead byte and the low six
            // bits 0x29 into the trail byte.
            Out.push_back(static_cast<char>(0xC0 | (CodePoint >> 6)));
            Out.push_back(static_cast<char>(0x80 | (CodePoint & 0x3F)));
        }
        else if (CodePoint < 0x10000)
        {
            Out.push_back(static_cast<char>(0xE0 | (CodePoint >> 12)));
            Out.push_back(static_cast<char>(0x80 | ((CodePoint >> 6) & 0x3F)));
            Out.push_back(static_cast<char>(0x80 | (CodePoint & 0x3F)));
        }
        else
        {
            Out.push_back(static_cast<char>(0xF0 | (CodePoint >> 18)));
            Out.push_back(static_cast<char>(0x80 | ((CodePoint >> 12) & 0x3F)));
            Out.push_back(static_cast<char>(0x80 | ((CodePoint >> 6) & 0x3F)));
            Out.push_back(static_cast<char>(0x80 | (CodePoint & 0x3F)));
        }
    }
    return Out;
}

std::u16string FUtf8Conv::Decode(std::string_view Bytes)
{
    bool bMalformed = false;
    return DecodeImpl(Bytes, bMalformed);
}

// Out is emptied on failure, so a caller never sees partly decoded text. A correctly encoded
// U+FFFD in the input is not an error, since the flag and not the output decides.
bool FUtf8Conv::DecodeStrict(std::string_view Bytes, std::u16string& Out)
{
    bool bMalformed = false;
    Out = DecodeImpl(Bytes, bMalformed);
    if (bMalformed)
    {
        Out.clear();
    }
    return !bMalformed;
}

std::u16string FUtf8Conv::DecodeImpl(std::string_view Bytes, bool& bOutMalformed)
{
    bOutMalformed = false;
    constexpr char16_t Replacement = 0xFFFD;
    std::u16string Out;
    // One unit per byte is an upper bound: even a four-byte sequence yields just two units, and a
    // replacement uses up at least one byte.
    Out.reserve(Bytes.size());
    const SIZE_T Count = Bytes.size();
    SIZE_T Index = 0;
    while (Index < Count)
    {
        // The cast to uint8 comes first because char may be signed; 0xC3 would otherwise widen to
        // 0xFFFFFFC3 and match no range.
        const uint32 Lead = static_cast<uint8>(Bytes[Index]);
        if (Lead < 0x80)
        {
            Out.push_back(static_cast<char16_t>(Lead));
            ++Index;
            continue;
        }

        // The allowed range of the second byte rules out overlong forms, encoded surrogates and values past
        // U+10FFFF, so a sequence that passes is always a valid scalar value.
        int32 Trail = 0;
        uint32 CodePoint = 0;
        uint8 SecondMin = 0x80;
        uint8 SecondMax = 0xBF;
        if (Lead >= 0xC2 && Lead <= 0xDF)
        {
            Trail = 1;
            CodePoint = Lead & 0x1F;
        }
        else if (Lead >= 0xE0 && Lead <= 0xEF)
        {
            Trail = 2;
            CodePoint = Lead & 0x0F;
            // After 0xE0 a second byte below 0xA0 would encode a value under U+0800, and after
            // 0xED one above 0x9F would encode a surrogate.
            SecondMin = Lead == 0xE0 ? 0xA0 : 0x80;
            SecondMax = Lead == 0xED ? 0x9F : 0xBF;
        }
        else if (Lead >= 0xF0 && Lead <= 0xF4)
        {
            Trail = 3;
            CodePoint = Lead & 0x07;
            // 0xF0 0x90 starts at U+10000 and 0xF4 0x8F ends at U+10FFFF, the limits of the
            // four-byte form.
            SecondMin = Lead == 0xF0 ? 0x90 : 0x80;
            SecondMax = Lead == 0xF4 ? 0x8F : 0xBF;
        }
        else
        {
            // Stray trail bytes, 0xC0, 0xC1 and 0xF5 to 0xFF cannot start a sequence; each one
            // costs a single replacement.
            Out.push_back(Replacement);
            bOutMalformed = true;
            ++Index;
            continue;
        }

        // Consume the longest valid prefix; a broken sequence yields one replacement and resumes at the
        // first byte that did not fit.
        SIZE_T Next = Index + 1;
        bool bValid = true;
        for (int32 TrailIndex = 0; TrailIndex < Trail; ++TrailIndex)
        {
            if (Next >= Count)
            {
                bValid = false;
                break;
            }
            const uint8 Byte = static_cast<uint8>(Bytes[Next]);
            // Only the first trail byte has a narrowed range; later ones accept 0x80 to 0xBF.
            const uint8 Min = TrailIndex == 0 ? SecondMin : 0x80;
            const uint8 Max = TrailIndex == 0 ? SecondMax : 0xBF;
            if (Byte < Min || Byte > Max)
            {
                bValid = false;
                break;
            }
            // For 0xE2 0x82 0xAC the value grows from 0x2 to 0x82 to 0x20AC.
            CodePoint = (CodePoint << 6) | (Byte & 0x3F);
            ++Next;
        }
        if (bValid)
        {
            AppendCodePoint(Out, CodePoint);
        }
        else
        {
            Out.push_back(Replacement);
            bOutMalformed = true;
        }
        // Next is at least Index + 1, so the loop always advances. In 0xE2 0x82 0x41 it stops at
        // 0x41, which is then decoded as 'A' after one replacement.
        Index = Next;
    }
    return Out;
}

// A null source gives an empty buffer; otherwise the source must be zero-terminated, since its
// length is found by scanning.
FTCHARToUTF8::FTCHARToUTF8(const TCHAR* Source)
    : Buffer(Source != nullptr ? FUtf8Conv::Encode(std::u16string_view(Source)) : std::string())
{
}

// The length is taken as given, so the source needs no terminator and embedded zeros are
// converted. A negative length must be caught before the cast, which would turn it into a huge
// size.
FTCHARToUTF8::FTCHARToUTF8(const TCHAR* Source, int32 SourceLength)
    : Buffer(Source != nullptr && SourceLength > 0
                 ? FUtf8Conv::Encode(std::u16string_view(Source, static_cast<SIZE_T>(SourceLength)))
                 : std::string())
{
}

FUTF8ToTCHAR::FUTF8ToTCHAR(const ANSICHAR* Source)
    : Buffer(Source != nullptr ? FUtf8Conv::Decode(std::string_view(Source)) : std::u16string())
{
}

// A length that cuts through a multi-byte sequence yields U+FFFD for the cut part.
FUTF8ToTCHAR::FUTF8ToTCHAR(const ANSICHAR* Source, int32 SourceLength)
    : Buffer(Source != nullptr && SourceLength > 0
                 ? FUtf8Conv::Decode(std::string_view(Source, static_cast<SIZE_T>(SourceLength)))
                 : std::u16string())
{
}
