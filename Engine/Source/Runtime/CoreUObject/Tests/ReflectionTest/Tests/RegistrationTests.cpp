/*
 * Checks that the sample classes, structures, enumerations and delegate signatures are registered
 * in their package under the right names and can be found there. Tables drive the classes,
 * enumerations and signatures, while plain tests cover inheritance, the life cycle of structure
 * values and calls through delegates. The usual pattern is to get a type from its static accessor,
 * look it up again by name, and require both ways to give the same object.
 */
#include "ReflectionTestFixture.h"

namespace
{

// One row of names for a class: Reflected is what lookups use, and CppName is the full C++ name
// with its prefix.
struct FClassNameCase
{
    const char* Name;
    UClass* (*StaticClass)();
    const char* Reflected;
    const char* CppName;
};

class ClassRegistrationTest : public ReflectionTest, public testing::WithParamInterface<FClassNameCase>
{
};

// Reaches the class by its static accessor, by full path, by short name inside the package and by
// short name in any package. All four must give the same pointer, which rules out a second class
// object under the same name.
TEST_P(ClassRegistrationTest, RegistersUnderTheReflectedNameInThePackage)
{
    const FClassNameCase& Case = GetParam();
    UClass* const Class = Case.StaticClass();
    ASSERT_NE(Class, nullptr);
    EXPECT_EQ(Narrow(Class->GetName()), Case.Reflected);
    EXPECT_EQ(Narrow(Class->CppName), Case.CppName);
    EXPECT_EQ(Class->GetOuter(), Package());
    // For the Deprecated row this gives /Script/ReflectionTest.ReflectionTestOld.
    const std::string Path = std::string("/Script/ReflectionTest.") + Case.Reflected;
    EXPECT_EQ(Narrow(Class->GetPathName()), Path);
    EXPECT_EQ(FindObject<UClass>(nullptr, *Text(Path)), Class);
    EXPECT_EQ(FindClass(Case.Reflected), Class);
    EXPECT_EQ(FindObject<UClass>(ANY_PACKAGE, *Text(Case.Reflected)), Class);
    EXPECT_TRUE(Class->HasAnyClassFlags(CLASS_Native));
}

// The Deprecated row loses both the U and the DEPRECATED_ part in its reflected name, while
// CppName keeps them.
const FClassNameCase ClassNames[] = {
    {"Object", &UReflectionTestObject::StaticClass, "ReflectionTestObject", "UReflectionTestObject"},
    {"Deprecated", &UDEPRECATED_ReflectionTestOld::StaticClass, "ReflectionTestOld", "UDEPRECATED_ReflectionTestOld"},
    {"Abstract", &UReflectionTestAbstract::StaticClass, "ReflectionTestAbstract", "UReflectionTestAbstract"},
    {"Config", &UReflectionTestConfig::StaticClass, "ReflectionTestConfig", "UReflectionTestConfig"},
    {"Legacy", &UReflectionTestLegacy::StaticClass, "ReflectionTestLegacy", "UReflectionTestLegacy"},
    {"Net", &UReflectionTestNetObject::StaticClass, "ReflectionTestNetObject", "UReflectionTestNetObject"},
};

INSTANTIATE_TEST_SUITE_P(Classes, ClassRegistrationTest, testing::ValuesIn(ClassNames),
                         [](const testing::TestParamInfo<FClassNameCase>& Info) { return Info.param.Name; });

TEST_F(ReflectionTest, PackageIsCompiledInAndNoNameKeepsTheDeprecatedPrefix)
{
    UPackage* const ThePackage = Package();
    ASSERT_NE(ThePackage, nullptr);
    EXPECT_TRUE(ThePackage->HasAnyPackageFlags(PKG_CompiledIn));
    TArray<UObject*> Inside;
    // The last argument leaves out nested objects, so functions and properties inside the classes
    // are not in the list.
    GetObjectsWithOuter(ThePackage, Inside, false);
    // A lower bound lets new sample types be added freely, and keeps the loop below from passing
    // on an empty list.
    EXPECT_GE(Inside.Num(), 10);
    for (UObject* Object : Inside)
    {
        EXPECT_EQ(Narrow(Object->GetName()).find("DEPRECATED_"), std::string::npos) << Narrow(Object->GetName());
    }
    // Names that still have a C++ prefix must find nothing.
    EXPECT_EQ(FindClass("DEPRECATED_ReflectionTestOld"), nullptr);
    EXPECT_EQ(FindClass("UReflectionTestObject"), nullptr);
}

TEST_F(ReflectionTest, ParentsAreTheDeclaredOnes)
{
    EXPECT_EQ(UReflectionTestObject::StaticClass()->GetSuperClass(), UObject::StaticClass());
    EXPECT_EQ(UReflectionTestConfigChild::StaticClass()->GetSuperClass(), UReflectionTestConfig::StaticClass());
    EXPECT_TRUE(UReflectionTestConfigChild::StaticClass()->IsChildOf(UObject::StaticClass()));
}

TEST_F(ReflectionTest, StructuresRegisterWithTheirBase)
{
    UScriptStruct* const Record = StaticStruct<FReflectionTestRecord>();
    UScriptStruct* const Derived = StaticStruct<FReflectionTestDerivedRecord>();
    ASSERT_NE(Record, nullptr);
    ASSERT_NE(Derived, nullptr);
    EXPECT_EQ(FReflectionTestRecord::StaticStruct(), Record);
    EXPECT_EQ(Narrow(Record->GetName()), "ReflectionTestRecord");
    EXPECT_EQ(Narrow(Derived->GetName()), "ReflectionTestDerivedRecord");
    EXPECT_EQ(FindObject<UScriptStruct>(Package(), TEXT("ReflectionTestDerivedRecord")), Derived);
    EXPECT_EQ(Derived->GetSuperStruct(), Record);
    EXPECT_EQ(Record->GetSuperStruct(), nullptr);
    EXPECT_TRUE(Record->StructFlags & STRUCT_Native);
    EXPECT_TRUE(Record->StructFlags & STRUCT_BlueprintType);
    EXPECT_EQ(Derived->GetStructureSize(), static_cast<int32>(sizeof(FReflectionTestDerivedRecord)));
    // Own members only on the structure itself, inherited ones first in the full list.
    EXPECT_EQ(Derived->GetOwnProperties().Num(), 3);
    // Four members come from FReflectionTestRecord and three are its own, so index 0 is the first
    // inherited member and index 4 the first own one. This is an ASSERT because both indices are
    // read below.
    ASSERT_EQ(Derived->GetProperties().Num(), 7);
    EXPECT_EQ(Narrow(Derived->GetProperties()[0]->GetName()), "Label");
    EXPECT_EQ(Narrow(Derived->GetProperties()[4]->GetName()), "Weight");
}

// Takes one value through its whole life using only the reflected structure operations, on raw
// memory that no C++ constructor or destructor touches.
TEST_F(ReflectionTest, StructureValuesAreZeroedConstructedAndCopiedWhole)
{
    UScriptStruct* const Derived = StaticStruct<FReflectionTestDerivedRecord>();
    // The bytes start out uninitialised, and alignas makes the address suitable for the structure.
    // Nothing may be read from them before InitializeStruct.
    alignas(FReflectionTestDerivedRecord) unsigned char Storage[sizeof(FReflectionTestDerivedRecord)];
    Derived->InitializeStruct(Storage);
    auto* const Value = reinterpret_cast<FReflectionTestDerivedRecord*>(Storage);
    EXPECT_EQ(Value->GetSecret(), 7);
    EXPECT_EQ(Value->Count, 0);
    EXPECT_TRUE(Value->Label.IsEmpty());

    FReflectionTestDerivedRecord Source;
    Source.Label = FString(TEXT("base"));
    // This member has no property, so a copy that went through the reflected properties alone
    // would miss it.
    Source.Unreflected = 9;
    Source.Weight = 2.f;
    Derived->CopyScriptStruct(Storage, &Source);
    EXPECT_EQ(Narrow(Value->Label), "base");
    EXPECT_EQ(Value->Unreflected, 9);
    EXPECT_EQ(Value->Weight, 2.f);
    // The compiler sees only a byte array and runs no destructor for it, so the string in Label
    // has to be released here, after the last use of Value.
    Derived->DestroyStruct(Storage);
}

// One row of expectations for an enumeration. Enumerators lists each name with its value, in index
// order.
struct FEnumCase
{
    const char* Name;
    UEnum* (*StaticEnumFunc)();
    const char* Reflected;
    // Decides how the names are spelled: those of an EnumClass carry the type name, as in
    // EReflectionTestMode::First, while Regular ones stand alone, as in RTL_Zero.
    EEnumCppForm Form;
    std::vector<std::pair<std::string, int64>> Enumerators;
};

class EnumRegistrationTest : public ReflectionTest, public testing::WithParamInterface<FEnumCase>
{
};

TEST_P(EnumRegistrationTest, KeepsItsNameAndEnumerators)
{
    const FEnumCase& Case = GetParam();
    UEnum* const Enum = Case.StaticEnumFunc();
    ASSERT_NE(Enum, nullptr);
    EXPECT_EQ(Narrow(Enum->GetName()), Case.Reflected);
    EXPECT_EQ(Enum->GetOuter(), Package());
    EXPECT_EQ(FindObject<UEnum>(Package(), *Text(Case.Reflected)), Enum);
    EXPECT_EQ(Enum->CppForm, Case.Form);
    // An entry that the row does not list fails here. The test stops at a mismatch because the
    // loop uses the same index for the expected list.
    ASSERT_EQ(Enum->NumEnums(), static_cast<int32>(Case.Enumerators.size()));
    for (int32 Index = 0; Index < Enum->NumEnums(); ++Index)
    {
        EXPECT_EQ(Narrow(Enum->GetNameByIndex(Index).ToString()), Case.Enumerators[Index].first);
        EXPECT_EQ(Enum->GetValueByIndex(Index), Case.Enumerators[Index].second);
    }
}

// The values are chosen to tell index from value and to test the range: Fifth has index 2 but
// value 5, -3 needs a sign, and 100000 does not fit in 16 bits.
const FEnumCase Enums[] = {
    {"ByteEnumClass",
     &StaticEnum<EReflectionTestMode>,
     "EReflectionTestMode",
     EEnumCppForm::EnumClass,
     {{"EReflectionTestMode::First", 0}, {"EReflectionTestMode::Second", 1}, {"EReflectionTestMode::Fifth", 5}}},
    {"IntEnumNamedWithF",
     &StaticEnum<FReflectionTestWideEnum>,
     "FReflectionTestWideEnum",
     EEnumCppForm::EnumClass,
     {{"FReflectionTestWideEnum::Negative", -3}, {"FReflectionTestWideEnum::Big", 100000}}},
    {"Plain",
     &StaticEnum<EReflectionTestLegacy>,
     "EReflectionTestLegacy",
     EEnumCppForm::Regular,
     {{"RTL_Zero", 0}, {"RTL_One", 1}}},
};

INSTANTIATE_TEST_SUITE_P(Enums, EnumRegistrationTest, testing::ValuesIn(Enums),
                         [](const testing::TestParamInfo<FEnumCase>& Info) { return Info.param.Name; });

TEST_F(ReflectionTest, EnumerationsCarryTheirDeclaredDetails)
{
    UEnum* const Mode = StaticEnum<EReflectionTestMode>();
    EXPECT_EQ(Narrow(Mode->UnderlyingType), "uint8");
    // Metadata of a single enumerator is stored on the enumeration, under a key that starts with
    // the enumerator's short name.
    EXPECT_EQ(Narrow(Mode->GetMetaData(TEXT("Second.DisplayName"))), "2nd");
    EXPECT_EQ(Narrow(Mode->GetMetaData(TEXT("BlueprintType"))), "true");
    EXPECT_EQ(Narrow(StaticEnum<FReflectionTestWideEnum>()->UnderlyingType), "int32");
    EXPECT_TRUE(StaticEnum<FReflectionTestWideEnum>()->IsSigned());
}

// One row of expectations for a delegate signature, which is registered as a function object of
// its own.
struct FSignatureCase
{
    const char* Name;
    const char* Signature;
    std::vector<std::string> Params;
    bool bReturns;
};

class DelegateSignatureTest : public ReflectionTest, public testing::WithParamInterface<FSignatureCase>
{
};

// Unlike a method, a signature has the package as its outer and no native function, since it only
// describes parameters.
TEST_P(DelegateSignatureTest, BelongsToThePackage)
{
    const FSignatureCase& Case = GetParam();
    UFunction* const Signature = FindObject<UFunction>(Package(), *Text(Case.Signature));
    ASSERT_NE(Signature, nullptr) << Case.Signature;
    EXPECT_EQ(Signature->GetOuter(), Package());
    EXPECT_TRUE(Signature->HasAnyFunctionFlags(FUNC_Delegate));
    EXPECT_FALSE(Signature->HasAnyFunctionFlags(FUNC_MulticastDelegate));
    EXPECT_EQ(Signature->GetNativeFunc(), nullptr);
    std::vector<std::string> Params;
    for (UProperty* Param : Signature->GetProperties())
    {
        Params.push_back(Narrow(Param->GetName()));
    }
    EXPECT_EQ(Params, Case.Params);
    UProperty* const Result = Signature->GetReturnProperty();
    EXPECT_EQ(Result != nullptr, Case.bReturns);
    // The check above does not stop the test, so the pointer may still be null here, as it is for
    // a signature that returns nothing.
    if (Result)
    {
        EXPECT_TRUE(Result->HasAllPropertyFlags(CPF_Parm | CPF_OutParm | CPF_ReturnParm));
    }
}

// The second row keeps the lower-case "float" in the middle of the name exactly as written.
const FSignatureCase Signatures[] = {
    {"String", "ReflectionTestStringDelegate__DelegateSignature", {"ReturnValue"}, true},
    {"LowerCaseFloat", "ReflectionTestfloatDelegate__DelegateSignature", {"ReturnValue"}, true},
    {"OneParam", "ReflectionTestCountDelegate__DelegateSignature", {"Count"}, false},
};

INSTANTIATE_TEST_SUITE_P(Delegates, DelegateSignatureTest, testing::ValuesIn(Signatures),
                         [](const testing::TestParamInfo<FSignatureCase>& Info) { return Info.param.Name; });

TEST_F(ReflectionTest, DynamicDelegatesCallTheBoundFunctionByName)
{
    UReflectionTestObject* const Object = NewObject<UReflectionTestObject>();
    Object->Label = FString(TEXT("bound"));

    // This local variable hides the fixture's Text helper for the rest of the test.
    FReflectionTestStringDelegate Text;
    EXPECT_FALSE(Text.IsBound());
    Text.BindUFunction(Object, FName(TEXT("GetLabel")));
    ASSERT_TRUE(Text.IsBound());
    EXPECT_EQ(Narrow(Text.Execute()), "bound");

    FReflectionTestCountDelegate Count;
    // With nothing bound the call reports false and does not fail. The same call after binding
    // reports true and delivers the 4 to the object.
    EXPECT_FALSE(Count.ExecuteIfBound(4));
    // The delegate calls its parameter Count and the function calls it Amount, so the binding does
    // not depend on equal parameter names.
    Count.BindUFunction(Object, FName(TEXT("Cheat")));
    EXPECT_TRUE(Count.ExecuteIfBound(4));
    EXPECT_EQ(Object->CheatAmount, 4);
}

} // namespace
