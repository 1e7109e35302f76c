/*
 * Feeds malformed headers to the parser and checks that each is refused with the right file, line
 * and message. Most cases are rows in six tables, grouped by the kind of mistake, and all six run
 * through the single test body of MalformedHeaderTest, which gets the error from ParseError. The
 * tests at the end call ParseModule directly, because they need their own header paths, several
 * headers, or a header without its generated include. There the error is caught in the test, and a
 * FAIL() behind the call catches input that was wrongly accepted.
 */
#include "ParserTestHelpers.h"

#include <gtest/gtest.h>

namespace KestovarHeaderTool
{
namespace
{

struct FErrorCase
{
    const char* Name;
    // The header text without the generated include, which the helper supplies. Rows about a
    // single member build it with IN_CLASS, which works by joining adjacent string literals, so
    // its argument must be a literal too.
    const char* Body;
    // Counted from 1 within Body. With IN_CLASS the first member line is 3, and a \n inside the
    // members moves on to 4.
    int Line;
    // A fragment that must occur somewhere in the message, so a row can quote just the part that
    // sets its error apart.
    const char* Message;
};

class MalformedHeaderTest : public testing::TestWithParam<FErrorCase>
{
};

// Checking the line as well as the text matters: a header can break several rules at once, and the
// right message at the wrong place would send an editor to the wrong declaration.
TEST_P(MalformedHeaderTest, FailsWithFileLineAndMessage)
{
    const FErrorCase& Case = GetParam();
    const FHeaderToolError Error = ParseError(Case.Body);
    ASSERT_NE(Error.Line, 0) << "accepted:\n" << Case.Body;
    EXPECT_EQ(Error.File, "Test.h");
    EXPECT_EQ(Error.Line, Case.Line) << Error.Message;
    EXPECT_NE(Error.Message.find(Case.Message), std::string::npos) << Error.Message;
}

// A class wrapper whose body line is line 3.
#define IN_CLASS(Members) "UCLASS()\nclass AFoo : public AActor {\n" Members "\nGENERATED_BODY()\n};\n"

const FErrorCase Specifiers[] = {
    {"UnknownClassSpecifier", "UCLASS(Abstract,\n  Bogus)\nclass UFoo : public UObject { GENERATED_BODY() };", 2,
     "unknown class specifier 'Bogus'"},
    {"UnknownStructSpecifier", "USTRUCT(Shiny)\nstruct FFoo { GENERATED_BODY() };", 1,
     "unknown structure specifier 'Shiny'"},
    {"UnknownEnumSpecifier", "UENUM(Sparkly)\nenum class EFoo : uint8 { A };", 1,
     "unknown enumeration specifier 'Sparkly'"},
    {"UnknownPropertySpecifier", IN_CLASS("UPROPERTY(EditAnywhere, Replicatd) int32 X;"), 3,
     "unknown property specifier 'Replicatd'"},
    {"UnknownFunctionSpecifier", IN_CLASS("UFUNCTION(BlueprintCalable) void F();"), 3,
     "unknown function specifier 'BlueprintCalable'"},
    {"UnknownParameterSpecifier", IN_CLASS("UFUNCTION() void F(UPARAM(weird) int32 X);"), 3,
     "unknown parameter specifier 'weird'"},
    {"SpecifierTakesNoValue", IN_CLASS("UPROPERTY(Transient=true) int32 X;"), 3, "'Transient' takes no value"},
    {"SpecifierNeedsValue", IN_CLASS("UPROPERTY(ReplicatedUsing) int32 X;"), 3, "'ReplicatedUsing' needs a value"},
    {"ConfigNeedsSection", "UCLASS(Config)\nclass UFoo : public UObject { GENERATED_BODY() };", 1,
     "'Config' needs a value"},
    {"MetaNeedsList", IN_CLASS("UPROPERTY(meta=ExposeOnSpawn) int32 X;"), 3, "meta needs a list"},
    {"UnclosedSpecifierList", "UCLASS(Abstract", 1, "specifier list is never closed"},
    {"TwoEditSpecifiers", IN_CLASS("UPROPERTY(EditAnywhere, VisibleAnywhere) int32 X;"), 3,
     "more than one Edit/Visible specifier"},
    {"ReadOnlyAndReadWrite", IN_CLASS("UPROPERTY(BlueprintReadOnly, BlueprintReadWrite) int32 X;"), 3,
     "both BlueprintReadOnly and BlueprintReadWrite"},
    {"ReplicatedStructMember", "USTRUCT()\nstruct FFoo {\nGENERATED_BODY()\nUPROPERTY(Replicated) int32 X;\n};", 4,
     "not allowed on a structure member"},
    {"NotReplicatedInClass", IN_CLASS("UPROPERTY(NotReplicated) int32 X;"), 3,
     "NotReplicated is only allowed on structure members"},
};

const FErrorCase PropertyTypes[] = {
    {"StdString", IN_CLASS("UPROPERTY() std::string Name;"), 3, "cannot reflect type 'std::string'"},
    {"PlainInt", IN_CLASS("UPROPERTY() int Count;"), 3, "use int32 instead"},
    {"UnsignedInt", IN_CLASS("UPROPERTY() unsigned int Count;"), 3, "use uint32 instead"},
    {"Map", IN_CLASS("UPROPERTY() TMap<FString, int32> Scores;"), 3, "cannot reflect type 'TMap<FString, int32>'"},
    {"NestedArray", IN_CLASS("UPROPERTY() TArray<TArray<int32>> Grid;"), 3, "containers of containers"},
    {"FloatPointer", IN_CLASS("UPROPERTY() float* Value;"), 3, "only pointers to objects"},
    {"DoublePointer", IN_CLASS("UPROPERTY() UObject** Value;"), 3, "pointers to pointers"},
    {"ObjectByValue", IN_CLASS("UPROPERTY() UObject Value;"), 3, "objects are reflected by pointer"},
    {"SubclassOfStruct", IN_CLASS("UPROPERTY() TSubclassOf<FVector> Value;"), 3, "TSubclassOf takes a class name"},
    {"EnumAsByteOfStruct", IN_CLASS("UPROPERTY() TEnumAsByte<FVector> Value;"), 3, "TEnumAsByte takes an enumeration"},
    {"PlainEnumUnwrapped", "UENUM() enum ELegacy : uint8 { A };\n" IN_CLASS("UPROPERTY() ELegacy Value;"), 4,
     "stored as TEnumAsByte<ELegacy>"},
    {"UnprefixedType", IN_CLASS("UPROPERTY() Widget Value;"), 3, "it is not a reflected type"},
    {"SmallInteger", IN_CLASS("UPROPERTY() int16 Value;"), 3,
     "cannot reflect type 'int16' of property 'Value': use int32"},
    {"UnsignedWide", IN_CLASS("UPROPERTY() uint64 Value;"), 3, "use int64 instead"},
    {"Text", IN_CLASS("UPROPERTY() FText Value;"), 3, "cannot reflect type 'FText' of property 'Value': use FString"},
    {"QualifiedName", IN_CLASS("UPROPERTY() ENetRole::Type Value;"), 3, "qualified names are not reflected"},
    {"FixedArray", IN_CLASS("UPROPERTY() int32 Values[3];"), 3, "fixed-size array property 'Values'"},
    {"BitField", IN_CLASS("UPROPERTY() uint8 bFlag : 1;"), 3, "bit-field property 'bFlag'"},
    {"ConstMember", IN_CLASS("UPROPERTY() const int32 Value = 1;"), 3, "const members cannot be reflected"},
    {"StaticMember", IN_CLASS("UPROPERTY() static int32 Value;"), 3, "static members cannot be reflected"},
    {"ReferenceMember", IN_CLASS("UPROPERTY() FString& Value;"), 3, "reference members cannot be reflected"},
    {"TwoVariables", IN_CLASS("UPROPERTY() int32 A, B;"), 3, "one variable per UPROPERTY"},
    {"UnreflectableParameter", IN_CLASS("UFUNCTION() void F(\nsize_t Count);"), 4,
     "parameter 'Count' of 'F': use int64 instead"},
    {"UnreflectableResult", IN_CLASS("UFUNCTION() char* F();"), 3, "cannot reflect type 'char*' of the result of 'F'"},
    {"ReferenceResult", IN_CLASS("UFUNCTION() FString& F();"), 3, "cannot return a reference"},
};

const FErrorCase Functions[] = {
    {"ServerWithoutValidation", IN_CLASS("UFUNCTION(Server, Reliable) void ServerGod();"), 3,
     "server call 'ServerGod' must be declared WithValidation"},
    {"RemoteNotVoid", IN_CLASS("UFUNCTION(Client, Reliable) bool Ask();"), 3, "remote call 'Ask' must return void"},
    {"RemoteOutParameter", IN_CLASS("UFUNCTION(NetMulticast, Reliable) void Hit(FHitResult& Out);"), 3,
     "cannot have out parameters: 'Out' is a non-const reference"},
    {"RemoteWithoutReliability", IN_CLASS("UFUNCTION(NetMulticast) void Ping();"), 3,
     "must be declared Reliable or Unreliable"},
    {"ReliableAndUnreliable", IN_CLASS("UFUNCTION(Client, Reliable, Unreliable) void Ping();"), 3,
     "both Reliable and Unreliable"},
    {"ReliableOnLocalFunction", IN_CLASS("UFUNCTION(BlueprintCallable, Reliable) void Ping();"), 3,
     "only allowed on remote calls"},
    {"ValidationOnLocalFunction", IN_CLASS("UFUNCTION(BlueprintCallable, WithValidation) void Ping();"), 3,
     "WithValidation is only allowed on remote calls"},
    {"TwoKinds", IN_CLASS("UFUNCTION(Server, Client, Reliable, WithValidation) void Ping();"), 3,
     "cannot be both Server and Client"},
    {"EventAndRemote", IN_CLASS("UFUNCTION(BlueprintNativeEvent, NetMulticast, Reliable) void Ping();"), 3,
     "cannot be both BlueprintNativeEvent and NetMulticast"},
    {"VirtualImplementableEvent", IN_CLASS("UFUNCTION(BlueprintImplementableEvent) virtual void OnUse();"), 3,
     "BlueprintImplementableEvent 'OnUse' must not be virtual"},
    {"VirtualNativeEvent", IN_CLASS("UFUNCTION(BlueprintNativeEvent) virtual bool CanShoot();"), 3,
     "BlueprintNativeEvent 'CanShoot' must not be virtual"},
    {"EventWithBody", IN_CLASS("UFUNCTION(BlueprintImplementableEvent) void OnUse() {}"), 3,
     "defined by the generated code"},
    {"StaticEvent", IN_CLASS("UFUNCTION(BlueprintImplementableEvent) static void OnUse();"), 3,
     "static function 'OnUse' cannot be an event"},
    {"PureWithoutResult", IN_CLASS("UFUNCTION(BlueprintPure) void Nothing();"), 3,
     "must return a value or have an out parameter"},
    {"PureVirtual", IN_CLASS("UFUNCTION() virtual void F() = 0;"), 3, "cannot be pure virtual"},
    {"UnnamedParameter", IN_CLASS("UFUNCTION() void F(int32);"), 3, "parameter 1 of 'F' needs a name"},
    {"DuplicateParameter", IN_CLASS("UFUNCTION() void F(int32 A,\n float A);"), 4, "duplicate parameter name 'A'"},
    {"ParameterNamedLikeTheResult", IN_CLASS("UFUNCTION() bool F(int32 ReturnValue);"), 3,
     "parameter name 'ReturnValue' of 'F' is reserved"},
    {"ParameterWithGeneratedName", IN_CLASS("UFUNCTION(BlueprintImplementableEvent) void F(int32 Z_Parms);"), 3,
     "parameter name 'Z_Parms' of 'F' is reserved"},
    {"LegacyBodyAndDeclaredConstructor",
     "UCLASS()\nclass UFoo : public UObject {\nGENERATED_UCLASS_BODY()\nUFoo(const FObjectInitializer& O);\n};", 4,
     "GENERATED_UCLASS_BODY() already declares the constructor of 'UFoo'"},
    {"FunctionInStruct", "USTRUCT()\nstruct FFoo {\nGENERATED_BODY()\nUFUNCTION() void F();\n};", 4,
     "UFUNCTION is not allowed in structure 'FFoo'"},
    {"UFunctionFollowedByVariable", IN_CLASS("UFUNCTION() int32 Count;"), 3,
     "must be followed by a function declaration, not the variable 'Count'"},
    {"UPropertyFollowedByFunction", IN_CLASS("UPROPERTY()\nvoid Tick(float DeltaSeconds);"), 4,
     "UPROPERTY must be followed by a variable, not a function"},
    {"UPropertyFollowedByVirtual", IN_CLASS("UPROPERTY() virtual void Tick();"), 3, "not a function"},
    {"UPropertyFollowedByMacro", IN_CLASS("UPROPERTY()\nUFUNCTION() void F();"), 4,
     "UPROPERTY must be followed by a variable declaration"},
    {"UPropertyAtEndOfClass", "UCLASS()\nclass AFoo : public AActor {\nGENERATED_BODY()\nUPROPERTY()\n};", 4,
     "UPROPERTY must be followed by a variable declaration"},
};

const FErrorCase Structure[] = {
    {"MissingGeneratedBody", "UCLASS()\nclass UFoo : public UObject\n{\n    UPROPERTY() int32 X;\n};", 2,
     "needs GENERATED_BODY()"},
    {"StructMissingGeneratedBody", "USTRUCT()\nstruct FFoo { UPROPERTY() int32 X; };", 2, "needs GENERATED_BODY()"},
    {"NoExportWithGeneratedBody", "USTRUCT(noexport)\nstruct FFoo {\nGENERATED_BODY()\n};", 3,
     "noexport structure mirrors"},
    {"TwoGeneratedBodies", "UCLASS()\nclass UFoo : public UObject {\nGENERATED_BODY()\nGENERATED_BODY()\n};", 4,
     "already has a generated body at line"},
    {"GeneratedBodyInPlainClass", "class FPlain\n{\n    GENERATED_BODY()\n};", 3,
     "GENERATED_BODY is only allowed inside a class declared with UCLASS"},
    {"GeneratedBodyAtFileScope", "\nGENERATED_BODY()\n", 2, "GENERATED_BODY is only allowed inside"},
    {"UPropertyAtFileScope", "UPROPERTY()\nint32 GlobalValue;", 1, "UPROPERTY is only allowed inside"},
    {"UPropertyInPlainStruct", "struct FPlain {\n  UPROPERTY() int32 X;\n};", 2, "UPROPERTY is only allowed inside"},
    {"LegacyStructBodyInClass", "UCLASS()\nclass UFoo : public UObject {\nGENERATED_USTRUCT_BODY()\n};", 3,
     "GENERATED_USTRUCT_BODY belongs in a structure"},
    {"NestedReflectedType", IN_CLASS("USTRUCT() struct FInner { GENERATED_BODY() };"), 3, "cannot be nested"},
    {"ReflectedTypeInNamespace", "namespace Game {\nUCLASS() class UFoo : public UObject { GENERATED_BODY() };\n}", 2,
     "must be declared at global scope"},
    {"UInterface", "UINTERFACE()\nclass UFooInterface : public UInterface { GENERATED_BODY() };", 1,
     "UINTERFACE is not supported"},
    {"ForwardDeclaration", "UCLASS()\nclass UFoo;", 2, "not a forward declaration"},
    {"NoParent", "UCLASS()\nclass UFoo {\nGENERATED_BODY()\n};", 2, "must derive from a reflected class"},
    {"PrivateInheritance", "UCLASS()\nclass UFoo : private UObject { GENERATED_BODY() };", 2, "must derive publicly"},
    {"UClassOnStruct", "UCLASS()\nstruct UFoo : public UObject { GENERATED_BODY() };", 2,
     "UCLASS must be followed by a class definition"},
    {"NamespacedEnum", "UENUM()\nnamespace EOld { enum Type { A }; }", 2, "namespaced enumerations are not supported"},
    {"BadUnderlyingType", "UENUM()\nenum class EFoo : char { A };", 2, "underlying type 'char'"},
    {"PlainEnumWithoutType", "UENUM()\nenum ENetRole { ROLE_None };", 2,
     "plain enumeration 'ENetRole' needs a fixed underlying type"},
    {"WithinUnknownUnprefixed", "UCLASS(Within=Engine)\nclass UFoo : public UObject { GENERATED_BODY() };", 2,
     "Within=Engine of class 'UFoo' names no class of this module: write the class with its prefix"},
    {"WithinStruct",
     "USTRUCT() struct FBar { GENERATED_BODY() };\nUCLASS(Within=FBar)\nclass UFoo : public UObject { "
     "GENERATED_BODY() };",
     3, "does not name a class"},
    {"DuplicateEnumerator", "UENUM()\nenum class EFoo : uint8 {\n A,\n B,\n A\n};", 5, "duplicate enumerator 'A'"},
    {"EnumeratorWithoutValue", "UENUM()\nenum class EFoo : uint8 { A = , B };", 2, "needs a value after '='"},
};

const FErrorCase Naming[] = {
    {"ObjectNamedAsActor", "UCLASS()\nclass AFoo : public UObject { GENERATED_BODY() };", 2,
     "must begin with U because its parent 'UObject' is not an actor"},
    {"ActorNamedAsObject", "UCLASS()\nclass UFoo : public AActor { GENERATED_BODY() };", 2,
     "must begin with A because its parent 'AActor' is an actor"},
    {"NoPrefix", "UCLASS()\nclass Foo : public UObject { GENERATED_BODY() };", 2,
     "must begin with A (actors) or U (other objects)"},
    {"DeprecatedWithoutPrefix", "UCLASS(Deprecated)\nclass UOld : public UObject { GENERATED_BODY() };", 2,
     "must be named with the prefix 'UDEPRECATED_'"},
    {"PrefixWithoutDeprecated", "UCLASS()\nclass UDEPRECATED_Old : public UObject { GENERATED_BODY() };", 2,
     "lacks the Deprecated specifier"},
    {"StructWithoutF", "USTRUCT()\nstruct SFoo { GENERATED_BODY() };", 2, "must begin with F"},
    {"DelegateWithoutF", "DECLARE_DYNAMIC_DELEGATE(OnDone);", 1, "must begin with F"},
    {"DuplicateProperty", IN_CLASS("UPROPERTY() int32 X;\nUPROPERTY() float X;"), 4, "duplicate member name 'X'"},
    {"PropertyAndFunction", IN_CLASS("UPROPERTY() int32 Reload;\nUFUNCTION() void Reload();"), 4,
     "duplicate member name 'Reload'"},
    {"PropertyAndPlainField", IN_CLASS("int32 Ammo = 0;\nUPROPERTY() int32 Ammo;"), 4, "duplicate member name 'Ammo'"},
    {"OverloadedFunction", IN_CLASS("void Fire(int32 Mode);\nUFUNCTION() void Fire();"), 4,
     "reflected functions cannot be overloaded"},
    {"DuplicateTypeInModule",
     "UCLASS() class UFoo : public UObject { GENERATED_BODY() };\nUCLASS() class UFoo : public UObject { "
     "GENERATED_BODY() };",
     2, "'UFoo' is already declared at Test.h:2"},
    {"DuplicateReflectedName",
     "UCLASS() class UFoo : public UObject { GENERATED_BODY() };\nUSTRUCT() struct FFoo { GENERATED_BODY() };", 2,
     "reflected name \"Foo\" of 'FFoo' is already used in /Script/Test"},
    {"RepNotifyMissing",
     "UCLASS() class UBase : public UObject { GENERATED_BODY() };\nUCLASS() class UFoo : public UBase {\n"
     "GENERATED_BODY()\nUPROPERTY(ReplicatedUsing=OnRep_Gone) int32 X;\n};",
     4, "notification 'OnRep_Gone' of property 'X' is not a UFUNCTION of 'UFoo'"},
    {"RepNotifyNotReflected", IN_CLASS("void OnRep_X();\nUPROPERTY(ReplicatedUsing=OnRep_X) int32 X;"), 4,
     "must be declared with UFUNCTION"},
    {"RepNotifyWithResult", IN_CLASS("UFUNCTION() bool OnRep_X();\nUPROPERTY(ReplicatedUsing=OnRep_X) int32 X;"), 4,
     "must return void"},
    {"StructBaseIsClass",
     "UCLASS() class UFoo : public UObject { GENERATED_BODY() };\nUSTRUCT() struct FBar : public UFoo { "
     "GENERATED_BODY() };",
     2, "is not a reflected structure"},
};

const FErrorCase Syntax[] = {
    {"MissingSemicolonAfterProperty", IN_CLASS("UPROPERTY() int32 X\nUPROPERTY() int32 Y;"), 3,
     "missing ';' after property 'X'"},
    {"MissingSemicolonAfterInitialiser", IN_CLASS("UPROPERTY() int32 X = 3\n}"), 3, "missing ';' after property 'X'"},
    {"MissingSemicolonAfterFunction", IN_CLASS("UFUNCTION() void F()\nUPROPERTY() int32 Y;"), 3,
     "missing ';' after the declaration of function 'F'"},
    {"MissingSemicolonAfterPlainMember", IN_CLASS("int32 Plain\nUPROPERTY() int32 Y;"), 3,
     "missing ';' after the declaration that starts with 'int32'"},
    {"MissingSemicolonBeforeAccessLabel", IN_CLASS("int32 Plain\npublic:"), 3, "missing ';'"},
    {"MissingSemicolonAfterClass", "UCLASS()\nclass UFoo : public UObject {\nGENERATED_BODY()\n}\nint32 X;", 4,
     "missing ';' after the definition of 'UFoo'"},
    {"MissingSemicolonAfterEnum", "UENUM()\nenum class EFoo : uint8 { A }\nint32 X;", 3,
     "missing ';' after the definition of enumeration 'EFoo'"},
    {"ClassNeverClosed", "UCLASS()\nclass UFoo : public UObject {\nGENERATED_BODY()\nvoid F() {\n", 4,
     "never closed: unbalanced braces"},
    {"ReflectedClassNeverClosed", "UCLASS()\nclass UFoo : public UObject {\nGENERATED_BODY()\n", 2,
     "body of 'UFoo' is never closed"},
    {"StrayClosingBrace", "int32 F();\n}\n", 2, "'}' without a matching '{'"},
    {"NamespaceNeverClosed", "namespace A {\nint32 F();\n", 3, "namespace is never closed"},
    {"UnclosedFunctionBody", "void F()\n{\n  if (x) {\n", 2, "'{' is never closed"},
    {"EnumNeverClosed", "UENUM()\nenum class EFoo : uint8 { A,\n", 2, "is never closed"},
    {"UnterminatedString", IN_CLASS("FString S = \"open;"), 3, "string literal is never closed"},
    {"DelegateParamCount", "DECLARE_DYNAMIC_DELEGATE_OneParam(FOnX, int32, A,\n float, B);", 1,
     "takes 1 parameter, found more arguments"},
    {"DelegateMissingName", "DECLARE_DYNAMIC_DELEGATE_TwoParams(FOnX, int32, A, float);", 1,
     "expected ',' between the type and the name of parameter 2"},
    {"MulticastDelegate", "\nDECLARE_DYNAMIC_MULTICAST_DELEGATE(FOnX);", 2, "multicast delegates are not supported"},
    {"DelegateInClass", IN_CLASS("DECLARE_DYNAMIC_DELEGATE(FOnX);"), 3, "cannot be nested"},
};

// Shared by all six tables. GoogleTest accepts only letters, digits and underscores in these names
// and requires them to be unique within one instantiation, so two tables may reuse a name but one
// table may not.
std::string CaseName(const testing::TestParamInfo<FErrorCase>& Info)
{
    return Info.param.Name;
}

// The first argument becomes the prefix of the test names and must differ between instantiations
// of the same suite. A new table needs a line of its own here, or none of its rows will run.
INSTANTIATE_TEST_SUITE_P(Specifiers, MalformedHeaderTest, testing::ValuesIn(Specifiers), CaseName);
INSTANTIATE_TEST_SUITE_P(PropertyTypes, MalformedHeaderTest, testing::ValuesIn(PropertyTypes), CaseName);
INSTANTIATE_TEST_SUITE_P(Functions, MalformedHeaderTest, testing::ValuesIn(Functions), CaseName);
INSTANTIATE_TEST_SUITE_P(Structure, MalformedHeaderTest, testing::ValuesIn(Structure), CaseName);
INSTANTIATE_TEST_SUITE_P(Naming, MalformedHeaderTest, testing::ValuesIn(Naming), CaseName);
INSTANTIATE_TEST_SUITE_P(Syntax, MalformedHeaderTest, testing::ValuesIn(Syntax), CaseName);

// Bypasses the helper, which would add the very include whose absence is tested.
TEST(MalformedHeader, ReflectedTypesNeedTheirGeneratedInclude)
{
    try
    {
        ParseModule("Test", "/Script/Test",
                    {FHeaderSource{"Game/Weapon.h", "#include \"CoreMinimal.h\"\nUCLASS() class UFoo : public UObject "
                                                    "{ GENERATED_BODY() };"}});
        FAIL() << "accepted a header without its generated include";
    }
    catch (const FHeaderToolError& Error)
    {
        // Compares the complete text, so this also pins down the file:line: error: form that
        // FHeaderToolError builds.
        EXPECT_STREQ(Error.what(), "Game/Weapon.h:1: error: a header that declares reflected types must include "
                                   "\"Weapon.generated.h\" after its other includes");
    }
}

TEST(MalformedHeader, HeadersWithTheSameNameCollide)
{
    // Neither header declares a type, so the clash can come only from the file names. Both would
    // lead to the same Weapon.generated.h although their directories differ.
    const std::string Text = "#include \"Weapon.generated.h\"\n";
    try
    {
        ParseModule("Test", "/Script/Test", {FHeaderSource{"A/Weapon.h", Text}, FHeaderSource{"B/Weapon.h", Text}});
        FAIL() << "accepted two headers named Weapon.h";
    }
    catch (const FHeaderToolError& Error)
    {
        // The second header in the list gets the blame, and the message names the first, so the
        // outcome depends on the order in which the headers are passed.
        EXPECT_EQ(Error.File, "B/Weapon.h");
        EXPECT_NE(Error.Message.find("already used by A/Weapon.h"), std::string::npos) << Error.Message;
    }
}

TEST(MalformedHeader, DuplicateTypesAcrossHeadersReportTheSecond)
{
    try
    {
        ParseModule("Test", "/Script/Test",
                    {FHeaderSource{"A.h", "#include \"A.generated.h\"\nUENUM() enum class EMode : uint8 { X };"},
                     FHeaderSource{"B.h", "#include \"B.generated.h\"\n\nUENUM() enum class EMode : uint8 { Y };"}});
        FAIL() << "accepted EMode twice";
    }
    catch (const FHeaderToolError& Error)
    {
        // These are true line numbers of the headers, include line counted, because no helper adds
        // a line here.
        EXPECT_STREQ(Error.what(), "B.h:3: error: 'EMode' is already declared at A.h:2");
    }
}

} // namespace
} // namespace KestovarHeaderTool
