// KestovarHeaderTool: reads the reflection declarations of one module's headers and writes the code that
// registers and describes those types, so that nothing derivable is ever written by hand.
//
// Usage: KestovarHeaderTool --module <Name> --package </Script/Name> --output <dir> <headers...>
// For each header <Base>.h it writes <dir>/<Base>.generated.h and <dir>/<Base>.gen.cpp, and once per module
// <dir>/<Module>.init.gen.cpp. A file is rewritten only when its content changes. Anything outside the subset
// below fails with "<file>:<line>: error: <message>" and a non-zero exit status.
//
// The C++ subset it reads
// -----------------------
// Everything outside the forms below is skipped: comments, string and character literals (raw strings too),
// preprocessor lines, function bodies, nested braces and templates. Of conditional blocks, "#if CPP", "#if 0",
// "#if WITH_EDITOR" and "#if WITH_EDITORONLY_DATA" are skipped, their negations and "#if 1" are read, and any
// other condition reads its first branch only.
// Reflected types must be declared at global scope, outside namespaces and other types.
//
//   UCLASS(specifiers) class [API_MACRO] AName|UName [final] : public AParent|UParent [, other bases] { ... };
//     - the class name carries A when the parent does (actors) and U otherwise; UDEPRECATED_/ADEPRECATED_
//       names go with the Deprecated specifier, and the reflected name drops the prefix ("WeaponBase").
//     - the body holds GENERATED_BODY() (access unchanged after it) or GENERATED_UCLASS_BODY() (public after
//       it, and the object-initializer constructor is declared for the class, so the body must not declare it).
//     - Within=X names the outer class by its C++ name (Within=APlayerController) or, for a class of the same
//       module, by its reflected name (Within=PlayerController).
//     - specifiers: Abstract, Deprecated, Transient, NotPlaceable, Config=Section (the Config marking and
//       the section), ConfigSection=Section (the section alone), Within=Class, MinimalAPI,
//       DefaultToInstanced, EditInlineNew, Const, DefaultConfig, GlobalUserConfig, PerObjectConfig,
//       CustomConstructor, BlueprintType, NotBlueprintType, Blueprintable, NotBlueprintable, meta=(...); the
//       editor-only ClassGroup, HideCategories, ShowCategories, AutoExpandCategories, AutoCollapseCategories,
//       HideFunctions, ShowFunctions, CollapseCategories, DontCollapseCategories, HideDropdown,
//       NotEditInlineNew, ConversionRoot, Experimental, EarlyAccessPreview, AdvancedClassDisplay and
//       ComponentWrapperClass are accepted and ignored.
//   USTRUCT(specifiers) struct [API_MACRO] FName [: public FBase] { GENERATED_BODY() ... };
//     - specifiers: Atomic, Immutable, NoExport, BlueprintType, NotBlueprintType, meta=(...). A noexport
//       structure mirrors a type defined elsewhere (kept inside "#if !CPP") and has no GENERATED_BODY.
//   UENUM(specifiers) enum class EName [: uint8|int8|uint16|int16|uint32|int32|uint64|int64] { A [= value]
//     [UMETA(...)], ... };  also plain "enum EName : uint8 { ... };" (the type is required, so the generated
//     header can declare the enumeration ahead of it), used through TEnumAsByte<EName>.
//     - specifiers: BlueprintType, Flags, NoExport, meta=(...). Enumerators of an enum class are reflected
//       as "EName::A".
//   UPROPERTY(specifiers) Type Name [= initialiser | { initialiser }];
//     - types (those the object model has properties for): bool, uint8, int32, int64, uint32, float, double,
//       FString, FName, any USTRUCT (F...), enum classes (E... or declared in the module), TEnumAsByte<E>,
//       UFoo* / class UFoo*, UClass*, TSubclassOf<[class] AFoo>, TWeakObjectPtr<UFoo>, TArray<T> of any of
//       these. Not read: int8, int16, uint16, uint64, FText, static, const or reference members, bit-fields,
//       fixed-size arrays, other templates, names qualified with ::.
//     - specifiers: EditAnywhere, EditDefaultsOnly, EditInstanceOnly, VisibleAnywhere, VisibleDefaultsOnly,
//       VisibleInstanceOnly, BlueprintReadWrite, BlueprintReadOnly, Replicated, ReplicatedUsing=Function,
//       NotReplicated (structure members), Transient, DuplicateTransient, NonPIEDuplicateTransient,
//       TextExportTransient, Config, GlobalConfig, ExposeOnSpawn, AdvancedDisplay, SimpleDisplay, Instanced,
//       Export, SaveGame, NoClear, EditFixedSize, Interp, NonTransactional, AssetRegistrySearchable,
//       SkipSerialization, BlueprintAuthorityOnly, Category=..., meta=(... ExposeOnSpawn="true" ...).
//   UFUNCTION(specifiers) [virtual|static] ReturnType Name(Params) [const] [override|final] ; | { body }
//     - parameters: Type Name [= default], by value, const T&, T& (an out parameter), UFoo*; UPARAM(ref) and
//       UPARAM(DisplayName=...) are accepted. The result is reflected as "ReturnValue"; parameters may not be
//       named ReturnValue or start with Z_.
//     - specifiers: BlueprintCallable, BlueprintPure[=false], BlueprintImplementableEvent,
//       BlueprintNativeEvent, BlueprintAuthorityOnly, BlueprintCosmetic, Exec, Server, Client, NetMulticast,
//       Reliable, Unreliable, WithValidation, Category=..., meta=(...), CallInEditor, SealedEvent.
//     - remote calls are void, Reliable or Unreliable, have no out parameters, and server calls are
//       WithValidation; events and remote calls have no body; Blueprint events are not virtual (their
//       _Implementation may be); BlueprintPure functions produce a value.
//   DECLARE_DYNAMIC_DELEGATE[_RetVal][_OneParam|_TwoParams|...](...) at file scope: a single-cast delegate
//     type with the signature function "<Name without F>__DelegateSignature", owned by the package. Dynamic
//     multicast delegates are not read.
//
// Specifier keys compare without case; values may be quoted or not. A header with reflected types includes
// "<Base>.generated.h".
#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace KestovarHeaderTool
{

struct FHeaderToolArguments
{
    std::string ModuleName;
    std::string PackageName;
    std::filesystem::path OutputDir;
    std::vector<std::filesystem::path> Headers;
};

// Returns false with a usage message in OutError when the command line is not understood.
bool ParseArguments(const std::vector<std::string>& Args, FHeaderToolArguments& Out, std::string& OutError);

// Reads, checks and generates; returns the process exit status. Errors go to Errors, one per line.
int RunHeaderTool(const FHeaderToolArguments& Arguments, std::ostream& Errors);

// Writes Content to Path unless the file already holds exactly that; returns whether it wrote.
bool WriteFileIfChanged(const std::filesystem::path& Path, const std::string& Content);

} // namespace KestovarHeaderTool
