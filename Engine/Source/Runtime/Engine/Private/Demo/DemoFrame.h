// The payload of a recorded frame or checkpoint: the driver messages a spectator connection received, in
// order, each as a varint byte length followed by the message. Recording appends to it; playback and tools
// split it again through the bounded reader.
#pragma once

#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "HAL/Platform.h"
#include "Net/Replication/NetObjectReference.h"

namespace DemoFrame
{
// One message is at most what one reliable message may carry.
int32 MaxMessageBytes();

void AppendMessage(TArray<uint8>& Frame, const TArray<uint8>& Message);

// Splits the payload into its messages. False, with the reason and the message's byte offset, when a length is
// zero, over the cap or runs past the end; OutMessages then holds the messages before the fault.
bool SplitMessages(const TArray<uint8>& Frame, TArray<TArray<uint8>>& OutMessages, FString& OutError);

// What a message is about, read without applying it: enough to list a replay's content.
struct FMessageSummary
{
    // The driver message kind (the first byte).
    uint8 Kind = 0;
    // The actor's network id for spawns, state, destruction and movement (a movement batch's first actor).
    uint32 NetId = 0;
    // Movement batches: every actor the batch moves, in order.
    TArray<uint32> MovedNetIds;
    // Spawns: the class and the actor's name.
    FNetObjectRef ClassRef;
    FString ActorName;
    // Remote calls: the target and the function's name.
    FNetObjectRef Target;
    FString FunctionName;
};

// The driver message kinds a replay holds: what a server sends a spectator. Anything else (a welcome, which
// would load a map, or what only clients send) has no place in a replay.
bool IsReplayMessageKind(uint8 Kind);

// False, with the reason, when the message is empty, of a kind a replay does not hold, or its leading fields
// are malformed.
bool Summarize(const TArray<uint8>& Message, FMessageSummary& OutSummary, FString& OutError);
} // namespace DemoFrame
