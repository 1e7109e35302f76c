/*
 * Takes a property block from the network into an object in two passes, and runs the resulting
 * notifications as a separate step. The first pass decodes into temporary values and gives up at
 * the first malformed item. The second compares them with the object's current values, notes which
 * notifications are due and overwrites the object. CallRepNotifies works from that result, so a
 * notification runs after the whole block has been applied.
 */
#include "Net/NetByteStream.h"
#include "Net/NetLog.h"
#include "Net/Replication/NetPropertySerializer.h"
#include "Net/Replication/RemoteCallParameters.h"
#include "Net/Replication/RepLayout.h"
#include "UObject/Class.h"
#include "UObject/ContentClass.h"
#include "UObject/UnrealType.h"

namespace
{
// A decoded value waiting to be applied. It owns its storage, so returning early from a refused
// block frees it.
struct FIncomingValue
{
    int32 Handle = 0;
    TUniquePtr<FNetPropertyValue> Value;
};
} // namespace

bool FRepLayout::ReceiveProperties(UObject* Object, FNetByteReader& In, FNetPropertySerializer& Serializer,
                                   FRepReceiveResult& OutResult) const
{
    OutResult = FRepReceiveResult();
    // Fails the reader as well, and clears what was gathered so far, such as PendingHandles, so
    // that a refused block reports just its error.
    auto Refuse = [&In, &OutResult](const FString& Reason)
    {
        In.SetError();
        OutResult = FRepReceiveResult();
        OutResult.Error = Reason;
        return false;
    };
    if (!Object || !Object->IsA(OwnerClass))
    {
        return Refuse(FString::Printf(TEXT("%s is not a %s"), Object ? *Object->GetFullName() : TEXT("None"),
                                      OwnerClass ? *OwnerClass->GetName() : TEXT("None")));
    }

    const uint32 Count = In.ReadVarUInt32();
    if (In.IsError())
    {
        return Refuse(FString(TEXT("truncated property count")));
    }
    // The sending side writes no bytes for zero changes, so a count of 0 is malformed. The upper
    // bound also limits the reservation below; ascending handles allow one value per entry at
    // most.
    if (Count == 0 || Count > static_cast<uint32>(Entries.Num()))
    {
        return Refuse(FString::Printf(TEXT("%u properties in a block for %s, which replicates %d"), Count,
                                      *OwnerClass->GetName(), Entries.Num()));
    }

    // Everything is read before anything is applied: a block that fails half-way leaves the object untouched.
    TArray<FIncomingValue> Incoming;
    Incoming.Reserve(static_cast<int32>(Count));
    Serializer.ClearError();
    // References left from an earlier block would otherwise be reported as pending for this one.
    Serializer.ResetPendingReferences();
    int32 PreviousHandle = INDEX_NONE;
    for (uint32 Index = 0; Index < Count; ++Index)
    {
        const uint32 RawHandle = In.ReadVarUInt32();
        if (In.IsError())
        {
            return Refuse(FString(TEXT("truncated property handle")));
        }
        if (RawHandle >= static_cast<uint32>(Entries.Num()))
        {
            return Refuse(FString::Printf(TEXT("no replicated property %u in %s"), RawHandle, *OwnerClass->GetName()));
        }
        const int32 Handle = static_cast<int32>(RawHandle);
        // Strictly ascending handles rule out duplicates: after 2 and 5, both 5 and 3 are refused.
        // INDEX_NONE lies below 0, so the first handle passes.
        if (Handle <= PreviousHandle)
        {
            return Refuse(FString::Printf(TEXT("property %d repeated or out of order"), Handle));
        }
        PreviousHandle = Handle;

        const UProperty* Property = Entries[Handle].Property;
        FIncomingValue& Arrival = Incoming.AddDefaulted_GetRef();
        Arrival.Handle = Handle;
        Arrival.Value.Reset(new FNetPropertyValue(Property));
        // Comparing the length before and after the read ties new pending references to this
        // handle: growth from 2 to 4 adds the handle once.
        const int32 PendingBefore = Serializer.GetPendingReferences().Num();
        if (!Serializer.ReadValue(Property, Arrival.Value->Get(), In))
        {
            return Refuse(Serializer.GetError());
        }
        if (Serializer.GetPendingReferences().Num() > PendingBefore)
        {
            OutResult.PendingHandles.Add(Handle);
        }
    }

    for (FIncomingValue& Arrival : Incoming)
    {
        const FRepLayoutEntry& Entry = Entries[Arrival.Handle];
        void* Current = Entry.Property->ContainerPtrToValuePtr(Object);
        // This must be decided before the copy below, after which the old and new values would
        // compare equal.
        const bool bNotify =
            !Entry.RepNotifyFunc.IsNone() &&
            (Entry.RepNotifyCondition == REPNOTIFY_Always || !Entry.Property->Identical(Current, Arrival.Value->Get()));
        if (bNotify)
        {
            TUniquePtr<FNetPropertyValue> Previous;
            if (Entry.bNotifyTakesPreviousValue)
            {
                Previous.Reset(new FNetPropertyValue(Entry.Property));
                Entry.Property->CopySingleValue(Previous->Get(), Current);
            }
            OutResult.NotifyHandles.Add(Arrival.Handle);
            // Added even when null, to keep PreviousValues in step with NotifyHandles index for
            // index.
            OutResult.PreviousValues.Add(std::move(Previous));
        }
        Entry.Property->CopySingleValue(Current, Arrival.Value->Get());
        OutResult.AppliedHandles.Add(Arrival.Handle);
    }
    OutResult.PendingReferences = Serializer.GetPendingReferences();
    return true;
}

void FRepLayout::CallRepNotifies(UObject* Object, const FRepReceiveResult& Result) const
{
    if (!Object)
    {
        return;
    }
    for (int32 Index = 0; Index < Result.NotifyHandles.Num(); ++Index)
    {
        const int32 Handle = Result.NotifyHandles[Index];
        if (!Entries.IsValidIndex(Handle))
        {
            continue;
        }
        const FRepLayoutEntry& Entry = Entries[Handle];
        // The lookup goes through the object itself, whose class may derive from the layout's
        // class and override the notification.
        UFunction* Notify = Object->FindFunction(Entry.RepNotifyFunc);
        if (!Notify)
        {
            UE_LOG(LogNet, Warning, TEXT("%s: notification %s of %s is not a function of %s"), *Object->GetPathName(),
                   *Entry.RepNotifyFunc.ToString(), *Entry.Property->GetName(), *Object->GetClass()->GetName());
            continue;
        }
        // The record starts out constructed, so a parameter whose type did not match the property
        // is passed with its empty value.
        FParmsOnScope Parms(Notify);
        const FNetPropertyValue* Previous =
            Result.PreviousValues.IsValidIndex(Index) ? Result.PreviousValues[Index].Get() : nullptr;
        if (Entry.bNotifyTakesPreviousValue && Previous)
        {
            const UFunction* Signature = FNetRemoteCallParameters::GetSignature(Notify);
            for (UProperty* Parameter : Signature->GetOwnProperties())
            {
                if (Parameter->HasAnyPropertyFlags(CPF_Parm) && !Parameter->HasAnyPropertyFlags(CPF_ReturnParm))
                {
                    Parameter->CopySingleValue(Parameter->ContainerPtrToValuePtr(Parms.GetParms()), Previous->Get());
                    // The previous value goes to the first parameter alone, the one whose type the
                    // layout compared; later ones keep their constructed values.
                    break;
                }
            }
        }
        Object->ProcessEvent(Notify, Parms.GetParms());
    }
}
