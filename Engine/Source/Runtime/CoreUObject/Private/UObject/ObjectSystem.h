// The object system's internals: the global object table, the name hash and the construction stack. Only the
// CoreUObject sources use it.
#pragma once

#include "Logging/LogMacros.h"
#include "Templates/Casts.h"
#include "UObject/Class.h"
#include "UObject/GeneratedCppIncludes.h"
#include "UObject/Object.h"
#include "UObject/UObjectGlobals.h"

#include <unordered_map>
#include <vector>

DECLARE_LOG_CATEGORY_EXTERN(LogUObject, Log, All);

// Flags of a table entry that are not object flags.
enum class EInternalObjectFlags : uint32
{
    None = 0,
    RootSet = 1u << 0,
    PendingKill = 1u << 1,
    // Compiled-in types, their members and script packages: never collected, survive shutdown.
    Native = 1u << 2,
    // Set by the collector's mark phase.
    Reachable = 1u << 3,
    // UObject::BeginDestroy ran (overrides must call it).
    BeginDestroyBaseCalled = 1u << 4,
    FinishDestroyBaseCalled = 1u << 5,
    // Being constructed: the constructor has not returned yet.
    Constructing = 1u << 6,
};
KV_DECLARE_FLAG_OPERATORS(EInternalObjectFlags)

struct FObjectItem
{
    UObject* Object = nullptr;
    // 0 while the slot is free; otherwise unique over the program's life.
    int32 SerialNumber = 0;
    EInternalObjectFlags Flags = EInternalObjectFlags::None;
    // For the destruction order at shutdown.
    uint64 CreationOrder = 0;
    int32 AllocSize = 0;
    int32 AllocAlignment = 0;

    bool Has(EInternalObjectFlags Test) const { return (Flags & Test) != EInternalObjectFlags::None; }
};

class FUObjectArray
{
public:
    static FUObjectArray& Get();

    // Takes a free slot for Object (not yet constructed) and enters it in the name hash under Name.
    int32 Register(UObject* Object, FName Name, int32 AllocSize, int32 AllocAlignment);
    // Frees the slot; weak pointers to it read null from now on.
    void Unregister(int32 Index);

    FObjectItem* GetItem(int32 Index);
    FObjectItem* GetItem(const UObjectBase* Object) { return GetItem(Object->GetUniqueID()); }
    int32 Num() const { return static_cast<int32>(Items.size()); }

    // Name hash: objects are found by outer and name until BeginDestroy takes them out.
    void HashObject(UObject* Object);
    void UnhashObject(UObject* Object);
    UObject* FindInOuter(const UObject* Outer, FName Name, const UClass* Class, bool bExactClass) const;
    // Objects whose outer is a package, by name.
    void FindInAnyPackage(FName Name, const UClass* Class, bool bExactClass, TArray<UObject*>& Results) const;

    // For the collector: every live object.
    template <typename FuncType>
    void ForEachLive(FuncType&& Func)
    {
        for (int32 Index = 0; Index < Num(); ++Index)
        {
            if (Items[static_cast<size_t>(Index)].Object)
            {
                Func(Index, Items[static_cast<size_t>(Index)]);
            }
        }
    }

private:
    std::vector<FObjectItem> Items;
    std::vector<int32> FreeSlots;
    std::unordered_multimap<int32, UObject*> NameHash;
    int32 NextSerialNumber = 1;
    uint64 NextCreationOrder = 1;
};

// Internal entry points shared by the object system's sources.
struct FObjectSystem
{
    // Zero-filled memory for an object.
    static void* AllocateObjectMemory(int32 Size, int32 Alignment);
    static void FreeObjectMemory(void* Memory, int32 Size, int32 Alignment);

    // Enters Memory in the table and runs Constructor on it with a fresh initializer on the stack. The
    // returned initializer (owned by the caller) still has to run its post-construction step unless the
    // object is a reflection object.
    static FObjectInitializer* ConstructInPlace(void* Memory, int32 AllocSize, int32 AllocAlignment, UClass* Class,
                                                UObject* Outer, FName Name, EObjectFlags Flags, UObject* Archetype,
                                                void (*Constructor)(const FObjectInitializer&));
    // Copies the archetype's values, finishes the default subobjects, loads configuration for class default
    // objects, then runs PostInitProperties; deletes the initializer.
    static void PostConstructInit(FObjectInitializer* Initializer);
    // The first part of PostConstructInit: the archetype's property values (once).
    static void CopyArchetypeValues(FObjectInitializer* Initializer);

    // A reflection object (property, function, structure...) made inside Outer; compiled-in ones are native.
    static UObject* ConstructReflectionObject(UClass* Class, UObject* Outer, FName Name, bool bNative);
    static UPackage* FindOrCreatePackage(FName Name, bool bNative);

    static FObjectInitializer* GetTopInitializer();
    static void AddPendingSubobject(FObjectInitializer* Owner, FObjectInitializer* Subobject);
    static void SetDefaultObjectPointer(const UClass* Class, UObject* Object);

    // Builds the class's members (and its parents') if they are not built yet.
    static void EnsureClassComplete(UClass* Class);
    static void EnsureStructComplete(UScriptStruct* Struct);
    // Types queued and not yet built.
    static bool HasPendingRegistrations();
    // Make sure the hand-registered intrinsic classes exist.
    static void BootstrapIntrinsics();

    static void CreateDefaultObject(const UClass* Class);
    // Drops what the registry knows about a type object that is being destroyed.
    static void ForgetType(const UObject* Object);
    // Reads the configuration properties of Object from its class's sections (parents' sections first).
    static void LoadConfigProperties(UObject* Object);

    static void DestroyObject(UObject* Object);
    static void ClearDefaultObject(UClass* Class) { Class->ClassDefaultObject = nullptr; }

    static bool IsInternal(const UObjectBase* Object, EInternalObjectFlags Flags);
    static void SetInternal(const UObjectBase* Object, EInternalObjectFlags Flags);
    static void ClearInternal(const UObjectBase* Object, EInternalObjectFlags Flags);

    // Sets the table-side fields of an object without the constructor (renames, moves).
    static void SetNameAndOuter(UObjectBase* Object, FName Name, UObject* Outer)
    {
        Object->NamePrivate = Name;
        Object->OuterPrivate = Outer;
    }
};

// The text of a reflected name given as UTF-8 in a descriptor.
inline FName NameFromUtf8(const char* Text)
{
    return FName(FString::FromUtf8(Text ? Text : ""));
}
