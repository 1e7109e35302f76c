// The constants and shared pieces of the replay file format: chunk kinds, limits, the header record and the
// checksum. Docs/ReplayFormat.md mirrors every number here; change both together and bump the version.
#pragma once

#include "Containers/UnrealString.h"
#include "HAL/Platform.h"
#include "Misc/DateTime.h"

class FNetByteReader;
class FNetByteWriter;

// Every replay file begins with these eight bytes, then the format version as a 32-bit number.
inline constexpr uint8 ReplayFileMagic[8] = {'K', 'V', 'R', 'E', 'P', 'L', 'A', 'Y'};
inline constexpr uint32 ReplayFormatVersion = 1;
inline constexpr int32 ReplayPreambleBytes = 12;

// Kind (4), payload length (4), CRC-32 of kind, length and payload (4).
inline constexpr int32 ReplayChunkHeaderBytes = 12;

// Caps checked before anything is allocated. The writer refuses to exceed them, so every file it writes can be
// read back.
inline constexpr int32 ReplayMaxChunkBytes = 16 * 1024 * 1024;
inline constexpr int64 ReplayMaxFileBytes = 256 * 1024 * 1024;
inline constexpr int32 ReplayMaxNameChars = 1024;
inline constexpr int32 ReplayMaxUrlChars = 4096;
inline constexpr int32 ReplayMaxCheckpoints = 512 * 1024;

// A frame and a checkpoint payload begin with their time in seconds.
inline constexpr int32 ReplayTimeBytes = 8;
// Each index entry: checkpoint time (8) and the file offset of its chunk (8).
inline constexpr int32 ReplayIndexEntryBytes = 16;
// Total time (8), frame count (4), checkpoint count (4), file offset of the index chunk (8).
inline constexpr int32 ReplayTrailerPayloadBytes = 24;
inline constexpr int32 ReplayTrailerChunkBytes = ReplayChunkHeaderBytes + ReplayTrailerPayloadBytes;

// Every chunk kind, with its number in the file. Numbers are assigned once and never reused.
enum class EReplayChunkKind : uint32
{
    // The recording's description; always the first chunk.
    Header = 1,
    // One frame of the replication stream, at its time.
    Frame = 2,
    // The full state at a time, so playback can start there instead of at the beginning.
    Checkpoint = 3,
    // Where each checkpoint chunk sits in the file, written when the recording finishes.
    CheckpointIndex = 4,
    // The recording's totals; always the last chunk of a finished file, and of fixed size so a reader finds it
    // from the end.
    Trailer = 5,
};

bool IsKnownReplayChunkKind(uint32 Kind);
const TCHAR* LexToString(EReplayChunkKind Kind);

// What a recording says about itself, written once at its start.
struct FReplayHeader
{
    // The name the store keeps the replay under.
    FString ReplayName;
    FString FriendlyName;
    FString MapName;
    // The recording's URL in text form, options included.
    FString Url;
    FDateTime CreationTime;
    // How often the recorder meant to write a checkpoint; informational, the checkpoints themselves are what
    // playback uses.
    double CheckpointIntervalSeconds = 0.0;
};

// False, with the reason, when a header cannot be written or was read back out of range.
bool ValidateReplayHeader(const FReplayHeader& Header, FString& OutReason);

// The header chunk's payload. Texts are kept as UTF-16 units so every name, even one with an unpaired
// surrogate, reads back exactly as it was given.
int32 ReplayHeaderPayloadBytes(const FReplayHeader& Header);
void WriteReplayHeaderPayload(FNetByteWriter& Writer, const FReplayHeader& Header);
// Reads the whole payload; any bytes left over, a text above its cap or a field out of range is an error,
// described in OutReason.
bool ReadReplayHeaderPayload(FNetByteReader& Reader, FReplayHeader& OutHeader, FString& OutReason);

// A frame or checkpoint time is valid when finite and not negative.
bool IsValidReplayTime(double TimeSeconds);

// CRC-32 (IEEE 802.3, reflected, polynomial 0xEDB88320). Passing a previous result continues the checksum, so
// a payload in pieces gives the same value as the whole.
uint32 ReplayCrc32(const uint8* Data, int64 Num, uint32 Previous = 0);
