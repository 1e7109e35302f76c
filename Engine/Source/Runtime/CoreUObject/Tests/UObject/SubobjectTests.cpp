// Default subobjects, class default objects and how their values reach new objects.
#include "ObjectModelTestFixture.h"
#include "UObject/UnrealType.h"

namespace
{
// Follows values from a constructor or a content class's defaults into newly made objects, and
// checks what is copied, what is made anew and what stays shared. Construction gives each object
// its own default subobject; content classes then add edited defaults, which must be in place
// before an instance is created to reach it. References inside those defaults are redirected to
// the instance's own objects. The other tests cover the refusals: late subobjects, values of the
// wrong type, and bad or repeated class paths.
TEST_F(FObjectModelTest, EveryObjectGetsItsOwnDefaultSubobject)
{
    UTestHolder* First = NewObject<UTestHolder>();
    UTestHolder* Second = NewObject<UTestHolder>();
    ASSERT_NE(First->Part, nullptr);
    ASSERT_NE(Second->Part, nullptr);
    EXPECT_NE(First->Part, Second->Part);
    EXPECT_EQ(First->Part->GetOuter(), First);
    EXPECT_EQ(First->Part->GetName(), FString(TEXT("Part")));
    EXPECT_TRUE(First->Part->HasAnyFlags(RF_DefaultSubObject));
    // The subobject of an ordinary instance is no template. The one owned by the class defaults,
    // checked further down, carries both flags.
    EXPECT_FALSE(First->Part->HasAnyFlags(RF_ArchetypeObject));
    EXPECT_EQ(First->Part->Level, 1);
    EXPECT_TRUE(First->Part->bConstructedThroughInitializer);
    // The lookup by name and the member must lead to the same object, not to an equal one.
    EXPECT_EQ(First->GetDefaultSubobjectByName(TEXT("Part")), First->Part);

    const UTestHolder* Defaults = GetDefault<UTestHolder>();
    ASSERT_NE(Defaults->Part, nullptr);
    EXPECT_TRUE(Defaults->HasAnyFlags(RF_ClassDefaultObject));
    EXPECT_TRUE(Defaults->Part->HasAllFlags(RF_DefaultSubObject | RF_ArchetypeObject));
    EXPECT_NE(Defaults->Part, First->Part);
    EXPECT_EQ(Defaults->GetName(), FString(TEXT("Default__TestHolder")));
}

TEST_F(FObjectModelTest, InitializerOverrideReplacesTheSubobjectClass)
{
    UTestHolderDerived* Derived = NewObject<UTestHolderDerived>();
    ASSERT_NE(Derived->Part, nullptr);
    // The comparison is for the exact class, so a plain UTestComponent would fail here.
    EXPECT_EQ(Derived->Part->GetClass(), UTestSpecialComponent::StaticClass());
    // The parent's constructor still ran on the substituted object.
    EXPECT_EQ(Derived->Part->Level, 1);
    // The override belongs to the derived class alone; the parent still builds its usual
    // component.
    EXPECT_EQ(NewObject<UTestHolder>()->Part->GetClass(), UTestComponent::StaticClass());
}

TEST_F(FObjectModelTest, DefaultSubobjectsAreMadeOnlyDuringConstruction)
{
    // Capturing has to begin before the refused call, or its message would be missed.
    FLogCapture Log;
    UTestHolder* Holder = NewObject<UTestHolder>();
    EXPECT_EQ(Holder->CreateDefaultSubobject<UTestComponent>(TEXT("Late")), nullptr);
    EXPECT_TRUE(Log.Contains(TEXT("outside its constructor")));
    // The refusal must leave nothing behind: the name is not found, and the list below still holds
    // just Part.
    EXPECT_EQ(Holder->GetDefaultSubobjectByName(TEXT("Late")), nullptr);
    TArray<UObject*> Subobjects;
    Holder->GetDefaultSubobjects(Subobjects);
    // Asserted rather than expected, because the next line reads element 0.
    ASSERT_EQ(Subobjects.Num(), 1);
    EXPECT_EQ(Subobjects[0], Holder->Part);
}

TEST_F(FObjectModelTest, ComponentReferencesAreInstancedByThemselves)
{
    UProperty* Part = UTestHolder::StaticClass()->FindPropertyByName(TEXT("Part"));
    UProperty* Strong = UTestHolder::StaticClass()->FindPropertyByName(TEXT("Strong"));
    ASSERT_NE(Part, nullptr);
    ASSERT_NE(Strong, nullptr);
    EXPECT_TRUE(Part->HasAnyPropertyFlags(CPF_InstancedReference));
    // Strong is the counterexample, showing that being an object reference is not enough to get
    // the flag.
    EXPECT_FALSE(Strong->HasAnyPropertyFlags(CPF_InstancedReference));
    // The flag is found on the derived component class as well, so references typed with that
    // class can be treated the same way.
    EXPECT_TRUE(UTestSpecialComponent::StaticClass()->HasAnyClassFlags(CLASS_DefaultToInstanced));
}

TEST_F(FObjectModelTest, ContentDefaultsReachEveryNewObject)
{
    UClass* Content = CreateContentClass(*ContentPath(TEXT("BP_Holder")), UTestHolder::StaticClass());
    ASSERT_NE(Content, nullptr);
    EXPECT_TRUE(SetContentDefault(Content, TEXT("Tuning"), 42));
    EXPECT_TRUE(SetContentDefault(Content, TEXT("Motto"), FString(TEXT("steady"))));
    EXPECT_TRUE(SetContentDefaultFromText(Content, TEXT("Where"), TEXT("(X=1,Y=2,Z=3)")));
    EXPECT_TRUE(SetContentDefault(Content, TEXT("Mode"), ETestMode::Busy));
    // The subobject template of the content class's defaults is adjusted too.
    UTestHolder* Defaults = Content->GetDefaultObject<UTestHolder>();
    // Written straight to the template object, as the label belongs to the subobject and not to a
    // property of the holder.
    Defaults->Part->Label = TEXT("template");

    // The class is known only at run time, so the object is created as a UObject and then cast; a
    // null result would mean it is not a UTestHolder.
    UTestHolder* Instance = Cast<UTestHolder>(NewObject<UObject>(GetTransientPackage(), Content));
    ASSERT_NE(Instance, nullptr);
    EXPECT_EQ(Instance->Tuning, 42);
    EXPECT_EQ(Instance->Motto, FString(TEXT("steady")));
    EXPECT_EQ(Instance->Where, FVector(1.f, 2.f, 3.f));
    EXPECT_EQ(Instance->Mode, ETestMode::Busy);
    EXPECT_TRUE(Instance->bPostInitSawDefaults);
    ASSERT_NE(Instance->Part, nullptr);
    // Together these lines rule out a plain pointer copy: the part is a new object owned by the
    // instance, yet it carries the label set on the template.
    EXPECT_NE(Instance->Part, Defaults->Part);
    EXPECT_EQ(Instance->Part->GetOuter(), Instance);
    EXPECT_EQ(Instance->Part->Label, FString(TEXT("template")));

    // Content derived from content starts from its parent's defaults.
    UClass* Grandchild = CreateContentClass(*ContentPath(TEXT("BP_Grandchild")), Content);
    // Nothing was set on the grandchild itself, so 42 and "template" can only have come through
    // its parent's defaults.
    UTestHolder* FromGrandchild = Cast<UTestHolder>(NewObject<UObject>(GetTransientPackage(), Grandchild));
    ASSERT_NE(FromGrandchild, nullptr);
    EXPECT_EQ(FromGrandchild->Tuning, 42);
    EXPECT_EQ(FromGrandchild->Part->Label, FString(TEXT("template")));

    // The native class is untouched.
    EXPECT_EQ(NewObject<UTestHolder>()->Tuning, 5);
}

TEST_F(FObjectModelTest, ReferencesIntoTheDefaultsPointAtTheNewObjectsOwnSubobjects)
{
    UClass* Content = CreateContentClass(*ContentPath(TEXT("BP_Refs")), UTestHolder::StaticClass());
    UTestHolder* Defaults = Content->GetDefaultObject<UTestHolder>();
    // Four references are set up before the instance exists: two to the subobject, one to the
    // defaults object itself, and one to an object outside it. They sit in a plain property, in an
    // array and in a struct member, so each kind of storage is walked.
    Defaults->Strong = Defaults->Part;
    Defaults->Many.Add(Defaults);
    Defaults->Inner.Ref = Defaults->Part;
    UObject* Shared = NewObject<UTestComponent>();
    Defaults->Many.Add(Shared);

    UTestHolder* Instance = Cast<UTestHolder>(NewObject<UObject>(GetTransientPackage(), Content));
    ASSERT_NE(Instance, nullptr);
    EXPECT_EQ(Instance->Strong, Instance->Part);
    EXPECT_EQ(Instance->Inner.Ref, Instance->Part);
    ASSERT_EQ(Instance->Many.Num(), 2);
    // A reference to the defaults object becomes a reference to the instance, just as one to its
    // part becomes the instance's part.
    EXPECT_EQ(Instance->Many[0], Instance);
    // Shared is not inside the defaults, so it is neither duplicated nor redirected.
    EXPECT_EQ(Instance->Many[1], Shared);
}

TEST_F(FObjectModelTest, TypedSettersRefuseTheWrongType)
{
    UClass* Content = CreateContentClass(*ContentPath(TEXT("BP_Typed")), UTestHolder::StaticClass());
    struct FCase
    {
        const char* Label;
        bool bResult;
    };
    // The setters run while this table is being filled, in the order written; the loop below just
    // reports their results. In the fourth entry the static type UObject* gives nothing away, so
    // the refusal has to come from looking at the object itself, which is a class and not a
    // component.
    const FCase Cases[] = {
        {"int as float", SetContentDefault(Content, TEXT("Tuning"), 1.5f)},
        {"string as int", SetContentDefault(Content, TEXT("Motto"), 3)},
        {"unknown property", SetContentDefault(Content, TEXT("NoSuchThing"), 3)},
        {"object of the wrong class", SetContentDefault(Content, TEXT("Part"), static_cast<UObject*>(Content))},
        {"struct as another struct", SetContentDefault(Content, TEXT("Where"), FVector2D(1.f, 2.f))},
    };
    FLogCapture Log;
    for (const FCase& Case : Cases)
    {
        EXPECT_FALSE(Case.bResult) << Case.Label;
    }
    // Still the native default. A setter that converted 1.5 to an integer would have left 1.
    EXPECT_EQ(Content->GetDefaultObject<UTestHolder>()->Tuning, 5);
    EXPECT_FALSE(SetContentDefault(nullptr, TEXT("Tuning"), 1));
}

TEST_F(FObjectModelTest, ContentClassesNeedAGoodPathAndAParent)
{
    FLogCapture Log;
    // In turn: nothing at all, no dot, no name after the dot, no package before it, a package
    // without a leading slash, and a colon within the package name.
    const TCHAR* BadPaths[] = {TEXT(""),      TEXT("NoPackage"),       TEXT("/Game/NoClass."),
                               TEXT(".Name"), TEXT("Relative.Name_C"), TEXT("/Game/A:B.C")};
    for (const TCHAR* Path : BadPaths)
    {
        EXPECT_EQ(CreateContentClass(Path, UTestHolder::StaticClass()), nullptr) << FString(Path).ToUtf8();
    }
    EXPECT_EQ(CreateContentClass(*ContentPath(TEXT("BP_NoParent")), nullptr), nullptr);
    const FString Path = ContentPath(TEXT("BP_Twice"));
    EXPECT_NE(CreateContentClass(*Path, UTestHolder::StaticClass()), nullptr);
    // A second request for the same path is refused, even with the same parent; it does not hand
    // back the existing class.
    EXPECT_EQ(CreateContentClass(*Path, UTestHolder::StaticClass()), nullptr);
    EXPECT_TRUE(Log.Contains(TEXT("already exists")));
}

TEST_F(FObjectModelTest, ContentClassIsFoundByPathInItsPackage)
{
    UClass* Content = CreateContentClass(TEXT("/Game/Weapons/BP_Rifle.BP_Rifle_C"), UTestHolder::StaticClass());
    ASSERT_NE(Content, nullptr);
    EXPECT_EQ(Content->GetPathName(), FString(TEXT("/Game/Weapons/BP_Rifle.BP_Rifle_C")));
    // With a null outer the lookup relies on the full path alone.
    EXPECT_EQ(FindObject<UClass>(nullptr, TEXT("/Game/Weapons/BP_Rifle.BP_Rifle_C")), Content);
    // Nothing here creates the package explicitly; it has to come into being along with the class.
    UPackage* Package = FindPackage(nullptr, TEXT("/Game/Weapons/BP_Rifle"));
    ASSERT_NE(Package, nullptr);
    EXPECT_EQ(Content->GetOuter(), Package);
    EXPECT_EQ(Content->GetSuperClass(), UTestHolder::StaticClass());
    EXPECT_EQ(Content->ClassConfigName, FName(TEXT("Game")));
}
} // namespace
