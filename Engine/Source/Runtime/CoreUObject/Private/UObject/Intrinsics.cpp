// The hand-registered bootstrap: UObject and the meta-classes of the reflection system itself (types and
// properties). Every other class, structure and enumeration is registered by generated code.
#include "UObject/ObjectSystem.h"
#include "UObject/Package.h"

using namespace UE4CodeGen_Private;

// Emits, for one hand-registered class, a struct holding the singleton slot and a constexpr
// descriptor, then defines TClass::StaticClass() to pass that descriptor to GetStaticClass, which
// returns the slot once it is filled. The # operator turns the C++ name into CppName, while the
// reflected name is spelled separately: UField registers as "Field" with the CppName "UField".
// Size and Alignment come from the compiler, so they follow the C++ layout when a member is added.
// Descriptor members not listed here keep their defaults, so these classes bring no properties or
// functions of their own.
#define KV_IMPLEMENT_INTRINSIC_CLASS(TClass, TSuperClassFunc, ReflectedName, Flags)                                    \
    struct Z_Construct_UClass_##TClass##_Statics                                                                       \
    {                                                                                                                  \
        static inline UClass* Singleton = nullptr;                                                                     \
        static constexpr FClassParams ClassParams = {                                                                  \
            .Singleton = &Singleton,                                                                                   \
            .PackageName = "/Script/CoreUObject",                                                                      \
            .Name = ReflectedName,                                                                                     \
            .CppName = #TClass,                                                                                        \
            .SuperClassFunc = TSuperClassFunc,                                                                         \
            .ClassFlags = Flags,                                                                                       \
            .Size = sizeof(TClass),                                                                                    \
            .Alignment = alignof(TClass),                                                                              \
            .ClassConstructor = &TClass::InternalConstructor,                                                          \
            .ClassAddReferencedObjects = &TClass::AddReferencedObjects,                                                \
        };                                                                                                             \
    };                                                                                                                 \
    UClass* TClass::StaticClass()                                                                                      \
    {                                                                                                                  \
        return GetStaticClass(Z_Construct_UClass_##TClass##_Statics::ClassParams);                                     \
    }

// The parent is passed as a function and not as a class pointer, because no class object exists
// when these constants are built; the bootstrap calls it later and gets the parent's slot. UObject
// passes nullptr and so becomes the root. UClassProperty, for example, leads through
// UObjectProperty, UObjectPropertyBase, UProperty and UField to UObject. A class added here also
// needs an entry in IntrinsicClassParams, after its parent; without one the bootstrap skips it,
// and GetStaticClass builds it on first use without CLASS_Intrinsic.
KV_IMPLEMENT_INTRINSIC_CLASS(UObject, nullptr, "Object", CLASS_None)
KV_IMPLEMENT_INTRINSIC_CLASS(UField, &UObject::StaticClass, "Field", CLASS_Abstract)
KV_IMPLEMENT_INTRINSIC_CLASS(UStruct, &UField::StaticClass, "Struct", CLASS_None)
KV_IMPLEMENT_INTRINSIC_CLASS(UClass, &UStruct::StaticClass, "Class", CLASS_None)
KV_IMPLEMENT_INTRINSIC_CLASS(UScriptStruct, &UStruct::StaticClass, "ScriptStruct", CLASS_None)
KV_IMPLEMENT_INTRINSIC_CLASS(UFunction, &UStruct::StaticClass, "Function", CLASS_None)
KV_IMPLEMENT_INTRINSIC_CLASS(UEnum, &UField::StaticClass, "Enum", CLASS_None)
KV_IMPLEMENT_INTRINSIC_CLASS(UPackage, &UObject::StaticClass, "Package", CLASS_None)
KV_IMPLEMENT_INTRINSIC_CLASS(UProperty, &UField::StaticClass, "Property", CLASS_Abstract)
KV_IMPLEMENT_INTRINSIC_CLASS(UBoolProperty, &UProperty::StaticClass, "BoolProperty", CLASS_None)
KV_IMPLEMENT_INTRINSIC_CLASS(UNumericProperty, &UProperty::StaticClass, "NumericProperty", CLASS_Abstract)
KV_IMPLEMENT_INTRINSIC_CLASS(UByteProperty, &UNumericProperty::StaticClass, "ByteProperty", CLASS_None)
KV_IMPLEMENT_INTRINSIC_CLASS(UIntProperty, &UNumericProperty::StaticClass, "IntProperty", CLASS_None)
KV_IMPLEMENT_INTRINSIC_CLASS(UInt64Property, &UNumericProperty::StaticClass, "Int64Property", CLASS_None)
KV_IMPLEMENT_INTRINSIC_CLASS(UUInt32Property, &UNumericProperty::StaticClass, "UInt32Property", CLASS_None)
KV_IMPLEMENT_INTRINSIC_CLASS(UFloatProperty, &UNumericProperty::StaticClass, "FloatProperty", CLASS_None)
KV_IMPLEMENT_INTRINSIC_CLASS(UDoubleProperty, &UNumericProperty::StaticClass, "DoubleProperty", CLASS_None)
KV_IMPLEMENT_INTRINSIC_CLASS(UStrProperty, &UProperty::StaticClass, "StrProperty", CLASS_None)
KV_IMPLEMENT_INTRINSIC_CLASS(UNameProperty, &UProperty::StaticClass, "NameProperty", CLASS_None)
KV_IMPLEMENT_INTRINSIC_CLASS(UEnumProperty, &UProperty::StaticClass, "EnumProperty", CLASS_None)
KV_IMPLEMENT_INTRINSIC_CLASS(UStructProperty, &UProperty::StaticClass, "StructProperty", CLASS_None)
KV_IMPLEMENT_INTRINSIC_CLASS(UObjectPropertyBase, &UProperty::StaticClass, "ObjectPropertyBase", CLASS_Abstract)
KV_IMPLEMENT_INTRINSIC_CLASS(UObjectProperty, &UObjectPropertyBase::StaticClass, "ObjectProperty", CLASS_None)
KV_IMPLEMENT_INTRINSIC_CLASS(UClassProperty, &UObjectProperty::StaticClass, "ClassProperty", CLASS_None)
KV_IMPLEMENT_INTRINSIC_CLASS(UWeakObjectProperty, &UObjectPropertyBase::StaticClass, "WeakObjectProperty", CLASS_None)
KV_IMPLEMENT_INTRINSIC_CLASS(UArrayProperty, &UProperty::StaticClass, "ArrayProperty", CLASS_None)

namespace
{
// Parents before children.
constexpr const FClassParams* IntrinsicClassParams[] = {
    &Z_Construct_UClass_UObject_Statics::ClassParams,
    &Z_Construct_UClass_UField_Statics::ClassParams,
    &Z_Construct_UClass_UStruct_Statics::ClassParams,
    &Z_Construct_UClass_UClass_Statics::ClassParams,
    &Z_Construct_UClass_UScriptStruct_Statics::ClassParams,
    &Z_Construct_UClass_UFunction_Statics::ClassParams,
    &Z_Construct_UClass_UEnum_Statics::ClassParams,
    &Z_Construct_UClass_UPackage_Statics::ClassParams,
    &Z_Construct_UClass_UProperty_Statics::ClassParams,
    &Z_Construct_UClass_UBoolProperty_Statics::ClassParams,
    &Z_Construct_UClass_UNumericProperty_Statics::ClassParams,
    &Z_Construct_UClass_UByteProperty_Statics::ClassParams,
    &Z_Construct_UClass_UIntProperty_Statics::ClassParams,
    &Z_Construct_UClass_UInt64Property_Statics::ClassParams,
    &Z_Construct_UClass_UUInt32Property_Statics::ClassParams,
    &Z_Construct_UClass_UFloatProperty_Statics::ClassParams,
    &Z_Construct_UClass_UDoubleProperty_Statics::ClassParams,
    &Z_Construct_UClass_UStrProperty_Statics::ClassParams,
    &Z_Construct_UClass_UNameProperty_Statics::ClassParams,
    &Z_Construct_UClass_UEnumProperty_Statics::ClassParams,
    &Z_Construct_UClass_UStructProperty_Statics::ClassParams,
    &Z_Construct_UClass_UObjectPropertyBase_Statics::ClassParams,
    &Z_Construct_UClass_UObjectProperty_Statics::ClassParams,
    &Z_Construct_UClass_UClassProperty_Statics::ClassParams,
    &Z_Construct_UClass_UWeakObjectProperty_Statics::ClassParams,
    &Z_Construct_UClass_UArrayProperty_Statics::ClassParams,
};
} // namespace

namespace KVIntrinsics
{
// Hands BootstrapIntrinsics its work list. The array has static storage, so the caller must not
// free it. Its order is part of the contract: the bootstrap fills the classes front to back, and
// FillClass copies flags, config name and fallback constructors from the parent. A child listed
// before its parent would find a valid address there, but the memory behind it would still be
// zero-filled, and the child would inherit nothing.
const FClassParams* const* GetIntrinsicClassParams(int32& OutNum)
{
    // The count follows the initializer list, so a new descriptor needs no second edit. With
    // 8-byte pointers the 26 entries take 208 bytes, and 208 / 8 gives 26. The cast narrows size_t
    // to the int32 that the object system uses for counts.
    OutNum = static_cast<int32>(sizeof(IntrinsicClassParams) / sizeof(IntrinsicClassParams[0]));
    // The array decays to a pointer to its first entry here and loses its length, which is why the
    // count travels separately through OutNum.
    return IntrinsicClassParams;
}
} // namespace KVIntrinsics
