// What the header tool knows about one module after reading its headers: the reflected classes, structures,
// enumerations and dynamic delegates with their members, flags and source lines. The code generator works only
// from this model.
#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace KestovarHeaderTool
{

enum class EAccess
{
    Public,
    Protected,
    Private,
};

// Key/value pairs from meta=(...) and UMETA(...), in the order written; a bare key has an empty value.
using FMetaData = std::vector<std::pair<std::string, std::string>>;

// A type as spelled in the declaration, before the module's types are known.
struct FParsedType
{
    std::string Name; // "int32", "TArray", "UFoo", "EFoo::Type"
    std::vector<FParsedType> TemplateArgs;
    bool bConst = false;
    std::string ElaboratedKeyword; // "class", "struct" or "enum" when written in front of the name
    int PointerCount = 0;
    bool bReference = false;
    int Line = 0;

    // The value type without const or reference, as the generated code writes it.
    std::string ValueSpelling() const;
    // The full spelling without an elaborating keyword, for messages.
    std::string FullSpelling() const;
    // The spelling as declared, keyword included: generated declarations that precede the original one must
    // declare forward-referenced classes the same way it does.
    std::string DeclarationSpelling() const;
};

// The value types the object model's properties hold.
enum class EPropertyKind
{
    Bool,
    Byte,
    Int32,
    Int64,
    UInt32,
    Float,
    Double,
    String,
    Name,
    Enum,
    Struct,
    Object,
    WeakObject,
    Class,
    Array,
};

const char* PropertyKindName(EPropertyKind Kind);

// A type the reflection system can describe.
struct FPropertyType
{
    EPropertyKind Kind = EPropertyKind::Int32;
    std::string CppType;              // value type as written in generated code: "TArray<FScoreboardEntry>", "UFoo*"
    std::string TypeName;             // Enum, Struct: the C++ type; Object, WeakObject: the class; Class: "UClass"
    std::string MetaClassName;        // Class: the base every referenced class must derive from
    bool bEnumAsByte = false;         // Enum: held in a TEnumAsByte
    bool bWrapper = false;            // TSubclassOf or TWeakObjectPtr rather than a raw pointer
    std::vector<FPropertyType> Inner; // Array: the element type
};

struct FPropertyModel
{
    std::string Name;
    int Line = 0;
    EAccess Access = EAccess::Public;
    FParsedType DeclaredType;
    FPropertyType Type;
    std::set<std::string> Flags; // CPF_ names
    std::string RepNotifyFunc;
    std::string Category;
    std::string DefaultValue; // initialiser or default argument as written, empty when none
    FMetaData Meta;

    bool HasFlag(const std::string& Flag) const { return Flags.count(Flag) != 0; }
};

enum class EFunctionKind
{
    Native,             // a body the class writes: BlueprintCallable, Exec or reflected only
    ImplementableEvent, // no body; content implements it
    NativeEvent,        // default body in <Name>_Implementation
    NetServer,
    NetClient,
    NetMulticast,
    DelegateSignature,
};

struct FFunctionModel
{
    std::string Name;
    int Line = 0;
    EAccess Access = EAccess::Public;
    EFunctionKind Kind = EFunctionKind::Native;
    bool bVirtual = false;
    bool bStatic = false;
    bool bConst = false;
    bool bHasInlineBody = false;
    bool bReliable = false;
    bool bWithValidation = false;
    bool bExec = false;
    bool bBlueprintCallable = false;
    bool bBlueprintPure = false;
    bool bAuthorityOnly = false;
    std::vector<FPropertyModel> Params; // in declaration order; the result, if any, is last, named "ReturnValue"
    std::set<std::string> Flags;        // FUNC_ names
    std::string Category;
    FMetaData Meta;

    // Whether the class body declares the native halves itself; the generated body declares the missing ones.
    bool bDeclaresImplementation = false;
    bool bDeclaresValidate = false;

    bool HasFlag(const std::string& Flag) const { return Flags.count(Flag) != 0; }
    bool IsRemote() const
    {
        return Kind == EFunctionKind::NetServer || Kind == EFunctionKind::NetClient ||
               Kind == EFunctionKind::NetMulticast;
    }
    bool IsEvent() const { return Kind == EFunctionKind::ImplementableEvent || Kind == EFunctionKind::NativeEvent; }
    bool HasImplementation() const { return Kind == EFunctionKind::NativeEvent || IsRemote(); }
    const FPropertyModel* ReturnParam() const;
};

enum class EGeneratedBodyKind
{
    Body,       // GENERATED_BODY()
    UClassBody, // GENERATED_UCLASS_BODY(): members after it are public and the class gets the
                // object-initializer constructor declared for it
    UStructBody,
};

struct FClassModel
{
    std::string CppName; // "UDEPRECATED_WeaponBase"
    std::string Name;    // reflected: "WeaponBase"
    std::string ParentCppName;
    std::string ApiMacro;
    int Line = 0;
    int GeneratedBodyLine = 0;
    EGeneratedBodyKind GeneratedBodyKind = EGeneratedBodyKind::Body;
    EAccess AccessAtGeneratedBody = EAccess::Private;
    std::set<std::string> Flags; // CLASS_ names
    std::string ConfigName;
    std::string WithinCppName;
    FMetaData Meta;
    std::vector<FPropertyModel> Properties;
    std::vector<FFunctionModel> Functions;

    // Members the class body declares without reflection macros.
    std::set<std::string> DeclaredFunctions;
    std::set<std::string> DeclaredFields;
    bool bHasDefaultConstructor = false;
    bool bHasObjectInitializerConstructor = false;
    bool bCustomConstructor = false; // the class defines its constructor hook's target itself

    bool HasFlag(const std::string& Flag) const { return Flags.count(Flag) != 0; }
    bool HasReplicatedProperties() const;
    const FFunctionModel* FindFunction(const std::string& FunctionName) const;
};

struct FStructModel
{
    std::string CppName;
    std::string Name;
    std::string BaseCppName;
    int Line = 0;
    int GeneratedBodyLine = 0;
    EAccess AccessAtGeneratedBody = EAccess::Public;
    bool bNoExport = false;
    std::set<std::string> Flags; // STRUCT_ names
    FMetaData Meta;
    std::vector<FPropertyModel> Properties;
    std::set<std::string> DeclaredFields;
};

struct FEnumeratorModel
{
    std::string Name;
    std::string ValueText; // as written after '=', empty when implicit
    int Line = 0;
    FMetaData Meta;
};

enum class EEnumForm
{
    Regular,   // enum EName { ... }
    EnumClass, // enum class EName : T { ... }
};

struct FEnumModel
{
    std::string CppName;
    int Line = 0;
    EEnumForm Form = EEnumForm::EnumClass;
    std::string UnderlyingType; // empty when not given
    bool bFlags = false;
    bool bNoExport = false;
    FMetaData Meta;
    std::vector<FEnumeratorModel> Enumerators;

    // Reflected enumerator name: scoped enumerations carry the enumeration's name in front.
    std::string ReflectedEnumeratorName(const FEnumeratorModel& Enumerator) const;
};

struct FDelegateModel
{
    std::string CppName; // "FTelemetryFStringDynamicDelegate"
    int Line = 0;
    bool bMulticast = false;
    FFunctionModel Signature; // named "<CppName without F>__DelegateSignature"
};

struct FHeaderModel
{
    std::string FileName; // as given to the tool
    std::string BaseName; // file name without folder and extension
    std::vector<FClassModel> Classes;
    std::vector<FStructModel> Structs;
    std::vector<FEnumModel> Enums;
    std::vector<FDelegateModel> Delegates;

    bool IsEmpty() const { return Classes.empty() && Structs.empty() && Enums.empty() && Delegates.empty(); }
};

struct FModuleModel
{
    std::string Name;
    std::string PackageName;
    std::vector<FHeaderModel> Headers;
};

} // namespace KestovarHeaderTool
