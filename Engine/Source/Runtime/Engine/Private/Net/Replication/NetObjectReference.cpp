/*
 * Names objects in a form that another machine can look up. A reference has an anchor, either a
 * network id or a root package name, followed by the names leading from it down to the object.
 * MakeReference builds one by climbing outers, Write and Read carry it over the wire, and Resolve
 * walks it down again. An id takes precedence over a package name throughout, and a null reference
 * is a normal value, not an error.
 */
#include "Net/Replication/NetObjectReference.h"

#include "Net/NetByteStream.h"
#include "UObject/Object.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

namespace
{
// The first byte on the wire, telling which anchor follows. Both ends must agree on these numbers.
enum class ENetObjectRefKind : uint8
{
    None = 0,
    NetId = 1,
    Package = 2,
};

bool IsRootPackage(const UObject* Object)
{
    return Object->IsA<UPackage>() && Object->GetOuter() == nullptr;
}
} // namespace

// Joins anchor and names with dots: id 7 with names Body and Mesh gives #7.Body.Mesh.
FString FNetObjectRef::ToString() const
{
    if (IsNull())
    {
        return FString(TEXT("None"));
    }
    FString Text = NetId != 0 ? FString::Printf(TEXT("#%u"), NetId) : PackageName;
    for (const FString& Name : Names)
    {
        Text += TEXT(".");
        Text += Name;
    }
    return Text;
}

namespace NetObjectReference
{
// Climbs from the object until it meets an anchor. A null result with bOutReferable true means
// there is nothing to refer to; with false, the object exists but cannot be named to a peer.
FNetObjectRef MakeReference(const UObject* Object, const INetObjectResolver* Resolver,
                            const FNetObjectRefLimits& Limits, bool& bOutReferable)
{
    bOutReferable = true;
    FNetObjectRef Reference;
    // A reference to an object on its way out reads as none on every machine, as it will here soon.
    if (!IsValid(Object))
    {
        return Reference;
    }

    TArray<FString> InnerFirst;
    const UObject* Current = Object;
    while (true)
    {
        // Asked before the package test at every level, so the nearest object with an id becomes
        // the anchor and the path stays short. If only the grandparent has id 7, the result is 7
        // plus two names.
        if (const uint32 NetId = Resolver ? Resolver->GetNetIdForObject(Current) : 0)
        {
            Reference.NetId = NetId;
            break;
        }
        if (IsRootPackage(Current))
        {
            // What lives only in the transient package was made on this machine alone.
            if (Current == GetTransientPackage())
            {
                bOutReferable = false;
                return FNetObjectRef();
            }
            Reference.PackageName = Current->GetName();
            break;
        }
        const UObject* Outer = Current->GetOuter();
        // Tested before adding, so exactly MaxDepth names are allowed: with a limit of 4, an
        // object needing a fifth fails. Read applies the same limit to the count it receives.
        if (!Outer || InnerFirst.Num() >= Limits.MaxDepth)
        {
            bOutReferable = false;
            return FNetObjectRef();
        }
        InnerFirst.Add(Current->GetName());
        Current = Outer;
    }
    Reference.Names.Reserve(InnerFirst.Num());
    // Names were gathered from the object upwards, but Resolve descends from the anchor, so the
    // order is turned round.
    for (int32 Index = InnerFirst.Num() - 1; Index >= 0; --Index)
    {
        Reference.Names.Add(std::move(InnerFirst[Index]));
    }
    return Reference;
}

// Null has two meanings, told apart by bOutPending: false for a reference to nothing, true for one
// whose object cannot be found here at present, so a caller may try again later.
UObject* Resolve(const FNetObjectRef& Reference, const INetObjectResolver* Resolver, bool& bOutPending)
{
    bOutPending = false;
    if (Reference.IsNull())
    {
        return nullptr;
    }
    UObject* Current = nullptr;
    if (Reference.NetId != 0)
    {
        Current = Resolver ? Resolver->GetObjectFromNetId(Reference.NetId) : nullptr;
    }
    else
    {
        // FNAME_Find only looks a name up, so references from a peer do not grow the name table. A
        // name that is not in it cannot belong to an existing object.
        const FName Package(Reference.PackageName, FNAME_Find);
        Current = Package.IsNone() ? nullptr : StaticFindObjectFast(UPackage::StaticClass(), nullptr, Package, true);
    }
    // Each name is searched directly inside the object found before it, and the walk ends at the
    // first one missing.
    for (int32 Index = 0; Current && Index < Reference.Names.Num(); ++Index)
    {
        const FName Name(Reference.Names[Index], FNAME_Find);
        Current = Name.IsNone() ? nullptr : StaticFindObjectFast(UObject::StaticClass(), Current, Name);
    }
    // Also catches an object that was found but is being destroyed.
    if (!IsValid(Current))
    {
        bOutPending = true;
        return nullptr;
    }
    return Current;
}

// Id 7 with names Body and Mesh is written as kind 1, 7, count 2, then the two strings.
void Write(FNetByteWriter& Writer, const FNetObjectRef& Reference)
{
    if (Reference.IsNull())
    {
        Writer.WriteUInt8(static_cast<uint8>(ENetObjectRefKind::None));
        return;
    }
    if (Reference.NetId != 0)
    {
        Writer.WriteUInt8(static_cast<uint8>(ENetObjectRefKind::NetId));
        Writer.WriteVarUInt32(Reference.NetId);
    }
    else
    {
        Writer.WriteUInt8(static_cast<uint8>(ENetObjectRefKind::Package));
        Writer.WriteStringUtf8(Reference.PackageName);
    }
    Writer.WriteVarUInt32(static_cast<uint32>(Reference.Names.Num()));
    for (const FString& Name : Reference.Names)
    {
        Writer.WriteStringUtf8(Name);
    }
}

// On failure OutReference may be partly filled and must not be used.
bool Read(FNetByteReader& Reader, const FNetObjectRefLimits& Limits, FNetObjectRef& OutReference, FString& OutError)
{
    OutReference = FNetObjectRef();
    // Also puts the reader into its error state, so a caller that checks only the reader still
    // notices the failure.
    auto Fail = [&Reader, &OutError](const TCHAR* Reason)
    {
        Reader.SetError();
        OutError = Reason;
        return false;
    };

    const uint8 Kind = Reader.ReadUInt8();
    if (Reader.IsError())
    {
        return Fail(TEXT("truncated object reference"));
    }
    switch (static_cast<ENetObjectRefKind>(Kind))
    {
    case ENetObjectRefKind::None:
        // Write puts nothing after this kind, not even a name count.
        return true;
    case ENetObjectRefKind::NetId:
        OutReference.NetId = Reader.ReadVarUInt32();
        if (Reader.IsError())
        {
            return Fail(TEXT("malformed network id"));
        }
        // Zero means no id in FNetObjectRef, so accepting it would yield a reference without an
        // anchor.
        if (OutReference.NetId == 0)
        {
            return Fail(TEXT("network id 0"));
        }
        break;
    case ENetObjectRefKind::Package:
        if (!Reader.ReadStringUtf8(OutReference.PackageName, Limits.MaxPackageNameBytes))
        {
            return Fail(TEXT("malformed or oversized package name"));
        }
        if (OutReference.PackageName.IsEmpty())
        {
            return Fail(TEXT("empty package name"));
        }
        break;
    default:
        return Fail(TEXT("unknown object reference kind"));
    }

    const uint32 NumNames = Reader.ReadVarUInt32();
    // The count is checked before the Reserve below, so a huge number from the wire cannot cause a
    // huge allocation.
    if (Reader.IsError() || NumNames > static_cast<uint32>(Limits.MaxDepth))
    {
        return Fail(TEXT("object reference deeper than allowed"));
    }
    OutReference.Names.Reserve(static_cast<int32>(NumNames));
    for (uint32 Index = 0; Index < NumNames; ++Index)
    {
        FString Name;
        if (!Reader.ReadStringUtf8(Name, Limits.MaxNameBytes))
        {
            return Fail(TEXT("malformed or oversized object name"));
        }
        if (Name.IsEmpty())
        {
            return Fail(TEXT("empty object name"));
        }
        OutReference.Names.Add(std::move(Name));
    }
    return true;
}
} // namespace NetObjectReference
