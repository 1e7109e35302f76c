/*
 * Turns a class's replication list into an indexed layout and tracks what a peer has received. The
 * constructor filters the class's lifetime list once; an entry's position becomes its handle,
 * which also indexes the shadow's entries, so a shadow belongs to the one layout it was built
 * from. A held send is later either committed into the shadow or discarded. The cache builds a
 * layout when a class is first asked for and hands out references to it.
 */
#include "Net/Replication/RepLayout.h"

#include "Net/NetLog.h"
#include "Net/Replication/NetPropertySerializer.h"
#include "Net/Replication/RemoteCallParameters.h"
#include "Templates/Casts.h"
#include "UObject/Class.h"
#include "UObject/UnrealType.h"

namespace
{
// The notification's own first parameter, when it has one.
const UProperty* FindFirstParameter(const UFunction* Function)
{
    const UFunction* Signature = FNetRemoteCallParameters::GetSignature(Function);
    if (!Signature)
    {
        return nullptr;
    }
    for (const UProperty* Property : Signature->GetOwnProperties())
    {
        if (Property->HasAnyPropertyFlags(CPF_Parm) && !Property->HasAnyPropertyFlags(CPF_ReturnParm))
        {
            return Property;
        }
    }
    return nullptr;
}

// CallRepNotifies copies the previous value into the parameter through the parameter's own
// property, so a mismatch in kind, size or structure must rule that copy out beforehand.
bool HoldsSameType(const UProperty* A, const UProperty* B)
{
    if (A->GetClass() != B->GetClass() || A->ElementSize != B->ElementSize)
    {
        return false;
    }
    if (const UStructProperty* StructA = Cast<UStructProperty>(A))
    {
        return StructA->Struct == static_cast<const UStructProperty*>(B)->Struct;
    }
    return true;
}
} // namespace

FRepLayout::FRepLayout(const UClass* InClass) : OwnerClass(InClass)
{
    if (!OwnerClass)
    {
        return;
    }
    TArray<FLifetimeProperty> LifetimeProps;
    OwnerClass->GetDefaultObject()->GetLifetimeReplicatedProps(LifetimeProps);
    for (const FLifetimeProperty& Lifetime : LifetimeProps)
    {
        // With 5 ClassReps the valid indices are 0 to 4, so a RepIndex of 5 is dropped before it
        // can index the array.
        if (Lifetime.RepIndex >= OwnerClass->ClassReps.Num())
        {
            UE_LOG(LogNet, Error, TEXT("%s lists replicated property %d but has only %d"), *OwnerClass->GetName(),
                   static_cast<int32>(Lifetime.RepIndex), OwnerClass->ClassReps.Num());
            continue;
        }
        UProperty* Property = OwnerClass->ClassReps[Lifetime.RepIndex].Property;
        if (!FNetPropertySerializer::IsSupported(Property))
        {
            UE_LOG(LogNet, Error, TEXT("%s.%s does not replicate: values of type %s cannot travel"),
                   *OwnerClass->GetName(), *Property->GetName(), *Property->GetCPPType());
            continue;
        }
        // Rejected properties take no slot, so a handle may differ from its RepIndex: if the list
        // names 0, 1 and 2 and 1 cannot travel, property 2 gets handle 1. Both ends must therefore
        // arrive at the same entries in the same order.
        FRepLayoutEntry& Entry = Entries.AddDefaulted_GetRef();
        Entry.Property = Property;
        Entry.RepIndex = Lifetime.RepIndex;
        Entry.Condition = Lifetime.Condition;
        Entry.RepNotifyCondition = Lifetime.RepNotifyCondition;
        if (Property->HasAnyPropertyFlags(CPF_RepNotify) && !Property->RepNotifyFunc.IsNone())
        {
            Entry.RepNotifyFunc = Property->RepNotifyFunc;
            if (const UFunction* Notify = OwnerClass->FindFunctionByName(Entry.RepNotifyFunc))
            {
                if (const UProperty* Previous = FindFirstParameter(Notify))
                {
                    Entry.bNotifyTakesPreviousValue = HoldsSameType(Previous, Property);
                    if (!Entry.bNotifyTakesPreviousValue)
                    {
                        UE_LOG(LogNet, Error, TEXT("%s: the parameter of %s is not a %s; it is left empty"),
                               *OwnerClass->GetName(), *Entry.RepNotifyFunc.ToString(), *Property->GetCPPType());
                    }
                }
            }
        }
    }
}

int32 FRepLayout::FindHandle(FName PropertyName) const
{
    for (int32 Handle = 0; Handle < Entries.Num(); ++Handle)
    {
        if (Entries[Handle].Property->GetFName() == PropertyName)
        {
            return Handle;
        }
    }
    return INDEX_NONE;
}

// COND_Custom passes here because its switch belongs to a single send and handle; IsSendActive
// checks that afterwards. Conditions without a case are inactive.
bool FRepLayout::IsConditionActive(ELifetimeCondition Condition, const FRepSendParams& Params, bool bIsInitial)
{
    const bool bSimulated = Params.RemoteRole == ROLE_SimulatedProxy;
    const bool bAutonomous = Params.RemoteRole == ROLE_AutonomousProxy;
    switch (Condition)
    {
    case COND_None:
    case COND_Custom:
        return true;
    case COND_InitialOnly:
        return bIsInitial;
    case COND_OwnerOnly:
        return Params.bIsOwner;
    case COND_SkipOwner:
        return !Params.bIsOwner;
    case COND_SimulatedOnly:
    case COND_SimulatedOrPhysics:
        return bSimulated;
    case COND_AutonomousOnly:
        return bAutonomous;
    case COND_InitialOrOwner:
        return bIsInitial || Params.bIsOwner;
    case COND_ReplayOrOwner:
        return Params.bIsReplay || Params.bIsOwner;
    case COND_ReplayOnly:
        return Params.bIsReplay;
    case COND_SimulatedOnlyNoReplay:
    case COND_SimulatedOrPhysicsNoReplay:
        return bSimulated && !Params.bIsReplay;
    case COND_SkipReplay:
        return !Params.bIsReplay;
    default:
        return false;
    }
}

// ---------------------------------------------------------------------------------------------------------

FRepShadowState::FRepShadowState(const FRepLayout& InLayout) : Layout(&InLayout)
{
    Entries.SetNum(InLayout.Num());
}

void FRepShadowState::Reset()
{
    for (FEntry& Entry : Entries)
    {
        Entry = FEntry();
    }
    // With this false IsSyncedWith fails, so the owner and role left from earlier sends need no
    // clearing.
    bSentInitial = false;
    SyncedFrame = 0;
    DiscardHeld();
}

void FRepShadowState::CommitHeld()
{
    if (!bHasHeld)
    {
        return;
    }
    for (const FHeldUpdate& Update : HeldUpdates)
    {
        FEntry& Entry = Entries[Update.Handle];
        // The update points at bytes owned by the changed state. They must still be those that
        // were written to the block, or the shadow would record something the peer did not get.
        Entry.Bytes = *Update.Bytes;
        Entry.bHasValue = true;
        Entry.SyncedFrame = HeldFrame;
    }
    // This applies to an empty held send too: the initial send is over even if it had nothing to
    // carry.
    bSentInitial = true;
    if (bHeldSync)
    {
        SyncedFrame = HeldFrame;
        bSyncedOwner = bHeldOwner;
        SyncedRole = HeldRole;
    }
    DiscardHeld();
}

void FRepShadowState::DiscardHeld()
{
    bHasHeld = false;
    bHeldSync = false;
    HeldUpdates.Reset();
}

// A shadow synced at frame 9 is current while the last change was at frame 9 or earlier. A change
// stamped 10, or a different owner or role, makes SendChanges go through the properties again.
bool FRepShadowState::IsSyncedWith(const FRepChangedState& Changes, const FRepSendParams& Params) const
{
    // Custom conditions may switch at any send, so only sends without them count.
    return bSentInitial && !Params.InactiveCustomHandles && &Changes.GetLayout() == Layout &&
           SyncedFrame >= Changes.GetLastChangeFrame() && bSyncedOwner == Params.bIsOwner &&
           SyncedRole == Params.RemoteRole;
}

// ---------------------------------------------------------------------------------------------------------

const FRepLayout& FRepLayoutCache::GetLayout(const UClass* Class)
{
    if (FCachedLayout* Found = Layouts.Find(Class))
    {
        // The key is a bare address, which a new class may reuse after the old one is destroyed;
        // the weak pointer tells the two apart.
        if (Found->Class.Get(true) == Class)
        {
            return *Found->Layout;
        }
    }
    FCachedLayout Fresh;
    Fresh.Class = Class;
    Fresh.Layout.Reset(new FRepLayout(Class));
    // Emplace replaces a stale entry under the same key. The layout sits behind a pointer, so it
    // stays in place when the map moves its entries.
    return *Layouts.Emplace(Class, std::move(Fresh)).Layout;
}
