// Values of every type that travels, through the serializer alone: round trips, bit-exact floats, text at and
// past its cap, and bytes that must be refused with a reason.
#include "Engine/EngineTypes.h"
#include "ReplicationTestFixture.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace
{
// Two paths run through this fixture. Carry sends a value from Server to Client as replication
// would, and ReadBytes feeds chosen bytes to the reading side alone, into a value that belongs to
// neither object.
class NetPropertySerializerTest : public FReplicationTest
{
protected:
    void SetUp() override
    {
        FReplicationTest::SetUp();
        MakePair(Server, Client);
    }

    const UProperty* Prop(const TCHAR* Name) const
    {
        const UProperty* Property = URepTestValues::StaticClass()->FindPropertyByName(FName(Name));
        // EXPECT and not ASSERT, because ASSERT can be used only in functions that return void. A
        // misspelt name is reported here, before the null pointer is used.
        EXPECT_NE(Property, nullptr) << FString(Name).ToUtf8();
        return Property;
    }

    // Writes the server object's value of the property and reads it into the client's.
    bool Carry(const UProperty* Property, FString& OutError)
    {
        // One mebibyte, far above the limits the tests probe, so a refusal comes from the
        // serializer's limits and not from a full buffer.
        FNetByteWriter Writer(1 << 20);
        FNetPropertySerializer ServerSide(&ServerIds);
        // A refused write ends here, before any reading, so the client's value stays as it was.
        if (!ServerSide.WriteValue(Property, Property->ContainerPtrToValuePtr(Server), Writer))
        {
            OutError = ServerSide.GetError();
            return false;
        }
        FNetByteReader Reader(Writer.GetBytes());
        FNetPropertySerializer ClientSide(&ClientIds);
        const bool bRead = ClientSide.ReadValue(Property, Property->ContainerPtrToValuePtr(Client), Reader);
        OutError = ClientSide.GetError();
        // A successful read must use up exactly what was written. A failed one may stop anywhere,
        // so it is exempt.
        EXPECT_TRUE(!bRead || Reader.AtEnd()) << Property->GetName().ToUtf8();
        return bRead;
    }

    // Reads Bytes as a value of the property into a fresh value; the error, or empty on success.
    FString ReadBytes(const UProperty* Property, const std::vector<uint8>& Bytes, bool bRequireFinite = false)
    {
        FNetByteReader Reader(Bytes.data(), static_cast<int32>(Bytes.size()));
        FNetPropertySerializer ClientSide(&ClientIds);
        ClientSide.SetRequireFiniteFloats(bRequireFinite);
        // A fresh value per call keeps half-read or refused bytes out of the Client object and out
        // of later cases.
        FNetPropertyValue Value(Property);
        const bool bRead = ClientSide.ReadValue(Property, Value.Get(), Reader);
        // Refusals by content, such as a bool of 2, must also leave the reader in its error state,
        // not only those where the bytes run out. The next check ties the error text to failure in
        // the same way, so an empty string can stand for success.
        EXPECT_EQ(bRead, !Reader.IsError());
        EXPECT_EQ(bRead, ClientSide.GetError().IsEmpty());
        return ClientSide.GetError();
    }

    URepTestValues* Server = nullptr;
    URepTestValues* Client = nullptr;
};

// Runs Build at once and copies the bytes out before the writer goes away, so a lambda passed here
// may capture by reference.
std::vector<uint8> BytesOf(const std::function<void(FNetByteWriter&)>& Build)
{
    FNetByteWriter Writer(1 << 20);
    Build(Writer);
    return std::vector<uint8>(Writer.GetData(), Writer.GetData() + Writer.Num());
}

FString Repeat(int32 Count, TCHAR Char)
{
    return FString(std::u16string(static_cast<size_t>(Count), Char));
}

// Copies the representation, since reading a float through an integer pointer would be undefined
// behaviour. FloatOf is the inverse.
uint32 BitsOf(float Value)
{
    uint32 Bits;
    std::memcpy(&Bits, &Value, sizeof(Bits));
    return Bits;
}

float FloatOf(uint32 Bits)
{
    float Value;
    std::memcpy(&Value, &Bits, sizeof(Value));
    return Value;
}

// The values are picked so that a narrower or lossy path would show. Long lies below -(2^40) and
// does not fit 32 bits, Double at 1.0e300 is beyond the range of a float, Byte at 200 is beyond a
// signed byte, and Unsigned has its top bit set.
TEST_F(NetPropertySerializerTest, EveryValueTypeRoundTrips)
{
    FRepTestRecord First;
    First.Label = FString(TEXT("first"));
    First.Count = -4;
    First.Where = FVector(1.0f, 2.0f, 3.0f);
    First.Ids = {7, 8, 9};
    First.Mode = ERepTestMode::Walking;
    FRepTestRecord Second;
    Second.Label = FString(TEXT("second"));

    const struct
    {
        const TCHAR* Property;
        std::function<void(URepTestValues&)> Set;
    } Cases[] = {
        {TEXT("bFlag"), [](URepTestValues& V) { V.bFlag = true; }},
        {TEXT("Byte"), [](URepTestValues& V) { V.Byte = 200; }},
        {TEXT("Int"), [](URepTestValues& V) { V.Int = std::numeric_limits<int32>::min(); }},
        {TEXT("Long"), [](URepTestValues& V) { V.Long = -(int64(1) << 40) - 3; }},
        {TEXT("Unsigned"), [](URepTestValues& V) { V.Unsigned = 0xFFFFFFF0u; }},
        {TEXT("Float"), [](URepTestValues& V) { V.Float = -1.5e-30f; }},
        {TEXT("Double"), [](URepTestValues& V) { V.Double = 1.0e300; }},
        {TEXT("Text"), [](URepTestValues& V) { V.Text = FString(TEXT("Gr\u00FC\u00DFe \U0001F3AF end")); }},
        {TEXT("Name"), [](URepTestValues& V) { V.Name = FName(TEXT("InProgress")); }},
        {TEXT("Mode"), [](URepTestValues& V) { V.Mode = ERepTestMode::Flying; }},
        {TEXT("Wide"), [](URepTestValues& V) { V.Wide = ERepTestWide::Low; }},
        {TEXT("Legacy"), [](URepTestValues& V) { V.Legacy = LEGACY_Third; }},
        {TEXT("Location"), [](URepTestValues& V) { V.Location = FVector(1.0f, -2.0f, 3.5f); }},
        {TEXT("Rotation"), [](URepTestValues& V) { V.Rotation = FRotator(10.0f, 20.0f, -30.0f); }},
        {TEXT("Transform"), [](URepTestValues& V)
         { V.Transform = FTransform(FQuat(0.0f, 0.6f, 0.0f, 0.8f), FVector(4, 5, 6), FVector(1, 2, 0.5f)); }},
        {TEXT("Duration"), [](URepTestValues& V) { V.Duration = FTimespan::FromSeconds(90.5); }},
        {TEXT("Record"), [&First](URepTestValues& V) { V.Record = First; }},
        {TEXT("Derived"),
         [&First](URepTestValues& V)
         {
             // Assigns only the inherited part. Weight, the derived member, is set separately, so
             // both levels of the structure differ from their defaults.
             static_cast<FRepTestRecord&>(V.Derived) = First;
             V.Derived.Weight = 0.25f;
         }},
        {TEXT("Samples"),
         [](URepTestValues& V) {
             V.Samples = {0.5f, -0.0f, 3.0e38f};
         }},
        {TEXT("Records"),
         [&First, &Second](URepTestValues& V) {
             // Second leaves all but its label at the defaults and stands between two filled
             // records, so a value carried over from one element to the next would be noticed.
             V.Records = {First, Second, First};
         }},
        {TEXT("Opaques"), [](URepTestValues& V) { V.Opaques.SetNum(3); }},
        {TEXT("PartClass"), [](URepTestValues& V) { V.PartClass = URepTestSpecialPart::StaticClass(); }},
    };
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(FString(Case.Property).ToUtf8());
        const UProperty* Property = Prop(Case.Property);
        Case.Set(*Server);
        // Without this a case whose value equals the default would pass even if nothing travelled.
        ASSERT_FALSE(Property->Identical_InContainer(Server, Client)) << "the case must change the value";
        FString Error;
        EXPECT_TRUE(Carry(Property, Error)) << Error.ToUtf8();
        EXPECT_TRUE(Property->Identical_InContainer(Server, Client));
    }
}

TEST_F(NetPropertySerializerTest, FloatsTravelBitForBit)
{
    const uint32 Patterns[] = {
        0x00000000u, // 0
        0x80000000u, // -0
        0x00000001u, // the smallest denormal
        0x7F7FFFFFu, // the largest finite
        0x7F800000u, // infinity
        0xFF800000u, // -infinity
        0x7FC00000u, // quiet NaN
        0x7FC12345u, // NaN with a payload
        0xFFC00001u, // negative NaN with a payload
    };
    const UProperty* Property = Prop(TEXT("Float"));
    for (uint32 Pattern : Patterns)
    {
        Server->Float = FloatOf(Pattern);
        // 1.0f has none of the listed patterns, so a read that leaves the value alone cannot pass,
        // not even for zero.
        Client->Float = 1.0f;
        FString Error;
        ASSERT_TRUE(Carry(Property, Error)) << Error.ToUtf8();
        // Bits are compared because float comparison would not do: NaN is unequal to itself, and
        // -0 equals 0.
        EXPECT_EQ(BitsOf(Client->Float), Pattern) << std::hex << Pattern;
    }
}

TEST_F(NetPropertySerializerTest, TextTravelsUpToItsCapAndNoFurther)
{
    // The serializers in Carry are made without limits of their own, so the defaults here are
    // taken to be theirs. With a cap of 8192 bytes, 8192 times 'x' just fits and 8193 does not,
    // while 8192 / 2 + 1 = 4097 two-byte characters make 8194 bytes and are refused.
    const FNetSerializeLimits Limits;
    const UProperty* Property = Prop(TEXT("Text"));
    const struct
    {
        const char* Name;
        FString Sent;
        bool bTravels;
        FString Received;
    } Cases[] = {
        {"empty", FString(), true, FString()},
        {"surrogate pair", FString(TEXT("\U0001F600")), true, FString(TEXT("\U0001F600"))},
        {"at the cap", Repeat(Limits.MaxStringBytes, TEXT('x')), true, Repeat(Limits.MaxStringBytes, TEXT('x'))},
        {"one past the cap", Repeat(Limits.MaxStringBytes + 1, TEXT('x')), false, FString()},
        // Two bytes each in UTF-8: the cap is on bytes, not characters.
        {"past the cap in bytes", Repeat(Limits.MaxStringBytes / 2 + 1, TEXT('\u00E9')), false, FString()},
    };
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        Server->Text = Case.Sent;
        // A marker for both outcomes: it must be replaced when the text travels, even by empty
        // text, and must still be there when it does not.
        Client->Text = FString(TEXT("before"));
        FString Error;
        EXPECT_EQ(Carry(Property, Error), Case.bTravels) << Error.ToUtf8();
        if (Case.bTravels)
        {
            EXPECT_EQ(Client->Text, Case.Received);
        }
        else
        {
            EXPECT_TRUE(Error.Contains(TEXT("longer than"))) << Error.ToUtf8();
            EXPECT_EQ(Client->Text, FString(TEXT("before")));
        }
    }
}

// The writing side applies the limits as well, so a bad value is stopped with a reason before it
// is sent. The casts produce enumeration values that have no enumerator, and 4097 samples are one
// more than the 4096 allowed.
TEST_F(NetPropertySerializerTest, ValuesBeyondTheLimitsAreNotWritten)
{
    const struct
    {
        const char* Name;
        const TCHAR* Property;
        std::function<void(URepTestValues&)> Set;
        const TCHAR* Reason;
    } Cases[] = {
        {"too many elements", TEXT("Samples"), [](URepTestValues& V) { V.Samples.SetNum(4097); }, TEXT("more than")},
        {"byte outside its enumeration", TEXT("Legacy"), [](URepTestValues& V) { V.Legacy = ERepTestLegacy(9); },
         TEXT("is not a value of")},
        {"enumerator gap", TEXT("Mode"), [](URepTestValues& V) { V.Mode = ERepTestMode(3); },
         TEXT("3 is not a value of ERepTestMode")},
        {"nested text", TEXT("Records"),
         [](URepTestValues& V)
         {
             // Element 0 keeps its defaults and is valid, so the error has to name index 1. The
             // 9000 bytes of text in it exceed the cap of 8192.
             V.Records.SetNum(2);
             V.Records[1].Label = Repeat(9000, TEXT('y'));
         },
         TEXT("Records[1].Label: text longer than")},
    };
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        Case.Set(*Server);
        // A new writer and serializer for each case, so an error or bytes left by one refusal
        // cannot affect the next.
        FNetByteWriter Writer(1 << 20);
        FNetPropertySerializer ServerSide(&ServerIds);
        const UProperty* Property = Prop(Case.Property);
        EXPECT_FALSE(ServerSide.WriteValue(Property, Property->ContainerPtrToValuePtr(Server), Writer));
        EXPECT_TRUE(ServerSide.GetError().Contains(Case.Reason)) << ServerSide.GetError().ToUtf8();
    }
}

TEST_F(NetPropertySerializerTest, MalformedBytesAreRefusedWithTheirReason)
{
    const struct
    {
        const char* Name;
        const TCHAR* Property;
        // Raw wire bytes. Text is a length followed by its UTF-8 bytes, so {5, 'a', 'b'} promises
        // five bytes and holds two. Counts are of variable length with seven bits to a byte, so
        // {0xFF, 0xFF, 0xFF, 0xFF, 0x0F} is 4294967295, which must be refused by the cap and not
        // used as a size.
        std::vector<uint8> Bytes;
        // Only part of the message is matched. Where it begins with a path such as
        // "Records[0].Mode", the place of the error is checked too.
        const TCHAR* Reason;
    } Cases[] = {
        {"empty", TEXT("Int"), {}, TEXT("Int: truncated")},
        {"short int", TEXT("Int"), {1, 2, 3}, TEXT("Int: truncated")},
        {"short double", TEXT("Double"), {0, 0, 0, 0, 0, 0, 0}, TEXT("truncated")},
        {"bool of 2", TEXT("bFlag"), {2}, TEXT("not a bool")},
        {"enum gap", TEXT("Mode"), {3}, TEXT("3 is not a value of ERepTestMode")},
        {"enum past the end", TEXT("Mode"), {6}, TEXT("is not a value of")},
        {"byte enum", TEXT("Legacy"), {3}, TEXT("3 is not a value of")},
        {"wide enum", TEXT("Wide"), BytesOf([](FNetByteWriter& W) { W.WriteInt32(5); }), TEXT("5 is not a value of")},
        {"short wide enum", TEXT("Wide"), {0, 0, 0}, TEXT("truncated")},
        {"text longer than its bytes", TEXT("Text"), {5, 'a', 'b'}, TEXT("Text: truncated")},
        {"text over the cap", TEXT("Text"), BytesOf([](FNetByteWriter& W) { W.WriteVarUInt32(9000); }),
         TEXT("longer than 8192")},
        {"overlong UTF-8", TEXT("Text"), {2, 0xC0, 0x80}, TEXT("malformed")},
        {"encoded surrogate", TEXT("Text"), {3, 0xED, 0xA0, 0x80}, TEXT("malformed")},
        {"unknown name", TEXT("Name"),
         BytesOf([](FNetByteWriter& W) { W.WriteStringUtf8(FString(TEXT("NeverUsedAnywhere_9f3c"))); }),
         TEXT("does not know")},
        {"element count over the cap", TEXT("Samples"), BytesOf([](FNetByteWriter& W) { W.WriteVarUInt32(4097); }),
         TEXT("more than 4096")},
        {"element count past the bytes", TEXT("Samples"),
         BytesOf(
             [](FNetByteWriter& W)
             {
                 // Three floats need 12 bytes and only 4 follow. The count is far below the cap,
                 // so the refusal must come from comparing it with the bytes that remain.
                 W.WriteVarUInt32(3);
                 W.WriteFloat(1.0f);
             }),
         TEXT("do not fit")},
        {"huge element count", TEXT("Records"), {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}, TEXT("more than")},
        {"nested enum", TEXT("Records"),
         BytesOf(
             [](FNetByteWriter& W)
             {
                 // One record, written member by member in wire order: label, count, the three
                 // floats of Where, an empty Ids and then Mode. All that comes before Mode is
                 // valid, so the error names Mode, and the record can end there without its last
                 // member.
                 W.WriteVarUInt32(1);
                 W.WriteStringUtf8(FString(TEXT("x")));
                 W.WriteInt32(1);
                 W.WriteFloat(0.0f);
                 W.WriteFloat(0.0f);
                 W.WriteFloat(0.0f);
                 W.WriteVarUInt32(0);
                 W.WriteUInt8(4);
             }),
         TEXT("Records[0].Mode: 4 is not a value of")},
        {"unknown reference kind", TEXT("Target"), {9}, TEXT("unknown object reference kind")},
        {"network id 0", TEXT("Target"), {1, 0}, TEXT("network id 0")},
        {"empty package", TEXT("Target"), {2, 0}, TEXT("empty package name")},
        {"too deep", TEXT("Target"),
         BytesOf(
             [](FNetByteWriter& W)
             {
                 // Kind 1, the form with a network id, then id 7 and a count of nine names. No
                 // names follow, so the depth has to be refused from the count alone, before a
                 // missing name is reported as malformed.
                 W.WriteUInt8(1);
                 W.WriteVarUInt32(7);
                 W.WriteVarUInt32(9);
             }),
         TEXT("deeper than allowed")},
        {"empty name", TEXT("Target"), {1, 7, 1, 0}, TEXT("empty object name")},
        {"truncated names", TEXT("Target"), {1, 7, 2, 1, 'a'}, TEXT("malformed or oversized object name")},
    };
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        const FString Error = ReadBytes(Prop(Case.Property), Case.Bytes);
        EXPECT_TRUE(Error.Contains(Case.Reason)) << Error.ToUtf8();
    }
}

TEST_F(NetPropertySerializerTest, ReferencesOfTheWrongClassAreRefused)
{
    auto RefTo = [](const FNetObjectRef& Reference)
    { return BytesOf([&Reference](FNetByteWriter& W) { NetObjectReference::Write(W, Reference); }); };
    FNetObjectRef ToClient;
    // ReadBytes resolves through ClientIds, where 7 is the Client object, a URepTestValues. The
    // reference itself is valid; only the class of what it finds can be wrong.
    ToClient.NetId = 7;
    FNetObjectRef ToPartClass;
    // Names the class object by package and name, the form used for objects without a network id.
    ToPartClass.PackageName = URepTestPart::StaticClass()->GetOutermost()->GetName();
    ToPartClass.Names = {URepTestPart::StaticClass()->GetName()};

    // The object is found, so the mismatch must be an error that names the expected class, not a
    // silent null.
    EXPECT_TRUE(ReadBytes(Prop(TEXT("Part")), RefTo(ToClient)).Contains(TEXT("where a RepTestPart is expected")));
    EXPECT_TRUE(ReadBytes(Prop(TEXT("PartClass")), RefTo(ToClient)).Contains(TEXT("where a Class is expected")));
    // A class reference may hold any class; a plain object reference may hold any object.
    EXPECT_TRUE(ReadBytes(Prop(TEXT("PartClass")), RefTo(ToPartClass)).IsEmpty());
    EXPECT_TRUE(ReadBytes(Prop(TEXT("Target")), RefTo(ToClient)).IsEmpty());
    EXPECT_TRUE(ReadBytes(Prop(TEXT("Watched")), RefTo(ToPartClass)).IsEmpty());
}

TEST_F(NetPropertySerializerTest, NonFiniteFloatsAreRefusedOnlyWhenAsked)
{
    const float NaN = std::numeric_limits<float>::quiet_NaN();
    const float Inf = std::numeric_limits<float>::infinity();
    const struct
    {
        const char* Name;
        const TCHAR* Property;
        std::function<void(URepTestValues&)> Set;
        // The whole message, unlike the reasons in the other tables: it is compared for equality,
        // so the path has to be exact down to the vector component or array index.
        const TCHAR* Where;
    } Cases[] = {
        {"float", TEXT("Float"), [NaN](URepTestValues& V) { V.Float = NaN; }, TEXT("Float: not a finite number")},
        {"double", TEXT("Double"), [](URepTestValues& V) { V.Double = -std::numeric_limits<double>::infinity(); },
         TEXT("Double: not a finite number")},
        {"vector member", TEXT("Location"), [Inf](URepTestValues& V) { V.Location.Y = Inf; },
         TEXT("Location.Y: not a finite number")},
        {"element of an array", TEXT("Samples"),
         [NaN](URepTestValues& V) {
             V.Samples = {1.0f, 2.0f, NaN};
         },
         TEXT("Samples[2]: not a finite number")},
        {"member of an element", TEXT("Records"),
         [Inf](URepTestValues& V)
         {
             // Element 0 stays finite, so the path must point at index 1.
             V.Records.SetNum(2);
             V.Records[1].Where.Z = -Inf;
         },
         TEXT("Records[1].Where.Z: not a finite number")},
        {"inherited member", TEXT("Derived"), [NaN](URepTestValues& V) { V.Derived.Where.X = NaN; },
         TEXT("Derived.Where.X: not a finite number")},
    };
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        Case.Set(*Server);
        const UProperty* Property = Prop(Case.Property);
        const std::vector<uint8> Bytes = BytesOf(
            [&](FNetByteWriter& W)
            {
                FNetPropertySerializer ServerSide(&ServerIds);
                // ASSERT_TRUE is allowed here because the lambda returns void; a failure leaves
                // the lambda, not the test. The write is expected to succeed, since refusing
                // non-finite values is a choice of the reading side.
                ASSERT_TRUE(ServerSide.WriteValue(Property, Property->ContainerPtrToValuePtr(Server), W));
            });
        // The same bytes are read twice, so the flag is the only difference between acceptance and
        // refusal.
        EXPECT_TRUE(ReadBytes(Property, Bytes, /*bRequireFinite=*/false).IsEmpty());
        const FString Error = ReadBytes(Property, Bytes, /*bRequireFinite=*/true);
        EXPECT_EQ(Error, FString(Case.Where));
    }
}

TEST_F(NetPropertySerializerTest, StructuresTravelMemberByMemberInheritedFirst)
{
    FRepTestDerivedRecord Source;
    Source.Label = FString(TEXT("L"));
    // Four different bytes, so a wrong byte order would show in the comparison below.
    Source.Count = 0x01020304;
    Source.Weight = 2.0f;
    Source.LocalOnly = 99;
    FNetByteWriter Writer(1024);
    // No id table is needed, because the record's object reference is left null and is written as
    // the single byte 0.
    FNetPropertySerializer Serializer(nullptr);
    ASSERT_TRUE(Serializer.WriteStruct(StaticStruct<FRepTestDerivedRecord>(), &Source, Writer));

    // Label, Count, Where, Ids, Mode, Ref, then the derived Weight; LocalOnly is not reflected.
    const std::vector<uint8> Expected = BytesOf(
        [](FNetByteWriter& W)
        {
            // These calls fix the wire layout: 2 bytes of label, 4 of count, 12 of vector, one
            // each for the empty array, the mode and the null reference, and 4 of weight, 25 in
            // all. Reordering or adding a reflected member changes it and must fail here.
            W.WriteStringUtf8(FString(TEXT("L")));
            W.WriteInt32(0x01020304);
            W.WriteFloat(0.0f);
            W.WriteFloat(0.0f);
            W.WriteFloat(0.0f);
            W.WriteVarUInt32(0);
            W.WriteUInt8(0);
            W.WriteUInt8(0);
            W.WriteFloat(2.0f);
        });
    EXPECT_EQ(std::vector<uint8>(Writer.GetData(), Writer.GetData() + Writer.Num()), Expected);

    FRepTestDerivedRecord Target;
    // Differs from the 99 in Source. It must still be 5 after the read, which shows that reading
    // leaves members alone that are not reflected.
    Target.LocalOnly = 5;
    FNetByteReader Reader(Writer.GetBytes());
    ASSERT_TRUE(Serializer.ReadStruct(StaticStruct<FRepTestDerivedRecord>(), &Target, Reader));
    EXPECT_EQ(Target.Count, Source.Count);
    EXPECT_EQ(Target.Weight, Source.Weight);
    EXPECT_EQ(Target.LocalOnly, 5);
}

TEST_F(NetPropertySerializerTest, HitResultsRoundTrip)
{
    // The two points are the start and end of the trace. The values below agree with them: a time
    // of 0.25 along 100 units gives the distance of 25 and the location at x = 25.
    FHitResult Hit(FVector(0, 0, 0), FVector(100, 0, 0));
    Hit.bBlockingHit = true;
    Hit.Time = 0.25f;
    Hit.Distance = 25.0f;
    Hit.Location = FVector(25, 0, 0);
    Hit.ImpactNormal = FVector(-1, 0, 0);
    Hit.FaceIndex = 3;
    Hit.BoneName = FName(TEXT("head"));
    FNetByteWriter Writer(1024);
    FNetPropertySerializer Serializer(nullptr);
    ASSERT_TRUE(Serializer.WriteStruct(StaticStruct<FHitResult>(), &Hit, Writer));

    FHitResult Received;
    FNetByteReader Reader(Writer.GetBytes());
    ASSERT_TRUE(Serializer.ReadStruct(StaticStruct<FHitResult>(), &Received, Reader));
    EXPECT_TRUE(Reader.AtEnd());
    // Compares all reflected members at once. The two checks after it spell out a name and a trace
    // point, so they do not depend on that comparison being right.
    EXPECT_TRUE(StaticStruct<FHitResult>()->CompareScriptStruct(&Hit, &Received));
    EXPECT_EQ(Received.BoneName, FName(TEXT("head")));
    EXPECT_EQ(Received.TraceEnd, FVector(100, 0, 0));
}

TEST_F(NetPropertySerializerTest, NameNoneTravelsAsEmptyText)
{
    Server->Name = FName();
    // A name that must be overwritten; if None were skipped on either side, the old value would
    // remain and the last check would fail.
    Client->Name = FName(TEXT("Stale"));
    FString Error;
    ASSERT_TRUE(Carry(Prop(TEXT("Name")), Error)) << Error.ToUtf8();
    EXPECT_TRUE(Client->Name.IsNone());
}
} // namespace
