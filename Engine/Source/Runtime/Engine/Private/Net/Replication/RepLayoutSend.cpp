#include "Net/NetByteStream.h"
#include "Net/NetLog.h"
#include "Net/Replication/NetPropertySerializer.h"
#include "Net/Replication/RepLayout.h"
#include "UObject/Class.h"
#include "UObject/UnrealType.h"

#include <limits>

namespace
{
// Values are built apart from the caller's writer so that one that does not fit tells us about the block, not
// about the value; the block's own size is checked against the caller's writer before anything goes there.
constexpr int32 ScratchCapacity = std::numeric_limits<int32>::max() / 2;

struct FShadowUpdate
{
    int32 Handle = 0;
    TArray<uint8> Bytes;
};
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
    FNetByteWriter Body(ScratchCapacity);
    FNetByteWriter Value(ScratchCapacity);
    TArray<FShadowUpdate> Updates;
    for (int32 Handle = 0; Handle < Entries.Num(); ++Handle)
    {
        const FRepLayoutEntry& Entry = Entries[Handle];
        if (!IsConditionActive(Entry.Condition, Params, bIsInitial) ||
            (Entry.Condition == COND_Custom && Params.InactiveCustomHandles &&
             Params.InactiveCustomHandles->Contains(Handle)))
        {
            continue;
        }
        FRepShadowState::FEntry& ShadowEntry = Shadow.Entries[Handle];
        Value.Reset();
        Serializer.ClearError();
        if (!Serializer.WriteValue(Entry.Property, Entry.Property->ContainerPtrToValuePtr(Object), Value))
        {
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
        Body.WriteVarUInt32(static_cast<uint32>(Handle));
        Body.WriteBytes(Value.GetData(), Value.Num());
        Updates.Add({Handle, Value.GetBytes()});
    }

    if (Body.IsError())
    {
        Result.bOk = false;
        return Result;
    }
    if (Updates.IsEmpty())
    {
        Shadow.bSentInitial = true;
        return Result;
    }
    const int32 BlockSize = FNetByteWriter::VarUIntSize(static_cast<uint64>(Updates.Num())) + Body.Num();
    if (BlockSize > Out.GetRemaining() || Out.IsError())
    {
        Result.bOk = false;
        return Result;
    }
    Out.WriteVarUInt32(static_cast<uint32>(Updates.Num()));
    Out.WriteBytes(Body.GetData(), Body.Num());

    for (FShadowUpdate& Update : Updates)
    {
        FRepShadowState::FEntry& ShadowEntry = Shadow.Entries[Update.Handle];
        ShadowEntry.Bytes = std::move(Update.Bytes);
        ShadowEntry.bHasValue = true;
    }
    Shadow.bSentInitial = true;
    Result.NumWritten = Updates.Num();
    return Result;
}
