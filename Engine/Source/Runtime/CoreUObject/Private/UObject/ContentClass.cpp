/*
 * Builds classes and functions at run time on top of compiled-in ones, and reads or writes object
 * properties as text. CreateContentClass makes a class from a path and a parent;
 * ImplementContentFunction then overrides an inherited function, while AddContentFunction declares
 * a new one and lays out its parameter record. An implementation receives an FContentCall, which
 * can hand the same record on to the parent's version. FParmsView only looks at a record, whereas
 * FParmsOnScope owns one and initializes and destroys its values.
 */
#include "UObject/ContentClass.h"

#include "UObject/ObjectSystem.h"
#include "UObject/Package.h"

#include <algorithm>

namespace KVPropertyTypes
{
UE4CodeGen_Private::FPropertyParams MakeSimple(UE4CodeGen_Private::EPropertyGenFlags Type, int32 Size)
{
    UE4CodeGen_Private::FPropertyParams Params;
    Params.Type = Type;
    Params.ElementSize = Size;
    return Params;
}

void ReportMissing(const UStruct* Owner, const TCHAR* Name)
{
    FMsg::LogfFatal(LogUObject.GetCategoryName(), TEXT("%s has no parameter %s"),
                    Owner ? *Owner->GetPathName() : TEXT("None"), Name);
}

void ReportTypeMismatch(const UProperty* Property, const char* RequestedType)
{
    FMsg::LogfFatal(LogUObject.GetCategoryName(), TEXT("%s is a %s, not the type asked for (%s)"),
                    *Property->GetPathName(), *Property->GetCPPType(), *FString::FromUtf8(RequestedType));
}

bool CheckObjectFits(const UProperty* Property, const UObject* Value)
{
    const UObjectPropertyBase* ObjectProperty = Cast<UObjectPropertyBase>(Property);
    // Null fits every object property, and a property that is no object property or names no class
    // sets no limit here. What remains to be refused is an object of the wrong class.
    if (!Value || !ObjectProperty || !ObjectProperty->PropertyClass || Value->IsA(ObjectProperty->PropertyClass))
    {
        return true;
    }
    UE_LOG(LogUObject, Error, TEXT("%s cannot hold %s: it is not a %s"), *Property->GetPathName(),
           *Value->GetFullName(), *ObjectProperty->PropertyClass->GetName());
    return false;
}
} // namespace KVPropertyTypes

bool SetPropertyValueFromText(UObject* Object, const TCHAR* Name, const TCHAR* Text)
{
    // FNAME_Find keeps a misspelt property name from being added to the name table.
    UProperty* Property = Object ? Object->GetClass()->FindPropertyByName(FName(Name, FNAME_Find)) : nullptr;
    if (!Property)
    {
        return false;
    }
    return Property->ImportText(Text, Property->ContainerPtrToValuePtr(Object), PPF_None, Object);
}

bool GetPropertyValueAsText(const UObject* Object, const TCHAR* Name, FString& OutText)
{
    UProperty* Property = Object ? Object->GetClass()->FindPropertyByName(FName(Name, FNAME_Find)) : nullptr;
    if (!Property)
    {
        return false;
    }
    // Cleared only once the property is found, so OutText keeps its old content on failure.
    OutText.Empty();
    Property->ExportTextItem(OutText, Property->ContainerPtrToValuePtr(Object), nullptr, const_cast<UObject*>(Object),
                             PPF_None);
    return true;
}

// ------------------------------------------------------------------------------------------------------------

namespace
{
const UFunction* FindSignature(const UFunction* Function)
{
    const UFunction* Signature = Function;
    // An override made by ImplementContentFunction has no properties of its own, so the parameters
    // are read from the function that declared them. If nothing in the chain has parameters, the
    // walk ends at the topmost function, whose empty list is just as right.
    while (Signature && Signature->GetOwnProperties().IsEmpty() && Signature->GetSuperFunction())
    {
        Signature = Signature->GetSuperFunction();
    }
    return Signature;
}
} // namespace

// Function stays the one being called, while Signature may be an ancestor that describes the
// record. The view does not own InParms, which must outlive it.
FParmsView::FParmsView(const UFunction* InFunction, void* InParms)
    : Function(InFunction), Signature(FindSignature(InFunction)), Parms(InParms)
{
}

UProperty* FParmsView::FindParm(const TCHAR* Name) const
{
    const FName ParmName(Name, FNAME_Find);
    if (ParmName.IsNone() || !Signature || !Parms)
    {
        return nullptr;
    }
    for (UProperty* Property : Signature->GetOwnProperties())
    {
        if (Property->GetFName() == ParmName)
        {
            return Property;
        }
    }
    return nullptr;
}

// Content implementations between this function and the native body are skipped, because
// InvokeNative looks at native functions alone. CallParent is the one that honours them.
bool FContentCall::CallNativeDefault() const
{
    return Function->GetSuperFunction() && Function->GetSuperFunction()->InvokeNative(Object, Parms);
}

bool FContentCall::CallParent() const
{
    // The nearest implementation above wins, with content tried before native code at the same
    // level. ParentCall carries Walk, so a CallParent made inside it goes on from there and does
    // not come back to the same function.
    for (const UFunction* Walk = Function->GetSuperFunction(); Walk; Walk = Walk->GetSuperFunction())
    {
        if (Walk->HasContentImplementation())
        {
            FContentCall ParentCall(Object, Walk, Parms);
            Walk->GetContentImplementation()(ParentCall);
            return true;
        }
        if (Walk->GetNativeFunc())
        {
            return Walk->InvokeNative(Object, Parms);
        }
    }
    return false;
}

FParmsOnScope::FParmsOnScope(const UFunction* InFunction) : FParmsView(InFunction, nullptr)
{
    const int32 Size = Signature ? std::max(Signature->ParmsSize, 1) : 1;
    // The storage is not empty even for a function without parameters, so Parms is not null, which
    // FindParm would take as having no record.
    Storage.SetNumZeroed(Size + 16);
    Parms = Storage.GetData();
    if (Signature)
    {
        Signature->InitializeParms(Parms);
    }
}

FParmsOnScope::~FParmsOnScope()
{
    // The values are destroyed here while their memory still exists; Storage, a member, is
    // released after this body.
    if (Signature)
    {
        Signature->DestroyParms(Parms);
    }
}

// ------------------------------------------------------------------------------------------------------------

UClass* CreateContentClass(const TCHAR* PathName, UClass* Parent)
{
    const FString Path = PathName ? FString(PathName) : FString();
    int32 Dot = 0;
    // The last dot splits the path: in "/Game/Guns/Rifle.Rifle_C" it is at 16, giving the package
    // "/Game/Guns/Rifle" and the class "Rifle_C". A missing, leading or trailing dot, a path
    // without the leading slash and a colon are refused.
    if (!Path.FindLastChar(TEXT('.'), Dot) || Dot == 0 || Dot == Path.Len() - 1 || Path[0] != TEXT('/') ||
        Path.Contains(TEXT(":")))
    {
        UE_LOG(LogUObject, Error, TEXT("\"%s\" is not a content class path (\"/Package/Path.ClassName\")"), *Path);
        return nullptr;
    }
    const FString PackageName = Path.Left(Dot);
    const FString ClassName = Path.Mid(Dot + 1);
    // Catches a second dot, which stays in the package part, and an empty last package segment.
    if (PackageName.Contains(TEXT(".")) || PackageName.EndsWith(TEXT("/")))
    {
        UE_LOG(LogUObject, Error, TEXT("\"%s\" is not a content class path (\"/Package/Path.ClassName\")"), *Path);
        return nullptr;
    }
    if (!Parent)
    {
        UE_LOG(LogUObject, Error, TEXT("Content class %s has no parent class"), *Path);
        return nullptr;
    }
    // Waiting registrations are processed first, so the search for an existing object below sees
    // them.
    if (FObjectSystem::HasPendingRegistrations())
    {
        ProcessNewlyLoadedUObjects();
    }
    UPackage* Package = CreatePackage(nullptr, *PackageName);
    // The class argument is null, so an object of any class with this name in the package blocks
    // the creation.
    if (StaticFindObjectFast(nullptr, Package, FName(*ClassName)))
    {
        UE_LOG(LogUObject, Error, TEXT("Content class %s already exists"), *Path);
        return nullptr;
    }
    // The parent's flags, size and constructor are copied below, so they must be final by now.
    FObjectSystem::EnsureClassComplete(Parent);

    UClass* Class = static_cast<UClass*>(
        FObjectSystem::ConstructReflectionObject(UClass::StaticClass(), Package, FName(*ClassName), false));
    Class->SetFlags(RF_Standalone);
    Class->SetSuperStruct(Parent);
    Class->ClassFlags = (Parent->ClassFlags & CLASS_Inherit) | CLASS_CompiledFromBlueprint;
    Class->ClassConfigName = Parent->ClassConfigName;
    Class->ClassWithin = Parent->ClassWithin;
    // Instances are built by the parent's constructor in a block of the parent's size; the content
    // class adds no storage of its own.
    Class->ClassConstructor = Parent->ClassConstructor;
    Class->ClassAddReferencedObjects = Parent->ClassAddReferencedObjects;
    Class->SetPropertiesSize(Parent->GetPropertiesSize(), Parent->GetMinAlignment());
    Class->CppName = ClassName;
    // Comes last, once the super, flags, size and constructor are in place.
    FObjectSystem::EnsureClassComplete(Class);
    return Class;
}

bool SetContentDefaultFromText(UClass* Class, const TCHAR* Property, const TCHAR* Text)
{
    // Writes to the class default object alone, so instances that already exist keep their values.
    return Class && SetPropertyValueFromText(Class->GetDefaultObject(), Property, Text);
}

bool ImplementContentFunction(UClass* Class, const TCHAR* FunctionName, UFunction::FContentImplementation Impl)
{
    if (!Class || Class->IsNative())
    {
        UE_LOG(LogUObject, Error, TEXT("Only content classes take content implementations (%s)"), FunctionName);
        return false;
    }
    const FName Name(FunctionName);
    // The search starts at the parent, so an implementation this class already has is not mistaken
    // for its own super.
    UFunction* Super = Class->GetSuperClass() ? Class->GetSuperClass()->FindFunctionByName(Name) : nullptr;
    if (!Super)
    {
        UE_LOG(LogUObject, Error, TEXT("%s has no function %s to implement"), *Class->GetPathName(), FunctionName);
        return false;
    }
    // The flag check binds functions owned by native classes; a function that content declared can
    // be overridden whatever its flags.
    if (!Super->HasAnyFunctionFlags(FUNC_BlueprintEvent | FUNC_Exec) && Super->GetOwnerClass()->IsNative())
    {
        UE_LOG(LogUObject, Error, TEXT("%s is not an event or a console command; content cannot implement it"),
               *Super->GetPathName());
        return false;
    }
    // Implementing again swaps the body and keeps the UFunction, so pointers to it stay valid.
    if (UFunction* Own = Class->FindFunctionByName(Name, false))
    {
        Own->SetContentImplementation(std::move(Impl));
        return true;
    }
    UFunction* Function =
        static_cast<UFunction*>(FObjectSystem::ConstructReflectionObject(UFunction::StaticClass(), Class, Name, false));
    Function->FunctionFlags = Super->FunctionFlags & ~FUNC_Native;
    Function->SetSuperStruct(Super);
    Function->Link();
    // These three must follow Link, which finds no own properties and resets NumParms to 0 and
    // ReturnValueOffset to -1. The override shares its super's record layout, so it takes the
    // super's numbers.
    Function->ParmsSize = Super->ParmsSize;
    Function->ReturnValueOffset = Super->ReturnValueOffset;
    Function->NumParms = Super->NumParms;
    Function->SetContentImplementation(std::move(Impl));
    Class->AddFunction(Function);
    return true;
}

UFunction* AddContentFunction(UClass* Class, const TCHAR* Name, EFunctionFlags Flags,
                              std::initializer_list<FContentParam> Params, UFunction::FContentImplementation Impl)
{
    if (!Class || Class->IsNative())
    {
        UE_LOG(LogUObject, Error, TEXT("Only content classes take content functions (%s)"), Name);
        return nullptr;
    }
    const FName FunctionName(Name);
    if (Class->FindFunctionByName(FunctionName))
    {
        UE_LOG(LogUObject, Error, TEXT("%s already has a function %s"), *Class->GetPathName(), Name);
        return nullptr;
    }
    UFunction* Function = static_cast<UFunction*>(
        FObjectSystem::ConstructReflectionObject(UFunction::StaticClass(), Class, FunctionName, false));
    Function->FunctionFlags = Flags & ~FUNC_Native;
    // The record: parameters in order, each at its natural alignment.
    int32 Offset = 0;
    int32 MaxAlignment = 1;
    for (const FContentParam& Param : Params)
    {
        UE4CodeGen_Private::FPropertyParams Desc = Param.Type;
        // Alignment equals the element size, held between 1 and 8. Sizes 4, 1 and 8 land at
        // offsets 0, 4 and 8: the third starts from 5, and (5 + 7) / 8 * 8 = 8. The record then
        // ends at 16.
        const int32 Alignment = std::clamp(Desc.ElementSize >= 8 ? 8 : Desc.ElementSize, 1, 8);
        Offset = (Offset + Alignment - 1) / Alignment * Alignment;
        MaxAlignment = std::max(MaxAlignment, Alignment);
        const FString ParamName = Param.Name.ToString();
        // Desc.Name points into this string, so it has to live until ConstructProperty returns.
        const std::string Utf8 = ParamName.ToUtf8();
        Desc.Name = Utf8.c_str();
        Desc.Offset = Offset;
        Desc.PropertyFlags = Param.Flags | CPF_Parm;
        UE4CodeGen_Private::ConstructProperty(Function, Desc);
        // A return value may carry CPF_OutParm as well, but it does not count as an out parameter
        // here.
        if ((Param.Flags & CPF_OutParm) != 0 && (Param.Flags & CPF_ReturnParm) == 0)
        {
            Function->FunctionFlags |= FUNC_HasOutParms;
        }
        Offset += Desc.ElementSize;
    }
    // Set before Link, which keeps a size that is not zero and would otherwise use its own
    // alignment estimate. Link then fills in NumParms and ReturnValueOffset from the new
    // properties.
    Function->ParmsSize = (Offset + MaxAlignment - 1) / MaxAlignment * MaxAlignment;
    Function->Link();
    Function->SetContentImplementation(std::move(Impl));
    Class->AddFunction(Function);
    return Function;
}
