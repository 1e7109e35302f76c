/*
 * Checks the byte format and the failure rules of FNetByteWriter and FNetByteReader. Most tests
 * write values into a writer of fixed capacity and read them back, or hand the reader bytes built
 * by hand that must be refused. Both classes latch their first error: later reads or writes fail
 * too, even where they would fit, so callers can do a series of operations and test IsError once
 * at the end. The writer's latch is lifted by Reset.
 */
#include "Net/NetByteStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace
{
// Passes a pointer and a length rather than the vector, so the tests keep the bytes in a named
// variable while they read.
FNetByteReader ReaderOf(const std::vector<uint8>& Bytes)
{
    return FNetByteReader(Bytes.data(), static_cast<int32>(Bytes.size()));
}

TEST(NetByteStream, FixedWidthValuesAreLittleEndianAndRoundTrip)
{
    FNetByteWriter Writer(64);
    Writer.WriteUInt8(0xAB);
    Writer.WriteUInt16(0x1234);
    Writer.WriteUInt32(0xDEADBEEF);
    Writer.WriteUInt64(0x0102030405060708ull);
    Writer.WriteInt32(-2);
    Writer.WriteFloat(-1.5f);
    Writer.WriteDouble(std::numeric_limits<double>::infinity());
    Writer.WriteBool(true);
    ASSERT_FALSE(Writer.IsError());

    // One byte for 0xAB, then the low byte first for the rest: 0x1234 gives 34 12 and 0xDEADBEEF
    // gives EF BE AD DE.
    const std::vector<uint8> Head(Writer.GetData(), Writer.GetData() + 7);
    EXPECT_EQ(Head, (std::vector<uint8>{0xAB, 0x34, 0x12, 0xEF, 0xBE, 0xAD, 0xDE}));

    FNetByteReader Reader(Writer.GetBytes());
    EXPECT_EQ(Reader.ReadUInt8(), 0xAB);
    EXPECT_EQ(Reader.ReadUInt16(), 0x1234);
    EXPECT_EQ(Reader.ReadUInt32(), 0xDEADBEEFu);
    EXPECT_EQ(Reader.ReadUInt64(), 0x0102030405060708ull);
    EXPECT_EQ(Reader.ReadInt32(), -2);
    EXPECT_EQ(Reader.ReadFloat(), -1.5f);
    EXPECT_TRUE(std::isinf(Reader.ReadDouble()));
    EXPECT_TRUE(Reader.ReadBool());
    EXPECT_TRUE(Reader.AtEnd());
    EXPECT_FALSE(Reader.IsError());
}

TEST(NetByteStream, VarintsRoundTripAtTheirBoundaries)
{
    // Each encoded byte carries seven bits, so the length changes between 127 and 128 (one byte,
    // then two) and between 16383 and 16384 (two, then three). The largest value takes ten bytes,
    // which fits the capacity of 16.
    const uint64 Values[] = {0, 1, 127, 128, 16383, 16384, 0xFFFFFFFFull, 0x100000000ull, ~0ull};
    for (uint64 Value : Values)
    {
        FNetByteWriter Writer(16);
        Writer.WriteVarUInt64(Value);
        EXPECT_EQ(Writer.Num(), FNetByteWriter::VarUIntSize(Value));
        FNetByteReader Reader(Writer.GetBytes());
        EXPECT_EQ(Reader.ReadVarUInt64(), Value);
        EXPECT_TRUE(Reader.AtEnd());
    }
    // The extremes matter most here: the minimum has no positive counterpart in 32 bits, so a
    // coding that simply negates would break on it.
    const int32 Signed[] = {0, -1, 1, -64, 64, std::numeric_limits<int32>::min(), std::numeric_limits<int32>::max()};
    for (int32 Value : Signed)
    {
        FNetByteWriter Writer(16);
        Writer.WriteVarInt32(Value);
        FNetByteReader Reader(Writer.GetBytes());
        EXPECT_EQ(Reader.ReadVarInt32(), Value);
        EXPECT_FALSE(Reader.IsError());
    }
}

TEST(NetByteStream, MalformedVarintsFail)
{
    // A value has just one accepted encoding, so padding such as 80 00 for zero is refused. The
    // overflow cases turn on the last byte: nine bytes carry 63 bits, so a tenth may add only one
    // more and 0x02 is too much; four bytes carry 28 bits, so a fifth may be at most 0x0F and 0x10
    // would set bit 32.
    const struct
    {
        const char* Name;
        std::vector<uint8> Bytes;
        // Picks the 32-bit read, which has a tighter limit on length and value than the 64-bit
        // one.
        bool b32Bit;
    } Cases[] = {
        {"unterminated", {0x80, 0x80}, false},
        {"overlong zero", {0x80, 0x00}, false},
        {"overlong one", {0x81, 0x80, 0x00}, false},
        {"eleven bytes", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}, false},
        {"overflows 64 bits", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x02}, false},
        {"overflows 32 bits", {0xFF, 0xFF, 0xFF, 0xFF, 0x10}, true},
        {"six bytes for 32 bits", {0x80, 0x80, 0x80, 0x80, 0x80, 0x01}, true},
    };
    for (const auto& Case : Cases)
    {
        FNetByteReader Reader = ReaderOf(Case.Bytes);
        const uint64 Value = Case.b32Bit ? Reader.ReadVarUInt32() : Reader.ReadVarUInt64();
        EXPECT_TRUE(Reader.IsError()) << Case.Name;
        // A failed read yields zero, not the bits gathered before the fault was found.
        EXPECT_EQ(Value, 0u) << Case.Name;
    }
}

// Each read, given one byte too few, must fail, return nothing and latch the error for every later read.
TEST(NetByteStream, EveryReadPastTheEndFailsAndLatches)
{
    struct FReadCase
    {
        const char* Name;
        // The encoded form of a value this read accepts.
        std::function<void(FNetByteWriter&)> Write;
        // True only if the read succeeds with the value written. The scalar values are nonzero
        // because a failed read returns zero, which must not pass for success.
        std::function<bool(FNetByteReader&)> Read;
    };
    const FReadCase Cases[] = {
        {"uint8", [](FNetByteWriter& W) { W.WriteUInt8(7); }, [](FNetByteReader& R) { return R.ReadUInt8() == 7; }},
        {"uint16", [](FNetByteWriter& W) { W.WriteUInt16(700); },
         [](FNetByteReader& R) { return R.ReadUInt16() == 700; }},
        {"uint32", [](FNetByteWriter& W) { W.WriteUInt32(70000); },
         [](FNetByteReader& R) { return R.ReadUInt32() == 70000; }},
        {"uint64", [](FNetByteWriter& W) { W.WriteUInt64(7ull << 40); },
         [](FNetByteReader& R) { return R.ReadUInt64() == 7ull << 40; }},
        {"float", [](FNetByteWriter& W) { W.WriteFloat(2.5f); },
         [](FNetByteReader& R) { return R.ReadFloat() == 2.5f; }},
        {"double", [](FNetByteWriter& W) { W.WriteDouble(2.5); },
         [](FNetByteReader& R) { return R.ReadDouble() == 2.5; }},
        {"varint", [](FNetByteWriter& W) { W.WriteVarUInt32(300000); },
         [](FNetByteReader& R) { return R.ReadVarUInt32() == 300000; }},
        {"bytes", [](FNetByteWriter& W) { W.WriteZeros(5); },
         [](FNetByteReader& R)
         {
             uint8 Out[5];
             return R.ReadBytes(Out, 5);
         }},
        {"view", [](FNetByteWriter& W) { W.WriteZeros(5); },
         [](FNetByteReader& R) { return R.ReadView(5) != nullptr; }},
        {"byte array",
         [](FNetByteWriter& W)
         {
             const uint8 Data[3] = {1, 2, 3};
             W.WriteByteArray(Data, 3);
         },
         [](FNetByteReader& R)
         {
             TArray<uint8> Out;
             return R.ReadByteArray(Out, 16) && Out.Num() == 3;
         }},
        {"utf-8 string", [](FNetByteWriter& W) { W.WriteStringUtf8(FString(TEXT("h\u00e9llo"))); },
         [](FNetByteReader& R)
         {
             FString Out;
             return R.ReadStringUtf8(Out, 16) && Out == FString(TEXT("h\u00e9llo"));
         }},
        {"utf-16 string", [](FNetByteWriter& W) { W.WriteStringUtf16(FString(TEXT("h\u00e9llo"))); },
         [](FNetByteReader& R)
         {
             FString Out;
             return R.ReadStringUtf16(Out, 16) && Out == FString(TEXT("h\u00e9llo"));
         }},
    };
    for (const FReadCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        FNetByteWriter Writer(64);
        Case.Write(Writer);
        // The complete encoding, from which the shortened copies below are cut.
        const std::vector<uint8> Whole(Writer.GetData(), Writer.GetData() + Writer.Num());
        {
            FNetByteReader Reader = ReaderOf(Whole);
            EXPECT_TRUE(Case.Read(Reader));
            EXPECT_TRUE(Reader.AtEnd());
            EXPECT_FALSE(Reader.IsError());
        }
        // Tries each proper prefix, the empty one included. 300000 as a varint takes three bytes,
        // so it is cut at 0, 1 and 2; for arrays and strings the cuts fall both in the length and
        // in the body.
        for (size_t Cut = 0; Cut < Whole.size(); ++Cut)
        {
            const std::vector<uint8> Short(Whole.begin(), Whole.begin() + static_cast<std::ptrdiff_t>(Cut));
            FNetByteReader Reader = ReaderOf(Short);
            EXPECT_FALSE(Case.Read(Reader)) << "cut at " << Cut;
            EXPECT_TRUE(Reader.IsError());
            // The failure uses up the rest of the input, even when some bytes were still unread.
            EXPECT_EQ(Reader.GetRemaining(), 0);
            // Latched: even a read that would fit fails now.
            EXPECT_EQ(Reader.ReadUInt8(), 0);
            EXPECT_TRUE(Reader.IsError());
        }
    }
}

TEST(NetByteStream, LengthsAboveTheCallersCapFailBeforeAllocating)
{
    FNetByteWriter Writer(16);
    // Claims four gigabytes with only a few bytes behind it.
    Writer.WriteVarUInt32(0xFFFFFFFFu);
    // Five bytes of length and four of body give the readers nine bytes in all.
    Writer.WriteZeros(4);
    const std::vector<uint8> Bytes(Writer.GetData(), Writer.GetData() + Writer.Num());

    TArray<uint8> Array;
    FNetByteReader ArrayReader = ReaderOf(Bytes);
    EXPECT_FALSE(ArrayReader.ReadByteArray(Array, 1 << 30));
    // Zero capacity shows that the claimed length was refused before storage was reserved for it.
    EXPECT_EQ(Array.Max(), 0);

    FString Text;
    FNetByteReader Utf8Reader = ReaderOf(Bytes);
    EXPECT_FALSE(Utf8Reader.ReadStringUtf8(Text, 1 << 30));
    FNetByteReader Utf16Reader = ReaderOf(Bytes);
    EXPECT_FALSE(Utf16Reader.ReadStringUtf16(Text, 1 << 30));

    // Within what is there, but above the cap.
    FNetByteWriter Small(16);
    // Six bytes of text against the cap of 5 below: the data is complete, so the cap alone makes
    // the read fail.
    Small.WriteStringUtf8(FString(TEXT("abcdef")));
    FNetByteReader Capped(Small.GetBytes());
    EXPECT_FALSE(Capped.ReadStringUtf8(Text, 5));
    EXPECT_TRUE(Text.IsEmpty());
}

TEST(NetByteStream, Utf8IsReadStrictly)
{
    // The refused rows are sequences a lax decoder would let through: C0 AF and E0 80 AF both
    // spell a slash in too many bytes, ED A0 80 is the surrogate U+D800, and F4 90 80 80 is
    // U+110000, one past the last code point.
    const struct
    {
        const char* Name;
        std::vector<uint8> Bytes;
        bool bValid;
        std::u16string Expected;
    } Cases[] = {
        {"ascii", {'o', 'k'}, true, u"ok"},
        {"two bytes", {0xC3, 0xA9}, true, u"\u00e9"},
        {"three bytes", {0xE2, 0x82, 0xAC}, true, u"\u20ac"},
        {"four bytes", {0xF0, 0x9F, 0x98, 0x80}, true, u"\U0001F600"},
        {"lone continuation", {0x80}, false, u""},
        {"overlong slash", {0xC0, 0xAF}, false, u""},
        {"overlong three", {0xE0, 0x80, 0xAF}, false, u""},
        {"surrogate", {0xED, 0xA0, 0x80}, false, u""},
        {"beyond unicode", {0xF4, 0x90, 0x80, 0x80}, false, u""},
        {"five-byte lead", {0xF8, 0x88, 0x80, 0x80, 0x80}, false, u""},
        {"truncated", {'a', 0xE2, 0x82}, false, u""},
        {"bad continuation", {0xE2, 0x28, 0xA1}, false, u""},
    };
    for (const auto& Case : Cases)
    {
        FNetByteWriter Writer(32);
        // Written as a plain byte array, which shares the string's length-and-bytes layout, so the
        // malformed text reaches the reader unaltered.
        Writer.WriteByteArray(Case.Bytes.data(), static_cast<int32>(Case.Bytes.size()));
        FNetByteReader Reader(Writer.GetBytes());
        FString Text;
        EXPECT_EQ(Reader.ReadStringUtf8(Text, 32), Case.bValid) << Case.Name;
        EXPECT_EQ(Reader.IsError(), !Case.bValid) << Case.Name;
        // A refused string comes back empty; the truncated row checks that its good leading 'a' is
        // not kept.
        EXPECT_EQ(Text.GetStdString(), Case.Expected) << Case.Name;
    }
}

TEST(NetByteStream, WritingUnpairedSurrogatesStillReadsBack)
{
    // The literal is split because a hex escape takes all hex digits that follow it, and 'b' is
    // one: joined, the escape would run on into the next letter.
    const std::u16string Text = u"a\xD800"
                                u"b\U0001F600";
    FNetByteWriter Writer(32);
    Writer.WriteStringUtf8(FString(Text));
    FNetByteReader Reader(Writer.GetBytes());
    FString Read;
    ASSERT_TRUE(Reader.ReadStringUtf8(Read, 32));
    // The lone surrogate was written as '?', while the proper pair behind U+1F600 survives as it
    // was.
    EXPECT_EQ(Read.GetStdString(), u"a?b\U0001F600");
}

TEST(NetByteStream, WriterNeverPassesItsCapacity)
{
    // Four of the six bytes go to the first value. The second needs four more, and must leave the
    // two free bytes untouched instead of filling them partly.
    FNetByteWriter Writer(6);
    Writer.WriteUInt32(1);
    EXPECT_FALSE(Writer.IsError());
    Writer.WriteUInt32(2);
    EXPECT_TRUE(Writer.IsError());
    EXPECT_EQ(Writer.Num(), 4);
    // Latched: a write that would fit now fails as well.
    Writer.WriteUInt8(3);
    EXPECT_EQ(Writer.Num(), 4);

    // "abcd" needs a length byte and four characters, five bytes in a capacity of four. Num must
    // stay 0, so not even the length is left behind.
    FNetByteWriter Strings(4);
    Strings.WriteStringUtf8(FString(TEXT("abcd")));
    EXPECT_TRUE(Strings.IsError());
    EXPECT_EQ(Strings.Num(), 0);

    Writer.Reset();
    EXPECT_FALSE(Writer.IsError());
    EXPECT_EQ(Writer.Num(), 0);
}

TEST(NetByteStream, BoolsOtherThanZeroOrOneAreMalformed)
{
    // The first and the third read both return false; only IsError tells the real false from the
    // malformed 2.
    const std::vector<uint8> Bytes{0, 1, 2};
    FNetByteReader Reader = ReaderOf(Bytes);
    EXPECT_FALSE(Reader.ReadBool());
    EXPECT_TRUE(Reader.ReadBool());
    EXPECT_FALSE(Reader.ReadBool());
    EXPECT_TRUE(Reader.IsError());
}
} // namespace
