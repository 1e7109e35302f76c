/*
 * Checks conversion between UTF-16 text and UTF-8 bytes in both directions. Tables feed two
 * parameterised suites: one compares encoded bytes, the other runs each byte sequence through a
 * lenient decoder, which substitutes U+FFFD, and a strict one, which refuses. The remaining tests
 * cover the round trip, the conversion macros, null sources and explicit lengths.
 */
#include "Containers/StringConv.h"
#include "Containers/UnrealString.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
struct FEncodeCase
{
    const char* Name;
    std::u16string Text;
    std::string Utf8;
};

class Utf8EncodeTest : public testing::TestWithParam<FEncodeCase>
{
};

TEST_P(Utf8EncodeTest, WritesTheExpectedBytes)
{
    const FEncodeCase& Case = GetParam();
    // No length is passed, so the text ends at its first NUL; a case with an embedded NUL would
    // not match the Encode check below.
    const FTCHARToUTF8 Conv(Case.Text.c_str());
    EXPECT_EQ(std::string(Conv.Get(), static_cast<size_t>(Conv.Length())), Case.Utf8);
    EXPECT_EQ(Conv.Get()[Conv.Length()], '\0') << "the buffer is NUL-terminated but the NUL is not counted";
    EXPECT_EQ(FUtf8Conv::Encode(Case.Text), Case.Utf8);
}

// Cases sit on both sides of each change in encoded length: U+007F and U+0080, U+07FF and U+0800,
// U+FFFD and U+10000. Unpaired surrogates and the noncharacters U+FFFE and U+FFFF become a
// question mark. With two highs before a low, the first is replaced and the second pairs up. The
// generated test names must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    CodePointRanges, Utf8EncodeTest,
    testing::Values(FEncodeCase{"Empty", u"", ""}, FEncodeCase{"Ascii", u"Red1;x\r\n", "Red1;x\r\n"},
                    FEncodeCase{"LastOneByte", u"\u007F", "\x7F"}, FEncodeCase{"FirstTwoByte", u"\u0080", "\xC2\x80"},
                    FEncodeCase{"TwoByteLatin", u"\u00E9", "\xC3\xA9"},
                    FEncodeCase{"LastTwoByte", u"\u07FF", "\xDF\xBF"},
                    FEncodeCase{"FirstThreeByte", u"\u0800", "\xE0\xA0\x80"},
                    FEncodeCase{"ThreeByteEuro", u"\u20AC", "\xE2\x82\xAC"},
                    FEncodeCase{"LastBeforeSurrogates", u"\uD7FF", "\xED\x9F\xBF"},
                    FEncodeCase{"AfterSurrogates", u"\uE000", "\xEE\x80\x80"},
                    FEncodeCase{"ReplacementCharacterIsValid", u"\uFFFD", "\xEF\xBF\xBD"},
                    FEncodeCase{"SurrogatePairEmoji", u"\U0001F600", "\xF0\x9F\x98\x80"},
                    FEncodeCase{"SurrogatePairFirstSupplementary", u"\U00010000", "\xF0\x90\x80\x80"},
                    FEncodeCase{"SurrogatePairLast", u"\U0010FFFF", "\xF4\x8F\xBF\xBF"},
                    FEncodeCase{"UnpairedHighAtEnd", std::u16string{u'a', char16_t(0xD83D)}, "a?"},
                    FEncodeCase{"UnpairedHighBeforeText", std::u16string{char16_t(0xD83D), u'b'}, "?b"},
                    FEncodeCase{"UnpairedLow", std::u16string{u'a', char16_t(0xDE00), u'b'}, "a?b"},
                    FEncodeCase{"LowThenHighIsTwoUnpaired", std::u16string{char16_t(0xDE00), char16_t(0xD83D)}, "??"},
                    FEncodeCase{"TwoHighsThenLow", std::u16string{char16_t(0xD83D), char16_t(0xD83D), char16_t(0xDE00)},
                                "?\xF0\x9F\x98\x80"},
                    FEncodeCase{"NonCharacterFFFE", std::u16string{char16_t(0xFFFE)}, "?"},
                    FEncodeCase{"NonCharacterFFFF", std::u16string{u'x', char16_t(0xFFFF), u'y'}, "x?y"}),
    [](const testing::TestParamInfo<FEncodeCase>& Info) { return std::string(Info.param.Name); });

struct FDecodeCase
{
    const char* Name;
    std::string Bytes;
    std::u16string Text;
};

class Utf8DecodeTest : public testing::TestWithParam<FDecodeCase>
{
};

TEST_P(Utf8DecodeTest, DecodesSafely)
{
    const FDecodeCase& Case = GetParam();
    EXPECT_EQ(FUtf8Conv::Decode(Case.Bytes), Case.Text);
}

TEST_P(Utf8DecodeTest, StrictDecodingRefusesWhatTheLenientOneRepairs)
{
    const FDecodeCase& Case = GetParam();
    // Derived from the expected text: a replacement character there marks malformed input. A case
    // whose bytes validly encode U+FFFD would therefore be classed wrongly and cannot go in this
    // table.
    const bool bWellFormed = Case.Text.find(char16_t(0xFFFD)) == std::u16string::npos;
    // Filled beforehand to show that a refusal clears the output instead of leaving old or partial
    // text.
    std::u16string Strict = u"junk";
    EXPECT_EQ(FUtf8Conv::DecodeStrict(Case.Bytes, Strict), bWellFormed);
    EXPECT_EQ(Strict, bWellFormed ? Case.Text : std::u16string());
}

constexpr char16_t Bad = 0xFFFD;

// The number of replacements is part of the contract. A valid start that is cut short counts once,
// so E2 82 gives one. If the second byte is not allowed after the lead, the lead and each
// following byte count separately, so ED A0 80 gives three. A new lead byte ends the broken
// sequence and is decoded afresh.
INSTANTIATE_TEST_SUITE_P(
    WellFormedAndMalformed, Utf8DecodeTest,
    testing::Values(FDecodeCase{"Ascii", "abc", u"abc"}, FDecodeCase{"TwoByte", "\xC3\xA9", u"\u00E9"},
                    FDecodeCase{"ThreeByte", "\xE2\x82\xAC", u"\u20AC"},
                    FDecodeCase{"FourByteBecomesPair", "\xF0\x9F\x98\x80", u"\U0001F600"},
                    FDecodeCase{"LoneContinuation", "a\x80z", std::u16string{u'a', Bad, u'z'}},
                    FDecodeCase{"InvalidLeadC0", "\xC0\xAF", std::u16string{Bad, Bad}},
                    FDecodeCase{"InvalidLeadFF", "\xFF", std::u16string{Bad}},
                    FDecodeCase{"OverlongThreeByte", "\xE0\x80\xAF", std::u16string{Bad, Bad, Bad}},
                    FDecodeCase{"EncodedSurrogate", "\xED\xA0\x80", std::u16string{Bad, Bad, Bad}},
                    FDecodeCase{"BeyondMaximum", "\xF4\x90\x80\x80", std::u16string{Bad, Bad, Bad, Bad}},
                    FDecodeCase{"TruncatedAtEnd", "ab\xE2\x82", std::u16string{u'a', u'b', Bad}},
                    FDecodeCase{"TruncatedFourByteAtEnd", "\xF0\x9F\x98", std::u16string{Bad}},
                    FDecodeCase{"TruncatedThenAscii", "\xE2\x82z", std::u16string{Bad, u'z'}},
                    FDecodeCase{"LeadThenLead", "\xC3\xC3\xA9", std::u16string{Bad, u'\u00E9'}}),
    [](const testing::TestParamInfo<FDecodeCase>& Info) { return std::string(Info.param.Name); });

TEST(Utf8RoundTrip, EveryValidUnitSequenceSurvives)
{
    std::u16string Text;
    // U+FFFE and U+FFFF are absent because encoding turns them into question marks, which could
    // not come back.
    for (char32_t CodePoint :
         {U'A', U'\u00FF', U'\u0800', U'\uD7FF', U'\uE000', U'\uFFFD', U'\U00010000', U'\U0001F600', U'\U0010FFFF'})
    {
        if (CodePoint < 0x10000)
        {
            Text.push_back(static_cast<char16_t>(CodePoint));
        }
        else
        {
            // Splits the code point into two 10-bit halves. U+1F600 less 0x10000 is 0xF600; its
            // upper part 0x3D gives D83D and its lower part 0x200 gives DE00.
            Text.push_back(static_cast<char16_t>(0xD800 + ((CodePoint - 0x10000) >> 10)));
            Text.push_back(static_cast<char16_t>(0xDC00 + ((CodePoint - 0x10000) & 0x3FF)));
        }
    }
    EXPECT_EQ(FUtf8Conv::Decode(FUtf8Conv::Encode(Text)), Text);
}

TEST(Utf8Macros, ConvertBothWaysWithinAnExpression)
{
    const FString Name(TEXT("Grüße €"));
    // The letter e is written as \x65 because a plain e would be taken as another hex digit of
    // \x9F. The converted text is used within the statement that creates it and is not kept as a
    // pointer.
    EXPECT_STREQ(TCHAR_TO_UTF8(*Name), "Gr\xC3\xBC\xC3\x9F\x65 \xE2\x82\xAC");
    EXPECT_EQ(FString(UTF8_TO_TCHAR("Gr\xC3\xBC\xC3\x9F\x65 \xE2\x82\xAC")), Name);
    EXPECT_EQ(FString("Gr\xC3\xBC\xC3\x9F\x65 \xE2\x82\xAC"), Name) << "the narrow constructor reads UTF-8";
}

TEST(Utf8Macros, NullSourcesGiveEmptyText)
{
    const FTCHARToUTF8 Narrow(static_cast<const TCHAR*>(nullptr));
    EXPECT_EQ(Narrow.Length(), 0);
    // Get() still returns a terminated empty string, not null.
    EXPECT_STREQ(Narrow.Get(), "");
    const FUTF8ToTCHAR Wide(static_cast<const char*>(nullptr));
    EXPECT_EQ(Wide.Length(), 0);
}

TEST(Utf8Macros, ExplicitLengthStopsAtTheLength)
{
    const FTCHARToUTF8 Conv(TEXT("abcdef"), 3);
    EXPECT_STREQ(Conv.Get(), "abc");
    // The length counts source units, here bytes, so 3 covers just the euro sign. The literal is
    // split because a, b and c would otherwise extend the \xAC escape.
    const FUTF8ToTCHAR Back("\xE2\x82\xAC"
                            "abc",
                            3);
    EXPECT_EQ(std::u16string(Back.Get()), u"\u20AC");
}
} // namespace
