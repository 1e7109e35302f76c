/*
 * Spells parsed C++ types back as text and answers small lookups on the parsed classes, functions
 * and enumerations. ValueSpelling is the core: it writes the name, template arguments and pointer
 * stars, and the other two spellings wrap it with const and the reference mark. The lookups return
 * pointers into the model's own vectors, valid only while those stay unchanged.
 */
#include "HeaderModel.h"

namespace KestovarHeaderTool
{

std::string FParsedType::ValueSpelling() const
{
    std::string Result = Name;
    if (!TemplateArgs.empty())
    {
        Result += "<";
        for (size_t Index = 0; Index < TemplateArgs.size(); ++Index)
        {
            // Arguments recurse through DeclarationSpelling, so their own const survives:
            // TArray<const UItem*> comes back unchanged.
            Result += (Index ? ", " : "") + TemplateArgs[Index].DeclarationSpelling();
        }
        Result += ">";
    }
    Result += std::string(static_cast<size_t>(PointerCount), '*');
    return Result;
}

std::string FParsedType::DeclarationSpelling() const
{
    std::string Result = bConst ? "const " : "";
    if (!ElaboratedKeyword.empty())
    {
        Result += ElaboratedKeyword + " ";
    }
    Result += ValueSpelling();
    if (bReference)
    {
        Result += "&";
    }
    return Result;
}

// Unlike DeclarationSpelling, leaves out the elaborated keyword of the outer type: class UItem*
// gives UItem*.
std::string FParsedType::FullSpelling() const
{
    std::string Result = bConst ? "const " : "";
    Result += ValueSpelling();
    if (bReference)
    {
        Result += "&";
    }
    return Result;
}

const char* PropertyKindName(EPropertyKind Kind)
{
    switch (Kind)
    {
    case EPropertyKind::Bool:
        return "Bool";
    case EPropertyKind::Int32:
        return "Int";
    case EPropertyKind::Int64:
        return "Int64";
    case EPropertyKind::Byte:
        return "Byte";
    case EPropertyKind::UInt32:
        return "UInt32";
    case EPropertyKind::Float:
        return "Float";
    case EPropertyKind::Double:
        return "Double";
    case EPropertyKind::String:
        return "Str";
    case EPropertyKind::Name:
        return "Name";
    case EPropertyKind::Enum:
        return "Enum";
    case EPropertyKind::Struct:
        return "Struct";
    case EPropertyKind::Object:
        return "Object";
    case EPropertyKind::WeakObject:
        return "WeakObject";
    case EPropertyKind::Class:
        return "Class";
    case EPropertyKind::Array:
        return "Array";
    }
    return "Unknown";
}

// The result is looked for only in last place, where the parser appends it; a void function gives
// null.
const FPropertyModel* FFunctionModel::ReturnParam() const
{
    if (!Params.empty() && Params.back().HasFlag("CPF_ReturnParm"))
    {
        return &Params.back();
    }
    return nullptr;
}

bool FClassModel::HasReplicatedProperties() const
{
    for (const FPropertyModel& Property : Properties)
    {
        if (Property.HasFlag("CPF_Net"))
        {
            return true;
        }
    }
    return false;
}

const FFunctionModel* FClassModel::FindFunction(const std::string& FunctionName) const
{
    for (const FFunctionModel& Function : Functions)
    {
        if (Function.Name == FunctionName)
        {
            return &Function;
        }
    }
    return nullptr;
}

// Scoped enumerators are qualified, so Red of EColor gives EColor::Red; other forms give plain
// Red.
std::string FEnumModel::ReflectedEnumeratorName(const FEnumeratorModel& Enumerator) const
{
    return Form == EEnumForm::EnumClass ? CppName + "::" + Enumerator.Name : Enumerator.Name;
}

} // namespace KestovarHeaderTool
