/*
 * Checks how reflected properties and structs are read: type classification, specifier flags,
 * access, default text, metadata, line numbers and replication callbacks. ParseOneProperty puts
 * one declaration into a holder class behind a set of local types, and the table-driven tests
 * compare the resulting property with a row. Tests that need a different class, several classes or
 * structs build their own text for ParseTestHeader or ParseTestModule. Flags are mostly compared
 * as complete sets, so an unexpected extra flag fails as well as a missing one.
 */
#include "ParserTestHelpers.h"

#include <gtest/gtest.h>

namespace KestovarHeaderTool
{
namespace
{

// Module-local types the cases refer to, declared ahead of the class under test.
const char* const LocalTypes = R"cpp(
USTRUCT() struct FLocal { GENERATED_BODY() };
UENUM() enum class ELocal : uint8 { A, B };
UENUM() enum class FLocalEnum : int32 { X };
UENUM() enum ELegacy : uint8 { Legacy_A, Legacy_B };
UCLASS() class UOther : public UObject { GENERATED_BODY() };
)cpp";

// Returns a copy of the first property of AHolder, parsed after LocalTypes so that declarations
// can use FLocal, ELocal and the others. Declaration may begin with its own access label, which
// then takes over from the public: written before it; PropertyAccessTest relies on this. With no
// property parsed, at() throws and the test fails.
FPropertyModel ParseOneProperty(const std::string& Declaration)
{
    const FHeaderModel Header =
        ParseTestHeader(std::string(LocalTypes) +
                        "UCLASS() class AHolder : public AActor { GENERATED_BODY() public: " + Declaration + " };");
    // LocalTypes already declares the class UOther, so AHolder is the last class and not the
    // first. A class added to LocalTypes does not disturb this.
    return Header.Classes.back().Properties.at(0);
}

struct FPropertyTypeCase
{
    const char* Name;
    // Everything after UPROPERTY(), with the semicolon. The variable must be called Value, because
    // the test checks that name for each row.
    const char* Declaration;
    EPropertyKind Kind;
    const char* CppType;
    // The named struct, enum or class behind the type, without wrapper or pointer; "" for numbers,
    // strings, names and arrays.
    const char* TypeName;
    // Class that a class reference is limited to; "" for the other kinds.
    const char* MetaClass;
    // Element type of an array, or "" when the type has no inner type.
    const char* InnerCppType;
};

class PropertyTypeTest : public testing::TestWithParam<FPropertyTypeCase>
{
};

TEST_P(PropertyTypeTest, ClassifiesType)
{
    const FPropertyTypeCase& Case = GetParam();
    const FPropertyModel Property = ParseOneProperty(std::string("UPROPERTY() ") + Case.Declaration);
    EXPECT_EQ(Property.Name, "Value");
    // The streamed text names the kind that was actually parsed, which makes a failed comparison
    // readable.
    EXPECT_EQ(Property.Type.Kind, Case.Kind) << PropertyKindName(Property.Type.Kind);
    EXPECT_EQ(Property.Type.CppType, Case.CppType);
    EXPECT_EQ(Property.Type.TypeName, Case.TypeName);
    EXPECT_EQ(Property.Type.MetaClassName, Case.MetaClass);
    // Inner is empty for types without elements, so it is tested before Inner[0] is read; an empty
    // string then stands in and matches the row's "".
    EXPECT_EQ(Property.Type.Inner.empty() ? std::string() : Property.Type.Inner[0].CppType, Case.InnerCppType);
}

// FLocal is a struct while FLocalEnum is an enum, so the F prefix alone cannot decide the kind.
// ENetRole is not among LocalTypes and is still expected as an enum. CppType keeps wrappers but
// drops the class and mutable keywords: TSubclassOf<class UEquipmentBase> becomes
// TSubclassOf<UEquipmentBase>, with UClass as TypeName and UEquipmentBase as meta class. A bare
// UClass* gets UObject as its meta class. TEnumAsByte<ELegacy> stays whole in CppType, while
// TypeName is ELegacy. ArrayOfClasses covers nested templates closed by >>.
const FPropertyTypeCase PropertyTypes[] = {
    {"Bool", "bool Value;", EPropertyKind::Bool, "bool", "", "", ""},
    {"Int32", "int32 Value;", EPropertyKind::Int32, "int32", "", "", ""},
    {"UInt8", "uint8 Value;", EPropertyKind::Byte, "uint8", "", "", ""},
    {"Int64", "int64 Value;", EPropertyKind::Int64, "int64", "", "", ""},
    {"FloatWithInitialiser", "float Value = 1.f;", EPropertyKind::Float, "float", "", "", ""},
    {"Double", "double Value;", EPropertyKind::Double, "double", "", "", ""},
    {"String", "FString Value;", EPropertyKind::String, "FString", "", "", ""},
    {"Name", "FName Value;", EPropertyKind::Name, "FName", "", "", ""},
    {"Vector", "FVector Value;", EPropertyKind::Struct, "FVector", "FVector", "", ""},
    {"Vector2D", "FVector2D Value;", EPropertyKind::Struct, "FVector2D", "FVector2D", "", ""},
    {"Rotator", "FRotator Value;", EPropertyKind::Struct, "FRotator", "FRotator", "", ""},
    {"Transform", "FTransform Value;", EPropertyKind::Struct, "FTransform", "FTransform", "", ""},
    {"DateTime", "FDateTime Value;", EPropertyKind::Struct, "FDateTime", "FDateTime", "", ""},
    {"Timespan", "FTimespan Value;", EPropertyKind::Struct, "FTimespan", "FTimespan", "", ""},
    {"TimerHandle", "FTimerHandle Value;", EPropertyKind::Struct, "FTimerHandle", "FTimerHandle", "", ""},
    {"HitResult", "FHitResult Value;", EPropertyKind::Struct, "FHitResult", "FHitResult", "", ""},
    {"LocalStruct", "FLocal Value;", EPropertyKind::Struct, "FLocal", "FLocal", "", ""},
    {"LocalEnumClass", "ELocal Value;", EPropertyKind::Enum, "ELocal", "ELocal", "", ""},
    {"LocalEnumWithFPrefix", "FLocalEnum Value;", EPropertyKind::Enum, "FLocalEnum", "FLocalEnum", "", ""},
    {"ExternalEnum", "ENetRole Value;", EPropertyKind::Enum, "ENetRole", "ENetRole", "", ""},
    {"EnumAsByte", "TEnumAsByte<ELegacy> Value;", EPropertyKind::Enum, "TEnumAsByte<ELegacy>", "ELegacy", "", ""},
    {"ObjectPointer", "UOther* Value;", EPropertyKind::Object, "UOther*", "UOther", "", ""},
    {"ElaboratedObjectPointer", "class USkeletalMesh* Value;", EPropertyKind::Object, "USkeletalMesh*", "USkeletalMesh",
     "", ""},
    {"ActorPointer", "APlayerState* Value = nullptr;", EPropertyKind::Object, "APlayerState*", "APlayerState", "", ""},
    {"ClassPointer", "UClass* Value;", EPropertyKind::Class, "UClass*", "UClass", "UObject", ""},
    {"SubclassOf", "TSubclassOf<AWeaponBase2> Value;", EPropertyKind::Class, "TSubclassOf<AWeaponBase2>", "UClass",
     "AWeaponBase2", ""},
    {"SubclassOfElaborated", "TSubclassOf<class UEquipmentBase> Value;", EPropertyKind::Class,
     "TSubclassOf<UEquipmentBase>", "UClass", "UEquipmentBase", ""},
    {"WeakObject", "TWeakObjectPtr<AActor> Value;", EPropertyKind::WeakObject, "TWeakObjectPtr<AActor>", "AActor", "",
     ""},
    {"ArrayOfInt", "TArray<int32> Value;", EPropertyKind::Array, "TArray<int32>", "", "", "int32"},
    {"ArrayOfStruct", "TArray<FLocal> Value;", EPropertyKind::Array, "TArray<FLocal>", "", "", "FLocal"},
    {"ArrayOfObjects", "TArray<class UOther*> Value;", EPropertyKind::Array, "TArray<UOther*>", "", "", "UOther*"},
    {"ArrayOfClasses", "TArray<TSubclassOf<AActor>> Value;", EPropertyKind::Array, "TArray<TSubclassOf<AActor>>", "",
     "", "TSubclassOf<AActor>"},
    {"MutableIsAllowed", "mutable int32 Value;", EPropertyKind::Int32, "int32", "", "", ""},
};

INSTANTIATE_TEST_SUITE_P(Types, PropertyTypeTest, testing::ValuesIn(PropertyTypes),
                         [](const testing::TestParamInfo<FPropertyTypeCase>& Info) { return Info.param.Name; });

struct FPropertySpecifierCase
{
    const char* Name;
    // Text placed between the parentheses of UPROPERTY; it may be empty.
    const char* Specifiers;
    std::set<std::string> Flags; // besides the access flag
    const char* RepNotify;
    const char* Category;
};

class PropertySpecifierTest : public testing::TestWithParam<FPropertySpecifierCase>
{
};

TEST_P(PropertySpecifierTest, SetsFlags)
{
    const FPropertySpecifierCase& Case = GetParam();
    // OnRep_Value is declared in the same class so that the ReplicatedUsing row names a function
    // that exists there. LocalTypes is not used here, so AFoo is the first class.
    const FHeaderModel Header = ParseTestHeader(std::string("UCLASS() class AFoo : public AActor { GENERATED_BODY() "
                                                            "public: UFUNCTION() void OnRep_Value(); UPROPERTY(") +
                                                Case.Specifiers + ") float Value; };");
    const FPropertyModel& Property = Header.Classes.at(0).Properties.at(0);
    // The row is const, so its flags are copied before the access flag is added. The property
    // always follows public: in this text, which is why the rows can leave that flag out.
    std::set<std::string> Expected = Case.Flags;
    Expected.insert("CPF_NativeAccessSpecifierPublic");
    EXPECT_EQ(Property.Flags, Expected);
    EXPECT_EQ(Property.RepNotifyFunc, Case.RepNotify);
    EXPECT_EQ(Property.Category, Case.Category);
}

// Some specifiers set more than one flag: BlueprintReadOnly includes CPF_BlueprintVisible, and
// VisibleDefaultsOnly sets the edit, const and no-instance flags together. ExposeOnSpawn works as
// a specifier or as a meta entry, but the meta value counts: false sets nothing. Category sets no
// flag; its text is kept without quotes, so "Weapon|Ammo" and a bare Camera are both accepted.
// CaseInsensitiveKeys checks that specifier case does not matter.
const FPropertySpecifierCase PropertySpecifiers[] = {
    {"ReflectedOnly", "", {}, "", ""},
    {"EditAnywhere", "EditAnywhere", {"CPF_Edit"}, "", ""},
    {"EditDefaultsOnly", "EditDefaultsOnly", {"CPF_Edit", "CPF_DisableEditOnInstance"}, "", ""},
    {"VisibleAnywhere", "VisibleAnywhere", {"CPF_Edit", "CPF_EditConst"}, "", ""},
    {"VisibleDefaultsOnly", "VisibleDefaultsOnly", {"CPF_Edit", "CPF_EditConst", "CPF_DisableEditOnInstance"}, "", ""},
    {"BlueprintReadWrite", "BlueprintReadWrite", {"CPF_BlueprintVisible"}, "", ""},
    {"BlueprintReadOnly", "BlueprintReadOnly", {"CPF_BlueprintVisible", "CPF_BlueprintReadOnly"}, "", ""},
    {"Replicated", "Replicated", {"CPF_Net"}, "", ""},
    {"ReplicatedUsing", "ReplicatedUsing = OnRep_Value", {"CPF_Net", "CPF_RepNotify"}, "OnRep_Value", ""},
    {"Transient", "Transient", {"CPF_Transient"}, "", ""},
    {"Config", "Config", {"CPF_Config"}, "", ""},
    {"ExposeOnSpawn", "ExposeOnSpawn", {"CPF_ExposeOnSpawn"}, "", ""},
    {"ExposeOnSpawnMeta", "meta=(ExposeOnSpawn=\"true\")", {"CPF_ExposeOnSpawn"}, "", ""},
    {"ExposeOnSpawnMetaFalse", "meta=(ExposeOnSpawn=false)", {}, "", ""},
    {"AdvancedDisplay", "AdvancedDisplay", {"CPF_AdvancedDisplay"}, "", ""},
    {"Instanced", "Instanced", {"CPF_ExportObject", "CPF_InstancedReference"}, "", ""},
    {"CategoryQuoted", "Category=\"Weapon|Ammo\"", {}, "", "Weapon|Ammo"},
    {"CategoryUnquoted", "Category = Camera", {}, "", "Camera"},
    {"CaseInsensitiveKeys",
     "editanywhere, BLUEPRINTREADONLY",
     {"CPF_Edit", "CPF_BlueprintVisible", "CPF_BlueprintReadOnly"},
     "",
     ""},
    {"Character",
     "EditAnywhere, BlueprintReadOnly, Replicated, ExposeOnSpawn, Category=Weapon",
     {"CPF_Edit", "CPF_BlueprintVisible", "CPF_BlueprintReadOnly", "CPF_Net", "CPF_ExposeOnSpawn"},
     "",
     "Weapon"},
};

INSTANTIATE_TEST_SUITE_P(Specifiers, PropertySpecifierTest, testing::ValuesIn(PropertySpecifiers),
                         [](const testing::TestParamInfo<FPropertySpecifierCase>& Info) { return Info.param.Name; });

struct FAccessCase
{
    const char* Name;
    const char* Label;
    const char* AccessFlag;
};

class PropertyAccessTest : public testing::TestWithParam<FAccessCase>
{
};

// Exactly one access flag: CPF_Protected and CPF_Private are the same bits as the native ones.
TEST_P(PropertyAccessTest, FlagsNativeAccessOnce)
{
    const FAccessCase& Case = GetParam();
    // For the Private row the class body reads "public: private: UPROPERTY() int32 Value;", so the
    // label nearest the property must win.
    const FPropertyModel Property = ParseOneProperty(std::string(Case.Label) + " UPROPERTY() int32 Value;");
    // UPROPERTY() has no specifiers here, so the access flag is the entire set; a leftover flag
    // from the earlier public: label would fail the comparison.
    EXPECT_EQ(Property.Flags, (std::set<std::string>{Case.AccessFlag}));
}

const FAccessCase Accesses[] = {
    {"Public", "public:", "CPF_NativeAccessSpecifierPublic"},
    {"Protected", "protected:", "CPF_NativeAccessSpecifierProtected"},
    {"Private", "private:", "CPF_NativeAccessSpecifierPrivate"},
};

INSTANTIATE_TEST_SUITE_P(Access, PropertyAccessTest, testing::ValuesIn(Accesses),
                         [](const testing::TestParamInfo<FAccessCase>& Info) { return Info.param.Name; });

struct FDefaultCase
{
    const char* Name;
    const char* Declaration;
    const char* Default;
};

class PropertyDefaultTest : public testing::TestWithParam<FDefaultCase>
{
};

TEST_P(PropertyDefaultTest, KeepsInitialiserText)
{
    EXPECT_EQ(ParseOneProperty(std::string("UPROPERTY() ") + GetParam().Declaration).DefaultValue, GetParam().Default);
}

// The initialiser is kept as source text without the spaces between tokens: {1, 2} becomes {1,2}.
// String contents are untouched, and a comma or semicolon inside a string does not end the
// declaration. The equals sign is left out, but brace initialisation keeps its braces, so Value{5}
// gives {5}.
const FDefaultCase Defaults[] = {
    {"None", "float Value;", ""},
    {"Float", "float Value = 1.f;", "1.f"},
    {"Negative", "int32 Value = -1;", "-1"},
    {"Braced", "int32 Value{5};", "{5}"},
    {"StringWithComma", "FString Value = TEXT(\"a,b;c\");", "TEXT(\"a,b;c\")"},
    {"BracedList", "TArray<int32> Value = {1, 2};", "{1,2}"},
    {"Constructed", "FVector Value = FVector(1.f, 2.f, 3.f);", "FVector(1.f,2.f,3.f)"},
};

INSTANTIATE_TEST_SUITE_P(Defaults, PropertyDefaultTest, testing::ValuesIn(Defaults),
                         [](const testing::TestParamInfo<FDefaultCase>& Info) { return Info.param.Name; });

TEST(PropertyMetadata, ExposeOnSpawnIsAlsoMetadata)
{
    // Both spellings must end in the same flag and the same metadata; the bare specifier gets the
    // value "true". Specifier is streamed into the checks because the loop would otherwise not
    // show which spelling failed.
    for (const char* Specifier : {"ExposeOnSpawn", "meta=(ExposeOnSpawn=\"true\")"})
    {
        const FPropertyModel Property = ParseOneProperty(std::string("UPROPERTY(") + Specifier + ") FString Value;");
        EXPECT_TRUE(Property.HasFlag("CPF_ExposeOnSpawn")) << Specifier;
        // A named local avoids putting the braced list into EXPECT_EQ, where its commas would
        // split the macro arguments.
        const FMetaData Expected = {{"ExposeOnSpawn", "true"}};
        EXPECT_EQ(Property.Meta, Expected) << Specifier;
    }
}

TEST(PropertyFlags, WrappersAreMarked)
{
    // HasFlag looks at one flag only, so the other flags of these properties do not matter here.
    // The two template wrappers are marked, a raw object pointer is not.
    EXPECT_TRUE(ParseOneProperty("UPROPERTY() TSubclassOf<AActor> Value;").HasFlag("CPF_UObjectWrapper"));
    EXPECT_TRUE(ParseOneProperty("UPROPERTY() TWeakObjectPtr<AActor> Value;").HasFlag("CPF_UObjectWrapper"));
    EXPECT_FALSE(ParseOneProperty("UPROPERTY() AActor* Value;").HasFlag("CPF_UObjectWrapper"));
}

TEST(PropertyLines, RecordTheLineOfTheDeclaration)
{
    // The UPROPERTY macro spans the fifth and sixth lines and Health is on the seventh, which is
    // expected as 8. The recorded line therefore belongs to the declaration and not to the macro,
    // and it is one more than the position in this literal.
    const FClassModel Class = ParseTestHeader("UCLASS()\nclass AFoo : public AActor\n{\n    GENERATED_BODY()\n"
                                              "    UPROPERTY(EditAnywhere,\n              BlueprintReadOnly)\n"
                                              "    float Health = 100.f;\n};\n")
                                  .Classes.at(0);
    EXPECT_EQ(FindProperty(Class, "Health").Line, 8);
}

// The callback is declared only in ABase while the replicated property is in ADerived, so the name
// has to be accepted through the parent class. The result is read from Classes.at(1), as ABase
// comes first in the text.
TEST(RepNotify, MayLiveInAModuleParent)
{
    const FModuleModel Module = ParseTestModule(R"cpp(
UCLASS() class ABase : public AActor { GENERATED_BODY() public: UFUNCTION() void OnRep_Ammo(); };
UCLASS() class ADerived : public ABase { GENERATED_BODY() public: UPROPERTY(ReplicatedUsing=OnRep_Ammo) int32 Ammo; };
)cpp");
    EXPECT_EQ(Module.Headers[0].Classes.at(1).Properties.at(0).RepNotifyFunc, "OnRep_Ammo");
}

TEST(RepNotify, IsTrustedWhenTheParentIsInAnotherModule)
{
    // Neither APlayerState nor OnRep_PlayerName is declared in this text, so the callback cannot
    // be found in it. The name must still be kept as written rather than rejected.
    const FClassModel Class = ParseTestHeader("UCLASS() class AFoo : public APlayerState { GENERATED_BODY() public: "
                                              "UPROPERTY(ReplicatedUsing=OnRep_PlayerName) FString Name2; };")
                                  .Classes.at(0);
    EXPECT_EQ(Class.Properties.at(0).RepNotifyFunc, "OnRep_PlayerName");
}

// Covers a base and a derived struct in one header. Name drops the F prefix, while BaseCppName
// keeps it and is empty for a struct without a base. The text also mixes an export macro before
// the name with both body macros, GENERATED_BODY and GENERATED_USTRUCT_BODY.
TEST(StructProperties, ReadMembersBaseAndFlags)
{
    const FHeaderModel Header = ParseTestHeader(R"cpp(
USTRUCT(BlueprintType)
struct TELEMETRY_API FTelemetryEvent
{
    GENERATED_BODY()
    UPROPERTY(BlueprintReadWrite) FDateTime Timestamp;
    UPROPERTY(BlueprintReadWrite) FTimespan RoundTime;
};
USTRUCT(BlueprintType, Atomic)
struct FTelemetryKillEvent : public FTelemetryEvent
{
    GENERATED_USTRUCT_BODY()
    UPROPERTY(BlueprintReadWrite, NotReplicated) FString KillingPlayer;
private:
    int32 Hidden = 0;
};
)cpp");
    ASSERT_EQ(Header.Structs.size(), 2u);
    const FStructModel& Base = Header.Structs[0];
    EXPECT_EQ(Base.Name, "TelemetryEvent");
    EXPECT_EQ(Base.BaseCppName, "");
    ASSERT_EQ(Base.Properties.size(), 2u);
    EXPECT_EQ(Base.Properties[1].Name, "RoundTime");
    // No access label comes before the body macro, so the default access of a struct applies,
    // which is public in C++.
    EXPECT_EQ(Base.AccessAtGeneratedBody, EAccess::Public);
    const FStructModel& Kill = Header.Structs[1];
    EXPECT_EQ(Kill.Name, "TelemetryKillEvent");
    EXPECT_EQ(Kill.BaseCppName, "FTelemetryEvent");
    // Atomic turns into a flag, whereas BlueprintType does not appear here and is checked as
    // metadata at the end of the test.
    EXPECT_EQ(Kill.Flags, (std::set<std::string>{"STRUCT_Atomic"}));
    EXPECT_TRUE(Kill.Properties.at(0).HasFlag("CPF_RepSkip"));
    // Hidden has no UPROPERTY, yet its name is recorded in DeclaredFields, even from the private
    // section.
    EXPECT_TRUE(Kill.DeclaredFields.count("Hidden"));
    const FMetaData BlueprintType = {{"BlueprintType", "true"}};
    EXPECT_EQ(Kill.Meta, BlueprintType);
}

// The same struct name appears under both preprocessor branches, and only the one under !CPP
// carries USTRUCT and UPROPERTY macros. The model must come from there, giving one struct with X,
// Y and Z. A noexport struct is accepted without a body macro.
TEST(StructProperties, NoExportMirrorsAreReadFromTheNotCppBranch)
{
    const FHeaderModel Header = ParseTestHeader(R"cpp(
#include "Math/Vector.h"
#if !CPP
USTRUCT(immutable, noexport, BlueprintType)
struct FVector
{
    UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame) float X;
    UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame) float Y;
    UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame) float Z;
};
#endif
#if CPP
struct FVector { float X, Y, Z; };
#endif
)cpp");
    ASSERT_EQ(Header.Structs.size(), 1u);
    EXPECT_TRUE(Header.Structs[0].bNoExport);
    // Immutable brings STRUCT_Atomic along with STRUCT_Immutable, though the text does not name
    // Atomic. The noexport specifier is held in bNoExport and adds no flag to this set.
    EXPECT_EQ(Header.Structs[0].Flags, (std::set<std::string>{"STRUCT_Atomic", "STRUCT_Immutable"}));
    EXPECT_EQ(Header.Structs[0].Properties.size(), 3u);
    EXPECT_TRUE(Header.Structs[0].Properties[2].HasFlag("CPF_SaveGame"));
}

} // namespace
} // namespace KestovarHeaderTool
