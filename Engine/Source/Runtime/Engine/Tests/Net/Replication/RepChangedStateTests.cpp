// Values written once per frame for every connection: each connection's blocks are the ones its own comparison
// would have sent, and an object that did not change costs a connection nothing.
#include "ReplicationTestFixture.h"

#include <functional>
#include <limits>
#include <string>

namespace
{
// Compares two ways of sending an object's changed properties: from an FRepChangedState shared by
// the connections, and from a connection's own comparison with the object. Update has to run after
// the values change and before anything is sent from the shared state. Each send moves the
// FRepShadowState it is given forward, so the two ways need separate shadows to be comparable.
// Blocks are judged by reading them into a new client object and collecting the names of the
// applied properties. The later tests use the shared way alone, to pin down when a shadow counts
// as synced and how held sends behave.
class FRepChangedStateTest : public FReplicationTest
{
protected:
    using FNames = std::set<std::string>;

    // One connection's block from the shared values, with the names of the properties it carried.
    FNames SendShared(const FRepChangedState& Changes, FRepShadowState& Shadow, const FRepSendParams& Params)
    {
        // A new writer for each block, so that an empty one means this connection had nothing to
        // send.
        FNetByteWriter Out(65536);
        const FRepSendResult Result = Changes.GetLayout().SendChanges(Changes, Shadow, Params, Out);
        EXPECT_TRUE(Result.bOk);
        return NamesIn(Changes.GetLayout(), Out);
    }

    // The same connection's block from its own comparison.
    FNames SendOwn(const UObject* Object, FRepShadowState& Shadow, const FRepSendParams& Params)
    {
        FNetPropertySerializer Serializer(&ServerIds);
        FNetByteWriter Out(65536);
        // Reads the live object instead of the shared values, so it has to be called before the
        // object changes again.
        const FRepSendResult Result = Shadow.GetLayout().SendProperties(Object, Shadow, Params, Serializer, Out);
        EXPECT_TRUE(Result.bOk);
        return NamesIn(Shadow.GetLayout(), Out);
    }

    // Turns a block into a set of property names. Sets compare equal whatever order the properties
    // were written in.
    FNames NamesIn(const FRepLayout& Layout, const FNetByteWriter& Out)
    {
        FNames Names;
        // Nothing written means nothing changed. There is no block to parse, so the empty set is
        // the answer.
        if (Out.Num() == 0)
        {
            return Names;
        }
        // The values go into a throwaway object of the layout's class, so the paired client stays
        // untouched and no block depends on an earlier one.
        UObject* const Sink = NewObject<UObject>(GetTransientPackage(), const_cast<UClass*>(Layout.GetOwnerClass()));
        FNetByteReader In(Out.GetBytes());
        FNetPropertySerializer ClientSide(&ClientIds);
        FRepReceiveResult Receive;
        EXPECT_TRUE(Layout.ReceiveProperties(Sink, In, ClientSide, Receive)) << Receive.Error.ToUtf8();
        for (const int32 Handle : Receive.AppliedHandles)
        {
            // A handle is an index into the layout's entries, which is how it leads back to a
            // property name.
            Names.insert(Layout.GetEntries()[Handle].Property->GetName().ToUtf8());
        }
        return Names;
    }
};

// Frame by frame, values and the connection's ownership change; both ways of sending must agree every time.
TEST_F(FRepChangedStateTest, EveryConnectionGetsWhatItsOwnComparisonWouldSend)
{
    URepTestConditions* Server = nullptr;
    URepTestConditions* Client = nullptr;
    MakePair(Server, Client);
    const FRepLayout& Layout = Layouts.GetLayout(URepTestConditions::StaticClass());
    FRepChangedState Changes(Layout);

    struct FStep
    {
        // INDEX_NONE leaves the values as they are.
        int32 Value;
        // Ownership and role change on their own in some steps, since they can alter which
        // properties a connection should get while the values stand still.
        bool bIsOwner;
        ENetRole RemoteRole;
    };
    // Step 3 makes the connection an owner without new values, and step 6 takes that away again.
    // Step 7 calls SetAll with 3 a second time, so a write that changes nothing is covered too.
    // Step 8 pairs ownership with the simulated role.
    const FStep Steps[] = {
        {1, false, ROLE_SimulatedProxy},          {INDEX_NONE, false, ROLE_SimulatedProxy},
        {2, false, ROLE_SimulatedProxy},          {INDEX_NONE, true, ROLE_AutonomousProxy},
        {INDEX_NONE, true, ROLE_AutonomousProxy}, {3, true, ROLE_AutonomousProxy},
        {INDEX_NONE, false, ROLE_SimulatedProxy}, {3, false, ROLE_SimulatedProxy},
        {4, true, ROLE_SimulatedProxy},
    };
    // Connections that join at different frames see the same values from different starting points.
    constexpr int32 NumConnections = 3;
    // One shadow per connection and way of sending. With a single shadow, the first send would
    // leave nothing for the second to find.
    TArray<TUniquePtr<FRepShadowState>> SharedShadows;
    TArray<TUniquePtr<FRepShadowState>> OwnShadows;
    uint64 Frame = 0;
    for (int32 Index = 0; Index < static_cast<int32>(std::size(Steps)); ++Index)
    {
        const FStep& Step = Steps[Index];
        if (Step.Value != INDEX_NONE)
        {
            Server->SetAll(Step.Value);
        }
        // One update serves all the connections in the loop below. The frame number goes up each
        // time, starting at 1.
        Changes.Update(Server, ServerIds, ++Frame);
        // Connections join at steps 0, 1 and 2. The second joins in a step without new values and
        // must still match a first send made from its own comparison.
        if (Index < NumConnections)
        {
            SharedShadows.Add(MakeUnique<FRepShadowState>(Layout));
            OwnShadows.Add(MakeUnique<FRepShadowState>(Layout));
        }
        FRepSendParams Params;
        Params.bIsOwner = Step.bIsOwner;
        Params.RemoteRole = Step.RemoteRole;
        for (int32 Connection = 0; Connection < SharedShadows.Num(); ++Connection)
        {
            SCOPED_TRACE(testing::Message() << "step " << Index << ", connection " << Connection);
            EXPECT_EQ(SendShared(Changes, *SharedShadows[Connection], Params),
                      SendOwn(Server, *OwnShadows[Connection], Params));
        }
    }
}

// Values of every kind, changed one at a time, including changes memory does not show (a referred object gets
// its id) and memory that changes to the same network form.
TEST_F(FRepChangedStateTest, EveryKindOfValueGoesWhenItsNetworkFormChanges)
{
    URepTestValues* Server = nullptr;
    URepTestValues* Client = nullptr;
    MakePair(Server, Client);
    // Created without being registered, so it has no id when Target first points to it.
    URepTestPart* const Referred =
        NewObject<URepTestPart>(GetTransientPackage(), URepTestPart::StaticClass(), FName(TEXT("Referred")));
    const FRepLayout& Layout = Layouts.GetLayout(URepTestValues::StaticClass());
    FRepChangedState Changes(Layout);
    FRepShadowState SharedShadow(Layout);
    FRepShadowState OwnShadow(Layout);
    // The steps build on each other, so their order matters. NaN is never equal to itself, so
    // comparing floats by value would report a change in every frame. Registering id 77 leaves the
    // pointer in Target as it was, yet what is written for it can now differ.
    const struct
    {
        const char* Name;
        std::function<void()> Change;
    } Steps[] = {
        {"nothing yet", [] {}},
        {"a number", [&] { Server->Int = 5; }},
        {"a string", [&] { Server->Text = FString(TEXT("hello")); }},
        {"a structure", [&] { Server->Location = FVector(1.0, 2.0, 3.0); }},
        {"a float to NaN", [&] { Server->Float = std::numeric_limits<float>::quiet_NaN(); }},
        {"NaN stays NaN", [&] { Server->Float = std::numeric_limits<float>::quiet_NaN(); }},
        {"a name", [&] { Server->Name = FName(TEXT("Gamma")); }},
        {"an array", [&] { Server->Samples.Add(1.5f); }},
        {"a reference to an object without an id", [&] { Server->Target = Referred; }},
        {"the referred object gets its id", [&] { ServerIds.Register(Referred, 77); }},
        {"nothing", [] {}},
    };
    uint64 Frame = 0;
    for (const auto& Step : Steps)
    {
        SCOPED_TRACE(Step.Name);
        Step.Change();
        Changes.Update(Server, ServerIds, ++Frame);
        // Both sides use default parameters, so any difference comes from how changes were
        // detected.
        EXPECT_EQ(SendShared(Changes, SharedShadow, FRepSendParams()), SendOwn(Server, OwnShadow, FRepSendParams()));
    }
}

TEST_F(FRepChangedStateTest, AnUnchangedObjectIsSyncedUntilAValueOrTheConnectionChanges)
{
    URepTestConditions* Server = nullptr;
    URepTestConditions* Client = nullptr;
    MakePair(Server, Client);
    const FRepLayout& Layout = Layouts.GetLayout(URepTestConditions::StaticClass());
    FRepChangedState Changes(Layout);
    FRepShadowState Shadow(Layout);
    // Default parameters stand for a connection that does not own the object.
    FRepSendParams Stranger;
    Server->SetAll(5);
    Changes.Update(Server, ServerIds, 1);
    // A new shadow has sent nothing, so it cannot be synced even though the update has already
    // run.
    EXPECT_FALSE(Shadow.IsSyncedWith(Changes, Stranger));
    EXPECT_FALSE(SendShared(Changes, Shadow, Stranger).empty());
    EXPECT_TRUE(Shadow.IsSyncedWith(Changes, Stranger));

    Changes.Update(Server, ServerIds, 2);
    // The update in frame 2 found no difference, so the last change stays at frame 1 and the
    // shadow remains synced.
    EXPECT_EQ(Changes.GetLastChangeFrame(), 1u);
    EXPECT_TRUE(Shadow.IsSyncedWith(Changes, Stranger));
    EXPECT_TRUE(SendShared(Changes, Shadow, Stranger).empty());

    FRepSendParams Owner;
    Owner.bIsOwner = true;
    // The values are the same, but an owner may be due properties a stranger is not, so being
    // synced holds only for the parameters last sent with.
    EXPECT_FALSE(Shadow.IsSyncedWith(Changes, Owner));

    Server->Always = 6;
    Changes.Update(Server, ServerIds, 3);
    EXPECT_EQ(Changes.GetLastChangeFrame(), 3u);
    EXPECT_FALSE(Shadow.IsSyncedWith(Changes, Stranger));
    // The other properties were sent in frame 1 and kept their values, so Always travels alone.
    EXPECT_EQ(SendShared(Changes, Shadow, Stranger), FNames{"Always"});

    // Reset forgets what was sent, so the shadow is out of step again without any value having
    // changed.
    Shadow.Reset();
    EXPECT_FALSE(Shadow.IsSyncedWith(Changes, Stranger));
}

// A held send changes the shadow only when committed: one that never left is written again in full, the
// initial-only value included, and one that left is not.
TEST_F(FRepChangedStateTest, AHeldSendChangesTheShadowOnlyWhenCommitted)
{
    URepTestConditions* Server = nullptr;
    URepTestConditions* Client = nullptr;
    MakePair(Server, Client);
    const FRepLayout& Layout = Layouts.GetLayout(URepTestConditions::StaticClass());
    FRepChangedState Changes(Layout);
    FRepShadowState Shadow(Layout);
    const FRepSendParams Stranger;
    Server->SetAll(5);
    Changes.Update(Server, ServerIds, 1);
    // The final true asks for a held send: the block is written, but the shadow keeps the result
    // aside until CommitHeld or DiscardHeld is called.
    const auto SendHeld = [&]
    {
        FNetByteWriter Out(65536);
        EXPECT_TRUE(Layout.SendChanges(Changes, Shadow, Stranger, Out, nullptr, true).bOk);
        EXPECT_TRUE(Shadow.HasHeld());
        return NamesIn(Layout, Out);
    };
    const FNames First = SendHeld();
    EXPECT_TRUE(First.contains("InitialOnly"));
    Shadow.DiscardHeld();
    // Discarding has to leave the initial send still owed, or the initial-only value would never
    // reach this connection.
    EXPECT_FALSE(Shadow.HasSentInitial());
    EXPECT_FALSE(Shadow.IsSyncedWith(Changes, Stranger));
    // The second block must carry the same names as the discarded one, not just what changed
    // since.
    EXPECT_EQ(SendHeld(), First);
    Shadow.CommitHeld();
    EXPECT_TRUE(Shadow.HasSentInitial());
    EXPECT_TRUE(Shadow.IsSyncedWith(Changes, Stranger));
    // After the commit an ordinary send finds nothing left, which shows that the held result
    // became the shadow's state.
    EXPECT_TRUE(SendShared(Changes, Shadow, Stranger).empty());
}
} // namespace
