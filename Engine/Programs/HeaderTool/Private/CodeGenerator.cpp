#include "CodeGenerator.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

namespace KestovarHeaderTool
{
namespace
{

const char* const Ns = "UE4CodeGen_Private::";

// The classes the object model registers itself; their headers come with GeneratedCppIncludes.h, so their
// StaticClass is always reachable. Every other class is reached through its generated NoRegister accessor,
// which needs no more than a declaration: headers often only forward-declare the classes they point to.
const std::set<std::string>& IntrinsicClasses()
{
    static const std::set<std::string> Classes = {
        "UObject",
        "UField",
        "UStruct",
        "UClass",
        "UScriptStruct",
        "UFunction",
        "UEnum",
        "UPackage",
        "UProperty",
        "UBoolProperty",
        "UNumericProperty",
        "UByteProperty",
        "UIntProperty",
        "UInt64Property",
        "UUInt32Property",
        "UFloatProperty",
        "UDoubleProperty",
        "UStrProperty",
        "UNameProperty",
        "UEnumProperty",
        "UStructProperty",
        "UObjectPropertyBase",
        "UObjectProperty",
        "UClassProperty",
        "UWeakObjectProperty",
        "UArrayProperty",
    };
    return Classes;
}

std::string Identifier(const std::string& Text)
{
    std::string Result;
    for (char C : Text)
    {
        Result += std::isalnum(static_cast<unsigned char>(C)) ? C : '_';
    }
    return Result;
}

// A C++ narrow string literal holding Text exactly; metadata comes from headers and may hold anything.
std::string Literal(const std::string& Text)
{
    std::string Result = "\"";
    for (unsigned char C : Text)
    {
        switch (C)
        {
        case '\\':
            Result += "\\\\";
            break;
        case '"':
            Result += "\\\"";
            break;
        case '\n':
            Result += "\\n";
            break;
        case '\t':
            Result += "\\t";
            break;
        case '?':
            // Keeps "??x" from reading as a trigraph in older modes.
            Result += "\\?";
            break;
        default:
            if (C < 0x20 || C == 0x7f)
            {
                const char Octal[] = {'\\', static_cast<char>('0' + ((C >> 6) & 7)),
                                      static_cast<char>('0' + ((C >> 3) & 7)), static_cast<char>('0' + (C & 7)), 0};
                Result += Octal;
            }
            else
            {
                Result += static_cast<char>(C);
            }
        }
    }
    return Result + "\"";
}

std::string JoinFlags(const std::set<std::string>& Flags, const char* None)
{
    if (Flags.empty())
    {
        return None;
    }
    std::string Result;
    for (const std::string& Flag : Flags)
    {
        Result += (Result.empty() ? "" : " | ") + Flag;
    }
    return Result;
}

std::string AccessLabel(EAccess Access)
{
    return Access == EAccess::Public ? "public:" : Access == EAccess::Protected ? "protected:" : "private:";
}

std::string NoRegisterName(const std::string& ClassCppName)
{
    return "Z_Construct_UClass_" + ClassCppName + "_NoRegister";
}

// Where a header sits in its module, for the ModuleRelativePath metadata: from its Public/, Private/ or
// Classes/ folder down, or its file name when it is in none.
std::string ModuleRelativePath(const std::string& FileName)
{
    const std::filesystem::path Path(FileName);
    std::vector<std::string> Parts;
    for (const auto& Part : Path)
    {
        Parts.push_back(Part.string());
    }
    for (size_t Index = Parts.size(); Index-- > 0;)
    {
        if (Parts[Index] == "Public" || Parts[Index] == "Private" || Parts[Index] == "Classes")
        {
            std::string Result;
            for (size_t At = Index; At < Parts.size(); ++At)
            {
                Result += (Result.empty() ? "" : "/") + Parts[At];
            }
            return Result;
        }
    }
    return Path.filename().string();
}

// Parameter lists as the generated declarations and definitions spell them.
std::string ParamList(const FFunctionModel& Function)
{
    std::string Result;
    for (const FPropertyModel& Param : Function.Params)
    {
        if (Param.HasFlag("CPF_ReturnParm"))
        {
            continue;
        }
        Result += (Result.empty() ? "" : ", ") + Param.DeclaredType.DeclarationSpelling() + " " + Param.Name;
    }
    return Result;
}

std::string ReturnSpelling(const FFunctionModel& Function)
{
    const FPropertyModel* Result = Function.ReturnParam();
    return Result ? Result->DeclaredType.DeclarationSpelling() : "void";
}

bool HasRecord(const FFunctionModel& Function)
{
    return !Function.Params.empty();
}

bool LessNoCase(const std::string& A, const std::string& B)
{
    const auto Lower = [](const std::string& Text)
    {
        std::string Result = Text;
        std::transform(Result.begin(), Result.end(), Result.begin(),
                       [](unsigned char C) { return static_cast<char>(std::tolower(C)); });
        return Result;
    };
    const std::string LowerA = Lower(A);
    const std::string LowerB = Lower(B);
    return LowerA != LowerB ? LowerA < LowerB : A < B;
}

class FWriter
{
public:
    FWriter& Line(const std::string& Text = "")
    {
        Out << Text << "\n";
        return *this;
    }
    std::string Str() const { return Out.str(); }

private:
    std::ostringstream Out;
};

// Writes the backslash-continued lines of a macro definition.
std::string MacroDefinition(const std::string& Name, const std::vector<std::string>& Lines)
{
    std::string Result = "#define " + Name;
    for (const std::string& Text : Lines)
    {
        Result += " \\\n    " + Text;
    }
    return Result + "\n";
}

class FGenerator
{
public:
    FGenerator(const FModuleModel& InModule, const FHeaderModel& InHeader)
        : Module(InModule), Header(InHeader), Id(FileId(InModule, InHeader))
    {
    }

    std::string GeneratedHeader() const
    {
        FWriter W;
        W.Line(Banner());
        W.Line("#pragma once");
        W.Line();
        W.Line("#include \"UObject/ObjectMacros.h\"");
        if (!Header.Delegates.empty())
        {
            W.Line("#include \"UObject/ScriptDelegates.h\"");
        }
        W.Line();
        for (const FEnumModel& Enum : Header.Enums)
        {
            const std::string Key = Enum.Form == EEnumForm::EnumClass ? "enum class " : "enum ";
            W.Line(Key + Enum.CppName + (Enum.UnderlyingType.empty() ? "" : " : " + Enum.UnderlyingType) + ";");
            W.Line("template <>");
            W.Line("UEnum* StaticEnum<" + Enum.CppName + ">();");
        }
        for (const FStructModel& Struct : Header.Structs)
        {
            if (Struct.bNoExport)
            {
                continue;
            }
            W.Line("struct " + Struct.CppName + ";");
            W.Line("template <>");
            W.Line("UScriptStruct* StaticStruct<" + Struct.CppName + ">();");
        }
        W.Line();
        for (const FClassModel& Class : Header.Classes)
        {
            W.Line(ClassBodyMacro(Class));
        }
        for (const FStructModel& Struct : Header.Structs)
        {
            if (!Struct.bNoExport)
            {
                std::vector<std::string> Lines = {"DECLARE_USTRUCT(" + Struct.CppName + ")"};
                if (!Struct.BaseCppName.empty())
                {
                    Lines.push_back("using Super = " + Struct.BaseCppName + ";");
                }
                W.Line(MacroDefinition(BodyKey(Struct.GeneratedBodyLine) + "_GENERATED_BODY", Lines));
            }
        }
        for (const FDelegateModel& Delegate : Header.Delegates)
        {
            W.Line(DelegateMacro(Delegate));
        }
        W.Line("#undef CURRENT_FILE_ID");
        W.Line("#define CURRENT_FILE_ID " + Id);
        return W.Str();
    }

    std::string GeneratedSource(const std::string& IncludePath)
    {
        FWriter Body;
        for (const FEnumModel& Enum : Header.Enums)
        {
            WriteEnum(Body, Enum);
        }
        for (const FStructModel& Struct : Header.Structs)
        {
            WriteStruct(Body, Struct);
        }
        for (const FClassModel& Class : Header.Classes)
        {
            WriteClass(Body, Class);
        }
        for (const FDelegateModel& Delegate : Header.Delegates)
        {
            WriteDelegateExecute(Body, Delegate);
        }

        FWriter W;
        W.Line(Banner());
        W.Line("#include \"UObject/GeneratedCppIncludes.h\"");
        W.Line("#include " + Literal(IncludePath));
        W.Line();
        for (const std::string& Name : ReferencedNoRegister)
        {
            W.Line("UClass* " + NoRegisterName(Name) + "();");
        }
        if (!ReferencedNoRegister.empty())
        {
            W.Line();
        }
        if (!Records.str().empty())
        {
            W.Line("namespace");
            W.Line("{");
            W.Line(Records.str() + "} // namespace");
            W.Line();
        }
        return W.Str() + Body.Str();
    }

    // The delegate signatures of this header, as members of the package's statics.
    void WriteSignatures(FWriter& W, std::vector<std::string>& OutSignatureNames)
    {
        for (const FDelegateModel& Delegate : Header.Delegates)
        {
            const std::string Record = HasRecord(Delegate.Signature) ? Delegate.CppName + "::FParms" : "";
            const std::string Prefix = "Sig_" + Identifier(Delegate.Signature.Name);
            WriteFunctionParams(W, Delegate.Signature, Prefix, Record, "nullptr");
            OutSignatureNames.push_back(Prefix);
        }
    }

    const std::set<std::string>& GetReferencedNoRegister() const { return ReferencedNoRegister; }

private:
    std::string Banner() const
    {
        return "// Generated by KestovarHeaderTool from " + std::filesystem::path(Header.FileName).filename().string() +
               ". Do not edit: the build writes this file again whenever the header changes.";
    }

    std::string BodyKey(int Line) const { return Id + "_" + std::to_string(Line); }

    // ---- Class body ----

    std::string ClassBodyMacro(const FClassModel& Class) const
    {
        std::vector<std::string> Lines = {"DECLARE_CLASS(" + Class.CppName + ", " + Class.ParentCppName + ")"};
        for (const FFunctionModel& Function : Class.Functions)
        {
            if (Function.Kind != EFunctionKind::ImplementableEvent)
            {
                Lines.push_back("DECLARE_FUNCTION(exec" + Function.Name + ");");
            }
        }
        for (const FFunctionModel& Function : Class.Functions)
        {
            const std::string Params = ParamList(Function);
            if (Function.HasImplementation() && !Function.bDeclaresImplementation)
            {
                Lines.push_back("virtual " + ReturnSpelling(Function) + " " + Function.Name + "_Implementation(" +
                                Params + ")" + (Function.bConst ? " const" : "") + ";");
            }
            if (Function.bWithValidation && !Function.bDeclaresValidate)
            {
                Lines.push_back("virtual bool " + Function.Name + "_Validate(" + Params + ")" +
                                (Function.bConst ? " const" : "") + ";");
            }
        }
        if (Class.HasReplicatedProperties() && !Class.DeclaredFunctions.count("GetLifetimeReplicatedProps"))
        {
            Lines.push_back("void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const "
                            "override;");
        }
        const bool bLegacy = Class.GeneratedBodyKind == EGeneratedBodyKind::UClassBody;
        if (bLegacy)
        {
            if (!Class.bCustomConstructor)
            {
                Lines.push_back(Class.CppName + "(const FObjectInitializer& ObjectInitializer);");
            }
            Lines.push_back("public:");
            return MacroDefinition(BodyKey(Class.GeneratedBodyLine) + "_GENERATED_BODY_LEGACY", Lines);
        }
        Lines.push_back(AccessLabel(Class.AccessAtGeneratedBody));
        return MacroDefinition(BodyKey(Class.GeneratedBodyLine) + "_GENERATED_BODY", Lines);
    }

    std::string DelegateMacro(const FDelegateModel& Delegate) const
    {
        const FFunctionModel& Signature = Delegate.Signature;
        std::vector<std::string> Lines = {"class " + Delegate.CppName + " : public FScriptDelegate", "{", "public:"};
        if (HasRecord(Signature))
        {
            Lines.push_back("    struct FParms");
            Lines.push_back("    {");
            for (const FPropertyModel& Param : Signature.Params)
            {
                Lines.push_back("        " + Param.Type.CppType + " " + Param.Name + ";");
            }
            Lines.push_back("    };");
        }
        Lines.push_back("    " + ReturnSpelling(Signature) + " Execute(" + ParamList(Signature) + ") const;");
        if (!Signature.ReturnParam())
        {
            Lines.push_back("    bool ExecuteIfBound(" + ParamList(Signature) + ") const;");
        }
        Lines.push_back("};");
        return MacroDefinition(BodyKey(Delegate.Line) + "_DELEGATE", Lines);
    }

    // ---- Shared pieces of the source ----

    std::string ClassFunc(const std::string& ClassCppName)
    {
        if (IntrinsicClasses().count(ClassCppName))
        {
            return "&" + ClassCppName + "::StaticClass";
        }
        ReferencedNoRegister.insert(ClassCppName);
        return "&" + NoRegisterName(ClassCppName);
    }

    std::string MetaArray(FWriter& W, const std::string& ArrayName, const FMetaData& Meta)
    {
        if (Meta.empty())
        {
            return "";
        }
        std::string Entries;
        for (const auto& Entry : Meta)
        {
            Entries += (Entries.empty() ? "" : ", ") + std::string("{") + Literal(Entry.first) + ", " +
                       Literal(Entry.second) + "}";
        }
        W.Line("    static constexpr " + std::string(Ns) + "FMetaDataPairParam " + ArrayName + "[] = {" + Entries +
               "};");
        return ArrayName;
    }

    static FMetaData PropertyMeta(const FPropertyModel& Property)
    {
        FMetaData Meta;
        if (!Property.Category.empty())
        {
            Meta.emplace_back("Category", Property.Category);
        }
        Meta.insert(Meta.end(), Property.Meta.begin(), Property.Meta.end());
        return Meta;
    }

    static const char* GenFlag(const FPropertyType& Type)
    {
        // An enumeration held as TEnumAsByte is a byte property that names its enumeration.
        if (Type.Kind == EPropertyKind::Enum && Type.bEnumAsByte)
        {
            return "Byte";
        }
        return PropertyKindName(Type.Kind);
    }

    // One FPropertyParams (and, for arrays, its element's) as static members; returns the member's name.
    std::string WriteProperty(FWriter& W, const std::string& ParamsName, const std::string& PropertyName,
                              const FPropertyType& Type, const std::set<std::string>& Flags, const std::string& Offset,
                              const std::string& RepNotify, const FMetaData& Meta)
    {
        std::string InnerName;
        if (Type.Kind == EPropertyKind::Array)
        {
            InnerName = WriteProperty(W, ParamsName + "_Inner", PropertyName, Type.Inner[0], {}, "0", "", {});
        }
        const std::string MetaName = MetaArray(W, ParamsName + "_MetaData", Meta);
        std::vector<std::string> Fields = {
            ".Name = " + Literal(PropertyName),
            ".Type = " + std::string(Ns) + "EPropertyGenFlags::" + GenFlag(Type),
            ".PropertyFlags = " + JoinFlags(Flags, "CPF_None"),
            ".Offset = " + Offset,
            ".ElementSize = sizeof(" + Type.CppType + ")",
        };
        if (!RepNotify.empty())
        {
            Fields.push_back(".RepNotifyFunc = " + Literal(RepNotify));
        }
        switch (Type.Kind)
        {
        case EPropertyKind::Object:
        case EPropertyKind::WeakObject:
            Fields.push_back(".ClassFunc = " + ClassFunc(Type.TypeName));
            break;
        case EPropertyKind::Class:
            Fields.push_back(".ClassFunc = " + ClassFunc(Type.MetaClassName));
            break;
        case EPropertyKind::Struct:
            Fields.push_back(".StructFunc = &StaticStruct<" + Type.TypeName + ">");
            break;
        case EPropertyKind::Enum:
            Fields.push_back(".EnumFunc = &StaticEnum<" + Type.TypeName + ">");
            break;
        case EPropertyKind::Array:
            Fields.push_back(".Inner = &" + InnerName);
            Fields.push_back(".ArrayOps = &TScriptArrayOps<" + Type.Inner[0].CppType + ">::Ops");
            break;
        default:
            break;
        }
        if (!MetaName.empty())
        {
            Fields.push_back(".MetaData = " + MetaName);
            Fields.push_back(".NumMetaData = " + std::to_string(Meta.size()));
        }
        W.Line("    static constexpr " + std::string(Ns) + "FPropertyParams " + ParamsName + " = {");
        for (const std::string& Field : Fields)
        {
            W.Line("        " + Field + ",");
        }
        W.Line("    };");
        return ParamsName;
    }

    // The FFunctionParams of Function with its parameters; Record is the parameter record's type or empty.
    void WriteFunctionParams(FWriter& W, const FFunctionModel& Function, const std::string& Prefix,
                             const std::string& Record, const std::string& Thunk)
    {
        std::vector<std::string> ParamNames;
        for (size_t Index = 0; Index < Function.Params.size(); ++Index)
        {
            const FPropertyModel& Param = Function.Params[Index];
            ParamNames.push_back(WriteProperty(W, Prefix + "_Parm" + std::to_string(Index), Param.Name, Param.Type,
                                               Param.Flags, "offsetof(" + Record + ", " + Param.Name + ")", "", {}));
        }
        std::string PointersName;
        if (!ParamNames.empty())
        {
            PointersName = Prefix + "_PropPointers";
            std::string Entries;
            for (const std::string& Name : ParamNames)
            {
                Entries += (Entries.empty() ? "&" : ", &") + Name;
            }
            W.Line("    static constexpr const " + std::string(Ns) + "FPropertyParams* " + PointersName + "[] = {" +
                   Entries + "};");
        }
        FMetaData Meta;
        if (!Function.Category.empty())
        {
            Meta.emplace_back("Category", Function.Category);
        }
        Meta.insert(Meta.end(), Function.Meta.begin(), Function.Meta.end());
        const std::string MetaName = MetaArray(W, Prefix + "_MetaData", Meta);
        W.Line("    static constexpr " + std::string(Ns) + "FFunctionParams " + Prefix + " = {");
        W.Line("        .Name = " + Literal(Function.Name) + ",");
        W.Line("        .FunctionFlags = " + JoinFlags(Function.Flags, "FUNC_None") + ",");
        W.Line("        .Thunk = " + Thunk + ",");
        if (!ParamNames.empty())
        {
            W.Line("        .ParmsSize = sizeof(" + Record + "),");
            W.Line("        .Properties = " + PointersName + ",");
            W.Line("        .NumProperties = " + std::to_string(ParamNames.size()) + ",");
        }
        if (!MetaName.empty())
        {
            W.Line("        .MetaData = " + MetaName + ",");
            W.Line("        .NumMetaData = " + std::to_string(Meta.size()) + ",");
        }
        W.Line("    };");
    }

    // ---- Enumerations ----

    void WriteEnum(FWriter& W, const FEnumModel& Enum)
    {
        const std::string Statics = "Z_Construct_UEnum_" + Enum.CppName + "_Statics";
        W.Line("struct " + Statics);
        W.Line("{");
        W.Line("    static inline UEnum* Singleton = nullptr;");
        std::string Entries;
        FMetaData Meta = Enum.Meta;
        for (const FEnumeratorModel& Enumerator : Enum.Enumerators)
        {
            const std::string Value =
                Enum.Form == EEnumForm::EnumClass ? Enum.CppName + "::" + Enumerator.Name : Enumerator.Name;
            Entries += (Entries.empty() ? "" : ", ") + std::string("{") +
                       Literal(Enum.ReflectedEnumeratorName(Enumerator)) + ", static_cast<int64>(" + Value + ")}";
            for (const auto& Entry : Enumerator.Meta)
            {
                Meta.emplace_back(Enumerator.Name + "." + Entry.first, Entry.second);
            }
        }
        if (!Entries.empty())
        {
            W.Line("    static constexpr " + std::string(Ns) + "FEnumeratorParam Enumerators[] = {" + Entries + "};");
        }
        const std::string MetaName = MetaArray(W, "MetaData", Meta);
        W.Line("    static constexpr " + std::string(Ns) + "FEnumParams EnumParams = {");
        W.Line("        .Singleton = &Singleton,");
        W.Line("        .PackageName = " + Literal(Module.PackageName) + ",");
        W.Line("        .Name = " + Literal(Enum.CppName) + ",");
        W.Line("        .CppType = " + Literal(Enum.CppName) + ",");
        W.Line("        .UnderlyingType = " + (Enum.UnderlyingType.empty() ? "nullptr" : Literal(Enum.UnderlyingType)) +
               ",");
        W.Line(std::string("        .CppForm = EEnumCppForm::") +
               (Enum.Form == EEnumForm::EnumClass ? "EnumClass" : "Regular") + ",");
        W.Line(std::string("        .EnumFlags = EEnumFlags::") + (Enum.bFlags ? "Flags" : "None") + ",");
        if (!Entries.empty())
        {
            W.Line("        .Enumerators = Enumerators,");
            W.Line("        .NumEnumerators = " + std::to_string(Enum.Enumerators.size()) + ",");
        }
        if (!MetaName.empty())
        {
            W.Line("        .MetaData = " + MetaName + ",");
            W.Line("        .NumMetaData = " + std::to_string(Meta.size()) + ",");
        }
        W.Line("    };");
        W.Line("};");
        W.Line("template <>");
        W.Line("UEnum* StaticEnum<" + Enum.CppName + ">()");
        W.Line("{");
        W.Line("    return " + std::string(Ns) + "GetStaticEnum(" + Statics + "::EnumParams);");
        W.Line("}");
        W.Line("static " + std::string(Ns) + "FRegisterCompiledInEnum Z_CompiledInDefer_UEnum_" + Enum.CppName + "(" +
               Statics + "::EnumParams);");
        W.Line();
    }

    // ---- Structures ----

    void WriteStruct(FWriter& W, const FStructModel& Struct)
    {
        const std::string Statics = "Z_Construct_UScriptStruct_" + Struct.CppName + "_Statics";
        W.Line("struct " + Statics);
        W.Line("{");
        W.Line("    static inline UScriptStruct* Singleton = nullptr;");
        std::vector<std::string> Props;
        for (const FPropertyModel& Property : Struct.Properties)
        {
            Props.push_back(WriteProperty(W, "NewProp_" + Property.Name, Property.Name, Property.Type, Property.Flags,
                                          "offsetof(" + Struct.CppName + ", " + Property.Name + ")", "",
                                          PropertyMeta(Property)));
        }
        WritePointers(W, "PropPointers", "FPropertyParams", Props);
        FMetaData Meta = Struct.Meta;
        Meta.emplace_back("ModuleRelativePath", ModuleRelativePath(Header.FileName));
        const std::string MetaName = MetaArray(W, "StructMetaData", Meta);
        std::set<std::string> Flags = Struct.Flags;
        Flags.insert("STRUCT_Native");
        if (Struct.bNoExport)
        {
            Flags.insert("STRUCT_NoExport");
        }
        for (const auto& Entry : Struct.Meta)
        {
            if (Entry.first == "BlueprintType" && Entry.second == "true")
            {
                Flags.insert("STRUCT_BlueprintType");
            }
        }
        W.Line("    static constexpr " + std::string(Ns) + "FStructParams StructParams = {");
        W.Line("        .Singleton = &Singleton,");
        W.Line("        .PackageName = " + Literal(Module.PackageName) + ",");
        W.Line("        .Name = " + Literal(Struct.Name) + ",");
        W.Line("        .CppName = " + Literal(Struct.CppName) + ",");
        if (!Struct.BaseCppName.empty())
        {
            W.Line("        .SuperFunc = &StaticStruct<" + Struct.BaseCppName + ">,");
        }
        W.Line("        .Ops = &TCppStructOps<" + Struct.CppName + ">::Ops,");
        W.Line("        .StructFlags = " + JoinFlags(Flags, "STRUCT_NoFlags") + ",");
        if (!Props.empty())
        {
            W.Line("        .Properties = PropPointers,");
            W.Line("        .NumProperties = " + std::to_string(Props.size()) + ",");
        }
        W.Line("        .MetaData = " + MetaName + ",");
        W.Line("        .NumMetaData = " + std::to_string(Meta.size()) + ",");
        W.Line("    };");
        W.Line("};");
        const std::string Get = std::string(Ns) + "GetStaticStruct(" + Statics + "::StructParams)";
        if (!Struct.bNoExport)
        {
            W.Line("UScriptStruct* " + Struct.CppName + "::StaticStruct()");
            W.Line("{");
            W.Line("    return " + Get + ";");
            W.Line("}");
        }
        W.Line("template <>");
        W.Line("UScriptStruct* StaticStruct<" + Struct.CppName + ">()");
        W.Line("{");
        W.Line("    return " + Get + ";");
        W.Line("}");
        W.Line("static " + std::string(Ns) + "FRegisterCompiledInStruct Z_CompiledInDefer_UScriptStruct_" +
               Struct.CppName + "(" + Statics + "::StructParams);");
        W.Line();
    }

    void WritePointers(FWriter& W, const std::string& Name, const char* Type, const std::vector<std::string>& Items)
    {
        if (Items.empty())
        {
            return;
        }
        std::string Entries;
        for (const std::string& Item : Items)
        {
            Entries += (Entries.empty() ? "&" : ", &") + Item;
        }
        W.Line("    static constexpr const " + std::string(Ns) + Type + "* " + Name + "[] = {" + Entries + "};");
    }

    // ---- Classes ----

    std::string RecordName(const FClassModel& Class, const FFunctionModel& Function) const
    {
        return Class.Name + "_event" + Function.Name + "_Parms";
    }

    void WriteRecord(const std::string& Name, const FFunctionModel& Function)
    {
        Records << "struct " << Name << "\n{\n";
        for (const FPropertyModel& Param : Function.Params)
        {
            Records << "    " << Param.Type.CppType << " " << Param.Name << ";\n";
        }
        Records << "};\n";
    }

    // Copying a parameter into the record: pointers to const objects are stored as plain object pointers.
    static std::string StoreParam(const FPropertyModel& Param)
    {
        const FParsedType& Type = Param.DeclaredType;
        if (Type.bConst && Type.PointerCount > 0)
        {
            return "const_cast<" + Param.Type.CppType + ">(" + Param.Name + ")";
        }
        return Param.Name;
    }

    void WriteEntryFunction(FWriter& W, const FClassModel& Class, const FFunctionModel& Function)
    {
        const bool bRecord = HasRecord(Function);
        W.Line(ReturnSpelling(Function) + " " + Class.CppName + "::" + Function.Name + "(" + ParamList(Function) + ")" +
               (Function.bConst ? " const" : ""));
        W.Line("{");
        if (bRecord)
        {
            W.Line("    " + std::string(Ns) + "TZeroedParms<" + RecordName(Class, Function) + "> Z_Parms;");
            for (const FPropertyModel& Param : Function.Params)
            {
                if (!Param.HasFlag("CPF_ReturnParm"))
                {
                    W.Line("    Z_Parms->" + Param.Name + " = " + StoreParam(Param) + ";");
                }
            }
        }
        W.Line("    static const FName Z_FunctionName(TEXT(" + Literal(Function.Name) + "));");
        const std::string Self = Function.bConst ? "const_cast<" + Class.CppName + "*>(this)->" : "";
        W.Line("    " + Self + "ProcessEvent(FindFunctionChecked(Z_FunctionName), " +
               (bRecord ? "Z_Parms.Get()" : "nullptr") + ");");
        for (const FPropertyModel& Param : Function.Params)
        {
            if (Param.DeclaredType.bReference && !Param.DeclaredType.bConst)
            {
                W.Line("    " + Param.Name + " = Z_Parms->" + Param.Name + ";");
            }
        }
        if (Function.ReturnParam())
        {
            W.Line("    return Z_Parms->ReturnValue;");
        }
        W.Line("}");
    }

    void WriteThunk(FWriter& W, const FClassModel& Class, const FFunctionModel& Function)
    {
        W.Line("DEFINE_FUNCTION(" + Class.CppName + "::exec" + Function.Name + ")");
        W.Line("{");
        std::string Arguments;
        if (HasRecord(Function))
        {
            W.Line("    auto& Z_Parms = *reinterpret_cast<" + RecordName(Class, Function) + "*>(Stack.Locals);");
            for (const FPropertyModel& Param : Function.Params)
            {
                if (!Param.HasFlag("CPF_ReturnParm"))
                {
                    Arguments += (Arguments.empty() ? "Z_Parms." : ", Z_Parms.") + Param.Name;
                }
            }
        }
        const std::string Callee = Function.bStatic ? "ThisClass::" : "P_THIS->";
        if (Function.bWithValidation)
        {
            W.Line("    if (!" + Callee + Function.Name + "_Validate(" + Arguments + "))");
            W.Line("    {");
            W.Line("        RPC_ValidateFailed(TEXT(" + Literal(Function.Name + "_Validate") + "));");
            W.Line("        return;");
            W.Line("    }");
        }
        const std::string Body = Function.HasImplementation() ? Function.Name + "_Implementation" : Function.Name;
        const std::string Call = Callee + Body + "(" + Arguments + ");";
        W.Line("    " + std::string(Function.ReturnParam() ? "Z_Parms.ReturnValue = " : "") + Call);
        W.Line("}");
    }

    void WriteClass(FWriter& W, const FClassModel& Class)
    {
        std::vector<const FFunctionModel*> Sorted;
        for (const FFunctionModel& Function : Class.Functions)
        {
            Sorted.push_back(&Function);
            if (HasRecord(Function))
            {
                WriteRecord(RecordName(Class, Function), Function);
            }
        }
        std::stable_sort(Sorted.begin(), Sorted.end(),
                         [](const FFunctionModel* A, const FFunctionModel* B) { return LessNoCase(A->Name, B->Name); });
        for (const FFunctionModel& Function : Class.Functions)
        {
            if (Function.IsEvent() || Function.IsRemote())
            {
                WriteEntryFunction(W, Class, Function);
            }
            if (Function.Kind != EFunctionKind::ImplementableEvent)
            {
                WriteThunk(W, Class, Function);
            }
        }

        const std::string Statics = "Z_Construct_UClass_" + Class.CppName + "_Statics";
        W.Line("struct " + Statics);
        W.Line("{");
        W.Line("    static inline UClass* Singleton = nullptr;");
        std::vector<std::string> Props;
        for (const FPropertyModel& Property : Class.Properties)
        {
            Props.push_back(WriteProperty(W, "NewProp_" + Property.Name, Property.Name, Property.Type, Property.Flags,
                                          "offsetof(" + Class.CppName + ", " + Property.Name + ")",
                                          Property.RepNotifyFunc, PropertyMeta(Property)));
        }
        WritePointers(W, "PropPointers", "FPropertyParams", Props);
        std::vector<std::string> Funcs;
        for (const FFunctionModel* Function : Sorted)
        {
            const std::string Prefix = "Func_" + Function->Name;
            const std::string Thunk = Function->Kind == EFunctionKind::ImplementableEvent
                                          ? "nullptr"
                                          : "&" + Class.CppName + "::exec" + Function->Name;
            WriteFunctionParams(W, *Function, Prefix, HasRecord(*Function) ? RecordName(Class, *Function) : "", Thunk);
            Funcs.push_back(Prefix);
        }
        WritePointers(W, "FuncPointers", "FFunctionParams", Funcs);
        FMetaData Meta = Class.Meta;
        Meta.emplace_back("ModuleRelativePath", ModuleRelativePath(Header.FileName));
        const std::string MetaName = MetaArray(W, "ClassMetaData", Meta);
        W.Line("    static constexpr " + std::string(Ns) + "FClassParams ClassParams = {");
        W.Line("        .Singleton = &Singleton,");
        W.Line("        .PackageName = " + Literal(Module.PackageName) + ",");
        W.Line("        .Name = " + Literal(Class.Name) + ",");
        W.Line("        .CppName = " + Literal(Class.CppName) + ",");
        W.Line("        .SuperClassFunc = &" + Class.ParentCppName + "::StaticClass,");
        if (!Class.WithinCppName.empty())
        {
            W.Line("        .WithinClassFunc = " + ClassFunc(Class.WithinCppName) + ",");
        }
        W.Line("        .ClassFlags = " + JoinFlags(Class.Flags, "CLASS_None") + ",");
        if (!Class.ConfigName.empty())
        {
            W.Line("        .ConfigName = " + Literal(Class.ConfigName) + ",");
        }
        W.Line("        .Size = sizeof(" + Class.CppName + "),");
        W.Line("        .Alignment = alignof(" + Class.CppName + "),");
        W.Line("        .ClassConstructor = &" + Class.CppName + "::InternalConstructor,");
        W.Line("        .ClassAddReferencedObjects = &" + Class.CppName + "::AddReferencedObjects,");
        if (!Props.empty())
        {
            W.Line("        .Properties = PropPointers,");
            W.Line("        .NumProperties = " + std::to_string(Props.size()) + ",");
        }
        if (!Funcs.empty())
        {
            W.Line("        .Functions = FuncPointers,");
            W.Line("        .NumFunctions = " + std::to_string(Funcs.size()) + ",");
        }
        W.Line("        .MetaData = " + MetaName + ",");
        W.Line("        .NumMetaData = " + std::to_string(Meta.size()) + ",");
        W.Line("    };");
        W.Line("};");
        W.Line("UClass* " + Class.CppName + "::StaticClass()");
        W.Line("{");
        W.Line("    return " + std::string(Ns) + "GetStaticClass(" + Statics + "::ClassParams);");
        W.Line("}");
        W.Line("UClass* " + NoRegisterName(Class.CppName) + "()");
        W.Line("{");
        W.Line("    return " + Class.CppName + "::StaticClass();");
        W.Line("}");
        W.Line("static " + std::string(Ns) + "FRegisterCompiledInClass Z_CompiledInDefer_UClass_" + Class.CppName +
               "(" + Statics + "::ClassParams);");
        W.Line();
    }

    // ---- Delegates ----

    void WriteDelegateExecute(FWriter& W, const FDelegateModel& Delegate)
    {
        const FFunctionModel& Signature = Delegate.Signature;
        const bool bRecord = HasRecord(Signature);
        W.Line(ReturnSpelling(Signature) + " " + Delegate.CppName + "::Execute(" + ParamList(Signature) + ") const");
        W.Line("{");
        if (bRecord)
        {
            W.Line("    " + std::string(Ns) + "TZeroedParms<FParms> Z_Parms;");
            for (const FPropertyModel& Param : Signature.Params)
            {
                if (!Param.HasFlag("CPF_ReturnParm"))
                {
                    W.Line("    Z_Parms->" + Param.Name + " = " + StoreParam(Param) + ";");
                }
            }
        }
        W.Line(std::string("    ProcessDelegateChecked(") + (bRecord ? "Z_Parms.Get()" : "nullptr") + ");");
        for (const FPropertyModel& Param : Signature.Params)
        {
            if (Param.DeclaredType.bReference && !Param.DeclaredType.bConst)
            {
                W.Line("    " + Param.Name + " = Z_Parms->" + Param.Name + ";");
            }
        }
        if (Signature.ReturnParam())
        {
            W.Line("    return Z_Parms->ReturnValue;");
        }
        W.Line("}");
        if (!Signature.ReturnParam())
        {
            std::string Arguments;
            for (const FPropertyModel& Param : Signature.Params)
            {
                Arguments += (Arguments.empty() ? "" : ", ") + Param.Name;
            }
            W.Line("bool " + Delegate.CppName + "::ExecuteIfBound(" + ParamList(Signature) + ") const");
            W.Line("{");
            W.Line("    if (!IsBound())");
            W.Line("    {");
            W.Line("        return false;");
            W.Line("    }");
            W.Line("    Execute(" + Arguments + ");");
            W.Line("    return true;");
            W.Line("}");
        }
        W.Line();
    }

    const FModuleModel& Module;
    const FHeaderModel& Header;
    std::string Id;
    std::ostringstream Records;
    std::set<std::string> ReferencedNoRegister;
};

} // namespace

std::string FileId(const FModuleModel& Module, const FHeaderModel& Header)
{
    return "FID_" + Identifier(Module.Name) + "_" + Identifier(Header.BaseName) + "_h";
}

FGeneratedHeaderFiles GenerateHeaderFiles(const FModuleModel& Module, const FHeaderModel& Header,
                                          const std::string& IncludePath)
{
    FGenerator Generator(Module, Header);
    FGeneratedHeaderFiles Files;
    Files.GeneratedHeader = Generator.GeneratedHeader();
    Files.GeneratedSource = Generator.GeneratedSource(IncludePath);
    return Files;
}

std::string GenerateModuleInit(const FModuleModel& Module, const std::vector<std::string>& IncludePaths)
{
    const std::string Package = Identifier(Module.PackageName);
    const std::string Statics = "Z_Construct_UPackage_" + Package + "_Statics";
    FWriter Body;
    std::vector<std::string> Signatures;
    std::set<std::string> NoRegister;
    std::vector<std::string> Includes;
    for (size_t Index = 0; Index < Module.Headers.size(); ++Index)
    {
        const FHeaderModel& Header = Module.Headers[Index];
        if (Header.Delegates.empty())
        {
            continue;
        }
        Includes.push_back(Index < IncludePaths.size() ? IncludePaths[Index] : Header.FileName);
        FGenerator Generator(Module, Header);
        Generator.WriteSignatures(Body, Signatures);
        NoRegister.insert(Generator.GetReferencedNoRegister().begin(), Generator.GetReferencedNoRegister().end());
    }

    FWriter W;
    W.Line("// Generated by KestovarHeaderTool for the module " + Module.Name + ": the package " + Module.PackageName +
           " and its dynamic delegate signatures. Do not edit: the build writes this file again whenever a header "
           "changes.");
    W.Line("#include \"UObject/GeneratedCppIncludes.h\"");
    for (const std::string& Include : Includes)
    {
        W.Line("#include " + Literal(Include));
    }
    W.Line();
    for (const std::string& Name : NoRegister)
    {
        W.Line("UClass* " + NoRegisterName(Name) + "();");
    }
    W.Line("struct " + Statics);
    W.Line("{");
    W.Line("    static inline UPackage* Singleton = nullptr;");
    W.Line(Body.Str());
    if (!Signatures.empty())
    {
        std::string Entries;
        for (const std::string& Name : Signatures)
        {
            Entries += (Entries.empty() ? "&" : ", &") + Name;
        }
        W.Line("    static constexpr const " + std::string(Ns) + "FFunctionParams* Signatures[] = {" + Entries + "};");
    }
    W.Line("    static constexpr " + std::string(Ns) + "FPackageParams PackageParams = {");
    W.Line("        .Singleton = &Singleton,");
    W.Line("        .Name = " + Literal(Module.PackageName) + ",");
    W.Line("        .PackageFlags = PKG_CompiledIn,");
    if (!Signatures.empty())
    {
        W.Line("        .DelegateSignatures = Signatures,");
        W.Line("        .NumDelegateSignatures = " + std::to_string(Signatures.size()) + ",");
    }
    W.Line("    };");
    W.Line("};");
    W.Line("UPackage* Z_Construct_UPackage_" + Package + "()");
    W.Line("{");
    W.Line("    return " + std::string(Ns) + "GetStaticPackage(" + Statics + "::PackageParams);");
    W.Line("}");
    W.Line("static " + std::string(Ns) + "FRegisterCompiledInPackage Z_CompiledInDefer_UPackage_" + Package + "(" +
           Statics + "::PackageParams);");
    return W.Str();
}

} // namespace KestovarHeaderTool
