/*
 * Checks the byte form of the movement messages without any world or link. Packets and corrections
 * are written, read back and compared field by field, then damaged at known offsets to see that
 * the reader refuses them. The offsets rest on the field order and sizes the writer uses, so a
 * change of layout must be carried into the constants and tables here. A separate table checks the
 * arithmetic that compares two time stamps across a wrap.
 */
#include "Net/Movement/NetMovementTypes.h"
#include "Net/NetByteStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace
{

// Most fields vary with the index so that swapped moves show up. The middle move alone is jumping
// and falling, which puts both jump values and two modes on the wire.
FNetMovePacket SamplePacket()
{
    FNetMovePacket Packet;
    for (int32 Index = 0; Index < 3; ++Index)
    {
        FNetCharacterMove Move;
        Move.TimeStamp = 0.25f * (Index + 1);
        Move.InputVector = FVector(0.6f, -0.8f, 0.0f);
        Move.ControlRotation = FRotator(-5.0f, 90.0f + Index, 0.0f);
        Move.bPressedJump = Index == 1;
        Move.ClientLocation = FVector(10.0f * Index, 20.0f, 89.0f);
        Move.ClientMovementMode = Index == 1 ? MOVE_Falling : MOVE_Walking;
        Packet.Moves.Add(Move);
    }
    return Packet;
}

// The three sample moves take 127 bytes, well within the size given to the writer.
TArray<uint8> Encode(const FNetMovePacket& Packet)
{
    FNetByteWriter Writer(1200);
    NetMovement::WriteMovePacket(Writer, Packet);
    return Writer.TakeBytes();
}

TEST(NetMovementWireTest, MovePacketRoundTrips)
{
    const FNetMovePacket Packet = SamplePacket();
    const TArray<uint8> Bytes = Encode(Packet);
    FNetByteReader Reader(Bytes);
    FNetMovePacket Read;
    ASSERT_TRUE(NetMovement::ReadMovePacket(Reader, Read));
    // Bytes left over would mean that writer and reader disagree on the layout even if the fields
    // happened to match.
    EXPECT_TRUE(Reader.AtEnd());
    ASSERT_EQ(Read.Moves.Num(), Packet.Moves.Num());
    for (int32 Index = 0; Index < Packet.Moves.Num(); ++Index)
    {
        const FNetCharacterMove& A = Packet.Moves[Index];
        const FNetCharacterMove& B = Read.Moves[Index];
        // Exact comparison holds even for values such as 0.6, which a float only approximates,
        // because the same bits must come back.
        EXPECT_EQ(A.TimeStamp, B.TimeStamp);
        EXPECT_EQ(A.InputVector, B.InputVector);
        EXPECT_EQ(A.ControlRotation, B.ControlRotation);
        EXPECT_EQ(A.bPressedJump, B.bPressedJump);
        EXPECT_EQ(A.ClientLocation, B.ClientLocation);
        EXPECT_EQ(A.ClientMovementMode, B.ClientMovementMode);
    }
}

TEST(NetMovementWireTest, CorrectionRoundTrips)
{
    FNetMoveCorrection Correction;
    Correction.TimeStamp = 12.5f;
    // Every component differs, so a swapped axis or a velocity read as a location would be caught.
    Correction.Location = FVector(1.0f, 2.0f, 3.0f);
    Correction.Velocity = FVector(-4.0f, 5.0f, -6.0f);
    Correction.MovementMode = MOVE_Flying;
    FNetByteWriter Writer(64);
    NetMovement::WriteCorrection(Writer, Correction);
    FNetByteReader Reader(Writer.GetBytes());
    FNetMoveCorrection Read;
    ASSERT_TRUE(NetMovement::ReadCorrection(Reader, Read));
    EXPECT_EQ(Read.TimeStamp, Correction.TimeStamp);
    EXPECT_EQ(Read.Location, Correction.Location);
    EXPECT_EQ(Read.Velocity, Correction.Velocity);
    EXPECT_EQ(Read.MovementMode, Correction.MovementMode);
}

// Goes through the writer so that the patch has the wire's own byte order. The four bytes from
// Offset on must already exist in the array.
void PutFloat(TArray<uint8>& Bytes, int32 Offset, float Value)
{
    FNetByteWriter Writer(4);
    Writer.WriteFloat(Value);
    for (int32 Index = 0; Index < 4; ++Index)
    {
        Bytes[Offset + Index] = Writer.GetBytes()[Index];
    }
}

struct FCorruptCase
{
    const char* Name;
    // A plain function pointer, so the lambdas in the table must capture nothing. It edits the
    // encoded bytes in place.
    void (*Corrupt)(TArray<uint8>& Bytes);
};

// Offsets into the first move: the count byte, then stamp, input, rotation, jump, location, mode.
constexpr int32 FirstMove = 1;
// 42 bytes per move: the stamp, input, rotation and location are ten floats, and the jump and the
// mode take one byte each.
constexpr int32 MoveBytes = 4 + 12 + 12 + 1 + 12 + 1;

// Within a move the input starts at 4, the rotation at 4 + 12 = 16, the jump at 28 and the mode at
// 41. A count of 5 claims 210 bytes of moves where only 126 follow, and cutting three bytes leaves
// the last move incomplete.
const FCorruptCase CorruptCases[] = {
    {"Truncated", [](TArray<uint8>& Bytes) { Bytes.SetNum(Bytes.Num() - 3); }},
    {"CountBeyondTheData", [](TArray<uint8>& Bytes) { Bytes[0] = 5; }},
    {"CountBeyondTheLimit", [](TArray<uint8>& Bytes) { Bytes[0] = 200; }},
    {"NaNTimeStamp", [](TArray<uint8>& Bytes) { PutFloat(Bytes, FirstMove, std::numeric_limits<float>::quiet_NaN()); }},
    {"InfiniteInput",
     [](TArray<uint8>& Bytes) { PutFloat(Bytes, FirstMove + 4, std::numeric_limits<float>::infinity()); }},
    {"NaNRotation",
     [](TArray<uint8>& Bytes) { PutFloat(Bytes, FirstMove + 16, std::numeric_limits<float>::quiet_NaN()); }},
    {"JumpNeitherTrueNorFalse", [](TArray<uint8>& Bytes) { Bytes[FirstMove + 28] = 7; }},
    {"UnknownMode", [](TArray<uint8>& Bytes) { Bytes[FirstMove + MoveBytes - 1] = MOVE_MAX; }},
};

TEST(NetMovementWireTest, CorruptMovePacketsAreRefused)
{
    for (const FCorruptCase& Case : CorruptCases)
    {
        // Encoded afresh for each case so that damage does not pile up.
        TArray<uint8> Bytes = Encode(SamplePacket());
        // Guards the offsets: if the layout changed, the cases would damage other fields than
        // their names say.
        ASSERT_EQ(Bytes.Num(), 1 + 3 * MoveBytes);
        Case.Corrupt(Bytes);
        FNetByteReader Reader(Bytes);
        FNetMovePacket Read;
        EXPECT_FALSE(NetMovement::ReadMovePacket(Reader, Read)) << Case.Name;
        // Refusal is all or nothing. The truncated packet still holds two whole moves, yet none
        // may be handed out.
        EXPECT_EQ(Read.Moves.Num(), 0) << Case.Name;
    }
}

TEST(NetMovementWireTest, CorruptCorrectionsAreRefused)
{
    FNetMoveCorrection Correction;
    FNetByteWriter Writer(64);
    NetMovement::WriteCorrection(Writer, Correction);
    const TArray<uint8> Good = Writer.GetBytes();
    const struct
    {
        const char* Name;
        // The stamp is at 0, the location at 4 to 15 and the velocity at 16 to 27, so 8 is the
        // location's Y and 16 the velocity's X.
        int32 Offset;
        float Value;
    } FloatCases[] = {
        {"NaNTimeStamp", 0, std::numeric_limits<float>::quiet_NaN()},
        {"InfiniteLocation", 8, std::numeric_limits<float>::infinity()},
        {"NaNVelocity", 16, std::numeric_limits<float>::quiet_NaN()},
    };
    for (const auto& Case : FloatCases)
    {
        TArray<uint8> Bytes = Good;
        PutFloat(Bytes, Case.Offset, Case.Value);
        FNetByteReader Reader(Bytes);
        FNetMoveCorrection Read;
        EXPECT_FALSE(NetMovement::ReadCorrection(Reader, Read)) << Case.Name;
    }
    TArray<uint8> Truncated = Good;
    // A single missing byte, the last one, must be enough for refusal.
    Truncated.SetNum(Good.Num() - 1);
    FNetByteReader Reader(Truncated);
    FNetMoveCorrection Read;
    EXPECT_FALSE(NetMovement::ReadCorrection(Reader, Read));
}

struct FStampCase
{
    float TimeStamp;
    float Previous;
    float Expected;
};

// With an interval of 240, 0.1 - 239.9 = -239.8 lies more than half an interval back, so 240 is
// added and 0.2 results. 100 - 200 = -100 is within half and stays negative.
TEST(NetMovementTimeStampTest, DeltaAllowsForTheClientsWrap)
{
    const FStampCase Cases[] = {
        {1.5f, 1.0f, 0.5f},        // plain order
        {1.0f, 1.5f, -0.5f},       // older
        {1.0f, 1.0f, 0.0f},        // duplicate
        {0.1f, 239.9f, 0.2f},      // wrapped past the interval
        {239.9f, 0.1f, 239.8f},    // a stamp far ahead is still ahead; the server judges it
        {100.0f, 200.0f, -100.0f}, // under half an interval back: older, not wrapped
    };
    for (const FStampCase& Case : Cases)
    {
        // Floats near 240 are about 0.000015 apart, so the differences cannot be compared exactly.
        EXPECT_NEAR(NetMovement::TimeStampDelta(Case.TimeStamp, Case.Previous, 240.0f), Case.Expected, 1e-3f)
            << Case.TimeStamp << " after " << Case.Previous;
    }
}

} // namespace
