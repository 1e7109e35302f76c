// The compact form of watched actors' movement: what each state reads back as, and what a receiver without the
// named baseline or with short bytes makes of it.
#include "Net/NetByteStream.h"
#include "Net/Replication/ReplicatedMovement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// One movement state and what it should read back as after quantising. The expected values are
// written out by hand instead of being computed with the code under test.
struct FRoundTripCase
{
    const char* Name;
    FVector Location;
    FRotator Rotation;
    FVector Velocity;
    FVector ExpectedLocation;
    FRotator ExpectedRotation;
    FVector ExpectedVelocity;
};

TEST(ReplicatedMovementTest, StatesReadBackQuantised)
{
    constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
    // Location is kept in hundredths and velocity in whole units, both rounded to nearest: 1.234
    // becomes 123 and reads as 1.23, 90.006 becomes 9001 and reads as 90.01, a speed of -0.6
    // becomes -1. A component that is not finite turns into zero by itself, leaving its neighbours
    // alone. Clamping is symmetric at 2147483647 steps, so a location ends at that number divided
    // by 100.
    const FRoundTripCase Cases[] = {
        {"zero", FVector::ZeroVector, FRotator::ZeroRotator, FVector::ZeroVector, FVector::ZeroVector,
         FRotator::ZeroRotator, FVector::ZeroVector},
        {"hundredths of a unit", FVector(1.234, -5.678, 90.006), FRotator(0.0, 90.0, 0.0), FVector(600.4, -0.6, 0.0),
         FVector(1.23, -5.68, 90.01), FRotator(0.0, 90.0, 0.0), FVector(600.0, -1.0, 0.0)},
        {"angles wrap into (-180, 180]", FVector::ZeroVector, FRotator(-90.0, 270.0, 180.0), FVector::ZeroVector,
         FVector::ZeroVector, FRotator(-90.0, -90.0, 180.0), FVector::ZeroVector},
        {"not finite reads as zero", FVector(NaN, 1.0, std::numeric_limits<double>::infinity()),
         FRotator(NaN, 0.0, 0.0), FVector(NaN, 0.0, 0.0), FVector(0.0, 1.0, 0.0), FRotator::ZeroRotator,
         FVector::ZeroVector},
        {"beyond the range is clamped", FVector(1.0e12, -1.0e12, 0.0), FRotator::ZeroRotator, FVector(1.0e12, 0.0, 0.0),
         FVector(2147483647 / 100.0, -2147483647 / 100.0, 0.0), FRotator::ZeroRotator, FVector(2147483647.0, 0.0, 0.0)},
    };
    for (const FRoundTripCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        const FQuantizedMovement State = FQuantizedMovement::Make(Case.Location, Case.Rotation, Case.Velocity);
        FNetByteWriter Writer(64);
        ReplicatedMovement::Write(Writer, State, nullptr);
        FNetByteReader Reader(Writer.GetBytes());
        FQuantizedMovement Read;
        // Starts with the opposite of the expected answer, so the check below fails if Read leaves
        // it unset.
        bool bRelative = true;
        ASSERT_TRUE(ReplicatedMovement::Read(Reader, nullptr, Read, bRelative));
        EXPECT_TRUE(Reader.AtEnd());
        EXPECT_FALSE(bRelative);
        // Loss happens in Make alone. The bytes must carry the quantised state exactly.
        EXPECT_TRUE(Read == State);
        EXPECT_TRUE(Read.GetLocation().Equals(Case.ExpectedLocation, 1e-9)) << Read.GetLocation().ToString().ToUtf8();
        // Angles get 0.006 of a degree, against 1e-9 for location and velocity. That is still
        // tight enough to tell 180 from -180, so the closed end of the range is checked as well.
        EXPECT_NEAR(Read.GetRotation().Pitch, Case.ExpectedRotation.Pitch, 0.006);
        EXPECT_NEAR(Read.GetRotation().Yaw, Case.ExpectedRotation.Yaw, 0.006);
        EXPECT_NEAR(Read.GetRotation().Roll, Case.ExpectedRotation.Roll, 0.006);
        EXPECT_TRUE(Read.GetVelocity().Equals(Case.ExpectedVelocity, 1e-9)) << Read.GetVelocity().ToString().ToUtf8();
    }
}

TEST(ReplicatedMovementTest, AStateAgainstABaselineCarriesOnlyWhatDiffers)
{
    // The baseline is quantised like the states, so differences are taken between steps and an
    // unchanged state has none.
    const FQuantizedMovement Baseline =
        FQuantizedMovement::Make(FVector(1000.0, 2000.0, 90.0), FRotator(0.0, 45.0, 0.0), FVector(600.0, 0.0, 0.0));
    struct FCase
    {
        const char* Name;
        FQuantizedMovement State;
        // Bytes at most: flags plus the parts that differ.
        int32 MaxBytes;
    };
    // The limits grow with what differs. An unchanged state gets one byte for the flags. Moving
    // from 1000 to 1010 is a difference of 1000 hundredths and gets two more. The last row changes
    // each component and gets 37, yet must still read back exactly.
    const FCase Cases[] = {
        {"unchanged", Baseline, 1},
        {"one step along X",
         FQuantizedMovement::Make(FVector(1010.0, 2000.0, 90.0), FRotator(0.0, 45.0, 0.0), FVector(600.0, 0.0, 0.0)),
         3},
        {"turned",
         FQuantizedMovement::Make(FVector(1000.0, 2000.0, 90.0), FRotator(0.0, 46.0, 0.0), FVector(600.0, 0.0, 0.0)),
         7},
        {"far away",
         FQuantizedMovement::Make(FVector(-1.0e6, 1.0e6, -1.0e6), FRotator(10.0, 20.0, 30.0),
                                  FVector(-5000.0, 5000.0, -5000.0)),
         37},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        FNetByteWriter Writer(64);
        ReplicatedMovement::Write(Writer, Case.State, &Baseline);
        // An upper limit and not an exact size, so a tighter encoding does not break the test.
        EXPECT_LE(Writer.Num(), Case.MaxBytes);
        FNetByteReader Reader(Writer.GetBytes());
        FQuantizedMovement Read;
        bool bRelative = false;
        ASSERT_TRUE(ReplicatedMovement::Read(Reader, &Baseline, Read, bRelative));
        // True even for the unchanged state, which carries no parts: the bytes themselves say that
        // they need a baseline.
        EXPECT_TRUE(bRelative);
        EXPECT_TRUE(Reader.AtEnd());
        EXPECT_TRUE(Read == Case.State);

        // Without the baseline the bytes are still consumed whole, and the caller learns it needed one.
        FNetByteReader Blind(Writer.GetBytes());
        // A missing baseline is not malformed input. Read must succeed and use up the bytes, so
        // that whatever follows them in the same stream can still be read; the state is not
        // checked here because it cannot be rebuilt.
        ASSERT_TRUE(ReplicatedMovement::Read(Blind, nullptr, Read, bRelative));
        EXPECT_TRUE(bRelative);
        EXPECT_TRUE(Blind.AtEnd());
    }
}

TEST(ReplicatedMovementTest, TruncatedBytesAreMalformed)
{
    // Each component is non-zero, so location, rotation and velocity all have bytes that can be
    // cut off.
    const FQuantizedMovement State =
        FQuantizedMovement::Make(FVector(1.0e5, -2.0e5, 3.0e5), FRotator(1.0, 2.0, 3.0), FVector(4.0, 5.0, 6.0));
    FNetByteWriter Writer(64);
    ReplicatedMovement::Write(Writer, State, nullptr);
    // Runs from no bytes at all to one short of the whole, which puts a cut at each position,
    // including inside a component.
    for (int32 Size = 0; Size < Writer.Num(); ++Size)
    {
        FNetByteReader Reader(Writer.GetData(), Size);
        FQuantizedMovement Read;
        bool bRelative = false;
        EXPECT_FALSE(ReplicatedMovement::Read(Reader, nullptr, Read, bRelative)) << Size;
        EXPECT_TRUE(Reader.IsError()) << Size;
    }
}
} // namespace
