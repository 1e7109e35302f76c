// The network form of reflected property values, which replicated state and remote-call parameters share;
// every read is bounded by limits and by the bytes left before anything is allocated.
#pragma once

#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "HAL/Platform.h"
#include "Net/Replication/NetObjectReference.h"

class FNetByteReader;
class FNetByteWriter;
class UProperty;
class UScriptStruct;

// Bounds on single values; a value beyond them is malformed on receipt and refused on sending.
struct FNetSerializeLimits
{
    int32 MaxStringBytes = 8192;
    int32 MaxNameBytes = 1024;
    int32 MaxArrayNum = 4096;
    FNetObjectRefLimits References;
};

// A value of a property's type held on its own, outside any object or record: zero-filled and constructed
// when made, destroyed with its holder.
class FNetPropertyValue
{
public:
    explicit FNetPropertyValue(const UProperty* InProperty);
    ~FNetPropertyValue();
    FNetPropertyValue(FNetPropertyValue&& Other) noexcept;
    FNetPropertyValue& operator=(FNetPropertyValue&& Other) = delete;
    FNetPropertyValue(const FNetPropertyValue&) = delete;
    FNetPropertyValue& operator=(const FNetPropertyValue&) = delete;

    const UProperty* GetProperty() const { return Property; }
    void* Get() const { return Storage; }

private:
    const UProperty* Property = nullptr;
    void* Storage = nullptr;
};

// Writes and reads single values through their properties. Values are little-endian and fixed-size for
// numbers (floats bit for bit), varint-counted for strings (UTF-8), names and arrays, member by member for
// structures (inherited members first), and object and class references as NetObjectReference writes them.
// One serializer serves one message: it keeps the first error and the references that named nothing yet.
class FNetPropertySerializer
{
public:
    explicit FNetPropertySerializer(const INetObjectResolver* InResolver,
                                    const FNetSerializeLimits& InLimits = FNetSerializeLimits());

    // For server calls: a float or double that is not finite, also inside structures and arrays, makes the
    // value malformed.
    void SetRequireFiniteFloats(bool bRequire) { bRequireFiniteFloats = bRequire; }
    bool GetRequireFiniteFloats() const { return bRequireFiniteFloats; }
    const FNetSerializeLimits& GetLimits() const { return Limits; }
    const INetObjectResolver* GetResolver() const { return Resolver; }

    // Whether values of the property's type can travel at all.
    static bool IsSupported(const UProperty* Property);
    // The fewest bytes a value of the property's type takes on the wire.
    static int32 GetMinWireSize(const UProperty* Property);

    // Value points at the value itself, not its container. False when the value is beyond the limits or does
    // not fit the writer; what was written of it is then unusable, so build into a scratch writer.
    bool WriteValue(const UProperty* Property, const void* Value, FNetByteWriter& Writer);
    // Value points at a constructed value of the property's type, which is overwritten. False when the bytes
    // are malformed: the value is then still a valid value of its type, the reader's error flag is set and
    // GetError names the property (and member) and the reason. A reference that names nothing here yet reads
    // as none and is kept in GetPendingReferences.
    bool ReadValue(const UProperty* Property, void* Value, FNetByteReader& Reader);

    bool WriteStruct(const UScriptStruct* Struct, const void* Value, FNetByteWriter& Writer);
    bool ReadStruct(const UScriptStruct* Struct, void* Value, FNetByteReader& Reader);

    // "Rotation.Pitch: not a finite number"; empty while nothing failed.
    FString GetError() const;
    bool HasError() const { return !ErrorReason.IsEmpty(); }
    void ClearError();
    // Prefixes the error's location, for callers that know the enclosing name.
    void PrependErrorPath(const FString& Segment);

    const TArray<FNetObjectRef>& GetPendingReferences() const { return PendingReferences; }
    void ResetPendingReferences() { PendingReferences.Reset(); }

private:
    bool WriteItem(const UProperty* Property, const void* Value, FNetByteWriter& Writer);
    bool ReadItem(const UProperty* Property, void* Value, FNetByteReader& Reader);
    bool WriteStructMembers(const UScriptStruct* Struct, const void* Value, FNetByteWriter& Writer);
    bool ReadStructMembers(const UScriptStruct* Struct, void* Value, FNetByteReader& Reader);
    bool WriteFailed(const FString& Reason);
    bool ReadFailed(FNetByteReader& Reader, const FString& Reason);

    const INetObjectResolver* Resolver;
    FNetSerializeLimits Limits;
    bool bRequireFiniteFloats = false;
    FString ErrorPath;
    FString ErrorReason;
    TArray<FNetObjectRef> PendingReferences;
};
