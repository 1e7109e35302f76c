// The replication layout of a class, the shadow state's diffs and the replication conditions.
#include "ReplicationTestFixture.h"

#include <limits>
#include <string>

namespace
{
using FNames = std::set<std::string>;

// Handles are plain indices into the layout's entries, so the order of the replication list
// decides what travels on the wire for each property. The test pins that order together with the
// condition and notification settings stored per entry.
TEST_F(FReplicationTest, LayoutFollowsTheReplicationListInItsOrder)
{
    const FRepLayout& Layout = Layouts.GetLayout(URepTestNotifies::StaticClass());
    // Rows stand in handle order, and the row index is compared with the handle directly. Between
    // them they cover a notification that runs on change, one that runs on each arrival (Ammo), a
    // property without a function, whose name reads back as "None", and one whose function takes
    // the previous value (Mode).
    const struct
    {
        const char* Property;
        ELifetimeCondition Condition;
        ELifetimeRepNotifyCondition Notify;
        const char* Function;
        bool bTakesPrevious;
    } Expected[] = {
        {"Health", COND_None, REPNOTIFY_OnChanged, "OnRep_Health", false},
        {"Ammo", COND_None, REPNOTIFY_Always, "OnRep_Ammo", false},
        {"Quiet", COND_None, REPNOTIFY_OnChanged, "None", false},
        {"Mode", COND_None, REPNOTIFY_OnChanged, "OnRep_Mode", true},
        {"Label", COND_None, REPNOTIFY_OnChanged, "OnRep_Label", false},
    };
    // This has to be an assert: the loop below indexes Expected by handle up to Layout.Num(), so a
    // layout with more entries than the table would read past its end.
    ASSERT_EQ(Layout.Num(), static_cast<int32>(std::size(Expected)));
    for (int32 Handle = 0; Handle < Layout.Num(); ++Handle)
    {
        const FRepLayoutEntry& Entry = Layout.GetEntries()[Handle];
        SCOPED_TRACE(Expected[Handle].Property);
        EXPECT_EQ(Entry.Property->GetName().ToUtf8(), Expected[Handle].Property);
        EXPECT_EQ(Entry.Condition, Expected[Handle].Condition);
        EXPECT_EQ(Entry.RepNotifyCondition, Expected[Handle].Notify);
        EXPECT_EQ(Entry.RepNotifyFunc.ToString().ToUtf8(), Expected[Handle].Function);
        EXPECT_EQ(Entry.bNotifyTakesPreviousValue, Expected[Handle].bTakesPrevious);
        // The lookup by name must be the inverse of the index: the entry at position 3, Mode, has
        // to give 3 back.
        EXPECT_EQ(Layout.FindHandle(Entry.Property->GetFName()), Handle);
    }
}

TEST_F(FReplicationTest, APropertyMarkedReplicatedButNotListedIsNeitherSentNorComplainedAbout)
{
    // The capture starts before the layout is requested, so a complaint raised while the layout is
    // built would be counted along with those from the two sends.
    FLogCapture Log;
    const FRepLayout& Layout = Layouts.GetLayout(URepTestValues::StaticClass());
    EXPECT_EQ(Layout.FindHandle(FName(TEXT("Unlisted"))), INDEX_NONE);
    // The flag on the property and the entry in the layout are separate things. The class does
    // carry CPF_Net for Unlisted, yet FindHandle has just returned INDEX_NONE for it.
    EXPECT_NE(URepTestValues::StaticClass()->FindPropertyByName(FName(TEXT("Unlisted")))->PropertyFlags & CPF_Net,
              CPF_None);

    URepTestValues* Server = nullptr;
    URepTestValues* Client = nullptr;
    MakePair(Server, Client);
    FRepShadowState Shadow(Layout);
    // The initial send is got out of the way first, so that the next one could carry nothing but a
    // change to Unlisted.
    Replicate(Server, Shadow, Client);
    // Pointing Unlisted at an existing object makes it differ from the null the client still holds
    // at the end. Without a real change, zero properties written would prove nothing.
    Server->Unlisted = Server->Part;
    const FRepTransfer Later = Replicate(Server, Shadow, Client);
    EXPECT_EQ(Later.Send.NumWritten, 0);
    EXPECT_EQ(Client->Unlisted, nullptr);
    EXPECT_EQ(Log.CountAtVerbosity(ELogVerbosity::Warning) + Log.CountAtVerbosity(ELogVerbosity::Error), 0);
}

// Identity is checked by address. Values stays in use while other layouts are requested, so the
// cache must keep a layout where it is when it adds another.
TEST_F(FReplicationTest, LayoutsAreCachedPerClass)
{
    const FRepLayout& Values = Layouts.GetLayout(URepTestValues::StaticClass());
    EXPECT_EQ(&Layouts.GetLayout(URepTestValues::StaticClass()), &Values);
    EXPECT_NE(&Layouts.GetLayout(URepTestNotifies::StaticClass()), &Values);

    // A content class has its own layout, with its parent's entries.
    UClass* Content =
        CreateContentClass(TEXT("/Game/Tests/BP_RepValues.BP_RepValues_C"), URepTestValues::StaticClass());
    ASSERT_NE(Content, nullptr);
    const FRepLayout& ContentLayout = Layouts.GetLayout(Content);
    EXPECT_NE(&ContentLayout, &Values);
    // The layout belongs to the content class itself and not to the parent its entries come from.
    // ReceiveProperties refuses an object of the wrong class, so the owner matters.
    EXPECT_EQ(ContentLayout.GetOwnerClass(), Content);
    EXPECT_EQ(ContentLayout.Num(), Values.Num());
}

// Gives each shadow test a linked server and client object of URepTestValues. The shadow itself is
// left to the tests, since each needs one that has not sent anything yet.
class RepShadowTest : public FReplicationTest
{
protected:
    void SetUp() override
    {
        // The base goes first, so that MakePair works on a fixture that is already set up.
        FReplicationTest::SetUp();
        MakePair(Server, Client);
    }

    URepTestValues* Server = nullptr;
    URepTestValues* Client = nullptr;
};

// Follows one shadow through four sends: everything, nothing, two changed properties, and a value
// that was changed and put back. Each expectation depends on the shadow left by the send before
// it, so the steps cannot be reordered.
TEST_F(RepShadowTest, FirstSendCarriesEveryPropertyThenOnlyWhatChanged)
{
    const FRepLayout& Layout = Layouts.GetLayout(URepTestValues::StaticClass());
    FRepShadowState Shadow(Layout);
    Server->Int = 5;
    Server->Text = FString(TEXT("hello"));

    const FRepTransfer Initial = Replicate(Server, Shadow, Client);
    // Properties still at their defaults count too: the initial send does not compare with a
    // default object, it writes each entry of the layout.
    EXPECT_EQ(Initial.Send.NumWritten, Layout.Num());
    EXPECT_TRUE(Shadow.HasSentInitial());
    EXPECT_EQ(Client->Int, 5);
    EXPECT_EQ(Client->Text, FString(TEXT("hello")));
    EXPECT_EQ(Client->Part->GetOuter(), Client) << "the default subobject reference resolves to the client's own";

    const FRepTransfer Unchanged = Replicate(Server, Shadow, Client);
    // Having nothing to send is a success with no bytes, not a block with a count of zero. The
    // receiver refuses a zero count as malformed, so the sender must not produce one.
    EXPECT_TRUE(Unchanged.Send.bOk);
    EXPECT_EQ(Unchanged.Send.NumWritten, 0);
    EXPECT_TRUE(Unchanged.Bytes.IsEmpty()) << "nothing at all is written when nothing changed";

    Server->Int = 6;
    Server->Records.SetNum(1);
    Server->Records[0].Label = FString(TEXT("one"));
    const FRepTransfer Changed = Replicate(Server, Shadow, Client);
    // A change inside an array element is reported under the array property's own name; there is
    // no separate name or handle for the element.
    EXPECT_EQ(Changed.SentNames, (FNames{"Int", "Records"}));
    EXPECT_EQ(Client->Int, 6);
    ASSERT_EQ(Client->Records.Num(), 1);
    EXPECT_EQ(Client->Records[0].Label, FString(TEXT("one")));

    // Setting a value back to what the peer already has is no change.
    Server->Int = 7;
    // The shadow holds the 6 from the previous send. The 7 existed between two sends and no
    // comparison saw it, so there is nothing to write.
    Server->Int = 6;
    EXPECT_EQ(Replicate(Server, Shadow, Client).Send.NumWritten, 0);
}

// Comparing with == would go wrong both ways: a NaN differs from itself and would be sent each
// time, while 0.0f equals -0.0f, so the lost sign would not be noticed.
TEST_F(RepShadowTest, ChangesAreJudgedByTheirBytes)
{
    const FRepLayout& Layout = Layouts.GetLayout(URepTestValues::StaticClass());
    FRepShadowState Shadow(Layout);
    Server->Float = std::numeric_limits<float>::quiet_NaN();
    Replicate(Server, Shadow, Client);

    // A NaN that stays a NaN is no change; zero turning into minus zero is one.
    EXPECT_EQ(Replicate(Server, Shadow, Client).Send.NumWritten, 0);
    // Going from NaN to zero is a change of its own. It has to be sent here so that the shadow
    // holds plain zero before the sign is flipped.
    Server->Float = 0.0f;
    EXPECT_EQ(Replicate(Server, Shadow, Client).SentNames, FNames{"Float"});
    Server->Float = -0.0f;
    EXPECT_EQ(Replicate(Server, Shadow, Client).SentNames, FNames{"Float"});
    // The sign bit is tested directly because a comparison with -0.0f would also pass for 0.0f.
    EXPECT_TRUE(std::signbit(Client->Float));
}

// The shadow has to notice a change in how a reference is written, even though the pointer in the
// property stays the same. Otherwise the client would keep null for good after the object becomes
// known to both sides.
TEST_F(RepShadowTest, AReferenceIsSentAgainOnceThePeerCanResolveIt)
{
    const FRepLayout& Layout = Layouts.GetLayout(URepTestValues::StaticClass());
    FRepShadowState Shadow(Layout);
    URepTestValues* Other =
        NewObject<URepTestValues>(GetTransientPackage(), URepTestValues::StaticClass(), FName(TEXT("Other")));
    // Other has no net id yet, so the client cannot tell which object is meant and ends up with
    // null.
    Server->Target = Other;
    Replicate(Server, Shadow, Client);
    EXPECT_EQ(Client->Target, nullptr);

    // The net driver gives the object an id: the same pointer now travels differently.
    URepTestValues* ClientOther =
        NewObject<URepTestValues>(GetTransientPackage(), URepTestValues::StaticClass(), FName(TEXT("ClientOther")));
    // Both sides register the same id 9 for their own, differently named object. The id is what
    // links the two, so the server's Other arrives as ClientOther.
    ServerIds.Register(Other, 9);
    ClientIds.Register(ClientOther, 9);
    EXPECT_EQ(Replicate(Server, Shadow, Client).SentNames, FNames{"Target"});
    EXPECT_EQ(Client->Target, ClientOther);
}

// A refused send must be repeatable. If the shadow had recorded values that did not go out, the
// next send would leave them out and the client would miss them.
TEST_F(RepShadowTest, ABlockThatDoesNotFitWritesNothingAndLeavesTheShadow)
{
    const FRepLayout& Layout = Layouts.GetLayout(URepTestValues::StaticClass());
    FRepShadowState Shadow(Layout);
    // Eight bytes cannot hold the first block, which carries each property of the class. The
    // writer must end up empty instead of holding the part that did fit.
    const FRepTransfer Refused = Replicate(Server, Shadow, Client, FRepSendParams(), /*Capacity=*/8);
    EXPECT_FALSE(Refused.Send.bOk);
    EXPECT_TRUE(Refused.Bytes.IsEmpty());
    EXPECT_FALSE(Shadow.HasSentInitial());

    // With room again the full count goes out, which shows that the refused attempt marked no
    // property as sent.
    EXPECT_EQ(Replicate(Server, Shadow, Client).Send.NumWritten, Layout.Num());
}

// One property that cannot be written must not hold back the others in the same block, and it must
// not fill the log while it stays that way.
TEST_F(RepShadowTest, AValueThatCannotBeWrittenIsSkippedAndReportedOnce)
{
    const FRepLayout& Layout = Layouts.GetLayout(URepTestValues::StaticClass());
    FRepShadowState Shadow(Layout);
    Replicate(Server, Shadow, Client);
    FLogCapture Log;
    Server->Int = 1;
    // 5000 elements are more than the serializer agrees to write. Int changes in the same step to
    // show that the block still goes out with the rest.
    Server->Samples.SetNum(5000);
    EXPECT_EQ(Replicate(Server, Shadow, Client).SentNames, FNames{"Int"});
    // Another change to Int gives the second send something to carry while Samples is still too
    // long. The array is met a second time, but the log count below stays at one.
    Server->Int = 2;
    EXPECT_EQ(Replicate(Server, Shadow, Client).SentNames, FNames{"Int"});
    EXPECT_EQ(Log.CountContaining(TEXT("Samples: 5000 elements")), 1);

    // Once short enough, the array goes by itself. The shadow did not take over the refused value,
    // so the property still counts as changed.
    Server->Samples.SetNum(3);
    EXPECT_EQ(Replicate(Server, Shadow, Client).SentNames, FNames{"Samples"});
    EXPECT_EQ(Client->Samples.Num(), 3);
}

// SendProperties is called directly here because the fixture's Replicate also applies the block to
// a client, where notifications are expected to run.
TEST_F(RepShadowTest, SendingNeverRunsNotifications)
{
    URepTestNotifies* Notifier = NewObject<URepTestNotifies>();
    FRepShadowState Shadow(Layouts.GetLayout(URepTestNotifies::StaticClass()));
    Notifier->Health = 3;
    FNetByteWriter Out(4096);
    FNetPropertySerializer Serializer(&ServerIds);
    // The count must be above zero, or the empty call list below would hold simply because nothing
    // was sent.
    EXPECT_GT(Shadow.GetLayout().SendProperties(Notifier, Shadow, FRepSendParams(), Serializer, Out).NumWritten, 0);
    EXPECT_TRUE(Notifier->Calls.IsEmpty());
}

// Which properties go, for each kind of connection, in the first send and in a later one after every value
// changed.
TEST_F(FReplicationTest, ConditionsDecideWhatEachConnectionReceives)
{
    // An empty list and a null pointer are different inputs to SendProperties, and both must leave
    // Custom switched on. This array stands for the empty one.
    const TArray<int32> NoCustom;
    TArray<int32> CustomOff;
    const FRepLayout& Layout = Layouts.GetLayout(URepTestConditions::StaticClass());
    // Handles in this list are switched off. Naming Custom here removes it from both the initial
    // and the later send.
    CustomOff.Add(Layout.FindHandle(FName(TEXT("Custom"))));

    const struct
    {
        const char* Name;
        bool bIsOwner;
        ENetRole RemoteRole;
        bool bIsReplay;
        // Points to one of the two local arrays above, which outlive the loop, or is null when the
        // connection has no list.
        const TArray<int32>* InactiveCustom;
        // These are sets, so the rows say which properties go and not in which order. InitialOnly
        // is in each row's first set and in none of the second ones, while InitialOrOwner stays in
        // the second set just for the two rows with bIsOwner.
        FNames Initial;
        FNames Later;
    } Cases[] = {
        {"another player's simulated proxy",
         false,
         ROLE_SimulatedProxy,
         false,
         nullptr,
         {"Always", "InitialOnly", "SkipOwner", "SimulatedOnly", "InitialOrOwner", "SkipReplay", "Custom"},
         {"Always", "SkipOwner", "SimulatedOnly", "SkipReplay", "Custom"}},
        {"the owner's autonomous proxy",
         true,
         ROLE_AutonomousProxy,
         false,
         nullptr,
         {"Always", "InitialOnly", "OwnerOnly", "AutonomousOnly", "InitialOrOwner", "ReplayOrOwner", "SkipReplay",
          "Custom"},
         {"Always", "OwnerOnly", "AutonomousOnly", "InitialOrOwner", "ReplayOrOwner", "SkipReplay", "Custom"}},
        {"owned but simulated",
         true,
         ROLE_SimulatedProxy,
         false,
         nullptr,
         {"Always", "InitialOnly", "OwnerOnly", "SimulatedOnly", "InitialOrOwner", "ReplayOrOwner", "SkipReplay",
          "Custom"},
         {"Always", "OwnerOnly", "SimulatedOnly", "InitialOrOwner", "ReplayOrOwner", "SkipReplay", "Custom"}},
        {"a replay",
         false,
         ROLE_SimulatedProxy,
         true,
         nullptr,
         {"Always", "InitialOnly", "SkipOwner", "SimulatedOnly", "InitialOrOwner", "ReplayOrOwner", "Custom"},
         {"Always", "SkipOwner", "SimulatedOnly", "ReplayOrOwner", "Custom"}},
        {"custom condition switched off",
         false,
         ROLE_SimulatedProxy,
         false,
         &CustomOff,
         {"Always", "InitialOnly", "SkipOwner", "SimulatedOnly", "InitialOrOwner", "SkipReplay"},
         {"Always", "SkipOwner", "SimulatedOnly", "SkipReplay"}},
        {"an empty custom list",
         false,
         ROLE_SimulatedProxy,
         false,
         &NoCustom,
         {"Always", "InitialOnly", "SkipOwner", "SimulatedOnly", "InitialOrOwner", "SkipReplay", "Custom"},
         {"Always", "SkipOwner", "SimulatedOnly", "SkipReplay", "Custom"}},
    };
    // The id is raised before use, so the six cases get 101 to 106. They share the fixture's id
    // maps, and a repeated id would clash with the pair of an earlier case.
    uint32 NetId = 100;
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        URepTestConditions* Server = nullptr;
        URepTestConditions* Client = nullptr;
        MakePair(Server, Client, ++NetId);
        FRepSendParams Params;
        Params.bIsOwner = Case.bIsOwner;
        Params.RemoteRole = Case.RemoteRole;
        Params.bIsReplay = Case.bIsReplay;
        Params.InactiveCustomHandles = Case.InactiveCustom;
        // A new shadow for each case makes its first send an initial one again.
        FRepShadowState Shadow(Layout);

        Server->SetAll(1);
        EXPECT_EQ(Replicate(Server, Shadow, Client, Params).SentNames, Case.Initial);
        // The client's value tells whether the property really arrived: 1 was set on the server, 0
        // is what the client started with.
        EXPECT_EQ(Client->InitialOnly, Case.Initial.count("InitialOnly") ? 1 : 0);
        // Each value changes, so a property missing from the second set was held back by its
        // condition and not for lack of a change.
        Server->SetAll(2);
        EXPECT_EQ(Replicate(Server, Shadow, Client, Params).SentNames, Case.Later);
        EXPECT_EQ(Client->Always, 2);
    }
}

// The shadow has to remember per property whether it has gone out at all. Judging by the value
// alone would leave OwnerOnly at 0 on the client after it gains ownership, because the server's
// value has been 1 all along.
TEST_F(FReplicationTest, APropertyWhoseConditionOpensLaterIsSentThenEvenIfUnchanged)
{
    URepTestConditions* Server = nullptr;
    URepTestConditions* Client = nullptr;
    MakePair(Server, Client);
    FRepShadowState Shadow(Layouts.GetLayout(URepTestConditions::StaticClass()));
    Server->SetAll(1);
    FRepSendParams Stranger;
    Replicate(Server, Shadow, Client, Stranger);
    EXPECT_EQ(Client->OwnerOnly, 0);

    // The connection takes ownership; OwnerOnly never reached it, so it goes although it did not change, while
    // InitialOrOwner went with the initial send already.
    FRepSendParams Owner;
    Owner.bIsOwner = true;
    Owner.RemoteRole = ROLE_AutonomousProxy;
    // SkipOwner and SimulatedOnly are closed to this connection now, and the others went before
    // and did not change. That leaves the three whose conditions were closed in the first send.
    EXPECT_EQ(Replicate(Server, Shadow, Client, Owner).SentNames,
              (FNames{"OwnerOnly", "AutonomousOnly", "ReplayOrOwner"}));
    EXPECT_EQ(Client->OwnerOnly, 1);
    EXPECT_EQ(Client->InitialOnly, 1);

    // Initial-only properties never go again, not even on a change.
    Server->InitialOnly = 5;
    EXPECT_TRUE(Replicate(Server, Shadow, Client, Owner).SentNames.empty());

    // A fresh shadow (a new connection, a replay checkpoint) starts with an initial send again.
    Shadow.Reset();
    // This looks for a single name because an initial send brings many others with it.
    EXPECT_EQ(Replicate(Server, Shadow, Client, Owner).SentNames.count("InitialOnly"), 1u);
    // The 5 was set before the reset and held back until now; the new initial send is what
    // delivers it.
    EXPECT_EQ(Client->InitialOnly, 5);
}
} // namespace
