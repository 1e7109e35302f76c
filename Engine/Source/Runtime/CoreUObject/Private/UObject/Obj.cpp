/*
 * Implements what reflected objects share: names and outer chains, liveness flags, two-stage
 * destruction and calls through function descriptors. State sits in two places, the flags on the
 * object and the internal flags in its entry of the global table, which is reached through
 * FObjectSystem. ProcessEvent checks a call, supplies a parameter record if there is none, routes
 * net functions and passes on to InvokeFunctionLocally, which picks the body to run. Weak pointers
 * test their serial number against the same table. ConditionalBeginDestroy has to come before
 * ConditionalFinishDestroy, because FinishDestroy checks the flag the first one sets.
 */
#include "UObject/Object.h"

#include "Templates/Casts.h"
#include "UObject/ContentClass.h"
#include "UObject/CoreNet.h"
#include "UObject/ObjectSystem.h"
#include "UObject/Package.h"
#include "UObject/Stack.h"
#include "UObject/UnrealType.h"

UObject::UObject() = default;

UObject::UObject(const FObjectInitializer&) {}

UObject::~UObject() = default;

// Recurses to the outermost object first and joins the names with dots on the way back. StopOuter
// itself is left out: for C inside B inside A the result is "A.B.C", and with StopOuter = A it is
// "B.C".
FString UObject::GetPathName(const UObject* StopOuter) const
{
    // Reached just for the object the caller asked about, since the recursion below stops before
    // it gets to StopOuter.
    if (this == StopOuter)
    {
        return FString(TEXT("None"));
    }
    FString Result;
    UObject* Outer = GetOuter();
    if (Outer && Outer != StopOuter)
    {
        Result = Outer->GetPathName(StopOuter);
        Result.AppendChar(TEXT('.'));
    }
    Result += GetName();
    return Result;
}

FString UObject::GetFullName() const
{
    // Tolerates an object without a class, so that error messages can still name it.
    FString Result = GetClass() ? GetClass()->GetName() : FString(TEXT("None"));
    Result.AppendChar(TEXT(' '));
    Result += GetPathName();
    return Result;
}

// Called on a package, this returns the package itself. The cast is unchecked and rests on the
// rule that only packages have no outer.
UPackage* UObject::GetOutermost() const
{
    const UObject* Top = this;
    while (Top->GetOuter())
    {
        Top = Top->GetOuter();
    }
    return static_cast<UPackage*>(const_cast<UObject*>(Top));
}

bool UObject::IsIn(const UObject* SomeOuter) const
{
    // Starts at the outer, so an object is not inside itself. A null SomeOuter gives false,
    // because the loop ends before null is compared.
    for (const UObject* Walk = GetOuter(); Walk; Walk = Walk->GetOuter())
    {
        if (Walk == SomeOuter)
        {
            return true;
        }
    }
    return false;
}

bool UObject::Rename(const TCHAR* NewName, UObject* NewOuter)
{
    // A null NewOuter keeps the present outer, and a null or empty NewName asks for a generated
    // unique name.
    UObject* const TargetOuter = NewOuter ? NewOuter : GetOuter();
    const FName TargetName = (NewName && NewName[0]) ? FName(NewName) : MakeUniqueObjectName(TargetOuter, GetClass());
    if (UObject* Existing = FUObjectArray::Get().FindInOuter(TargetOuter, TargetName, nullptr, false))
    {
        // A name held by another object makes the rename fail with nothing changed. If the holder
        // is this object, it already has the wanted name and outer, and that counts as success.
        return Existing == this;
    }
    // BeginDestroy takes an object out of the name hash. One that has got that far must not be
    // entered again under its new name, or lookups would find a dying object.
    const bool bHashed = !HasAnyFlags(RF_BeginDestroyed);
    if (bHashed)
    {
        // The hash files objects by outer and name, so the old entry has to go while the object
        // still carries the old pair.
        FUObjectArray::Get().UnhashObject(this);
    }
    FObjectSystem::SetNameAndOuter(this, TargetName, TargetOuter);
    if (bHashed)
    {
        FUObjectArray::Get().HashObject(this);
    }
    return true;
}

UWorld* UObject::GetWorld() const
{
    // Passes the question up the outer chain; where no outer gives another answer, it ends in null
    // at the object without an outer.
    UObject* Outer = GetOuter();
    return Outer ? Outer->GetWorld() : nullptr;
}

bool UObject::IsA(const UClass* SomeBase) const
{
    const UClass* Class = GetClass();
    return SomeBase && Class && Class->IsChildOf(SomeBase);
}

UObject* UObject::GetArchetype() const
{
    // A class default object takes its values from the parent class's default object, and the root
    // class's default object has no archetype. Other objects use the default object of their own
    // class.
    if (HasAnyFlags(RF_ClassDefaultObject))
    {
        UClass* Super = GetClass()->GetSuperClass();
        return Super ? Super->GetDefaultObject() : nullptr;
    }
    return GetClass()->GetDefaultObject();
}

// Only marks the table entry. The object stays in memory and keeps its name, but IsValid rejects
// it, and so does FWeakObjectPtr::Get unless it is told to accept such objects.
void UObject::MarkPendingKill()
{
    FObjectSystem::SetInternal(this, EInternalObjectFlags::PendingKill);
}

void UObject::ClearPendingKill()
{
    FObjectSystem::ClearInternal(this, EInternalObjectFlags::PendingKill);
}

bool UObject::IsPendingKill() const
{
    return FObjectSystem::IsInternal(this, EInternalObjectFlags::PendingKill);
}

// The root set is a flag and not a count, so one RemoveFromRoot undoes several AddToRoot calls.
void UObject::AddToRoot()
{
    FObjectSystem::SetInternal(this, EInternalObjectFlags::RootSet);
}

void UObject::RemoveFromRoot()
{
    FObjectSystem::ClearInternal(this, EInternalObjectFlags::RootSet);
}

bool UObject::IsRooted() const
{
    return FObjectSystem::IsInternal(this, EInternalObjectFlags::RootSet);
}

void UObject::PostInitProperties() {}

void UObject::BeginDestroy()
{
    // Names are free for new objects from here on.
    FUObjectArray::Get().UnhashObject(this);
    // Tells ConditionalBeginDestroy that the chain of overrides reached this base version.
    FObjectSystem::SetInternal(this, EInternalObjectFlags::BeginDestroyBaseCalled);
}

void UObject::FinishDestroy()
{
    checkf(HasAnyFlags(RF_BeginDestroyed), TEXT("FinishDestroy of %s before BeginDestroy"), *GetFullName());
    FObjectSystem::SetInternal(this, EInternalObjectFlags::FinishDestroyBaseCalled);
}

bool UObject::ConditionalBeginDestroy()
{
    if (HasAnyFlags(RF_BeginDestroyed))
    {
        return false;
    }
    // Set before the call, so a nested request from inside BeginDestroy returns false and does not
    // run it twice.
    SetFlags(RF_BeginDestroyed);
    BeginDestroy();
    checkf(FObjectSystem::IsInternal(this, EInternalObjectFlags::BeginDestroyBaseCalled),
           TEXT("%s failed to route BeginDestroy: an override must call Super::BeginDestroy()"), *GetFullName());
    return true;
}

bool UObject::ConditionalFinishDestroy()
{
    if (HasAnyFlags(RF_FinishDestroyed))
    {
        return false;
    }
    // Two flags are at work: this one says that the step has begun, and FinishDestroyBaseCalled
    // says that the overrides passed it on to UObject.
    SetFlags(RF_FinishDestroyed);
    FinishDestroy();
    checkf(FObjectSystem::IsInternal(this, EInternalObjectFlags::FinishDestroyBaseCalled),
           TEXT("%s failed to route FinishDestroy: an override must call Super::FinishDestroy()"), *GetFullName());
    return true;
}

void UObject::AddReferencedObjects(UObject*, FReferenceCollector&) {}

void UObject::LoadConfig()
{
    FObjectSystem::LoadConfigProperties(this);
}

UFunction* UObject::FindFunction(FName InName) const
{
    return GetClass()->FindFunctionByName(InName);
}

// For callers that cannot go on without the function: a missing name is a fatal error here, while
// FindFunction returns null.
UFunction* UObject::FindFunctionChecked(FName InName) const
{
    UFunction* Function = FindFunction(InName);
    if (!Function)
    {
        FMsg::LogfFatal(LogUObject.GetCategoryName(), TEXT("Failed to find function %s in %s"), *InName.ToString(),
                        *GetFullName());
    }
    return Function;
}

int32 UObject::GetFunctionCallspace(UFunction*, FFrame*)
{
    // By default a net function runs on this object and is not sent anywhere.
    return FunctionCallspace::Local;
}

bool UObject::CallRemoteFunction(UFunction*, void*, FOutParmRec*, FFrame*)
{
    return false;
}

void UObject::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>&) const {}

void UObject::ProcessEvent(UFunction* Function, void* Parms)
{
    checkf(Function, TEXT("ProcessEvent on %s without a function"), *GetFullName());
    // Calls on an object whose destruction has begun are dropped silently. Pending kill alone does
    // not stop a call.
    if (HasAnyFlags(RF_BeginDestroyed))
    {
        return;
    }
    const UClass* Owner = Function->GetOwnerClass();
    // The record layout and the body belong to the owner class, so a foreign object is refused. A
    // function without an owner class skips this test.
    if (Owner && !IsA(Owner))
    {
        UE_LOG(LogUObject, Error, TEXT("ProcessEvent: %s is not a function of %s"), *Function->GetPathName(),
               *GetFullName());
        return;
    }

    // A caller without a record (a timer bound by name) still gives the body valid, empty parameters.
    TArray<uint8> LocalRecord;
    if (!Parms && Function->ParmsSize > 0)
    {
        LocalRecord.SetNumZeroed(Function->ParmsSize + 16);
        Parms = LocalRecord.GetData();
        Function->InitializeParms(Parms);
    }
    // Destroys the record made above and leaves a caller's record alone, since Parms is null in
    // that case. As a destructor it also covers the early return for remote-only calls, and being
    // declared after LocalRecord it runs while the buffer still exists.
    struct FRecordGuard
    {
        UFunction* Function;
        void* Parms;
        ~FRecordGuard()
        {
            if (Parms)
            {
                Function->DestroyParms(Parms);
            }
        }
    } Guard{Function, LocalRecord.IsEmpty() ? nullptr : Parms};

    if (Function->HasAnyFunctionFlags(FUNC_Net))
    {
        const int32 Callspace = GetFunctionCallspace(Function, nullptr);
        // The callspace is a bit mask: with both bits set the call is sent and then also runs
        // here, with Remote alone it is sent and the function returns, and with neither bit
        // nothing happens.
        if (Callspace & FunctionCallspace::Remote)
        {
            CallRemoteFunction(Function, Parms, nullptr, nullptr);
        }
        if (!(Callspace & FunctionCallspace::Local))
        {
            return;
        }
    }

    InvokeFunctionLocally(Function, Parms);
}

void UObject::InvokeFunctionLocally(UFunction* Function, void* Parms)
{
    // Direct callers may come without a record too. The scoped one stays alive until the nested
    // call has returned.
    if (!Parms && Function->ParmsSize > 0)
    {
        FParmsOnScope LocalParms(Function);
        InvokeFunctionLocally(Function, LocalParms.GetParms());
        return;
    }
    // Looks the name up on the object's own class, so an override wins even if the caller holds
    // the parent's function. If the class does not know the name, the function passed in is used.
    UFunction* Implementation = GetClass()->FindFunctionByName(Function->GetFName());
    if (!Implementation)
    {
        Implementation = Function;
    }
    // Walks from the most derived version up to the first one with a body, and prefers content to
    // native code on the same version. An override without any body therefore falls through to its
    // parent's.
    for (UFunction* Candidate = Implementation; Candidate; Candidate = Candidate->GetSuperFunction())
    {
        if (Candidate->HasContentImplementation())
        {
            FContentCall Call(this, Candidate, Parms);
            Candidate->GetContentImplementation()(Call);
            return;
        }
        if (Candidate->GetNativeFunc())
        {
            FFrame Stack(this, Candidate, Parms);
            // The result is written into the record itself: with ReturnValueOffset 8 it goes to
            // Parms + 8 bytes. A negative offset means there is no return value.
            Candidate->Invoke(this, Stack,
                              Candidate->ReturnValueOffset >= 0
                                  ? static_cast<uint8*>(Parms) + Candidate->ReturnValueOffset
                                  : nullptr);
            return;
        }
    }
    // Nothing implements it: the record keeps the values its caller gave it (a result stays false, zero, empty).
}

UObject* UObject::GetDefaultSubobjectByName(FName ToFind) const
{
    UObject* Found = FUObjectArray::Get().FindInOuter(this, ToFind, nullptr, false);
    // An object of that name which is not flagged as a default subobject counts as not found.
    return Found && Found->HasAnyFlags(RF_DefaultSubObject) ? Found : nullptr;
}

void UObject::GetDefaultSubobjects(TArray<UObject*>& OutDefaultSubobjects) const
{
    TArray<UObject*> Inner;
    GetObjectsWithOuter(this, Inner, false);
    for (UObject* Object : Inner)
    {
        if (Object->HasAnyFlags(RF_DefaultSubObject))
        {
            OutDefaultSubobjects.Add(Object);
        }
    }
}

// Accepts null but reads through any other pointer, so it cannot detect memory already freed; a
// weak pointer can.
bool IsValid(const UObject* Test)
{
    return Test && !Test->HasAnyFlags(RF_BeginDestroyed) && !Test->IsPendingKill();
}

// ------------------------------------------------------------------------------------------------------------

FWeakObjectPtr& FWeakObjectPtr::operator=(const UObject* Object)
{
    if (Object)
    {
        const FObjectItem* Item = FUObjectArray::Get().GetItem(Object->GetUniqueID());
        // An object that the table does not hold under its index cannot be tracked, so the pointer
        // becomes null instead.
        if (Item && Item->Object == Object)
        {
            ObjectIndex = Object->GetUniqueID();
            ObjectSerialNumber = Item->SerialNumber;
            return *this;
        }
    }
    Reset();
    return *this;
}

// The index finds the slot and the serial number shows whether the slot still holds the same
// object. If slot 5 was stored with serial 40 and has since been reused with serial 73, the
// numbers differ and the result is null.
UObject* FWeakObjectPtr::Get(bool bEvenIfPendingKill) const
{
    if (ObjectSerialNumber == 0)
    {
        return nullptr;
    }
    const FObjectItem* Item = FUObjectArray::Get().GetItem(ObjectIndex);
    // The order matters: a free slot has serial 0 and the stored number is not 0 here, so
    // Item->Object is read only for an occupied slot.
    if (!Item || Item->SerialNumber != ObjectSerialNumber || Item->Object->HasAnyFlags(RF_BeginDestroyed))
    {
        return nullptr;
    }
    if (!bEvenIfPendingKill && Item->Has(EInternalObjectFlags::PendingKill))
    {
        return nullptr;
    }
    return Item->Object;
}

// Tells a pointer whose object is gone from one that was never set or was reset; the latter has
// serial 0 and is not stale.
bool FWeakObjectPtr::IsStale(bool bEvenIfPendingKill) const
{
    return ObjectSerialNumber != 0 && !Get(bEvenIfPendingKill);
}

// ------------------------------------------------------------------------------------------------------------

namespace
{
FRemoteCallValidationFailedHandler& GetValidationFailedHandler()
{
    static FRemoteCallValidationFailedHandler Handler;
    return Handler;
}
} // namespace

void RPC_ValidateFailed(const TCHAR* Reason)
{
    const FRemoteCallValidationFailedHandler& Handler = GetValidationFailedHandler();
    // An installed handler replaces the log message, it does not add to it.
    if (Handler)
    {
        Handler(Reason);
        return;
    }
    UE_LOG(LogUObject, Error, TEXT("Remote call validation failed: %s"), Reason);
}

// Returns the previous handler so that the caller can put it back later. An empty handler brings
// back plain logging.
FRemoteCallValidationFailedHandler SetRemoteCallValidationFailedHandler(FRemoteCallValidationFailedHandler Handler)
{
    FRemoteCallValidationFailedHandler Previous = std::move(GetValidationFailedHandler());
    GetValidationFailedHandler() = std::move(Handler);
    return Previous;
}

UProperty* GetReplicatedProperty(const UClass* CallingClass, const UClass* PropClass, const FName& PropertyName)
{
    // Members are built on demand, so without this the lookup below could miss a property that
    // does exist.
    FObjectSystem::EnsureClassComplete(const_cast<UClass*>(PropClass));
    if (!CallingClass->IsChildOf(PropClass))
    {
        FMsg::LogfFatal(LogUObject.GetCategoryName(),
                        TEXT("Replication list of %s names %s::%s, but %s is not a parent of %s"),
                        *CallingClass->GetName(), *PropClass->GetName(), *PropertyName.ToString(),
                        *PropClass->GetName(), *CallingClass->GetName());
    }
    UProperty* Property = PropClass->FindPropertyByName(PropertyName);
    if (!Property)
    {
        FMsg::LogfFatal(LogUObject.GetCategoryName(),
                        TEXT("Replication list names %s::%s, which is not a reflected property"), *PropClass->GetName(),
                        *PropertyName.ToString());
    }
    if (!Property->HasAnyPropertyFlags(CPF_Net))
    {
        FMsg::LogfFatal(LogUObject.GetCategoryName(),
                        TEXT("Replication list names %s::%s, which is not marked Replicated"), *PropClass->GetName(),
                        *PropertyName.ToString());
    }
    return Property;
}
