/*
 * Checks the packet layer on its own, with no network or connection behind it. Sequence numbers
 * are compared across the 16-bit wrap, headers are written to a buffer and read back or built by
 * hand to be rejected, and refusal text is cut to its byte limit. Most of the cases sit in tables,
 * so a new edge case is one more row.
 */
#include "Net/NetPacket.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
struct FSequenceCase
{
    uint16 A;
    uint16 B;
    bool bAGreater;
    int32 Difference;
};

TEST(NetSequence, ComparesAcrossTheWrap)
{
    // Differences wrap at 65536: 0 follows 65535 by 1, and 32769 against 0 gives 32769 - 65536 =
    // -32767. A gap of exactly 32768 could be read either way, and in both rows that have it the
    // larger raw number counts as later.
    const FSequenceCase Cases[] = {
        {1, 0, true, 1},           {0, 1, false, -1},       {0, 65535, true, 1},         {65535, 0, false, -1},
        {100, 100, false, 0},      {10, 65530, true, 16},   {32767, 0, true, 32767},     {32768, 0, true, 32768},
        {32769, 0, false, -32767}, {0, 32769, true, 32767}, {65535, 32767, true, 32768},
    };
    for (const FSequenceCase& Case : Cases)
    {
        SCOPED_TRACE(testing::Message() << Case.A << " vs " << Case.B);
        EXPECT_EQ(SequenceGreaterThan(Case.A, Case.B), Case.bAGreater);
        EXPECT_EQ(SequenceDifference(Case.A, Case.B), Case.Difference);
        // Equal numbers are left out because neither is later, so both comparisons give false and
        // the check for opposite answers would fail.
        if (Case.A != Case.B)
        {
            // Exactly one of the two is later: the order never contradicts itself.
            EXPECT_NE(SequenceGreaterThan(Case.A, Case.B), SequenceGreaterThan(Case.B, Case.A));
            EXPECT_EQ(SequenceLessThan(Case.B, Case.A), Case.bAGreater);
        }
    }
}

TEST(NetPacketHeader, RoundTripsEveryField)
{
    FNetByteWriter Writer(NetMaxDatagramBytes);
    FNetPacketHeader Header;
    Header.Kind = ENetPacketKind::Connected;
    // The two bytes of each number differ, so a swapped byte order on one side would show. AckBits
    // has its highest and lowest bits set to catch a lost end.
    Header.Sequence = 0xBEEF;
    Header.Ack = 0x1234;
    Header.AckBits = 0x80000001u;
    WritePacketHeader(Writer, Header);
    ASSERT_EQ(Writer.Num(), NetPacketHeaderBytes);
    EXPECT_EQ(Writer.GetData()[0], 'K');
    EXPECT_EQ(Writer.GetData()[1], 'V');

    FNetByteReader Reader(Writer.GetData(), Writer.Num());
    FNetPacketHeader Read;
    ASSERT_EQ(ReadPacketHeader(Reader, Read), ENetHeaderResult::Ok);
    EXPECT_EQ(Read.Kind, Header.Kind);
    EXPECT_EQ(Read.Sequence, Header.Sequence);
    EXPECT_EQ(Read.Ack, Header.Ack);
    EXPECT_EQ(Read.AckBits, Header.AckBits);
}

TEST(NetPacketHeader, ClassifiesWhatIsNotAValidHeader)
{
    struct FCase
    {
        const char* Name;
        std::vector<uint8> Bytes;
        ENetHeaderResult Expected;
    };
    const std::vector<uint8> Tail(8, 0);
    auto With = [&](std::vector<uint8> Head)
    {
        Head.insert(Head.end(), Tail.begin(), Tail.end());
        return Head;
    };
    // The rows also fix the order of the checks. A short header is NotOurs even with good magic
    // and version, a wrong version is reported before the kind is judged, and only then is a bad
    // kind Malformed.
    const FCase Cases[] = {
        {"empty", {}, ENetHeaderResult::NotOurs},
        {"short", {'K', 'V', NetProtocolVersion, 2, 0, 0}, ENetHeaderResult::NotOurs},
        {"wrong magic", With({'K', 'W', NetProtocolVersion, 2}), ENetHeaderResult::NotOurs},
        {"other version", With({'K', 'V', NetProtocolVersion + 1, 2}), ENetHeaderResult::VersionMismatch},
        {"kind zero", With({'K', 'V', NetProtocolVersion, 0}), ENetHeaderResult::Malformed},
        {"unknown kind", With({'K', 'V', NetProtocolVersion, 3}), ENetHeaderResult::Malformed},
        {"handshake", With({'K', 'V', NetProtocolVersion, 1}), ENetHeaderResult::Ok},
    };
    for (const FCase& Case : Cases)
    {
        FNetByteReader Reader(Case.Bytes.data(), static_cast<int32>(Case.Bytes.size()));
        FNetPacketHeader Header;
        EXPECT_EQ(ReadPacketHeader(Reader, Header), Case.Expected) << Case.Name;
    }
}

TEST(NetPacket, ReasonTextIsClampedToWhatFitsOnTheWire)
{
    const FString Short(TEXT("server is full"));
    EXPECT_EQ(ClampReasonText(Short), Short);

    FString Long;
    // At 450 bytes in all, the text has to stay longer than the limit for the clamp to do
    // anything.
    for (int32 Index = 0; Index < 150; ++Index)
    {
        // Three bytes of UTF-8 each.
        Long.AppendChar(TEXT('\u20AC'));
    }
    const FString Clamped = ClampReasonText(Long);
    EXPECT_LE(FNetByteWriter::Utf8Size(Clamped), NetMaxReasonBytes);
    // The cut falls between characters, never inside one, so the division rounds down. A limit of
    // 100 bytes, for example, would keep 33 characters and use 99.
    EXPECT_EQ(Clamped.Len(), NetMaxReasonBytes / 3);
}
} // namespace
