/*
 * Checks what the reflection data says about the members of the sample types: class flags,
 * property kinds and offsets, function flags and parameter layouts. Three parameterised suites
 * each run one test body over a constant table, and the plain tests around them cover relations
 * that do not fit in a row, such as the class an object property refers to. Members are looked up
 * by reflected name through the fixture, then compared with literals or with values taken from the
 * compiler through sizeof and offsetof. The flag columns come in pairs, so a row settles only the
 * bits it names and leaves the others open.
 */
#include "ReflectionTestFixture.h"

#include <cstddef>

// The expected offsets come from offsetof on the real classes, which have virtual functions.
#pragma GCC diagnostic ignored "-Winvalid-offsetof"

namespace
{

// One row of expectations for a class. The row holds function pointers and not UClass pointers
// because the table is initialised before any test runs, while the classes are asked for only in
// the test body, after SetUp.
struct FClassSpecifierCase
{
    const char* Name;
    UClass* (*StaticClass)();
    // Every bit here must be set, whereas a single set bit from Absent fails the row.
    EClassFlags Present;
    EClassFlags Absent;
    // An empty string means that the class has no config name.
    const char* ConfigName;
    // Null means that ClassWithin itself must be null.
    UClass* (*Within)();
};

class ClassSpecifierTest : public ReflectionTest, public testing::WithParamInterface<FClassSpecifierCase>
{
};

TEST_P(ClassSpecifierTest, FlagsSectionAndWithin)
{
    const FClassSpecifierCase& Case = GetParam();
    UClass* const Class = Case.StaticClass();
    EXPECT_TRUE(Class->HasAllClassFlags(Case.Present)) << std::hex << Class->ClassFlags;
    EXPECT_FALSE(Class->HasAnyClassFlags(Case.Absent)) << std::hex << Class->ClassFlags;
    // A None name converts to the text "None", so it is turned into an empty string first to match
    // the "" in the table.
    EXPECT_EQ(Narrow(Class->ClassConfigName.IsNone() ? FString() : Class->ClassConfigName.ToString()), Case.ConfigName);
    EXPECT_EQ(Class->ClassWithin, Case.Within ? Case.Within() : nullptr);
}

// The pair works differently by column: under Present both bits are required, under Absent either
// one is an error. The Config row therefore fails if its class is merely abstract.
constexpr EClassFlags Deprecation = CLASS_Abstract | CLASS_Deprecated;

// The two Inherited rows expect a child class to report the value of its parent: "Game" as config
// name, and UReflectionTestObject as the class it must live within.
const FClassSpecifierCase ClassSpecifiers[] = {
    {"Plain", &UReflectionTestObject::StaticClass, CLASS_Native,
     Deprecation | CLASS_Transient | CLASS_Config | CLASS_NotPlaceable, "", nullptr},
    {"AbstractDeprecated", &UDEPRECATED_ReflectionTestOld::StaticClass, Deprecation | CLASS_NotPlaceable,
     CLASS_Transient | CLASS_Config, "", nullptr},
    {"Abstract", &UReflectionTestAbstract::StaticClass, CLASS_Abstract, CLASS_Deprecated | CLASS_NotPlaceable, "",
     nullptr},
    {"Config", &UReflectionTestConfig::StaticClass, CLASS_Config, Deprecation, "Game", nullptr},
    {"InheritedConfig", &UReflectionTestConfigChild::StaticClass, CLASS_Config, Deprecation, "Game", nullptr},
    {"TransientNotPlaceable", &UReflectionTestTransient::StaticClass,
     CLASS_Transient | CLASS_NotPlaceable | CLASS_Config, Deprecation, "Engine", nullptr},
    {"Within", &UReflectionTestWithin::StaticClass, CLASS_Native, Deprecation, "", &UReflectionTestObject::StaticClass},
    {"InheritedWithin", &UReflectionTestWithinChild::StaticClass, CLASS_Native, Deprecation, "",
     &UReflectionTestObject::StaticClass},
    {"Instancing", &UReflectionTestComponent::StaticClass, CLASS_DefaultToInstanced | CLASS_EditInlineNew, Deprecation,
     "", nullptr},
};

// The lambda turns the Name column into the last part of the test name, giving
// Classes/ClassSpecifierTest.FlagsSectionAndWithin/Plain for the first row. GoogleTest accepts
// only letters, digits and underscores there, and the names must be unique within the table.
INSTANTIATE_TEST_SUITE_P(Classes, ClassSpecifierTest, testing::ValuesIn(ClassSpecifiers),
                         [](const testing::TestParamInfo<FClassSpecifierCase>& Info) { return Info.param.Name; });

TEST_F(ReflectionTest, ClassMetadataAndSize)
{
    UClass* const Class = UReflectionTestObject::StaticClass();
    EXPECT_EQ(Narrow(Class->GetMetaData(TEXT("ShortTooltip"))), "Reflection sample");
    EXPECT_EQ(Narrow(Class->GetMetaData(TEXT("ModuleRelativePath"))), "Public/ReflectionTestObject.h");
    // The size comes from the C++ type, so it includes padding and members that have no property.
    EXPECT_EQ(Class->GetPropertiesSize(), static_cast<int32>(sizeof(UReflectionTestObject)));
}

// One row of expectations for a member of UReflectionTestObject.
struct FPropertyCase
{
    const char* Name;
    // Compared with IsA, so a property of a derived kind passes as well: a UClassProperty would
    // satisfy a row that asks for UObjectProperty.
    UClass* (*PropertyClass)();
    EPropertyFlags Present;
    EPropertyFlags Absent;
    size_t Offset;
};

class PropertyTest : public ReflectionTest, public testing::WithParamInterface<FPropertyCase>
{
};

// Finds the property by name and compares it with the row. The null check is an ASSERT because the
// lines after it dereference the pointer; the other checks are EXPECTs, so one run reports all
// mismatches of a row.
TEST_P(PropertyTest, DescribesTheMember)
{
    const FPropertyCase& Case = GetParam();
    UProperty* const Property = FindProperty(UReflectionTestObject::StaticClass(), Case.Name);
    ASSERT_NE(Property, nullptr) << Case.Name;
    EXPECT_TRUE(Property->IsA(Case.PropertyClass())) << Narrow(Property->GetClass()->GetName());
    EXPECT_TRUE(Property->HasAllPropertyFlags(Case.Present)) << std::hex << Property->PropertyFlags;
    EXPECT_FALSE(Property->HasAnyPropertyFlags(Case.Absent)) << std::hex << Property->PropertyFlags;
    EXPECT_EQ(Property->GetOffset_ForInternal(), static_cast<int32>(Case.Offset));
    // Fails for a property that was declared on a parent class, even if the lookup by name finds
    // it.
    EXPECT_EQ(Property->GetOwnerClass(), UReflectionTestObject::StaticClass());
}

// offsetof obeys C++ access rules, so only public members can have a row in the table.
// PrivateFactor and ProtectedCount are checked through reflection in NonPublicMembersAreReachable
// instead.
#define OFFSET(Member) offsetof(UReflectionTestObject, Member)
constexpr EPropertyFlags Public = CPF_NativeAccessSpecifierPublic;
// Meant for the Absent column, where either of the two bits fails the row.
constexpr EPropertyFlags NotPublic = CPF_NativeAccessSpecifierProtected | CPF_NativeAccessSpecifierPrivate;

// Several rows are contrasts and should be changed together. Ammo and bFiring both need CPF_Net,
// but only Ammo may have CPF_RepNotify. Component and Cached are both object properties, but only
// Component may be an instanced reference. SpawnClass needs CPF_UObjectWrapper and AnyClass must
// not have it.
const FPropertyCase Properties[] = {
    {"Health", &UFloatProperty::StaticClass, CPF_Edit | CPF_BlueprintVisible | Public,
     CPF_BlueprintReadOnly | CPF_EditConst | NotPublic, OFFSET(Health)},
    {"ClipSize", &UIntProperty::StaticClass, CPF_Edit | CPF_DisableEditOnInstance | CPF_BlueprintReadOnly, CPF_Net,
     OFFSET(ClipSize)},
    {"Component", &UObjectProperty::StaticClass,
     CPF_Edit | CPF_EditConst | CPF_BlueprintReadOnly | CPF_InstancedReference, CPF_Transient, OFFSET(Component)},
    {"Label", &UStrProperty::StaticClass, CPF_Edit | CPF_EditConst | CPF_DisableEditOnInstance, CPF_BlueprintVisible,
     OFFSET(Label)},
    {"Ammo", &UIntProperty::StaticClass, CPF_Net | CPF_RepNotify | CPF_BlueprintVisible, CPF_Edit, OFFSET(Ammo)},
    {"bFiring", &UBoolProperty::StaticClass, CPF_Net, CPF_RepNotify | CPF_BlueprintVisible | CPF_Edit, OFFSET(bFiring)},
    {"Cached", &UObjectProperty::StaticClass, CPF_Transient, CPF_InstancedReference, OFFSET(Cached)},
    {"ConfigValue", &UStrProperty::StaticClass, CPF_Config, CPF_Transient, OFFSET(ConfigValue)},
    {"SpawnClass", &UClassProperty::StaticClass, CPF_ExposeOnSpawn | CPF_Edit | CPF_UObjectWrapper, CPF_Net,
     OFFSET(SpawnClass)},
    {"Tag", &UNameProperty::StaticClass, CPF_ExposeOnSpawn | CPF_AdvancedDisplay | CPF_Edit, CPF_BlueprintVisible,
     OFFSET(Tag)},
    {"Inner", &UObjectProperty::StaticClass, CPF_InstancedReference | CPF_ExportObject, CPF_Edit, OFFSET(Inner)},
    {"Records", &UArrayProperty::StaticClass, Public, CPF_Edit, OFFSET(Records)},
    {"Mode", &UEnumProperty::StaticClass, Public, CPF_Edit, OFFSET(Mode)},
    {"Wide", &UEnumProperty::StaticClass, Public, CPF_Edit, OFFSET(Wide)},
    {"Weak", &UWeakObjectProperty::StaticClass, CPF_UObjectWrapper, CPF_Edit, OFFSET(Weak)},
    {"AnyClass", &UClassProperty::StaticClass, Public, CPF_UObjectWrapper, OFFSET(AnyClass)},
    {"Precise", &UDoubleProperty::StaticClass, Public, CPF_Edit, OFFSET(Precise)},
    {"Big", &UInt64Property::StaticClass, Public, CPF_Edit, OFFSET(Big)},
    {"Mask", &UUInt32Property::StaticClass, Public, CPF_Edit, OFFSET(Mask)},
    {"Byte", &UByteProperty::StaticClass, Public, CPF_Edit, OFFSET(Byte)},
    {"Record", &UStructProperty::StaticClass, Public, CPF_Edit, OFFSET(Record)},
};

INSTANTIATE_TEST_SUITE_P(Members, PropertyTest, testing::ValuesIn(Properties),
                         [](const testing::TestParamInfo<FPropertyCase>& Info) { return Info.param.Name; });

// The names are expected to be missing from the reflection data only: Unreflected is an ordinary
// member of FReflectionTestRecord that C++ code can assign.
TEST_F(ReflectionTest, UnreflectedMembersHaveNoProperty)
{
    EXPECT_EQ(FindProperty(UReflectionTestObject::StaticClass(), "NativeCalls"), nullptr);
    EXPECT_EQ(FindProperty(StaticStruct<FReflectionTestRecord>(), "Unreflected"), nullptr);
}

// Follows the pointers from a property to the class, structure or enumeration it handles. The
// static casts check nothing at run time; they rely on the property kinds that PropertyTest
// confirms for the same names.
TEST_F(ReflectionTest, PropertiesReferToTheirTypes)
{
    UClass* const Class = UReflectionTestObject::StaticClass();
    EXPECT_EQ(static_cast<UObjectProperty*>(FindProperty(Class, "Component"))->PropertyClass,
              UReflectionTestComponent::StaticClass());
    auto* const SpawnClass = static_cast<UClassProperty*>(FindProperty(Class, "SpawnClass"));
    // The value of a class property is itself a class, so the limit on which classes it may hold
    // is kept in MetaClass. SpawnClass is limited to UReflectionTestObject, while AnyClass accepts
    // any UObject class.
    EXPECT_EQ(SpawnClass->MetaClass, UReflectionTestObject::StaticClass());
    EXPECT_EQ(static_cast<UClassProperty*>(FindProperty(Class, "AnyClass"))->MetaClass, UObject::StaticClass());
    EXPECT_EQ(static_cast<UStructProperty*>(FindProperty(Class, "Record"))->Struct,
              StaticStruct<FReflectionTestRecord>());
    EXPECT_EQ(static_cast<UEnumProperty*>(FindProperty(Class, "Mode"))->Enum, StaticEnum<EReflectionTestMode>());
    auto* const Records = static_cast<UArrayProperty*>(FindProperty(Class, "Records"));
    ASSERT_NE(Records->Inner, nullptr);
    // The element property of an array has no row in the table, so its kind is confirmed here
    // before the cast below depends on it.
    ASSERT_TRUE(Records->Inner->IsA<UStructProperty>());
    EXPECT_EQ(static_cast<UStructProperty*>(Records->Inner)->Struct, StaticStruct<FReflectionTestRecord>());
    // The notification is stored as a function name and not as a pointer; the function of that
    // name has its own row in the Functions table.
    EXPECT_EQ(Narrow(FindProperty(Class, "Ammo")->RepNotifyFunc.ToString()), "OnRep_Ammo");
    EXPECT_EQ(Narrow(FindProperty(Class, "Health")->GetMetaData(TEXT("Category"))), "Test|Health");
    EXPECT_EQ(Narrow(FindProperty(Class, "SpawnClass")->GetMetaData(TEXT("ExposeOnSpawn"))), "true");
    EXPECT_EQ(Narrow(FindProperty(Class, "Tag")->GetMetaData(TEXT("ExposeOnSpawn"))), "true");
}

// Compares the whole list, so an extra, missing, repeated or reordered record fails. The two names
// are the rows of the Properties table that require CPF_Net.
TEST_F(ReflectionTest, ReplicatedPropertiesAreInTheReplicationRecords)
{
    UClass* const Class = UReflectionTestObject::StaticClass();
    std::vector<std::string> Replicated;
    for (const FRepRecord& Record : Class->ClassReps)
    {
        Replicated.push_back(Narrow(Record.Property->GetName()));
    }
    EXPECT_EQ(Replicated, (std::vector<std::string>{"Ammo", "bFiring"}));
}

// Private and protected members are reachable through reflection at their real addresses.
TEST_F(ReflectionTest, NonPublicMembersAreReachable)
{
    UReflectionTestObject* const Object = NewObject<UReflectionTestObject>();
    UClass* const Class = Object->GetClass();
    auto* const Factor = static_cast<UFloatProperty*>(FindProperty(Class, "PrivateFactor"));
    ASSERT_NE(Factor, nullptr);
    EXPECT_TRUE(Factor->HasAllPropertyFlags(CPF_NativeAccessSpecifierPrivate | CPF_Edit | CPF_AdvancedDisplay));
    EXPECT_FALSE(Factor->HasAnyPropertyFlags(CPF_NativeAccessSpecifierProtected | CPF_BlueprintVisible));
    // Reads the value that a newly created object holds, before the test changes it.
    EXPECT_EQ(Factor->GetPropertyValue_InContainer(Object), 1.f);
    Factor->SetPropertyValue_InContainer(Object, 2.5f);
    // Writing through the property and reading through the C++ getter shows that both use the same
    // memory. A wrong offset would leave the getter at its old value of 1.
    EXPECT_EQ(Object->GetPrivateFactor(), 2.5f);

    auto* const Count = static_cast<UIntProperty*>(FindProperty(Class, "ProtectedCount"));
    ASSERT_NE(Count, nullptr);
    EXPECT_TRUE(Count->HasAllPropertyFlags(CPF_NativeAccessSpecifierProtected | CPF_BlueprintReadOnly));
    Count->SetPropertyValue_InContainer(Object, 11);
    EXPECT_EQ(Object->GetProtectedCount(), 11);

    auto* const Secret =
        static_cast<UIntProperty*>(FindProperty(StaticStruct<FReflectionTestDerivedRecord>(), "Secret"));
    ASSERT_NE(Secret, nullptr);
    FReflectionTestDerivedRecord Value;
    // A structure has no object around it, so the address of the local variable serves as the
    // container from which the offset is counted.
    Secret->SetPropertyValue_InContainer(&Value, 12);
    EXPECT_EQ(Value.GetSecret(), 12);
}

// Does for a structure what PropertyTest does for the class, with the offsets counted from the
// start of FReflectionTestRecord.
TEST_F(ReflectionTest, StructureMembersSitAtTheirOffsets)
{
    UScriptStruct* const Record = StaticStruct<FReflectionTestRecord>();
    const std::pair<const char*, size_t> Members[] = {{"Label", offsetof(FReflectionTestRecord, Label)},
                                                      {"Count", offsetof(FReflectionTestRecord, Count)},
                                                      {"Where", offsetof(FReflectionTestRecord, Where)},
                                                      {"Mode", offsetof(FReflectionTestRecord, Mode)}};
    for (const auto& [Name, Offset] : Members)
    {
        UProperty* const Property = FindProperty(Record, Name);
        // Ends the test at the first missing member, so later entries of the list are not checked
        // in that run.
        ASSERT_NE(Property, nullptr) << Name;
        EXPECT_EQ(Property->GetOffset_ForInternal(), static_cast<int32>(Offset)) << Name;
        EXPECT_TRUE(Property->HasAnyPropertyFlags(CPF_NativeAccessSpecifierPublic)) << Name;
    }
    EXPECT_TRUE(FindProperty(Record, "Label")->HasAnyPropertyFlags(CPF_BlueprintVisible));
}

// One row of expectations for a function of UReflectionTestObject.
struct FFunctionCase
{
    const char* Name;
    EFunctionFlags Present;
    EFunctionFlags Absent;
    // Names in declaration order, with a return value listed last as "ReturnValue".
    std::vector<std::string> Params;
    // Whether the function has a native function pointer. In the table it is true for the events
    // that are also FUNC_Native, such as CanShoot, and false for those that are not, such as
    // OnFire.
    bool bThunk;
};

class FunctionTest : public ReflectionTest, public testing::WithParamInterface<FFunctionCase>
{
};

// Checks the flags first, then walks the parameters once to collect their names and test their
// layout in the parameter block.
TEST_P(FunctionTest, DescribesKindFlagsAndParameters)
{
    const FFunctionCase& Case = GetParam();
    UFunction* const Function = FindFunction(UReflectionTestObject::StaticClass(), Case.Name);
    ASSERT_NE(Function, nullptr) << Case.Name;
    EXPECT_EQ(Function->GetOuter(), UReflectionTestObject::StaticClass());
    EXPECT_TRUE(Function->HasAllFunctionFlags(Case.Present)) << std::hex << Function->FunctionFlags;
    EXPECT_FALSE(Function->HasAnyFunctionFlags(Case.Absent)) << std::hex << Function->FunctionFlags;
    EXPECT_EQ(Function->GetNativeFunc() != nullptr, Case.bThunk);
    std::vector<std::string> Params;
    // End of the previous parameter in bytes. If one of 4 bytes sits at offset 0, End becomes 4:
    // the next may start at 4, or at 8 after padding, but an offset of 0 would overlap and fail.
    int32 End = 0;
    for (UProperty* Param : Function->GetProperties())
    {
        Params.push_back(Narrow(Param->GetName()));
        EXPECT_TRUE(Param->HasAnyPropertyFlags(CPF_Parm));
        EXPECT_GE(Param->GetOffset_ForInternal(), End) << "parameters overlap";
        End = Param->GetOffset_ForInternal() + Param->GetSize();
    }
    EXPECT_EQ(Params, Case.Params);
    // Only an upper bound, because the block may have padding after its last parameter.
    EXPECT_LE(End, Function->ParmsSize);
    // The return value counts as a parameter, so Trace, with Seed, OutRecord and ReturnValue, has
    // three.
    EXPECT_EQ(Function->NumParms, static_cast<uint8>(Params.size()));
    UProperty* const Result = Function->GetReturnProperty();
    // A function without a return value must store -1, since 0 is a valid offset: it is where the
    // return value lies when it is the first parameter.
    EXPECT_EQ(Function->ReturnValueOffset, Result ? Result->GetOffset_ForInternal() : -1);
}

// As an Absent value this rejects a function that has either bit; as a Present value it requires
// both.
constexpr EFunctionFlags Events = FUNC_Event | FUNC_BlueprintEvent;
constexpr EFunctionFlags Net = FUNC_Net | FUNC_NetServer | FUNC_NetClient | FUNC_NetMulticast;

// SortByCount shows that a return value alone must not set FUNC_HasOutParms, while Trace and
// FindTarget, which also have an output parameter, need it. ProtectedCall and PrivateCall forbid
// the other access bits, so exactly one of the three may be set.
const FFunctionCase Functions[] = {
    {"SetHealth",
     FUNC_Native | FUNC_Final | FUNC_Public | FUNC_BlueprintCallable,
     Events | Net | FUNC_Const,
     {"Value"},
     true},
    {"GetClipSize",
     FUNC_Native | FUNC_Final | FUNC_BlueprintPure | FUNC_BlueprintCallable | FUNC_Const,
     Events,
     {"ReturnValue"},
     true},
    {"Trace", FUNC_Native | FUNC_HasOutParms, Events, {"Seed", "OutRecord", "ReturnValue"}, true},
    {"Print", FUNC_BlueprintAuthorityOnly | FUNC_HasOutParms | FUNC_Final, Events, {"Event"}, true},
    {"SortByCount", FUNC_Native | FUNC_Final, FUNC_HasOutParms, {"Unsorted", "ReturnValue"}, true},
    {"Twice", FUNC_Static | FUNC_Final | FUNC_HasDefaults, Events, {"Value", "ReturnValue"}, true},
    {"Greet", FUNC_Native | FUNC_BlueprintCallable, FUNC_Final, {"Name", "ReturnValue"}, true},
    {"OnRep_Ammo", FUNC_Native | FUNC_Final | FUNC_Public, FUNC_BlueprintCallable | Events, {}, true},
    {"OnFire", Events, FUNC_Native | FUNC_Final, {"ReturnValue"}, false},
    {"GetWeaponName", Events | FUNC_BlueprintCallable, FUNC_Native, {"ReturnValue"}, false},
    {"FindTarget", Events | FUNC_HasOutParms, FUNC_Native, {"OutTarget", "ReturnValue"}, false},
    {"CanShoot", Events | FUNC_Native | FUNC_Const | FUNC_BlueprintPure, FUNC_Final, {"ReturnValue"}, true},
    {"Describe", Events | FUNC_Native, FUNC_Final, {"Level", "ReturnValue"}, true},
    {"Cheat", FUNC_Exec | FUNC_Native | FUNC_Final, Events, {"Amount"}, true},
    {"TestCommand", FUNC_Exec | Events, FUNC_Native, {}, false},
    {"ProtectedCall", FUNC_Protected | FUNC_BlueprintCallable, FUNC_Public | FUNC_Private, {}, true},
    {"PrivateCall", FUNC_Private, FUNC_Public | FUNC_Protected, {"InName", "ReturnValue"}, true},
};

INSTANTIATE_TEST_SUITE_P(Functions, FunctionTest, testing::ValuesIn(Functions),
                         [](const testing::TestParamInfo<FFunctionCase>& Info) { return Info.param.Name; });

// Compares parameters by the way they are passed: Event of Print is a constant reference,
// OutRecord of Trace a reference that can be written, and Seed a plain value.
TEST_F(ReflectionTest, ParameterFlagsFollowHowTheyArePassed)
{
    UClass* const Class = UReflectionTestObject::StaticClass();
    UProperty* const Event = FindProperty(FindFunction(Class, "Print"), "Event");
    // A constant reference still carries CPF_OutParm, so that flag alone does not mean the
    // function writes to the parameter. CPF_ConstParm tells the two apart.
    EXPECT_TRUE(Event->HasAllPropertyFlags(CPF_Parm | CPF_ConstParm | CPF_ReferenceParm | CPF_OutParm));
    UProperty* const Out = FindProperty(FindFunction(Class, "Trace"), "OutRecord");
    EXPECT_TRUE(Out->HasAllPropertyFlags(CPF_Parm | CPF_ReferenceParm | CPF_OutParm));
    EXPECT_FALSE(Out->HasAnyPropertyFlags(CPF_ConstParm));
    UProperty* const Seed = FindProperty(FindFunction(Class, "Trace"), "Seed");
    // The mask drops bits that have nothing to do with passing, so the comparison can be exact:
    // any further parameter flag on Seed fails.
    EXPECT_EQ(Seed->PropertyFlags & CPF_ParmFlags, CPF_Parm);
    UProperty* const Result = FindFunction(Class, "Trace")->GetReturnProperty();
    EXPECT_TRUE(Result->HasAllPropertyFlags(CPF_Parm | CPF_OutParm | CPF_ReturnParm));
}

// Checks that each kind of remote call has its own direction bit on top of the flags they share.
// Validation is required only for ServerSetCount, and the multicast call must be neither reliable
// nor validated.
TEST_F(ReflectionTest, RemoteCallsAreFlaggedByKind)
{
    UClass* const Class = UReflectionTestNetObject::StaticClass();
    const EFunctionFlags Remote = FUNC_Net | FUNC_Native | FUNC_Event;
    EXPECT_TRUE(FindFunction(Class, "ServerSetCount")
                    ->HasAllFunctionFlags(Remote | FUNC_NetServer | FUNC_NetReliable | FUNC_NetValidate));
    EXPECT_TRUE(FindFunction(Class, "ClientNotify")->HasAllFunctionFlags(Remote | FUNC_NetClient | FUNC_NetReliable));
    UFunction* const Multicast = FindFunction(Class, "MulticastPing");
    EXPECT_TRUE(Multicast->HasAllFunctionFlags(Remote | FUNC_NetMulticast));
    EXPECT_FALSE(Multicast->HasAnyFunctionFlags(FUNC_NetReliable | FUNC_NetValidate | FUNC_Final));
    EXPECT_TRUE(FindFunction(Class, "ServerPrivate")->HasAllFunctionFlags(FUNC_Private | FUNC_NetServer));
}

// The order is part of the expectation, so the names are not sorted before the comparison.
// ServerPrivate comes before ServerSetCount because P sorts before S. A function added to the
// class must be added here at its alphabetical place.
TEST_F(ReflectionTest, FunctionsRegisterInAlphabeticalOrder)
{
    const TArray<UFunction*>& Own = UReflectionTestNetObject::StaticClass()->GetOwnFunctions();
    std::vector<std::string> Names;
    for (UFunction* Function : Own)
    {
        Names.push_back(Narrow(Function->GetName()));
    }
    EXPECT_EQ(Names, (std::vector<std::string>{"ClientNotify", "MulticastPing", "ServerPrivate", "ServerSetCount"}));
}

} // namespace
