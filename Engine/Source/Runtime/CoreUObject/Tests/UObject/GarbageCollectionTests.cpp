// What the collector keeps, what it reclaims, and what weak references and delegates see afterwards.
#include "Delegates/Delegate.h"
#include "ObjectModelTestFixture.h"
#include "UObject/GCObject.h"
#include "UObject/WeakObjectPtrTemplates.h"

namespace
{
// Something a keeper holds: the test then checks whether the kept object survives.
enum class EHold
{
    // The control case: without a holder the object must go, which shows that the other cases
    // survive because of what holds them.
    Nothing,
    ReflectedPointer,
    ReflectedArray,
    ReflectedStruct,
    ReflectedStructArray,
    AddReferencedObjects,
    WeakOnly,
    Root,
    Standalone,
    GCObjectHolder,
};

struct FKeepCase
{
    // Becomes the end of the test's name, so it must be unique in the table and made of letters,
    // digits or underscores.
    const char* Label;
    EHold Hold;
    bool bSurvives;
};

// A holder that is not itself a UObject, so reflection cannot see Held; the collector learns of it
// through AddReferencedObjects.
class FHolderOfReferences : public FGCObject
{
public:
    UObject* Held = nullptr;
    void AddReferencedObjects(FReferenceCollector& Collector) override { Collector.AddReferencedObject(Held); }
};

class CollectorKeepTest : public FObjectModelTest, public ::testing::WithParamInterface<FKeepCase>
{
};

TEST_P(CollectorKeepTest, KeepsWhatIsReachable)
{
    const FKeepCase& Case = GetParam();
    UTestHolder* Keeper = NewObject<UTestHolder>();
    // The keeper must be reachable itself, or it would be reclaimed together with whatever it
    // refers to.
    Keeper->AddToRoot();
    UTestHolder* Kept = NewObject<UTestHolder>();
    // Kept may dangle after the collection, so the checks go through this weak pointer and do not
    // dereference Kept.
    const TWeakObjectPtr<UTestHolder> Watch(Kept);
    // Exists in every case, but with Held null it keeps nothing until the GCObjectHolder case
    // fills it.
    FHolderOfReferences Holder;

    switch (Case.Hold)
    {
    case EHold::Nothing:
        break;
    case EHold::ReflectedPointer:
        Keeper->Strong = Kept;
        break;
    case EHold::ReflectedArray:
        Keeper->Many.Add(Kept);
        break;
    case EHold::ReflectedStruct:
        Keeper->Inner.Ref = Kept;
        break;
    case EHold::ReflectedStructArray:
        Keeper->Inners.AddDefaulted_GetRef().Ref = Kept;
        break;
    case EHold::AddReferencedObjects:
        // Unlike the reflected members above, this one depends on the holder class reporting the
        // reference itself.
        Keeper->Hidden = Kept;
        break;
    case EHold::WeakOnly:
        Keeper->Weak = Kept;
        break;
    case EHold::Root:
        // Kept stays rooted when the test ends; the shutdown in TearDown destroys rooted objects
        // too.
        Kept->AddToRoot();
        break;
    case EHold::Standalone:
        // The flag alone keeps the object through this collection, with no reference and no root.
        Kept->SetFlags(RF_Standalone);
        break;
    case EHold::GCObjectHolder:
        Holder.Held = Kept;
        break;
    }

    CollectGarbage();
    EXPECT_EQ(Watch.IsValid(), Case.bSurvives);
    // SetUp zeroed the count and Keeper is rooted, so a 1 here can come from Kept alone.
    EXPECT_EQ(UTestHolder::DestroyedCount, Case.bSurvives ? 0 : 1);
    if (Case.bSurvives)
    {
        // Its default subobject lives as long as it does.
        EXPECT_TRUE(IsValid(Watch->Part));
    }
    else
    {
        EXPECT_EQ(Keeper->Weak.Get(), nullptr);
    }
    Keeper->RemoveFromRoot();
}

INSTANTIATE_TEST_SUITE_P(Holds, CollectorKeepTest,
                         ::testing::Values(FKeepCase{"Nothing", EHold::Nothing, false},
                                           FKeepCase{"ReflectedPointer", EHold::ReflectedPointer, true},
                                           FKeepCase{"ReflectedArray", EHold::ReflectedArray, true},
                                           FKeepCase{"ReflectedStruct", EHold::ReflectedStruct, true},
                                           FKeepCase{"ReflectedStructArray", EHold::ReflectedStructArray, true},
                                           FKeepCase{"AddReferencedObjects", EHold::AddReferencedObjects, true},
                                           FKeepCase{"WeakOnly", EHold::WeakOnly, false},
                                           FKeepCase{"Root", EHold::Root, true},
                                           FKeepCase{"Standalone", EHold::Standalone, true},
                                           FKeepCase{"GCObjectHolder", EHold::GCObjectHolder, true}),
                         [](const ::testing::TestParamInfo<FKeepCase>& Info) { return std::string(Info.param.Label); });

TEST_F(FObjectModelTest, ReclaimedObjectsRunBeginDestroyOnceAndLeaveTheTable)
{
    // Both of these can be created on demand. Making them first puts them into Before, so the
    // differences below count the new holder and its parts alone.
    GetDefault<UTestHolder>();
    GetTransientPackage();
    const int32 Before = GetNumLiveObjects();
    UTestHolder* Doomed = NewObject<UTestHolder>(GetTransientPackage(), UTestHolder::StaticClass(), TEXT("Doomed"));
    // Two objects: the holder and its default subobject Part.
    EXPECT_EQ(GetNumLiveObjects(), Before + 2);
    CollectGarbage();
    // A second pass must not run BeginDestroy again for an object that is already gone; the count
    // stays 1.
    CollectGarbage();
    EXPECT_EQ(UTestHolder::DestroyedCount, 1);
    EXPECT_EQ(GetNumLiveObjects(), Before);
    EXPECT_EQ(FindObject<UTestHolder>(GetTransientPackage(), TEXT("Doomed")), nullptr);
    (void)Doomed;
}

TEST_F(FObjectModelTest, ReferencesToPendingKillObjectsAreCleared)
{
    UTestHolder* Keeper = NewObject<UTestHolder>();
    Keeper->AddToRoot();
    UTestHolder* Doomed = NewObject<UTestHolder>();
    // The same object is held in four ways, each of which would keep it alive if it were not
    // marked pending kill.
    Keeper->Strong = Doomed;
    Keeper->Many.Add(Doomed);
    Keeper->Inner.Ref = Doomed;
    Keeper->Hidden = Doomed;
    const TWeakObjectPtr<UTestHolder> Watch(Doomed);
    Doomed->MarkPendingKill();
    EXPECT_EQ(Watch.Get(), nullptr);
    // The mark hides the object from a plain Get at once, but its memory stays until the
    // collection, so Get(true) still reaches it.
    EXPECT_EQ(Watch.Get(true), Doomed);

    CollectGarbage();
    EXPECT_EQ(Keeper->Strong, nullptr);
    // The entry is set to null and not removed, so indices stay the same and readers of the array
    // must expect null entries.
    ASSERT_EQ(Keeper->Many.Num(), 1);
    EXPECT_EQ(Keeper->Many[0], nullptr);
    EXPECT_EQ(Keeper->Inner.Ref, nullptr);
    EXPECT_EQ(Keeper->Hidden, nullptr);
    EXPECT_EQ(Watch.Get(true), nullptr);
    EXPECT_EQ(UTestHolder::DestroyedCount, 1);
    Keeper->RemoveFromRoot();
}

TEST_F(FObjectModelTest, WeakPointersCompareAndReset)
{
    UTestHolder* Object = NewObject<UTestHolder>();
    TWeakObjectPtr<UTestHolder> A(Object);
    TWeakObjectPtr<UObject> B(Object);
    TWeakObjectPtr<UTestHolder> Empty;
    EXPECT_TRUE(A == B);
    EXPECT_TRUE(A == Object);
    EXPECT_FALSE(A == Empty);
    EXPECT_TRUE(Empty == nullptr);
    // Stale means that the pointer once referred to an object that is now gone; one that was never
    // set is empty, not stale.
    EXPECT_FALSE(Empty.IsStale());
    // Clears A alone. B still refers to the object and turns stale once the collection reclaims
    // it.
    A.Reset();
    EXPECT_FALSE(A.IsValid());

    CollectGarbage();
    EXPECT_TRUE(B.IsStale());
    // A new object in the freed slot is not the old one.
    UTestHolder* Replacement = NewObject<UTestHolder>();
    EXPECT_EQ(B.Get(), nullptr);
    EXPECT_NE(TWeakObjectPtr<UTestHolder>(Replacement), B);
}

TEST_F(FObjectModelTest, DelegateBoundThroughAWeakReferenceIsNotCalledOnceTheObjectIsGone)
{
    DECLARE_MULTICAST_DELEGATE_OneParam(FOnValue, int32);
    FOnValue OnValue;
    int32 LambdaCalls = 0;
    UTestHolder* Listener = NewObject<UTestHolder>();
    OnValue.AddWeakLambda(Listener, [&LambdaCalls](int32) { ++LambdaCalls; });
    OnValue.AddUObject(Listener, &UTestHolder::ServerSetTuning_Implementation);

    OnValue.Broadcast(7);
    EXPECT_EQ(LambdaCalls, 1);
    EXPECT_EQ(Listener->Tuning, 7);

    CollectGarbage();
    OnValue.Broadcast(8);
    // The counter is a local outside the listener, so it can be read now. Listener dangles here,
    // and its Tuning must not be touched.
    EXPECT_EQ(LambdaCalls, 1);
}

TEST_F(FObjectModelTest, ShutdownDestroysEveryObjectAndDefaultsComeBack)
{
    NewObject<UTestHolder>()->AddToRoot();
    UClass* Content = CreateContentClass(*ContentPath(TEXT("BP_Gone")), UTestHolder::StaticClass());
    NewObject<UObject>(GetTransientPackage(), Content);
    const UTestHolder* OldDefaults = GetDefault<UTestHolder>();
    ASSERT_NE(OldDefaults, nullptr);
    // Counted after the defaults exist. At least three more holders must go: the rooted one, the
    // content object and UTestHolder's defaults. Defaults of derived classes can raise the number,
    // so the check is a minimum.
    const int32 DefaultsDestroyedBefore = UTestHolder::DestroyedCount;

    ShutdownObjectSystem();
    // Rooted objects, content classes and every class default object go too.
    EXPECT_GE(UTestHolder::DestroyedCount - DefaultsDestroyedBefore, 3);
    EXPECT_EQ(FindObject<UClass>(nullptr, *ContentPath(TEXT("BP_Gone"))), nullptr);
    // Passing false asks for the defaults without creating them; otherwise the question itself
    // would build new ones and the result would not be null.
    EXPECT_EQ(UTestHolder::StaticClass()->GetDefaultObject(false), nullptr);

    const UTestHolder* NewDefaults = GetDefault<UTestHolder>();
    // OldDefaults dangles by now. Comparing the two addresses would prove nothing, since the
    // memory may have been reused.
    ASSERT_NE(NewDefaults, nullptr);
    EXPECT_EQ(NewDefaults->Tuning, 5);
    EXPECT_NE(NewObject<UTestHolder>(), nullptr);
}
} // namespace
