// Object references on the wire: by the net driver's id for dynamic objects, or by the names leading to the
// object from such an object or from a package (classes, default objects, default and named subobjects).
#pragma once

#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "HAL/Platform.h"

class FNetByteReader;
class FNetByteWriter;
class UObject;

// What the net driver knows about the objects it replicates. Ids are never 0.
class INetObjectResolver
{
public:
    virtual ~INetObjectResolver() = default;

    // Sending side: the id the peer knows Object by, or 0 when the peer was never told of it.
    virtual uint32 GetNetIdForObject(const UObject* Object) const = 0;
    // Receiving side: the object the peer calls NetId, or null when it does not exist here (yet).
    virtual UObject* GetObjectFromNetId(uint32 NetId) const = 0;
};

// A reference as it travels. The root is a dynamic object (NetId) or a package (PackageName); Names lead from
// the root down the outer chain, outermost first. Both roots empty means none.
struct FNetObjectRef
{
    uint32 NetId = 0;
    FString PackageName;
    TArray<FString> Names;

    bool IsNull() const { return NetId == 0 && PackageName.IsEmpty(); }
    // "#7.Equipment" or "/Script/Kestovar.KestovarCharacterBase", for log lines.
    FString ToString() const;

    friend bool operator==(const FNetObjectRef& A, const FNetObjectRef& B)
    {
        return A.NetId == B.NetId && A.PackageName == B.PackageName && A.Names == B.Names;
    }
};

// Bounds on what one reference may carry; a reference beyond them is malformed.
struct FNetObjectRefLimits
{
    int32 MaxPackageNameBytes = 1024;
    int32 MaxNameBytes = 256;
    // Names below the root.
    int32 MaxDepth = 8;
};

namespace NetObjectReference
{
// The reference the peer can resolve. Objects with an id go by it; any other object goes by its outer chain
// up to the nearest object with an id or to its package. Objects pending kill, objects that live only in the
// transient package and chains deeper than the limit cannot be named: they become none and bOutReferable is
// false.
FNetObjectRef MakeReference(const UObject* Object, const INetObjectResolver* Resolver,
                            const FNetObjectRefLimits& Limits, bool& bOutReferable);

// The object the reference names here, or null. bOutPending is set when a reference that is not none names
// nothing here yet (an id not yet known, a name not yet made), so the caller can try again later. Names from
// the network are only looked up, never added to the name table.
UObject* Resolve(const FNetObjectRef& Reference, const INetObjectResolver* Resolver, bool& bOutPending);

// Wire form: kind u8 (0 none, 1 id, 2 package); id: varint id (non-zero); package: string; then, for 1 and 2,
// a varint count of names and each name as a string.
void Write(FNetByteWriter& Writer, const FNetObjectRef& Reference);
// False, with the reason, on a malformed reference; the reader's error flag is set too.
bool Read(FNetByteReader& Reader, const FNetObjectRefLimits& Limits, FNetObjectRef& OutReference, FString& OutError);
} // namespace NetObjectReference
