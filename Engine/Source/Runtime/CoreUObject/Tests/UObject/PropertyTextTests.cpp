// The text form of properties, as configuration files and content defaults use it, and the typed accessors.
#include "ObjectModelTestFixture.h"
#include "UObject/UnrealType.h"

#include <random>

namespace
{
// Drives the conversion between property text and property values, then the typed accessors and
// the reflected descriptions that both rest on. The table cases share one parameterized body: it
// exports the current value, imports the case's text, exports again, and compares the result with
// either the expected text or the untouched original. The remaining tests stand alone and cover
// unknown names, random text, access by C++ type, property metadata and enumerators. No state
// passes between tests in the code here, as each one that needs a holder creates its own.
struct FTextCase
{
    const char* Label;
    const TCHAR* Property;
    const TCHAR* Text;
    // Null when the text must be refused; otherwise what exporting the value gives.
    const TCHAR* Exported;
};

class PropertyTextTest : public FObjectModelTest, public ::testing::WithParamInterface<FTextCase>
{
};

TEST_P(PropertyTextTest, ImportsOrRefusesAndExportsBack)
{
    const FTextCase& Case = GetParam();
    // The name and the package matter: the cases with object paths refer to this holder as
    // /Engine/Transient.Target and to its default subobject as /Engine/Transient.Target.Part, so
    // renaming or moving it would break them.
    UTestHolder* Holder = NewObject<UTestHolder>(GetTransientPackage(), UTestHolder::StaticClass(), TEXT("Target"));
    FString Before;
    ASSERT_TRUE(GetPropertyValueAsText(Holder, Case.Property, Before));

    // The result is only stored here, because whether success is right depends on the case.
    const bool bImported = SetPropertyValueFromText(Holder, Case.Property, Case.Text);
    FString After;
    ASSERT_TRUE(GetPropertyValueAsText(Holder, Case.Property, After));
    if (Case.Exported)
    {
        EXPECT_TRUE(bImported);
        // Compared with the canonical export rather than the input: " -12 " comes back as "-12"
        // and "0x10" as "16".
        EXPECT_EQ(After, FString(Case.Exported));
        // What is exported reads back to the same value.
        EXPECT_TRUE(SetPropertyValueFromText(Holder, Case.Property, *After));
        FString Again;
        GetPropertyValueAsText(Holder, Case.Property, Again);
        // The exported form has to be a fixed point, so exporting, importing and exporting once
        // more must not change it. "ETestMode::Busy" becomes "Busy", and "Busy" then stays "Busy".
        EXPECT_EQ(Again, After);
    }
    else
    {
        EXPECT_FALSE(bImported);
        // A refused text must leave no partial change behind. In "(X=1))" the member X is readable
        // before the stray bracket is met, yet the vector must still export as it did before the
        // call.
        EXPECT_EQ(After, Before);
    }
}

// Each label becomes the suffix of a test name, so it must be unique and hold only letters, digits
// or underscores. Several inputs sit just past a limit: 2147483648 is one more than an int32 can
// hold, and 1e39 is beyond the largest finite float, about 3.4e38. For the enumeration, 3 is the
// value of Busy while 2 belongs to no enumerator, so a number is accepted only if it names one.
// Omitted struct members still appear in the export, as "(Z=4)" shows.
INSTANTIATE_TEST_SUITE_P(
    Values, PropertyTextTest,
    ::testing::Values(
        FTextCase{"Int", TEXT("Tuning"), TEXT(" -12 "), TEXT("-12")},
        FTextCase{"IntHex", TEXT("Tuning"), TEXT("0x10"), TEXT("16")},
        FTextCase{"IntOverflow", TEXT("Tuning"), TEXT("2147483648"), nullptr},
        FTextCase{"IntGarbage", TEXT("Tuning"), TEXT("12abc"), nullptr},
        FTextCase{"IntEmpty", TEXT("Tuning"), TEXT(""), nullptr},
        FTextCase{"IntTwoValues", TEXT("Tuning"), TEXT("1 2"), nullptr},
        FTextCase{"BoolTrue", TEXT("bArmed"), TEXT("true"), TEXT("True")},
        FTextCase{"BoolNo", TEXT("bArmed"), TEXT("No"), TEXT("False")},
        FTextCase{"BoolGarbage", TEXT("bArmed"), TEXT("maybe"), nullptr},
        FTextCase{"String", TEXT("Motto"), TEXT("hold the line"), TEXT("hold the line")},
        FTextCase{"StringQuoted", TEXT("Motto"), TEXT("\"a \\\"b\\\"\""), TEXT("a \"b\"")},
        FTextCase{"StringUnterminatedQuote", TEXT("Motto"), TEXT("\"open"), nullptr},
        FTextCase{"EnumShort", TEXT("Mode"), TEXT("Busy"), TEXT("Busy")},
        FTextCase{"EnumFull", TEXT("Mode"), TEXT("ETestMode::Busy"), TEXT("Busy")},
        FTextCase{"EnumNumber", TEXT("Mode"), TEXT("3"), TEXT("Busy")},
        FTextCase{"EnumUnknownNumber", TEXT("Mode"), TEXT("2"), nullptr},
        FTextCase{"EnumUnknownName", TEXT("Mode"), TEXT("Asleep"), nullptr},
        FTextCase{"Vector", TEXT("Where"), TEXT("(X=1,Y=-2.5,Z=3)"), TEXT("(X=1.000000,Y=-2.500000,Z=3.000000)")},
        FTextCase{"VectorPartial", TEXT("Where"), TEXT("(Z=4)"), TEXT("(X=0.000000,Y=0.000000,Z=4.000000)")},
        FTextCase{"VectorUnknownMember", TEXT("Where"), TEXT("(W=1)"), nullptr},
        FTextCase{"VectorNotANumber", TEXT("Where"), TEXT("(X=nan)"), nullptr},
        FTextCase{"VectorInfinite", TEXT("Where"), TEXT("(X=1e39)"), nullptr},
        FTextCase{"VectorUnclosed", TEXT("Where"), TEXT("(X=1"), nullptr},
        FTextCase{"VectorTrailing", TEXT("Where"), TEXT("(X=1))"), nullptr},
        FTextCase{"StructWithObject", TEXT("Inner"), TEXT("(Ref=/Engine/Transient.Target.Part,Count=2)"),
                  TEXT("(Ref=/Engine/Transient.Target.Part,Count=2)")},
        FTextCase{"StructMissingObject", TEXT("Inner"), TEXT("(Ref=/Engine/Transient.Nobody)"), nullptr},
        FTextCase{"ArrayOfStructs", TEXT("Inners"), TEXT("((Count=1),(Count=2))"),
                  TEXT("((Ref=None,Count=1),(Ref=None,Count=2))")},
        FTextCase{"ArrayEmpty", TEXT("Inners"), TEXT("()"), TEXT("()")},
        FTextCase{"ArrayBadElement", TEXT("Inners"), TEXT("((Count=x))"), nullptr},
        FTextCase{"ObjectNone", TEXT("Strong"), TEXT("None"), TEXT("None")},
        FTextCase{"ObjectByPath", TEXT("Part"), TEXT("/Engine/Transient.Target.Part"),
                  TEXT("/Engine/Transient.Target.Part")},
        FTextCase{"ObjectOfTheWrongClass", TEXT("Part"), TEXT("/Engine/Transient.Target"), nullptr},
        FTextCase{"ClassByPath", TEXT("PartClass"), TEXT("/Script/ObjectModelTestTypes.TestComponent"),
                  TEXT("/Script/ObjectModelTestTypes.TestComponent")},
        FTextCase{"ClassNotAClass", TEXT("PartClass"), TEXT("/Engine/Transient.Target.Part"), nullptr}),
    [](const ::testing::TestParamInfo<FTextCase>& Info) { return std::string(Info.param.Label); });

TEST_F(FObjectModelTest, TextOfAnUnknownPropertyIsRefused)
{
    UTestHolder* Holder = NewObject<UTestHolder>();
    FString Text;
    EXPECT_FALSE(SetPropertyValueFromText(Holder, TEXT("Nope"), TEXT("1")));
    EXPECT_FALSE(GetPropertyValueAsText(Holder, TEXT("Nope"), Text));
    // A null object is an ordinary refusal that returns false, even though the property name and
    // the text would both be valid.
    EXPECT_FALSE(SetPropertyValueFromText(nullptr, TEXT("Tuning"), TEXT("1")));
}

TEST_F(FObjectModelTest, RandomTextNeverBreaksTheReaders)
{
    // One holder serves all the iterations, so each text meets whatever values the earlier ones
    // managed to set, not just fresh defaults.
    UTestHolder* Holder = NewObject<UTestHolder>();
    const TCHAR* Properties[] = {TEXT("Tuning"), TEXT("bArmed"), TEXT("Motto"),  TEXT("Mode"),      TEXT("Where"),
                                 TEXT("Inner"),  TEXT("Inners"), TEXT("Strong"), TEXT("PartClass"), TEXT("Weak")};
    // The characters are those the readers give meaning to: brackets, separators, quotes, escapes,
    // path marks, digits, exponents, and the letters of member names, None and True. Repeated
    // letters are drawn more often; a lowercase e, for example, has four entries.
    const TCHAR Alphabet[] = TEXT("()=,\"\\ .:/XYZRefCount0123456789-eE+xNoneTrue");
    // The fixed seed makes a failure repeatable. The engine's sequence is set by the standard, but
    // how the distributions map it is left to the library, so another standard library may produce
    // other texts.
    std::mt19937 Random(1234);
    std::uniform_int_distribution<int32> Length(0, 40);
    // The distribution includes both ends, and sizeof also counts the terminating null.
    // Subtracting 2 therefore gives the index of the last real character.
    std::uniform_int_distribution<int32> Pick(0, static_cast<int32>(sizeof(Alphabet) / sizeof(TCHAR)) - 2);
    for (int32 Iteration = 0; Iteration < 3000; ++Iteration)
    {
        FString Text;
        const int32 Count = Length(Random);
        for (int32 Index = 0; Index < Count; ++Index)
        {
            Text.AppendChar(Alphabet[Pick(Random)]);
        }
        for (const TCHAR* Property : Properties)
        {
            // The result is ignored on purpose, since random text may happen to be valid. What
            // counts is that 30,000 calls, 3000 texts for ten properties, return at all.
            SetPropertyValueFromText(Holder, Property, *Text);
        }
    }
    FString Final;
    // A nested container of structs must still be readable after all those attempts.
    EXPECT_TRUE(GetPropertyValueAsText(Holder, TEXT("Inners"), Final));
}

TEST_F(FObjectModelTest, TypedAccessByName)
{
    UTestHolder* Holder = NewObject<UTestHolder>();
    int32 Tuning = 0;
    EXPECT_TRUE(GetPropertyValueByName(Holder, TEXT("Tuning"), Tuning));
    EXPECT_EQ(Tuning, 5);
    UTestComponent* Part = nullptr;
    EXPECT_TRUE(GetPropertyValueByName(Holder, TEXT("Part"), Part));
    EXPECT_EQ(Part, Holder->Part);
    UObject* PartAsObject = nullptr;
    // A property of type UTestComponent* can be read through a pointer to its base class.
    EXPECT_TRUE(GetPropertyValueByName(Holder, TEXT("Part"), PartAsObject));
    float Wrong = 0.f;
    // There is no numeric conversion: an int32 property is not readable as a float, even though 5
    // would fit.
    EXPECT_FALSE(GetPropertyValueByName(Holder, TEXT("Tuning"), Wrong));
    // The whole array is replaced in one call, here by a single default element.
    EXPECT_TRUE(SetPropertyValueByName(Holder, TEXT("Inners"), TArray<FTestInner>{FTestInner()}));
    EXPECT_EQ(Holder->Inners.Num(), 1);
    EXPECT_TRUE(SetPropertyValueByName(Holder, TEXT("Weak"), TWeakObjectPtr<UObject>(Holder)));
    EXPECT_EQ(Holder->Weak.Get(), Holder);
}

TEST_F(FObjectModelTest, PropertyDescriptions)
{
    UClass* Class = UTestHolder::StaticClass();
    struct FCase
    {
        const TCHAR* Name;
        // Holds the function rather than its result; the loop calls it when it compares the
        // classes.
        UClass* (*PropertyClass)();
        const TCHAR* CppType;
    };
    const FCase Cases[] = {
        {TEXT("Part"), &UObjectProperty::StaticClass, TEXT("UTestComponent*")},
        {TEXT("Many"), &UArrayProperty::StaticClass, TEXT("TArray<UObject*>")},
        {TEXT("Inner"), &UStructProperty::StaticClass, TEXT("FTestInner")},
        {TEXT("Weak"), &UWeakObjectProperty::StaticClass, TEXT("TWeakObjectPtr<UObject>")},
        {TEXT("PartClass"), &UClassProperty::StaticClass, TEXT("TSubclassOf<UTestComponent>")},
        {TEXT("Mode"), &UEnumProperty::StaticClass, TEXT("ETestMode")},
        {TEXT("Where"), &UStructProperty::StaticClass, TEXT("FVector")},
        {TEXT("bArmed"), &UBoolProperty::StaticClass, TEXT("bool")},
    };
    for (const FCase& Case : Cases)
    {
        UProperty* Property = Class->FindPropertyByName(Case.Name);
        ASSERT_NE(Property, nullptr) << FString(Case.Name).ToUtf8();
        EXPECT_EQ(Property->GetClass(), Case.PropertyClass()) << FString(Case.Name).ToUtf8();
        EXPECT_EQ(Property->GetCPPType(), FString(Case.CppType));
        // This holds for Many as well, because ArrayDim counts the elements of a fixed C array and
        // not those of a TArray.
        EXPECT_EQ(Property->ArrayDim, 1);
    }
    UProperty* Health = Class->FindPropertyByName(TEXT("Health"));
    // Both flags are required together; one of them alone would not pass.
    EXPECT_TRUE(Health->HasAllPropertyFlags(CPF_Net | CPF_RepNotify));
    EXPECT_EQ(Health->RepNotifyFunc, FName(TEXT("OnRep_Health")));
    // Declaration order, and a derived class sees its parent's properties first.
    EXPECT_EQ(Class->GetProperties()[0]->GetName(), FString(TEXT("Part")));
    // The derived class declares no properties of its own, so the counts match. The lookup after
    // it compares pointers, which shows that the inherited property is shared and not copied.
    EXPECT_EQ(UTestHolderDerived::StaticClass()->GetProperties().Num(), Class->GetProperties().Num());
    EXPECT_EQ(UTestHolderDerived::StaticClass()->FindPropertyByName(TEXT("Tuning")),
              Class->FindPropertyByName(TEXT("Tuning")));
    int32 Visited = 0;
    for (TFieldIterator<UStructProperty> It(Class); It; ++It)
    {
        ++Visited;
    }
    // The two are Inner and Where. Inners holds structs but is itself an array property, so the
    // iterator passes over it.
    EXPECT_EQ(Visited, 2);
}

TEST_F(FObjectModelTest, EnumerationNamesAndValues)
{
    UEnum* Enum = StaticEnum<ETestMode>();
    ASSERT_NE(Enum, nullptr);
    EXPECT_EQ(Enum->NumEnums(), 2);
    // Lookup by value gives the name with its enumeration prefix, while lookup by index gives the
    // short one. Value and index are separate things: Busy holds 3 in an enumeration of two
    // entries.
    EXPECT_EQ(Enum->GetNameByValue(3), FName(TEXT("ETestMode::Busy")));
    EXPECT_EQ(Enum->GetNameStringByIndex(0), FString(TEXT("Idle")));
    EXPECT_EQ(Enum->GetValueByName(TEXT("ETestMode::Busy")), 3);
    EXPECT_EQ(Enum->GetValueByName(TEXT("Busy")), 3);
    // The marker for an unknown name cannot collide with a real value here, because the underlying
    // uint8 has no -1.
    EXPECT_EQ(Enum->GetValueByName(TEXT("Nothing")), -1);
    EXPECT_EQ(Enum->GetNameByValue(7), FName());
    EXPECT_EQ(Enum->GetNameStringByIndex(9), FString());
    EXPECT_EQ(Enum->UnderlyingType, FString(TEXT("uint8")));
    EXPECT_EQ(Enum->CppForm, EEnumCppForm::EnumClass);
}
} // namespace
