/*
 * Builds content classes at run time on top of native ones and checks that their functions and
 * defaults take effect when native code uses the object. A test makes a class from a native
 * parent, attaches lambdas to events or sets defaults by name, then spawns an instance and calls
 * it through the ordinary C++ entries. Inside a lambda, the call object gives access to the
 * parameters, the return value and the native body.
 */
#include "ReflectionTestFixture.h"

#include "UObject/ContentClass.h"

namespace
{

// Each test makes its own content classes under a name of its own: classes live as long as the program.
class ContentTest : public ReflectionTest
{
protected:
    UClass* MakeContentClass(UClass* Parent)
    {
        // Joins the test's name and a counter, so the first class of DefaultsAreSetByReflectedName
        // ends in DefaultsAreSetByReflectedName1. The counter restarts with each fixture, and the
        // test name keeps classes of different tests apart.
        const std::string Name =
            testing::UnitTest::GetInstance()->current_test_info()->name() + std::to_string(++ClassCount);
        const std::string Path = "/Game/ReflectionTest/BP_" + Name + ".BP_" + Name + "_C";
        UClass* const Class = CreateContentClass(*Text(Path), Parent);
        EXPECT_NE(Class, nullptr) << Path;
        return Class;
    }

    template <class T>
    T* Spawn(UClass* Class)
    {
        // NewObject<T>() would make the native class; here the content class is the one
        // instantiated, and T is only the native type to view it as. The cast gives null if
        // nothing was created.
        return Cast<T>(StaticNewObject(T::StaticClass(), GetTransientPackage(), Class, NAME_None, RF_NoFlags, nullptr));
    }

    int32 ClassCount = 0;
};

TEST_F(ContentTest, ImplementedEventsReturnTheContentResult)
{
    UClass* const Class = MakeContentClass(UReflectionTestObject::StaticClass());
    ASSERT_TRUE(ImplementContentFunction(Class, TEXT("OnFire"), [](FContentCall& Call) { Call.SetReturn(true); }));
    ASSERT_TRUE(ImplementContentFunction(Class, TEXT("GetWeaponName"),
                                         [](FContentCall& Call) { Call.SetReturn(FString(TEXT("Rifle"))); }));
    // Reads the argument by its declared name: CountShots(4) returns 4 * 3 = 12.
    ASSERT_TRUE(ImplementContentFunction(
        Class, TEXT("CountShots"), [](FContentCall& Call) { Call.SetReturn(Call.Get<int32>(TEXT("Base")) * 3); }));
    ASSERT_TRUE(ImplementContentFunction(Class, TEXT("FindTarget"),
                                         [](FContentCall& Call)
                                         {
                                             // The out parameter arrives holding the caller's
                                             // value, 5 in this test. Found is a local copy, so
                                             // the 6 reaches the caller only through Set.
                                             FReflectionTestRecord Found =
                                                 Call.Get<FReflectionTestRecord>(TEXT("OutTarget"));
                                             Found.Count += 1;
                                             Call.Set(TEXT("OutTarget"), Found);
                                             Call.SetReturn(true);
                                         }));
    UReflectionTestObject* const Object = Spawn<UReflectionTestObject>(Class);
    ASSERT_NE(Object, nullptr);
    EXPECT_TRUE(Object->OnFire());
    EXPECT_EQ(Narrow(Object->GetWeaponName()), "Rifle");
    EXPECT_EQ(Object->CountShots(4), 12);
    FReflectionTestRecord Target;
    Target.Count = 5;
    EXPECT_TRUE(Object->FindTarget(Target));
    EXPECT_EQ(Target.Count, 6);

    // The native class itself still has no implementation.
    EXPECT_FALSE(NewObject<UReflectionTestObject>()->OnFire());
}

TEST_F(ContentTest, NativeEventsRunTheContentOverrideOrTheDefaultItCalls)
{
    UClass* const Replacing = MakeContentClass(UReflectionTestObject::StaticClass());
    // Native CanShoot would return true with Ammo at 3, so the false below can only come from this
    // override.
    ASSERT_TRUE(
        ImplementContentFunction(Replacing, TEXT("CanShoot"), [](FContentCall& Call) { Call.SetReturn(false); }));
    UClass* const Extending = MakeContentClass(UReflectionTestObject::StaticClass());
    ASSERT_TRUE(ImplementContentFunction(Extending, TEXT("Describe"),
                                         [](FContentCall& Call)
                                         {
                                             // The native body has to run first, because it
                                             // supplies the return value that the next line
                                             // extends.
                                             EXPECT_TRUE(Call.CallNativeDefault());
                                             Call.SetReturn(Call.GetReturn<FString>() + FString(TEXT(" and more")));
                                         }));

    UReflectionTestObject* const Replaced = Spawn<UReflectionTestObject>(Replacing);
    Replaced->Ammo = 3;
    EXPECT_FALSE(Replaced->CanShoot());
    // Only CanShoot was replaced on this class, so Describe still runs natively.
    EXPECT_EQ(Narrow(Replaced->Describe(1)), "native 1");

    UReflectionTestObject* const Extended = Spawn<UReflectionTestObject>(Extending);
    EXPECT_EQ(Narrow(Extended->Describe(2)), "native 2 and more");
    Extended->Ammo = 3;
    // The reverse case: this class overrides Describe alone, and CanShoot follows Ammo.
    EXPECT_TRUE(Extended->CanShoot());
}

TEST_F(ContentTest, ContentDerivesFromAbstractAndDeprecatedClasses)
{
    // An abstract class yields null rather than an instance, while a content class derived from it
    // can be spawned because it doesn't inherit the abstract flag.
    EXPECT_EQ(NewObject<UReflectionTestAbstract>(), nullptr);
    UClass* const FromAbstract = MakeContentClass(UReflectionTestAbstract::StaticClass());
    ASSERT_NE(FromAbstract, nullptr);
    EXPECT_FALSE(FromAbstract->HasAnyClassFlags(CLASS_Abstract));
    EXPECT_NE(Spawn<UReflectionTestAbstract>(FromAbstract), nullptr);

    UClass* const FromDeprecated = MakeContentClass(UDEPRECATED_ReflectionTestOld::StaticClass());
    ASSERT_NE(FromDeprecated, nullptr);
    // The deprecated parent is abstract too, so its property can be observed only through a
    // derived class like this one.
    ASSERT_TRUE(SetContentDefault(FromDeprecated, TEXT("OldValue"), 9));
    UDEPRECATED_ReflectionTestOld* const Old = Spawn<UDEPRECATED_ReflectionTestOld>(FromDeprecated);
    ASSERT_NE(Old, nullptr);
    EXPECT_EQ(Old->OldValue, 9);
}

TEST_F(ContentTest, DefaultsAreSetByReflectedName)
{
    UClass* const Class = MakeContentClass(UReflectionTestObject::StaticClass());
    EXPECT_TRUE(SetContentDefault(Class, TEXT("Health"), 55.f));
    // The default refers to the very class it is set on, which already exists at this point.
    EXPECT_TRUE(SetContentDefault(Class, TEXT("SpawnClass"), TSubclassOf<UReflectionTestObject>(Class)));
    EXPECT_TRUE(SetContentDefault(Class, TEXT("Mode"), EReflectionTestMode::Fifth));
    EXPECT_FALSE(SetContentDefault(Class, TEXT("Health"), 5)) << "typed setters never convert";
    EXPECT_FALSE(SetContentDefault(Class, TEXT("NativeCalls"), 5)) << "unreflected members are invisible";
    // Spawned after the two refused calls, so a Health of 55 also shows that the rejected integer
    // left the earlier default in place.
    UReflectionTestObject* const Object = Spawn<UReflectionTestObject>(Class);
    EXPECT_EQ(Object->Health, 55.f);
    EXPECT_EQ(Object->SpawnClass.Get(), Class);
    EXPECT_EQ(Object->Mode, EReflectionTestMode::Fifth);
}

} // namespace
