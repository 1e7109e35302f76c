// The reflected types: fields with metadata, structures with their properties, native structures, classes,
// enumerations and functions.
#pragma once

#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "CoreTypes.h"
#include "Templates/Function.h"
#include "UObject/Object.h"

#include <cstring>
#include <new>
#include <utility>

class UProperty;
class UStruct;
class FContentCall;

// Base of every reflected type and member; carries the declaration's metadata.
class UField : public UObject
{
    DECLARE_CLASS(UField, UObject)

public:
    UField() = default;

    bool HasMetaData(const TCHAR* Key) const;
    // The value, or the empty text when the key is absent.
    const FString& GetMetaData(const TCHAR* Key) const;
    void SetMetaData(const TCHAR* Key, const FString& Value);

    // The class that owns this field, or null for package-level fields.
    UClass* GetOwnerClass() const;
    UStruct* GetOwnerStruct() const;

private:
    struct FMetaDataEntry
    {
        FName Key;
        FString Value;
    };
    TArray<FMetaDataEntry> MetaData;
};

// A type with properties: a structure, a class or a function's parameter list.
class UStruct : public UField
{
    DECLARE_CLASS(UStruct, UField)

public:
    UStruct() = default;

    UStruct* GetSuperStruct() const { return SuperStruct; }
    bool IsChildOf(const UStruct* SomeBase) const;
    template <class T>
    bool IsChildOf() const
    {
        return IsChildOf(T::StaticClass());
    }

    // Every property, inherited ones first, each level in declaration order.
    const TArray<UProperty*>& GetProperties() const { return AllProperties; }
    // The properties this type declares itself.
    const TArray<UProperty*>& GetOwnProperties() const { return OwnProperties; }
    // Searches this type and its parents.
    UProperty* FindPropertyByName(FName InName) const;

    template <typename FuncType>
    void ForEachProperty(FuncType&& Func) const
    {
        for (UProperty* Property : AllProperties)
        {
            Func(Property);
        }
    }

    int32 GetPropertiesSize() const { return PropertiesSize; }
    int32 GetMinAlignment() const { return MinAlignment; }

    // Adds a property this type declares; call Link() once all are in.
    void AddOwnProperty(UProperty* Property);
    // Recomputes the inherited property list (and, for classes, the replication records).
    virtual void Link();

    // For the object system and the registration code.
    void SetSuperStruct(UStruct* NewSuper) { SuperStruct = NewSuper; }
    void SetPropertiesSize(int32 Size, int32 Alignment)
    {
        PropertiesSize = Size;
        MinAlignment = Alignment;
    }

protected:
    UStruct* SuperStruct = nullptr;
    TArray<UProperty*> OwnProperties;
    TArray<UProperty*> AllProperties;
    int32 PropertiesSize = 0;
    int32 MinAlignment = 1;
};

// The native operations of a structure's C++ type.
struct FCppStructOps
{
    int32 Size;
    int32 Alignment;
    // Zero-fills the value, then runs the default constructor.
    void (*Construct)(void* Dest);
    void (*Destruct)(void* Dest);
    void (*Copy)(void* Dest, const void* Src);
    // Null when the type has no operator==; the properties are compared instead.
    bool (*Identical)(const void* A, const void* B);
};

template <typename T>
struct TCppStructOps
{
    static void Construct(void* Dest)
    {
        std::memset(Dest, 0, sizeof(T));
        new (Dest) T();
    }
    static void Destruct(void* Dest) { static_cast<T*>(Dest)->~T(); }
    static void Copy(void* Dest, const void* Src) { *static_cast<T*>(Dest) = *static_cast<const T*>(Src); }
    static bool Identical(const void* A, const void* B)
    {
        if constexpr (requires(const T& X) { X == X; })
        {
            return *static_cast<const T*>(A) == *static_cast<const T*>(B);
        }
        else
        {
            return false;
        }
    }
    static constexpr FCppStructOps Ops = {static_cast<int32>(sizeof(T)), static_cast<int32>(alignof(T)), &Construct,
                                          &Destruct, &Copy, requires(const T& X){X == X;
} ? &Identical : nullptr,
}
;
}
;

// A reflected structure. Every value is zero-filled before its constructor runs.
class UScriptStruct : public UStruct
{
    DECLARE_CLASS(UScriptStruct, UStruct)

public:
    UScriptStruct() = default;

    EStructFlags StructFlags = STRUCT_NoFlags;

    const FCppStructOps* GetCppStructOps() const { return CppStructOps; }
    void SetCppStructOps(const FCppStructOps* Ops);
    int32 GetStructureSize() const { return PropertiesSize; }

    void InitializeStruct(void* Dest, int32 ArrayDim = 1) const;
    void DestroyStruct(void* Dest, int32 ArrayDim = 1) const;
    void CopyScriptStruct(void* Dest, const void* Src, int32 ArrayDim = 1) const;
    // The native operator== when the type has one, otherwise member by member.
    bool CompareScriptStruct(const void* A, const void* B, uint32 PortFlags = 0) const;

    // "(X=1.000000,Y=2.000000)": every reflected member, inherited ones first.
    void ExportText(FString& ValueStr, const void* Value, UObject* Parent = nullptr, int32 PortFlags = 0) const;
    // Reads the form ExportText writes; members left out keep their value. False on malformed text or an
    // unknown member name.
    bool ImportText(const TCHAR* Buffer, void* Value, UObject* Parent = nullptr, int32 PortFlags = 0) const;
    // As ImportText, reading from Buffer and leaving it just past the closing parenthesis.
    bool ImportTextPartial(const TCHAR*& Buffer, void* Value, UObject* Parent, int32 PortFlags) const;

private:
    const FCppStructOps* CppStructOps = nullptr;
};

// A reflected property of a class that replicates, with its index in the class's replication list.
struct FRepRecord
{
    UProperty* Property = nullptr;
    int32 Index = 0;
};

class UFunction;

class UClass : public UStruct
{
    DECLARE_CLASS(UClass, UStruct)

public:
    using ClassConstructorType = void (*)(const FObjectInitializer&);
    using ClassAddReferencedObjectsType = void (*)(UObject*, FReferenceCollector&);

    UClass() = default;

    ClassConstructorType ClassConstructor = nullptr;
    ClassAddReferencedObjectsType ClassAddReferencedObjects = nullptr;
    // Declared flags plus the inherited ones (see CLASS_Inherit); CLASS_Native for compiled-in classes.
    EClassFlags ClassFlags = CLASS_None;
    // Objects of the class are made only inside an object of this class.
    UClass* ClassWithin = nullptr;
    // The configuration family ("Engine", "Game"), inherited when the class declares none.
    FName ClassConfigName;
    // The replicated properties, parents' first.
    TArray<FRepRecord> ClassReps;
    // The C++ name ("UDEPRECATED_WeaponBase", "AWeaponBase2"); content classes have their reflected name.
    FString CppName;

    UClass* GetSuperClass() const { return static_cast<UClass*>(SuperStruct); }
    bool HasAnyClassFlags(EClassFlags Flags) const { return (ClassFlags & Flags) != 0; }
    bool HasAllClassFlags(EClassFlags Flags) const { return (ClassFlags & Flags) == Flags; }
    bool IsNative() const { return HasAnyClassFlags(CLASS_Native); }
    // The nearest class on the parent chain (this one included) that is compiled in.
    UClass* GetNativeClass() const;

    // Made on first use: the parents' defaults first, then this class's (configuration values loaded).
    UObject* GetDefaultObject(bool bCreateIfNeeded = true) const;
    template <class T>
    T* GetDefaultObject() const
    {
        return static_cast<T*>(GetDefaultObject());
    }
    // "Default__<ClassName>".
    FName GetDefaultObjectName() const;

    // The functions this class declares (content classes: their overrides and new functions).
    const TArray<UFunction*>& GetOwnFunctions() const { return OwnFunctions; }
    void AddFunction(UFunction* Function);
    // The most derived function of that name, searching the parents unless told not to.
    UFunction* FindFunctionByName(FName InName, bool bIncludeSuper = true) const;

    // The configuration section of the class: "/Script/<Package>.<Class>".
    FString GetConfigSectionName() const;

    void Link() override;

private:
    friend struct FObjectSystem;

    TArray<UFunction*> OwnFunctions;
    mutable UObject* ClassDefaultObject = nullptr;
};

// A reflected enumeration. Enumerator names are held in full ("EWeaponFireMode::SemiAuto"); there is no
// generated "_MAX" entry, so NumEnums() is the number of declared enumerators.
class UEnum : public UField
{
    DECLARE_CLASS(UEnum, UField)

public:
    UEnum() = default;

    EEnumCppForm CppForm = EEnumCppForm::Regular;
    EEnumFlags EnumFlags = EEnumFlags::None;
    // The C++ name ("EWeaponFireMode").
    FString CppType;
    // The declared underlying type ("uint8", "int32"), or empty when the declaration gives none (int).
    FString UnderlyingType;

    struct FEnumerator
    {
        FName Name;
        int64 Value = 0;
    };
    void SetEnums(const TArray<FEnumerator>& InNames, EEnumCppForm InCppForm);

    int32 NumEnums() const { return Names.Num(); }
    FName GetNameByIndex(int32 Index) const;
    // The short name ("SemiAuto"), or the empty text for a bad index.
    FString GetNameStringByIndex(int32 Index) const;
    int64 GetValueByIndex(int32 Index) const;
    int32 GetIndexByValue(int64 Value) const;
    // The full name ("EWeaponFireMode::SemiAuto"), or NAME_None.
    FName GetNameByValue(int64 Value) const;
    FString GetNameStringByValue(int64 Value) const;
    // Takes the full or the short name; INDEX_NONE when unknown.
    int32 GetIndexByName(FName InName) const;
    // As GetIndexByName, for text that may not be a name yet; letter case is ignored.
    int32 GetIndexByNameString(const FString& InName) const;
    int64 GetValueByName(FName InName) const;
    bool IsValidEnumValue(int64 Value) const { return GetIndexByValue(Value) >= 0; }
    int64 GetMaxEnumValue() const;
    // Whether values of this enumeration may be negative (its underlying type is signed).
    bool IsSigned() const;

private:
    TArray<FEnumerator> Names;
};

// A reflected function: flags, the parameter list as properties (in order, the result "ReturnValue" last),
// the native thunk and, for content classes, a C++ callable implementation.
class UFunction : public UStruct
{
    DECLARE_CLASS(UFunction, UStruct)

public:
    UFunction() = default;

    EFunctionFlags FunctionFlags = FUNC_None;
    uint8 NumParms = 0;
    // The size of the parameter record.
    int32 ParmsSize = 0;
    // INDEX_NONE when the function returns nothing.
    int32 ReturnValueOffset = -1;
    uint16 RPCId = 0;

    bool HasAnyFunctionFlags(EFunctionFlags Flags) const { return (FunctionFlags & Flags) != 0; }
    bool HasAllFunctionFlags(EFunctionFlags Flags) const { return (FunctionFlags & Flags) == Flags; }

    // The function of the same name in the parent class that this one overrides, or null.
    UFunction* GetSuperFunction() const { return static_cast<UFunction*>(SuperStruct); }
    UProperty* GetReturnProperty() const;

    FNativeFuncPtr GetNativeFunc() const { return Func; }
    void SetNativeFunc(FNativeFuncPtr InFunc) { Func = InFunc; }
    // Runs the native thunk on Obj with Stack's record; does nothing when there is none.
    void Invoke(UObject* Obj, FFrame& Stack, RESULT_DECL) const;
    // Runs the nearest native thunk on this function's override chain (the C++ default of a native event).
    bool InvokeNative(UObject* Obj, void* Parms) const;

    using FContentImplementation = TFunction<void(FContentCall&)>;
    bool HasContentImplementation() const { return static_cast<bool>(ContentImplementation); }
    const FContentImplementation& GetContentImplementation() const { return ContentImplementation; }
    void SetContentImplementation(FContentImplementation Impl) { ContentImplementation = std::move(Impl); }

    // Constructs and destroys every parameter of a record (zero-filled first).
    void InitializeParms(void* Parms) const;
    void DestroyParms(void* Parms) const;

    void Link() override;

private:
    FNativeFuncPtr Func = nullptr;
    FContentImplementation ContentImplementation;
};
