/*
 * Packs driver messages into one byte array, splits them again and reads the leading fields of a
 * single message. AppendMessage and SplitMessages are the two halves of one format and must change
 * together. Summarize takes one message that has already been split off, checks its kind and reads
 * just enough to say what it concerns, without needing a world or live actors.
 */
#include "Demo/DemoFrame.h"

#include "Net/Replication/ReplicatedMovement.h"

#include "GameFramework/Actor.h"
#include "Net/Driver/NetDriverState.h"
#include "Net/NetByteStream.h"
#include "Net/NetProtocol.h"

namespace
{
// The limit handed to the reader for actor and function names, so a damaged length cannot ask for
// an arbitrarily large string.
constexpr int32 MaxNameBytes = 1024;
} // namespace

namespace DemoFrame
{
int32 MaxMessageBytes()
{
    return NetMaxReliableMessageBytes;
}

void AppendMessage(TArray<uint8>& Frame, const TArray<uint8>& Message)
{
    // An empty message would be written as a zero length, which SplitMessages rejects, so callers
    // must pass at least the kind byte.
    FNetByteWriter Length(8);
    Length.WriteVarUInt32(static_cast<uint32>(Message.Num()));
    Frame.Append(Length.GetData(), Length.Num());
    Frame.Append(Message);
}

bool SplitMessages(const TArray<uint8>& Frame, TArray<TArray<uint8>>& OutMessages, FString& OutError)
{
    OutMessages.Reset();
    FNetByteReader Reader(Frame);
    while (!Reader.AtEnd())
    {
        // Taken before the length is read, so the error points to the start of the entry and not
        // to where reading stopped.
        const int32 Offset = Reader.GetPosition();
        TArray<uint8> Message;
        if (!Reader.ReadByteArray(Message, MaxMessageBytes()) || Message.IsEmpty())
        {
            OutError = FString::Printf(TEXT("malformed message at byte %d of the frame"), Offset);
            return false;
        }
        OutMessages.Add(std::move(Message));
    }
    return true;
}

bool IsReplayMessageKind(uint8 Kind)
{
    // The byte may hold a value with no enumerator; such values end in the default case. The kinds
    // listed here are the same ones that Summarize handles.
    switch (static_cast<ENetDriverMessage>(Kind))
    {
    case ENetDriverMessage::SpawnActor:
    case ENetDriverMessage::ActorState:
    case ENetDriverMessage::DestroyActor:
    case ENetDriverMessage::RemoteCall:
    case ENetDriverMessage::Movement:
    case ENetDriverMessage::MovementCorrection:
    case ENetDriverMessage::ActorMovement:
        return true;
    default:
        return false;
    }
}

bool Summarize(const TArray<uint8>& Message, FMessageSummary& OutSummary, FString& OutError)
{
    // Clearing first keeps fields of an earlier message out of the result, since each kind fills
    // only some of them.
    OutSummary = FMessageSummary();
    FNetByteReader Reader(Message);
    OutSummary.Kind = Reader.ReadUInt8();
    if (Reader.IsError())
    {
        OutError = TEXT("empty message");
        return false;
    }
    switch (static_cast<ENetDriverMessage>(OutSummary.Kind))
    {
    case ENetDriverMessage::SpawnActor:
        OutSummary.NetId = Reader.ReadVarUInt32();
        // The name follows the class reference in the stream, so it can be read only after the
        // reference was read in full.
        if (!Reader.IsError() && NetObjectReference::Read(Reader, FNetObjectRefLimits(), OutSummary.ClassRef, OutError))
        {
            Reader.ReadStringUtf8(OutSummary.ActorName, MaxNameBytes);
        }
        break;
    case ENetDriverMessage::ActorState:
    case ENetDriverMessage::DestroyActor:
    case ENetDriverMessage::Movement:
    case ENetDriverMessage::MovementCorrection:
        OutSummary.NetId = Reader.ReadVarUInt32();
        break;
    case ENetDriverMessage::ActorMovement:
    {
        // These two values are not part of the summary, but must be read to reach the count.
        Reader.ReadUInt16();
        Reader.ReadUInt16();
        const uint16 Count = Reader.ReadUInt16();
        uint32 NetId = 0;
        for (int32 Index = 0; Index < Count && !Reader.IsError(); ++Index)
        {
            // Each id is stored as a signed difference from the one before: differences 5, 3 and
            // -2 give the ids 5, 8 and 6. Unsigned addition wraps, so negative differences work.
            NetId += static_cast<uint32>(Reader.ReadVarInt32());
            FQuantizedMovement Movement;
            bool bRelative = false;
            // The movement itself is dropped; reading it moves the reader to the next entry, and
            // an id is listed only if its movement could be read.
            if (ReplicatedMovement::Read(Reader, nullptr, Movement, bRelative))
            {
                OutSummary.MovedNetIds.Add(NetId);
            }
        }
        OutSummary.NetId = OutSummary.MovedNetIds.IsEmpty() ? 0 : OutSummary.MovedNetIds[0];
        // A batch is read to its end, so leftover bytes mean that the count and the content
        // disagree. The other kinds are read only in part and have no such check.
        if (!Reader.IsError() && !Reader.AtEnd())
        {
            OutError = TEXT("bytes after the movement batch");
            return false;
        }
        break;
    }
    case ENetDriverMessage::RemoteCall:
        if (NetObjectReference::Read(Reader, FNetObjectRefLimits(), OutSummary.Target, OutError))
        {
            Reader.ReadStringUtf8(OutSummary.FunctionName, MaxNameBytes);
        }
        break;
    default:
        OutError =
            FString::Printf(TEXT("message kind %d is not part of a replay"), static_cast<int32>(OutSummary.Kind));
        return false;
    }
    if (Reader.IsError())
    {
        // A more exact reason from the object reference reader is kept; the general text only
        // fills an empty one.
        if (OutError.IsEmpty())
        {
            OutError = FString::Printf(TEXT("malformed message of kind %d"), static_cast<int32>(OutSummary.Kind));
        }
        return false;
    }
    return true;
}
} // namespace DemoFrame
