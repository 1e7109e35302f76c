// Reflected properties: one class per C++ type the game reflects, each able to construct, copy, compare,
// destroy and convert to and from text a value of its type, wherever that value lives.
#pragma once

#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "CoreTypes.h"
#include "Templates/Function.h"
#include "UObject/Class.h"
#include "UObject/WeakObjectPtr.h"

#include <cstring>
#include <new>

// How text is written and read.
enum EPropertyPortFlags : int32
{
    PPF_None = 0x0,
    // Inside a structure or array: strings are quoted and values end at ',' or ')'.
    PPF_Delimited = 0x2,
};

// Called with a reference to every object pointer a value holds; the callee may change or clear it.
using FObjectReferenceVisitor = TFunctionRef<void(UObject*& Reference)>;

class UProperty : public UField
{
    DECLARE_CLASS(UProperty, UField)

public:
    UProperty() = default;

    // Fixed-size C arrays are not reflected: always 1.
    int32 ArrayDim = 1;
    int32 ElementSize = 0;
    EPropertyFlags PropertyFlags = CPF_None;
    // Index in the owning class's replication list, for replicated properties.
    uint16 RepIndex = 0;
    // The notification run on a client after a new value arrived; NAME_None when there is none.
    FName RepNotifyFunc;
    int32 Offset_Internal = 0;

    int32 GetSize() const { return ArrayDim * ElementSize; }
    int32 GetOffset_ForInternal() const { return Offset_Internal; }
    int32 GetOffset_ForGC() const { return Offset_Internal; }

    bool HasAnyPropertyFlags(EPropertyFlags Flags) const { return (PropertyFlags & Flags) != 0; }
    bool HasAllPropertyFlags(EPropertyFlags Flags) const { return (PropertyFlags & Flags) == Flags; }

    template <typename ValueType = void>
    ValueType* ContainerPtrToValuePtr(void* Container, int32 ArrayIndex = 0) const
    {
        return reinterpret_cast<ValueType*>(static_cast<uint8*>(Container) + Offset_Internal +
                                            ElementSize * ArrayIndex);
    }
    template <typename ValueType = void>
    const ValueType* ContainerPtrToValuePtr(const void* Container, int32 ArrayIndex = 0) const
    {
        return reinterpret_cast<const ValueType*>(static_cast<const uint8*>(Container) + Offset_Internal +
                                                  ElementSize * ArrayIndex);
    }

    // The C++ spelling of the type ("int32", "TArray<FVector>", "UObject*").
    virtual FString GetCPPType() const = 0;

    // Value operations; Dest and Src point at the value itself, not its container.
    // Zero-fills the value, then constructs it.
    virtual void InitializeValue(void* Dest) const;
    virtual void DestroyValue(void* Dest) const;
    virtual void CopySingleValue(void* Dest, const void* Src) const;
    void CopyCompleteValue(void* Dest, const void* Src) const { CopySingleValue(Dest, Src); }
    virtual bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const = 0;

    void InitializeValue_InContainer(void* Container) const { InitializeValue(ContainerPtrToValuePtr(Container)); }
    void DestroyValue_InContainer(void* Container) const { DestroyValue(ContainerPtrToValuePtr(Container)); }
    void CopyCompleteValue_InContainer(void* Dest, const void* Src) const
    {
        CopySingleValue(ContainerPtrToValuePtr(Dest), ContainerPtrToValuePtr(Src));
    }
    bool Identical_InContainer(const void* A, const void* B, uint32 PortFlags = 0) const
    {
        return Identical(ContainerPtrToValuePtr(A), ContainerPtrToValuePtr(B), PortFlags);
    }

    // Text form: the one configuration files and content defaults use.
    virtual void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent,
                                int32 PortFlags, UObject* ExportRootScope = nullptr) const = 0;
    // Reads the whole text (surrounding white space allowed) into Data; false, with Data unchanged, when the
    // text is not a value of this type.
    bool ImportText(const TCHAR* Buffer, void* Data, int32 PortFlags = 0, UObject* OwnerObject = nullptr) const;
    // Reads one value from the front of Buffer; returns the position after it, or null on bad text. Data may
    // be partly written on failure.
    virtual const TCHAR* ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags,
                                             UObject* OwnerObject) const = 0;

    // Object references, for the garbage collector and for instancing subobjects.
    virtual bool ContainsObjectReference() const { return false; }
    virtual void VisitObjectReferences(void* Value, FObjectReferenceVisitor Visitor) const;

    // Runs once the property's referenced types exist.
    virtual void LinkInternal() {}

    bool IsParm() const { return HasAnyPropertyFlags(CPF_Parm); }
    bool IsReturnParm() const { return HasAnyPropertyFlags(CPF_ReturnParm); }
};

// The common part of the properties whose value is a plain C++ type.
template <typename InTCppType, class TInPropertyBaseClass>
class TProperty : public TInPropertyBaseClass
{
public:
    using TCppType = InTCppType;

    static const TCppType& GetPropertyValue(const void* A) { return *static_cast<const TCppType*>(A); }
    static TCppType& GetPropertyValueRef(void* A) { return *static_cast<TCppType*>(A); }
    static void SetPropertyValue(void* A, const TCppType& Value) { *static_cast<TCppType*>(A) = Value; }
    const TCppType& GetPropertyValue_InContainer(const void* Container) const
    {
        return GetPropertyValue(this->ContainerPtrToValuePtr(Container));
    }
    void SetPropertyValue_InContainer(void* Container, const TCppType& Value) const
    {
        SetPropertyValue(this->ContainerPtrToValuePtr(Container), Value);
    }

    void InitializeValue(void* Dest) const override
    {
        std::memset(Dest, 0, sizeof(TCppType));
        new (Dest) TCppType();
    }
    void DestroyValue(void* Dest) const override { static_cast<TCppType*>(Dest)->~TCppType(); }
    void CopySingleValue(void* Dest, const void* Src) const override
    {
        *static_cast<TCppType*>(Dest) = *static_cast<const TCppType*>(Src);
    }
    bool Identical(const void* A, const void* B, uint32 /*PortFlags*/ = 0) const override
    {
        return *static_cast<const TCppType*>(A) == *static_cast<const TCppType*>(B);
    }
};

// A single bool (never a bit field).
class UBoolProperty : public TProperty<bool, UProperty>
{
    DECLARE_CLASS(UBoolProperty, UProperty)

public:
    UBoolProperty() = default;
    FString GetCPPType() const override { return FString(TEXT("bool")); }
    void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent,
                        int32 PortFlags, UObject* ExportRootScope = nullptr) const override;
    const TCHAR* ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags,
                                     UObject* OwnerObject) const override;
};

// The numeric properties: written as decimal numbers; text out of the type's range is refused.
class UNumericProperty : public UProperty
{
    DECLARE_CLASS(UNumericProperty, UProperty)

public:
    UNumericProperty() = default;
    virtual bool IsFloatingPoint() const { return false; }
    virtual int64 GetSignedIntPropertyValue(const void* Data) const = 0;
    virtual double GetFloatingPointPropertyValue(const void* Data) const = 0;
    virtual void SetIntPropertyValue(void* Data, int64 Value) const = 0;
    virtual void SetFloatingPointPropertyValue(void* Data, double Value) const = 0;
    // The enumeration a byte property holds values of, or null.
    virtual UEnum* GetIntPropertyEnum() const { return nullptr; }
};

template <typename InTCppType>
class TNumericProperty : public TProperty<InTCppType, UNumericProperty>
{
public:
    bool IsFloatingPoint() const override { return std::is_floating_point_v<InTCppType>; }
    int64 GetSignedIntPropertyValue(const void* Data) const override
    {
        return static_cast<int64>(*static_cast<const InTCppType*>(Data));
    }
    double GetFloatingPointPropertyValue(const void* Data) const override
    {
        return static_cast<double>(*static_cast<const InTCppType*>(Data));
    }
    void SetIntPropertyValue(void* Data, int64 Value) const override
    {
        *static_cast<InTCppType*>(Data) = static_cast<InTCppType>(Value);
    }
    void SetFloatingPointPropertyValue(void* Data, double Value) const override
    {
        *static_cast<InTCppType*>(Data) = static_cast<InTCppType>(Value);
    }
    // Decimal text; floating-point text must be a finite number. Defined for the numeric types below.
    void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent,
                        int32 PortFlags, UObject* ExportRootScope = nullptr) const override;
    const TCHAR* ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags,
                                     UObject* OwnerObject) const override;
};

// The numeric types' text forms live with the property code.
extern template class TNumericProperty<uint8>;
extern template class TNumericProperty<int32>;
extern template class TNumericProperty<int64>;
extern template class TNumericProperty<uint32>;
extern template class TNumericProperty<float>;
extern template class TNumericProperty<double>;

class UByteProperty : public TNumericProperty<uint8>
{
    DECLARE_CLASS(UByteProperty, UNumericProperty)

public:
    UByteProperty() = default;
    // Set for TEnumAsByte and byte members declared with an enumeration; the text form then uses its names.
    UEnum* Enum = nullptr;
    UEnum* GetIntPropertyEnum() const override { return Enum; }
    FString GetCPPType() const override;
    void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent,
                        int32 PortFlags, UObject* ExportRootScope = nullptr) const override;
    const TCHAR* ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags,
                                     UObject* OwnerObject) const override;
};

class UIntProperty : public TNumericProperty<int32>
{
    DECLARE_CLASS(UIntProperty, UNumericProperty)

public:
    UIntProperty() = default;
    FString GetCPPType() const override { return FString(TEXT("int32")); }
};

class UInt64Property : public TNumericProperty<int64>
{
    DECLARE_CLASS(UInt64Property, UNumericProperty)

public:
    UInt64Property() = default;
    FString GetCPPType() const override { return FString(TEXT("int64")); }
};

class UUInt32Property : public TNumericProperty<uint32>
{
    DECLARE_CLASS(UUInt32Property, UNumericProperty)

public:
    UUInt32Property() = default;
    FString GetCPPType() const override { return FString(TEXT("uint32")); }
};

class UFloatProperty : public TNumericProperty<float>
{
    DECLARE_CLASS(UFloatProperty, UNumericProperty)

public:
    UFloatProperty() = default;
    FString GetCPPType() const override { return FString(TEXT("float")); }
};

class UDoubleProperty : public TNumericProperty<double>
{
    DECLARE_CLASS(UDoubleProperty, UNumericProperty)

public:
    UDoubleProperty() = default;
    FString GetCPPType() const override { return FString(TEXT("double")); }
};

class UStrProperty : public TProperty<FString, UProperty>
{
    DECLARE_CLASS(UStrProperty, UProperty)

public:
    UStrProperty() = default;
    FString GetCPPType() const override { return FString(TEXT("FString")); }
    void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent,
                        int32 PortFlags, UObject* ExportRootScope = nullptr) const override;
    const TCHAR* ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags,
                                     UObject* OwnerObject) const override;
};

class UNameProperty : public TProperty<FName, UProperty>
{
    DECLARE_CLASS(UNameProperty, UProperty)

public:
    UNameProperty() = default;
    FString GetCPPType() const override { return FString(TEXT("FName")); }
    void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent,
                        int32 PortFlags, UObject* ExportRootScope = nullptr) const override;
    const TCHAR* ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags,
                                     UObject* OwnerObject) const override;
};

// An enum class value stored in its underlying integer (ElementSize bytes); the text form is the short
// enumerator name, and text may give the short or the full name.
class UEnumProperty : public UProperty
{
    DECLARE_CLASS(UEnumProperty, UProperty)

public:
    UEnumProperty() = default;
    UEnum* Enum = nullptr;

    UEnum* GetEnum() const { return Enum; }
    int64 GetIntValue(const void* Data) const;
    void SetIntValue(void* Data, int64 Value) const;

    FString GetCPPType() const override;
    void InitializeValue(void* Dest) const override { std::memset(Dest, 0, ElementSize); }
    void DestroyValue(void*) const override {}
    void CopySingleValue(void* Dest, const void* Src) const override { std::memcpy(Dest, Src, ElementSize); }
    bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
    void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent,
                        int32 PortFlags, UObject* ExportRootScope = nullptr) const override;
    const TCHAR* ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags,
                                     UObject* OwnerObject) const override;
};

class UStructProperty : public UProperty
{
    DECLARE_CLASS(UStructProperty, UProperty)

public:
    UStructProperty() = default;
    UScriptStruct* Struct = nullptr;

    FString GetCPPType() const override;
    void InitializeValue(void* Dest) const override;
    void DestroyValue(void* Dest) const override;
    void CopySingleValue(void* Dest, const void* Src) const override;
    bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
    void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent,
                        int32 PortFlags, UObject* ExportRootScope = nullptr) const override;
    const TCHAR* ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags,
                                     UObject* OwnerObject) const override;
    bool ContainsObjectReference() const override;
    void VisitObjectReferences(void* Value, FObjectReferenceVisitor Visitor) const override;
};

// The properties whose value refers to an object. The text form is the object's path name or "None"; text
// naming an object that does not exist or is not of PropertyClass is refused.
class UObjectPropertyBase : public UProperty
{
    DECLARE_CLASS(UObjectPropertyBase, UProperty)

public:
    UObjectPropertyBase() = default;
    UClass* PropertyClass = nullptr;

    virtual UObject* GetObjectPropertyValue(const void* PropertyValueAddress) const = 0;
    virtual void SetObjectPropertyValue(void* PropertyValueAddress, UObject* Value) const = 0;
    UObject* GetObjectPropertyValue_InContainer(const void* Container) const
    {
        return GetObjectPropertyValue(ContainerPtrToValuePtr(Container));
    }
    void SetObjectPropertyValue_InContainer(void* Container, UObject* Value) const
    {
        SetObjectPropertyValue(ContainerPtrToValuePtr(Container), Value);
    }

    void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent,
                        int32 PortFlags, UObject* ExportRootScope = nullptr) const override;
    const TCHAR* ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags,
                                     UObject* OwnerObject) const override;
    bool ContainsObjectReference() const override { return true; }
    // References to default-instanced classes (components) become instanced references.
    void LinkInternal() override;

protected:
    // Whether Object may be stored; PropertyClass by default.
    virtual bool AllowObject(const UObject* Object) const;
};

class UObjectProperty : public UObjectPropertyBase
{
    DECLARE_CLASS(UObjectProperty, UObjectPropertyBase)

public:
    UObjectProperty() = default;

    static UObject* GetPropertyValue(const void* A) { return *static_cast<UObject* const*>(A); }
    static void SetPropertyValue(void* A, UObject* Value) { *static_cast<UObject**>(A) = Value; }
    UObject* GetObjectPropertyValue(const void* A) const override { return GetPropertyValue(A); }
    void SetObjectPropertyValue(void* A, UObject* Value) const override { SetPropertyValue(A, Value); }

    FString GetCPPType() const override;
    void InitializeValue(void* Dest) const override { *static_cast<UObject**>(Dest) = nullptr; }
    void DestroyValue(void*) const override {}
    void CopySingleValue(void* Dest, const void* Src) const override
    {
        *static_cast<UObject**>(Dest) = *static_cast<UObject* const*>(Src);
    }
    bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
    void VisitObjectReferences(void* Value, FObjectReferenceVisitor Visitor) const override;
};

// A class reference (UClass* or TSubclassOf<MetaClass>). The value may hold any class; TSubclassOf reads it
// as none when it is not MetaClass or derived. Text must name MetaClass or a class derived from it.
class UClassProperty : public UObjectProperty
{
    DECLARE_CLASS(UClassProperty, UObjectProperty)

public:
    UClassProperty() = default;
    UClass* MetaClass = nullptr;
    FString GetCPPType() const override;

protected:
    bool AllowObject(const UObject* Object) const override;
};

class UWeakObjectProperty : public UObjectPropertyBase
{
    DECLARE_CLASS(UWeakObjectProperty, UObjectPropertyBase)

public:
    UWeakObjectProperty() = default;

    UObject* GetObjectPropertyValue(const void* A) const override;
    void SetObjectPropertyValue(void* A, UObject* Value) const override;

    FString GetCPPType() const override;
    void InitializeValue(void* Dest) const override { new (Dest) FWeakObjectPtr(); }
    void DestroyValue(void*) const override {}
    void CopySingleValue(void* Dest, const void* Src) const override
    {
        *static_cast<FWeakObjectPtr*>(Dest) = *static_cast<const FWeakObjectPtr*>(Src);
    }
    bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
    // Weak references keep nothing alive.
    bool ContainsObjectReference() const override { return false; }
};

// The native operations of one TArray<T> type; elements are handled through the inner property.
struct FScriptArrayOps
{
    int32 (*Num)(const void* Array);
    void* (*GetData)(void* Array);
    void (*SetNum)(void* Array, int32 NewNum);
    void (*Construct)(void* Array);
    void (*Destruct)(void* Array);
    void (*Copy)(void* Dest, const void* Src);
};

template <typename ElementType>
struct TScriptArrayOps
{
    using ArrayType = TArray<ElementType>;
    static int32 Num(const void* Array) { return static_cast<const ArrayType*>(Array)->Num(); }
    static void* GetData(void* Array) { return static_cast<ArrayType*>(Array)->GetData(); }
    static void SetNum(void* Array, int32 NewNum) { static_cast<ArrayType*>(Array)->SetNum(NewNum); }
    static void Construct(void* Array) { new (Array) ArrayType(); }
    static void Destruct(void* Array) { static_cast<ArrayType*>(Array)->~ArrayType(); }
    static void Copy(void* Dest, const void* Src)
    {
        *static_cast<ArrayType*>(Dest) = *static_cast<const ArrayType*>(Src);
    }
    static constexpr FScriptArrayOps Ops = {&Num, &GetData, &SetNum, &Construct, &Destruct, &Copy};
};

// A TArray; the text form is "(a,b,c)".
class UArrayProperty : public UProperty
{
    DECLARE_CLASS(UArrayProperty, UProperty)

public:
    UArrayProperty() = default;
    UProperty* Inner = nullptr;
    const FScriptArrayOps* ArrayOps = nullptr;

    FString GetCPPType() const override;
    void InitializeValue(void* Dest) const override;
    void DestroyValue(void* Dest) const override;
    void CopySingleValue(void* Dest, const void* Src) const override;
    bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
    void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent,
                        int32 PortFlags, UObject* ExportRootScope = nullptr) const override;
    const TCHAR* ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags,
                                     UObject* OwnerObject) const override;
    bool ContainsObjectReference() const override;
    void VisitObjectReferences(void* Value, FObjectReferenceVisitor Visitor) const override;
    void LinkInternal() override;
};

// Element access to an array value through its property.
class FScriptArrayHelper
{
public:
    FScriptArrayHelper(const UArrayProperty* InProperty, const void* InArray)
        : Property(InProperty), Array(const_cast<void*>(InArray))
    {
    }

    int32 Num() const { return Property->ArrayOps->Num(Array); }
    bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < Num(); }
    uint8* GetRawPtr(int32 Index = 0);
    // Grows with zero-filled, constructed elements or shrinks.
    void Resize(int32 NewNum);
    int32 AddValue();
    void EmptyValues() { Resize(0); }

private:
    const UArrayProperty* Property;
    void* Array;
};

// Iterates the properties of a structure, inherited ones first.
template <class T>
class TFieldIterator
{
public:
    explicit TFieldIterator(const UStruct* InStruct, bool bIncludeSuper = true)
        : Properties(bIncludeSuper ? &InStruct->GetProperties() : &InStruct->GetOwnProperties())
    {
        SkipOthers();
    }

    explicit operator bool() const { return Index < Properties->Num(); }
    bool operator!() const { return !static_cast<bool>(*this); }
    TFieldIterator& operator++()
    {
        ++Index;
        SkipOthers();
        return *this;
    }
    T* operator*() const { return static_cast<T*>((*Properties)[Index]); }
    T* operator->() const { return **this; }

private:
    void SkipOthers()
    {
        while (Index < Properties->Num() && !(*Properties)[Index]->template IsA<T>())
        {
            ++Index;
        }
    }

    const TArray<UProperty*>* Properties;
    int32 Index = 0;
};
