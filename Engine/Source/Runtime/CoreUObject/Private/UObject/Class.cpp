/*
 * Implements the reflection types: fields with metadata, structs with property lists, classes with
 * functions and default objects, enums, and functions with parameter records. Lookups by name walk
 * from a struct towards its supers, so a derived member hides an inherited one of the same name.
 * Link flattens that chain into AllProperties by copying the super's finished list, so the super
 * has to be linked first and a struct's own properties added before its Link. Functions differ,
 * because their super is the function they override and lends them no parameters.
 */
#include "UObject/Class.h"

#include "Templates/Casts.h"
#include "UObject/ObjectSystem.h"
#include "UObject/Package.h"
#include "UObject/Stack.h"
#include "UObject/UnrealType.h"

#include <algorithm>
#include <cstring>

bool UField::HasMetaData(const TCHAR* Key) const
{
    // A key that was never interned cannot be in any entry, so a find is enough and a query does
    // not grow the name table.
    const FName KeyName(Key, FNAME_Find);
    if (KeyName.IsNone())
    {
        return false;
    }
    for (const FMetaDataEntry& Entry : MetaData)
    {
        if (Entry.Key == KeyName)
        {
            return true;
        }
    }
    return false;
}

const FString& UField::GetMetaData(const TCHAR* Key) const
{
    // The result is a reference, so the fallback must outlive the call. A missing key and a key
    // with an empty value look alike here; HasMetaData tells them apart.
    static const FString Empty;
    const FName KeyName(Key, FNAME_Find);
    if (!KeyName.IsNone())
    {
        for (const FMetaDataEntry& Entry : MetaData)
        {
            if (Entry.Key == KeyName)
            {
                return Entry.Value;
            }
        }
    }
    return Empty;
}

void UField::SetMetaData(const TCHAR* Key, const FString& Value)
{
    const FName KeyName(Key);
    for (FMetaDataEntry& Entry : MetaData)
    {
        if (Entry.Key == KeyName)
        {
            Entry.Value = Value;
            return;
        }
    }
    MetaData.Add({KeyName, Value});
}

UClass* UField::GetOwnerClass() const
{
    // Starts at the field itself, so a class is its own owner class.
    for (UObject* Walk = const_cast<UField*>(this); Walk; Walk = Walk->GetOuter())
    {
        if (UClass* Class = Cast<UClass>(Walk))
        {
            return Class;
        }
    }
    return nullptr;
}

UStruct* UField::GetOwnerStruct() const
{
    // Starts at the outer, so unlike GetOwnerClass a struct is not returned as its own owner.
    for (UObject* Walk = GetOuter(); Walk; Walk = Walk->GetOuter())
    {
        if (UStruct* Struct = Cast<UStruct>(Walk))
        {
            return Struct;
        }
    }
    return nullptr;
}

// ------------------------------------------------------------------------------------------------------------

bool UStruct::IsChildOf(const UStruct* SomeBase) const
{
    // A struct counts as a child of itself. A null SomeBase gives false, because the loop ends
    // before comparing null.
    for (const UStruct* Walk = this; Walk; Walk = Walk->GetSuperStruct())
    {
        if (Walk == SomeBase)
        {
            return true;
        }
    }
    return false;
}

UProperty* UStruct::FindPropertyByName(FName InName) const
{
    for (const UStruct* Walk = this; Walk; Walk = Walk->GetSuperStruct())
    {
        for (UProperty* Property : Walk->OwnProperties)
        {
            if (Property->GetFName() == InName)
            {
                return Property;
            }
        }
        if (Walk->IsA<UFunction>())
        {
            // A function's super is the function it overrides, whose parameters are its own.
            break;
        }
    }
    return nullptr;
}

void UStruct::AddOwnProperty(UProperty* Property)
{
    OwnProperties.Add(Property);
}

void UStruct::Link()
{
    // Rebuilt from nothing, so linking twice does not duplicate entries. Inherited properties come
    // first: a super with A and B and an own C give A, B, C.
    AllProperties.Empty();
    if (SuperStruct)
    {
        AllProperties.Append(SuperStruct->AllProperties);
    }
    AllProperties.Append(OwnProperties);
}

// ------------------------------------------------------------------------------------------------------------

void UScriptStruct::SetCppStructOps(const FCppStructOps* Ops)
{
    CppStructOps = Ops;
    if (Ops)
    {
        // With native operations the C++ size and alignment replace whatever was set before, and
        // PropertiesSize is the stride between array elements in the loops below.
        SetPropertiesSize(Ops->Size, Ops->Alignment);
    }
}

void UScriptStruct::InitializeStruct(void* Dest, int32 ArrayDim) const
{
    uint8* Bytes = static_cast<uint8*>(Dest);
    for (int32 Index = 0; Index < ArrayDim; ++Index, Bytes += PropertiesSize)
    {
        if (CppStructOps)
        {
            CppStructOps->Construct(Bytes);
        }
        else
        {
            // Zeroed first so that gaps between properties also hold a known value before each
            // property sets up its own part.
            std::memset(Bytes, 0, static_cast<size_t>(PropertiesSize));
            for (UProperty* Property : AllProperties)
            {
                Property->InitializeValue_InContainer(Bytes);
            }
        }
    }
}

void UScriptStruct::DestroyStruct(void* Dest, int32 ArrayDim) const
{
    uint8* Bytes = static_cast<uint8*>(Dest);
    for (int32 Index = 0; Index < ArrayDim; ++Index, Bytes += PropertiesSize)
    {
        if (CppStructOps)
        {
            CppStructOps->Destruct(Bytes);
        }
        else
        {
            // Runs the property destructors only; the memory stays with the caller.
            for (UProperty* Property : AllProperties)
            {
                Property->DestroyValue_InContainer(Bytes);
            }
        }
    }
}

void UScriptStruct::CopyScriptStruct(void* Dest, const void* Src, int32 ArrayDim) const
{
    uint8* DestBytes = static_cast<uint8*>(Dest);
    const uint8* SrcBytes = static_cast<const uint8*>(Src);
    for (int32 Index = 0; Index < ArrayDim; ++Index, DestBytes += PropertiesSize, SrcBytes += PropertiesSize)
    {
        if (CppStructOps)
        {
            CppStructOps->Copy(DestBytes, SrcBytes);
        }
        else
        {
            for (UProperty* Property : AllProperties)
            {
                Property->CopyCompleteValue_InContainer(DestBytes, SrcBytes);
            }
        }
    }
}

bool UScriptStruct::CompareScriptStruct(const void* A, const void* B, uint32 PortFlags) const
{
    // Identical is optional even when the other operations exist; without it the comparison goes
    // on by bytes or by property. PortFlags matter only in the property comparison.
    if (CppStructOps && CppStructOps->Identical)
    {
        return CppStructOps->Identical(A, B);
    }
    if (AllProperties.IsEmpty() && PropertiesSize > 0)
    {
        // A structure reflected without members is plain data.
        return std::memcmp(A, B, static_cast<size_t>(PropertiesSize)) == 0;
    }
    for (UProperty* Property : AllProperties)
    {
        if (!Property->Identical_InContainer(A, B, PortFlags))
        {
            return false;
        }
    }
    return true;
}

// ------------------------------------------------------------------------------------------------------------

UClass* UClass::GetNativeClass() const
{
    // A native class returns itself; a class made from content returns its nearest native
    // ancestor.
    for (const UClass* Walk = this; Walk; Walk = Walk->GetSuperClass())
    {
        if (Walk->IsNative())
        {
            return const_cast<UClass*>(Walk);
        }
    }
    return nullptr;
}

UObject* UClass::GetDefaultObject(bool bCreateIfNeeded) const
{
    // Passing false asks without side effects. DestroyObject relies on that, since it must not
    // create a default object while tearing one down.
    if (!ClassDefaultObject && bCreateIfNeeded)
    {
        FObjectSystem::CreateDefaultObject(this);
    }
    return ClassDefaultObject;
}

FName UClass::GetDefaultObjectName() const
{
    // A class named Rifle gets a default object named Default__Rifle.
    return FName(*(FString(TEXT("Default__")) + GetName()));
}

void UClass::AddFunction(UFunction* Function)
{
    // Taken by reference to the slot, so a function with the same name is replaced where it stands
    // and a class holds at most one function per name.
    for (UFunction*& Existing : OwnFunctions)
    {
        if (Existing->GetFName() == Function->GetFName())
        {
            Existing = Function;
            return;
        }
    }
    OwnFunctions.Add(Function);
}

UFunction* UClass::FindFunctionByName(FName InName, bool bIncludeSuper) const
{
    if (InName.IsNone())
    {
        return nullptr;
    }
    // Without bIncludeSuper the walk ends after this class, which tells an own function from an
    // inherited one.
    for (const UClass* Walk = this; Walk; Walk = bIncludeSuper ? Walk->GetSuperClass() : nullptr)
    {
        for (UFunction* Function : Walk->OwnFunctions)
        {
            if (Function->GetFName() == InName)
            {
                return Function;
            }
        }
    }
    return nullptr;
}

FString UClass::GetConfigSectionName() const
{
    return GetPathName();
}

void UClass::Link()
{
    UStruct::Link();
    ClassReps.Empty();
    // The super's entries come first, so an inherited property keeps the same RepIndex in derived
    // classes. If the super has 3 entries, at 0 to 2, the first own CPF_Net property gets 3. The
    // super must therefore be linked before this class.
    if (UClass* Super = GetSuperClass())
    {
        ClassReps.Append(Super->ClassReps);
    }
    for (UProperty* Property : OwnProperties)
    {
        if (Property->HasAnyPropertyFlags(CPF_Net))
        {
            Property->RepIndex = static_cast<uint16>(ClassReps.Num());
            ClassReps.Add({Property, 0});
        }
    }
}

// ------------------------------------------------------------------------------------------------------------

void UEnum::SetEnums(const TArray<FEnumerator>& InNames, EEnumCppForm InCppForm)
{
    Names = InNames;
    CppForm = InCppForm;
}

FName UEnum::GetNameByIndex(int32 Index) const
{
    return Names.IsValidIndex(Index) ? Names[Index].Name : FName();
}

FString UEnum::GetNameStringByIndex(int32 Index) const
{
    if (!Names.IsValidIndex(Index))
    {
        return FString();
    }
    const FString Full = Names[Index].Name.ToString();
    // For "EWeaponFireMode::SemiAuto" the separator is at 15, so the text from 17 on, "SemiAuto",
    // is returned. A name without a separator is returned whole.
    const int32 Separator = Full.Find(TEXT("::"), ESearchCase::CaseSensitive);
    return Separator >= 0 ? Full.Mid(Separator + 2) : Full;
}

int64 UEnum::GetValueByIndex(int32 Index) const
{
    // An enumerator may itself have the value -1, so that result alone does not prove that the
    // index was out of range.
    return Names.IsValidIndex(Index) ? Names[Index].Value : -1;
}

int32 UEnum::GetIndexByValue(int64 Value) const
{
    // When several enumerators share a value, the first one listed wins, and the name lookups by
    // value inherit that choice.
    for (int32 Index = 0; Index < Names.Num(); ++Index)
    {
        if (Names[Index].Value == Value)
        {
            return Index;
        }
    }
    return -1;
}

FName UEnum::GetNameByValue(int64 Value) const
{
    // An unknown value becomes index -1, which GetNameByIndex turns into None.
    return GetNameByIndex(GetIndexByValue(Value));
}

FString UEnum::GetNameStringByValue(int64 Value) const
{
    return GetNameStringByIndex(GetIndexByValue(Value));
}

int32 UEnum::GetIndexByName(FName InName) const
{
    if (InName.IsNone())
    {
        return -1;
    }
    for (int32 Index = 0; Index < Names.Num(); ++Index)
    {
        if (Names[Index].Name == InName)
        {
            return Index;
        }
    }
    // No exact name matched, so the text search gets a chance to accept the short form.
    return GetIndexByNameString(InName.ToString());
}

int32 UEnum::GetIndexByNameString(const FString& InName) const
{
    if (InName.IsEmpty())
    {
        return -1;
    }
    // Full names are tried over the whole list first, so a full match wins over a short match that
    // stands earlier.
    for (int32 Index = 0; Index < Names.Num(); ++Index)
    {
        if (Names[Index].Name.ToString().Equals(InName, ESearchCase::IgnoreCase))
        {
            return Index;
        }
    }
    // The short form of a scoped enumerator: "SemiAuto" for "EWeaponFireMode::SemiAuto".
    for (int32 Index = 0; Index < Names.Num(); ++Index)
    {
        if (GetNameStringByIndex(Index).Equals(InName, ESearchCase::IgnoreCase))
        {
            return Index;
        }
    }
    return -1;
}

int64 UEnum::GetValueByName(FName InName) const
{
    const int32 Index = GetIndexByName(InName);
    return Index >= 0 ? Names[Index].Value : -1;
}

int64 UEnum::GetMaxEnumValue() const
{
    // Starting at 0 means that an empty enum, or one with only negative values, reports 0.
    int64 Max = 0;
    for (const FEnumerator& Entry : Names)
    {
        Max = std::max(Max, Entry.Value);
    }
    return Max;
}

bool UEnum::IsSigned() const
{
    // "uint8" is unsigned; "int32" is signed, and so is an enum whose underlying type was left
    // empty.
    return !UnderlyingType.StartsWith(TEXT("uint"));
}

// ------------------------------------------------------------------------------------------------------------

UProperty* UFunction::GetReturnProperty() const
{
    for (UProperty* Property : OwnProperties)
    {
        if (Property->HasAnyPropertyFlags(CPF_ReturnParm))
        {
            return Property;
        }
    }
    return nullptr;
}

void UFunction::Invoke(UObject* Obj, FFrame& Stack, RESULT_DECL) const
{
    // Without a native function this does nothing and leaves the result memory untouched.
    if (Func)
    {
        Func(Obj, Stack, RESULT_PARAM);
    }
}

bool UFunction::InvokeNative(UObject* Obj, void* Parms) const
{
    // Climbs to the nearest function with a native body, so an override without one still reaches
    // the code it overrides. The frame and the return offset come from that function, while the
    // parameter record is the caller's. False means that the chain has no native body.
    for (const UFunction* Walk = this; Walk; Walk = Walk->GetSuperFunction())
    {
        if (Walk->Func)
        {
            FFrame Stack(Obj, const_cast<UFunction*>(Walk), Parms);
            Walk->Invoke(Obj, Stack,
                         Walk->ReturnValueOffset >= 0 ? static_cast<uint8*>(Parms) + Walk->ReturnValueOffset : nullptr);
            return true;
        }
    }
    return false;
}

void UFunction::InitializeParms(void* Parms) const
{
    // The record is raw memory, so it is cleared before the properties initialize their slots.
    // Each call needs a matching DestroyParms, or values that own memory would leak.
    if (ParmsSize > 0)
    {
        std::memset(Parms, 0, static_cast<size_t>(ParmsSize));
    }
    for (UProperty* Property : OwnProperties)
    {
        Property->InitializeValue_InContainer(Parms);
    }
}

void UFunction::DestroyParms(void* Parms) const
{
    for (UProperty* Property : OwnProperties)
    {
        Property->DestroyValue_InContainer(Parms);
    }
}

void UFunction::Link()
{
    // Parameters are not inherited from the overridden function.
    AllProperties = OwnProperties;
    NumParms = 0;
    // -1 stands for no return value, since 0 is a valid offset.
    ReturnValueOffset = -1;
    int32 End = 0;
    int32 Alignment = 1;
    for (UProperty* Property : OwnProperties)
    {
        if (Property->HasAnyPropertyFlags(CPF_Parm))
        {
            ++NumParms;
        }
        if (Property->HasAnyPropertyFlags(CPF_ReturnParm))
        {
            ReturnValueOffset = Property->GetOffset_ForInternal();
        }
        End = std::max(End, Property->GetOffset_ForInternal() + Property->GetSize());
        // Alignment is estimated from the element size, capped at 16.
        Alignment = std::max(Alignment, std::min(Property->ElementSize, 16));
    }
    // A size set beforehand is kept; only a zero size is worked out here. With 8 bytes at offset 0
    // and 4 at offset 8, End is 12 and Alignment 8, so the size becomes (12 + 7) / 8 * 8 = 16.
    if (ParmsSize == 0 && End > 0)
    {
        ParmsSize = (End + Alignment - 1) / Alignment * Alignment;
    }
    SetPropertiesSize(ParmsSize, Alignment);
}
