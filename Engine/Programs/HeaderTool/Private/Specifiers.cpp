/*
 * Applies the specifiers written in the reflection macros to the models of classes, structures,
 * enumerations, properties and functions. Each public Apply function builds a table from
 * lower-case specifier names to rules, and ApplyTable looks up the specifiers in written order,
 * checks whether a value is allowed or needed, and runs the handler on the model. Properties and
 * functions also gather facts in local variables while the handlers run, and conflicts are checked
 * once the list is finished. Function specifiers are judged against the declaration, so its
 * parameters, access and qualifiers must be filled in beforehand. Errors are thrown as
 * FHeaderToolError at the first problem.
 */
#include "Specifiers.h"

#include "HeaderToolError.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>

namespace KestovarHeaderTool
{
namespace
{

// Works byte by byte and keeps the length. The lambda takes unsigned char because std::tolower is
// undefined for negative values.
std::string Lower(const std::string& Text)
{
    std::string Result = Text;
    std::transform(Result.begin(), Result.end(), Result.begin(),
                   [](unsigned char C) { return static_cast<char>(std::tolower(C)); });
    return Result;
}

// Says whether a specifier may carry a value. ApplyTable enforces None and Required; Optional
// passes either way and leaves the meaning to the handler.
enum class EValue
{
    None,     // a bare word
    Required, // Key=Value or Key=(...)
    Optional, // BlueprintPure or BlueprintPure=false
};

// How one specifier is treated. An empty Apply means that the specifier is accepted, its value
// rule is still enforced, and the model stays unchanged.
template <typename TTarget>
struct TSpecifierRule
{
    EValue Value = EValue::None;
    std::function<void(TTarget&, const FSpecifier&)> Apply;
};

// Keys must be written in lower case, because the lookup lowers the name from the header first. A
// key such as "EditAnywhere" could not be found.
template <typename TTarget>
using TSpecifierTable = std::map<std::string, TSpecifierRule<TTarget>>;

// Flattens meta=(...) into key and value pairs, keeping their order and duplicates. The callers
// pass the pairs to SetMeta one by one, so with meta=(A="1", A="2") the value "2" remains.
FMetaData ReadMeta(const FSpecifier& Specifier, const std::string& FileName)
{
    if (!Specifier.bIsList)
    {
        throw FHeaderToolError(FileName, Specifier.Line, "meta needs a list: meta=(Key=\"Value\", ...)");
    }
    FMetaData Meta;
    for (const FSpecifier& Item : Specifier.List)
    {
        // Metadata values are plain text, so a nested list has no place to go.
        if (Item.bIsList)
        {
            throw FHeaderToolError(FileName, Item.Line, "metadata value of '" + Item.Key + "' cannot be a list");
        }
        Meta.emplace_back(Item.Key, Item.Value);
    }
    return Meta;
}

// Anything but "false" in any case and "0" counts as true, empty text included. That lets a
// specifier written without a value mean yes.
bool IsFalse(const std::string& Value)
{
    return EqualsNoCase(Value, "false") || Value == "0";
}

// Handlers run as the list is read, so a later specifier can overwrite what an earlier one set,
// and an error part way leaves the target partly changed. A repeated specifier runs its handler
// again. What names the kind of declaration in error messages.
template <typename TTarget>
void ApplyTable(const TSpecifierTable<TTarget>& Table, const std::vector<FSpecifier>& Specifiers, TTarget& Target,
                const char* What, const std::string& FileName)
{
    for (const FSpecifier& Specifier : Specifiers)
    {
        const auto Found = Table.find(Lower(Specifier.Key));
        if (Found == Table.end())
        {
            // The message quotes the key as written, not the lowered form used for the lookup.
            throw FHeaderToolError(FileName, Specifier.Line,
                                   std::string("unknown ") + What + " specifier '" + Specifier.Key + "'");
        }
        const TSpecifierRule<TTarget>& Rule = Found->second;
        if (Rule.Value == EValue::None && Specifier.bHasValue)
        {
            throw FHeaderToolError(FileName, Specifier.Line,
                                   std::string(What) + " specifier '" + Specifier.Key + "' takes no value");
        }
        if (Rule.Value == EValue::Required && !Specifier.bHasValue)
        {
            throw FHeaderToolError(FileName, Specifier.Line,
                                   std::string(What) + " specifier '" + Specifier.Key + "' needs a value");
        }
        // Accepted but ignored specifiers have no handler, and calling an empty std::function
        // would throw.
        if (Rule.Apply)
        {
            Rule.Apply(Target, Specifier);
        }
    }
}

// Replaces the value in place if the key exists, otherwise appends, so a key set through here does
// not gain a second entry. Keys are compared with case, unlike specifier names.
void SetMeta(FMetaData& Meta, const std::string& Key, const std::string& Value)
{
    for (auto& Entry : Meta)
    {
        if (Entry.first == Key)
        {
            Entry.second = Value;
            return;
        }
    }
    Meta.emplace_back(Key, Value);
}

// Joins the prefix to the access name: "FUNC_" with Protected gives "FUNC_Protected". Access that
// is neither Public nor Protected is treated as Private.
std::string AccessFlag(const char* Prefix, EAccess Access)
{
    const char* Name = Access == EAccess::Public ? "Public" : Access == EAccess::Protected ? "Protected" : "Private";
    return std::string(Prefix) + Name;
}

} // namespace

// Comparing sizes first avoids two lowered copies in the common unequal case, and cannot reject a
// match because lowering keeps the length.
bool EqualsNoCase(const std::string& A, const std::string& B)
{
    return A.size() == B.size() && Lower(A) == Lower(B);
}

// The table is built for each call because several handlers hold a reference to FileName; a static
// table would keep referring to the first caller's string.
void ApplyClassSpecifiers(const std::vector<FSpecifier>& Specifiers, FClassModel& Class, const std::string& FileName)
{
    using FRule = TSpecifierRule<FClassModel>;
    // Makes a rule that adds fixed flags. The names are copied into a vector because the array
    // behind an initializer_list ends with the calling expression, while the handler runs later.
    auto Flag = [](std::initializer_list<const char*> Flags)
    {
        std::vector<std::string> Names(Flags.begin(), Flags.end());
        return FRule{EValue::None, [Names](FClassModel& C, const FSpecifier&)
                     {
                         for (const std::string& Name : Names)
                         {
                             C.Flags.insert(Name);
                         }
                     }};
    };
    // Keeps the raw pointers, so it must be given string literals or other text that outlives the
    // table.
    auto Meta = [](const char* Key, const char* Value) {
        return FRule{EValue::None, [Key, Value](FClassModel& C, const FSpecifier&) { SetMeta(C.Meta, Key, Value); }};
    };
    // Editor-only presentation specifiers are accepted so that declarations read as they would on the full
    // engine; nothing at run time depends on them.
    const FRule Ignored{EValue::None, nullptr};
    // These must still be written with a value, though the value is dropped.
    const FRule IgnoredWithValue{EValue::Required, nullptr};
    const TSpecifierTable<FClassModel> Table = {
        {"abstract", Flag({"CLASS_Abstract"})},
        {"deprecated", Flag({"CLASS_Deprecated", "CLASS_NotPlaceable"})},
        {"transient", Flag({"CLASS_Transient"})},
        {"notplaceable", Flag({"CLASS_NotPlaceable"})},
        {"minimalapi", Flag({"CLASS_MinimalAPI"})},
        {"defaulttoinstanced", Flag({"CLASS_DefaultToInstanced"})},
        {"editinlinenew", Flag({"CLASS_EditInlineNew"})},
        {"const", Flag({"CLASS_Const"})},
        {"defaultconfig", Flag({"CLASS_DefaultConfig"})},
        {"globaluserconfig", Flag({"CLASS_GlobalUserConfig"})},
        {"perobjectconfig", Flag({"CLASS_PerObjectConfig"})},
        {"config", FRule{EValue::Required,
                         [&FileName](FClassModel& C, const FSpecifier& S)
                         {
                             if (S.bIsList || S.Value.empty())
                             {
                                 throw FHeaderToolError(FileName, S.Line, "Config needs a section name: Config=Game");
                             }
                             C.Flags.insert("CLASS_Config");
                             // Config=Inherit marks the class as configurable but leaves
                             // ConfigName alone, so no section called "Inherit" is recorded.
                             // Config=Game sets both the flag and the name.
                             if (!EqualsNoCase(S.Value, "Inherit"))
                             {
                                 C.ConfigName = S.Value;
                             }
                         }}},
        // The section alone, for classes that read their settings from a family yet load no configuration
        // properties at construction (the engine's actor, pawn and game state classes).
        {"configsection", FRule{EValue::Required,
                                [&FileName](FClassModel& C, const FSpecifier& S)
                                {
                                    if (S.bIsList || S.Value.empty())
                                    {
                                        throw FHeaderToolError(
                                            FileName, S.Line, "ConfigSection needs a section name: ConfigSection=Game");
                                    }
                                    // Config and ConfigSection write the same field, so if both
                                    // name a section the later one in the list stays.
                                    C.ConfigName = S.Value;
                                }}},
        {"within", FRule{EValue::Required,
                         [&FileName](FClassModel& C, const FSpecifier& S)
                         {
                             if (S.bIsList || S.Value.empty())
                             {
                                 throw FHeaderToolError(FileName, S.Line,
                                                        "Within needs a class: Within=PlayerController");
                             }
                             // Stored just as written. Other headers may not be parsed yet, so the
                             // module resolver later turns it into a C++ class name or rejects it.
                             C.WithinCppName = S.Value;
                         }}},
        {"customconstructor",
         FRule{EValue::None, [](FClassModel& C, const FSpecifier&) { C.bCustomConstructor = true; }}},
        {"blueprinttype", Meta("BlueprintType", "true")},
        {"notblueprinttype", Meta("NotBlueprintType", "true")},
        {"blueprintable", Meta("IsBlueprintBase", "true")},
        {"notblueprintable", Meta("IsBlueprintBase", "false")},
        {"meta", FRule{EValue::Required,
                       [&FileName](FClassModel& C, const FSpecifier& S)
                       {
                           // Uses the same metadata as the plain specifiers, so order matters:
                           // Blueprintable followed by meta=(IsBlueprintBase="false") ends as
                           // "false", and the reverse order ends as "true".
                           for (const auto& Entry : ReadMeta(S, FileName))
                           {
                               SetMeta(C.Meta, Entry.first, Entry.second);
                           }
                       }}},
        {"noteditinlinenew", Ignored},
        {"collapsecategories", Ignored},
        {"dontcollapsecategories", Ignored},
        {"hidedropdown", Ignored},
        {"conversionroot", Ignored},
        {"experimental", Ignored},
        {"earlyaccesspreview", Ignored},
        {"advancedclassdisplay", Ignored},
        {"hidecategories", IgnoredWithValue},
        {"showcategories", IgnoredWithValue},
        {"classgroup", IgnoredWithValue},
        {"autoexpandcategories", IgnoredWithValue},
        {"autocollapsecategories", IgnoredWithValue},
        {"hidefunctions", IgnoredWithValue},
        {"showfunctions", IgnoredWithValue},
        {"componentwrapperclass", Ignored},
    };
    ApplyTable(Table, Specifiers, Class, "class", FileName);
}

// Structures have a short list of specifiers, and one that is valid for classes alone, such as
// Abstract, is reported as unknown here.
void ApplyStructSpecifiers(const std::vector<FSpecifier>& Specifiers, FStructModel& Struct, const std::string& FileName)
{
    using FRule = TSpecifierRule<FStructModel>;
    const TSpecifierTable<FStructModel> Table = {
        {"atomic", FRule{EValue::None, [](FStructModel& S, const FSpecifier&) { S.Flags.insert("STRUCT_Atomic"); }}},
        {"immutable", FRule{EValue::None,
                            [](FStructModel& S, const FSpecifier&)
                            {
                                // Immutable implies Atomic, so both flags are set and writing
                                // Atomic as well changes nothing.
                                S.Flags.insert("STRUCT_Atomic");
                                S.Flags.insert("STRUCT_Immutable");
                            }}},
        {"noexport", FRule{EValue::None, [](FStructModel& S, const FSpecifier&) { S.bNoExport = true; }}},
        {"blueprinttype",
         FRule{EValue::None, [](FStructModel& S, const FSpecifier&) { SetMeta(S.Meta, "BlueprintType", "true"); }}},
        {"notblueprinttype",
         FRule{EValue::None, [](FStructModel& S, const FSpecifier&) { SetMeta(S.Meta, "NotBlueprintType", "true"); }}},
        {"meta", FRule{EValue::Required,
                       [&FileName](FStructModel& S, const FSpecifier& Spec)
                       {
                           for (const auto& Entry : ReadMeta(Spec, FileName))
                           {
                               SetMeta(S.Meta, Entry.first, Entry.second);
                           }
                       }}},
    };
    ApplyTable(Table, Specifiers, Struct, "structure", FileName);
}

// Besides metadata, this records whether the enumeration is a set of flags and whether it is
// marked NoExport.
void ApplyEnumSpecifiers(const std::vector<FSpecifier>& Specifiers, FEnumModel& Enum, const std::string& FileName)
{
    using FRule = TSpecifierRule<FEnumModel>;
    const TSpecifierTable<FEnumModel> Table = {
        {"blueprinttype",
         FRule{EValue::None, [](FEnumModel& E, const FSpecifier&) { SetMeta(E.Meta, "BlueprintType", "true"); }}},
        {"flags", FRule{EValue::None, [](FEnumModel& E, const FSpecifier&) { E.bFlags = true; }}},
        {"noexport", FRule{EValue::None, [](FEnumModel& E, const FSpecifier&) { E.bNoExport = true; }}},
        {"meta", FRule{EValue::Required,
                       [&FileName](FEnumModel& E, const FSpecifier& Spec)
                       {
                           for (const auto& Entry : ReadMeta(Spec, FileName))
                           {
                               SetMeta(E.Meta, Entry.first, Entry.second);
                           }
                       }}},
    };
    ApplyTable(Table, Specifiers, Enum, "enumeration", FileName);
    // Done after the table so that it does not depend on order: a Bitflags entry given through
    // meta is replaced as well when Flags is present.
    if (Enum.bFlags)
    {
        SetMeta(Enum.Meta, "Bitflags", "");
    }
}

// bInClass tells a class property from a structure member, which decides which replication
// specifiers are allowed. Name, Line and Access must already be set, as the final checks and the
// access flag use them.
void ApplyPropertySpecifiers(const std::vector<FSpecifier>& Specifiers, FPropertyModel& Property, bool bInClass,
                             const std::string& FileName)
{
    using FRule = TSpecifierRule<FPropertyModel>;
    // Counted by the handlers through references, because flags alone cannot show a conflict:
    // EditAnywhere with VisibleAnywhere just adds CPF_EditConst to CPF_Edit, which looks like
    // VisibleAnywhere by itself.
    int EditSpecifiers = 0;
    int BlueprintSpecifiers = 0;
    auto Edit = [&EditSpecifiers](std::initializer_list<const char*> Flags)
    {
        std::vector<std::string> Names(Flags.begin(), Flags.end());
        return FRule{EValue::None, [Names, &EditSpecifiers](FPropertyModel& P, const FSpecifier&)
                     {
                         // Counts uses and not distinct names, so writing EditAnywhere twice also
                         // gives 2 and is refused.
                         ++EditSpecifiers;
                         P.Flags.insert(Names.begin(), Names.end());
                     }};
    };
    // Adds flags without counting. Interp uses this although it sets CPF_Edit and
    // CPF_BlueprintVisible, so it can stand beside an Edit or Blueprint specifier.
    auto Flag = [](std::initializer_list<const char*> Flags)
    {
        std::vector<std::string> Names(Flags.begin(), Flags.end());
        return FRule{EValue::None,
                     [Names](FPropertyModel& P, const FSpecifier&) { P.Flags.insert(Names.begin(), Names.end()); }};
    };
    auto Blueprint = [&BlueprintSpecifiers](std::initializer_list<const char*> Flags)
    {
        std::vector<std::string> Names(Flags.begin(), Flags.end());
        return FRule{EValue::None, [Names, &BlueprintSpecifiers](FPropertyModel& P, const FSpecifier&)
                     {
                         ++BlueprintSpecifiers;
                         P.Flags.insert(Names.begin(), Names.end());
                     }};
    };
    // Wraps another rule so that it fails on structure members. The value rule is carried over, so
    // ApplyTable still checks for a missing or unwanted value before the wrapper runs. The inner
    // rule is copied because the argument is gone by the time the handler is called.
    auto ClassOnly = [bInClass, &FileName](FRule Rule)
    {
        return FRule{Rule.Value, [Rule, bInClass, &FileName](FPropertyModel& P, const FSpecifier& S)
                     {
                         if (!bInClass)
                         {
                             throw FHeaderToolError(FileName, S.Line,
                                                    "'" + S.Key +
                                                        "' is not allowed on a structure member: the members of a "
                                                        "replicated structure all travel with it");
                         }
                         // The wrapped rule needs a handler of its own; an ignored rule with an
                         // empty Apply would throw here.
                         Rule.Apply(P, S);
                     }};
    };
    const TSpecifierTable<FPropertyModel> Table = {
        {"editanywhere", Edit({"CPF_Edit"})},
        {"editdefaultsonly", Edit({"CPF_Edit", "CPF_DisableEditOnInstance"})},
        {"editinstanceonly", Edit({"CPF_Edit", "CPF_DisableEditOnTemplate"})},
        {"visibleanywhere", Edit({"CPF_Edit", "CPF_EditConst"})},
        {"visibledefaultsonly", Edit({"CPF_Edit", "CPF_EditConst", "CPF_DisableEditOnInstance"})},
        {"visibleinstanceonly", Edit({"CPF_Edit", "CPF_EditConst", "CPF_DisableEditOnTemplate"})},
        {"blueprintreadwrite", Blueprint({"CPF_BlueprintVisible"})},
        {"blueprintreadonly", Blueprint({"CPF_BlueprintVisible", "CPF_BlueprintReadOnly"})},
        {"replicated", ClassOnly(Flag({"CPF_Net"}))},
        {"replicatedusing", ClassOnly(FRule{EValue::Required,
                                            [&FileName](FPropertyModel& P, const FSpecifier& S)
                                            {
                                                if (S.bIsList || S.Value.empty())
                                                {
                                                    throw FHeaderToolError(FileName, S.Line,
                                                                           "ReplicatedUsing needs a function name");
                                                }
                                                // ReplicatedUsing implies Replicated, so it sets
                                                // CPF_Net too. Just the function's name is stored;
                                                // whether it exists and has a fitting signature is
                                                // checked by the module resolver.
                                                P.Flags.insert("CPF_Net");
                                                P.Flags.insert("CPF_RepNotify");
                                                P.RepNotifyFunc = S.Value;
                                            }})},
        {"notreplicated", FRule{EValue::None,
                                [bInClass, &FileName](FPropertyModel& P, const FSpecifier& S)
                                {
                                    // The mirror image of ClassOnly: structure members travel with
                                    // their structure unless they opt out, while a class property
                                    // is left out by not marking it Replicated.
                                    if (bInClass)
                                    {
                                        throw FHeaderToolError(FileName, S.Line,
                                                               "NotReplicated is only allowed on structure members");
                                    }
                                    P.Flags.insert("CPF_RepSkip");
                                }}},
        {"transient", Flag({"CPF_Transient"})},
        {"duplicatetransient", Flag({"CPF_DuplicateTransient"})},
        {"nonpieduplicatetransient", Flag({"CPF_NonPIEDuplicateTransient"})},
        {"textexporttransient", Flag({"CPF_TextExportTransient"})},
        {"config", Flag({"CPF_Config"})},
        {"globalconfig", Flag({"CPF_Config", "CPF_GlobalConfig"})},
        {"exposeonspawn", FRule{EValue::None,
                                [](FPropertyModel& P, const FSpecifier&)
                                {
                                    // Recorded both as a flag and as metadata, so code that reads
                                    // either one sees it. The meta handler below sets the flag for
                                    // the metadata spelling.
                                    P.Flags.insert("CPF_ExposeOnSpawn");
                                    SetMeta(P.Meta, "ExposeOnSpawn", "true");
                                }}},
        {"advanceddisplay", Flag({"CPF_AdvancedDisplay"})},
        {"simpledisplay", Flag({"CPF_SimpleDisplay"})},
        {"instanced", FRule{EValue::None,
                            [](FPropertyModel& P, const FSpecifier&)
                            {
                                // The same two flags that the module resolver adds by itself for
                                // references to classes marked DefaultToInstanced; here the header
                                // asks for them on one property.
                                P.Flags.insert({"CPF_ExportObject", "CPF_InstancedReference"});
                                SetMeta(P.Meta, "EditInline", "true");
                            }}},
        {"export", Flag({"CPF_ExportObject"})},
        {"savegame", Flag({"CPF_SaveGame"})},
        {"noclear", Flag({"CPF_NoClear"})},
        {"editfixedsize", Flag({"CPF_EditFixedSize"})},
        {"interp", Flag({"CPF_Edit", "CPF_BlueprintVisible", "CPF_Interp"})},
        {"nontransactional", Flag({"CPF_NonTransactional"})},
        {"assetregistrysearchable", Flag({"CPF_AssetRegistrySearchable"})},
        {"skipserialization", Flag({"CPF_SkipSerialization"})},
        {"blueprintauthorityonly", Flag({"CPF_BlueprintAuthorityOnly"})},
        {"category", FRule{EValue::Required, [](FPropertyModel& P, const FSpecifier& S) { P.Category = S.Value; }}},
        {"meta", FRule{EValue::Required,
                       [&FileName](FPropertyModel& P, const FSpecifier& S)
                       {
                           for (const auto& Entry : ReadMeta(S, FileName))
                           {
                               SetMeta(P.Meta, Entry.first, Entry.second);
                               // ExposeOnSpawn="true" or an empty value adds the flag, while
                               // "false" or "0" adds the metadata alone. The key is matched
                               // without case here, though SetMeta stores it as written.
                               if (EqualsNoCase(Entry.first, "ExposeOnSpawn") && !IsFalse(Entry.second))
                               {
                                   P.Flags.insert("CPF_ExposeOnSpawn");
                               }
                           }
                       }}},
    };
    ApplyTable(Table, Specifiers, Property, "property", FileName);
    // The counts are complete once the table has run. The error points at the property, since no
    // single specifier is at fault.
    if (EditSpecifiers > 1)
    {
        throw FHeaderToolError(FileName, Property.Line,
                               "property '" + Property.Name + "' has more than one Edit/Visible specifier");
    }
    if (BlueprintSpecifiers > 1)
    {
        throw FHeaderToolError(FileName, Property.Line,
                               "property '" + Property.Name +
                                   "' cannot be both BlueprintReadOnly and BlueprintReadWrite");
    }
    // Exactly one access flag: the object model's CPF_Protected and CPF_Private are these same bits.
    Property.Flags.insert(AccessFlag("CPF_NativeAccessSpecifier", Property.Access));
}

// Works in three steps: read the specifiers, check the combination against the declaration, then
// derive the FUNC_ flags. The flags come last so that they are built from a combination that has
// passed the checks.
void ApplyFunctionSpecifiers(const std::vector<FSpecifier>& Specifiers, FFunctionModel& Function,
                             const std::string& FileName)
{
    using FRule = TSpecifierRule<FFunctionModel>;
    // These hold what the handlers learn during this call. The handlers refer to them by
    // reference, so the table must not outlive the function.
    bool bKindSet = false;
    bool bCosmetic = false;
    bool bUnreliable = false;
    std::string KindSpecifier;
    // Makes the rule for specifiers that choose what sort of function this is. They exclude one
    // another, so Server with Client fails, and so does a repeated Server. KindSpecifier remembers
    // the first spelling for the message.
    auto Kind = [&](EFunctionKind NewKind)
    {
        // NewKind is captured by value because it is a parameter that ends when Kind returns; the
        // other captures refer to variables of the enclosing function.
        return FRule{EValue::None, [&, NewKind](FFunctionModel& F, const FSpecifier& S)
                     {
                         if (bKindSet)
                         {
                             throw FHeaderToolError(FileName, S.Line,
                                                    "function '" + F.Name + "' cannot be both " + KindSpecifier +
                                                        " and " + S.Key);
                         }
                         bKindSet = true;
                         KindSpecifier = S.Key;
                         F.Kind = NewKind;
                     }};
    };
    // Two variables are needed because a false bReliable could mean either Unreliable or nothing
    // written, and a remote call must state one of them. Repeating the same word is harmless; the
    // opposite word fails in either order.
    auto Reliability = [&](bool bReliable)
    {
        return FRule{EValue::None, [&, bReliable](FFunctionModel& F, const FSpecifier& S)
                     {
                         if ((bReliable && bUnreliable) || (!bReliable && F.bReliable))
                         {
                             throw FHeaderToolError(FileName, S.Line,
                                                    "remote call '" + F.Name +
                                                        "' cannot be both Reliable and Unreliable");
                         }
                         F.bReliable = F.bReliable || bReliable;
                         bUnreliable = bUnreliable || !bReliable;
                     }};
    };
    const FRule Ignored{EValue::None, nullptr};
    const TSpecifierTable<FFunctionModel> Table = {
        {"blueprintcallable",
         FRule{EValue::None, [](FFunctionModel& F, const FSpecifier&) { F.bBlueprintCallable = true; }}},
        {"blueprintpure", FRule{EValue::Optional,
                                [](FFunctionModel& F, const FSpecifier& S)
                                {
                                    // Pure implies callable. BlueprintPure=false sets neither, so
                                    // the function needs BlueprintCallable as well if content is
                                    // to call it.
                                    if (!IsFalse(S.Value))
                                    {
                                        F.bBlueprintPure = true;
                                        F.bBlueprintCallable = true;
                                    }
                                }}},
        {"blueprintimplementableevent", Kind(EFunctionKind::ImplementableEvent)},
        {"blueprintnativeevent", Kind(EFunctionKind::NativeEvent)},
        {"server", Kind(EFunctionKind::NetServer)},
        {"client", Kind(EFunctionKind::NetClient)},
        {"netmulticast", Kind(EFunctionKind::NetMulticast)},
        {"reliable", Reliability(true)},
        {"unreliable", Reliability(false)},
        {"withvalidation", FRule{EValue::None, [](FFunctionModel& F, const FSpecifier&) { F.bWithValidation = true; }}},
        {"blueprintauthorityonly",
         FRule{EValue::None, [](FFunctionModel& F, const FSpecifier&) { F.bAuthorityOnly = true; }}},
        {"blueprintcosmetic",
         FRule{EValue::None, [&bCosmetic](FFunctionModel&, const FSpecifier&) { bCosmetic = true; }}},
        {"exec", FRule{EValue::None, [](FFunctionModel& F, const FSpecifier&) { F.bExec = true; }}},
        {"category", FRule{EValue::Required, [](FFunctionModel& F, const FSpecifier& S) { F.Category = S.Value; }}},
        {"meta", FRule{EValue::Required,
                       [&FileName](FFunctionModel& F, const FSpecifier& S)
                       {
                           for (const auto& Entry : ReadMeta(S, FileName))
                           {
                               SetMeta(F.Meta, Entry.first, Entry.second);
                           }
                       }}},
        {"callineditor", Ignored},
        {"sealedevent", Ignored},
    };
    ApplyTable(Table, Specifiers, Function, "function", FileName);

    const std::string Quoted = "'" + Function.Name + "'";
    // Combination errors point at the function's line, while errors raised by the handlers point
    // at the specifier.
    auto Fail = [&](const std::string& Message) { throw FHeaderToolError(FileName, Function.Line, Message); };
    // Must follow ApplyTable, because the handlers set the function's kind.
    const bool bRemote = Function.IsRemote();
    const FPropertyModel* Result = Function.ReturnParam();
    if (bRemote)
    {
        if (!Function.bReliable && !bUnreliable)
        {
            Fail("remote call " + Quoted + " must be declared Reliable or Unreliable");
        }
        // Validation is compulsory for calls to the server. Client and multicast calls may have it
        // but need not.
        if (Function.Kind == EFunctionKind::NetServer && !Function.bWithValidation)
        {
            Fail("server call " + Quoted + " must be declared WithValidation and have a " + Function.Name +
                 "_Validate check");
        }
        if (Result)
        {
            Fail("remote call " + Quoted + " must return void: its result could not travel back");
        }
        for (const FPropertyModel& Param : Function.Params)
        {
            // A const reference is an ordinary input, so const FString& passes. FString& would
            // have to carry a value back to the caller, which a remote call cannot do.
            if (Param.DeclaredType.bReference && !Param.DeclaredType.bConst)
            {
                Fail("remote call " + Quoted + " cannot have out parameters: '" + Param.Name +
                     "' is a non-const reference");
            }
        }
    }
    else
    {
        // Both are tested, so even Unreliable on a local function is refused and not silently
        // ignored.
        if (Function.bReliable || bUnreliable)
        {
            Fail("Reliable and Unreliable are only allowed on remote calls (Server, Client or NetMulticast), not on " +
                 Quoted);
        }
        if (Function.bWithValidation)
        {
            Fail("WithValidation is only allowed on remote calls, not on " + Quoted);
        }
    }
    if (Function.Kind == EFunctionKind::ImplementableEvent && Function.bVirtual)
    {
        Fail("BlueprintImplementableEvent " + Quoted +
             " must not be virtual: content implements it; use BlueprintNativeEvent for a native default");
    }
    // The virtual part of a native event is its _Implementation function, so that is where an
    // override belongs.
    if (Function.Kind == EFunctionKind::NativeEvent && Function.bVirtual)
    {
        Fail("BlueprintNativeEvent " + Quoted + " must not be virtual: make " + Function.Name +
             "_Implementation virtual instead");
    }
    // Events, remote calls and console commands act on an object, which a static function does not
    // have.
    if (Function.bStatic && (Function.IsEvent() || bRemote || Function.bExec))
    {
        Fail("static function " + Quoted + " cannot be an event, a remote call or a console command");
    }
    // The generated code supplies the body, so an inline one would define the function twice.
    if ((Function.IsEvent() || bRemote) && Function.bHasInlineBody)
    {
        Fail(Quoted + " is defined by the generated code and must be declared without a body");
    }
    if (Function.bBlueprintPure)
    {
        bool bHasOutput = Result != nullptr;
        for (const FPropertyModel& Param : Function.Params)
        {
            // Counts a non-const reference as output. A void function taking FVector& passes as
            // pure, while one taking just const FVector& is refused because it gives nothing back.
            bHasOutput = bHasOutput || (Param.DeclaredType.bReference && !Param.DeclaredType.bConst);
        }
        if (!bHasOutput)
        {
            Fail("BlueprintPure function " + Quoted + " must return a value or have an out parameter");
        }
    }

    // Flags is a set, so inserting a flag twice below does no harm.
    std::set<std::string>& Flags = Function.Flags;
    // An implementable event has its body in content, so it is the one kind without a native
    // function behind it.
    if (Function.Kind != EFunctionKind::ImplementableEvent)
    {
        Flags.insert("FUNC_Native");
    }
    if (Function.IsEvent())
    {
        Flags.insert("FUNC_Event");
        Flags.insert("FUNC_BlueprintEvent");
    }
    if (bRemote)
    {
        Flags.insert("FUNC_Event");
        Flags.insert("FUNC_Net");
        if (Function.bReliable)
        {
            Flags.insert("FUNC_NetReliable");
        }
        // Exactly one direction flag is added. The last branch can assume a multicast because
        // remote calls are limited to these three kinds.
        Flags.insert(Function.Kind == EFunctionKind::NetServer   ? "FUNC_NetServer"
                     : Function.Kind == EFunctionKind::NetClient ? "FUNC_NetClient"
                                                                 : "FUNC_NetMulticast");
        if (Function.bWithValidation)
        {
            Flags.insert("FUNC_NetValidate");
        }
    }
    // A virtual function can be overridden and is not final. Events and remote calls are left out
    // too, since their kind is not Native.
    if (Function.Kind == EFunctionKind::Native && !Function.bVirtual)
    {
        Flags.insert("FUNC_Final");
    }
    if (Function.bStatic)
    {
        Flags.insert("FUNC_Static");
    }
    if (Function.bExec)
    {
        Flags.insert("FUNC_Exec");
    }
    if (Function.bBlueprintCallable)
    {
        Flags.insert("FUNC_BlueprintCallable");
    }
    // The BlueprintPure handler also set bBlueprintCallable, so a function made pure by it carries
    // both flags.
    if (Function.bBlueprintPure)
    {
        Flags.insert("FUNC_BlueprintPure");
    }
    if (Function.bAuthorityOnly)
    {
        Flags.insert("FUNC_BlueprintAuthorityOnly");
    }
    // Kept in a local variable during the table run, since this flag is the single place where it
    // is used.
    if (bCosmetic)
    {
        Flags.insert("FUNC_BlueprintCosmetic");
    }
    if (Function.bConst)
    {
        Flags.insert("FUNC_Const");
    }
    for (const FPropertyModel& Param : Function.Params)
    {
        // The result can be marked as an out parameter as well, so it is excluded: a function that
        // merely returns a float does not get FUNC_HasOutParms.
        if (Param.HasFlag("CPF_OutParm") && !Param.HasFlag("CPF_ReturnParm"))
        {
            Flags.insert("FUNC_HasOutParms");
        }
        // One parameter with a default is enough to set the flag for the whole function.
        if (!Param.DefaultValue.empty())
        {
            Flags.insert("FUNC_HasDefaults");
        }
    }
    // Adds one of FUNC_Public, FUNC_Protected or FUNC_Private, taken from the section the function
    // is declared in.
    Flags.insert(AccessFlag("FUNC_", Function.Access));
}

} // namespace KestovarHeaderTool
