/*
 * Checks how reflected functions, enums and dynamic delegates in small header snippets are turned
 * into models. A function case goes through ParseOneFunction, which wraps one declaration in a
 * fixed class, while enum and delegate cases hand their whole source to ParseTestHeader. The case
 * tables feed parameterised tests that flatten the parsed models into strings and sets, so one
 * comparison covers names, types, order and count. Separate tests cover the place of the function
 * result, line numbers and enumerator metadata. Tests share no mutable state, because each one
 * parses its own text.
 */
#include "ParserTestHelpers.h"

#include <gtest/gtest.h>

namespace KestovarHeaderTool
{
namespace
{

// Puts Declaration into the body of AFoo, after public:, and returns a copy of the first function
// parsed from it. If no class or function comes out, at() throws std::out_of_range, which fails
// the test instead of reading past the end. Because of the public: label, the rows of
// FunctionForms all expect FUNC_Public.
FFunctionModel ParseOneFunction(const std::string& Declaration)
{
    // FEntry is declared ahead of AFoo for the ArrayInAndOut case, which uses TArray<FEntry>. It
    // is a struct, so AFoo stays at index 0 of Classes.
    const FHeaderModel Header = ParseTestHeader("USTRUCT() struct FEntry { GENERATED_BODY() };\n"
                                                "UCLASS() class AFoo : public AActor { GENERATED_BODY() public: " +
                                                Declaration + " };");
    return Header.Classes.at(0).Functions.at(0);
}

struct FFunctionCase
{
    // Becomes the last part of the test name through the lambda at the instantiation. GoogleTest
    // requires it to be unique within the table and made of letters, digits and underscores.
    const char* Name;
    // The complete member text, with its UFUNCTION macro and its closing semicolon or body, since
    // ParseOneFunction adds only the surrounding class.
    const char* Declaration;
    EFunctionKind Kind;
    // Compared as a whole set: the order written here is free, but one missing or extra flag fails
    // the case.
    std::set<std::string> Flags;
    // "Name:Type" for each parameter in order, the result last as "ReturnValue:Type".
    std::vector<std::string> Params;
};

// Has no set-up of its own; it ties the FFunctionCase rows to the TEST_P body below.
class FunctionFormTest : public testing::TestWithParam<FFunctionCase>
{
};

TEST_P(FunctionFormTest, ReadsKindFlagsAndParameters)
{
    const FFunctionCase& Case = GetParam();
    const FFunctionModel Function = ParseOneFunction(Case.Declaration);
    EXPECT_EQ(Function.Kind, Case.Kind);
    EXPECT_EQ(Function.Flags, Case.Flags);
    std::vector<std::string> Params;
    for (const FPropertyModel& Param : Function.Params)
    {
        // CppType is expected without const, reference or the class keyword: "const AActor* Hint"
        // gives "Hint:AActor*". How a parameter is passed shows in the flags instead, which
        // ParameterFlagTest covers.
        Params.push_back(Param.Name + ":" + Param.Type.CppType);
    }
    // Also checks the count, so Cycle(void) must give an empty list and not a parameter of type
    // void.
    EXPECT_EQ(Params, Case.Params);
}

// Rules the rows pin down: FUNC_Final goes with native functions that are not virtual, static ones
// included, and not with events or net calls. BlueprintPure alone also brings
// FUNC_BlueprintCallable. A reference parameter brings FUNC_HasOutParms even when it is const, but
// a return value does not. A default argument brings FUNC_HasDefaults. A native event has
// FUNC_Native beside the two event flags, an implementable event lacks it. Unreliable adds no
// flag; it shows as the absence of FUNC_NetReliable. ServerCallIntegers checks that specifiers
// match in lower case and in any order.
const FFunctionCase FunctionForms[] = {
    {"Callable",
     "UFUNCTION(BlueprintCallable, Category=\"Recoil\") void ApplyRecoil(float RecoilForce);",
     EFunctionKind::Native,
     {"FUNC_Final", "FUNC_Native", "FUNC_Public", "FUNC_BlueprintCallable"},
     {"RecoilForce:float"}},
    {"PureGetter",
     "UFUNCTION(BlueprintCallable, BlueprintPure) FVector GetControlInputVector();",
     EFunctionKind::Native,
     {"FUNC_Final", "FUNC_Native", "FUNC_Public", "FUNC_BlueprintCallable", "FUNC_BlueprintPure"},
     {"ReturnValue:FVector"}},
    {"PureConstGetter",
     "UFUNCTION(BlueprintPure) float GetCurrentReplayTotalTimeInSeconds() const;",
     EFunctionKind::Native,
     {"FUNC_Final", "FUNC_Native", "FUNC_Public", "FUNC_BlueprintCallable", "FUNC_BlueprintPure", "FUNC_Const"},
     {"ReturnValue:float"}},
    {"ReflectedOnly",
     "UFUNCTION() void OnRep_Health();",
     EFunctionKind::Native,
     {"FUNC_Final", "FUNC_Native", "FUNC_Public"},
     {}},
    {"ImplementableEventWithResult",
     "UFUNCTION(BlueprintImplementableEvent) bool OnFire_Pressed();",
     EFunctionKind::ImplementableEvent,
     {"FUNC_Event", "FUNC_BlueprintEvent", "FUNC_Public"},
     {"ReturnValue:bool"}},
    {"ImplementableCallableEvent",
     "UFUNCTION(BlueprintImplementableEvent, BlueprintCallable) FString GetWeaponName();",
     EFunctionKind::ImplementableEvent,
     {"FUNC_Event", "FUNC_BlueprintEvent", "FUNC_Public", "FUNC_BlueprintCallable"},
     {"ReturnValue:FString"}},
    {"ImplementableEventConstRef",
     "UFUNCTION(BlueprintImplementableEvent) void SetRoundTime(const FTimespan& timespan);",
     EFunctionKind::ImplementableEvent,
     {"FUNC_Event", "FUNC_BlueprintEvent", "FUNC_Public", "FUNC_HasOutParms"},
     {"timespan:FTimespan"}},
    {"NativeEventConst",
     "UFUNCTION(BlueprintNativeEvent, BlueprintCallable, BlueprintPure) bool CanWalljump() const;",
     EFunctionKind::NativeEvent,
     {"FUNC_Native", "FUNC_Event", "FUNC_BlueprintEvent", "FUNC_Public", "FUNC_BlueprintCallable", "FUNC_BlueprintPure",
      "FUNC_Const"},
     {"ReturnValue:bool"}},
    {"NativeEventVoid",
     "UFUNCTION(BlueprintNativeEvent) void OnReload();",
     EFunctionKind::NativeEvent,
     {"FUNC_Native", "FUNC_Event", "FUNC_BlueprintEvent", "FUNC_Public"},
     {}},
    {"ServerCall",
     "UFUNCTION(Server, Reliable, WithValidation) void AddMeshRotation_Server(FRotator DeltaRotation);",
     EFunctionKind::NetServer,
     {"FUNC_Native", "FUNC_Event", "FUNC_Net", "FUNC_NetReliable", "FUNC_NetServer", "FUNC_NetValidate", "FUNC_Public"},
     {"DeltaRotation:FRotator"}},
    {"ServerCallIntegers",
     "UFUNCTION(reliable, server, WithValidation) void ServerRoundTime(int32 minutes, int32 seconds);",
     EFunctionKind::NetServer,
     {"FUNC_Native", "FUNC_Event", "FUNC_Net", "FUNC_NetReliable", "FUNC_NetServer", "FUNC_NetValidate", "FUNC_Public"},
     {"minutes:int32", "seconds:int32"}},
    {"ClientCall",
     "UFUNCTION(Client, Reliable) void BeginReload_Client();",
     EFunctionKind::NetClient,
     {"FUNC_Native", "FUNC_Event", "FUNC_Net", "FUNC_NetReliable", "FUNC_NetClient", "FUNC_Public"},
     {}},
    {"UnreliableMulticast",
     "UFUNCTION(NetMulticast, Unreliable) void Fire_Multicast(FRotator Direction);",
     EFunctionKind::NetMulticast,
     {"FUNC_Native", "FUNC_Event", "FUNC_Net", "FUNC_NetMulticast", "FUNC_Public"},
     {"Direction:FRotator"}},
    {"MulticastWithConstRef",
     "UFUNCTION(NetMulticast, Reliable) void Announce(const FString& Text);",
     EFunctionKind::NetMulticast,
     {"FUNC_Native", "FUNC_Event", "FUNC_Net", "FUNC_NetReliable", "FUNC_NetMulticast", "FUNC_Public",
      "FUNC_HasOutParms"},
     {"Text:FString"}},
    {"ExecImplementable",
     "UFUNCTION(Exec, BlueprintImplementableEvent) void TestCommand();",
     EFunctionKind::ImplementableEvent,
     {"FUNC_Event", "FUNC_BlueprintEvent", "FUNC_Exec", "FUNC_Public"},
     {}},
    {"ExecVirtualCallable",
     "UFUNCTION(Exec, BlueprintCallable) virtual void RoundTime(int32 minutes, int32 seconds);",
     EFunctionKind::Native,
     {"FUNC_Native", "FUNC_Exec", "FUNC_BlueprintCallable", "FUNC_Public"},
     {"minutes:int32", "seconds:int32"}},
    {"OutParameter",
     "UFUNCTION(BlueprintCallable) bool WalljumpTest(FHitResult& OutHit);",
     EFunctionKind::Native,
     {"FUNC_Final", "FUNC_Native", "FUNC_Public", "FUNC_BlueprintCallable", "FUNC_HasOutParms"},
     {"OutHit:FHitResult", "ReturnValue:bool"}},
    {"AuthorityOnlyConstRef",
     "UFUNCTION(BlueprintCallable, BlueprintAuthorityOnly) void PrintKillEvent(const FTelemetryKillEvent& Event);",
     EFunctionKind::Native,
     {"FUNC_Final", "FUNC_Native", "FUNC_Public", "FUNC_BlueprintCallable", "FUNC_BlueprintAuthorityOnly",
      "FUNC_HasOutParms"},
     {"Event:FTelemetryKillEvent"}},
    {"StaticWithDefault",
     "UFUNCTION(BlueprintCallable) static int32 Twice(int32 Value = 2);",
     EFunctionKind::Native,
     {"FUNC_Final", "FUNC_Native", "FUNC_Public", "FUNC_BlueprintCallable", "FUNC_Static", "FUNC_HasDefaults"},
     {"Value:int32", "ReturnValue:int32"}},
    {"ArrayInAndOut",
     "UFUNCTION(BlueprintCallable) TArray<FEntry> SortScoreboardByKillDeathRatio(TArray<FEntry> Scoreboard);",
     EFunctionKind::Native,
     {"FUNC_Final", "FUNC_Native", "FUNC_Public", "FUNC_BlueprintCallable"},
     {"Scoreboard:TArray<FEntry>", "ReturnValue:TArray<FEntry>"}},
    {"ObjectPointers",
     "UFUNCTION(BlueprintCallable) class AActor* Pick(UObject* Context, const AActor* Hint = nullptr);",
     EFunctionKind::Native,
     {"FUNC_Final", "FUNC_Native", "FUNC_Public", "FUNC_BlueprintCallable", "FUNC_HasDefaults"},
     {"Context:UObject*", "Hint:AActor*", "ReturnValue:AActor*"}},
    {"InlineBody",
     "UFUNCTION(BlueprintCallable) int32 GetAmmo() const { return 3; }",
     EFunctionKind::Native,
     {"FUNC_Final", "FUNC_Native", "FUNC_Public", "FUNC_BlueprintCallable", "FUNC_Const"},
     {"ReturnValue:int32"}},
    {"VirtualOverride",
     "UFUNCTION(BlueprintCallable) virtual void SetPlayerName(const FString& Name) override;",
     EFunctionKind::Native,
     {"FUNC_Native", "FUNC_Public", "FUNC_BlueprintCallable", "FUNC_HasOutParms"},
     {"Name:FString"}},
    {"VoidParameterList",
     "UFUNCTION() void Cycle(void);",
     EFunctionKind::Native,
     {"FUNC_Final", "FUNC_Native", "FUNC_Public"},
     {}},
    {"UParamRef",
     "UFUNCTION(BlueprintCallable) void Fill(UPARAM(ref) TArray<int32>& Items);",
     EFunctionKind::Native,
     {"FUNC_Final", "FUNC_Native", "FUNC_Public", "FUNC_BlueprintCallable", "FUNC_HasOutParms"},
     {"Items:TArray<int32>"}},
};

// The lambda replaces GoogleTest's default numeric suffix with the row's Name, so a failing row
// can be found, or filtered for, by that name.
INSTANTIATE_TEST_SUITE_P(Forms, FunctionFormTest, testing::ValuesIn(FunctionForms),
                         [](const testing::TestParamInfo<FFunctionCase>& Info) { return Info.param.Name; });

struct FParamFlagCase
{
    const char* Name;
    // Only the text between the parentheses; the test builds the function Take around it.
    const char* Parameter;
    std::set<std::string> Flags;
    // Expected source text of the default argument, or "" when the parameter has none.
    const char* Default;
};

class ParameterFlagTest : public testing::TestWithParam<FParamFlagCase>
{
};

TEST_P(ParameterFlagTest, FlagsByPassingMode)
{
    const FParamFlagCase& Case = GetParam();
    // Kept in a named local because Param below refers into its Params vector and would dangle if
    // the model were a temporary.
    const FFunctionModel Function =
        ParseOneFunction(std::string("UFUNCTION(BlueprintCallable) void Take(") + Case.Parameter + ");");
    const FPropertyModel& Param = Function.Params.at(0);
    EXPECT_EQ(Param.Flags, Case.Flags);
    EXPECT_EQ(Param.DefaultValue, Case.Default);
}

// A reference sets CPF_ReferenceParm and CPF_OutParm together, and const adds CPF_ConstParm
// whether it stands before or after the type. A pointer counts as passed by value and gets
// CPF_Parm alone. DefaultCall has a comma inside a string inside nested parentheses: it must
// neither end the parameter nor be lost from the default, which comes back as FName(TEXT("a,b")).
const FParamFlagCase ParamFlags[] = {
    {"ByValue", "float Value", {"CPF_Parm"}, ""},
    {"ConstValue", "const int32 Value", {"CPF_Parm", "CPF_ConstParm"}, ""},
    {"ConstReference", "const FString& Name", {"CPF_Parm", "CPF_ConstParm", "CPF_ReferenceParm", "CPF_OutParm"}, ""},
    {"EastConstReference",
     "FString const& Name",
     {"CPF_Parm", "CPF_ConstParm", "CPF_ReferenceParm", "CPF_OutParm"},
     ""},
    {"OutReference", "FHitResult& OutHit", {"CPF_Parm", "CPF_ReferenceParm", "CPF_OutParm"}, ""},
    {"Pointer", "class UWorld* World", {"CPF_Parm"}, ""},
    {"DefaultNumber", "int32 Count = 0", {"CPF_Parm"}, "0"},
    {"DefaultCall", "FName Socket = FName(TEXT(\"a,b\"))", {"CPF_Parm"}, "FName(TEXT(\"a,b\"))"},
};

INSTANTIATE_TEST_SUITE_P(Parameters, ParameterFlagTest, testing::ValuesIn(ParamFlags),
                         [](const testing::TestParamInfo<FParamFlagCase>& Info) { return Info.param.Name; });

// For DemoPlay(FString InName) returning bool, Params holds InName at index 0 and the synthetic
// ReturnValue at index 1, so code that walks Params meets the result after the real arguments.
TEST(FunctionResult, IsTheLastParameterNamedReturnValue)
{
    const FFunctionModel Function = ParseOneFunction("UFUNCTION(BlueprintCallable) bool DemoPlay(FString InName);");
    // ASSERT leaves the test at once, so the indexing and the pointer access further down are not
    // reached when the count or the pointer is wrong.
    ASSERT_EQ(Function.Params.size(), 2u);
    const FPropertyModel* Result = Function.ReturnParam();
    ASSERT_NE(Result, nullptr);
    EXPECT_EQ(Result->Name, "ReturnValue");
    // The extra parentheses are needed: the preprocessor does not treat braces as grouping, so the
    // commas in the list would otherwise split the macro arguments. The result carries CPF_OutParm
    // without CPF_ReferenceParm, unlike a reference parameter.
    EXPECT_EQ(Result->Flags, (std::set<std::string>{"CPF_Parm", "CPF_OutParm", "CPF_ReturnParm"}));
    EXPECT_EQ(Function.Params[0].Name, "InName");
}

TEST(FunctionLines, RecordTheLineOfTheName)
{
    // The macro, the return type and the name stand on separate lines to tell their positions
    // apart. SetHealth is on the seventh line of this literal and is expected as 8, one more than
    // its place in the text; adding or removing a line above it shifts the expected number.
    const FClassModel Class =
        ParseTestHeader("UCLASS()\nclass AFoo : public AActor\n{\n    GENERATED_BODY()\n"
                        "    UFUNCTION(BlueprintCallable)\n    void\n    SetHealth(float Value);\n"
                        "};\n")
            .Classes.at(0);
    EXPECT_EQ(FindFunction(Class, "SetHealth").Line, 8);
}

struct FEnumCase
{
    const char* Name;
    const char* Source;
    EEnumForm Form;
    // Expected type after the colon, or "" when the enum names none, as in NoUnderlyingType.
    const char* Underlying;
    std::vector<std::string> Reflected; // "Name=ValueText"
};

class EnumFormTest : public testing::TestWithParam<FEnumCase>
{
};

TEST_P(EnumFormTest, ReadsEnumerators)
{
    const FEnumCase& Case = GetParam();
    const FHeaderModel Header = ParseTestHeader(Case.Source);
    // Stops the test before Enums[0] is read when nothing was parsed.
    ASSERT_EQ(Header.Enums.size(), 1u);
    const FEnumModel& Enum = Header.Enums[0];
    EXPECT_EQ(Enum.Form, Case.Form);
    EXPECT_EQ(Enum.UnderlyingType, Case.Underlying);
    std::vector<std::string> Reflected;
    for (const FEnumeratorModel& Enumerator : Enum.Enumerators)
    {
        // An enumerator without an explicit value has an empty ValueText, so its entry ends in a
        // bare "=", as in "ESide::Left=".
        Reflected.push_back(Enum.ReflectedEnumeratorName(Enumerator) + "=" + Enumerator.ValueText);
    }
    EXPECT_EQ(Reflected, Case.Reflected);
}

// Enumerators of an enum class are expected with the enum's name in front, those of a plain enum
// without it: EMask::A but NM_Client. Values stay source text and are not evaluated: 0x5 is kept
// as written, and (1 << 1) | 1 becomes (1<<1)|1 because the spaces between tokens are dropped.
// ByteEnumClass also covers a trailing comma, which must not add a fourth enumerator.
const FEnumCase EnumForms[] = {
    {"ByteEnumClass",
     "UENUM(BlueprintType) enum class EWeaponFireMode : uint8 { SemiAuto UMETA(DisplayName=\"Semi\"), FullAuto, "
     "ChargeFire, };",
     EEnumForm::EnumClass,
     "uint8",
     {"EWeaponFireMode::SemiAuto=", "EWeaponFireMode::FullAuto=", "EWeaponFireMode::ChargeFire="}},
    {"IntEnumClassWithValues",
     "UENUM() enum class FTelemetryEventType : int32 { TET_Kill = 0, TET_Damage = 1 UMETA(Hidden), TET_Poll = 0x5 };",
     EEnumForm::EnumClass,
     "int32",
     {"FTelemetryEventType::TET_Kill=0", "FTelemetryEventType::TET_Damage=1", "FTelemetryEventType::TET_Poll=0x5"}},
    {"Plain",
     "UENUM() enum ENetMode : int32 { NM_Standalone, NM_Client = -1 };",
     EEnumForm::Regular,
     "int32",
     {"NM_Standalone=", "NM_Client=-1"}},
    {"ExpressionValue",
     "UENUM() enum class EMask : uint8 { A = 1 << 0, B = (1 << 1) | 1 };",
     EEnumForm::EnumClass,
     "uint8",
     {"EMask::A=1<<0", "EMask::B=(1<<1)|1"}},
    {"NoUnderlyingType",
     "UENUM() enum class ESide { Left, Right };",
     EEnumForm::EnumClass,
     "",
     {"ESide::Left=", "ESide::Right="}},
};

INSTANTIATE_TEST_SUITE_P(Forms, EnumFormTest, testing::ValuesIn(EnumForms),
                         [](const testing::TestParamInfo<FEnumCase>& Info) { return Info.param.Name; });

TEST(EnumMetadata, KeepsUMetaAndFlags)
{
    const FEnumModel Enum =
        ParseTestHeader("UENUM(BlueprintType, Flags) enum class EBits : uint8 { A = 1 UMETA(DisplayName=\"First\") };")
            .Enums.at(0);
    EXPECT_TRUE(Enum.bFlags);
    // Comparing the whole metadata shows that the enumerator carries its own UMETA pair, with the
    // quotes removed, and nothing from the BlueprintType and Flags specifiers of the enum.
    const FMetaData Expected = {{"DisplayName", "First"}};
    EXPECT_EQ(Enum.Enumerators.at(0).Meta, Expected);
}

struct FDelegateCase
{
    const char* Name;
    const char* Source;
    const char* CppName;
    // Name of the signature function: the delegate's name without its leading F, followed by
    // __DelegateSignature.
    const char* Signature;
    std::vector<std::string> Params;
    std::set<std::string> Flags;
};

class DelegateFormTest : public testing::TestWithParam<FDelegateCase>
{
};

TEST_P(DelegateFormTest, ReadsSignature)
{
    const FDelegateCase& Case = GetParam();
    const FHeaderModel Header = ParseTestHeader(Case.Source);
    ASSERT_EQ(Header.Delegates.size(), 1u);
    const FDelegateModel& Delegate = Header.Delegates[0];
    EXPECT_EQ(Delegate.CppName, Case.CppName);
    EXPECT_EQ(Delegate.Signature.Name, Case.Signature);
    EXPECT_EQ(Delegate.Signature.Kind, EFunctionKind::DelegateSignature);
    // Holds for the whole table, since its rows use only the single-cast DECLARE_DYNAMIC_DELEGATE
    // macros; a multicast row would need its own expected value.
    EXPECT_FALSE(Delegate.bMulticast);
    std::vector<std::string> Params;
    for (const FPropertyModel& Param : Delegate.Signature.Params)
    {
        Params.push_back(Param.Name + ":" + Param.Type.CppType);
    }
    EXPECT_EQ(Params, Case.Params);
    EXPECT_EQ(Delegate.Signature.Flags, Case.Flags);
}

// The macros list the return type first, but the model puts it last: RetVal_OneParam(bool,
// FFilter, int32, Value) gives Value:int32, then ReturnValue:bool. Parameters arrive as
// alternating type and name arguments. Just one F is removed from the name, so FFilter becomes
// Filter. RetValLowerCaseName has no semicolon after the macro and must still parse. As with
// functions, a const reference sets FUNC_HasOutParms.
const FDelegateCase DelegateForms[] = {
    {"RetVal",
     "DECLARE_DYNAMIC_DELEGATE_RetVal(FString, FTelemetryFStringDynamicDelegate);",
     "FTelemetryFStringDynamicDelegate",
     "TelemetryFStringDynamicDelegate__DelegateSignature",
     {"ReturnValue:FString"},
     {"FUNC_Public", "FUNC_Delegate"}},
    {"RetValLowerCaseName",
     "DECLARE_DYNAMIC_DELEGATE_RetVal(float, FTelemetryfloatDynamicDelegate)",
     "FTelemetryfloatDynamicDelegate",
     "TelemetryfloatDynamicDelegate__DelegateSignature",
     {"ReturnValue:float"},
     {"FUNC_Public", "FUNC_Delegate"}},
    {"NoParams",
     "DECLARE_DYNAMIC_DELEGATE(FOnDone);",
     "FOnDone",
     "OnDone__DelegateSignature",
     {},
     {"FUNC_Public", "FUNC_Delegate"}},
    {"TwoParams",
     "DECLARE_DYNAMIC_DELEGATE_TwoParams(FOnHit, AActor*, Other, const FHitResult&, Hit);",
     "FOnHit",
     "OnHit__DelegateSignature",
     {"Other:AActor*", "Hit:FHitResult"},
     {"FUNC_Public", "FUNC_Delegate", "FUNC_HasOutParms"}},
    {"RetValOneParam",
     "DECLARE_DYNAMIC_DELEGATE_RetVal_OneParam(bool, FFilter, int32, Value);",
     "FFilter",
     "Filter__DelegateSignature",
     {"Value:int32", "ReturnValue:bool"},
     {"FUNC_Public", "FUNC_Delegate"}},
};

INSTANTIATE_TEST_SUITE_P(Forms, DelegateFormTest, testing::ValuesIn(DelegateForms),
                         [](const testing::TestParamInfo<FDelegateCase>& Info) { return Info.param.Name; });

} // namespace
} // namespace KestovarHeaderTool
