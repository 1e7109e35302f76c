// UObject, the root of every reflected class: naming and paths, class checks, the destruction protocol,
// ProcessEvent and the hooks the networking layer overrides.
#pragma once

#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "CoreTypes.h"
#include "UObject/NameTypes.h"
#include "UObject/ObjectMacros.h"
#include "UObject/UObjectBase.h"
#include "UObject/UObjectGlobals.h"

class UWorld;
struct FLifetimeProperty;
struct FOutParmRec;

// Where a function runs, as a bit set: a multicast on a server is both Local and Remote.
namespace FunctionCallspace
{
enum Type
{
    Absorbed = 0x0,
    Remote = 0x1,
    Local = 0x2,
};
} // namespace FunctionCallspace

class UObject : public UObjectBase
{
    DECLARE_CLASS(UObject, UObject)

public:
    UObject();
    explicit UObject(const FObjectInitializer& ObjectInitializer);
    ~UObject() override;

    // Naming ---------------------------------------------------------------------------------------------
    FString GetName() const { return GetFName().ToString(); }
    // "/Script/Kestovar.WeaponBase" for a class, "/Game/Weapons/BP_Rifle.BP_Rifle_C" for a content class,
    // "Outer.Sub" below that; every level is joined with '.'. Stops below StopOuter when one is given.
    FString GetPathName(const UObject* StopOuter = nullptr) const;
    // "<ClassName> <PathName>".
    FString GetFullName() const;
    // The package at the top of the outer chain (the object itself for a package).
    UPackage* GetOutermost() const;
    // True when Outer is somewhere on this object's outer chain.
    bool IsIn(const UObject* Outer) const;

    template <class T>
    T* GetTypedOuter() const
    {
        for (UObject* Outer = GetOuter(); Outer; Outer = Outer->GetOuter())
        {
            if (Outer->IsA<T>())
            {
                return static_cast<T*>(Outer);
            }
        }
        return nullptr;
    }

    // Renames the object within its outer, or moves it to NewOuter. Fails (false) when the name is taken there.
    bool Rename(const TCHAR* NewName = nullptr, UObject* NewOuter = nullptr);

    // The world this object lives in: none by default, otherwise what its outer says.
    virtual UWorld* GetWorld() const;

    // Class checks ---------------------------------------------------------------------------------------
    bool IsA(const UClass* SomeBase) const;
    template <class T>
    bool IsA() const
    {
        return IsA(T::StaticClass());
    }
    // A class default object or an archetype.
    bool IsTemplate() const { return HasAnyFlags(RF_ClassDefaultObject | RF_ArchetypeObject); }
    // The object this one's property values were copied from when it was made.
    UObject* GetArchetype() const;

    // Life ----------------------------------------------------------------------------------------------
    void MarkPendingKill();
    void ClearPendingKill();
    bool IsPendingKill() const;
    void AddToRoot();
    void RemoveFromRoot();
    bool IsRooted() const;

    // Runs once all the object's reflected properties hold their initial values (class defaults copied).
    virtual void PostInitProperties();
    // The first step of destruction. Overrides call the base first; it takes the object out of name lookups.
    virtual void BeginDestroy();
    // The last step before the destructor; the base checks BeginDestroy ran.
    virtual void FinishDestroy();
    // Run BeginDestroy / FinishDestroy at most once each; false when already done.
    bool ConditionalBeginDestroy();
    bool ConditionalFinishDestroy();

    // References the reflected properties do not describe; the collector keeps them alive. Each class's
    // version calls its Super's.
    static void AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector);

    // Reads the CPF_Config properties from the configuration sections of the class and its parents (parents
    // first, so a class's own section wins). Class default objects do this when they are made; the start-up
    // code runs it again on them once the configuration is loaded.
    void LoadConfig();

    // Reflected calls ------------------------------------------------------------------------------------
    // Runs Function on this object with the parameter record Parms (laid out as the function's parameters).
    // Remote calls first ask GetFunctionCallspace where they run. The content implementation of the
    // object's class runs when there is one, otherwise the native thunk, otherwise nothing.
    virtual void ProcessEvent(UFunction* Function, void* Parms);
    // Runs the implementation as ProcessEvent chooses it, without asking where the call runs: for remote calls
    // that arrived from the network and have been routed already.
    void InvokeFunctionLocally(UFunction* Function, void* Parms);
    UFunction* FindFunction(FName InName) const;
    // As FindFunction, but a missing function is a fatal error naming the object and the function.
    UFunction* FindFunctionChecked(FName InName) const;

    // Where Function runs when called on this object; without a network everything runs here.
    virtual int32 GetFunctionCallspace(UFunction* Function, FFrame* Stack);
    // Sends a remote call; true when it was taken care of. Nothing sends without a network.
    virtual bool CallRemoteFunction(UFunction* Function, void* Parms, FOutParmRec* OutParms, FFrame* Stack);

    // The replicated properties of the class with their conditions; overrides call Super first.
    virtual void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const;

    // Default subobjects ---------------------------------------------------------------------------------
    // Only while this object's constructor runs: creates (or, under an initializer override, substitutes) the
    // named subobject. Returns null when the initializer was told not to create it.
    template <class TReturnType>
    TReturnType* CreateDefaultSubobject(FName SubobjectName, bool bTransient = false)
    {
        UClass* const ReturnType = TReturnType::StaticClass();
        return static_cast<TReturnType*>(
            CreateDefaultSubobject(SubobjectName, ReturnType, ReturnType, /*bIsRequired=*/true, bTransient));
    }
    UObject* CreateDefaultSubobject(FName SubobjectName, UClass* ReturnType, UClass* ClassToCreateByDefault,
                                    bool bIsRequired, bool bIsTransient);
    // The default subobject of this object with that name, or null.
    UObject* GetDefaultSubobjectByName(FName ToFind) const;
    void GetDefaultSubobjects(TArray<UObject*>& OutDefaultSubobjects) const;
};

// Not null, not pending kill and not being destroyed.
bool IsValid(const UObject* Test);
