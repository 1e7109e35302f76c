// Turning the generated descriptors into type objects: the intrinsic bootstrap, the queues filled at static
// initialisation, the shells made on first use, and the members built before the types are used.
#include "UObject/ObjectSystem.h"
#include "UObject/Package.h"

#include <unordered_map>
#include <unordered_set>
#include <vector>

using namespace UE4CodeGen_Private;

namespace KVIntrinsics
{
// Defined in Intrinsics.cpp and declared by hand here, so a change to its parameters has to be
// made in both places.
const FClassParams* const* GetIntrinsicClassParams(int32& OutNum);
} // namespace KVIntrinsics

namespace
{
// Function-local statics: registrants run during static initialisation in an unspecified order.
struct FRegistrationQueues
{
    // The queues hold addresses, not copies. The registry goes on using class and structure
    // descriptors after they leave the queue, so they have to live as long as their types.
    std::vector<const FPackageParams*> Packages;
    std::vector<const FEnumParams*> Enums;
    std::vector<const FStructParams*> Structs;
    std::vector<const FClassParams*> Classes;

    bool IsEmpty() const { return Packages.empty() && Enums.empty() && Structs.empty() && Classes.empty(); }
};

FRegistrationQueues& GetQueues()
{
    static FRegistrationQueues Queues;
    return Queues;
}

// Records how far each type has been built. A class or structure first exists as a shell with an
// entry in the matching Params map, and gets its members when it enters Completed. InProgress is
// keyed by the descriptor's address instead, because the type object does not exist yet at that
// point.
struct FRegistry
{
    // Keyed by the type object's address.
    std::unordered_map<const void*, const FClassParams*> ClassParams;
    std::unordered_map<const void*, const FStructParams*> StructParams;
    // Types with a descriptor are entered before their members are built, so being in this set
    // means that completion has at least begun.
    std::unordered_set<const void*> Completed;
    std::unordered_set<const void*> InProgress;
    std::unordered_set<const FPackageParams*> PackagesDone;
    bool bBootstrapped = false;
    bool bBootstrapping = false;
    bool bProcessing = false;
};

FRegistry& GetRegistry()
{
    static FRegistry Registry;
    return Registry;
}

// A null key or value is stored as empty text, and a count of 0 makes MetaData irrelevant, so it
// may be null then.
void ApplyMetaData(UField* Field, const FMetaDataPairParam* MetaData, int32 NumMetaData)
{
    for (int32 Index = 0; Index < NumMetaData; ++Index)
    {
        const FString Key = FString::FromUtf8(MetaData[Index].Key ? MetaData[Index].Key : "");
        Field->SetMetaData(*Key, FString::FromUtf8(MetaData[Index].Value ? MetaData[Index].Value : ""));
    }
}

// Fills the parts of a class that come from its descriptor and its parent.
void FillClass(UClass* Class, const FClassParams& Params, UClass* Super)
{
    Class->SetSuperStruct(Super);
    // Starts from the descriptor's own flags and takes just the CLASS_Inherit part of the
    // parent's. The parent must have been filled before, or there is nothing to take.
    EClassFlags Flags = Params.ClassFlags | CLASS_Native;
    if (Super)
    {
        Flags |= Super->ClassFlags & CLASS_Inherit;
    }
    // Tested after the merge, so a flag that came from the parent counts as well.
    if ((Flags & CLASS_Deprecated) != 0)
    {
        Flags |= CLASS_NotPlaceable;
    }
    Class->ClassFlags = Flags;
    // A class without a config name of its own shares its parent's, and through it the name of the
    // nearest ancestor that gave one.
    if (Params.ConfigName && Params.ConfigName[0])
    {
        Class->ClassConfigName = NameFromUtf8(Params.ConfigName);
    }
    else if (Super)
    {
        Class->ClassConfigName = Super->ClassConfigName;
    }
    // A descriptor may leave out the constructor and the reference callback, and the parent's are
    // used then.
    Class->ClassConstructor =
        Params.ClassConstructor ? Params.ClassConstructor : (Super ? Super->ClassConstructor : nullptr);
    Class->ClassAddReferencedObjects = Params.ClassAddReferencedObjects
                                           ? Params.ClassAddReferencedObjects
                                           : (Super ? Super->ClassAddReferencedObjects : nullptr);
    // Null: objects of the class may live in any outer.
    Class->ClassWithin = Super ? Super->ClassWithin : nullptr;
    // This is the size of the objects the class describes, not of the class object.
    // ConstructReflectionObject later allocates by it, and an alignment of 0 is raised to 1.
    Class->SetPropertiesSize(Params.Size, Params.Alignment > 0 ? Params.Alignment : 1);
    Class->CppName = FString::FromUtf8(Params.CppName ? Params.CppName : (Params.Name ? Params.Name : ""));
    ApplyMetaData(Class, Params.MetaData, Params.NumMetaData);
    // Remembers where the members are described, so that EnsureClassComplete can build them later.
    GetRegistry().ClassParams[Class] = &Params;
}

UFunction* ConstructFunction(UObject* Outer, const FFunctionParams& Params, bool bNative)
{
    UFunction* Function = static_cast<UFunction*>(
        FObjectSystem::ConstructReflectionObject(UFunction::StaticClass(), Outer, NameFromUtf8(Params.Name), bNative));
    Function->FunctionFlags = Params.FunctionFlags;
    Function->SetNativeFunc(Params.Thunk);
    ApplyMetaData(Function, Params.MetaData, Params.NumMetaData);
    // Parameters go through ConstructProperty, which also adds them to the function's own list, so
    // that they are in place when Link runs.
    for (int32 Index = 0; Index < Params.NumProperties; ++Index)
    {
        ConstructProperty(Function, *Params.Properties[Index]);
    }
    Function->ParmsSize = Params.ParmsSize;
    // Only a function of a class can override another; a delegate signature made in a package has
    // no parent to look in. The link set here is the chain InvokeFunctionLocally climbs. The
    // lookup needs the parent's functions, which is why EnsureClassComplete finishes the parent
    // first.
    if (UClass* OwnerClass = Cast<UClass>(Outer))
    {
        if (UClass* Super = OwnerClass->GetSuperClass())
        {
            Function->SetSuperStruct(Super->FindFunctionByName(Function->GetFName()));
        }
    }
    Function->Link();
    return Function;
}

// Properties take over the native mark of their owner. The element property of a native array is
// native too, because its owner is the array property.
bool IsNativeOwner(const UObject* Owner)
{
    return FObjectSystem::IsInternal(Owner, EInternalObjectFlags::Native);
}

// Creates the property in two steps: the first switch picks the property class, the second fills
// the fields that exist only on that class. It does not add the result to the owner's list;
// ConstructProperty does that. Array elements come straight here, so they stay out of that list.
UProperty* ConstructPropertyObject(UObject* Owner, const FPropertyParams& Params)
{
    UClass* PropertyClass = nullptr;
    switch (Params.Type)
    {
    case EPropertyGenFlags::Bool:
        PropertyClass = UBoolProperty::StaticClass();
        break;
    case EPropertyGenFlags::Byte:
        PropertyClass = UByteProperty::StaticClass();
        break;
    case EPropertyGenFlags::Int:
        PropertyClass = UIntProperty::StaticClass();
        break;
    case EPropertyGenFlags::Int64:
        PropertyClass = UInt64Property::StaticClass();
        break;
    case EPropertyGenFlags::UInt32:
        PropertyClass = UUInt32Property::StaticClass();
        break;
    case EPropertyGenFlags::Float:
        PropertyClass = UFloatProperty::StaticClass();
        break;
    case EPropertyGenFlags::Double:
        PropertyClass = UDoubleProperty::StaticClass();
        break;
    case EPropertyGenFlags::Str:
        PropertyClass = UStrProperty::StaticClass();
        break;
    case EPropertyGenFlags::Name:
        PropertyClass = UNameProperty::StaticClass();
        break;
    case EPropertyGenFlags::Enum:
        PropertyClass = UEnumProperty::StaticClass();
        break;
    case EPropertyGenFlags::Struct:
        PropertyClass = UStructProperty::StaticClass();
        break;
    case EPropertyGenFlags::Object:
        PropertyClass = UObjectProperty::StaticClass();
        break;
    case EPropertyGenFlags::Class:
        PropertyClass = UClassProperty::StaticClass();
        break;
    case EPropertyGenFlags::WeakObject:
        PropertyClass = UWeakObjectProperty::StaticClass();
        break;
    case EPropertyGenFlags::Array:
        PropertyClass = UArrayProperty::StaticClass();
        break;
    }
    // The switch has no default case, so a type it does not list leaves PropertyClass null and
    // stops here, before anything is allocated.
    checkf(PropertyClass, TEXT("Unknown property type in the descriptor of %s"), *NameFromUtf8(Params.Name).ToString());

    UProperty* Property = static_cast<UProperty*>(FObjectSystem::ConstructReflectionObject(
        PropertyClass, Owner, NameFromUtf8(Params.Name), IsNativeOwner(Owner)));
    Property->PropertyFlags = Params.PropertyFlags;
    Property->Offset_Internal = Params.Offset;
    Property->ElementSize = Params.ElementSize;
    if (Params.RepNotifyFunc && Params.RepNotifyFunc[0])
    {
        Property->RepNotifyFunc = NameFromUtf8(Params.RepNotifyFunc);
    }
    ApplyMetaData(Property, Params.MetaData, Params.NumMetaData);

    switch (Params.Type)
    {
    case EPropertyGenFlags::Byte:
        // A byte property may be a plain number, so a missing enumeration is valid here, unlike
        // for the Enum case below.
        static_cast<UByteProperty*>(Property)->Enum = Params.EnumFunc ? Params.EnumFunc() : nullptr;
        break;
    case EPropertyGenFlags::Enum:
        checkf(Params.EnumFunc, TEXT("Enum property %s has no enumeration"), *Property->GetName());
        static_cast<UEnumProperty*>(Property)->Enum = Params.EnumFunc();
        break;
    case EPropertyGenFlags::Struct:
        checkf(Params.StructFunc, TEXT("Struct property %s has no structure"), *Property->GetName());
        static_cast<UStructProperty*>(Property)->Struct = Params.StructFunc();
        break;
    case EPropertyGenFlags::Object:
    case EPropertyGenFlags::WeakObject:
        // Without a class function the property accepts any UObject. The function returns a shell
        // at most, so classes may refer to each other, or to themselves, before their members
        // exist.
        static_cast<UObjectPropertyBase*>(Property)->PropertyClass =
            Params.ClassFunc ? Params.ClassFunc() : UObject::StaticClass();
        break;
    case EPropertyGenFlags::Class:
        // The value of such a property is itself a class object, so PropertyClass is UClass; the
        // limit on which classes fit goes into MetaClass.
        static_cast<UClassProperty*>(Property)->PropertyClass = UClass::StaticClass();
        static_cast<UClassProperty*>(Property)->MetaClass =
            Params.ClassFunc ? Params.ClassFunc() : UObject::StaticClass();
        break;
    case EPropertyGenFlags::Array:
    {
        checkf(Params.Inner && Params.ArrayOps, TEXT("Array property %s has no element description"),
               *Property->GetName());
        UArrayProperty* Array = static_cast<UArrayProperty*>(Property);
        Array->ArrayOps = Params.ArrayOps;
        // The element property is made by recursion with the array property as its owner. An array
        // of Int becomes a UArrayProperty whose Inner is a UIntProperty.
        Array->Inner = ConstructPropertyObject(Array, *Params.Inner);
        break;
    }
    default:
        break;
    }
    // Runs after the type-specific fields are set. An element property has returned from its own
    // call by now, so it is linked before the array around it.
    Property->LinkInternal();
    return Property;
}

void CompleteStructMembers(UScriptStruct* Struct, const FStructParams& Params)
{
    for (int32 Index = 0; Index < Params.NumProperties; ++Index)
    {
        ConstructProperty(Struct, *Params.Properties[Index]);
    }
    // Link comes last, when the structure has its full list of properties.
    Struct->Link();
}

void CompleteClassMembers(UClass* Class, const FClassParams& Params)
{
    for (int32 Index = 0; Index < Params.NumProperties; ++Index)
    {
        ConstructProperty(Class, *Params.Properties[Index]);
    }
    for (int32 Index = 0; Index < Params.NumFunctions; ++Index)
    {
        // The function is complete, parameters included, before the class learns of it.
        Class->AddFunction(ConstructFunction(Class, *Params.Functions[Index], true));
    }
    Class->Link();
}

// Marks a type as being built; a second entry means the types depend on each other in a cycle.
struct FBuildGuard
{
    explicit FBuildGuard(const void* InKey, const char* Name) : Key(InKey)
    {
        checkf(GetRegistry().InProgress.insert(Key).second,
               TEXT("Reflected type %s depends on itself while it is being built"), *NameFromUtf8(Name).ToString());
    }
    ~FBuildGuard() { GetRegistry().InProgress.erase(Key); }
    // A copy would erase the same key a second time, possibly while the type is still being built.
    FBuildGuard(const FBuildGuard&) = delete;
    FBuildGuard& operator=(const FBuildGuard&) = delete;
    const void* Key;
};
} // namespace

// ------------------------------------------------------------------------------------------------------------

void FObjectSystem::BootstrapIntrinsics()
{
    FRegistry& Registry = GetRegistry();
    // The second flag stops a nested entry while the first is still running, since the slots are
    // already being filled then.
    if (Registry.bBootstrapped || Registry.bBootstrapping)
    {
        return;
    }
    Registry.bBootstrapping = true;

    int32 NumIntrinsics = 0;
    const FClassParams* const* Intrinsics = KVIntrinsics::GetIntrinsicClassParams(NumIntrinsics);

    // Every intrinsic class object exists as memory before any is constructed, so the class objects can point
    // at each other (UClass is its own class) whatever the order.
    std::vector<void*> Memory(static_cast<size_t>(NumIntrinsics));
    for (int32 Index = 0; Index < NumIntrinsics; ++Index)
    {
        // Each block holds a class object, so its size is that of UClass and not Params.Size,
        // which describes the instances. Once the address is in the slot, StaticClass() returns
        // it, but until the second loop has reached that class just the address may be used and
        // not its contents.
        Memory[static_cast<size_t>(Index)] = AllocateObjectMemory(sizeof(UClass), alignof(UClass));
        *Intrinsics[Index]->Singleton = static_cast<UClass*>(Memory[static_cast<size_t>(Index)]);
    }
    // Has to come between the two loops: it needs the address of UPackage's class object from the
    // first, and it is the outer of the classes constructed in the second.
    UPackage* const Package = FindOrCreatePackage(FName(TEXT("/Script/CoreUObject")), true);

    // Parents come first in the list.
    for (int32 Index = 0; Index < NumIntrinsics; ++Index)
    {
        const FClassParams& Params = *Intrinsics[Index];
        FObjectInitializer* Initializer =
            ConstructInPlace(Memory[static_cast<size_t>(Index)], sizeof(UClass), alignof(UClass), UClass::StaticClass(),
                             Package, NameFromUtf8(Params.Name), RF_Public | RF_Standalone | RF_MarkAsNative, nullptr,
                             &UClass::InternalConstructor);
        // Reflection objects skip PostConstructInit, which would otherwise delete the initializer.
        delete Initializer;
        UClass* const Class = *Params.Singleton;
        SetInternal(Class, EInternalObjectFlags::Native);
        // The parent's function returns the slot filled in the first loop, and thanks to the list
        // order that class has been through FillClass already.
        FillClass(Class, Params, Params.SuperClassFunc ? Params.SuperClassFunc() : nullptr);
        Class->ClassFlags |= CLASS_Intrinsic;
        Class->Link();
        // Marked complete at once, so EnsureClassComplete leaves the intrinsic classes alone.
        Registry.Completed.insert(Class);
    }
    Registry.bBootstrapping = false;
    Registry.bBootstrapped = true;
}

UPackage* FObjectSystem::FindOrCreatePackage(FName Name, bool bNative)
{
    // An existing package is returned as it is; bNative has an effect only when the package is
    // created here.
    if (UObject* Existing = FUObjectArray::Get().FindInOuter(nullptr, Name, nullptr, false))
    {
        // Only a package lives at the top level.
        return static_cast<UPackage*>(Existing);
    }
    // Takes size and constructor from the C++ type and not through ConstructReflectionObject,
    // which reads them from the class object. During the bootstrap UPackage's class object is
    // still blank memory.
    void* Memory = AllocateObjectMemory(sizeof(UPackage), alignof(UPackage));
    FObjectInitializer* Initializer = ConstructInPlace(
        Memory, sizeof(UPackage), alignof(UPackage), UPackage::StaticClass(), nullptr, Name,
        RF_Public | RF_Standalone | (bNative ? RF_MarkAsNative : RF_NoFlags), nullptr, &UPackage::InternalConstructor);
    delete Initializer;
    UPackage* Package = static_cast<UPackage*>(Memory);
    if (bNative)
    {
        Package->SetPackageFlags(PKG_CompiledIn);
        SetInternal(Package, EInternalObjectFlags::Native);
    }
    return Package;
}

UObject* FObjectSystem::ConstructReflectionObject(UClass* Class, UObject* Outer, FName Name, bool bNative)
{
    // Size, alignment and constructor come from Class, so it must have been through FillClass, but
    // its members need not be built.
    void* Memory = AllocateObjectMemory(Class->GetPropertiesSize(), Class->GetMinAlignment());
    FObjectInitializer* Initializer =
        ConstructInPlace(Memory, Class->GetPropertiesSize(), Class->GetMinAlignment(), Class, Outer, Name,
                         RF_Public | (bNative ? RF_MarkAsNative : RF_NoFlags), nullptr, Class->ClassConstructor);
    delete Initializer;
    UObject* Object = static_cast<UObject*>(Memory);
    if (bNative)
    {
        SetInternal(Object, EInternalObjectFlags::Native);
    }
    return Object;
}

void FObjectSystem::EnsureClassComplete(UClass* Class)
{
    FRegistry& Registry = GetRegistry();
    if (!Class || Registry.Completed.contains(Class))
    {
        return;
    }
    // Entered before the work starts, so a nested request for the same class returns at once and
    // does not build the members twice. Such a request may see the class half built.
    Registry.Completed.insert(Class);
    if (UClass* Super = Class->GetSuperClass())
    {
        // The parent goes first: ConstructFunction looks up overridden functions in it, and the
        // class is linked on top of it.
        EnsureClassComplete(Super);
    }
    auto Found = Registry.ClassParams.find(Class);
    if (Found != Registry.ClassParams.end())
    {
        CompleteClassMembers(Class, *Found->second);
    }
    else
    {
        // Without a descriptor there are no members to create, but the class still has to be
        // linked.
        Class->Link();
    }
}

void FObjectSystem::EnsureStructComplete(UScriptStruct* Struct)
{
    FRegistry& Registry = GetRegistry();
    if (!Struct || Registry.Completed.contains(Struct))
    {
        return;
    }
    // Follows the same pattern as for classes: mark, parent, own members, link.
    Registry.Completed.insert(Struct);
    if (UScriptStruct* Super = static_cast<UScriptStruct*>(Struct->GetSuperStruct()))
    {
        EnsureStructComplete(Super);
    }
    auto Found = Registry.StructParams.find(Struct);
    if (Found != Registry.StructParams.end())
    {
        CompleteStructMembers(Struct, *Found->second);
    }
    else
    {
        Struct->Link();
    }
}

// Erases by address without reading the object. A later type could be allocated at the same
// address, and a left-over entry would make it look complete or give it the wrong descriptor.
void FObjectSystem::ForgetType(const UObject* Object)
{
    FRegistry& Registry = GetRegistry();
    const void* Key = Object;
    Registry.Completed.erase(Key);
    Registry.ClassParams.erase(Key);
    Registry.StructParams.erase(Key);
}

bool FObjectSystem::HasPendingRegistrations()
{
    // Looks at the queues alone: types already taken out by ProcessNewlyLoadedUObjects do not
    // count, even if they are still being built.
    return !GetQueues().IsEmpty();
}

// ------------------------------------------------------------------------------------------------------------

namespace UE4CodeGen_Private
{

// Returns a shell: name, parent, flags and size are set, but properties and functions wait for
// EnsureClassComplete. This lets a property refer to a class whose own members are not built yet.
UClass* GetStaticClass(const FClassParams& Params)
{
    if (UClass* Existing = *Params.Singleton)
    {
        return Existing;
    }
    FObjectSystem::BootstrapIntrinsics();
    // The bootstrap fills the slots of the intrinsic classes. Without this second look, the first
    // request for one of them would construct it again.
    if (UClass* Existing = *Params.Singleton)
    {
        return Existing;
    }
    // The slot is set only after the parent is built. If A named B as its parent and B named A,
    // the second call for A would still find an empty slot, and the guard reports the cycle
    // instead of recursing without end.
    const FBuildGuard Guard(&Params, Params.Name);
    UClass* const Super = Params.SuperClassFunc ? Params.SuperClassFunc() : nullptr;
    UPackage* const Package = FObjectSystem::FindOrCreatePackage(NameFromUtf8(Params.PackageName), true);
    UClass* const Class = static_cast<UClass*>(
        FObjectSystem::ConstructReflectionObject(UClass::StaticClass(), Package, NameFromUtf8(Params.Name), true));
    Class->SetFlags(RF_Standalone);
    *Params.Singleton = Class;
    FillClass(Class, Params, Super);
    // Replaces the value FillClass took from the parent. The slot is set by now, so a within class
    // that leads back to this one finds the shell and does not trip the guard.
    if (Params.WithinClassFunc)
    {
        Class->ClassWithin = Params.WithinClassFunc();
    }
    return Class;
}

UScriptStruct* GetStaticStruct(const FStructParams& Params)
{
    if (UScriptStruct* Existing = *Params.Singleton)
    {
        return Existing;
    }
    // No second look at the slot is needed here, as the bootstrap creates classes and their
    // package but no structures.
    FObjectSystem::BootstrapIntrinsics();
    const FBuildGuard Guard(&Params, Params.Name);
    UScriptStruct* const Super = Params.SuperFunc ? Params.SuperFunc() : nullptr;
    UPackage* const Package = FObjectSystem::FindOrCreatePackage(NameFromUtf8(Params.PackageName), true);
    UScriptStruct* const Struct = static_cast<UScriptStruct*>(FObjectSystem::ConstructReflectionObject(
        UScriptStruct::StaticClass(), Package, NameFromUtf8(Params.Name), true));
    *Params.Singleton = Struct;
    Struct->SetSuperStruct(Super);
    Struct->StructFlags = Params.StructFlags | STRUCT_Native;
    Struct->SetCppStructOps(Params.Ops);
    if (Params.CppName)
    {
        Struct->SetMetaData(TEXT("CppName"), FString::FromUtf8(Params.CppName));
    }
    ApplyMetaData(Struct, Params.MetaData, Params.NumMetaData);
    // The members are built from this entry later, by EnsureStructComplete.
    GetRegistry().StructParams[Struct] = &Params;
    return Struct;
}

// Builds the enumeration in one go. It refers to no other type, so it needs neither a cycle guard
// nor a later completion step.
UEnum* GetStaticEnum(const FEnumParams& Params)
{
    if (UEnum* Existing = *Params.Singleton)
    {
        return Existing;
    }
    FObjectSystem::BootstrapIntrinsics();
    UPackage* const Package = FObjectSystem::FindOrCreatePackage(NameFromUtf8(Params.PackageName), true);
    UEnum* const Enum = static_cast<UEnum*>(
        FObjectSystem::ConstructReflectionObject(UEnum::StaticClass(), Package, NameFromUtf8(Params.Name), true));
    *Params.Singleton = Enum;
    // Falls back to the reflected name, and to empty text if that is missing too.
    Enum->CppType = FString::FromUtf8(Params.CppType ? Params.CppType : (Params.Name ? Params.Name : ""));
    Enum->UnderlyingType = FString::FromUtf8(Params.UnderlyingType ? Params.UnderlyingType : "");
    Enum->EnumFlags = Params.EnumFlags;
    TArray<UEnum::FEnumerator> Names;
    for (int32 Index = 0; Index < Params.NumEnumerators; ++Index)
    {
        Names.Add({NameFromUtf8(Params.Enumerators[Index].Name), Params.Enumerators[Index].Value});
    }
    Enum->SetEnums(Names, Params.CppForm);
    ApplyMetaData(Enum, Params.MetaData, Params.NumMetaData);
    return Enum;
}

UPackage* GetStaticPackage(const FPackageParams& Params)
{
    UPackage* Package = *Params.Singleton;
    if (!Package)
    {
        FObjectSystem::BootstrapIntrinsics();
        // The package may exist already, because the first class built in it creates it through
        // FindOrCreatePackage. In that case the descriptor's flags are added to the existing one.
        Package = FObjectSystem::FindOrCreatePackage(NameFromUtf8(Params.Name), true);
        *Params.Singleton = Package;
        Package->SetPackageFlags(Params.PackageFlags);
    }
    // The descriptor is entered before its signatures are built, so each signature is made once,
    // and a nested call gets the package back without starting over.
    if (GetRegistry().PackagesDone.insert(&Params).second)
    {
        for (int32 Index = 0; Index < Params.NumDelegateSignatures; ++Index)
        {
            ConstructFunction(Package, *Params.DelegateSignatures[Index], true);
        }
    }
    return Package;
}

// Just stores the address. Static initialisation has no fixed order across source files, so the
// building waits for ProcessNewlyLoadedUObjects or the first use of the type.
FRegisterCompiledInClass::FRegisterCompiledInClass(const FClassParams& Params)
{
    GetQueues().Classes.push_back(&Params);
}

FRegisterCompiledInStruct::FRegisterCompiledInStruct(const FStructParams& Params)
{
    GetQueues().Structs.push_back(&Params);
}

FRegisterCompiledInEnum::FRegisterCompiledInEnum(const FEnumParams& Params)
{
    GetQueues().Enums.push_back(&Params);
}

FRegisterCompiledInPackage::FRegisterCompiledInPackage(const FPackageParams& Params)
{
    GetQueues().Packages.push_back(&Params);
}

UProperty* ConstructProperty(UObject* Owner, const FPropertyParams& Params)
{
    UProperty* Property = ConstructPropertyObject(Owner, Params);
    // An owner that is not a structure, class or function gets the property as an inner object,
    // but it has no list to enter it in.
    if (UStruct* OwnerStruct = Cast<UStruct>(Owner))
    {
        OwnerStruct->AddOwnProperty(Property);
    }
    return Property;
}

} // namespace UE4CodeGen_Private

void ProcessNewlyLoadedUObjects()
{
    FRegistry& Registry = GetRegistry();
    // A nested call returns at once; whatever it was meant to handle is still queued, and the
    // outer loop picks it up on its next round.
    if (Registry.bProcessing)
    {
        return;
    }
    Registry.bProcessing = true;
    FObjectSystem::BootstrapIntrinsics();

    FRegistrationQueues& Queues = GetQueues();
    while (!Queues.IsEmpty())
    {
        // Taken out first: building may run code that registers more.
        std::vector<const FPackageParams*> Packages;
        std::vector<const FEnumParams*> Enums;
        std::vector<const FStructParams*> Structs;
        std::vector<const FClassParams*> Classes;
        // Swapping with empty vectors clears the queues and leaves the loops below with lists that
        // cannot grow under them. New registrations go into the queues and are handled in another
        // round.
        Packages.swap(Queues.Packages);
        Enums.swap(Queues.Enums);
        Structs.swap(Queues.Structs);
        Classes.swap(Queues.Classes);

        for (const FPackageParams* Params : Packages)
        {
            GetStaticPackage(*Params);
        }
        for (const FEnumParams* Params : Enums)
        {
            GetStaticEnum(*Params);
        }
        // Shells for the whole batch come first and members second, so structures may be listed in
        // any order.
        for (const FStructParams* Params : Structs)
        {
            GetStaticStruct(*Params);
        }
        for (const FStructParams* Params : Structs)
        {
            // The loop above has filled each of these slots.
            FObjectSystem::EnsureStructComplete(*Params->Singleton);
        }
        std::vector<UClass*> Built;
        for (const FClassParams* Params : Classes)
        {
            // Classes follow the same two steps, after the structures and enumerations their
            // properties may use.
            Built.push_back(GetStaticClass(*Params));
        }
        for (UClass* Class : Built)
        {
            FObjectSystem::EnsureClassComplete(Class);
        }
        for (UClass* Class : Built)
        {
            // Default objects come last because making one runs a class constructor, which may use
            // other classes of the batch; by now their members are built.
            Class->GetDefaultObject();
        }
    }
    Registry.bProcessing = false;
}
