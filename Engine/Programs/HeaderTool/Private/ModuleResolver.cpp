/*
 * Works out what the type names written in one module's headers refer to, after the headers have
 * been parsed. A first pass registers the declared names and rejects clashes; a second turns each
 * property, parameter and result type into a property kind and checks parents, outer classes and
 * replication notifications. A name the module does not declare is judged by its prefix, since it
 * may belong to another module. Both passes share one name table whose entries point into the
 * module, so the header lists must not grow while resolving. The first problem found ends the run
 * with an FHeaderToolError.
 */
#include "HeaderParser.h"

#include "HeaderToolError.h"

#include <cctype>
#include <map>

namespace KestovarHeaderTool
{
namespace
{

// Delegates have no kind here; their names are kept in DelegateNames instead of the type table.
enum class EDeclaredKind
{
    Class,
    Struct,
    Enum,
};

// One entry of the name table. It owns nothing: the pointers lead into the module's headers. Class
// is set just for a class and Enum just for an enumeration, so check Kind before following either;
// a structure has neither.
struct FDeclaredType
{
    EDeclaredKind Kind = EDeclaredKind::Class;
    const FHeaderModel* Header = nullptr;
    const FClassModel* Class = nullptr;
    const FEnumModel* Enum = nullptr;
    int Line = 0;
};

// The second letter must be upper case, so with prefix U the name UObject matches but Update does
// not, and a lone U is too short. The cast is needed because std::isupper is undefined for
// negative char values.
bool HasTypePrefix(const std::string& Name, char Prefix)
{
    return Name.size() > 1 && Name[0] == Prefix && std::isupper(static_cast<unsigned char>(Name[1]));
}

class FResolver
{
public:
    explicit FResolver(FModuleModel& InModule) : Module(InModule) {}

    // Registration covers all headers before anything is classified, so a header can use a type
    // declared in a header that comes later in the list. Enumerations need no second pass, as they
    // hold no types to resolve here.
    void Run()
    {
        RegisterTypes();
        for (FHeaderModel& Header : Module.Headers)
        {
            // Registration left CurrentFile at the last header, so it is set again here for the
            // errors raised below.
            CurrentFile = Header.FileName;
            for (FClassModel& Class : Header.Classes)
            {
                ResolveClass(Class);
            }
            for (FStructModel& Struct : Header.Structs)
            {
                ResolveStruct(Struct);
            }
            for (FDelegateModel& Delegate : Header.Delegates)
            {
                ResolveParams(Delegate.Signature);
            }
        }
    }

private:
    // Reports against CurrentFile, which must therefore name the header being worked on. Being
    // noreturn lets ResolveWithin end with a call to it and no return value.
    [[noreturn]] void Fail(int Line, const std::string& Message) const
    {
        throw FHeaderToolError(CurrentFile, Line, Message);
    }

    // Enforces three kinds of uniqueness within the module: C++ names, reflected names and header
    // base names. Reflected names share one table across classes, structures, enumerations and
    // delegates, so a class and a structure that both reflect as "Door" clash even though their
    // C++ names differ.
    void RegisterTypes()
    {
        std::map<std::string, std::pair<std::string, int>> ReflectedNames;
        std::map<std::string, std::string> BaseNames;
        // The C++ name is tested first, so a plain redeclaration is reported as such and not as a
        // reflected name clash. Nothing is stored until both tests pass.
        auto Declare = [&](const std::string& CppName, const std::string& ReflectedName, FDeclaredType Type,
                           const std::string& File)
        {
            CurrentFile = File;
            const auto Existing = Types.find(CppName);
            if (Existing != Types.end())
            {
                Fail(Type.Line, "'" + CppName + "' is already declared at " + Existing->second.Header->FileName + ":" +
                                    std::to_string(Existing->second.Line));
            }
            const auto Clash = ReflectedNames.find(ReflectedName);
            if (Clash != ReflectedNames.end())
            {
                Fail(Type.Line, "reflected name \"" + ReflectedName + "\" of '" + CppName + "' is already used in " +
                                    Module.PackageName + " by the declaration at " + Clash->second.first + ":" +
                                    std::to_string(Clash->second.second));
            }
            ReflectedNames[ReflectedName] = {File, Type.Line};
            Types[CppName] = Type;
        };
        for (const FHeaderModel& Header : Module.Headers)
        {
            CurrentFile = Header.FileName;
            const auto SameBase = BaseNames.find(Header.BaseName);
            if (SameBase != BaseNames.end())
            {
                Fail(1, "header name '" + Header.BaseName + "' is already used by " + SameBase->second +
                            ": generated files are named after the header, so names must be unique in a module");
            }
            BaseNames[Header.BaseName] = Header.FileName;
            for (const FClassModel& Class : Header.Classes)
            {
                Declare(Class.CppName, Class.Name,
                        FDeclaredType{EDeclaredKind::Class, &Header, &Class, nullptr, Class.Line}, Header.FileName);
            }
            for (const FStructModel& Struct : Header.Structs)
            {
                Declare(Struct.CppName, Struct.Name,
                        FDeclaredType{EDeclaredKind::Struct, &Header, nullptr, nullptr, Struct.Line}, Header.FileName);
            }
            for (const FEnumModel& Enum : Header.Enums)
            {
                // An enumeration keeps its C++ spelling as its reflected name, so EDoorState is
                // registered as "EDoorState" in both tables.
                Declare(Enum.CppName, Enum.CppName,
                        FDeclaredType{EDeclaredKind::Enum, &Header, nullptr, &Enum, Enum.Line}, Header.FileName);
            }
            for (const FDelegateModel& Delegate : Header.Delegates)
            {
                CurrentFile = Header.FileName;
                // Delegates are absent from Types, so both sets have to be searched for the C++
                // name.
                if (Types.count(Delegate.CppName) || DelegateNames.count(Delegate.CppName))
                {
                    Fail(Delegate.Line, "'" + Delegate.CppName + "' is already declared in this module");
                }
                DelegateNames.insert(Delegate.CppName);
                const std::string& Name = Delegate.Signature.Name;
                if (ReflectedNames.count(Name))
                {
                    Fail(Delegate.Line, "reflected name \"" + Name + "\" is already used in " + Module.PackageName);
                }
                // Sharing this table makes a type in a later header fail if it reflects under the
                // delegate's name.
                ReflectedNames[Name] = {Header.FileName, Delegate.Line};
            }
        }
    }

    // Null means that this module does not declare the name, which is not an error in itself. The
    // returned pointer stays good because std::map does not move its elements and nothing is added
    // after registration.
    const FDeclaredType* Find(const std::string& CppName) const
    {
        const auto Found = Types.find(CppName);
        return Found == Types.end() ? nullptr : &Found->second;
    }

    // A declaration in this module outweighs the prefix, so a name registered as a structure is
    // refused even if it starts with U or A. The prefix decides just for undeclared names.
    bool IsObjectClassName(const std::string& Name) const
    {
        const FDeclaredType* Declared = Find(Name);
        if (Declared)
        {
            return Declared->Kind == EDeclaredKind::Class;
        }
        return HasTypePrefix(Name, 'U') || HasTypePrefix(Name, 'A');
    }

    bool IsEnumName(const std::string& Name) const
    {
        const FDeclaredType* Declared = Find(Name);
        if (Declared)
        {
            return Declared->Kind == EDeclaredKind::Enum;
        }
        return HasTypePrefix(Name, 'E');
    }

    // Tests run from the most specific form to the loosest: pointers, templates, built-in types,
    // known unsupported types, types of this module, and finally the name prefix. Moving the
    // prefix tests up would accept names that the earlier steps refuse. Const and reference on the
    // outer type are ignored, so a const FString& parameter gets the same result as FString. Owner
    // is used just to word errors.
    FPropertyType Classify(const FParsedType& Type, bool bElement, const std::string& Owner) const
    {
        const std::string Spelling = Type.FullSpelling();
        // Fail throws, so this returns nothing; the declared result type merely lets callers write
        // return Reject(...).
        auto Reject = [&](const std::string& Why) -> FPropertyType
        { Fail(Type.Line, "cannot reflect type '" + Spelling + "' of " + Owner + ": " + Why); };
        if (bElement && (Type.bReference || Type.bConst))
        {
            return Reject("container elements cannot be const or references");
        }
        FPropertyType Result;
        if (Type.PointerCount > 1)
        {
            return Reject("pointers to pointers are not reflected");
        }
        if (Type.PointerCount == 1)
        {
            // A pointer to a template such as TArray<int32>* fails here, as does void*, since void
            // is not a class name.
            if (!Type.TemplateArgs.empty() || !IsObjectClassName(Type.Name))
            {
                return Reject("only pointers to objects (classes with the U or A prefix) are reflected");
            }
            // A bare UClass* accepts any class, so its metaclass is UObject. TSubclassOf<AActor>
            // below yields the same kind with AActor as the metaclass.
            if (Type.Name == "UClass")
            {
                Result.Kind = EPropertyKind::Class;
                Result.TypeName = "UClass";
                Result.MetaClassName = "UObject";
                Result.CppType = "UClass*";
                return Result;
            }
            Result.Kind = EPropertyKind::Object;
            Result.TypeName = Type.Name;
            Result.CppType = Type.Name + "*";
            return Result;
        }
        if (!Type.TemplateArgs.empty())
        {
            if (Type.TemplateArgs.size() != 1)
            {
                return Reject("'" + Type.Name + "' with " + std::to_string(Type.TemplateArgs.size()) +
                              " arguments is not supported; reflected templates are TArray, TSubclassOf, "
                              "TEnumAsByte and TWeakObjectPtr");
            }
            const FParsedType& Arg = Type.TemplateArgs[0];
            if (Type.Name == "TArray")
            {
                if (bElement)
                {
                    return Reject("containers of containers are not reflected");
                }
                Result.Kind = EPropertyKind::Array;
                // The element is classified by the same rules with bElement set, which blocks
                // nested arrays, const and references. For TArray<AActor*> the element's CppType
                // is "AActor*" and the array's becomes "TArray<AActor*>". Inner then holds exactly
                // one entry, which MarkInstanced relies on.
                Result.Inner.push_back(Classify(Arg, true, Owner));
                Result.CppType = "TArray<" + Result.Inner[0].CppType + ">";
                return Result;
            }
            // These wrappers name the class itself, so TSubclassOf<AActor*> is refused because of
            // the pointer.
            const bool bPlainClassArg = Arg.PointerCount == 0 && !Arg.bReference && !Arg.bConst &&
                                        Arg.TemplateArgs.empty() && IsObjectClassName(Arg.Name);
            if (Type.Name == "TSubclassOf")
            {
                if (!bPlainClassArg)
                {
                    return Reject("TSubclassOf takes a class name such as TSubclassOf<AActor>");
                }
                Result.Kind = EPropertyKind::Class;
                Result.TypeName = "UClass";
                Result.MetaClassName = Arg.Name;
                Result.bWrapper = true;
                Result.CppType = "TSubclassOf<" + Arg.Name + ">";
                return Result;
            }
            if (Type.Name == "TWeakObjectPtr")
            {
                if (!bPlainClassArg)
                {
                    return Reject("TWeakObjectPtr takes a class name such as TWeakObjectPtr<AActor>");
                }
                Result.Kind = EPropertyKind::WeakObject;
                Result.TypeName = Arg.Name;
                Result.bWrapper = true;
                Result.CppType = "TWeakObjectPtr<" + Arg.Name + ">";
                return Result;
            }
            if (Type.Name == "TEnumAsByte")
            {
                if (Arg.PointerCount || Arg.bReference || !Arg.TemplateArgs.empty() || !IsEnumName(Arg.Name))
                {
                    return Reject("TEnumAsByte takes an enumeration");
                }
                Result.Kind = EPropertyKind::Enum;
                Result.TypeName = Arg.Name;
                Result.bEnumAsByte = true;
                Result.CppType = "TEnumAsByte<" + Arg.Name + ">";
                return Result;
            }
            return Reject("reflected templates are TArray, TSubclassOf, TEnumAsByte and TWeakObjectPtr");
        }
        static const std::map<std::string, EPropertyKind> Builtins = {
            {"bool", EPropertyKind::Bool},     {"uint8", EPropertyKind::Byte},     {"int32", EPropertyKind::Int32},
            {"int64", EPropertyKind::Int64},   {"uint32", EPropertyKind::UInt32},  {"float", EPropertyKind::Float},
            {"double", EPropertyKind::Double}, {"FString", EPropertyKind::String}, {"FName", EPropertyKind::Name},
        };
        const auto Builtin = Builtins.find(Type.Name);
        if (Builtin != Builtins.end())
        {
            Result.Kind = Builtin->second;
            Result.CppType = Type.Name;
            return Result;
        }
        // Names that cannot be reflected, with the advice to print. They must be caught before the
        // prefix rules: FText has an F followed by a capital and would otherwise pass as a
        // structure.
        static const std::map<std::string, std::string> Hints = {
            {"int", "int32"},
            {"unsigned int", "uint32"},
            {"unsigned", "uint32"},
            {"signed int", "int32"},
            {"short", "int16"},
            {"unsigned short", "uint16"},
            {"long", "int64"},
            {"long long", "int64"},
            {"unsigned long", "uint64"},
            {"unsigned long long", "uint64"},
            {"char", "uint8 or FString"},
            {"unsigned char", "uint8"},
            {"signed char", "int32"},
            {"size_t", "int64"},
            {"SIZE_T", "int64"},
            {"int8", "int32"},
            {"int16", "int32"},
            {"uint16", "int32"},
            {"uint64", "int64"},
            {"FText", "FString"},
        };
        const auto Hint = Hints.find(Type.Name);
        if (Hint != Hints.end())
        {
            return Reject("use " + Hint->second + " instead");
        }
        if (Type.Name == "void")
        {
            return Reject("void has no value");
        }
        if (Type.Name.find("::") != std::string::npos)
        {
            return Reject("qualified names are not reflected; reflected types live at global scope");
        }
        // For a type of this module the real declaration decides, whatever its prefix. Each case
        // returns or throws, so the prefix tests below see just names from elsewhere.
        if (const FDeclaredType* Declared = Find(Type.Name))
        {
            switch (Declared->Kind)
            {
            case EDeclaredKind::Struct:
                Result.Kind = EPropertyKind::Struct;
                Result.TypeName = Type.Name;
                Result.CppType = Type.Name;
                return Result;
            case EDeclaredKind::Enum:
                // The form can be checked because the enumeration is declared here. One from
                // another module is accepted by its E prefix without this test.
                if (Declared->Enum->Form == EEnumForm::Regular)
                {
                    return Reject("a plain enumeration is stored as TEnumAsByte<" + Type.Name + ">");
                }
                Result.Kind = EPropertyKind::Enum;
                Result.TypeName = Type.Name;
                Result.CppType = Type.Name;
                return Result;
            case EDeclaredKind::Class:
                return Reject("objects are reflected by pointer: use '" + Type.Name + "*'");
            }
        }
        // From here on the name is unknown to this module and its spelling is the sole evidence:
        // EDoorState is taken as an enumeration and FHitInfo as a structure, with no check that
        // either exists.
        if (HasTypePrefix(Type.Name, 'E'))
        {
            Result.Kind = EPropertyKind::Enum;
            Result.TypeName = Type.Name;
            Result.CppType = Type.Name;
            return Result;
        }
        if (HasTypePrefix(Type.Name, 'F'))
        {
            Result.Kind = EPropertyKind::Struct;
            Result.TypeName = Type.Name;
            Result.CppType = Type.Name;
            return Result;
        }
        if (HasTypePrefix(Type.Name, 'U') || HasTypePrefix(Type.Name, 'A'))
        {
            return Reject("objects are reflected by pointer: use '" + Type.Name + "*'");
        }
        return Reject("it is not a reflected type (structures begin with F, enumerations with E, objects are "
                      "pointers to U or A classes)");
    }

    // Gives null both for an undeclared name and for one that is not a class, which is how the
    // walks up the parent chain stop.
    const FClassModel* FindClass(const std::string& CppName) const
    {
        const FDeclaredType* Declared = Find(CppName);
        return Declared && Declared->Kind == EDeclaredKind::Class ? Declared->Class : nullptr;
    }

    // Component classes mark their references as instanced; the marking follows the class down the hierarchy.
    bool IsDefaultToInstanced(const std::string& CppName) const
    {
        const FClassModel* Class = FindClass(CppName);
        // The depth limit ends the walk if classes name each other as parents in a circle. It also
        // ends at the first parent this module does not declare.
        for (int Depth = 0; Class && Depth < 256; ++Depth)
        {
            if (Class->HasFlag("CLASS_DefaultToInstanced"))
            {
                return true;
            }
            Class = FindClass(Class->ParentCppName);
        }
        return false;
    }

    // Needs Property.Type, so it must run after ClassifyProperty. For an array the element type is
    // examined but the flags go on the array property: TArray<UDoorPart*> is marked if UDoorPart
    // or an ancestor in this module has the flag. Class references and weak pointers are a
    // different kind and stay unmarked.
    void MarkInstanced(FPropertyModel& Property) const
    {
        const FPropertyType& Type = Property.Type.Kind == EPropertyKind::Array ? Property.Type.Inner[0] : Property.Type;
        if (Type.Kind == EPropertyKind::Object && IsDefaultToInstanced(Type.TypeName))
        {
            Property.Flags.insert("CPF_InstancedReference");
            Property.Flags.insert("CPF_ExportObject");
        }
    }

    void ResolveClass(FClassModel& Class)
    {
        // A parent that this module does not declare passes, as it may come from another module.
        if (const FDeclaredType* Parent = Find(Class.ParentCppName); Parent && Parent->Kind != EDeclaredKind::Class)
        {
            Fail(Class.Line, "parent '" + Class.ParentCppName + "' of class '" + Class.CppName + "' is not a class");
        }
        if (!Class.WithinCppName.empty())
        {
            // Replaces the spelling from the header with the C++ name.
            Class.WithinCppName = ResolveWithin(Class);
        }
        for (FPropertyModel& Property : Class.Properties)
        {
            ClassifyProperty(Property, "property '" + Property.Name + "'");
            MarkInstanced(Property);
            if (!Property.RepNotifyFunc.empty())
            {
                CheckRepNotify(Class, Property);
            }
        }
        for (FFunctionModel& Function : Class.Functions)
        {
            ResolveParams(Function);
        }
    }

    // Sets Type from DeclaredType and flags the wrapper templates TSubclassOf and TWeakObjectPtr.
    void ClassifyProperty(FPropertyModel& Property, const std::string& Owner) const
    {
        Property.Type = Classify(Property.DeclaredType, false, Owner);
        if (Property.Type.bWrapper)
        {
            Property.Flags.insert("CPF_UObjectWrapper");
        }
    }

    // Within names the outer class by its C++ name or, for a class of this module, by its reflected name;
    // the generated code needs the C++ name to refer to it.
    std::string ResolveWithin(const FClassModel& Class) const
    {
        const std::string& Written = Class.WithinCppName;
        if (const FDeclaredType* Declared = Find(Written))
        {
            if (Declared->Kind != EDeclaredKind::Class)
            {
                Fail(Class.Line, "Within=" + Written + " of class '" + Class.CppName + "' does not name a class");
            }
            return Written;
        }
        // Reflected names are unique in the module, so at most one class matches and map order
        // does not matter. With a class ADoor reflected as "Door", Within=Door returns "ADoor".
        for (const auto& Entry : Types)
        {
            if (Entry.second.Kind == EDeclaredKind::Class && Entry.second.Class->Name == Written)
            {
                return Entry.first;
            }
        }
        // Taken as a class of another module. Within=Actor does not qualify, as its second letter
        // is lower case, so it reaches the error that suggests UActor or AActor.
        if (HasTypePrefix(Written, 'U') || HasTypePrefix(Written, 'A'))
        {
            return Written;
        }
        Fail(Class.Line, "Within=" + Written + " of class '" + Class.CppName +
                             "' names no class of this module: write the class with its prefix (Within=U" + Written +
                             " or Within=A" + Written + ")");
    }

    // Searches the class and then its parents for the notification, and accepts it if it returns
    // nothing and takes no more than one input. The nearest declaration decides; later ancestors
    // are not consulted.
    void CheckRepNotify(const FClassModel& Class, const FPropertyModel& Property) const
    {
        const std::string& Name = Property.RepNotifyFunc;
        const FClassModel* Owner = &Class;
        for (int Depth = 0; Owner && Depth < 256; ++Depth)
        {
            if (const FFunctionModel* Function = Owner->FindFunction(Name))
            {
                // Params also holds the return value, so it is left out of the count. A void
                // function with one float parameter has one input and passes.
                const size_t Inputs = Function->Params.size() - (Function->ReturnParam() ? 1 : 0);
                if (Function->ReturnParam() || Inputs > 1)
                {
                    Fail(Property.Line, "notification '" + Name + "' of property '" + Property.Name +
                                            "' must return void and take at most the previous value");
                }
                return;
            }
            // FindFunction has already failed, so a name found here was declared without
            // UFUNCTION. Testing this first would refuse properly marked functions.
            if (Owner->DeclaredFunctions.count(Name))
            {
                Fail(Property.Line, "notification '" + Name + "' of property '" + Property.Name +
                                        "' must be declared with UFUNCTION so the engine can call it by name");
            }
            const FClassModel* Parent = FindClass(Owner->ParentCppName);
            if (!Parent)
            {
                // The parent lives in another module; its functions are checked when the class is linked.
                if (!Find(Owner->ParentCppName) && Owner->ParentCppName != "UObject")
                {
                    return;
                }
                // Reached when the chain ends at UObject, so there is nowhere left to look and the
                // error below applies.
                break;
            }
            Owner = Parent;
        }
        Fail(Property.Line, "notification '" + Name + "' of property '" + Property.Name + "' is not a UFUNCTION of '" +
                                Class.CppName + "'");
    }

    void ResolveStruct(FStructModel& Struct)
    {
        if (!Struct.BaseCppName.empty())
        {
            // An undeclared base is accepted, as with class parents.
            const FDeclaredType* Base = Find(Struct.BaseCppName);
            if (Base && Base->Kind != EDeclaredKind::Struct)
            {
                Fail(Struct.Line, "base '" + Struct.BaseCppName + "' of structure '" + Struct.CppName +
                                      "' is not a reflected structure");
            }
        }
        for (FPropertyModel& Property : Struct.Properties)
        {
            ClassifyProperty(Property, "property '" + Property.Name + "'");
            MarkInstanced(Property);
        }
    }

    // Serves both class functions and delegate signatures. The result is one of the Params, told
    // apart by CPF_ReturnParm, and the owner text is worded to suit. Parameters are not marked as
    // instanced.
    void ResolveParams(FFunctionModel& Function)
    {
        for (FPropertyModel& Param : Function.Params)
        {
            const std::string Owner = Param.HasFlag("CPF_ReturnParm")
                                          ? "the result of '" + Function.Name + "'"
                                          : "parameter '" + Param.Name + "' of '" + Function.Name + "'";
            ClassifyProperty(Param, Owner);
        }
    }

    // The caller's module, changed in place.
    FModuleModel& Module;
    // Header that Fail blames; each pass updates it as it moves from one header to the next.
    std::string CurrentFile;
    // Keyed by C++ name. Filled by RegisterTypes and read-only afterwards.
    std::map<std::string, FDeclaredType> Types;
    std::set<std::string> DelegateNames;
};

} // namespace

// If this throws, the module is left partly resolved: types classified before the error keep their
// results.
void ResolveModule(FModuleModel& Module)
{
    FResolver(Module).Run();
}

// Headers keep the order of Sources, which also decides which of two clashing declarations is
// reported: the later one.
FModuleModel ParseModule(const std::string& ModuleName, const std::string& PackageName,
                         const std::vector<FHeaderSource>& Sources)
{
    FModuleModel Module;
    Module.Name = ModuleName;
    Module.PackageName = PackageName;
    for (const FHeaderSource& Source : Sources)
    {
        Module.Headers.push_back(ParseHeader(Source.Text, Source.FileName));
    }
    // Must wait until the last header is added, because the resolver keeps addresses into Headers
    // and growing the vector could move its elements.
    ResolveModule(Module);
    return Module;
}

} // namespace KestovarHeaderTool
