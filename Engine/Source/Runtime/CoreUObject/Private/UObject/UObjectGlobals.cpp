// Object creation in steps (allocate and construct, then initialise properties), default subobjects,
// class default objects, configuration loading, and the lookups by name and path.
#include "UObject/UObjectGlobals.h"

#include "Misc/ConfigCacheIni.h"
#include "Templates/Casts.h"
#include "UObject/ObjectSystem.h"
#include "UObject/Package.h"
#include "UObject/UnrealType.h"

#include <unordered_map>

namespace
{
// The object in Target at the same place below Target that Reference has below Source, or null.
UObject* FindCorrespondingSubobject(UObject* Reference, const UObject* Source, UObject* Target)
{
    // Names are gathered from the inside out and then followed backwards. For a Reference at
    // Source.A.B, Path is [B, A], and the second loop goes from Target to A and then to B. If
    // Reference is Source itself, Path is empty and Target is returned.
    TArray<FName> Path;
    for (UObject* Walk = Reference; Walk && Walk != Source; Walk = Walk->GetOuter())
    {
        Path.Add(Walk->GetFName());
    }
    UObject* Current = Target;
    for (int32 Index = Path.Num() - 1; Index >= 0 && Current; --Index)
    {
        // A name missing at any level makes Current null, which ends the loop and is the result.
        Current = FUObjectArray::Get().FindInOuter(Current, Path[Index], nullptr, false);
    }
    return Current;
}

// Copies every reflected property the archetype's class has; references into the archetype (its default
// subobjects) are pointed at the new object's own subobjects of the same names.
void CopyPropertiesFromArchetype(UObject* Object, UObject* Archetype)
{
    // Only properties that both objects have may be copied, so the less derived of the two classes
    // supplies the list. If the archetype's class is the same or a parent, its list is used; if
    // the object's class is the parent, that one is; for unrelated classes nothing is copied.
    const UClass* SourceClass = Archetype->GetClass();
    if (!Object->GetClass()->IsChildOf(SourceClass))
    {
        SourceClass = Object->GetClass();
        if (!Archetype->GetClass()->IsChildOf(SourceClass))
        {
            return;
        }
    }
    for (UProperty* Property : SourceClass->GetProperties())
    {
        void* Dest = Property->ContainerPtrToValuePtr(Object);
        Property->CopySingleValue(Dest, Property->ContainerPtrToValuePtr(static_cast<const UObject*>(Archetype)));
        // The plain copy above leaves references that still point into the archetype. Without this
        // step the new object would share the archetype's subobjects, and a change through one
        // would show in the other. References to objects outside the archetype stay as they are.
        if (Property->ContainsObjectReference())
        {
            Property->VisitObjectReferences(Dest,
                                            [Object, Archetype](UObject*& Reference)
                                            {
                                                if (Reference == Archetype)
                                                {
                                                    Reference = Object;
                                                }
                                                else if (Reference && Reference->IsIn(Archetype))
                                                {
                                                    // Becomes null when the new object has no subobject
                                                    // at that place, for example because an optional one
                                                    // was not created.
                                                    Reference =
                                                        FindCorrespondingSubobject(Reference, Archetype, Object);
                                                }
                                            });
        }
    }
}

// A subobject archetype: the owner archetype's subobject of that name when it is of the same class.
UObject* FindSubobjectArchetype(const FObjectInitializer& Owner, FName Name, UClass* Class)
{
    if (UObject* OwnerArchetype = Owner.GetArchetype())
    {
        UObject* Candidate = FUObjectArray::Get().FindInOuter(OwnerArchetype, Name, nullptr, false);
        // The class has to match exactly. If a subobject was given another class through an
        // override, null is returned and ConstructObjectSteps falls back to the default object of
        // that class.
        if (Candidate && Candidate->GetClass() == Class)
        {
            return Candidate;
        }
    }
    return nullptr;
}

// The common path for all objects made here. With DeferToOwner set, the object is a default
// subobject: it is constructed and gets its archetype values now, but the rest of its
// initialisation waits until the owner's PostConstructInit. Without it, the whole initialisation
// is finished before the return.
UObject* ConstructObjectSteps(const FStaticConstructObjectParameters& Params, FObjectInitializer* DeferToOwner)
{
    UClass* const Class = Params.Class;
    UObject* const Outer = Params.Outer;
    FObjectSystem::EnsureClassComplete(Class);

    const bool bIsCDO = (Params.SetFlags & RF_ClassDefaultObject) != 0;
    UObject* Archetype = Params.Template;
    // A default object without a template keeps a null archetype, since asking the class for its
    // default object here would mean asking for the one being made.
    if (!Archetype && !bIsCDO)
    {
        Archetype = Class->GetDefaultObject();
    }

    const int32 Size = Class->GetPropertiesSize();
    const int32 Alignment = Class->GetMinAlignment();
    void* Memory = FObjectSystem::AllocateObjectMemory(Size, Alignment);
    if (bIsCDO)
    {
        // Visible before construction so a constructor asking for its own class's defaults gets this object.
        FObjectSystem::SetDefaultObjectPointer(Class, static_cast<UObject*>(Memory));
    }
    FObjectInitializer* Initializer = FObjectSystem::ConstructInPlace(
        Memory, Size, Alignment, Class, Outer, Params.Name, Params.SetFlags, Archetype, Class->ClassConstructor);
    UObject* const Object = static_cast<UObject*>(Memory);
    if (DeferToOwner)
    {
        // Copied now and not with the rest, because the owner's constructor goes on after this
        // returns and may change the subobject. A later copy would overwrite those changes with
        // archetype values; bArchetypeCopied keeps PostConstructInit from doing that.
        FObjectSystem::CopyArchetypeValues(Initializer);
        FObjectSystem::AddPendingSubobject(DeferToOwner, Initializer);
    }
    else
    {
        FObjectSystem::PostConstructInit(Initializer);
    }
    return Object;
}

bool ValidateConstruction(UClass* Class, UObject* Outer, bool bIsCDO)
{
    if (!Class)
    {
        UE_LOG(LogUObject, Error, TEXT("NewObject was given no class"));
        return false;
    }
    // Default objects are exempt from this test and the next: an abstract class has a default
    // object too, and a default object lives in the outer of its class, not in a ClassWithin
    // object.
    if (!bIsCDO && Class->HasAnyClassFlags(CLASS_Abstract))
    {
        UE_LOG(LogUObject, Error, TEXT("Cannot create an object of the abstract class %s"), *Class->GetName());
        return false;
    }
    if (!bIsCDO && Class->ClassWithin && Outer && !Outer->IsA(Class->ClassWithin))
    {
        UE_LOG(LogUObject, Error, TEXT("An object of class %s must be created within a %s, not in %s"),
               *Class->GetName(), *Class->ClassWithin->GetName(), *Outer->GetFullName());
        return false;
    }
    return true;
}

// A name already used in the outer goes to the object that asks for it now; the old object keeps living
// under a unique name.
void MakeRoomForName(UObject* Outer, FName Name)
{
    if (UObject* Existing = FUObjectArray::Get().FindInOuter(Outer, Name, nullptr, false))
    {
        const FName NewName = MakeUniqueObjectName(Outer, Existing->GetClass(), Name);
        // Logged before the rename so that the path shown is still the old one.
        UE_LOG(LogUObject, Warning, TEXT("%s is replaced by a new object of the same name; the old one is now %s"),
               *Existing->GetPathName(), *NewName.ToString());
        Existing->Rename(*NewName.ToString());
    }
}
} // namespace

void FObjectSystem::AddPendingSubobject(FObjectInitializer* Owner, FObjectInitializer* Subobject)
{
    // Kept in order of creation, which is also the order in which PostConstructInit finishes them.
    Owner->PendingSubobjects.Add(Subobject);
}

void FObjectSystem::SetDefaultObjectPointer(const UClass* Class, UObject* Object)
{
    Class->ClassDefaultObject = Object;
}

void FObjectSystem::CopyArchetypeValues(FObjectInitializer* Initializer)
{
    if (Initializer->Archetype && !Initializer->bArchetypeCopied)
    {
        CopyPropertiesFromArchetype(Initializer->Obj, Initializer->Archetype);
    }
    // Set even when there was no archetype, so a second call does nothing in either case.
    Initializer->bArchetypeCopied = true;
}

// Finishes an object once its constructor has returned: archetype values first, then the queued
// subobjects, then configuration, and PostInitProperties last. Recursion handles subobjects of
// subobjects, so each one has had its PostInitProperties call before its owner gets one. Takes
// ownership of Initializer, which must not be used afterwards.
void FObjectSystem::PostConstructInit(FObjectInitializer* Initializer)
{
    UObject* const Object = Initializer->Obj;
    // The constructor has already made the subobjects by now, which the copy needs in order to
    // redirect references to them. For a deferred subobject this call does nothing, as its values
    // were copied at creation.
    CopyArchetypeValues(Initializer);
    TArray<FObjectInitializer*> Subobjects;
    Subobjects.Swap(Initializer->PendingSubobjects);
    for (FObjectInitializer* Subobject : Subobjects)
    {
        PostConstructInit(Subobject);
    }
    // Other objects do not read the configuration; the values reach them through the copy from the
    // default object.
    if (Object->HasAnyFlags(RF_ClassDefaultObject))
    {
        LoadConfigProperties(Object);
    }
    // Object was read out at the top because the initializer is gone before PostInitProperties
    // runs.
    delete Initializer;
    Object->PostInitProperties();
}

void FObjectSystem::CreateDefaultObject(const UClass* Class)
{
    UClass* const MutableClass = const_cast<UClass*>(Class);
    EnsureClassComplete(MutableClass);
    if (UClass* Super = Class->GetSuperClass())
    {
        // The parent's default object comes first, as a content class uses it as its template
        // below.
        Super->GetDefaultObject();
    }
    // Tested only after the parent step, because making the parent's default object can run code
    // that already asks for this one. Testing earlier could create it twice.
    if (Class->ClassDefaultObject)
    {
        return;
    }
    FStaticConstructObjectParameters Params;
    Params.Class = MutableClass;
    Params.Outer = Class->GetOuter();
    Params.Name = Class->GetDefaultObjectName();
    Params.SetFlags = RF_Public | RF_ClassDefaultObject | RF_ArchetypeObject;
    // A compiled-in class's defaults come from its constructor alone; a content class's start from its parent's.
    Params.Template =
        Class->IsNative() ? nullptr : (Class->GetSuperClass() ? Class->GetSuperClass()->GetDefaultObject() : nullptr);
    // The result can be ignored: the steps store the object in the class before its constructor
    // runs.
    ConstructObjectSteps(Params, nullptr);
}

void FObjectSystem::LoadConfigProperties(UObject* Object)
{
    if (!GConfig)
    {
        return;
    }
    UClass* const Class = Object->GetClass();
    if (Class->ClassConfigName.IsNone())
    {
        return;
    }
    TArray<UProperty*> ConfigProperties;
    for (UProperty* Property : Class->GetProperties())
    {
        if (Property->HasAnyPropertyFlags(CPF_Config))
        {
            ConfigProperties.Add(Property);
        }
    }
    if (ConfigProperties.IsEmpty())
    {
        return;
    }
    TArray<const UClass*> Chain;
    for (const UClass* Walk = Class; Walk; Walk = Walk->GetSuperClass())
    {
        // Inserting at the front puts the root class first and Class itself last.
        Chain.Insert(Walk, 0);
    }
    // The config name of the most derived class is used for the sections of all its parents too.
    const FString Family = Class->ClassConfigName.ToString();
    // Sections are read from the root class down, and later values overwrite earlier ones. If the
    // parent's section has Speed=1 and the class's own has Speed=2, the result is 2; if only the
    // parent's has it, the result is 1. Each section is searched for all config properties of
    // Class.
    for (const UClass* Section : Chain)
    {
        const FString SectionName = Section->GetConfigSectionName();
        for (UProperty* Property : ConfigProperties)
        {
            FString Value;
            if (!GConfig->GetString(*SectionName, *Property->GetName(), Value, Family))
            {
                // A missing key leaves the value from the constructor, the archetype or a parent's
                // section in place.
                continue;
            }
            if (!Property->ImportText(*Value, Property->ContainerPtrToValuePtr(Object), PPF_None, Object))
            {
                UE_LOG(LogUObject, Warning, TEXT("[%s] %s: \"%s\" is not a valid %s; the value is ignored"),
                       *SectionName, *Property->GetName(), *Value, *Property->GetCPPType());
            }
        }
    }
}

// ------------------------------------------------------------------------------------------------------------

UObject* StaticConstructObject_Internal(const FStaticConstructObjectParameters& InParams)
{
    if (FObjectSystem::HasPendingRegistrations())
    {
        ProcessNewlyLoadedUObjects();
    }
    FStaticConstructObjectParameters Params = InParams;
    const bool bIsCDO = (Params.SetFlags & RF_ClassDefaultObject) != 0;
    // Packages may stand at the top without an outer. Anything else without one is put in the
    // transient package.
    if (!Params.Outer && Params.Class != UPackage::StaticClass())
    {
        Params.Outer = GetTransientPackage();
    }
    // Validation precedes the name handling so that a refused request does not rename an existing
    // object.
    if (!ValidateConstruction(Params.Class, Params.Outer, bIsCDO))
    {
        return nullptr;
    }
    if (Params.Name.IsNone())
    {
        Params.Name = MakeUniqueObjectName(Params.Outer, Params.Class);
    }
    else
    {
        MakeRoomForName(Params.Outer, Params.Name);
    }
    return ConstructObjectSteps(Params, nullptr);
}

// Expected must not be null: it stands in for a missing Class and is the type the result has to
// fit. A class that does not derive from it gives an error and null.
UObject* StaticNewObject(UClass* Expected, UObject* Outer, UClass* Class, FName Name, EObjectFlags Flags,
                         UObject* Template)
{
    if (!Class)
    {
        Class = Expected;
    }
    if (!Class->IsChildOf(Expected))
    {
        ReportNewObjectClassMismatch(Class, Expected);
        return nullptr;
    }
    FStaticConstructObjectParameters Params;
    Params.Class = Class;
    Params.Outer = Outer;
    Params.Name = Name;
    Params.SetFlags = Flags;
    Params.Template = Template;
    return StaticConstructObject_Internal(Params);
}

void ReportNewObjectClassMismatch(const UClass* Given, const UClass* Expected)
{
    UE_LOG(LogUObject, Error, TEXT("NewObject: class %s is not a %s"), Given ? *Given->GetName() : TEXT("None"),
           *Expected->GetName());
}

// Runs inside the owner's constructor and can return null, so the constructor has to expect that
// for an optional or abstract subobject. Any override must have been recorded before this call,
// because the list is read only here.
UObject* FObjectInitializer::CreateDefaultSubobject(UObject* Outer, FName SubobjectName, UClass* ReturnType,
                                                    UClass* ClassToCreateByDefault, bool bIsRequired,
                                                    bool bIsTransient) const
{
    if (!Outer)
    {
        Outer = Obj;
    }
    UClass* Class = ClassToCreateByDefault;
    for (const FSubobjectOverride& Override : Overrides)
    {
        if (Override.Name != SubobjectName)
        {
            continue;
        }
        // A null class is the mark left by DoNotCreateDefaultSubobject. It is honoured for an
        // optional subobject, while a required one is still made. An override that does not derive
        // from ReturnType is reported and leaves the class chosen so far in place.
        if (!Override.Class)
        {
            if (!bIsRequired)
            {
                return nullptr;
            }
            UE_LOG(LogUObject, Error, TEXT("Default subobject %s of %s is required and is made anyway"),
                   *SubobjectName.ToString(), *Obj->GetName());
        }
        else if (Override.Class->IsChildOf(ReturnType))
        {
            Class = Override.Class;
        }
        else
        {
            UE_LOG(LogUObject, Error, TEXT("Default subobject %s of %s cannot be a %s: it must be a %s"),
                   *SubobjectName.ToString(), *Obj->GetName(), *Override.Class->GetName(), *ReturnType->GetName());
        }
    }
    if (!Class || Class->HasAnyClassFlags(CLASS_Abstract))
    {
        UE_LOG(LogUObject, Error, TEXT("Default subobject %s of %s: class %s is abstract"), *SubobjectName.ToString(),
               *Obj->GetName(), Class ? *Class->GetName() : TEXT("None"));
        return nullptr;
    }
    // Here a taken name does not push the old object aside as it does for NewObject: the
    // constructor may already hold a pointer to it. The existing object is returned if it fits
    // ReturnType, otherwise null.
    if (UObject* Existing = FUObjectArray::Get().FindInOuter(Outer, SubobjectName, nullptr, false))
    {
        UE_LOG(LogUObject, Error, TEXT("Default subobject %s of %s is made twice"), *SubobjectName.ToString(),
               *Outer->GetName());
        return Existing->IsA(ReturnType) ? Existing : nullptr;
    }

    FStaticConstructObjectParameters Params;
    Params.Class = Class;
    Params.Outer = Outer;
    Params.Name = SubobjectName;
    Params.SetFlags =
        RF_DefaultSubObject | (Obj->GetFlags() & RF_PropagateToSubObjects) | (bIsTransient ? RF_Transient : RF_NoFlags);
    // Subobjects of a default object serve as archetypes in turn: FindSubobjectArchetype looks
    // them up by name when an instance makes its own.
    if (Obj->HasAnyFlags(RF_ClassDefaultObject))
    {
        Params.SetFlags |= RF_ArchetypeObject;
    }
    Params.Template = FindSubobjectArchetype(*this, SubobjectName, Class);
    if (!ValidateConstruction(Params.Class, Params.Outer, false))
    {
        return nullptr;
    }
    // Constructors see a const initializer, but the new subobject has to be added to its pending
    // list.
    return ConstructObjectSteps(Params, const_cast<FObjectInitializer*>(this));
}

// Returns the initializer itself so that calls can be chained in the argument passed to a base
// class constructor, which is early enough to affect the subobjects made there. A name that is
// never asked for has no effect.
const FObjectInitializer& FObjectInitializer::SetDefaultSubobjectClass(FName SubobjectName, UClass* InClass) const
{
    Overrides.Add({SubobjectName, InClass});
    return *this;
}

const FObjectInitializer& FObjectInitializer::DoNotCreateDefaultSubobject(FName SubobjectName) const
{
    Overrides.Add({SubobjectName, nullptr});
    return *this;
}

UObject* UObject::CreateDefaultSubobject(FName SubobjectName, UClass* ReturnType, UClass* ClassToCreateByDefault,
                                         bool bIsRequired, bool bIsTransient)
{
    FObjectInitializer* Current = FObjectSystem::GetTopInitializer();
    // Holds only while this object's own constructor is the innermost one running. Called later,
    // or on another object from within a constructor, it logs an error and returns null.
    if (!Current || Current->GetObj() != this)
    {
        UE_LOG(LogUObject, Error, TEXT("CreateDefaultSubobject(%s) on %s outside its constructor"),
               *SubobjectName.ToString(), *GetName());
        return nullptr;
    }
    return Current->CreateDefaultSubobject(this, SubobjectName, ReturnType, ClassToCreateByDefault, bIsRequired,
                                           bIsTransient);
}

// ------------------------------------------------------------------------------------------------------------

FName MakeUniqueObjectName(UObject* Outer, const UClass* Class, FName BaseName)
{
    // One counter per base name, shared by all outers and classes. If Foo has not been used
    // before, the first call gives Foo_0 and the next Foo_1, even for a different outer, so
    // numbers within one outer can have gaps.
    static std::unordered_map<int32, int32> Counters;
    const FName Base = BaseName.IsNone() ? (Class ? Class->GetFName() : FName(TEXT("Object"))) : BaseName;
    const FString BaseText = Base.ToString();
    int32& Counter = Counters[Base.GetComparisonIndex()];
    for (;;)
    {
        const FName Candidate(*FString::Printf(TEXT("%s_%d"), *BaseText, Counter++));
        // Names already present in the outer are skipped. The result is not reserved: it counts as
        // taken only once an object is registered or renamed with it.
        if (!FUObjectArray::Get().FindInOuter(Outer, Candidate, nullptr, false))
        {
            return Candidate;
        }
    }
}

UPackage* GetTransientPackage()
{
    static UPackage* TransientPackage = nullptr;
    // Created on first use; later calls return the same package.
    if (!TransientPackage)
    {
        FObjectSystem::BootstrapIntrinsics();
        TransientPackage = FObjectSystem::FindOrCreatePackage(FName(TEXT("/Engine/Transient")), true);
        TransientPackage->PackageFlags = PKG_None;
    }
    return TransientPackage;
}

UObject* GetTransientOuter()
{
    return GetTransientPackage();
}

UPackage* FindPackage(UObject* InOuter, const TCHAR* PackageName)
{
    // The exact class match makes the cast valid, since an object of another class at that path is
    // not returned.
    return static_cast<UPackage*>(StaticFindObject(UPackage::StaticClass(), InOuter, PackageName, true));
}

UPackage* CreatePackage(UObject* InOuter, const TCHAR* PackageName)
{
    // An existing package is returned as it is, so repeated calls with the same name do not
    // replace it.
    if (UPackage* Existing = FindPackage(InOuter, PackageName))
    {
        return Existing;
    }
    if (InOuter)
    {
        return NewObject<UPackage>(InOuter, UPackage::StaticClass(), FName(PackageName), RF_Public);
    }
    return FObjectSystem::FindOrCreatePackage(FName(PackageName), false);
}

namespace
{
// "Class'Path'" as written in text exports: the path inside the quotes.
FString StripClassQualifier(const FString& Text)
{
    int32 Quote = 0;
    // For Foo'/A.B' the length is 9 and the first quote is at 3, so Mid(4, 4) gives /A.B. The last
    // test rejects text whose only quote is the final character; such text is returned unchanged.
    if (Text.Len() >= 2 && Text[Text.Len() - 1] == TEXT('\'') && Text.FindChar(TEXT('\''), Quote) &&
        Quote < Text.Len() - 1)
    {
        return Text.Mid(Quote + 1, Text.Len() - Quote - 2);
    }
    return Text;
}
} // namespace

// Takes a single name, not a path, and does not process pending registrations as StaticFindObject
// does. A null Class accepts any class.
UObject* StaticFindObjectFast(UClass* Class, UObject* InOuter, FName InName, bool bExactClass)
{
    if (InName.IsNone())
    {
        return nullptr;
    }
    return FUObjectArray::Get().FindInOuter(InOuter, InName, Class, bExactClass);
}

UObject* StaticFindObject(UClass* Class, UObject* InOuter, const TCHAR* Name, bool bExactClass)
{
    if (!Name || !Name[0])
    {
        return nullptr;
    }
    if (FObjectSystem::HasPendingRegistrations())
    {
        ProcessNewlyLoadedUObjects();
    }
    const FString Path = StripClassQualifier(FString(Name).TrimStartAndEnd());
    // ANY_PACKAGE is a marker that is compared and not used as an object. The text is looked up as
    // one name in this case, without being split into levels.
    if (InOuter == ANY_PACKAGE)
    {
        TArray<UObject*> Found;
        FUObjectArray::Get().FindInAnyPackage(FName(*Path, FNAME_Find), Class, bExactClass, Found);
        if (Found.IsEmpty())
        {
            return nullptr;
        }
        // Several packages may hold an object of this name; the one returned depends on hash order
        // and should not be relied on.
        return Found[0];
    }

    // Split "A.B:C" into its levels; the first level of a full path is the package, whose name has slashes.
    TArray<FString> Levels;
    FString Current;
    // "/Game/A.B:C" becomes "/Game/A", "B" and "C". Both separators are treated alike, so
    // "/Game/A.B.C" finds the same object.
    for (int32 Index = 0; Index < Path.Len(); ++Index)
    {
        const TCHAR Char = Path[Index];
        if (Char == TEXT('.') || Char == TEXT(':'))
        {
            Levels.Add(Current);
            Current.Empty();
        }
        else
        {
            Current.AppendChar(Char);
        }
    }
    // The text after the last separator is a level as well. For "A." it is empty, and the loop
    // below then returns null.
    Levels.Add(Current);
    UObject* Outer = InOuter;
    for (int32 Index = 0; Index < Levels.Num(); ++Index)
    {
        if (Levels[Index].IsEmpty())
        {
            return nullptr;
        }
        // FNAME_Find does not add the text to the name table. Text that is not yet a name cannot
        // belong to an object, so None ends the search.
        const FName LevelName(*Levels[Index], FNAME_Find);
        if (LevelName.IsNone())
        {
            return nullptr;
        }
        // The class filter applies to the last level only, because the objects on the way there
        // may be of any class.
        const bool bLast = Index == Levels.Num() - 1;
        UObject* Found =
            FUObjectArray::Get().FindInOuter(Outer, LevelName, bLast ? Class : nullptr, bLast && bExactClass);
        if (!Found)
        {
            return nullptr;
        }
        // Each object found becomes the outer for the next level. With a null InOuter the first
        // level has to be a top-level object.
        Outer = Found;
    }
    return Outer;
}

void ReportObjectNotFound(const UClass* Class, const UObject* Outer, const TCHAR* Name)
{
    FMsg::LogfFatal(LogUObject.GetCategoryName(), TEXT("Object %s of class %s not found in %s"), Name,
                    *Class->GetName(), Outer ? *Outer->GetPathName() : TEXT("any package"));
}

void ReportCastFailure(const UObject* Src, const UClass* To)
{
    FMsg::LogfFatal(LogUObject.GetCategoryName(), TEXT("Cast of %s to %s failed"),
                    Src ? *Src->GetFullName() : TEXT("nullptr"), *To->GetName());
}

// Appends to Results without clearing it. Objects whose destruction has begun are left out
// whatever the arguments; pending-kill ones are left out unless asked for.
void GetObjectsOfClass(const UClass* ClassToLookFor, TArray<UObject*>& Results, bool bIncludeDerivedClasses,
                       EObjectFlags ExcludeFlags, bool bIncludePendingKill)
{
    FUObjectArray::Get().ForEachLive(
        [&](int32, FObjectItem& Item)
        {
            UObject* Object = Item.Object;
            // The Constructing test has to come first: a slot is registered before the constructor
            // runs, so the object's flags and class may not be set yet.
            if (Item.Has(EInternalObjectFlags::Constructing) || Object->HasAnyFlags(ExcludeFlags) ||
                Object->HasAnyFlags(RF_BeginDestroyed) ||
                (!bIncludePendingKill && Item.Has(EInternalObjectFlags::PendingKill)))
            {
                return;
            }
            if (bIncludeDerivedClasses ? Object->IsA(ClassToLookFor) : Object->GetClass() == ClassToLookFor)
            {
                Results.Add(Object);
            }
        });
}

// Appends the direct children of Outer, or everything below it at any depth when nested objects
// are included; Outer itself is not listed. Pending-kill objects are not filtered out here.
void GetObjectsWithOuter(const UObject* Outer, TArray<UObject*>& Results, bool bIncludeNestedObjects)
{
    FUObjectArray::Get().ForEachLive(
        [&](int32, FObjectItem& Item)
        {
            UObject* Object = Item.Object;
            if (Item.Has(EInternalObjectFlags::Constructing) || Object->HasAnyFlags(RF_BeginDestroyed))
            {
                return;
            }
            if (bIncludeNestedObjects ? (Object != Outer && Object->IsIn(Outer)) : Object->GetOuter() == Outer)
            {
                Results.Add(Object);
            }
        });
}

int32 GetNumLiveObjects()
{
    int32 Count = 0;
    // Counts without the filters of the two functions above, so objects still under construction
    // or being destroyed are included.
    FUObjectArray::Get().ForEachLive([&](int32, FObjectItem&) { ++Count; });
    return Count;
}
