// Remote-call parameter records through the wire: which parameters travel, round trips for the kinds the game
// passes, and server calls refused for values that are not finite.
#include "Net/Replication/RemoteCallParameters.h"
#include "ReplicationTestFixture.h"

#include <functional>
#include <limits>

namespace
{
// Sends the parameters of URepTestCalls functions through bytes and back, and checks what arrives
// or which error stops them. A test fills one parameter block, turns it into bytes with Write and,
// where reading matters, feeds those bytes to Read with a second, fresh block. Writing goes
// through ServerIds and reading through ClientIds, for client calls too, so a reference to Server
// has to come out as Client. Read hands back the error text, which the tests on bad or shortened
// input compare, since it names the call and the path to the value.
class RemoteCallParametersTest : public FReplicationTest
{
protected:
    void SetUp() override
    {
        // The fixture's own set-up runs before MakePair, which is a fixture call and fills both
        // pointers for each test.
        FReplicationTest::SetUp();
        MakePair(Server, Client);
    }

    UFunction* Function(const TCHAR* Name) const
    {
        UFunction* Found = URepTestCalls::StaticClass()->FindFunctionByName(FName(Name));
        // A misspelt name is recorded as a failure here, but the null is still returned, because
        // EXPECT does not leave the function.
        EXPECT_NE(Found, nullptr) << FString(Name).ToUtf8();
        return Found;
    }

    bool Write(const UFunction* Call, const FParmsOnScope& Parms, TArray<uint8>& OutBytes)
    {
        FNetByteWriter Writer(65536);
        FNetPropertySerializer Serializer(&ServerIds);
        FString Error;
        const bool bOk = FNetRemoteCallParameters::Write(Call, Parms.GetParms(), Serializer, Writer, Error);
        EXPECT_TRUE(bOk) << Error.ToUtf8();
        // The bytes are copied out even when writing failed, so callers wrap this method in
        // ASSERT_TRUE and go no further with a partial record.
        OutBytes = Writer.GetBytes();
        return bOk;
    }

    // The error, or empty when the call read and used every byte.
    FString Read(const UFunction* Call, const TArray<uint8>& Bytes, FParmsOnScope& Into)
    {
        FNetByteReader Reader(Bytes);
        FNetPropertySerializer Serializer(&ClientIds);
        FString Error;
        const bool bOk = FNetRemoteCallParameters::Read(Call, Into.GetParms(), Serializer, Reader, Error);
        // Success and an empty error must go together. This is what lets callers treat the
        // returned string alone as the result.
        EXPECT_EQ(bOk, Error.IsEmpty());
        // Leftover bytes count only against a successful read; a failed one may stop anywhere in
        // the record.
        EXPECT_TRUE(!bOk || Reader.AtEnd());
        return Error;
    }

    // Both stay null until SetUp. They are the two ends of one pair: what is written as Server is
    // expected back as Client.
    URepTestCalls* Server = nullptr;
    URepTestCalls* Client = nullptr;
};

TEST_F(RemoteCallParametersTest, InputsTravelAndOutputsStay)
{
    const UFunction* Query = Function(TEXT("Query"));
    const UFunction* Aim = Function(TEXT("ServerAim"));
    // Outputs and the return value are computed by the callee, so a sender has nothing to put in
    // them. Both listed ServerAim parameters are inputs and must be sent.
    const struct
    {
        const UFunction* Call;
        const TCHAR* Parameter;
        bool bSent;
    } Cases[] = {
        {Query, TEXT("Key"), true},          {Query, TEXT("OutCount"), false}, {Query, TEXT("OutText"), false},
        {Query, TEXT("ReturnValue"), false}, {Aim, TEXT("Rotation"), true},    {Aim, TEXT("Reason"), true},
    };
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(FString(Case.Parameter).ToUtf8());
        const UProperty* Parameter = Case.Call->FindPropertyByName(FName(Case.Parameter));
        // A missing parameter ends the test here, before IsSentParameter is handed a null
        // property.
        ASSERT_NE(Parameter, nullptr);
        EXPECT_EQ(FNetRemoteCallParameters::IsSentParameter(Parameter), Case.bSent);
    }

    FParmsOnScope Parms(Query);
    Parms.Set<int32>(TEXT("Key"), 0x11223344);
    // The two outputs get values that would show up in the bytes if they were written by mistake.
    Parms.Set<int32>(TEXT("OutCount"), 99);
    Parms.Set<FString>(TEXT("OutText"), FString(TEXT("not sent")));
    TArray<uint8> Bytes;
    ASSERT_TRUE(Write(Query, Parms, Bytes));
    // The low byte comes first, so 0x11223344 becomes 44 33 22 11. Exactly four bytes also proves
    // that the record has no header and that OutCount, OutText and the return value add nothing.
    EXPECT_EQ(Bytes, (TArray<uint8>{0x44, 0x33, 0x22, 0x11}));
}

TEST_F(RemoteCallParametersTest, ParametersRoundTrip)
{
    // The cases below capture this record by reference, so it has to outlive the loop that runs
    // them. Its Ref points at the server object to exercise id lookup inside a structure.
    FRepTestRecord Record;
    Record.Label = FString(TEXT("crate"));
    Record.Where = FVector(1, 2, 3);
    Record.Ids = {4, 5};
    Record.Ref = Server;
    const struct
    {
        const char* Name;
        const TCHAR* Function;
        // Fill sets the sender's block and Check looks at the receiver's. They never see the same
        // block, so a value can only get across through the bytes.
        std::function<void(FParmsView&)> Fill;
        std::function<void(const FParmsView&)> Check;
    } Cases[] = {
        {"server call by value and by const reference", TEXT("ServerAim"),
         [](FParmsView& P)
         {
             P.Set<FRotator>(TEXT("Rotation"), FRotator(-10.0f, 170.5f, 0.25f));
             P.Set<int32>(TEXT("Times"), -3);
             // The accented letter lies outside ASCII, so a text encoding that kept only seven
             // bits would fail the check.
             P.Set<FString>(TEXT("Reason"), FString(TEXT("reload \u00E9")));
         },
         [](const FParmsView& P)
         {
             EXPECT_EQ(P.Get<FRotator>(TEXT("Rotation")), FRotator(-10.0f, 170.5f, 0.25f));
             EXPECT_EQ(P.Get<int32>(TEXT("Times")), -3);
             EXPECT_EQ(P.Get<FString>(TEXT("Reason")), FString(TEXT("reload \u00E9")));
         }},
        {"structure, array and double", TEXT("ServerPlace"),
         [&Record](FParmsView& P)
         {
             P.Set<FRepTestRecord>(TEXT("Where"), Record);
             P.Set<TArray<float>>(TEXT("Weights"), TArray<float>{0.5f, 1.5f});
             P.Set<double>(TEXT("Scale"), 2.75);
         },
         [this](const FParmsView& P)
         {
             const FRepTestRecord Arrived = P.Get<FRepTestRecord>(TEXT("Where"));
             EXPECT_EQ(Arrived.Label, FString(TEXT("crate")));
             EXPECT_EQ(Arrived.Where, FVector(1, 2, 3));
             EXPECT_EQ(Arrived.Ids, (TArray<int32>{4, 5}));
             EXPECT_EQ(Arrived.Ref, Client) << "references resolve on the receiving side";
             EXPECT_EQ(P.Get<TArray<float>>(TEXT("Weights")), (TArray<float>{0.5f, 1.5f}));
             EXPECT_EQ(P.Get<double>(TEXT("Scale")), 2.75);
         }},
        {"client call", TEXT("ClientShow"),
         [](FParmsView& P)
         {
             P.Set<FVector>(TEXT("Where"), FVector(-1, 0, 1));
             P.Set<float>(TEXT("Scale"), 0.125f);
             // An empty string must still take its place in the record, or the reader would run
             // out of bytes at this parameter.
             P.Set<FString>(TEXT("Message"), FString());
         },
         [](const FParmsView& P)
         {
             EXPECT_EQ(P.Get<FVector>(TEXT("Where")), FVector(-1, 0, 1));
             EXPECT_EQ(P.Get<float>(TEXT("Scale")), 0.125f);
             EXPECT_TRUE(P.Get<FString>(TEXT("Message")).IsEmpty());
         }},
        {"multicast with references, enumeration and name", TEXT("MulticastMark"),
         [this](FParmsView& P)
         {
             P.Set<UObject*>(TEXT("Target"), Server);
             P.Set<TSubclassOf<URepTestPart>>(TEXT("Kind"), URepTestSpecialPart::StaticClass());
             P.Set<ERepTestMode>(TEXT("Mode"), ERepTestMode::Walking);
             P.Set<FName>(TEXT("Tag"), FName(TEXT("Headshot")));
         },
         [this](const FParmsView& P)
         {
             // The two sides hold different objects, so equality with Client shows that the
             // reference was looked up through ClientIds and not carried over as a pointer.
             EXPECT_EQ(P.Get<UObject*>(TEXT("Target")), Client);
             EXPECT_EQ(P.Get<TSubclassOf<URepTestPart>>(TEXT("Kind")).Get(), URepTestSpecialPart::StaticClass());
             EXPECT_EQ(P.Get<ERepTestMode>(TEXT("Mode")), ERepTestMode::Walking);
             EXPECT_EQ(P.Get<FName>(TEXT("Tag")), FName(TEXT("Headshot")));
         }},
    };
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        const UFunction* Call = Function(Case.Function);
        EXPECT_TRUE(FNetRemoteCallParameters::IsSupported(Call));
        FParmsOnScope Sent(Call);
        Case.Fill(Sent);
        TArray<uint8> Bytes;
        // ASSERT leaves the whole test, so the cases after a failed one do not run.
        ASSERT_TRUE(Write(Call, Sent, Bytes));
        FParmsOnScope Received(Call);
        ASSERT_TRUE(Read(Call, Bytes, Received).IsEmpty());
        Case.Check(Received);
    }
}

TEST_F(RemoteCallParametersTest, ServerCallsWithValuesThatAreNotFiniteAreMalformed)
{
    // NaN and infinity are separate cases of not finite, and a check for only one of them would
    // let the other through. The expected results are error texts because NaN does not compare
    // equal even to itself.
    const float NaN = std::numeric_limits<float>::quiet_NaN();
    const float Inf = std::numeric_limits<float>::infinity();
    FRepTestRecord Bad;
    Bad.Where = FVector(Inf, 0, 0);
    const struct
    {
        const char* Name;
        const TCHAR* Function;
        std::function<void(FParmsView&)> Fill;
        // The text is the call, then the path to the value, then the reason. In Where.Where.X the
        // first Where is the parameter and the second is the vector inside FRepTestRecord. An
        // empty text means the call must be accepted.
        const TCHAR* Error;
    } Cases[] = {
        {"rotation", TEXT("ServerAim"),
         [NaN](FParmsView& P) { P.Set<FRotator>(TEXT("Rotation"), FRotator(0, NaN, 0)); },
         TEXT("ServerAim: Rotation.Yaw: not a finite number")},
        {"inside a structure", TEXT("ServerPlace"),
         [&Bad](FParmsView& P) { P.Set<FRepTestRecord>(TEXT("Where"), Bad); },
         TEXT("ServerPlace: Where.Where.X: not a finite number")},
        {"inside an array", TEXT("ServerPlace"),
         [Inf](FParmsView& P) {
             // The first element is finite and the second is not, so the error has to carry index
             // 1. The minus sign covers negative infinity as well.
             P.Set<TArray<float>>(TEXT("Weights"), TArray<float>{1.0f, -Inf});
         },
         TEXT("ServerPlace: Weights[1]: not a finite number")},
        {"double", TEXT("ServerPlace"),
         [](FParmsView& P) { P.Set<double>(TEXT("Scale"), std::numeric_limits<double>::quiet_NaN()); },
         TEXT("ServerPlace: Scale: not a finite number")},
        {"client calls may carry them", TEXT("ClientShow"), [NaN](FParmsView& P) { P.Set<float>(TEXT("Scale"), NaN); },
         TEXT("")},
        {"a vector in a client call", TEXT("ClientShow"),
         [Inf](FParmsView& P) { P.Set<FVector>(TEXT("Where"), FVector(0, Inf, 0)); }, TEXT("")},
    };
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        const UFunction* Call = Function(Case.Function);
        // Parameters that a case does not fill keep the block's initial values, which must pass
        // the check themselves, or the error would name the wrong one.
        FParmsOnScope Sent(Call);
        Case.Fill(Sent);
        TArray<uint8> Bytes;
        ASSERT_TRUE(Write(Call, Sent, Bytes)) << "the sender does not judge; the server does";
        FParmsOnScope Received(Call);
        // For the client calls the expected text is empty, so Read also checks that the record was
        // used to its end.
        EXPECT_EQ(Read(Call, Bytes, Received), FString(Case.Error));
    }
}

TEST_F(RemoteCallParametersTest, TruncatedParametersNameTheCallAndTheParameter)
{
    const UFunction* Aim = Function(TEXT("ServerAim"));
    FParmsOnScope Sent(Aim);
    // Reason is the last parameter in the record. Giving it text makes sure that dropping the
    // final byte cuts into the string.
    Sent.Set<FString>(TEXT("Reason"), FString(TEXT("because")));
    TArray<uint8> Bytes;
    ASSERT_TRUE(Write(Aim, Sent, Bytes));
    const struct
    {
        // The number of leading bytes kept. Rotation takes bytes 0 to 11 as three floats and Times
        // takes 12 to 15, so Reason starts at 16. Keeping 11 leaves Roll one byte short, 14 leaves
        // Times with two of its four bytes, and 17 leaves a single byte of Reason.
        int32 Keep;
        const TCHAR* Error;
    } Cases[] = {
        {0, TEXT("ServerAim: Rotation.Pitch: truncated")},
        {11, TEXT("ServerAim: Rotation.Roll: truncated")},
        {14, TEXT("ServerAim: Times: truncated")},
        {17, TEXT("ServerAim: Reason: truncated")},
        {Bytes.Num() - 1, TEXT("ServerAim: Reason: truncated")},
    };
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(Case.Keep);
        // Copies only the first Keep bytes, so the reader meets a real end of data at the cut.
        const TArray<uint8> Cut(Bytes.GetData(), Case.Keep);
        FParmsOnScope Received(Aim);
        // Only the start of the message is fixed, so more detail may follow it. The second Read
        // runs only when the check fails, to print the text that came back.
        EXPECT_TRUE(Read(Aim, Cut, Received).StartsWith(Case.Error)) << Read(Aim, Cut, Received).ToUtf8();
    }
}
} // namespace
