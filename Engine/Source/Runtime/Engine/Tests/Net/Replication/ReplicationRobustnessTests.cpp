// Hostile property blocks and parameter blocks: truncated, mutated, random and oversized input is refused or
// applied whole, never crashes, and never makes the reader allocate past its caps. Each loop is bounded.
#include "Net/Replication/RemoteCallParameters.h"
#include "ReplicationTestFixture.h"
#include "Support/AllocationProbe.h"

#include <functional>
#include <random>

namespace
{
// Far above what the caps allow for inputs of these sizes, far below what an unchecked count would ask for.
constexpr std::size_t AllocationBound = 256 * 1024;

// Builds one valid block from a richly filled server object, then lets the tests damage it and
// feed it to the client. Pristine is an untouched object of the same class, used to tell whether a
// refused block left anything behind.
class ReplicationRobustnessTest : public FReplicationTest
{
protected:
    void SetUp() override
    {
        FReplicationTest::SetUp();
        MakePair(Server, Client);
        Pristine = NewObject<URepTestValues>();
        Server->Text = FString(TEXT("some text"));
        Server->Name = FName(TEXT("Walking"));
        Server->Mode = ERepTestMode::Flying;
        // Filled so that the block contains strings, a name, an enumeration, arrays, nested arrays
        // and references. A cut or a changed byte can then land in many kinds of value.
        Server->Samples = {1.0f, 2.0f, 3.0f};
        Server->Records.SetNum(3);
        Server->Records[1].Label = FString(TEXT("second"));
        Server->Records[2].Ids = {1, 2, 3, 4};
        Server->Records[2].Ref = Server->Part;
        Server->Opaques.SetNum(2);
        // Refers to the replicated object itself, while Records[2].Ref refers to its subobject. On
        // the client both must turn into the client's own objects.
        Server->Target = Server;
        Server->PartClass = URepTestSpecialPart::StaticClass();

        const FRepLayout& Layout = Layouts.GetLayout(URepTestValues::StaticClass());
        // A new shadow makes this an initial send, so the block holds each property. It is needed
        // for building the block and goes away afterwards.
        FRepShadowState Shadow(Layout);
        FNetByteWriter Out(65536);
        FNetPropertySerializer Serializer(&ServerIds);
        ASSERT_EQ(Layout.SendProperties(Server, Shadow, FRepSendParams(), Serializer, Out).NumWritten, Layout.Num());
        ValidBlock = Out.GetBytes();
    }

    bool Apply(const uint8* Data, int32 Size, FRepReceiveResult& Result)
    {
        const FRepLayout& Layout = Layouts.GetLayout(URepTestValues::StaticClass());
        FNetByteReader Reader(Data, Size);
        FNetPropertySerializer Serializer(&ClientIds);
        const bool bOk = Layout.ReceiveProperties(Client, Reader, Serializer, Result);
        // Ties the two ways of reporting together: an accepted block has no error text, and a
        // refused one has some.
        EXPECT_EQ(bOk, Result.Error.IsEmpty());
        if (bOk)
        {
            // Runs the notifications of accepted blocks too, so that they are exercised with
            // whatever values random input produced.
            Layout.CallRepNotifies(Client, Result);
        }
        return bOk;
    }

    // Whether the client still holds what a fresh object holds (its own subobject aside).
    bool ClientUntouched()
    {
        for (const FRepLayoutEntry& Entry : Layouts.GetLayout(URepTestValues::StaticClass()).GetEntries())
        {
            // Each object has a Part of its own, so comparing that property with Pristine would
            // fail even on an untouched client. It is checked by its outer below instead.
            if (Entry.Property->GetName() != FString(TEXT("Part")) &&
                !Entry.Property->Identical_InContainer(Client, Pristine))
            {
                return false;
            }
        }
        return Client->Part && Client->Part->GetOuter() == Client;
    }

    URepTestValues* Server = nullptr;
    URepTestValues* Client = nullptr;
    URepTestValues* Pristine = nullptr;
    TArray<uint8> ValidBlock;
};

TEST_F(ReplicationRobustnessTest, EveryTruncationOfAValidBlockIsRefusedAndChangesNothing)
{
    // Created after SetUp, so building the valid block does not count towards the largest
    // allocation.
    FAllocationProbe Probe;
    for (int32 Keep = 0; Keep < ValidBlock.Num(); ++Keep)
    {
        FRepReceiveResult Result;
        ASSERT_FALSE(Apply(ValidBlock.GetData(), Keep, Result)) << Keep;
        // Checked after each length and not once at the end, so a failure names the first cut that
        // left something behind.
        ASSERT_TRUE(ClientUntouched()) << Keep;
    }
    EXPECT_LT(Probe.GetLargestBytes(), AllocationBound);

    FRepReceiveResult Result;
    // The complete block is accepted, which shows that the refusals above came from the missing
    // bytes and not from a fault in the block.
    ASSERT_TRUE(Apply(ValidBlock.GetData(), ValidBlock.Num(), Result)) << Result.Error.ToUtf8();
    EXPECT_EQ(Client->Records[1].Label, FString(TEXT("second")));
    EXPECT_EQ(Client->Records[2].Ref, Client->Part);
    EXPECT_EQ(Client->Target, Client);
}

TEST_F(ReplicationRobustnessTest, MutatedAndRandomBlocksNeverCrashOrOverAllocate)
{
    // A fixed seed repeats the same sequence of numbers on each run, so a failure can be
    // reproduced.
    std::mt19937 Random(20240611u);
    std::uniform_int_distribution<int32> AnyByte(0, 255);
    FAllocationProbe Probe;
    int32 Accepted = 0;
    for (int32 Iteration = 0; Iteration < 3000; ++Iteration)
    {
        TArray<uint8> Bytes;
        // Even rounds damage a valid block, which gets deep into the values; odd rounds use noise,
        // which mostly tests the beginning of a block.
        if (Iteration % 2 == 0)
        {
            Bytes = ValidBlock;
            // The iteration is even here, so its remainder by 4 is 0 or 2 and one or three bytes
            // are replaced. A replacement may hit the same place twice or draw the value already
            // there.
            const int32 Flips = 1 + Iteration % 4;
            for (int32 Flip = 0; Flip < Flips; ++Flip)
            {
                const int32 At = std::uniform_int_distribution<int32>(0, Bytes.Num() - 1)(Random);
                Bytes[At] = static_cast<uint8>(AnyByte(Random));
            }
        }
        else
        {
            const int32 Size = std::uniform_int_distribution<int32>(0, 300)(Random);
            for (int32 Index = 0; Index < Size; ++Index)
            {
                Bytes.Add(static_cast<uint8>(AnyByte(Random)));
            }
            // A small count and a low first handle reach the values more often than pure noise does.
            if (Size >= 2)
            {
                // The iteration is odd here, so the count becomes 2 or 4. Both this and the
                // handle, at most 24, are small enough to take one byte each in the
                // variable-length form.
                Bytes[0] = static_cast<uint8>(1 + Iteration % 4);
                Bytes[1] = static_cast<uint8>(Iteration % 25);
            }
        }
        FRepReceiveResult Result;
        // The client is not reset between rounds, so each accepted block is applied on top of the
        // earlier ones. No exact values are expected here, just survival and bounded memory.
        Accepted += Apply(Bytes.GetData(), Bytes.Num(), Result) ? 1 : 0;
    }
    EXPECT_LT(Probe.GetLargestBytes(), AllocationBound);
    EXPECT_GT(Accepted, 0) << "some mutations still form valid blocks";
}

TEST_F(ReplicationRobustnessTest, OversizedCountsAreRefusedBeforeAnythingIsAllocated)
{
    const FRepLayout& Layout = Layouts.GetLayout(URepTestValues::StaticClass());
    // Handles are looked up by name, so the blocks stay right when the replication list changes.
    const uint32 Samples = static_cast<uint32>(Layout.FindHandle(FName(TEXT("Samples"))));
    const uint32 Records = static_cast<uint32>(Layout.FindHandle(FName(TEXT("Records"))));
    const uint32 Opaques = static_cast<uint32>(Layout.FindHandle(FName(TEXT("Opaques"))));
    const uint32 Text = static_cast<uint32>(Layout.FindHandle(FName(TEXT("Text"))));
    // Makes a block with a single property whose value is written by the caller. The cases below
    // write just a length there and leave out the elements it promises.
    auto Block = [](uint32 Handle, const std::function<void(FNetByteWriter&)>& Value)
    {
        FNetByteWriter Writer(1 << 16);
        Writer.WriteVarUInt32(1);
        Writer.WriteVarUInt32(Handle);
        Value(Writer);
        return Writer.GetBytes();
    };
    // The first row is 32 set bits in variable-length form, four groups of seven and one of four,
    // which is 4294967295. A count of 1 << 30 floats would need 4 GiB if believed. For records,
    // 4096 is within the cap, but no bytes follow, so the reader must weigh a count against what
    // is left as well as against the cap.
    const struct
    {
        const char* Name;
        TArray<uint8> Bytes;
        bool bAccepted;
    } Cases[] = {
        {"property count of four billion", {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}, false},
        {"a billion floats", Block(Samples, [](FNetByteWriter& W) { W.WriteVarUInt32(1u << 30); }), false},
        {"as many records as allowed, without their bytes",
         Block(Records, [](FNetByteWriter& W) { W.WriteVarUInt32(4096); }), false},
        {"text claiming the whole cap", Block(Text, [](FNetByteWriter& W) { W.WriteVarUInt32(8192); }), false},
        {"text claiming four gigabytes", Block(Text, [](FNetByteWriter& W) { W.WriteVarUInt32(0xFFFFFFFFu); }), false},
        // Elements that take no bytes are held to the count cap alone.
        {"opaque elements up to the cap", Block(Opaques, [](FNetByteWriter& W) { W.WriteVarUInt32(4096); }), true},
        {"opaque elements past the cap", Block(Opaques, [](FNetByteWriter& W) { W.WriteVarUInt32(4097); }), false},
    };
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        // A new probe for each case, so the largest allocation belongs to that case alone.
        FAllocationProbe Probe;
        FRepReceiveResult Result;
        EXPECT_EQ(Apply(Case.Bytes.GetData(), Case.Bytes.Num(), Result), Case.bAccepted) << Result.Error.ToUtf8();
        // This holds for the accepted row too: 4096 opaque elements in one allocation must stay
        // below 262144 bytes, that is, under 64 bytes each.
        EXPECT_LT(Probe.GetLargestBytes(), AllocationBound);
    }
    // The last row, with 4097, came after the accepted 4096. The array still has the accepted
    // size, so the refusal did not touch it.
    EXPECT_EQ(Client->Opaques.Num(), 4096);
}

TEST_F(ReplicationRobustnessTest, HostileParameterBlocksNeverCrashOrOverAllocate)
{
    UFunction* Place = URepTestCalls::StaticClass()->FindFunctionByName(FName(TEXT("ServerPlace")));
    UFunction* Mark = URepTestCalls::StaticClass()->FindFunctionByName(FName(TEXT("MulticastMark")));
    // Both functions are used without further checks below, so the test stops here if either
    // lookup fails.
    ASSERT_TRUE(Place && Mark);

    FParmsOnScope Sent(Place);
    FRepTestRecord Record;
    Record.Label = FString(TEXT("label"));
    Record.Ids = {1, 2, 3};
    // Server has an id on both sides, so the valid block contains a reference the reader can
    // resolve.
    Record.Ref = Server;
    Sent.Set<FRepTestRecord>(TEXT("Where"), Record);
    Sent.Set<TArray<float>>(TEXT("Weights"), TArray<float>{1.0f, 2.0f});
    FNetByteWriter Writer(4096);
    FNetPropertySerializer ServerSide(&ServerIds);
    FString Error;
    ASSERT_TRUE(FNetRemoteCallParameters::Write(Place, Sent.GetParms(), ServerSide, Writer, Error));
    const TArray<uint8> Valid = Writer.GetBytes();

    std::mt19937 Random(77u);
    std::uniform_int_distribution<int32> AnyByte(0, 255);
    FAllocationProbe Probe;
    for (int32 Iteration = 0; Iteration < 3000; ++Iteration)
    {
        // Remainders 0 and 1 go to Place, the first with the valid block or a damaged copy, the
        // second with noise. Remainder 2 sends noise to Mark, whose parameters are different.
        UFunction* Call = Iteration % 3 == 2 ? Mark : Place;
        TArray<uint8> Bytes;
        if (Iteration % 3 == 0)
        {
            // Every truncation of the valid block, then mutations of it.
            const int32 Keep = Iteration / 3 < Valid.Num() ? Iteration / 3 : Valid.Num();
            // Rounds 0, 3, 6 and so on keep 0, 1, 2 bytes, until the whole block is reached. From
            // then on the full copy is used and one byte is replaced.
            Bytes = TArray<uint8>(Valid.GetData(), Keep);
            if (Iteration / 3 >= Valid.Num())
            {
                const int32 At = std::uniform_int_distribution<int32>(0, Bytes.Num() - 1)(Random);
                Bytes[At] = static_cast<uint8>(AnyByte(Random));
            }
        }
        else
        {
            const int32 Size = std::uniform_int_distribution<int32>(0, 200)(Random);
            for (int32 Index = 0; Index < Size; ++Index)
            {
                Bytes.Add(static_cast<uint8>(AnyByte(Random)));
            }
        }
        // Each round gets its own parameter memory, so values left by a block that failed halfway
        // are not seen by the next round.
        FParmsOnScope Received(Call);
        FNetByteReader Reader(Bytes);
        FNetPropertySerializer ClientSide(&ClientIds);
        const bool bOk = FNetRemoteCallParameters::Read(Call, Received.GetParms(), ClientSide, Reader, Error);
        if (!bOk)
        {
            // An error has to start with the function's name, so that a log line tells which call
            // was refused.
            ASSERT_TRUE(Error.StartsWith(Call->GetName())) << Error.ToUtf8();
        }
        // Truncated blocks are the one group with a known outcome. A mutated or random block may
        // happen to be valid, so its result is left open.
        if (Iteration % 3 == 0 && Iteration / 3 < Valid.Num())
        {
            ASSERT_FALSE(bOk) << "a truncated block never reads";
        }
    }
    EXPECT_LT(Probe.GetLargestBytes(), AllocationBound);
}
} // namespace
