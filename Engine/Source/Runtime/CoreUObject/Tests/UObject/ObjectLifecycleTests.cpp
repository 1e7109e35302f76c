// Naming, lookups, creation checks, class checks and class references.
#include "ObjectModelTestFixture.h"
#include "Templates/Casts.h"
#include "Templates/SubclassOf.h"
#include "UObject/UObjectIterator.h"
#include "UObject/UnrealType.h"

namespace
{
// Checks how objects and types are named, found, created, cast and renamed. Path lookups and
// refused creations run from tables, and the other tests build a few objects and query them. A
// refused request shows up as null or false, and where its log text matters an FLogCapture is made
// before the request. The tests do not call CollectGarbage, so plain local pointers to unrooted
// objects stay usable until the fixture shuts the object system down.
struct FPathCase
{
    const char* Label;
    const TCHAR* Path;
    // A function and not a class pointer, because the table is built before SetUp has registered
    // the types; the class is asked for inside the test.
    UClass* (*Expected)();
};

// Stands for "finds nothing" in the table, so the test can call Expected for every row without
// checking it for null first.
UClass* NoClass()
{
    return nullptr;
}

class PathLookupTest : public FObjectModelTest, public ::testing::WithParamInterface<FPathCase>
{
};

TEST_P(PathLookupTest, FindsClassesByPath)
{
    const FPathCase& Case = GetParam();
    // The outer is null, so the path has to name the package as well as the class.
    EXPECT_EQ(FindObject<UClass>(nullptr, Case.Path), Case.Expected());
}

// The first rows are spellings that reach a class: a dot or a colon after the package, or a quoted
// path with the class's kind in front. The rest are near misses that must give null without
// stopping the program, such as the C++ name with its U, a real class under the wrong package, or
// a package with no name after the dot.
INSTANTIATE_TEST_SUITE_P(
    Paths, PathLookupTest,
    ::testing::Values(
        FPathCase{"Intrinsic", TEXT("/Script/CoreUObject.Object"), &UObject::StaticClass},
        FPathCase{"Generated", TEXT("/Script/ObjectModelTestTypes.TestHolder"), &UTestHolder::StaticClass},
        FPathCase{"ColonDelimiter", TEXT("/Script/ObjectModelTestTypes:TestHolder"), &UTestHolder::StaticClass},
        FPathCase{"ClassQualified", TEXT("Class'/Script/ObjectModelTestTypes.TestComponent'"),
                  &UTestComponent::StaticClass},
        FPathCase{"CppNameIsNotTheReflectedName", TEXT("/Script/ObjectModelTestTypes.UTestHolder"), &NoClass},
        FPathCase{"WrongPackage", TEXT("/Script/CoreUObject.TestHolder"), &NoClass},
        FPathCase{"Empty", TEXT(""), &NoClass},
        FPathCase{"TrailingDot", TEXT("/Script/ObjectModelTestTypes."), &NoClass},
        FPathCase{"UnknownPackage", TEXT("/Script/Nowhere.TestHolder"), &NoClass}),
    [](const ::testing::TestParamInfo<FPathCase>& Info) { return std::string(Info.param.Label); });

TEST_F(FObjectModelTest, RegistersTypesInTheirPackages)
{
    UPackage* Package = FindPackage(nullptr, TEXT("/Script/ObjectModelTestTypes"));
    ASSERT_NE(Package, nullptr);
    EXPECT_TRUE(Package->HasAnyPackageFlags(PKG_CompiledIn));
    // With the package as outer the short name is enough.
    EXPECT_EQ(FindObject<UClass>(Package, TEXT("TestHolder")), UTestHolder::StaticClass());
    EXPECT_EQ(FindObject<UScriptStruct>(Package, TEXT("TestInner")), StaticStruct<FTestInner>());
    // The enumeration keeps its E in the reflected name, while the class and the structure are
    // registered without their U and F.
    EXPECT_EQ(FindObject<UEnum>(Package, TEXT("ETestMode")), StaticEnum<ETestMode>());
    EXPECT_EQ(FindObject<UClass>(ANY_PACKAGE, TEXT("TestHolder")), UTestHolder::StaticClass());
    // A lookup restricted to classes does not find the structure of that name.
    EXPECT_EQ(FindObject<UClass>(Package, TEXT("TestInner")), nullptr);

    UPackage* Core = FindPackage(nullptr, TEXT("/Script/CoreUObject"));
    EXPECT_EQ(FindObject<UScriptStruct>(Core, TEXT("Vector")), StaticStruct<FVector>());
    // Property kinds are classes of their own in this object model, so they are found like any
    // other class.
    EXPECT_EQ(FindObject<UClass>(Core, TEXT("IntProperty")), UIntProperty::StaticClass());
    EXPECT_EQ(GetTransientPackage()->GetName(), FString(TEXT("/Engine/Transient")));
}

TEST_F(FObjectModelTest, CoreStructuresHaveTheirMembers)
{
    UScriptStruct* Vector = StaticStruct<FVector>();
    // An ASSERT, because index 2 is read next and would be out of range with fewer members.
    ASSERT_EQ(Vector->GetProperties().Num(), 3);
    EXPECT_EQ(Vector->GetProperties()[2]->GetName(), FString(TEXT("Z")));
    EXPECT_EQ(Vector->GetStructureSize(), static_cast<int32>(sizeof(FVector)));
    const FVector A(1.f, 2.f, 3.f);
    FVector B(1.f, 2.f, 4.f);
    // The two differ in Z alone, 3 against 4, so a comparison that missed the last member would
    // call them equal.
    EXPECT_FALSE(Vector->CompareScriptStruct(&A, &B));
    // The destination comes first: B takes A's values.
    Vector->CopyScriptStruct(&B, &A);
    EXPECT_EQ(B, A);
}

TEST_F(FObjectModelTest, CoreStructuresWithPrivateMembersAreReflectedWhole)
{
    // Their members are private in Core; the reflection reads them by offset all the same.
    struct FCase
    {
        UScriptStruct* Struct;
        // Tied to the types in Core: a member added there needs its reflection and this number
        // changed together.
        int32 NumMembers;
        int32 Size;
    };
    const FCase Cases[] = {
        {StaticStruct<FTransform>(), 3, static_cast<int32>(sizeof(FTransform))},
        {StaticStruct<FDateTime>(), 1, static_cast<int32>(sizeof(FDateTime))},
        {StaticStruct<FTimespan>(), 1, static_cast<int32>(sizeof(FTimespan))},
    };
    for (const FCase& Case : Cases)
    {
        ASSERT_NE(Case.Struct, nullptr);
        EXPECT_EQ(Case.Struct->GetProperties().Num(), Case.NumMembers);
        EXPECT_EQ(Case.Struct->GetStructureSize(), Case.Size);
    }
    const FTimespan A = FTimespan::FromSeconds(150.0);
    FTimespan B;
    EXPECT_FALSE(StaticStruct<FTimespan>()->CompareScriptStruct(&A, &B));
    StaticStruct<FTimespan>()->CopyScriptStruct(&B, &A);
    // A tick is 100 nanoseconds, so 150 seconds are 150 * 10,000,000 = 1,500,000,000 ticks.
    EXPECT_EQ(B.GetTicks(), 1500000000);
    // Rotation, translation and scale all differ from the identity that U starts with, so a member
    // the copy missed would show in the comparison.
    const FTransform T(FRotator(0.f, 90.f, 0.f), FVector(1.f, 2.f, 3.f), FVector(2.f, 2.f, 2.f));
    FTransform U;
    StaticStruct<FTransform>()->CopyScriptStruct(&U, &T);
    EXPECT_TRUE(StaticStruct<FTransform>()->CompareScriptStruct(&U, &T));
    EXPECT_EQ(U.GetTranslation(), FVector(1.f, 2.f, 3.f));
}

TEST_F(FObjectModelTest, PathNamesJoinEveryLevelWithADot)
{
    // The explicit name makes the paths below predictable; an unnamed object would get a generated
    // one.
    UTestHolder* Holder = NewObject<UTestHolder>(GetTransientPackage(), UTestHolder::StaticClass(), TEXT("Holder"));
    ASSERT_NE(Holder, nullptr);
    EXPECT_EQ(UTestHolder::StaticClass()->GetPathName(), FString(TEXT("/Script/ObjectModelTestTypes.TestHolder")));
    EXPECT_EQ(Holder->GetPathName(), FString(TEXT("/Engine/Transient.Holder")));
    EXPECT_EQ(Holder->Part->GetPathName(), FString(TEXT("/Engine/Transient.Holder.Part")));
    // Given an outer to stop at, the path is relative to it and leaves that outer out.
    EXPECT_EQ(Holder->Part->GetPathName(Holder), FString(TEXT("Part")));
    EXPECT_EQ(Holder->GetFullName(), FString(TEXT("TestHolder /Engine/Transient.Holder")));
    // Climbs from Part through Holder to the package, whereas GetTypedOuter in the next check
    // stops at the first outer of the wanted class.
    EXPECT_EQ(Holder->Part->GetOutermost(), GetTransientPackage());
    EXPECT_EQ(Holder->Part->GetTypedOuter<UTestHolder>(), Holder);
    // What GetPathName returns can be looked up again, even for a subobject two levels below the
    // package.
    EXPECT_EQ(StaticFindObject(UTestComponent::StaticClass(), nullptr, TEXT("/Engine/Transient.Holder.Part")),
              Holder->Part);
}

TEST_F(FObjectModelTest, UnnamedObjectsGetUniqueNames)
{
    UTestComponent* First = NewObject<UTestComponent>();
    UTestComponent* Second = NewObject<UTestComponent>();
    ASSERT_NE(First, nullptr);
    ASSERT_NE(Second, nullptr);
    // Only the prefix is checked, since what follows it depends on which names were given out
    // before.
    EXPECT_TRUE(First->GetName().StartsWith(TEXT("TestComponent_")));
    EXPECT_NE(First->GetName(), Second->GetName());
    EXPECT_EQ(First->GetOuter(), GetTransientPackage());
}

TEST_F(FObjectModelTest, ANameInUseGoesToTheNewObject)
{
    FLogCapture Log;
    UTestHolder* Outer = NewObject<UTestHolder>();
    UTestComponent* Old = NewObject<UTestComponent>(Outer, UTestComponent::StaticClass(), TEXT("Equipment"));
    // Creating under a taken name does not fail and does not return the old object. Old is renamed
    // out of the way and stays valid, so code that keeps a name to find an object by can end up
    // with a different one.
    UTestComponent* New = NewObject<UTestComponent>(Outer, UTestComponent::StaticClass(), TEXT("Equipment"));
    ASSERT_NE(New, nullptr);
    EXPECT_NE(Old, New);
    EXPECT_EQ(FindObject<UTestComponent>(Outer, TEXT("Equipment")), New);
    EXPECT_TRUE(IsValid(Old));
    EXPECT_NE(Old->GetName(), FString(TEXT("Equipment")));
    EXPECT_TRUE(Log.Contains(TEXT("replaced")));
}

struct FRefusedCase
{
    const char* Label;
    UClass* (*Class)();
    bool bOuterIsHolder;
    // A fragment of the expected log text, matched with Contains, so the rest of the message may
    // change freely.
    const TCHAR* Message;
};

class RefusedCreationTest : public FObjectModelTest, public ::testing::WithParamInterface<FRefusedCase>
{
};

TEST_P(RefusedCreationTest, LogsAndGivesNull)
{
    const FRefusedCase& Case = GetParam();
    FLogCapture Log;
    // The cast gives both branches a common type; a holder pointer and a package pointer do not
    // convert to one another.
    UObject* Outer = Case.bOuterIsHolder ? static_cast<UObject*>(NewObject<UTestHolder>()) : GetTransientPackage();
    // Asked for as a plain UObject, so the refusal comes from the class itself and not from a
    // mismatch with the template type.
    EXPECT_EQ(NewObject<UObject>(Outer, Case.Class()), nullptr);
    EXPECT_TRUE(Log.Contains(Case.Message)) << FString(Case.Message).ToUtf8();
}

// The second row fails because its outer is the transient package; the test after this one creates
// the same class inside a holder and succeeds.
INSTANTIATE_TEST_SUITE_P(Refused, RefusedCreationTest,
                         ::testing::Values(FRefusedCase{"Abstract", &UTestAbstract::StaticClass, false,
                                                        TEXT("abstract class TestAbstract")},
                                           FRefusedCase{"OutsideItsWithinClass", &UTestWithin::StaticClass, false,
                                                        TEXT("must be created within a TestHolder")}),
                         [](const ::testing::TestParamInfo<FRefusedCase>& Info)
                         { return std::string(Info.param.Label); });

TEST_F(FObjectModelTest, WithinClassAcceptsItsOuter)
{
    UTestHolder* Holder = NewObject<UTestHolder>();
    EXPECT_NE(NewObject<UTestWithin>(Holder), nullptr);
    EXPECT_EQ(UTestWithin::StaticClass()->ClassWithin, UTestHolder::StaticClass());
}

TEST_F(FObjectModelTest, NewObjectRefusesAClassOfAnotherKind)
{
    FLogCapture Log;
    // The template type is a bound that the class passed at run time must meet. A mismatch gives
    // null, where an unchecked conversion would give a mistyped pointer.
    EXPECT_EQ(NewObject<UTestComponent>(GetTransientPackage(), UTestHolder::StaticClass()), nullptr);
    EXPECT_TRUE(Log.Contains(TEXT("is not a TestComponent")));
}

TEST_F(FObjectModelTest, CastsAndClassChecks)
{
    UTestHolder* Holder = NewObject<UTestHolder>();
    UTestHolderDerived* Derived = NewObject<UTestHolderDerived>();
    // The casts start from a UObject pointer so that the answer depends on the object's class at
    // run time and not on its declared type.
    UObject* AsObject = Derived;
    EXPECT_EQ(Cast<UTestHolder>(AsObject), Derived);
    EXPECT_EQ(Cast<UTestHolderDerived>(static_cast<UObject*>(Holder)), nullptr);
    EXPECT_EQ(Cast<UTestHolder>(static_cast<UObject*>(nullptr)), nullptr);
    EXPECT_EQ(Cast<UTestComponent>(AsObject), nullptr);
    EXPECT_EQ(CastChecked<UTestHolder>(AsObject), Derived);
    EXPECT_TRUE(Derived->IsA<UTestHolder>());
    EXPECT_TRUE(Derived->IsA(UObject::StaticClass()));
    EXPECT_FALSE(Holder->IsA<UTestHolderDerived>());
    // ExactCast wants the very class, so a derived object that Cast accepts above is turned down
    // here.
    EXPECT_EQ(ExactCast<UTestHolder>(AsObject), nullptr);

    UClass* Content = CreateContentClass(*ContentPath(TEXT("BP_Holder")), UTestHolderDerived::StaticClass());
    UObject* FromContent = NewObject<UObject>(GetTransientPackage(), Content);
    // The content class has no C++ type of its own; the cast succeeds by climbing from BP_Holder
    // through TestHolderDerived to TestHolder.
    EXPECT_NE(Cast<UTestHolder>(FromContent), nullptr);
    EXPECT_TRUE(Content->IsChildOf<UTestHolder>());
}

TEST_F(FObjectModelTest, SubclassOfReadsNoneForAnUnrelatedClass)
{
    UClass* Content = CreateContentClass(*ContentPath(TEXT("BP_Special")), UTestSpecialComponent::StaticClass());
    struct FCase
    {
        UClass* Stored;
        bool bReadsBack;
    };
    // A fitting class is the component class itself or one derived from it, native or content.
    // UObject is an ancestor of it, and that is not enough.
    const FCase Cases[] = {
        {UTestComponent::StaticClass(), true},
        {UTestSpecialComponent::StaticClass(), true},
        {Content, true},
        {UTestHolder::StaticClass(), false},
        {UObject::StaticClass(), false},
        {nullptr, false},
    };
    for (const FCase& Case : Cases)
    {
        // Construction stores whatever it is given; the check happens on reading. For UTestHolder,
        // Get gives null while GetRaw still gives the stored class.
        const TSubclassOf<UTestComponent> Ref(Case.Stored);
        EXPECT_EQ(Ref.Get(), Case.bReadsBack ? Case.Stored : nullptr);
        EXPECT_EQ(static_cast<UClass*>(Ref), Ref.Get());
        EXPECT_EQ(Ref.GetRaw(), Case.Stored);
    }

    // Reflection may store any class; reading through the typed member still says none.
    UTestHolder* Holder = NewObject<UTestHolder>();
    EXPECT_TRUE(
        SetPropertyValueByName(Holder, TEXT("PartClass"), TSubclassOf<UTestComponent>(UTestHolder::StaticClass())));
    EXPECT_EQ(Holder->PartClass.GetRaw(), UTestHolder::StaticClass());
    EXPECT_EQ(*Holder->PartClass, nullptr);
    // From text, only a fitting class is taken.
    EXPECT_FALSE(SetPropertyValueFromText(Holder, TEXT("PartClass"), TEXT("/Script/ObjectModelTestTypes.TestHolder")));
    EXPECT_TRUE(
        SetPropertyValueFromText(Holder, TEXT("PartClass"), TEXT("/Script/ObjectModelTestTypes.TestSpecialComponent")));
    // The accepted text also replaced the unrelated class that was stored through reflection
    // above.
    EXPECT_EQ(*Holder->PartClass, UTestSpecialComponent::StaticClass());
}

TEST_F(FObjectModelTest, ClassFlagsAreInheritedExceptAbstractAndDeprecated)
{
    UClass* Holder = UTestHolder::StaticClass();
    EXPECT_TRUE(Holder->HasAllClassFlags(CLASS_Config | CLASS_Native));
    EXPECT_EQ(Holder->ClassConfigName, FName(TEXT("Game")));
    EXPECT_EQ(Holder->GetConfigSectionName(), FString(TEXT("/Script/ObjectModelTestTypes.TestHolder")));
    UClass* Derived = UTestHolderDerived::StaticClass();
    EXPECT_TRUE(Derived->HasAnyClassFlags(CLASS_Config));
    // The derived class has the same configuration name as its parent, so both read the same
    // configuration family, each under a section of its own.
    EXPECT_EQ(Derived->ClassConfigName, FName(TEXT("Game")));
    EXPECT_TRUE(UTestAbstract::StaticClass()->HasAnyClassFlags(CLASS_Abstract));

    UClass* Content = CreateContentClass(*ContentPath(TEXT("BP_Abstract")), UTestAbstract::StaticClass());
    ASSERT_NE(Content, nullptr);
    // If the flag were inherited, NewObject at the end of this test would be refused, and an
    // abstract native class could not serve as a base for usable content.
    EXPECT_FALSE(Content->HasAnyClassFlags(CLASS_Abstract));
    EXPECT_TRUE(Content->HasAnyClassFlags(CLASS_CompiledFromBlueprint));
    EXPECT_FALSE(Content->IsNative());
    // Climbs past content classes to the nearest native one.
    EXPECT_EQ(Content->GetNativeClass(), UTestAbstract::StaticClass());
    EXPECT_NE(NewObject<UObject>(GetTransientPackage(), Content), nullptr);
}

TEST_F(FObjectModelTest, PendingKillObjectsAreNotValid)
{
    UTestHolder* Holder = NewObject<UTestHolder>();
    EXPECT_TRUE(IsValid(Holder));
    // Sets a mark and nothing more. The object stays in memory until a collection, which is why
    // ClearPendingKill can still bring it back.
    Holder->MarkPendingKill();
    EXPECT_TRUE(Holder->IsPendingKill());
    EXPECT_FALSE(IsValid(Holder));
    EXPECT_FALSE(IsValid(nullptr));
    Holder->ClearPendingKill();
    EXPECT_TRUE(IsValid(Holder));
}

TEST_F(FObjectModelTest, ObjectIterationSkipsDefaultsAndPendingKill)
{
    UTestHolder* Alive = NewObject<UTestHolder>();
    UTestHolder* Doomed = NewObject<UTestHolder>();
    UTestHolderDerived* Derived = NewObject<UTestHolderDerived>();
    Doomed->MarkPendingKill();
    TArray<UTestHolder*> Seen;
    for (TObjectIterator<UTestHolder> It; It; ++It)
    {
        Seen.Add(*It);
    }
    // Three holders were made: Doomed is skipped and the derived one counts, which gives 2. The
    // class defaults are holders as well and must not appear.
    EXPECT_EQ(Seen.Num(), 2);
    EXPECT_TRUE(Seen.Contains(Alive));
    EXPECT_TRUE(Seen.Contains(Derived));

    TArray<UObject*> Exact;
    GetObjectsOfClass(UTestHolder::StaticClass(), Exact, false);
    // The false leaves out derived classes, so Derived drops out and Alive remains.
    EXPECT_EQ(Exact.Num(), 1);
}

TEST_F(FObjectModelTest, RenameMovesTheObjectInLookups)
{
    UTestHolder* Holder = NewObject<UTestHolder>(GetTransientPackage(), UTestHolder::StaticClass(), TEXT("Before"));
    UTestHolder* Other = NewObject<UTestHolder>(GetTransientPackage(), UTestHolder::StaticClass(), TEXT("Taken"));
    // A name already used in the same outer refuses the rename. Creation behaves differently:
    // there the older object gives way.
    EXPECT_FALSE(Holder->Rename(TEXT("Taken")));
    EXPECT_TRUE(Holder->Rename(TEXT("After")));
    EXPECT_EQ(FindObject<UTestHolder>(GetTransientPackage(), TEXT("Before")), nullptr);
    EXPECT_EQ(FindObject<UTestHolder>(GetTransientPackage(), TEXT("After")), Holder);
    // Without a new name the call still moves the object, here from the package to Other.
    EXPECT_TRUE(Holder->Rename(nullptr, Other));
    EXPECT_EQ(Holder->GetOuter(), Other);
}
} // namespace
