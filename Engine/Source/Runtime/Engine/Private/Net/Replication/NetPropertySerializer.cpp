/*
 * Turns reflected property values into message bytes and back. WriteValue and ReadValue hand a
 * property to WriteItem or ReadItem, which pick a branch by the property's class, call themselves
 * for array elements and use the struct member walkers for structures. The bytes carry no member
 * names or type tags, so both ends must walk the same properties in the same order. A failure
 * stores its reason at the innermost level, and the levels it returns through put their name or
 * index in front of the path. That error and the pending references stay in the serializer across
 * calls until they are cleared.
 */
#include "Net/Replication/NetPropertySerializer.h"

#include "Net/NetByteStream.h"
#include "Net/NetLog.h"
#include "Templates/Casts.h"
#include "UObject/Class.h"
#include "UObject/UnrealType.h"

#include <cmath>
#include <new>

namespace
{
// Enough for every reflected type, SIMD-aligned math types included.
constexpr std::size_t ValueAlignment = 16;

bool IsFlagsEnum(const UEnum* Enum)
{
    return (Enum->EnumFlags & EEnumFlags::Flags) != EEnumFlags::None;
}

// Both sides use this check, so a value the sender lets through is judged by the same rule on
// receipt. A byte property without an enum takes any value. A flags enum does too, because a
// combination such as 1 | 2 = 3 need not be an enumerator itself.
bool IsValidEnumerator(const UEnum* Enum, int64 Value)
{
    return !Enum || IsFlagsEnum(Enum) || Enum->IsValidEnumValue(Value);
}

template <typename T>
bool IsFiniteValue(T Value)
{
    return std::isfinite(Value);
}
} // namespace

// ---------------------------------------------------------------------------------------------------------

FNetPropertyValue::FNetPropertyValue(const UProperty* InProperty) : Property(InProperty)
{
    // A property that reports no size still gets one byte, so Storage is a real allocation and
    // null can stand for "moved from".
    const std::size_t Size = Property->ElementSize > 0 ? static_cast<std::size_t>(Property->ElementSize) : 1;
    Storage = ::operator new(Size, std::align_val_t(ValueAlignment));
    // The memory from operator new is raw; the value must be constructed here before Get hands it
    // out, and the destructor counts on that when it calls DestroyValue.
    Property->InitializeValue(Storage);
}

FNetPropertyValue::~FNetPropertyValue()
{
    // Storage is null after a move, and then the new holder destroys the value. Otherwise the
    // value is destroyed before its memory goes, and the delete must name the same alignment as
    // the new.
    if (Storage)
    {
        Property->DestroyValue(Storage);
        ::operator delete(Storage, std::align_val_t(ValueAlignment));
    }
}

FNetPropertyValue::FNetPropertyValue(FNetPropertyValue&& Other) noexcept
    : Property(Other.Property), Storage(Other.Storage)
{
    // Without this both holders would destroy and free the same value. Property is left in place,
    // so GetProperty still answers on the moved-from holder.
    Other.Storage = nullptr;
}

// ---------------------------------------------------------------------------------------------------------

FNetPropertySerializer::FNetPropertySerializer(const INetObjectResolver* InResolver,
                                               const FNetSerializeLimits& InLimits)
    : Resolver(InResolver), Limits(InLimits)
{
}

// Decides from the type alone, recursing into array elements and structure members; no value is
// looked at. Fixed-size arrays (ArrayDim other than 1) are refused, since WriteItem and ReadItem
// handle one value per property.
bool FNetPropertySerializer::IsSupported(const UProperty* Property)
{
    if (!Property || Property->ArrayDim != 1)
    {
        return false;
    }
    if (Property->IsA<UBoolProperty>() || Property->IsA<UNumericProperty>() || Property->IsA<UStrProperty>() ||
        Property->IsA<UNameProperty>() || Property->IsA<UObjectPropertyBase>())
    {
        return true;
    }
    if (const UEnumProperty* EnumProperty = Cast<UEnumProperty>(Property))
    {
        // The enum travels as ElementSize separate bytes packed into a 64-bit integer, so just the
        // integer widths up to 8 are accepted.
        const int32 Size = EnumProperty->ElementSize;
        return Size == 1 || Size == 2 || Size == 4 || Size == 8;
    }
    if (const UArrayProperty* ArrayProperty = Cast<UArrayProperty>(Property))
    {
        // An array directly inside an array is refused, but an array of structures that hold
        // arrays passes, because the check looks at the immediate element type and then recurses.
        return ArrayProperty->ArrayOps && !ArrayProperty->Inner->IsA<UArrayProperty>() &&
               IsSupported(ArrayProperty->Inner);
    }
    if (const UStructProperty* StructProperty = Cast<UStructProperty>(Property))
    {
        if (!StructProperty->Struct)
        {
            return false;
        }
        // One unsupported member rules out the whole structure. Members marked CPF_RepSkip do not
        // count, as the member walkers leave them out of the message too.
        for (TFieldIterator<UProperty> It(StructProperty->Struct); It; ++It)
        {
            if (!It->HasAnyPropertyFlags(CPF_RepSkip) && !IsSupported(*It))
            {
                return false;
            }
        }
        return true;
    }
    return false;
}

// Gives ReadItem a lower bound for refusing impossible element counts, so it must not exceed what
// WriteItem can produce. If it did, valid arrays near the end of a message would be rejected.
int32 FNetPropertySerializer::GetMinWireSize(const UProperty* Property)
{
    if (Property->IsA<UBoolProperty>() || Property->IsA<UStrProperty>() || Property->IsA<UNameProperty>() ||
        Property->IsA<UArrayProperty>() || Property->IsA<UObjectPropertyBase>())
    {
        // An empty string, name or array is just its one-byte count, and a null reference is just
        // its kind byte.
        return 1;
    }
    if (Property->IsA<UNumericProperty>() || Property->IsA<UEnumProperty>())
    {
        return Property->ElementSize;
    }
    if (const UStructProperty* StructProperty = Cast<UStructProperty>(Property))
    {
        // Sums the members that travel: an int32, a string and a float give 4 + 1 + 4 = 9 bytes.
        int32 Size = 0;
        for (TFieldIterator<UProperty> It(StructProperty->Struct); It; ++It)
        {
            if (!It->HasAnyPropertyFlags(CPF_RepSkip))
            {
                Size += GetMinWireSize(*It);
            }
        }
        return Size;
    }
    return 0;
}

FString FNetPropertySerializer::GetError() const
{
    if (ErrorReason.IsEmpty())
    {
        return FString();
    }
    return ErrorPath.IsEmpty() ? ErrorReason : ErrorPath + TEXT(": ") + ErrorReason;
}

// Needed before a serializer that has failed is used again: the first reason is kept while the
// path would go on growing, so the two would no longer belong together. Pending references are not
// touched here.
void FNetPropertySerializer::ClearError()
{
    ErrorPath.Empty();
    ErrorReason.Empty();
}

// The path is built from the inside out as the failing calls return. A bad X in element 2 of Items
// grows from "X" to "[2].X" to "Items[2].X"; an index follows its array's name without a dot.
void FNetPropertySerializer::PrependErrorPath(const FString& Segment)
{
    // The emptiness test has to come first, since the first character of an empty path must not be
    // read.
    if (ErrorPath.IsEmpty() || ErrorPath[0] == TEXT('['))
    {
        ErrorPath = Segment + ErrorPath;
    }
    else
    {
        ErrorPath = Segment + TEXT(".") + ErrorPath;
    }
}

bool FNetPropertySerializer::WriteFailed(const FString& Reason)
{
    // The first reason wins, so a failure reported later cannot hide the cause. The constant false
    // lets callers fail in a single return statement.
    if (ErrorReason.IsEmpty())
    {
        ErrorReason = Reason;
    }
    return false;
}

bool FNetPropertySerializer::ReadFailed(FNetByteReader& Reader, const FString& Reason)
{
    // Marking the reader stops the rest of the message as well: the next ReadItem on it sees the
    // flag and fails before touching its value.
    Reader.SetError();
    if (ErrorReason.IsEmpty())
    {
        ErrorReason = Reason;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------------------

bool FNetPropertySerializer::WriteValue(const UProperty* Property, const void* Value, FNetByteWriter& Writer)
{
    // WriteItem leaves its own property's name out of the path, because an array element is known
    // by its index instead. The name is therefore added here for a top-level value and in
    // WriteStructMembers for a member.
    if (!WriteItem(Property, Value, Writer))
    {
        PrependErrorPath(Property->GetName());
        return false;
    }
    return true;
}

bool FNetPropertySerializer::ReadValue(const UProperty* Property, void* Value, FNetByteReader& Reader)
{
    if (!ReadItem(Property, Value, Reader))
    {
        PrependErrorPath(Property->GetName());
        return false;
    }
    return true;
}

bool FNetPropertySerializer::WriteStruct(const UScriptStruct* Struct, const void* Value, FNetByteWriter& Writer)
{
    // No enclosing name is added, so an error path starts at the member; a caller that knows the
    // name can add it with PrependErrorPath.
    return WriteStructMembers(Struct, Value, Writer);
}

bool FNetPropertySerializer::ReadStruct(const UScriptStruct* Struct, void* Value, FNetByteReader& Reader)
{
    return ReadStructMembers(Struct, Value, Reader);
}

bool FNetPropertySerializer::WriteStructMembers(const UScriptStruct* Struct, const void* Value, FNetByteWriter& Writer)
{
    for (TFieldIterator<UProperty> It(Struct); It; ++It)
    {
        // Nothing is written in place of a skipped member, so ReadStructMembers must skip exactly
        // the same ones or each later member would be read from the wrong bytes.
        if (It->HasAnyPropertyFlags(CPF_RepSkip))
        {
            continue;
        }
        if (!WriteItem(*It, It->ContainerPtrToValuePtr(Value), Writer))
        {
            PrependErrorPath(It->GetName());
            return false;
        }
    }
    return true;
}

// Members are stored as they are read, so after a failure those before the bad one already hold
// new values and those after it the old ones. Skipped members keep what the caller had in them.
bool FNetPropertySerializer::ReadStructMembers(const UScriptStruct* Struct, void* Value, FNetByteReader& Reader)
{
    for (TFieldIterator<UProperty> It(Struct); It; ++It)
    {
        if (It->HasAnyPropertyFlags(CPF_RepSkip))
        {
            continue;
        }
        if (!ReadItem(*It, It->ContainerPtrToValuePtr(Value), Reader))
        {
            PrependErrorPath(It->GetName());
            return false;
        }
    }
    return true;
}

bool FNetPropertySerializer::WriteItem(const UProperty* Property, const void* Value, FNetByteWriter& Writer)
{
    if (Property->IsA<UBoolProperty>())
    {
        Writer.WriteBool(UBoolProperty::GetPropertyValue(Value));
    }
    else if (const UByteProperty* ByteProperty = Cast<UByteProperty>(Property))
    {
        const uint8 Byte = UByteProperty::GetPropertyValue(Value);
        // A null Enum passes this check, which is why the failure message can use Enum without
        // testing it.
        if (!IsValidEnumerator(ByteProperty->Enum, Byte))
        {
            return WriteFailed(FString::Printf(TEXT("%d is not a value of %s"), Byte, *ByteProperty->Enum->GetName()));
        }
        Writer.WriteUInt8(Byte);
    }
    else if (Property->IsA<UIntProperty>())
    {
        Writer.WriteInt32(UIntProperty::GetPropertyValue(Value));
    }
    else if (Property->IsA<UInt64Property>())
    {
        Writer.WriteInt64(UInt64Property::GetPropertyValue(Value));
    }
    else if (Property->IsA<UUInt32Property>())
    {
        Writer.WriteUInt32(UUInt32Property::GetPropertyValue(Value));
    }
    else if (Property->IsA<UFloatProperty>())
    {
        Writer.WriteFloat(UFloatProperty::GetPropertyValue(Value));
    }
    else if (Property->IsA<UDoubleProperty>())
    {
        Writer.WriteDouble(UDoubleProperty::GetPropertyValue(Value));
    }
    else if (Property->IsA<UStrProperty>())
    {
        const FString& Text = UStrProperty::GetPropertyValue(Value);
        // The limit counts UTF-8 bytes, not characters, and is tested before anything is written.
        // ReadItem passes the same limit to the reader.
        if (FNetByteWriter::Utf8Size(Text) > Limits.MaxStringBytes)
        {
            return WriteFailed(FString::Printf(TEXT("text longer than %d bytes"), Limits.MaxStringBytes));
        }
        Writer.WriteStringUtf8(Text);
    }
    else if (Property->IsA<UNameProperty>())
    {
        const FName Name = UNameProperty::GetPropertyValue(Value);
        // None travels as empty text, which ReadItem turns back into none without a name table
        // lookup.
        const FString Text = Name.IsNone() ? FString() : Name.ToString();
        if (FNetByteWriter::Utf8Size(Text) > Limits.MaxNameBytes)
        {
            return WriteFailed(FString::Printf(TEXT("name longer than %d bytes"), Limits.MaxNameBytes));
        }
        Writer.WriteStringUtf8(Text);
    }
    else if (const UEnumProperty* EnumProperty = Cast<UEnumProperty>(Property))
    {
        const int64 EnumValue = EnumProperty->GetIntValue(Value);
        if (!IsValidEnumerator(EnumProperty->Enum, EnumValue))
        {
            return WriteFailed(FString::Printf(TEXT("%lld is not a value of %s"), static_cast<long long>(EnumValue),
                                               *EnumProperty->Enum->GetName()));
        }
        // Lowest byte first: 258 (0x0102) in a two-byte enum goes out as 02 01. The unsigned copy
        // keeps the shifts well defined for negative values, so -1 in one byte becomes FF.
        const uint64 Bits = static_cast<uint64>(EnumValue);
        for (int32 Byte = 0; Byte < EnumProperty->ElementSize; ++Byte)
        {
            Writer.WriteUInt8(static_cast<uint8>(Bits >> (8 * Byte)));
        }
    }
    else if (const UStructProperty* StructProperty = Cast<UStructProperty>(Property))
    {
        return WriteStructMembers(StructProperty->Struct, Value, Writer);
    }
    else if (const UArrayProperty* ArrayProperty = Cast<UArrayProperty>(Property))
    {
        FScriptArrayHelper Helper(ArrayProperty, Value);
        const int32 Num = Helper.Num();
        if (Num > Limits.MaxArrayNum)
        {
            return WriteFailed(FString::Printf(TEXT("%d elements, more than %d"), Num, Limits.MaxArrayNum));
        }
        // The count goes first, so the reader can check it against its limit and the bytes left
        // before it resizes anything.
        Writer.WriteVarUInt32(static_cast<uint32>(Num));
        for (int32 Index = 0; Index < Num; ++Index)
        {
            if (!WriteItem(ArrayProperty->Inner, Helper.GetRawPtr(Index), Writer))
            {
                PrependErrorPath(FString::Printf(TEXT("[%d]"), Index));
                return false;
            }
        }
    }
    else if (const UObjectPropertyBase* ObjectProperty = Cast<UObjectPropertyBase>(Property))
    {
        const UObject* Object = ObjectProperty->GetObjectPropertyValue(Value);
        bool bReferable = true;
        const FNetObjectRef Reference =
            NetObjectReference::MakeReference(Object, Resolver, Limits.References, bReferable);
        if (!bReferable)
        {
            // The peer cannot name it; it reads none there, as it would once the object is gone.
            UE_LOG(LogNet, Verbose, TEXT("%s cannot be named to the peer; %s is sent as none"), *Object->GetPathName(),
                   *Property->GetName());
        }
        // Written even when the object cannot be named: leaving it out would shift everything
        // after it in the message.
        NetObjectReference::Write(Writer, Reference);
    }
    else
    {
        return WriteFailed(FString::Printf(TEXT("values of type %s do not travel"), *Property->GetCPPType()));
    }
    // The writes above are not checked one by one; the writer's error flag is tested here for the
    // branches that reach this point. Structures return earlier, their members having passed
    // through this test themselves.
    if (Writer.IsError())
    {
        return WriteFailed(FString(TEXT("does not fit the message")));
    }
    return true;
}

bool FNetPropertySerializer::ReadItem(const UProperty* Property, void* Value, FNetByteReader& Reader)
{
    // A reader that has already failed is refused up front, so nothing it returns can reach Value.
    if (Reader.IsError())
    {
        return ReadFailed(Reader, FString(TEXT("truncated")));
    }
    if (Property->IsA<UBoolProperty>())
    {
        // Like the other single values below, this is read into a local, checked and then stored,
        // so a malformed value leaves the old one in place.
        const bool bValue = Reader.ReadBool();
        if (Reader.IsError())
        {
            return ReadFailed(Reader, FString(TEXT("truncated or not a bool")));
        }
        UBoolProperty::SetPropertyValue(Value, bValue);
    }
    else if (const UByteProperty* ByteProperty = Cast<UByteProperty>(Property))
    {
        const uint8 Byte = Reader.ReadUInt8();
        if (Reader.IsError())
        {
            return ReadFailed(Reader, FString(TEXT("truncated")));
        }
        if (!IsValidEnumerator(ByteProperty->Enum, Byte))
        {
            return ReadFailed(Reader,
                              FString::Printf(TEXT("%d is not a value of %s"), Byte, *ByteProperty->Enum->GetName()));
        }
        UByteProperty::SetPropertyValue(Value, Byte);
    }
    else if (Property->IsA<UIntProperty>())
    {
        const int32 Number = Reader.ReadInt32();
        if (Reader.IsError())
        {
            return ReadFailed(Reader, FString(TEXT("truncated")));
        }
        UIntProperty::SetPropertyValue(Value, Number);
    }
    else if (Property->IsA<UInt64Property>())
    {
        const int64 Number = Reader.ReadInt64();
        if (Reader.IsError())
        {
            return ReadFailed(Reader, FString(TEXT("truncated")));
        }
        UInt64Property::SetPropertyValue(Value, Number);
    }
    else if (Property->IsA<UUInt32Property>())
    {
        const uint32 Number = Reader.ReadUInt32();
        if (Reader.IsError())
        {
            return ReadFailed(Reader, FString(TEXT("truncated")));
        }
        UUInt32Property::SetPropertyValue(Value, Number);
    }
    else if (Property->IsA<UFloatProperty>())
    {
        const float Number = Reader.ReadFloat();
        if (Reader.IsError())
        {
            return ReadFailed(Reader, FString(TEXT("truncated")));
        }
        // Infinities and NaN pass unless the caller asked for finite numbers, as
        // FNetRemoteCallParameters::Read does for server calls.
        if (bRequireFiniteFloats && !IsFiniteValue(Number))
        {
            return ReadFailed(Reader, FString(TEXT("not a finite number")));
        }
        UFloatProperty::SetPropertyValue(Value, Number);
    }
    else if (Property->IsA<UDoubleProperty>())
    {
        const double Number = Reader.ReadDouble();
        if (Reader.IsError())
        {
            return ReadFailed(Reader, FString(TEXT("truncated")));
        }
        if (bRequireFiniteFloats && !IsFiniteValue(Number))
        {
            return ReadFailed(Reader, FString(TEXT("not a finite number")));
        }
        UDoubleProperty::SetPropertyValue(Value, Number);
    }
    else if (Property->IsA<UStrProperty>())
    {
        FString Text;
        if (!Reader.ReadStringUtf8(Text, Limits.MaxStringBytes))
        {
            return ReadFailed(
                Reader, FString::Printf(TEXT("truncated, malformed or longer than %d bytes"), Limits.MaxStringBytes));
        }
        UStrProperty::SetPropertyValue(Value, Text);
    }
    else if (Property->IsA<UNameProperty>())
    {
        FString Text;
        if (!Reader.ReadStringUtf8(Text, Limits.MaxNameBytes))
        {
            return ReadFailed(
                Reader, FString::Printf(TEXT("truncated, malformed or longer than %d bytes"), Limits.MaxNameBytes));
        }
        // A peer may not grow the name table: every name worth sending is one this program already uses.
        const FName Name = Text.IsEmpty() ? FName() : FName(Text, FNAME_Find);
        // FNAME_Find yields none for text that is not in the table, so non-empty text that comes
        // back as none is an unknown name. A real none arrives as empty text and is let through.
        if (!Text.IsEmpty() && Name.IsNone())
        {
            return ReadFailed(Reader, FString(TEXT("a name this program does not know")));
        }
        UNameProperty::SetPropertyValue(Value, Name);
    }
    else if (const UEnumProperty* EnumProperty = Cast<UEnumProperty>(Property))
    {
        uint64 Bits = 0;
        for (int32 Byte = 0; Byte < EnumProperty->ElementSize; ++Byte)
        {
            // Undoes WriteItem's byte order: 02 01 gives 0x02 | 0x01 << 8 = 258. Without the
            // widening cast the byte would be shifted as an int, which is undefined from 32 bits
            // on.
            Bits |= static_cast<uint64>(Reader.ReadUInt8()) << (8 * Byte);
        }
        if (Reader.IsError())
        {
            return ReadFailed(Reader, FString(TEXT("truncated")));
        }
        // Bits has no sign extension, so FF read for a one-byte enum is 255 here. Storing it in a
        // scratch value and reading it back lets the property apply its own width and sign, giving
        // the form WriteItem validated. Value itself stays untouched until the enumerator is
        // accepted.
        FNetPropertyValue Candidate(Property);
        EnumProperty->SetIntValue(Candidate.Get(), static_cast<int64>(Bits));
        const int64 EnumValue = EnumProperty->GetIntValue(Candidate.Get());
        if (!IsValidEnumerator(EnumProperty->Enum, EnumValue))
        {
            return ReadFailed(Reader,
                              FString::Printf(TEXT("%lld is not a value of %s"), static_cast<long long>(EnumValue),
                                              *EnumProperty->Enum->GetName()));
        }
        EnumProperty->SetIntValue(Value, EnumValue);
    }
    else if (const UStructProperty* StructProperty = Cast<UStructProperty>(Property))
    {
        return ReadStructMembers(StructProperty->Struct, Value, Reader);
    }
    else if (const UArrayProperty* ArrayProperty = Cast<UArrayProperty>(Property))
    {
        const uint32 Num = Reader.ReadVarUInt32();
        if (Reader.IsError())
        {
            return ReadFailed(Reader, FString(TEXT("truncated element count")));
        }
        if (Num > static_cast<uint32>(Limits.MaxArrayNum))
        {
            return ReadFailed(Reader, FString::Printf(TEXT("%u elements, more than %d"), Num, Limits.MaxArrayNum));
        }
        // Every element takes some bytes, so a count the message cannot hold is refused before any allocation.
        const int64 MinBytes = static_cast<int64>(Num) * GetMinWireSize(ArrayProperty->Inner);
        // For int32 elements, a count of 1000 needs at least 4000 bytes and is refused when 100
        // are left. The product is taken in 64 bits so that it cannot overflow.
        if (MinBytes > Reader.GetRemaining())
        {
            return ReadFailed(
                Reader, FString::Printf(TEXT("%u elements do not fit the %d bytes left"), Num, Reader.GetRemaining()));
        }
        FScriptArrayHelper Helper(ArrayProperty, Value);
        // The array takes its new length before its elements are read. If one of them fails, the
        // length stays and the elements before the bad one hold what was read.
        Helper.Resize(static_cast<int32>(Num));
        for (int32 Index = 0; Index < static_cast<int32>(Num); ++Index)
        {
            if (!ReadItem(ArrayProperty->Inner, Helper.GetRawPtr(Index), Reader))
            {
                PrependErrorPath(FString::Printf(TEXT("[%d]"), Index));
                return false;
            }
        }
    }
    else if (const UObjectPropertyBase* ObjectProperty = Cast<UObjectPropertyBase>(Property))
    {
        FNetObjectRef Reference;
        FString Reason;
        if (!NetObjectReference::Read(Reader, Limits.References, Reference, Reason))
        {
            return ReadFailed(Reader, Reason);
        }
        bool bPending = false;
        UObject* Object = NetObjectReference::Resolve(Reference, Resolver, bPending);
        // Not a failure: the value is stored as none below, and the reference is kept so the
        // caller can try it again later.
        if (bPending)
        {
            PendingReferences.Add(Reference);
        }
        if (Object)
        {
            // A class reference may hold any class; what it accepts is decided where it is read.
            const UClass* Expected =
                Property->IsA<UClassProperty>() ? UClass::StaticClass() : ObjectProperty->PropertyClass;
            // The peer chooses which object is named, so its class is checked before it is stored
            // in a pointer of the property's type. A property without a class to compare with
            // skips the check.
            if (Expected && !Object->IsA(Expected))
            {
                return ReadFailed(Reader,
                                  FString::Printf(TEXT("%s names a %s where a %s is expected"), *Reference.ToString(),
                                                  *Object->GetClass()->GetName(), *Expected->GetName()));
            }
        }
        ObjectProperty->SetObjectPropertyValue(Value, Object);
    }
    else
    {
        return ReadFailed(Reader, FString::Printf(TEXT("values of type %s do not travel"), *Property->GetCPPType()));
    }
    return true;
}
