// Making, finding and collecting objects: NewObject, the object initializer, lookups by name and path, the
// start-up of the reflected types and the garbage collector's entry points.
#pragma once

#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "CoreTypes.h"
#include "UObject/NameTypes.h"
#include "UObject/ObjectMacros.h"

class UObjectBase;

// Passed as the package to search in to mean every package. Typed as the base class, so that passing it on
// never converts the sentinel (a conversion of this address is undefined).
#define ANY_PACKAGE (reinterpret_cast<UObject*>(-1))

// What a constructor sees of the object it builds. The object system makes one per object and keeps the
// innermost on a stack, so a constructor without parameters can reach it through Get().
class FObjectInitializer
{
public:
    FObjectInitializer(const FObjectInitializer&) = delete;
    FObjectInitializer& operator=(const FObjectInitializer&) = delete;

    // The initializer of the object under construction; fatal when no object is being constructed.
    static FObjectInitializer& Get();

    UObject* GetObj() const { return Obj; }
    UClass* GetClass() const { return Class; }
    // The object whose property values the new object receives after construction (null for a native class
    // default object, which takes its values from its constructor alone).
    UObject* GetArchetype() const { return Archetype; }

    template <class TReturnType, class TClassToConstructByDefault = TReturnType>
    TReturnType* CreateDefaultSubobject(UObject* Outer, FName SubobjectName, bool bTransient = false) const
    {
        return static_cast<TReturnType*>(CreateDefaultSubobject(Outer, SubobjectName, TReturnType::StaticClass(),
                                                                TClassToConstructByDefault::StaticClass(),
                                                                /*bIsRequired=*/true, bTransient));
    }
    // Optional subobjects may be suppressed with DoNotCreateDefaultSubobject; required ones may not.
    template <class TReturnType>
    TReturnType* CreateOptionalDefaultSubobject(UObject* Outer, FName SubobjectName, bool bTransient = false) const
    {
        UClass* const ReturnType = TReturnType::StaticClass();
        return static_cast<TReturnType*>(
            CreateDefaultSubobject(Outer, SubobjectName, ReturnType, ReturnType, /*bIsRequired=*/false, bTransient));
    }
    UObject* CreateDefaultSubobject(UObject* Outer, FName SubobjectName, UClass* ReturnType,
                                    UClass* ClassToCreateByDefault, bool bIsRequired, bool bIsTransient) const;

    // Tells the parent constructors, which run next, to make the named subobject as T. T must derive from the
    // class the parent asks for; otherwise the parent's class is used and an error is logged.
    template <class T>
    const FObjectInitializer& SetDefaultSubobjectClass(FName SubobjectName) const
    {
        return SetDefaultSubobjectClass(SubobjectName, T::StaticClass());
    }
    const FObjectInitializer& SetDefaultSubobjectClass(FName SubobjectName, UClass* Class) const;
    const FObjectInitializer& DoNotCreateDefaultSubobject(FName SubobjectName) const;

private:
    friend struct FObjectSystem;

    struct FSubobjectOverride
    {
        FName Name;
        // Null: do not create.
        UClass* Class = nullptr;
    };

    FObjectInitializer(UObject* InObj, UClass* InClass, UObject* InArchetype);

    UObject* Obj = nullptr;
    UClass* Class = nullptr;
    UObject* Archetype = nullptr;
    mutable TArray<FSubobjectOverride> Overrides;
    // Default subobjects made by this object's constructor. Each takes its archetype's values as soon as it
    // is constructed (so the owner's constructor can still change them); PostInitProperties waits for the
    // owner's.
    mutable TArray<FObjectInitializer*> PendingSubobjects;
    bool bArchetypeCopied = false;
    FObjectInitializer* Parent = nullptr;
};

// Everything NewObject can be told.
struct FStaticConstructObjectParameters
{
    UClass* Class = nullptr;
    // Null means the transient package.
    UObject* Outer = nullptr;
    // NAME_None gives a unique name "<ClassName>_<N>".
    FName Name = NAME_None;
    EObjectFlags SetFlags = RF_NoFlags;
    // Where property values come from after construction; null means the class default object.
    UObject* Template = nullptr;
};

// Makes an object: checks, zero-filled allocation, construction, property values from the archetype, then
// PostInitProperties. Null (with an error in the log) for an abstract class, a missing class or an outer the
// class may not live in.
UObject* StaticConstructObject_Internal(const FStaticConstructObjectParameters& Params);

UPackage* GetTransientPackage();

// NewObject without the template: Class must be Expected or derived from it (an error and null otherwise).
UObject* StaticNewObject(UClass* Expected, UObject* Outer, UClass* Class, FName Name, EObjectFlags Flags,
                         UObject* Template);

template <class T>
T* NewObject(UObject* Outer, UClass* Class = T::StaticClass(), FName Name = NAME_None, EObjectFlags Flags = RF_NoFlags,
             UObject* Template = nullptr)
{
    return static_cast<T*>(StaticNewObject(T::StaticClass(), Outer, Class, Name, Flags, Template));
}

// The transient package as a plain object, so NewObject<T>() needs no UPackage definition.
UObject* GetTransientOuter();

template <class T>
T* NewObject()
{
    return NewObject<T>(GetTransientOuter());
}

// Logs that NewObject<T> was given a class that is not T or derived from it.
void ReportNewObjectClassMismatch(const UClass* Given, const UClass* Expected);

// "<ClassName>_<N>" not yet used in Outer.
FName MakeUniqueObjectName(UObject* Outer, const UClass* Class, FName BaseName = NAME_None);

// Lookups. With a null Outer the name is a path ("/Script/Kestovar.WeaponBase", "Outer.Sub"); with ANY_PACKAGE
// the name is searched directly inside every package. Only objects of Class (or derived) are found.
UObject* StaticFindObject(UClass* Class, UObject* InOuter, const TCHAR* Name, bool bExactClass = false);
UObject* StaticFindObjectFast(UClass* Class, UObject* InOuter, FName InName, bool bExactClass = false);

template <class T>
T* FindObject(UObject* Outer, const TCHAR* Name, bool bExactClass = false)
{
    return static_cast<T*>(StaticFindObject(T::StaticClass(), Outer, Name, bExactClass));
}

// As FindObject, but fatal when nothing is found.
template <class T>
T* FindObjectChecked(UObject* Outer, const TCHAR* Name, bool bExactClass = false)
{
    T* Found = FindObject<T>(Outer, Name, bExactClass);
    if (!Found)
    {
        ReportObjectNotFound(T::StaticClass(), Outer, Name);
    }
    return Found;
}
[[noreturn]] void ReportObjectNotFound(const UClass* Class, const UObject* Outer, const TCHAR* Name);

UPackage* FindPackage(UObject* InOuter, const TCHAR* PackageName);
// Finds the package or makes it.
UPackage* CreatePackage(UObject* InOuter, const TCHAR* PackageName);

// Every live object of the class (and derived classes unless told otherwise). Objects pending kill and class
// default objects are left out unless asked for.
void GetObjectsOfClass(const UClass* ClassToLookFor, TArray<UObject*>& Results, bool bIncludeDerivedClasses = true,
                       EObjectFlags ExcludeFlags = RF_ClassDefaultObject, bool bIncludePendingKill = false);
// The objects whose outer is Outer (and, when asked, their inner objects too).
void GetObjectsWithOuter(const UObject* Outer, TArray<UObject*>& Results, bool bIncludeNestedObjects = true);

template <class T>
const T* GetDefault()
{
    return static_cast<const T*>(T::StaticClass()->GetDefaultObject());
}
template <class T>
T* GetMutableDefault()
{
    return static_cast<T*>(T::StaticClass()->GetDefaultObject());
}

// Builds every type queued since the last call: packages, enumerations, structures, classes (parents first),
// their properties and functions, then the class default objects. Safe to call again.
void ProcessNewlyLoadedUObjects();

// Reclaims every object not reachable from the roots: the root set, RF_Standalone objects, class default
// objects, packages and types, objects with any of KeepFlags, and what FGCObject holders reference. References
// to objects pending kill are cleared on the way, in reflected properties and through the collector.
void CollectGarbage(EObjectFlags KeepFlags = RF_NoFlags);

// Destroys every object but the compiled-in types (BeginDestroy on all first, newest first), so files close on
// an orderly exit. Class default objects are made again on demand afterwards.
void ShutdownObjectSystem();
inline void StaticExit()
{
    ShutdownObjectSystem();
}

// The number of live objects, for tests and statistics.
int32 GetNumLiveObjects();
