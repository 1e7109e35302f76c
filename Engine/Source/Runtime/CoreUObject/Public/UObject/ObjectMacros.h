// The reflection declaration macros, the object, class, property and function flags, and the class-body
// helper that the generated GENERATED_BODY expansions build on.
#pragma once

#include "Containers/EnumAsByte.h"
#include "CoreTypes.h"

#include <cstddef>
#include <type_traits>

class UObject;
class UClass;
class UScriptStruct;
class UEnum;
class UFunction;
class UPackage;
class UProperty;
class FObjectInitializer;
class FReferenceCollector;
struct FFrame;

// Bitwise operators for the flag enumerations, which are combined freely in declarations.
#define KV_DECLARE_FLAG_OPERATORS(Enum)                                                                                \
    inline constexpr Enum operator|(Enum A, Enum B)                                                                    \
    {                                                                                                                  \
        return static_cast<Enum>(static_cast<std::underlying_type_t<Enum>>(A) |                                        \
                                 static_cast<std::underlying_type_t<Enum>>(B));                                        \
    }                                                                                                                  \
    inline constexpr Enum operator&(Enum A, Enum B)                                                                    \
    {                                                                                                                  \
        return static_cast<Enum>(static_cast<std::underlying_type_t<Enum>>(A) &                                        \
                                 static_cast<std::underlying_type_t<Enum>>(B));                                        \
    }                                                                                                                  \
    inline constexpr Enum operator^(Enum A, Enum B)                                                                    \
    {                                                                                                                  \
        return static_cast<Enum>(static_cast<std::underlying_type_t<Enum>>(A) ^                                        \
                                 static_cast<std::underlying_type_t<Enum>>(B));                                        \
    }                                                                                                                  \
    inline constexpr Enum operator~(Enum A)                                                                            \
    {                                                                                                                  \
        return static_cast<Enum>(~static_cast<std::underlying_type_t<Enum>>(A));                                       \
    }                                                                                                                  \
    inline constexpr Enum& operator|=(Enum& A, Enum B)                                                                 \
    {                                                                                                                  \
        return A = A | B;                                                                                              \
    }                                                                                                                  \
    inline constexpr Enum& operator&=(Enum& A, Enum B)                                                                 \
    {                                                                                                                  \
        return A = A & B;                                                                                              \
    }                                                                                                                  \
    inline constexpr Enum& operator^=(Enum& A, Enum B)                                                                 \
    {                                                                                                                  \
        return A = A ^ B;                                                                                              \
    }

// ---------------------------------------------------------------------------------------------------------
// Declaration macros. The compiler ignores their arguments; the header tool reads them.

#define UCLASS(...)
#define USTRUCT(...)
#define UENUM(...)
#define UPROPERTY(...)
#define UFUNCTION(...)
#define UMETA(...)
#define UPARAM(...)
#define UDELEGATE(...)

// GENERATED_BODY() names a macro that the type's generated header defines, keyed by the header's file id and
// the line of the GENERATED_BODY() itself, so each reflected type in a header gets its own body.
#define BODY_MACRO_COMBINE_INNER(A, B, C, D) A##B##C##D
#define BODY_MACRO_COMBINE(A, B, C, D) BODY_MACRO_COMBINE_INNER(A, B, C, D)

#define GENERATED_BODY(...) BODY_MACRO_COMBINE(CURRENT_FILE_ID, _, __LINE__, _GENERATED_BODY)
#define GENERATED_BODY_LEGACY(...) BODY_MACRO_COMBINE(CURRENT_FILE_ID, _, __LINE__, _GENERATED_BODY_LEGACY)
#define GENERATED_UCLASS_BODY(...) GENERATED_BODY_LEGACY()
#define GENERATED_USTRUCT_BODY(...) GENERATED_BODY()

// Dynamic delegate declarations expand to the delegate type that the generated header defines for that line.
#define KV_DYNAMIC_DELEGATE_BODY() BODY_MACRO_COMBINE(CURRENT_FILE_ID, _, __LINE__, _DELEGATE)
#define DECLARE_DYNAMIC_DELEGATE(...) KV_DYNAMIC_DELEGATE_BODY()
#define DECLARE_DYNAMIC_DELEGATE_OneParam(...) KV_DYNAMIC_DELEGATE_BODY()
#define DECLARE_DYNAMIC_DELEGATE_TwoParams(...) KV_DYNAMIC_DELEGATE_BODY()
#define DECLARE_DYNAMIC_DELEGATE_RetVal(...) KV_DYNAMIC_DELEGATE_BODY()
#define DECLARE_DYNAMIC_DELEGATE_RetVal_OneParam(...) KV_DYNAMIC_DELEGATE_BODY()
#define DECLARE_DYNAMIC_DELEGATE_RetVal_TwoParams(...) KV_DYNAMIC_DELEGATE_BODY()
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE(...) KV_DYNAMIC_DELEGATE_BODY()
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(...) KV_DYNAMIC_DELEGATE_BODY()
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(...) KV_DYNAMIC_DELEGATE_BODY()

// The mirror declarations of NoExportTypes.h sit inside "#if !CPP": the header tool reads them, the compiler
// never does.
#ifndef CPP
#define CPP 1
#endif

// ---------------------------------------------------------------------------------------------------------
// Flags.

enum EObjectFlags : int32
{
    RF_NoFlags = 0x00000000,
    RF_Public = 0x00000001,
    // Kept alive by the garbage collector even when nothing references it.
    RF_Standalone = 0x00000002,
    RF_MarkAsNative = 0x00000004,
    RF_Transactional = 0x00000008,
    RF_ClassDefaultObject = 0x00000010,
    RF_ArchetypeObject = 0x00000020,
    RF_Transient = 0x00000040,
    RF_MarkAsRootSet = 0x00000080,
    RF_TagGarbageTemp = 0x00000100,
    RF_NeedInitialization = 0x00000200,
    RF_BeginDestroyed = 0x00008000,
    RF_FinishDestroyed = 0x00010000,
    RF_DefaultSubObject = 0x00040000,
    RF_WasLoaded = 0x00080000,
    RF_TextExportTransient = 0x00100000,
    RF_DuplicateTransient = 0x00800000,
    RF_Dynamic = 0x04000000,

    // What a class default object passes on to the default subobjects it creates.
    RF_PropagateToSubObjects = RF_Public | RF_ArchetypeObject | RF_Transactional | RF_Transient,
    RF_AllFlags = 0x0fffffff,
};
KV_DECLARE_FLAG_OPERATORS(EObjectFlags)

enum EClassFlags : uint32
{
    CLASS_None = 0x00000000u,
    CLASS_Abstract = 0x00000001u,
    CLASS_DefaultConfig = 0x00000002u,
    CLASS_Config = 0x00000004u,
    CLASS_Transient = 0x00000008u,
    CLASS_Native = 0x00000080u,
    CLASS_NoExport = 0x00000100u,
    CLASS_NotPlaceable = 0x00000200u,
    CLASS_PerObjectConfig = 0x00000400u,
    CLASS_EditInlineNew = 0x00001000u,
    CLASS_CollapseCategories = 0x00002000u,
    CLASS_Interface = 0x00004000u,
    CLASS_Const = 0x00010000u,
    CLASS_CompiledFromBlueprint = 0x00040000u,
    CLASS_MinimalAPI = 0x00080000u,
    CLASS_RequiredAPI = 0x00100000u,
    // Object references to this class and its children are instanced references (components).
    CLASS_DefaultToInstanced = 0x00200000u,
    CLASS_HasInstancedReference = 0x00800000u,
    CLASS_Hidden = 0x01000000u,
    CLASS_Deprecated = 0x02000000u,
    CLASS_HideDropDown = 0x04000000u,
    CLASS_GlobalUserConfig = 0x08000000u,
    CLASS_Intrinsic = 0x10000000u,
    CLASS_Constructed = 0x20000000u,
    CLASS_ConfigDoNotCheckDefaults = 0x40000000u,

    // Passed from a parent class to its children. Abstract and Deprecated stay with the class that declares them.
    CLASS_Inherit = CLASS_Transient | CLASS_DefaultConfig | CLASS_Config | CLASS_PerObjectConfig |
                    CLASS_ConfigDoNotCheckDefaults | CLASS_NotPlaceable | CLASS_Const | CLASS_HasInstancedReference |
                    CLASS_DefaultToInstanced | CLASS_GlobalUserConfig,
};
KV_DECLARE_FLAG_OPERATORS(EClassFlags)

enum EPropertyFlags : uint64
{
    CPF_None = 0,
    CPF_Edit = 0x0000000000000001ull,
    CPF_ConstParm = 0x0000000000000002ull,
    CPF_BlueprintVisible = 0x0000000000000004ull,
    CPF_ExportObject = 0x0000000000000008ull,
    CPF_BlueprintReadOnly = 0x0000000000000010ull,
    CPF_Net = 0x0000000000000020ull,
    CPF_EditFixedSize = 0x0000000000000040ull,
    CPF_Parm = 0x0000000000000080ull,
    CPF_OutParm = 0x0000000000000100ull,
    CPF_ZeroConstructor = 0x0000000000000200ull,
    CPF_ReturnParm = 0x0000000000000400ull,
    CPF_DisableEditOnTemplate = 0x0000000000000800ull,
    CPF_Transient = 0x0000000000002000ull,
    CPF_Config = 0x0000000000004000ull,
    CPF_DisableEditOnInstance = 0x0000000000010000ull,
    CPF_EditConst = 0x0000000000020000ull,
    CPF_GlobalConfig = 0x0000000000040000ull,
    CPF_InstancedReference = 0x0000000000080000ull,
    CPF_DuplicateTransient = 0x0000000000200000ull,
    CPF_SubobjectReference = 0x0000000000400000ull,
    CPF_SaveGame = 0x0000000001000000ull,
    CPF_NoClear = 0x0000000002000000ull,
    CPF_ReferenceParm = 0x0000000008000000ull,
    CPF_BlueprintAssignable = 0x0000000010000000ull,
    CPF_Deprecated = 0x0000000020000000ull,
    CPF_IsPlainOldData = 0x0000000040000000ull,
    CPF_RepSkip = 0x0000000080000000ull,
    CPF_RepNotify = 0x0000000100000000ull,
    CPF_Interp = 0x0000000200000000ull,
    CPF_NonTransactional = 0x0000000400000000ull,
    CPF_EditorOnly = 0x0000000800000000ull,
    CPF_NoDestructor = 0x0000001000000000ull,
    CPF_AutoWeak = 0x0000004000000000ull,
    CPF_ContainsInstancedReference = 0x0000008000000000ull,
    CPF_AssetRegistrySearchable = 0x0000010000000000ull,
    CPF_SimpleDisplay = 0x0000020000000000ull,
    CPF_AdvancedDisplay = 0x0000040000000000ull,
    CPF_BlueprintCallable = 0x0000100000000000ull,
    CPF_BlueprintAuthorityOnly = 0x0000200000000000ull,
    CPF_TextExportTransient = 0x0000400000000000ull,
    CPF_NonPIEDuplicateTransient = 0x0000800000000000ull,
    CPF_ExposeOnSpawn = 0x0001000000000000ull,
    CPF_PersistentInstance = 0x0002000000000000ull,
    CPF_UObjectWrapper = 0x0004000000000000ull,
    CPF_HasGetValueTypeHash = 0x0008000000000000ull,
    // The C++ access of the member; exactly one of the three is set on every member property.
    CPF_NativeAccessSpecifierPublic = 0x0010000000000000ull,
    CPF_NativeAccessSpecifierProtected = 0x0020000000000000ull,
    CPF_NativeAccessSpecifierPrivate = 0x0040000000000000ull,
    CPF_SkipSerialization = 0x0080000000000000ull,

    CPF_Protected = CPF_NativeAccessSpecifierProtected,
    CPF_Private = CPF_NativeAccessSpecifierPrivate,
    CPF_NativeAccessSpecifiers =
        CPF_NativeAccessSpecifierPublic | CPF_NativeAccessSpecifierProtected | CPF_NativeAccessSpecifierPrivate,
    CPF_ParmFlags = CPF_Parm | CPF_OutParm | CPF_ReturnParm | CPF_ReferenceParm | CPF_ConstParm,
};
KV_DECLARE_FLAG_OPERATORS(EPropertyFlags)

enum EFunctionFlags : uint32
{
    FUNC_None = 0x00000000u,
    // Not virtual in C++: no native subclass overrides the body.
    FUNC_Final = 0x00000001u,
    FUNC_RequiredAPI = 0x00000002u,
    FUNC_BlueprintAuthorityOnly = 0x00000004u,
    FUNC_BlueprintCosmetic = 0x00000008u,
    FUNC_Net = 0x00000040u,
    FUNC_NetReliable = 0x00000080u,
    FUNC_NetRequest = 0x00000100u,
    FUNC_Exec = 0x00000200u,
    // Has a native thunk.
    FUNC_Native = 0x00000400u,
    // Raised by a generated entry function (events and remote calls).
    FUNC_Event = 0x00000800u,
    FUNC_NetResponse = 0x00001000u,
    FUNC_Static = 0x00002000u,
    FUNC_NetMulticast = 0x00004000u,
    FUNC_MulticastDelegate = 0x00010000u,
    FUNC_Public = 0x00020000u,
    FUNC_Private = 0x00040000u,
    FUNC_Protected = 0x00080000u,
    FUNC_Delegate = 0x00100000u,
    FUNC_NetServer = 0x00200000u,
    FUNC_HasOutParms = 0x00400000u,
    FUNC_HasDefaults = 0x00800000u,
    FUNC_NetClient = 0x01000000u,
    FUNC_BlueprintCallable = 0x04000000u,
    FUNC_BlueprintEvent = 0x08000000u,
    FUNC_BlueprintPure = 0x10000000u,
    FUNC_EditorOnly = 0x20000000u,
    FUNC_Const = 0x40000000u,
    FUNC_NetValidate = 0x80000000u,

    FUNC_AccessSpecifiers = FUNC_Public | FUNC_Private | FUNC_Protected,
    FUNC_NetFuncFlags = FUNC_Net | FUNC_NetReliable | FUNC_NetServer | FUNC_NetClient | FUNC_NetMulticast,
};
KV_DECLARE_FLAG_OPERATORS(EFunctionFlags)

enum EStructFlags : uint32
{
    STRUCT_NoFlags = 0x00000000u,
    STRUCT_Native = 0x00000001u,
    STRUCT_Atomic = 0x00000004u,
    STRUCT_Immutable = 0x00000008u,
    // Declared as a mirror of a C++ type that the header tool does not own.
    STRUCT_NoExport = 0x00000100u,
    STRUCT_BlueprintType = 0x00001000u,
};
KV_DECLARE_FLAG_OPERATORS(EStructFlags)

enum EPackageFlags : uint32
{
    PKG_None = 0x00000000u,
    // Made from code compiled into the program, not loaded.
    PKG_CompiledIn = 0x00000010u,
    PKG_ContainsScript = 0x00200000u,
};
KV_DECLARE_FLAG_OPERATORS(EPackageFlags)

enum class EEnumFlags : uint8
{
    None = 0,
    Flags = 0x01,
};
KV_DECLARE_FLAG_OPERATORS(EEnumFlags)

// How an enumeration is written in C++, which decides how its enumerators are named.
enum class EEnumCppForm : uint8
{
    // enum E { A };          enumerators "A"
    Regular,
    // namespace E { enum Type { A }; }   enumerators "E::A"
    Namespaced,
    // enum class E { A };    enumerators "E::A"
    EnumClass,
};

// ---------------------------------------------------------------------------------------------------------
// Native functions and the class body.

// A native thunk: unpacks the parameter record in Stack.Locals, calls the body and writes the result (and out
// parameters) back into the record. Z_Param__Result points at the record's result field, or is null.
#define RESULT_PARAM Z_Param__Result
#define RESULT_DECL void* const RESULT_PARAM
using FNativeFuncPtr = void (*)(UObject* Context, FFrame& Stack, RESULT_DECL);

#define DECLARE_FUNCTION(func) static void func(UObject* Context, FFrame& Stack, RESULT_DECL)
#define DEFINE_FUNCTION(func)                                                                                          \
    void func([[maybe_unused]] UObject* Context, [[maybe_unused]] FFrame& Stack, [[maybe_unused]] RESULT_DECL)

// The object a thunk runs on, as the class that declares the function.
#define P_THIS_OBJECT (Context)
#define P_THIS_CAST(ClassType) (static_cast<ClassType*>(P_THIS_OBJECT))
#define P_THIS P_THIS_CAST(ThisClass)

// The zero-filled memory of the object under construction.
void* KVGetObjectInitializerMemory(const FObjectInitializer& ObjectInitializer);
// Fatal: a class whose C++ type has pure virtual functions cannot be constructed, not even as a default object.
[[noreturn]] void KVReportAbstractConstruction(const FObjectInitializer& ObjectInitializer);

// Only the object system may place an object: it zero-fills the memory and registers the object first.
enum class EInternal
{
};

// The class-body helper every generated class body opens with (public access on entry and exit).
// - Super and ThisClass as the engine spells them.
// - StaticClass(), defined by the class's .gen.cpp.
// - InternalConstructor, the class's ClassConstructor: runs the constructor that takes the object initializer
//   when the class has one, otherwise the default constructor. It is a member so private constructors work.
// - placement operator new for EInternal, which also hides the ordinary new: objects come from NewObject only.
// - friendship for the class's registration statics, which take member offsets.
#define DECLARE_CLASS(TClass, TSuperClass)                                                                             \
public:                                                                                                                \
    using Super = TSuperClass;                                                                                         \
    using ThisClass = TClass;                                                                                          \
    static UClass* StaticClass();                                                                                      \
    inline void* operator new(const std::size_t, EInternal* Mem)                                                       \
    {                                                                                                                  \
        return Mem;                                                                                                    \
    }                                                                                                                  \
    template <typename KVConstructedType>                                                                              \
    static void KVConstructObject(const FObjectInitializer& ObjectInitializer)                                         \
    {                                                                                                                  \
        void* const Mem = ::KVGetObjectInitializerMemory(ObjectInitializer);                                           \
        if constexpr (std::is_abstract_v<KVConstructedType>)                                                           \
        {                                                                                                              \
            ::KVReportAbstractConstruction(ObjectInitializer);                                                         \
        }                                                                                                              \
        else if constexpr (requires { KVConstructedType(ObjectInitializer); })                                         \
        {                                                                                                              \
            new (static_cast<EInternal*>(Mem)) KVConstructedType(ObjectInitializer);                                   \
        }                                                                                                              \
        else                                                                                                           \
        {                                                                                                              \
            new (static_cast<EInternal*>(Mem)) KVConstructedType();                                                    \
        }                                                                                                              \
    }                                                                                                                  \
    static void InternalConstructor(const FObjectInitializer& ObjectInitializer)                                       \
    {                                                                                                                  \
        KVConstructObject<TClass>(ObjectInitializer);                                                                  \
    }                                                                                                                  \
    friend struct Z_Construct_UClass_##TClass##_Statics;                                                               \
                                                                                                                       \
public:

// The struct-body helper every generated structure body holds. It leaves the access as it was.
#define DECLARE_USTRUCT(TStruct)                                                                                       \
    friend struct Z_Construct_UScriptStruct_##TStruct##_Statics;                                                       \
    static UScriptStruct* StaticStruct();

// The reflected type of a structure or enumeration, for any reflected structure (USTRUCT bodies and the
// mirrored core types alike) and enumeration. Each reflected type's .gen.cpp defines the specialisation; its
// generated header (or NoExportTypes.h for the core types) declares it.
template <typename T>
UScriptStruct* StaticStruct();

template <typename T>
UEnum* StaticEnum();
