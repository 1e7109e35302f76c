/*
 * Parses small class declarations and compares the resulting model with what the source says:
 * names, parent, flags, metadata, member access, constructors and hand-written function halves.
 * Tables cover the variations that fit one line of input, and single tests cover whole class
 * bodies. ParseTestHeader serves the cases that need one header's model, while ParseTestModule
 * serves those where one class must be looked up from another, as with Within and instanced
 * components. Every input here is meant to be accepted; a parse error escapes as an exception and
 * fails the test.
 */
#include "ParserTestHelpers.h"

#include <gtest/gtest.h>

namespace KestovarHeaderTool
{
namespace
{

struct FClassFormCase
{
    const char* Name;
    const char* Source;
    const char* CppName;
    const char* Reflected;
    const char* Parent;
    const char* Api;
    // Counted from 1 within Source itself; the test adds the line that the helper puts in front.
    int GeneratedBodyLine;
    EGeneratedBodyKind BodyKind;
};

class ClassFormTest : public testing::TestWithParam<FClassFormCase>
{
};

TEST_P(ClassFormTest, ReadsDeclaration)
{
    const FClassFormCase& Case = GetParam();
    const FHeaderModel Header = ParseTestHeader(Case.Source);
    // Must stop the test on failure, since the next line indexes the first class.
    ASSERT_EQ(Header.Classes.size(), 1u);
    const FClassModel& Class = Header.Classes[0];
    EXPECT_EQ(Class.CppName, Case.CppName);
    EXPECT_EQ(Class.Name, Case.Reflected);
    EXPECT_EQ(Class.ParentCppName, Case.Parent);
    EXPECT_EQ(Class.ApiMacro, Case.Api);
    EXPECT_EQ(Class.GeneratedBodyLine, Case.GeneratedBodyLine + 1); // the helper's include is line 1
    EXPECT_EQ(Class.GeneratedBodyKind, Case.BodyKind);
}

// The reflected name is the C++ name without its prefix, and UDEPRECATED_ goes as a whole:
// UDEPRECATED_WeaponBase becomes WeaponBase. Parent keeps the spelling of the source, prefix
// included, as DeprecatedParent shows. With several bases the first one is the parent and the rest
// are ignored. An empty Api means that no export macro stands before the class name.
const FClassFormCase ClassForms[] = {
    {"Actor", "UCLASS()\nclass AFoo : public AActor\n{\n    GENERATED_BODY()\n};\n", "AFoo", "Foo", "AActor", "", 4,
     EGeneratedBodyKind::Body},
    {"ApiMacro", "UCLASS() class KESTOVAR_API AKestovarCharacterBase : public ACharacter { GENERATED_BODY() };",
     "AKestovarCharacterBase", "KestovarCharacterBase", "ACharacter", "KESTOVAR_API", 1, EGeneratedBodyKind::Body},
    {"Deprecated",
     "UCLASS(Abstract, Deprecated)\nclass KESTOVAR_API UDEPRECATED_WeaponBase : public UActorComponent\n{\n"
     "GENERATED_BODY()\n};",
     "UDEPRECATED_WeaponBase", "WeaponBase", "UActorComponent", "KESTOVAR_API", 4, EGeneratedBodyKind::Body},
    {"LegacyBody", "UCLASS()\nclass UFoo : public UObject\n{\n\n    GENERATED_UCLASS_BODY()\n};", "UFoo", "Foo",
     "UObject", "", 5, EGeneratedBodyKind::UClassBody},
    {"FinalAndExtraBases",
     "UCLASS() class UFoo final : public UObject, public FTickableObject, private FNoncopyable { GENERATED_BODY() };",
     "UFoo", "Foo", "UObject", "", 1, EGeneratedBodyKind::Body},
    {"DeprecatedParent", "UCLASS() class UBar : public UDEPRECATED_WeaponBase { GENERATED_BODY() };", "UBar", "Bar",
     "UDEPRECATED_WeaponBase", "", 1, EGeneratedBodyKind::Body},
};

INSTANTIATE_TEST_SUITE_P(Forms, ClassFormTest, testing::ValuesIn(ClassForms),
                         [](const testing::TestParamInfo<FClassFormCase>& Info) { return Info.param.Name; });

struct FClassSpecifierCase
{
    const char* Name;
    const char* Specifiers;
    // Compared as a whole set, so a flag too many fails the case just as a missing one does.
    std::set<std::string> Flags;
    const char* Config;
    const char* Within;
};

class ClassSpecifierTest : public testing::TestWithParam<FClassSpecifierCase>
{
};

TEST_P(ClassSpecifierTest, SetsFlagsSectionAndWithin)
{
    const FClassSpecifierCase& Case = GetParam();
    const FHeaderModel Header = ParseTestHeader(std::string("UCLASS(") + Case.Specifiers +
                                                ") class UFoo : public UObject { GENERATED_BODY() };");
    const FClassModel& Class = Header.Classes.at(0);
    EXPECT_EQ(Class.Flags, Case.Flags);
    EXPECT_EQ(Class.ConfigName, Case.Config);
    EXPECT_EQ(Class.WithinCppName, Case.Within);
}

// Config=Game sets both the flag and the section name, whereas ConfigSection=Engine sets the name
// alone and Config=Inherit the flag alone. Specifier names match in any letter case, and a quoted
// value loses its quotes. Rows with an empty flag set, such as BlueprintMarkersAreMetadata and
// EditorOnlyIgnored, prove that those specifiers are accepted without touching flags, section or
// Within.
const FClassSpecifierCase ClassSpecifiers[] = {
    {"None", "", {}, "", ""},
    {"Abstract", "Abstract", {"CLASS_Abstract"}, "", ""},
    {"TransientNotPlaceable", "Transient, NotPlaceable", {"CLASS_Transient", "CLASS_NotPlaceable"}, "", ""},
    {"ConfigFlagAndSection", "Config=Game", {"CLASS_Config"}, "Game", ""},
    {"SectionWithoutConfigFlag", "ConfigSection=Engine", {}, "Engine", ""},
    {"QuotedConfigAnyCase", "config = \"Engine\"", {"CLASS_Config"}, "Engine", ""},
    {"ConfigInherit", "Config=Inherit", {"CLASS_Config"}, "", ""},
    {"Within", "Within=APlayerController", {}, "", "APlayerController"},
    {"WithinTransient", "Transient, Within=UEngine", {"CLASS_Transient"}, "", "UEngine"},
    {"Instancing", "DefaultToInstanced, editinlinenew", {"CLASS_DefaultToInstanced", "CLASS_EditInlineNew"}, "", ""},
    {"MinimalApi", "MinimalAPI", {"CLASS_MinimalAPI"}, "", ""},
    {"BlueprintMarkersAreMetadata", "BlueprintType, Blueprintable, NotBlueprintable", {}, "", ""},
    {"EditorOnlyIgnored",
     "ClassGroup=(Custom), hidecategories=(Object, LOD), meta=(BlueprintSpawnableComponent), HideDropdown",
     {},
     "",
     ""},
    {"ClassGroupWithoutEquals", "ClassGroup(Custom)", {}, "", ""},
};

INSTANTIATE_TEST_SUITE_P(Specifiers, ClassSpecifierTest, testing::ValuesIn(ClassSpecifiers),
                         [](const testing::TestParamInfo<FClassSpecifierCase>& Info) { return Info.param.Name; });

TEST(ClassSpecifiers, DeprecatedAlsoMeansNotPlaceable)
{
    // Held by value on purpose: at(0) returns a reference into the temporary header model, which
    // dies at the end of this statement, so a reference here would dangle. The other tests that
    // chain Classes.at(0) onto the call do the same.
    const FClassModel Class =
        ParseTestHeader("UCLASS(Deprecated) class UDEPRECATED_Old : public UObject { GENERATED_BODY() };")
            .Classes.at(0);
    EXPECT_EQ(Class.Flags, (std::set<std::string>{"CLASS_Deprecated", "CLASS_NotPlaceable"}));
    EXPECT_EQ(Class.Name, "Old");
}

TEST(ClassSpecifiers, WithinMayUseTheReflectedNameOfAModuleClass)
{
    // Within=PlayerController lacks the prefix, so it can only be resolved against the classes of
    // the module, here to APlayerController. The third class derives from UCheatManager without a
    // Within of its own, and its model keeps the field empty instead of copying the parent's
    // value.
    const FModuleModel Module = ParseTestModule(R"cpp(
UCLASS() class APlayerController : public AController { GENERATED_BODY() };
UCLASS(Within=PlayerController) class UCheatManager : public UObject { GENERATED_BODY() };
UCLASS() class UKVCheatManager : public UCheatManager { GENERATED_BODY() };
)cpp");
    EXPECT_EQ(Module.Headers[0].Classes.at(1).WithinCppName, "APlayerController");
    EXPECT_EQ(Module.Headers[0].Classes.at(2).WithinCppName, "");
}

TEST(ClassSpecifiers, MetadataKeepsOrderAndValues)
{
    const FClassModel Class =
        ParseTestHeader("UCLASS(Blueprintable, meta=(ShortTooltip=\"A tip\", Hidden)) class UFoo : public UObject "
                        "{ GENERATED_BODY() };")
            .Classes.at(0);
    // Blueprintable becomes the entry IsBlueprintBase=true and comes first, as in the source. A
    // key without a value, like Hidden, is kept with an empty string.
    const FMetaData Expected = {{"IsBlueprintBase", "true"}, {"ShortTooltip", "A tip"}, {"Hidden", ""}};
    EXPECT_EQ(Class.Meta, Expected);
}

TEST(ClassBody, AccessFollowsLabelsAndGeneratedBody)
{
    const FClassModel Class = ParseTestHeader(R"cpp(
UCLASS()
class UFoo : public UObject
{
    GENERATED_BODY()
    UPROPERTY() int32 DefaultAccess;
public:
    UPROPERTY() int32 PublicOne;
protected:
    UPROPERTY() int32 ProtectedOne;
private:
    UFUNCTION() void PrivateFunction();
};
)cpp")
                                  .Classes.at(0);
    // No label precedes GENERATED_BODY(), so the default access of a C++ class applies, and it
    // still holds for the property that follows. Each later label then changes the access of the
    // members below it.
    EXPECT_EQ(Class.AccessAtGeneratedBody, EAccess::Private);
    EXPECT_EQ(FindProperty(Class, "DefaultAccess").Access, EAccess::Private);
    EXPECT_EQ(FindProperty(Class, "PublicOne").Access, EAccess::Public);
    EXPECT_EQ(FindProperty(Class, "ProtectedOne").Access, EAccess::Protected);
    EXPECT_EQ(FindFunction(Class, "PrivateFunction").Access, EAccess::Private);
    EXPECT_TRUE(FindFunction(Class, "PrivateFunction").HasFlag("FUNC_Private"));
}

TEST(ClassBody, LegacyBodyLeavesMembersPublicAndDeclaresConstructor)
{
    const FClassModel Class = ParseTestHeader(R"cpp(
UCLASS()
class UFoo : public UObject
{
protected:
    GENERATED_UCLASS_BODY()
    UPROPERTY() int32 Value;
};
)cpp")
                                  .Classes.at(0);
    // The access in force before the macro is recorded separately from the access after it. The
    // legacy macro leaves the class public, so Value is public although the last label written is
    // protected. It also counts as declaring the FObjectInitializer constructor, which the source
    // does not spell out.
    EXPECT_EQ(Class.AccessAtGeneratedBody, EAccess::Protected);
    EXPECT_EQ(FindProperty(Class, "Value").Access, EAccess::Public);
    EXPECT_TRUE(Class.bHasObjectInitializerConstructor);
}

struct FConstructorCase
{
    const char* Name;
    // Pasted after a public: label into a class named AFoo, so a constructor has to use that name
    // to be recognised.
    const char* Member;
    bool bDefault;
    bool bObjectInitializer;
};

class ConstructorDetectionTest : public testing::TestWithParam<FConstructorCase>
{
};

TEST_P(ConstructorDetectionTest, FindsDeclaredConstructor)
{
    const FConstructorCase& Case = GetParam();
    const FClassModel Class =
        ParseTestHeader(std::string("UCLASS() class AFoo : public AActor { GENERATED_BODY() public: ") + Case.Member +
                        " };")
            .Classes.at(0);
    EXPECT_EQ(Class.bHasDefaultConstructor, Case.bDefault);
    EXPECT_EQ(Class.bHasObjectInitializerConstructor, Case.bObjectInitializer);
}

// AFoo(void) counts as a default constructor, and an initialiser list with a body does not hide
// one. The destructor row guards against matching the class name while overlooking the ~ before
// it.
const FConstructorCase Constructors[] = {
    {"None", "void Tick(float DeltaSeconds);", false, false},
    {"Default", "AFoo();", true, false},
    {"DefaultWithVoid", "AFoo(void);", true, false},
    {"ObjectInitializer", "AFoo(const FObjectInitializer& ObjectInitializer);", false, true},
    {"InlineDefault", "AFoo() : Value(1) { Setup(); }", true, false},
    {"DestructorIsNotConstructor", "~AFoo();", false, false},
};

INSTANTIATE_TEST_SUITE_P(Constructors, ConstructorDetectionTest, testing::ValuesIn(Constructors),
                         [](const testing::TestParamInfo<FConstructorCase>& Info) { return Info.param.Name; });

TEST(ClassBody, RecordsNativeHalvesTheClassDeclares)
{
    const FClassModel Class = ParseTestHeader(R"cpp(
UCLASS()
class AFoo : public AActor
{
    GENERATED_BODY()
public:
    UFUNCTION(BlueprintNativeEvent) bool CanReload();
    virtual bool CanReload_Implementation();
    UFUNCTION(BlueprintNativeEvent) void OnReload();
    UFUNCTION(Server, Reliable, WithValidation) void ServerGod();
    bool ServerGod_Validate();
    virtual void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;
};
)cpp")
                                  .Classes.at(0);
    // The halves are matched by name: F_Implementation and F_Validate are looked for among the
    // functions the class declares, reflected or not. OnReload has neither. ServerGod has only its
    // _Validate half, so the two flags must be set independently.
    EXPECT_TRUE(FindFunction(Class, "CanReload").bDeclaresImplementation);
    EXPECT_FALSE(FindFunction(Class, "OnReload").bDeclaresImplementation);
    EXPECT_FALSE(FindFunction(Class, "ServerGod").bDeclaresImplementation);
    EXPECT_TRUE(FindFunction(Class, "ServerGod").bDeclaresValidate);
    EXPECT_TRUE(Class.DeclaredFunctions.count("GetLifetimeReplicatedProps"));
}

TEST(ClassBody, SkipsUnreflectedCodeOfEveryShape)
{
    // The input is full of traps: reflection macros inside a comment, a string and a #define, a >
    // that closes no template list, and braces in lambdas, initialisers and inline bodies. If one
    // of them threw off the matching of brackets, the two reflected members at the very end would
    // be lost or misread.
    const FHeaderModel Header = ParseTestHeader(R"cpp(
// UCLASS() in a comment, /* USTRUCT() */ too
namespace Detail { template <typename T> struct TTrait { enum { Value = sizeof(T) > 4 }; }; }
class FPlain { public: void F() { if (true) { } } const char* Text = "UCLASS()"; };
template <typename T> T Max(T A, T B) { return A > B ? A : B; }
DECLARE_DELEGATE_OneParam(FOnThing, int32);
#define NOT_REFLECTED(x) UPROPERTY(x)

UCLASS()
class AFoo : public AActor
{
    GENERATED_BODY()
public:
    friend class FFriend;
    using Super2 = AActor;
    typedef int32 FCount;
    struct FInner { int32 A; int32 B; } InnerValue;
    enum class ELocal : uint8 { A, B };
    template <typename T> void Templated(const TArray<T>& Items) { for (auto& I : Items) { (void)I; } }
    bool operator==(const AFoo& Other) const;
    FORCEINLINE USkeletalMeshComponent* GetWeaponMesh() const { return WeaponMesh; }
    TFunction<void(int32)> Callback = [](int32 X) { (void)X; };
    static constexpr int32 Limit = 4;
    int32 Braced{3};

    UPROPERTY(VisibleAnywhere, BlueprintReadOnly) USkeletalMeshComponent* WeaponMesh;
    UFUNCTION(BlueprintCallable) void SetAmmoCount(int32 value);
};
)cpp");
    ASSERT_EQ(Header.Classes.size(), 1u);
    const FClassModel& Class = Header.Classes[0];
    ASSERT_EQ(Class.Properties.size(), 1u);
    EXPECT_EQ(Class.Properties[0].Name, "WeaponMesh");
    ASSERT_EQ(Class.Functions.size(), 1u);
    EXPECT_EQ(Class.Functions[0].Name, "SetAmmoCount");
    EXPECT_EQ(Class.Functions[0].Params.at(0).Name, "value");
    // Unreflected members are still recorded by name, because reflected names must not clash with
    // them. A friend declaration introduces no member, so FFriend must stay out.
    EXPECT_TRUE(Class.DeclaredFields.count("Callback"));
    EXPECT_TRUE(Class.DeclaredFields.count("Braced"));
    EXPECT_TRUE(Class.DeclaredFields.count("Limit"));
    EXPECT_FALSE(Class.DeclaredFields.count("FFriend"));
    EXPECT_TRUE(Class.DeclaredFunctions.count("GetWeaponMesh"));
    EXPECT_TRUE(Class.DeclaredFunctions.count("Templated"));
}

TEST(ClassBody, ComponentReferencesOfModuleClassesAreInstanced)
{
    // DefaultToInstanced stands only on UMyComponentBase, so the flags on Component prove that the
    // parent chain of the referenced class is followed. The array passes the flag on from its
    // element type. UObject has no such specifier here, and Plain stays without the flag.
    const FModuleModel Module = ParseTestModule(R"cpp(
UCLASS(DefaultToInstanced) class UMyComponentBase : public UObject { GENERATED_BODY() };
UCLASS() class UMyComponent : public UMyComponentBase { GENERATED_BODY() };
UCLASS()
class AFoo : public AActor
{
    GENERATED_BODY()
public:
    UPROPERTY() UMyComponent* Component;
    UPROPERTY() TArray<UMyComponent*> Components;
    UPROPERTY() UObject* Plain;
};
)cpp");
    // Index 2 is AFoo, the third class in the text.
    const FClassModel& Class = Module.Headers[0].Classes.at(2);
    EXPECT_TRUE(FindProperty(Class, "Component").HasFlag("CPF_InstancedReference"));
    EXPECT_TRUE(FindProperty(Class, "Component").HasFlag("CPF_ExportObject"));
    EXPECT_TRUE(FindProperty(Class, "Components").HasFlag("CPF_InstancedReference"));
    EXPECT_FALSE(FindProperty(Class, "Plain").HasFlag("CPF_InstancedReference"));
}

} // namespace
} // namespace KestovarHeaderTool
