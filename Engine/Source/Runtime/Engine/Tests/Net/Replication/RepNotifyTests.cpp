// Notifications on the receiving side: when they run, in which order, with which values in place, and what a
// missing notification function or a malformed block does.
#include "ReplicationTestFixture.h"

#include <functional>

namespace
{
// Keeps a server object, a client object and one shadow between them, so that a test can replicate
// several times in a row. The client object records its notifications in Calls, each as the
// function's name, a space and the values it saw at that moment.
class RepNotifyTest : public FReplicationTest
{
protected:
    void SetUp() override
    {
        FReplicationTest::SetUp();
        MakePair(Server, Client);
        // The shadow needs a layout when it is constructed, and the layout comes from the fixture.
        // It is therefore held by pointer and created once the base is set up.
        Shadow = TUniquePtr<FRepShadowState>(new FRepShadowState(Layouts.GetLayout(URepTestNotifies::StaticClass())));
    }

    void TearDown() override
    {
        // The shadow refers to a layout obtained from the fixture, so it is released before the
        // fixture is torn down.
        Shadow.Reset();
        FReplicationTest::TearDown();
    }

    // Replicates and returns the notifications the client ran, by name.
    TArray<FString> Step()
    {
        // Clearing first limits the result to this step. Calls itself keeps the full strings
        // afterwards, and some tests read the recorded values from there.
        Client->Calls.Empty();
        Replicate(Server, *Shadow, Client);
        TArray<FString> Names;
        for (const FString& Call : Client->Calls)
        {
            int32 Space = 0;
            // Cuts the record at its first space, so "OnRep_Health Health=5 ..." becomes
            // "OnRep_Health". A notification with a parameter keeps it in the name, as in
            // "OnRep_Mode(2)".
            Names.Add(Call.FindChar(TEXT(' '), Space) ? Call.Left(Space) : Call);
        }
        return Names;
    }

    URepTestNotifies* Server = nullptr;
    URepTestNotifies* Client = nullptr;
    TUniquePtr<FRepShadowState> Shadow;
};

using FCalls = TArray<FString>;

// Builds the expected list for comparison with Step(). Arrays compare element by element, so the
// order of the names counts.
FCalls Calls(std::initializer_list<const TCHAR*> Names)
{
    FCalls Result;
    for (const TCHAR* Name : Names)
    {
        Result.Add(FString(Name));
    }
    return Result;
}

TEST_F(RepNotifyTest, OnChangedComparesWithTheClientsCurrentValue)
{
    const struct
    {
        const char* Name;
        int32 ClientHealth;
        int32 ServerHealth;
        bool bNotified;
    } Cases[] = {
        {"a new value", 0, 5, true},
        {"the client already holds it", 5, 5, false},
        {"the client changed it to something else", 9, 5, true},
    };
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        // The server's Health is 5 in all three rows. Without the reset the second and third would
        // send nothing, and the comparison on the client would not take place.
        Shadow->Reset();
        Server->Health = Case.ServerHealth;
        Client->Health = Case.ClientHealth;
        // Looks for the one name because each row is an initial send, which also raises
        // OnRep_Ammo.
        EXPECT_EQ(Step().Contains(FString(TEXT("OnRep_Health"))), Case.bNotified);
        EXPECT_EQ(Client->Health, Case.ServerHealth);
    }
}

TEST_F(RepNotifyTest, ALocalChangeTheServerThenMatchesRaisesNothing)
{
    // The first arrival brings every property, and with it every REPNOTIFY_Always notification.
    EXPECT_EQ(Step(), Calls({TEXT("OnRep_Ammo")}));
    Server->Health = 5;
    EXPECT_EQ(Step(), Calls({TEXT("OnRep_Health")}));

    // The client predicts 9; the server's next value is that same 9.
    Client->Health = 9;
    Server->Health = 9;
    // The 9 does arrive, since the server's shadow still held 5. The client compares it with its
    // own predicted 9, finds no difference and runs nothing.
    EXPECT_TRUE(Step().IsEmpty());
    EXPECT_EQ(Client->Health, 9);

    // Nothing changed on the server: nothing arrives, nothing runs, the local value stays.
    Client->Health = 11;
    EXPECT_TRUE(Step().IsEmpty());
    // The server compares with what it last sent and does not learn of the client's 11. The local
    // value therefore stays until the server's own Health changes.
    EXPECT_EQ(Client->Health, 11);
}

TEST_F(RepNotifyTest, AlwaysRunsOnEveryArrival)
{
    // Takes the initial send out of the way, so that the later steps carry Ammo alone.
    Step();
    Client->Ammo = 3;
    Server->Ammo = 3;
    EXPECT_EQ(Step(), Calls({TEXT("OnRep_Ammo")})) << "runs although the client already holds the value";
    Server->Ammo = 4;
    EXPECT_EQ(Step(), Calls({TEXT("OnRep_Ammo")}));
    EXPECT_TRUE(Step().IsEmpty()) << "no arrival, no notification";
}

TEST_F(RepNotifyTest, NotificationsRunInLayoutOrderOnceTheWholeBlockIsApplied)
{
    // The values are set in the reverse of the layout's order, so the order of the calls below
    // cannot come from the order of these assignments.
    Server->Label = FString(TEXT("x"));
    Server->Mode = ERepTestMode::Flying;
    Server->Quiet = 7;
    Server->Ammo = 6;
    Server->Health = 5;
    Step();
    const FString Values(TEXT("Health=5 Ammo=6 Quiet=7 Mode=5 Label=x"));
    // Each record holds the same final values: OnRep_Health, which runs first, already sees
    // Label=x although Label comes last in the block. Quiet appears among the values but has no
    // function and so no call. The 0 is the mode the client held before.
    EXPECT_EQ(Client->Calls,
              (FCalls{FString(TEXT("OnRep_Health ")) + Values, FString(TEXT("OnRep_Ammo ")) + Values,
                      FString(TEXT("OnRep_Mode(0) ")) + Values, FString(TEXT("OnRep_Label ")) + Values}));
}

TEST_F(RepNotifyTest, ANotificationWithAParameterReceivesThePreviousValue)
{
    Server->Mode = ERepTestMode::Walking;
    // This first step brings the client to Walking, which becomes the previous value in the next
    // one.
    Step();
    Server->Mode = ERepTestMode::Flying;
    Step();
    // Just Mode changed since the first step, so even OnRep_Ammo does not run: its value did not
    // arrive again.
    ASSERT_EQ(Client->Calls.Num(), 1);
    EXPECT_TRUE(Client->Calls[0].StartsWith(TEXT("OnRep_Mode(2) "))) << Client->Calls[0].ToUtf8();
    EXPECT_EQ(Client->Mode, ERepTestMode::Flying);
}

// A layout naming a function the class lacks must still apply the value. The gap costs one log
// entry and neither the block nor the other notifications.
TEST_F(RepNotifyTest, AMissingNotificationFunctionIsLoggedAndTheRestRun)
{
    UProperty* Label = URepTestNotifies::StaticClass()->FindPropertyByName(FName(TEXT("Label")));
    const FName Original = Label->RepNotifyFunc;
    Label->RepNotifyFunc = FName(TEXT("OnRep_Gone"));
    // Built directly instead of taken from the cache, so the altered name does not get into the
    // layout that other tests use.
    const FRepLayout Layout(URepTestNotifies::StaticClass());
    // The property belongs to the class, which is shared, so the name is put back at once. The
    // layout keeps the one it read: the log, captured later, still mentions OnRep_Gone.
    Label->RepNotifyFunc = Original;

    FRepShadowState Own(Layout);
    Server->Health = 1;
    Server->Label = FString(TEXT("y"));
    FLogCapture Log;
    Replicate(Server, Own, Client);
    EXPECT_EQ(Client->Label, FString(TEXT("y")));
    ASSERT_EQ(Client->Calls.Num(), 2);
    EXPECT_TRUE(Client->Calls[0].StartsWith(TEXT("OnRep_Health")));
    EXPECT_TRUE(Client->Calls[1].StartsWith(TEXT("OnRep_Ammo")));
    EXPECT_TRUE(Log.Contains(TEXT("OnRep_Gone")));
}

// A block is checked whole before the object is touched. Otherwise a fault in a later property
// would leave the earlier ones applied and the object in a state the server did not send.
TEST_F(RepNotifyTest, AMalformedBlockChangesNothingAndRunsNothing)
{
    const FRepLayout& Layout = Shadow->GetLayout();
    const struct
    {
        const char* Name;
        // Writes the block by hand: a property count, then for each property its handle and its
        // value, with handles strictly rising.
        std::function<void(FNetByteWriter&)> Build;
        const TCHAR* Reason;
    } Cases[] = {
        {"second value truncated",
         [](FNetByteWriter& W)
         {
             // Announces two properties. Health (handle 0) is complete with 50, but Ammo (handle
             // 1) has a single byte where a 32-bit value is due. Health must stay at 1 all the
             // same.
             W.WriteVarUInt32(2);
             W.WriteVarUInt32(0);
             W.WriteInt32(50);
             W.WriteVarUInt32(1);
             W.WriteUInt8(1);
         },
         TEXT("Ammo: truncated")},
        {"unknown handle",
         [](FNetByteWriter& W)
         {
             W.WriteVarUInt32(1);
             // The class has five replicated properties with handles 0 to 4, so 5 is the first one
             // that does not exist.
             W.WriteVarUInt32(5);
         },
         TEXT("no replicated property 5")},
        {"handles out of order",
         [](FNetByteWriter& W)
         {
             W.WriteVarUInt32(2);
             W.WriteVarUInt32(1);
             W.WriteInt32(1);
             W.WriteVarUInt32(0);
             W.WriteInt32(2);
         },
         TEXT("out of order")},
        {"repeated handle",
         [](FNetByteWriter& W)
         {
             W.WriteVarUInt32(2);
             W.WriteVarUInt32(0);
             W.WriteInt32(1);
             W.WriteVarUInt32(0);
             W.WriteInt32(2);
         },
         TEXT("repeated")},
        {"more properties than the class has", [](FNetByteWriter& W) { W.WriteVarUInt32(6); }, TEXT("6 properties")},
        {"empty block", [](FNetByteWriter& W) { W.WriteVarUInt32(0); }, TEXT("0 properties")},
        {"nothing at all", [](FNetByteWriter&) {}, TEXT("truncated property count")},
    };
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        FNetByteWriter Writer(256);
        Case.Build(Writer);
        FNetByteReader Reader(Writer.GetBytes());
        FNetPropertySerializer Serializer(&ClientIds);
        FRepReceiveResult Result;
        // A known value that no block contains, so a partly applied block would show up in the
        // check below.
        Client->Health = 1;
        EXPECT_FALSE(Layout.ReceiveProperties(Client, Reader, Serializer, Result));
        EXPECT_TRUE(Reader.IsError());
        EXPECT_TRUE(Result.Error.Contains(Case.Reason)) << Result.Error.ToUtf8();
        EXPECT_TRUE(Result.NotifyHandles.IsEmpty());
        // Called on the failed result on purpose: its list of handles is empty, so even a caller
        // that ignores the return value runs no notification.
        Layout.CallRepNotifies(Client, Result);
        EXPECT_EQ(Client->Health, 1);
        EXPECT_TRUE(Client->Calls.IsEmpty());
    }
}

TEST_F(RepNotifyTest, ABlockForAnotherClassIsRefused)
{
    URepTestValues* Other = NewObject<URepTestValues>();
    FNetByteWriter Writer(16);
    // The block ends after its count, so it is truncated too. The error names the class and not
    // the truncation, which shows that the object is checked before the properties are read.
    Writer.WriteVarUInt32(1);
    FNetByteReader Reader(Writer.GetBytes());
    FNetPropertySerializer Serializer(&ClientIds);
    FRepReceiveResult Result;
    EXPECT_FALSE(Shadow->GetLayout().ReceiveProperties(Other, Reader, Serializer, Result));
    EXPECT_TRUE(Result.Error.Contains(TEXT("is not a RepTestNotifies"))) << Result.Error.ToUtf8();
}

TEST_F(FReplicationTest, ReferencesThatNameNothingYetAreReportedPending)
{
    URepTestValues* Server = nullptr;
    URepTestValues* Client = nullptr;
    MakePair(Server, Client);
    URepTestValues* NotYet = NewObject<URepTestValues>(GetTransientPackage(), URepTestValues::StaticClass(),
                                                       FName(TEXT("NotYetOnTheClient")));
    // Registered on the server alone: id 50 travels, and the client has no object under it yet.
    ServerIds.Register(NotYet, 50);
    Server->Target = NotYet;
    Server->Records.SetNum(2);
    // Records[0] keeps its null reference, which is not pending. Just the second record adds an
    // entry.
    Server->Records[1].Ref = NotYet;
    FRepShadowState Shadow(Layouts.GetLayout(URepTestValues::StaticClass()));
    const FRepTransfer Transfer = Replicate(Server, Shadow, Client);

    const FRepLayout& Layout = Shadow.GetLayout();
    // Handles are listed per property and in layout order, Records before Target, even though
    // Target was set first.
    EXPECT_EQ(Transfer.Receive.PendingHandles,
              (TArray<int32>{Layout.FindHandle(FName(TEXT("Records"))), Layout.FindHandle(FName(TEXT("Target")))}));
    // References are listed per place that holds one. The same id 50 therefore appears twice, once
    // from the record and once from Target.
    ASSERT_EQ(Transfer.Receive.PendingReferences.Num(), 2);
    EXPECT_EQ(Transfer.Receive.PendingReferences[0].NetId, 50u);
    EXPECT_EQ(Client->Target, nullptr);
}
} // namespace
