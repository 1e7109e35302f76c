// Object references: which form each kind of object travels in, how the other side finds it again by id or by
// outer and name, and what becomes of references that name nothing there yet.
#include "ReplicationTestFixture.h"

#include <functional>

namespace
{
// Server and Client stand for one replicated object on two sides, both known by network id 7.
// ServerIds and ClientIds are the separate id tables of those sides, so an object registered in
// one cannot be found through the other.
class NetObjectReferenceTest : public FReplicationTest
{
protected:
    void SetUp() override
    {
        FReplicationTest::SetUp();
        MakePair(Server, Client);
    }

    FNetObjectRef Make(const UObject* Object, bool& bOutReferable) const
    {
        return NetObjectReference::MakeReference(Object, &ServerIds, FNetObjectRefLimits(), bOutReferable);
    }

    // The reference through the wire and resolved on the client.
    UObject* Carry(const UObject* Object, bool& bOutPending) const
    {
        // bReferable is not checked here; a sent object that could not be referred to would arrive
        // as null and fail the caller's comparison.
        bool bReferable = false;
        const FNetObjectRef Reference = Make(Object, bReferable);
        FNetByteWriter Writer(4096);
        NetObjectReference::Write(Writer, Reference);
        FNetByteReader Reader(Writer.GetBytes());
        FNetObjectRef Arrived;
        FString Error;
        EXPECT_TRUE(NetObjectReference::Read(Reader, FNetObjectRefLimits(), Arrived, Error)) << Error.ToUtf8();
        // Bytes left over would mean that Write and Read disagree about the layout, even if the
        // reference itself came out right.
        EXPECT_TRUE(Reader.AtEnd());
        EXPECT_EQ(Arrived, Reference);
        return NetObjectReference::Resolve(Arrived, &ClientIds, bOutPending);
    }

    URepTestValues* Server = nullptr;
    URepTestValues* Client = nullptr;
};

TEST_F(NetObjectReferenceTest, EachKindOfObjectTravelsInItsForm)
{
    // The outer chain decides the form. Sight lies in Equipment, which lies in Server, which has
    // id 7, so the walk outwards ends at the id and the result reads "#7.Equipment.Sight". Classes
    // and default objects have no id and are named from their package instead.
    URepTestPart* ServerEquipment = NewObject<URepTestPart>(Server, URepTestPart::StaticClass(), FName("Equipment"));
    URepTestPart* Nested = NewObject<URepTestPart>(ServerEquipment, URepTestPart::StaticClass(), FName("Sight"));
    const FString Script = URepTestValues::StaticClass()->GetOutermost()->GetName();

    const struct
    {
        const char* Name;
        const UObject* Object;
        FString Expected;
    } Cases[] = {
        {"none", nullptr, FString(TEXT("None"))},
        {"dynamic object", Server, FString(TEXT("#7"))},
        {"default subobject", Server->Part, FString(TEXT("#7.Part"))},
        {"named subobject", ServerEquipment, FString(TEXT("#7.Equipment"))},
        {"subobject of a subobject", Nested, FString(TEXT("#7.Equipment.Sight"))},
        {"class", URepTestValues::StaticClass(), Script + TEXT(".RepTestValues")},
        {"class default object", GetDefault<URepTestValues>(), Script + TEXT(".Default__RepTestValues")},
        {"default object's subobject", GetDefault<URepTestValues>()->Part,
         Script + TEXT(".Default__RepTestValues.Part")},
        {"package", URepTestValues::StaticClass()->GetOutermost(), Script},
    };
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        bool bReferable = false;
        EXPECT_EQ(Make(Case.Object, bReferable).ToString(), Case.Expected);
        EXPECT_TRUE(bReferable);
    }
}

TEST_F(NetObjectReferenceTest, ReferencesResolveOnTheOtherSideByIdOrByOuterAndName)
{
    // Each side makes its own Equipment under its own half of the pair. Neither is registered by
    // the test, so the match can come only from the registered outer and the name.
    NewObject<URepTestPart>(Server, URepTestPart::StaticClass(), FName("Equipment"));
    URepTestPart* ClientEquipment = NewObject<URepTestPart>(Client, URepTestPart::StaticClass(), FName("Equipment"));

    const struct
    {
        const char* Name;
        const UObject* Sent;
        const UObject* Expected;
    } Cases[] = {
        {"dynamic object", Server, Client},
        {"default subobject", Server->Part, Client->Part},
        {"component made on both sides with the same outer and name",
         FindObject<URepTestPart>(Server, TEXT("Equipment")), ClientEquipment},
        {"class", URepTestSpecialPart::StaticClass(), URepTestSpecialPart::StaticClass()},
        {"class default object", GetDefault<URepTestValues>(), GetDefault<URepTestValues>()},
    };
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        // Starts as true, so a Resolve that forgot to write the flag would fail the check below.
        bool bPending = true;
        EXPECT_EQ(Carry(Case.Sent, bPending), Case.Expected);
        EXPECT_FALSE(bPending);
    }
}

TEST_F(NetObjectReferenceTest, WhatCannotBeNamedTravelsAsNone)
{
    UObject* LocalOnly = NewObject<URepTestPart>();
    URepTestPart* Dying = NewObject<URepTestPart>(Server, URepTestPart::StaticClass(), FName("Dying"));
    // Pending kill differs from the other cases: the reference is null, yet the object still
    // counts as referable, because none is the right value to send for it and not a failure to
    // name it.
    Dying->MarkPendingKill();
    // Deeper than the limit allows.
    UObject* Deep = Server;
    // Makes a chain L0 to L8 below Server. The last object would need nine names after the id,
    // which is over the depth limit.
    for (int32 Level = 0; Level < 9; ++Level)
    {
        Deep = NewObject<URepTestPart>(Deep, URepTestPart::StaticClass(), FName(*FString::Printf(TEXT("L%d"), Level)));
    }

    const struct
    {
        const char* Name;
        const UObject* Object;
        bool bReferable;
    } Cases[] = {
        {"made only here, in the transient package", LocalOnly, false},
        {"inside such an object", NewObject<URepTestPart>(LocalOnly, URepTestPart::StaticClass(), FName("Inner")),
         false},
        {"pending kill", Dying, true},
        {"too deep", Deep, false},
    };
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        // Starts as the opposite of what is expected, so the comparison holds only if
        // MakeReference sets the flag.
        bool bReferable = !Case.bReferable;
        EXPECT_TRUE(Make(Case.Object, bReferable).IsNull());
        EXPECT_EQ(bReferable, Case.bReferable);
    }
}

TEST_F(NetObjectReferenceTest, ReferencesToWhatIsNotHereYetArriveAsNoneAndPending)
{
    URepTestValues* Unknown =
        NewObject<URepTestValues>(GetTransientPackage(), URepTestValues::StaticClass(), FName("KnownToTheServerOnly"));
    // Registered on the server side alone: the reference is made as id 42, and the client's table
    // has no entry for it.
    ServerIds.Register(Unknown, 42);
    // Has no counterpart under Client, so the id resolves there but the name below it does not.
    NewObject<URepTestPart>(Server, URepTestPart::StaticClass(), FName("MadeLater"));

    const struct
    {
        const char* Name;
        // Two cases make their reference from a real server object. The other two fill it in by
        // hand, since no object exists that MakeReference could start from. The names are given as
        // FString, so the test does not itself create an FName for them.
        std::function<FNetObjectRef()> Build;
    } Cases[] = {
        {"unknown id",
         [Unknown, this]
         {
             bool bReferable;
             return Make(Unknown, bReferable);
         }},
        {"subobject not made here yet",
         [this]
         {
             bool bReferable;
             return Make(FindObject<URepTestPart>(Server, TEXT("MadeLater")), bReferable);
         }},
        {"name never used here",
         []
         {
             FNetObjectRef Reference;
             Reference.NetId = 7;
             Reference.Names = {FString(TEXT("NoSuchName_a81c"))};
             return Reference;
         }},
        {"unknown package",
         []
         {
             FNetObjectRef Reference;
             Reference.PackageName = FString(TEXT("/Game/NotLoaded_77"));
             Reference.Names = {FString(TEXT("BP_Thing_C"))};
             return Reference;
         }},
    };
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        // Starts as false, against the expected true, for the same reason as the inverted flags in
        // the other tests.
        bool bPending = false;
        EXPECT_EQ(NetObjectReference::Resolve(Case.Build(), &ClientIds, bPending), nullptr);
        EXPECT_TRUE(bPending);
    }

    // A null result alone is ambiguous. The pending flag separates a reference that was sent as
    // none from one that may resolve later, so a null reference must clear it.
    bool bPending = true;
    EXPECT_EQ(NetObjectReference::Resolve(FNetObjectRef(), &ClientIds, bPending), nullptr);
    EXPECT_FALSE(bPending) << "none is not pending";
}
} // namespace
