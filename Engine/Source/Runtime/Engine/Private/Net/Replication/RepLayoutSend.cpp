/*
 * Finds the values a peer lacks and writes them as one block. SendProperties serializes an object
 * for a single connection, while Update serializes it once into a shared changed state that
 * SendChanges compares with a connection's shadow. Both sending paths gather updates in ascending
 * handle order and pass them to EmitBlock, which writes the whole block or nothing. On the shared
 * path Update comes first, and a held send must be committed or discarded before the next Update.
 */
#include "Net/NetByteStream.h"
#include "Net/NetLog.h"
#include "Net/Replication/NetPropertySerializer.h"
#include "Net/Replication/RepLayout.h"
#include "Templates/Casts.h"
#include "UObject/Class.h"
#include "UObject/UnrealType.h"

#include <cstring>
#include <limits>

namespace
{
// Values are built apart from the caller's writer so that one that does not fit tells us about the block, not
// about the value; the block's own size is checked against the caller's writer before anything goes there.
constexpr int32 ScratchCapacity = std::numeric_limits<int32>::max() / 2;
} // namespace

FRepSendResult FRepLayout::SendProperties(const UObject* Object, FRepShadowState& Shadow, const FRepSendParams& Params,
                                          FNetPropertySerializer& Serializer, FNetByteWriter& Out) const
{
    FRepSendResult Result;
    if (&Shadow.GetLayout() != this || !Object || !Object->IsA(OwnerClass))
    {
        UE_LOG(LogNet, Error, TEXT("SendProperties: %s does not match the layout of %s"),
               Object ? *Object->GetFullName() : TEXT("None"), OwnerClass ? *OwnerClass->GetName() : TEXT("None"));
        Result.bOk = false;
        return Result;
    }

    const bool bIsInitial = !Shadow.HasSentInitial();
    FNetByteWriter Value(ScratchCapacity);
    TArray<TArray<uint8>> Values;
    TArray<FPendingUpdate> Updates;
    Values.Reserve(Entries.Num());
    for (int32 Handle = 0; Handle < Entries.Num(); ++Handle)
    {
        const FRepLayoutEntry& Entry = Entries[Handle];
        if (!IsSendActive(Entry, Handle, Params, bIsInitial))
        {
            continue;
        }
        FRepShadowState::FEntry& ShadowEntry = Shadow.Entries[Handle];
        Value.Reset();
        Serializer.ClearError();
        if (!Serializer.WriteValue(Entry.Property, Entry.Property->ContainerPtrToValuePtr(Object), Value))
        {
            // The flag is cleared by a successful write, so a value that fails, recovers and fails
            // again is reported twice.
            if (!ShadowEntry.bReportedFailure)
            {
                UE_LOG(LogNet, Error, TEXT("%s: not sent: %s"), *Object->GetPathName(), *Serializer.GetError());
                ShadowEntry.bReportedFailure = true;
            }
            continue;
        }
        ShadowEntry.bReportedFailure = false;
        // Bytes, not values, decide what changed: a NaN that stays a NaN is unchanged, a reference that the
        // peer can newly resolve (its object got an id) is a change.
        if (ShadowEntry.bHasValue && ShadowEntry.Bytes == Value.GetBytes())
        {
            continue;
        }
        // Values never reallocates: it was reserved for every handle.
        Updates.Add({Handle, &Values.Add_GetRef(Value.GetBytes())});
    }
    // Change frames count from 1, so with frame 0 a later SendChanges has to compare these entries
    // by their bytes. The send is not held because the updates point into the local Values, which
    // is gone on return.
    return EmitBlock(Shadow, Updates, Out, 0, false);
}

FRepSendResult FRepLayout::SendChanges(const FRepChangedState& Changes, FRepShadowState& Shadow,
                                       const FRepSendParams& Params, FNetByteWriter& Out,
                                       TArray<uint32>* OutReferencedIds, bool bHoldUntilCommit) const
{
    FRepSendResult Result;
    if (&Shadow.GetLayout() != this || &Changes.GetLayout() != this)
    {
        UE_LOG(LogNet, Error, TEXT("SendChanges: the state does not match the layout of %s"),
               OwnerClass ? *OwnerClass->GetName() : TEXT("None"));
        Result.bOk = false;
        return Result;
    }
    const bool bIsInitial = !Shadow.HasSentInitial();
    const uint64 Frame = Changes.GetUpdateFrame();
    // A held send that was not committed by now is dropped, so its values count as not received
    // and are considered again.
    Shadow.DiscardHeld();
    if (Shadow.IsSyncedWith(Changes, Params))
    {
        return Result;
    }

    thread_local TArray<FPendingUpdate> Updates;
    Updates.Reset();
    for (int32 Handle = 0; Handle < Entries.Num(); ++Handle)
    {
        const FRepChangedState::FEntry& Current = Changes.Entries[Handle];
        if (!Current.bWritten || !IsSendActive(Entries[Handle], Handle, Params, bIsInitial))
        {
            continue;
        }
        // Noted before the comparison, so actors named by values the peer already holds are
        // included too.
        if (OutReferencedIds)
        {
            for (const uint32 NetId : Current.ReferencedIds)
            {
                OutReferencedIds->AddUnique(NetId);
            }
        }
        FRepShadowState::FEntry& ShadowEntry = Shadow.Entries[Handle];
        // The frame check avoids comparing bytes: synced at 7 and last changed at 5, there is
        // nothing to send. If it changed at 9 the bytes decide, so a value that went from A to B
        // and back to A between two sends is skipped.
        if (ShadowEntry.bHasValue &&
            (ShadowEntry.SyncedFrame >= Current.ChangedFrame || ShadowEntry.Bytes == Current.Bytes))
        {
            // The peer holds this value whether or not the block goes out, so this may change at once.
            ShadowEntry.SyncedFrame = Frame;
            continue;
        }
        Updates.Add({Handle, &Current.Bytes});
    }
    Result = EmitBlock(Shadow, Updates, Out, Frame, bHoldUntilCommit);
    // EmitBlock starts by discarding held state, so these fields can be set only after it returns.
    // If it fails, neither branch runs and the old sync frame stays, which makes the next send
    // consider the properties again.
    if (Result.bOk && bHoldUntilCommit)
    {
        Shadow.bHeldSync = true;
        Shadow.bHeldOwner = Params.bIsOwner;
        Shadow.HeldRole = Params.RemoteRole;
    }
    else if (Result.bOk)
    {
        Shadow.SyncedFrame = Frame;
        Shadow.bSyncedOwner = Params.bIsOwner;
        Shadow.SyncedRole = Params.RemoteRole;
    }
    return Result;
}

// IsConditionActive lets COND_Custom through, so the switch for this send is applied here by
// handle.
bool FRepLayout::IsSendActive(const FRepLayoutEntry& Entry, int32 Handle, const FRepSendParams& Params, bool bIsInitial)
{
    return IsConditionActive(Entry.Condition, Params, bIsInitial) &&
           !(Entry.Condition == COND_Custom && Params.InactiveCustomHandles &&
             Params.InactiveCustomHandles->Contains(Handle));
}

FRepSendResult FRepLayout::EmitBlock(FRepShadowState& Shadow, const TArray<FPendingUpdate>& Updates,
                                     FNetByteWriter& Out, uint64 SyncFrame, bool bHold)
{
    FRepSendResult Result;
    Shadow.DiscardHeld();
    // A send without changes still ends the initial phase, after which COND_InitialOnly properties
    // no longer go. For a held send that waits for CommitHeld, which does nothing unless bHasHeld
    // is set.
    if (Updates.IsEmpty())
    {
        if (bHold)
        {
            Shadow.bHasHeld = true;
            Shadow.HeldFrame = SyncFrame;
        }
        else
        {
            Shadow.bSentInitial = true;
        }
        return Result;
    }
    // The size is summed before the first byte is written, so a block that does not fit leaves
    // nothing behind. Handles 3 and 5 with values of 4 and 1 bytes, at one byte for the count and
    // for either handle, give 1 + 5 + 2 = 8.
    int64 BlockSize = FNetByteWriter::VarUIntSize(static_cast<uint64>(Updates.Num()));
    for (const FPendingUpdate& Update : Updates)
    {
        BlockSize += FNetByteWriter::VarUIntSize(static_cast<uint64>(Update.Handle)) + Update.Bytes->Num();
    }
    if (BlockSize > Out.GetRemaining() || Out.IsError())
    {
        Result.bOk = false;
        return Result;
    }
    Out.WriteVarUInt32(static_cast<uint32>(Updates.Num()));
    for (const FPendingUpdate& Update : Updates)
    {
        Out.WriteVarUInt32(static_cast<uint32>(Update.Handle));
        Out.WriteBytes(Update.Bytes->GetData(), Update.Bytes->Num());
        if (bHold)
        {
            // The shadow entry keeps the peer's former bytes until CommitHeld copies these.
            Shadow.HeldUpdates.Add({Update.Handle, Update.Bytes});
            continue;
        }
        FRepShadowState::FEntry& ShadowEntry = Shadow.Entries[Update.Handle];
        ShadowEntry.Bytes = *Update.Bytes;
        ShadowEntry.bHasValue = true;
        ShadowEntry.SyncedFrame = SyncFrame;
    }
    Shadow.bHasHeld = bHold;
    Shadow.HeldFrame = SyncFrame;
    Shadow.bSentInitial |= !bHold;
    Result.NumWritten = Updates.Num();
    return Result;
}

namespace
{
// Notes the actors a value refers to while it is written.
class FRecordingResolver : public INetObjectResolver
{
public:
    explicit FRecordingResolver(const INetObjectResolver& InInner) : Inner(InInner) {}

    // An id of 0 stands for no id and is not noted. While Recorded is null, lookups pass through
    // without being recorded.
    uint32 GetNetIdForObject(const UObject* Object) const override
    {
        const uint32 NetId = Inner.GetNetIdForObject(Object);
        if (NetId != 0 && Recorded)
        {
            Recorded->AddUnique(NetId);
        }
        return NetId;
    }
    UObject* GetObjectFromNetId(uint32 NetId) const override { return Inner.GetObjectFromNetId(NetId); }

    TArray<uint32>* Recorded = nullptr;

private:
    const INetObjectResolver& Inner;
};
} // namespace

namespace
{
// Whether equal memory always means an equal network form. References do not qualify (the id of the object
// they name may change), nor do strings and arrays (their memory holds pointers).
bool DoesMemoryDecide(const UProperty* Property)
{
    if (Property->IsA<UBoolProperty>() || Property->IsA<UNumericProperty>() || Property->IsA<UNameProperty>() ||
        Property->IsA<UEnumProperty>())
    {
        return true;
    }
    if (const UStructProperty* StructProperty = Cast<UStructProperty>(Property))
    {
        if (!StructProperty->Struct)
        {
            return false;
        }
        for (TFieldIterator<UProperty> It(StructProperty->Struct); It; ++It)
        {
            if (!DoesMemoryDecide(*It))
            {
                return false;
            }
        }
        // Padding may differ while the members are equal. That costs a needless write, after which
        // Update finds the same bytes and stamps no change.
        return true;
    }
    return false;
}
} // namespace

FRepChangedState::FRepChangedState(const FRepLayout& InLayout) : Layout(&InLayout)
{
    Entries.SetNum(InLayout.Num());
    for (int32 Handle = 0; Handle < Entries.Num(); ++Handle)
    {
        const UProperty* const Property = InLayout.GetEntries()[Handle].Property;
        // Update's shortcuts look at a single element, by ElementSize or as one pointer, so a
        // property with more elements goes without them and is serialized on every update.
        Entries[Handle].bMemoryDecides = Property->ArrayDim == 1 && DoesMemoryDecide(Property);
        Entries[Handle].bIsReference = Property->ArrayDim == 1 && Property->IsA<UObjectProperty>();
    }
}

void FRepChangedState::Update(const UObject* Object, const INetObjectResolver& Resolver, uint64 Frame)
{
    UpdateFrame = Frame;
    if (!Object)
    {
        return;
    }
    FRecordingResolver Recorder(Resolver);
    FNetPropertySerializer Serializer(&Recorder);
    thread_local FNetByteWriter Value(ScratchCapacity);
    const TArray<FRepLayoutEntry>& LayoutEntries = Layout->GetEntries();
    for (int32 Handle = 0; Handle < LayoutEntries.Num(); ++Handle)
    {
        const FRepLayoutEntry& Entry = LayoutEntries[Handle];
        FEntry& Current = Entries[Handle];
        const uint8* const Memory = Entry.Property->ContainerPtrToValuePtr<uint8>(Object);
        const int32 Size = Entry.Property->ElementSize;
        // Testing bWritten makes a value that failed last time be tried again even though its
        // memory is the same.
        if (Current.bMemoryDecides && Current.bWritten && Current.Memory.Num() == Size &&
            std::memcmp(Current.Memory.GetData(), Memory, Size) == 0)
        {
            continue;
        }
        if (Current.bMemoryDecides)
        {
            Current.Memory.SetNum(Size);
            std::memcpy(Current.Memory.GetData(), Memory, Size);
        }
        if (Current.bIsReference)
        {
            // A live object with an id of its own travels as that id alone; none travels as none.
            const UObject* const Target = *reinterpret_cast<const UObject* const*>(Memory);
            const uint32 TargetId = IsValid(Target) ? Resolver.GetNetIdForObject(Target) : 0;
            // The shortcut needs the same object under the same nonzero id, or null both times. An
            // object without an id is serialized again, because its network form may have changed
            // although pointer and id did not. The stored pointer is compared and not followed, so
            // it may outlive its object.
            if (Current.bWritten && Target == Current.Referenced && TargetId == Current.ReferencedNetId &&
                (Target == nullptr || TargetId != 0))
            {
                continue;
            }
            Current.Referenced = Target;
            Current.ReferencedNetId = TargetId;
        }
        Value.Reset();
        Serializer.ClearError();
        TArray<uint32> Referenced;
        Recorder.Recorded = &Referenced;
        const bool bWritten = Serializer.WriteValue(Entry.Property, Memory, Value);
        // Referenced is local to this pass of the loop, so the recorder must not keep pointing at
        // it.
        Recorder.Recorded = nullptr;
        if (!bWritten)
        {
            if (!Current.bReportedFailure)
            {
                UE_LOG(LogNet, Error, TEXT("%s: not sent: %s"), *Object->GetPathName(), *Serializer.GetError());
                Current.bReportedFailure = true;
            }
            // The next successful write stamps a change even if the bytes are the same as before;
            // SendChanges then skips it for a peer whose shadow has those bytes.
            Current.bWritten = false;
            continue;
        }
        Current.bReportedFailure = false;
        if (Current.bWritten && Current.Bytes == Value.GetBytes())
        {
            continue;
        }
        // Held updates point at this array, so replacing its contents before CommitHeld would make
        // the shadow record bytes the peer did not get.
        Current.Bytes = Value.GetBytes();
        Current.ReferencedIds = std::move(Referenced);
        Current.bWritten = true;
        Current.ChangedFrame = Frame;
        // Frames count up, so the latest stamp is the newest: changes at 3 and 8 leave 8, and a
        // shadow synced at 8 needs no pass over the properties.
        LastChangeFrame = Frame;
    }
}
