// Content classes: UClasses made at run time under a path name ("/Game/Weapons/BP_Rifle.BP_Rifle_C") as
// subclasses of reflected classes, with defaults set by property name, C++ callables implementing reflected
// functions, and new functions of their own. Also typed access to properties and parameters by name.
#pragma once

#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "Templates/Casts.h"
#include "Templates/SubclassOf.h"
#include "UObject/Class.h"
#include "UObject/GeneratedCppIncludes.h"
#include "UObject/UnrealType.h"
#include "UObject/WeakObjectPtrTemplates.h"

#include <cstring>
#include <initializer_list>
#include <type_traits>

// How a C++ type maps onto a reflected property: whether a property holds that type, and the descriptor to
// make a property of that type (for content function parameters).
template <typename T, typename = void>
struct TPropertyTypeTraits;

namespace KVPropertyTypes
{
template <typename T>
struct TIsSubclassOf : std::false_type
{
};
template <typename T>
struct TIsSubclassOf<TSubclassOf<T>> : std::true_type
{
    using Base = T;
};
template <typename T>
struct TIsWeak : std::false_type
{
};
template <typename T>
struct TIsWeak<TWeakObjectPtr<T>> : std::true_type
{
    using Base = T;
};
template <typename T>
struct TIsEnumAsByte : std::false_type
{
};
template <typename T>
struct TIsEnumAsByte<TEnumAsByte<T>> : std::true_type
{
};
template <typename T>
struct TIsArray : std::false_type
{
};
template <typename T>
struct TIsArray<TArray<T>> : std::true_type
{
    using Element = T;
};

UE4CodeGen_Private::FPropertyParams MakeSimple(UE4CodeGen_Private::EPropertyGenFlags Type, int32 Size);
} // namespace KVPropertyTypes

#define KV_SIMPLE_PROPERTY_TRAITS(CppType, PropertyClass, GenType)                                                     \
    template <>                                                                                                        \
    struct TPropertyTypeTraits<CppType>                                                                                \
    {                                                                                                                  \
        static bool Matches(const UProperty* Property)                                                                 \
        {                                                                                                              \
            return Property->GetClass() == PropertyClass::StaticClass();                                               \
        }                                                                                                              \
        static UE4CodeGen_Private::FPropertyParams Describe()                                                          \
        {                                                                                                              \
            return KVPropertyTypes::MakeSimple(UE4CodeGen_Private::EPropertyGenFlags::GenType, sizeof(CppType));       \
        }                                                                                                              \
    };

KV_SIMPLE_PROPERTY_TRAITS(bool, UBoolProperty, Bool)
KV_SIMPLE_PROPERTY_TRAITS(uint8, UByteProperty, Byte)
KV_SIMPLE_PROPERTY_TRAITS(int32, UIntProperty, Int)
KV_SIMPLE_PROPERTY_TRAITS(int64, UInt64Property, Int64)
KV_SIMPLE_PROPERTY_TRAITS(uint32, UUInt32Property, UInt32)
KV_SIMPLE_PROPERTY_TRAITS(float, UFloatProperty, Float)
KV_SIMPLE_PROPERTY_TRAITS(double, UDoubleProperty, Double)
KV_SIMPLE_PROPERTY_TRAITS(FString, UStrProperty, Str)
KV_SIMPLE_PROPERTY_TRAITS(FName, UNameProperty, Name)

#undef KV_SIMPLE_PROPERTY_TRAITS

// Enumerations.
template <typename T>
struct TPropertyTypeTraits<T, std::enable_if_t<std::is_enum_v<T>>>
{
    static bool Matches(const UProperty* Property)
    {
        if (const UEnumProperty* EnumProperty = Cast<UEnumProperty>(Property))
        {
            return EnumProperty->Enum == StaticEnum<T>() && EnumProperty->ElementSize == sizeof(T);
        }
        const UByteProperty* ByteProperty = Cast<UByteProperty>(Property);
        return sizeof(T) == 1 && ByteProperty && ByteProperty->Enum == StaticEnum<T>();
    }
    static UE4CodeGen_Private::FPropertyParams Describe()
    {
        UE4CodeGen_Private::FPropertyParams Params =
            KVPropertyTypes::MakeSimple(UE4CodeGen_Private::EPropertyGenFlags::Enum, sizeof(T));
        Params.EnumFunc = &StaticEnum<T>;
        return Params;
    }
};

template <typename T>
struct TPropertyTypeTraits<TEnumAsByte<T>>
{
    static bool Matches(const UProperty* Property)
    {
        const UByteProperty* ByteProperty = Cast<UByteProperty>(Property);
        return ByteProperty && ByteProperty->Enum == StaticEnum<T>();
    }
    static UE4CodeGen_Private::FPropertyParams Describe()
    {
        UE4CodeGen_Private::FPropertyParams Params =
            KVPropertyTypes::MakeSimple(UE4CodeGen_Private::EPropertyGenFlags::Byte, sizeof(uint8));
        Params.EnumFunc = &StaticEnum<T>;
        return Params;
    }
};

// Object pointers.
template <typename T>
struct TPropertyTypeTraits<T*, std::enable_if_t<std::is_base_of_v<UObject, T>>>
{
    static bool Matches(const UProperty* Property)
    {
        const UObjectProperty* ObjectProperty = Cast<UObjectProperty>(Property);
        return ObjectProperty && !Property->IsA<UClassProperty>() &&
               (ObjectProperty->PropertyClass->IsChildOf(T::StaticClass()) ||
                T::StaticClass()->IsChildOf(ObjectProperty->PropertyClass));
    }
    static UE4CodeGen_Private::FPropertyParams Describe()
    {
        UE4CodeGen_Private::FPropertyParams Params =
            KVPropertyTypes::MakeSimple(UE4CodeGen_Private::EPropertyGenFlags::Object, sizeof(T*));
        Params.ClassFunc = &T::StaticClass;
        return Params;
    }
};

// Class references. Any class may be stored; TSubclassOf reads it as none when it does not fit.
template <typename T>
struct TPropertyTypeTraits<TSubclassOf<T>>
{
    static bool Matches(const UProperty* Property) { return Property->IsA<UClassProperty>(); }
    static UE4CodeGen_Private::FPropertyParams Describe()
    {
        UE4CodeGen_Private::FPropertyParams Params =
            KVPropertyTypes::MakeSimple(UE4CodeGen_Private::EPropertyGenFlags::Class, sizeof(UClass*));
        Params.ClassFunc = &T::StaticClass;
        return Params;
    }
};

template <typename T>
struct TPropertyTypeTraits<TWeakObjectPtr<T>>
{
    static bool Matches(const UProperty* Property) { return Property->IsA<UWeakObjectProperty>(); }
    static UE4CodeGen_Private::FPropertyParams Describe()
    {
        UE4CodeGen_Private::FPropertyParams Params =
            KVPropertyTypes::MakeSimple(UE4CodeGen_Private::EPropertyGenFlags::WeakObject, sizeof(FWeakObjectPtr));
        Params.ClassFunc = &T::StaticClass;
        return Params;
    }
};

template <typename T>
struct TPropertyTypeTraits<TArray<T>>
{
    static bool Matches(const UProperty* Property)
    {
        const UArrayProperty* ArrayProperty = Cast<UArrayProperty>(Property);
        return ArrayProperty && TPropertyTypeTraits<T>::Matches(ArrayProperty->Inner);
    }
    static UE4CodeGen_Private::FPropertyParams Describe()
    {
        static const UE4CodeGen_Private::FPropertyParams Inner = TPropertyTypeTraits<T>::Describe();
        UE4CodeGen_Private::FPropertyParams Params =
            KVPropertyTypes::MakeSimple(UE4CodeGen_Private::EPropertyGenFlags::Array, sizeof(TArray<T>));
        Params.Inner = &Inner;
        Params.ArrayOps = &TScriptArrayOps<T>::Ops;
        return Params;
    }
};

// Reflected structures (every other class type).
template <typename T>
struct TPropertyTypeTraits<
    T, std::enable_if_t<std::is_class_v<T> && !KVPropertyTypes::TIsSubclassOf<T>::value &&
                        !KVPropertyTypes::TIsWeak<T>::value && !KVPropertyTypes::TIsArray<T>::value &&
                        !KVPropertyTypes::TIsEnumAsByte<T>::value && !std::is_same_v<T, FString> &&
                        !std::is_same_v<T, FName>>>
{
    static bool Matches(const UProperty* Property)
    {
        const UStructProperty* StructProperty = Cast<UStructProperty>(Property);
        return StructProperty && StructProperty->Struct == StaticStruct<T>();
    }
    static UE4CodeGen_Private::FPropertyParams Describe()
    {
        UE4CodeGen_Private::FPropertyParams Params =
            KVPropertyTypes::MakeSimple(UE4CodeGen_Private::EPropertyGenFlags::Struct, sizeof(T));
        Params.StructFunc = &StaticStruct<T>;
        return Params;
    }
};

namespace KVPropertyTypes
{
// Fatal errors for programming mistakes in typed access: the message names the property and both types.
[[noreturn]] void ReportMissing(const UStruct* Owner, const TCHAR* Name);
[[noreturn]] void ReportTypeMismatch(const UProperty* Property, const char* RequestedType);
// Refuses (with an error) an object that does not fit an object property; true when it fits.
bool CheckObjectFits(const UProperty* Property, const UObject* Value);

template <typename T>
T ReadValue(const UProperty* Property, const void* ValuePtr)
{
    if constexpr (std::is_pointer_v<T>)
    {
        return Cast<std::remove_pointer_t<T>>(*static_cast<UObject* const*>(ValuePtr));
    }
    else if constexpr (TIsSubclassOf<T>::value)
    {
        return T(*static_cast<UClass* const*>(ValuePtr));
    }
    else if constexpr (std::is_enum_v<T>)
    {
        T Value{};
        std::memcpy(&Value, ValuePtr, sizeof(T));
        return Value;
    }
    else
    {
        (void)Property;
        return *static_cast<const T*>(ValuePtr);
    }
}

template <typename T>
bool WriteValue(const UProperty* Property, void* ValuePtr, const T& Value)
{
    if constexpr (std::is_pointer_v<T>)
    {
        if (!CheckObjectFits(Property, Value))
        {
            return false;
        }
        *static_cast<UObject**>(ValuePtr) = const_cast<std::remove_const_t<std::remove_pointer_t<T>>*>(Value);
    }
    else if constexpr (TIsSubclassOf<T>::value)
    {
        *static_cast<UClass**>(ValuePtr) = Value.GetRaw();
    }
    else if constexpr (std::is_enum_v<T>)
    {
        std::memcpy(ValuePtr, &Value, sizeof(T));
    }
    else
    {
        (void)Property;
        *static_cast<T*>(ValuePtr) = Value;
    }
    return true;
}

template <typename T>
const char* TypeName()
{
    return __PRETTY_FUNCTION__;
}
} // namespace KVPropertyTypes

// Reads and writes properties of any object by name; false when there is no such property or its type
// differs (typed setters never convert).
template <typename T>
bool GetPropertyValueByName(const UObject* Object, const TCHAR* Name, T& OutValue)
{
    const UProperty* Property = Object ? Object->GetClass()->FindPropertyByName(FName(Name, FNAME_Find)) : nullptr;
    if (!Property || !TPropertyTypeTraits<T>::Matches(Property))
    {
        return false;
    }
    OutValue = KVPropertyTypes::ReadValue<T>(Property, Property->ContainerPtrToValuePtr(Object));
    return true;
}

template <typename T>
bool SetPropertyValueByName(UObject* Object, const TCHAR* Name, const T& Value)
{
    const UProperty* Property = Object ? Object->GetClass()->FindPropertyByName(FName(Name, FNAME_Find)) : nullptr;
    if (!Property || !TPropertyTypeTraits<T>::Matches(Property))
    {
        return false;
    }
    return KVPropertyTypes::WriteValue<T>(Property, Property->ContainerPtrToValuePtr(Object), Value);
}

// Sets a property from its text form; false on an unknown property or bad text (the value is then unchanged).
bool SetPropertyValueFromText(UObject* Object, const TCHAR* Name, const TCHAR* Text);
// The text form of a property's value; false on an unknown property.
bool GetPropertyValueAsText(const UObject* Object, const TCHAR* Name, FString& OutText);

// A parameter record seen through its function's parameters.
class FParmsView
{
public:
    FParmsView(const UFunction* InFunction, void* InParms);

    const UFunction* GetFunction() const { return Function; }
    void* GetParms() const { return Parms; }
    // The parameter, or null.
    UProperty* FindParm(const TCHAR* Name) const;

    // Fatal when the parameter does not exist or has another type: a content implementation that reads the
    // wrong parameter is a programming error.
    template <typename T>
    T Get(const TCHAR* Name) const
    {
        UProperty* Property = CheckedParm<T>(Name);
        return KVPropertyTypes::ReadValue<T>(Property, Property->ContainerPtrToValuePtr(Parms));
    }
    template <typename T>
    void Set(const TCHAR* Name, const T& Value) const
    {
        UProperty* Property = CheckedParm<T>(Name);
        KVPropertyTypes::WriteValue<T>(Property, Property->ContainerPtrToValuePtr(Parms), Value);
    }
    template <typename T>
    T GetReturn() const
    {
        return Get<T>(TEXT("ReturnValue"));
    }
    template <typename T>
    void SetReturn(const T& Value) const
    {
        Set<T>(TEXT("ReturnValue"), Value);
    }

private:
    template <typename T>
    UProperty* CheckedParm(const TCHAR* Name) const
    {
        UProperty* Property = FindParm(Name);
        if (!Property)
        {
            KVPropertyTypes::ReportMissing(Signature, Name);
        }
        if (!TPropertyTypeTraits<T>::Matches(Property))
        {
            KVPropertyTypes::ReportTypeMismatch(Property, KVPropertyTypes::TypeName<T>());
        }
        return Property;
    }

protected:
    const UFunction* Function;
    // The function that declares the parameters: an override of an inherited function has none of its own.
    const UFunction* Signature;
    void* Parms;
};

// What a content implementation receives: the object, the function and the parameter record.
class FContentCall : public FParmsView
{
public:
    FContentCall(UObject* InObject, const UFunction* InFunction, void* InParms)
        : FParmsView(InFunction, InParms), Object(InObject)
    {
    }

    UObject* GetObject() const { return Object; }
    template <class T>
    T* GetObjectAs() const
    {
        return Cast<T>(Object);
    }

    // Runs the C++ default of a native event (its _Implementation) with this call's record; false when the
    // function has no native body.
    bool CallNativeDefault() const;
    // Runs what the parent class would have run: its content implementation, else the native body.
    bool CallParent() const;

private:
    UObject* Object;
};

// A zero-filled, constructed parameter record of a function, for calling it by name from C++.
class FParmsOnScope : public FParmsView
{
public:
    explicit FParmsOnScope(const UFunction* InFunction);
    ~FParmsOnScope();
    FParmsOnScope(const FParmsOnScope&) = delete;
    FParmsOnScope& operator=(const FParmsOnScope&) = delete;

private:
    TArray<uint8> Storage;
};

// A parameter of a content function: a name, the flags (CPF_Parm is added) and the type's descriptor.
struct FContentParam
{
    FName Name;
    EPropertyFlags Flags = CPF_None;
    UE4CodeGen_Private::FPropertyParams Type;
};

template <typename T>
FContentParam ContentParam(const TCHAR* Name, EPropertyFlags ExtraFlags = CPF_None)
{
    return {FName(Name), ExtraFlags, TPropertyTypeTraits<T>::Describe()};
}
template <typename T>
FContentParam ContentReturn()
{
    return {FName(TEXT("ReturnValue")), CPF_OutParm | CPF_ReturnParm, TPropertyTypeTraits<T>::Describe()};
}

// Makes a content class. PathName is "<Package>.<ClassName>" ("/Game/Weapons/BP_Rifle.BP_Rifle_C"); Parent
// may be abstract (the content class is not). Null, with an error in the log, on a malformed path, a missing
// parent or a name that is taken.
UClass* CreateContentClass(const TCHAR* PathName, UClass* Parent);

// Sets a default on the content class's default object, so every object of the class made afterwards starts
// with it (as do content classes derived from it, made afterwards).
template <typename T>
bool SetContentDefault(UClass* Class, const TCHAR* Property, const T& Value)
{
    return Class && SetPropertyValueByName(Class->GetDefaultObject(), Property, Value);
}
bool SetContentDefaultFromText(UClass* Class, const TCHAR* Property, const TCHAR* Text);

// Implements (overrides) an inherited reflected event, native event or Exec function with a callable. False,
// with an error, when the parent classes have no such function or it is not one content may implement.
bool ImplementContentFunction(UClass* Class, const TCHAR* FunctionName, UFunction::FContentImplementation Impl);

// Adds a function of the content class's own (remote calls included, by their flags), or null with an error
// when the name is taken.
UFunction* AddContentFunction(UClass* Class, const TCHAR* Name, EFunctionFlags Flags,
                              std::initializer_list<FContentParam> Params, UFunction::FContentImplementation Impl);
