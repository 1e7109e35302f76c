// Property value operations and the text form of every property type. Text comes from configuration files
// and content: every reader checks its input and refuses what it cannot read, never reading past the end.
#include "UObject/UnrealType.h"

#include "Templates/Casts.h"
#include "UObject/ObjectSystem.h"
#include "UObject/Package.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace
{
// Just these four characters separate tokens; anything else, a no-break space for instance, counts
// as part of the token.
bool IsSpace(TCHAR Char)
{
    return Char == TEXT(' ') || Char == TEXT('\t') || Char == TEXT('\r') || Char == TEXT('\n');
}

// Stops at the terminator as well as at the first other character, so the result can be
// dereferenced at once. Buffer itself must not be null.
const TCHAR* SkipSpace(const TCHAR* Buffer)
{
    while (*Buffer && IsSpace(*Buffer))
    {
        ++Buffer;
    }
    return Buffer;
}

// A token up to white space or, in delimited text, up to ',' or ')'.
const TCHAR* ReadToken(const TCHAR* Buffer, int32 PortFlags, FString& Out)
{
    // Leading space is dropped here, so callers may pass the position straight after '=' or ','.
    // Out is appended to, not cleared, and must come in empty. The result is never null: a missing
    // token shows up as an empty Out, which each caller has to judge for itself.
    Buffer = SkipSpace(Buffer);
    // With "12,Y=3)" delimited reading gives "12" and stops on the comma, leaving it for the
    // struct or array reader. Without the flag the whole of "12,Y=3)" is one token, which a number
    // reader then refuses.
    const bool bDelimited = (PortFlags & PPF_Delimited) != 0;
    while (*Buffer && !IsSpace(*Buffer) && !(bDelimited && (*Buffer == TEXT(',') || *Buffer == TEXT(')'))))
    {
        Out.AppendChar(*Buffer++);
    }
    return Buffer;
}

// A quoted string with \" \\ \n \t escapes; null when the closing quote is missing.
const TCHAR* ReadQuoted(const TCHAR* Buffer, FString& Out)
{
    if (*Buffer != TEXT('"'))
    {
        return nullptr;
    }
    ++Buffer;
    while (*Buffer && *Buffer != TEXT('"'))
    {
        // An escape takes two characters of input and yields one. The backslash is stepped over
        // here and the character after it once the switch has accepted it.
        if (*Buffer == TEXT('\\'))
        {
            ++Buffer;
            switch (*Buffer)
            {
            case TEXT('n'):
                Out.AppendChar(TEXT('\n'));
                break;
            case TEXT('t'):
                Out.AppendChar(TEXT('\t'));
                break;
            case TEXT('\\'):
            case TEXT('"'):
            case TEXT('\''):
                Out.AppendChar(*Buffer);
                break;
            // This also catches text that ends right after a backslash: the terminator matches no
            // case, and returning here keeps the increment below from stepping past it.
            default:
                return nullptr;
            }
            ++Buffer;
        }
        else
        {
            Out.AppendChar(*Buffer++);
        }
    }
    // The loop ends on a quote or on the terminator, and this tells the two apart.
    if (*Buffer != TEXT('"'))
    {
        return nullptr;
    }
    // The position just after the closing quote. Whatever follows is left for the caller to accept
    // or refuse.
    return Buffer + 1;
}

// The counterpart of ReadQuoted: each escape written here is one it undoes. A value holding a"b
// becomes "a\"b", so the inner quote can't end the string early. A new escape has to be added on
// both sides.
FString QuoteString(const FString& Value)
{
    FString Result(TEXT("\""));
    for (int32 Index = 0; Index < Value.Len(); ++Index)
    {
        const TCHAR Char = Value[Index];
        if (Char == TEXT('"') || Char == TEXT('\\'))
        {
            Result.AppendChar(TEXT('\\'));
            Result.AppendChar(Char);
        }
        else if (Char == TEXT('\n'))
        {
            Result += TEXT("\\n");
        }
        else if (Char == TEXT('\t'))
        {
            Result += TEXT("\\t");
        }
        else
        {
            Result.AppendChar(Char);
        }
    }
    Result.AppendChar(TEXT('"'));
    return Result;
}

// Reads a quoted value, or a token.
const TCHAR* ReadValueText(const TCHAR* Buffer, int32 PortFlags, FString& Out)
{
    // Null can come only from the quoted branch. An empty Out means either "" or no token at all,
    // and the two look alike to the caller.
    Buffer = SkipSpace(Buffer);
    if (*Buffer == TEXT('"'))
    {
        return ReadQuoted(Buffer, Out);
    }
    return ReadToken(Buffer, PortFlags, Out);
}

// Narrows text for the C number parsers, which take char strings. On failure the part converted so
// far is returned, so bOk has to be checked before the result is used.
std::string ToAscii(const FString& Text, bool& bOk)
{
    std::string Result;
    bOk = true;
    for (int32 Index = 0; Index < Text.Len(); ++Index)
    {
        const TCHAR Char = Text[Index];
        // Refusing beats narrowing: character 0x131 cut to eight bits would be 0x31, the digit
        // '1', and a letter would be read as a number.
        if (Char > 127)
        {
            bOk = false;
            return Result;
        }
        Result.push_back(static_cast<char>(Char));
    }
    return Result;
}

// Whole-token integer within [Min, Max]; decimal, or hexadecimal with 0x.
bool ParseInteger(const FString& Token, int64 Min, int64 Max, int64& Out)
{
    bool bOk = false;
    const std::string Ascii = ToAscii(Token, bOk);
    if (!bOk || Ascii.empty())
    {
        return false;
    }
    // strtoll sets errno on failure but doesn't clear it on success, so an old ERANGE would refuse
    // a good number.
    errno = 0;
    char* End = nullptr;
    // The base is chosen here and not left to the parser, so "010" is ten and not octal eight. A
    // bare "0x" is too short for the prefix test, is read in base ten, stops at 'x' and is refused
    // below. So is "-0x10", as the prefix must come first.
    const bool bHex = Ascii.size() > 2 && Ascii[0] == '0' && (Ascii[1] == 'x' || Ascii[1] == 'X');
    // Unsigned ranges refuse any minus sign, "-0" included.
    if (Min >= 0 && Ascii[0] == '-')
    {
        return false;
    }
    long long Value = 0;
    if (Max > std::numeric_limits<int64>::max() / 2 && Min == 0)
    {
        const unsigned long long Unsigned = std::strtoull(Ascii.c_str(), &End, bHex ? 16 : 10);
        if (Unsigned > static_cast<unsigned long long>(std::numeric_limits<int64>::max()))
        {
            return false;
        }
        Value = static_cast<long long>(Unsigned);
    }
    else
    {
        Value = std::strtoll(Ascii.c_str(), &End, bHex ? 16 : 10);
    }
    // Four ways to fail: the number overflowed and was clamped, no end was set, characters were
    // left over as in "12abc", or the value lies outside the caller's range, as 300 does for
    // uint8. A lone "-" also ends here, since nothing is consumed and End still points at it. Out
    // is written only on success.
    if (errno == ERANGE || !End || *End != '\0' || Value < Min || Value > Max)
    {
        return false;
    }
    Out = Value;
    return true;
}

// Whole-token finite number.
bool ParseFloat(const FString& Token, double& Out)
{
    bool bOk = false;
    std::string Ascii = ToAscii(Token, bOk);
    if (!bOk || Ascii.empty())
    {
        return false;
    }
    // "1.5f" is how C++ and content often write a float.
    if (Ascii.size() > 1 && (Ascii.back() == 'f' || Ascii.back() == 'F'))
    {
        Ascii.pop_back();
    }
    errno = 0;
    char* End = nullptr;
    const double Value = std::strtod(Ascii.c_str(), &End);
    // "1e999" overflows to infinity and "nan" parses as a number, so both are caught by the finite
    // test and not by the end test.
    if (!End || *End != '\0' || !std::isfinite(Value))
    {
        return false;
    }
    Out = Value;
    return true;
}

template <typename IntType>
const TCHAR* ImportInteger(const TCHAR* Buffer, void* Data, int32 PortFlags)
{
    // The limits of IntType are passed down as the accepted range, so the cast that stores the
    // value can't lose anything: -1 or 256 for uint8 is refused, not wrapped. Data is left alone
    // on refusal.
    FString Token;
    Buffer = ReadToken(Buffer, PortFlags, Token);
    int64 Value = 0;
    if (!ParseInteger(Token, static_cast<int64>(std::numeric_limits<IntType>::min()),
                      static_cast<int64>(std::numeric_limits<IntType>::max()), Value))
    {
        return nullptr;
    }
    *static_cast<IntType*>(Data) = static_cast<IntType>(Value);
    return Buffer;
}

template <typename FloatType>
const TCHAR* ImportFloat(const TCHAR* Buffer, void* Data, int32 PortFlags)
{
    FString Token;
    Buffer = ReadToken(Buffer, PortFlags, Token);
    double Value = 0.0;
    if (!ParseFloat(Token, Value))
    {
        return nullptr;
    }
    // 1e39 is finite as a double but beyond the largest float, about 3.4e38. Converting it would
    // be undefined, so it is refused first.
    if (std::is_same_v<FloatType, float> && std::fabs(Value) > static_cast<double>(std::numeric_limits<float>::max()))
    {
        return nullptr;
    }
    *static_cast<FloatType*>(Data) = static_cast<FloatType>(Value);
    return Buffer;
}

// An enumerator by full or short name, or by number when it is one of the enumeration's values.
bool ParseEnumValue(const UEnum* Enum, const FString& Token, int64& Out)
{
    // Names are tried before numbers. The index is only a position in the enumeration; the value
    // has to be fetched from it, as enumerators needn't count up from 0.
    const int32 Index = Enum->GetIndexByNameString(Token);
    if (Index >= 0)
    {
        Out = Enum->GetValueByIndex(Index);
        return true;
    }
    int64 Number = 0;
    // The full int64 range is allowed at this point because membership in the enumeration is the
    // real limit. Callers with narrower storage check the width themselves, as UByteProperty does.
    if (ParseInteger(Token, std::numeric_limits<int64>::min(), std::numeric_limits<int64>::max(), Number) &&
        Enum->IsValidEnumValue(Number))
    {
        Out = Number;
        return true;
    }
    return false;
}
} // namespace

// ------------------------------------------------------------------------------------------------------------

void UProperty::InitializeValue(void* Dest) const
{
    // The defaults here and in the next two methods suit values that are nothing but their bytes:
    // zero is a valid start, there is nothing to release and memcpy is a full copy. Struct and
    // array properties override all three, because their values may own storage.
    std::memset(Dest, 0, static_cast<size_t>(GetSize()));
}

void UProperty::DestroyValue(void*) const {}

void UProperty::CopySingleValue(void* Dest, const void* Src) const
{
    std::memcpy(Dest, Src, static_cast<size_t>(ElementSize));
}

bool UProperty::ImportText(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject* OwnerObject) const
{
    if (!Buffer || !Data)
    {
        return false;
    }
    // Work on a scratch value so a refused text leaves the target as it was.
    TArray<uint8> Scratch;
    // Zero-filled and with room to spare beyond the value. The array holds raw bytes only, so the
    // value inside has to be constructed and destroyed by hand below.
    Scratch.SetNumZeroed(GetSize() + 16);
    uint8* Temp = Scratch.GetData();
    InitializeValue(Temp);
    // Starting from the current value matters for structs, whose text may name just some fields:
    // "(X=5)" applied to X=1, Y=2 gives X=5, Y=2. The scratch has to be initialized first, since
    // an overriding copy may assign into a live value.
    CopySingleValue(Temp, Data);
    const TCHAR* End = ImportText_Internal(Buffer, Temp, PortFlags, OwnerObject);
    // Only white space may follow the value. "5 6" reads 5 for an integer, finds the 6 left over
    // and is refused.
    const bool bOk = End && *SkipSpace(End) == 0;
    if (bOk)
    {
        CopySingleValue(Data, Temp);
    }
    // Runs for accepted and refused text alike, because the scratch was constructed either way and
    // may own storage even when half read.
    DestroyValue(Temp);
    return bOk;
}

// By default a value holds no references to report. Property types that do hold them override
// this.
void UProperty::VisitObjectReferences(void*, FObjectReferenceVisitor) const {}

// Bool -------------------------------------------------------------------------------------------------------

void UBoolProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, const void*, UObject*, int32,
                                   UObject*) const
{
    ValueStr += GetPropertyValue(PropertyValue) ? TEXT("True") : TEXT("False");
}

const TCHAR* UBoolProperty::ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject*) const
{
    FString Token;
    Buffer = ReadToken(Buffer, PortFlags, Token);
    // The words match in any letter case. An empty token matches neither list and is refused, so a
    // missing value doesn't turn into false.
    if (Token.Equals(TEXT("True"), ESearchCase::IgnoreCase) || Token.Equals(TEXT("Yes"), ESearchCase::IgnoreCase) ||
        Token == TEXT("1"))
    {
        SetPropertyValue(Data, true);
        return Buffer;
    }
    if (Token.Equals(TEXT("False"), ESearchCase::IgnoreCase) || Token.Equals(TEXT("No"), ESearchCase::IgnoreCase) ||
        Token == TEXT("0"))
    {
        SetPropertyValue(Data, false);
        return Buffer;
    }
    return nullptr;
}

// Numbers ----------------------------------------------------------------------------------------------------

FString UByteProperty::GetCPPType() const
{
    return Enum ? FString::Printf(TEXT("TEnumAsByte<%s>"), *Enum->CppType) : FString(TEXT("uint8"));
}

void UByteProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, const void*, UObject*, int32,
                                   UObject*) const
{
    const uint8 Value = GetPropertyValue(PropertyValue);
    // A value that isn't one of the enumerators has no name and is written as a number.
    if (Enum && Enum->IsValidEnumValue(Value))
    {
        ValueStr += Enum->GetNameStringByValue(Value);
        return;
    }
    ValueStr += FString::Printf(TEXT("%d"), static_cast<int32>(Value));
}

const TCHAR* UByteProperty::ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject*) const
{
    if (!Enum)
    {
        return ImportInteger<uint8>(Buffer, Data, PortFlags);
    }
    FString Token;
    Buffer = ReadToken(Buffer, PortFlags, Token);
    int64 Value = 0;
    // An enumerator may have a value too large for a byte. Without the range test 256 would be
    // stored as 0, which may be a different enumerator.
    if (!ParseEnumValue(Enum, Token, Value) || Value < 0 || Value > 255)
    {
        return nullptr;
    }
    SetPropertyValue(Data, static_cast<uint8>(Value));
    return Buffer;
}

template <typename InTCppType>
void TNumericProperty<InTCppType>::ExportTextItem(FString& ValueStr, const void* PropertyValue, const void*, UObject*,
                                                  int32, UObject*) const
{
    // Integers are widened to 64 bits so that one format per signedness matches its argument for
    // every width.
    const InTCppType Value = this->GetPropertyValue(PropertyValue);
    if constexpr (std::is_floating_point_v<InTCppType>)
    {
        ValueStr += FString::Printf(TEXT("%f"), static_cast<double>(Value));
    }
    else if constexpr (std::is_signed_v<InTCppType>)
    {
        ValueStr += FString::Printf(TEXT("%lld"), static_cast<long long>(Value));
    }
    else
    {
        ValueStr += FString::Printf(TEXT("%llu"), static_cast<unsigned long long>(Value));
    }
}

template <typename InTCppType>
const TCHAR* TNumericProperty<InTCppType>::ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags,
                                                               UObject*) const
{
    if constexpr (std::is_floating_point_v<InTCppType>)
    {
        return ImportFloat<InTCppType>(Buffer, Data, PortFlags);
    }
    else
    {
        return ImportInteger<InTCppType>(Buffer, Data, PortFlags);
    }
}

// The member templates are defined in this source file, so other sources can link only against the
// types listed here. A new numeric type needs its own line.
template class TNumericProperty<uint8>;
template class TNumericProperty<int32>;
template class TNumericProperty<int64>;
template class TNumericProperty<uint32>;
template class TNumericProperty<float>;
template class TNumericProperty<double>;

// Text -------------------------------------------------------------------------------------------------------

void UStrProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, const void*, UObject*, int32 PortFlags,
                                  UObject*) const
{
    // Inside a struct or array the string needs quotes, or a comma or bracket in it would be taken
    // for the end of the value. On its own it is written raw.
    if (PortFlags & PPF_Delimited)
    {
        ValueStr += QuoteString(GetPropertyValue(PropertyValue));
    }
    else
    {
        ValueStr += GetPropertyValue(PropertyValue);
    }
}

const TCHAR* UStrProperty::ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject*) const
{
    const TCHAR* Start = SkipSpace(Buffer);
    FString Value;
    // A leading quote selects the quoted form whether or not the text is delimited.
    if (*Start == TEXT('"'))
    {
        const TCHAR* End = ReadQuoted(Start, Value);
        if (!End)
        {
            return nullptr;
        }
        SetPropertyValue(Data, Value);
        return End;
    }
    if (PortFlags & PPF_Delimited)
    {
        // An unquoted string within a struct or array ends at white space too. "My Name" gives
        // "My", and the enclosing reader then refuses the text on finding 'N' where ',' or ')'
        // belongs. No token at all gives an empty string.
        const TCHAR* End = ReadToken(Start, PortFlags, Value);
        SetPropertyValue(Data, Value);
        return End;
    }
    // Undelimited text is the whole value, spaces included.
    const TCHAR* End = Buffer;
    while (*End)
    {
        ++End;
    }
    // Counted from Buffer and not from Start, so leading spaces are kept: "  a b" yields all five
    // characters. End rests on the terminator, which satisfies the leftover check in ImportText.
    SetPropertyValue(Data, FString(static_cast<int32>(End - Buffer), Buffer));
    return End;
}

void UNameProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, const void*, UObject*, int32 PortFlags,
                                   UObject*) const
{
    const FString Text = GetPropertyValue(PropertyValue).ToString();
    ValueStr += (PortFlags & PPF_Delimited) ? QuoteString(Text) : Text;
}

const TCHAR* UNameProperty::ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject*) const
{
    FString Value;
    Buffer = ReadValueText(Buffer, PortFlags, Value);
    if (!Buffer)
    {
        return nullptr;
    }
    SetPropertyValue(Data, FName(*Value));
    return Buffer;
}

// Enumerations -----------------------------------------------------------------------------------------------

int64 UEnumProperty::GetIntValue(const void* Data) const
{
    // Signedness decides how a narrow value is widened: the byte 0xFF is -1 for a signed
    // enumeration and 255 otherwise. The wrong choice would make the enumerator lookup miss.
    const bool bSigned = Enum && Enum->IsSigned();
    switch (ElementSize)
    {
    case 1:
        return bSigned ? static_cast<int64>(*static_cast<const int8*>(Data)) : *static_cast<const uint8*>(Data);
    case 2:
        return bSigned ? static_cast<int64>(*static_cast<const int16*>(Data)) : *static_cast<const uint16*>(Data);
    case 4:
        return bSigned ? static_cast<int64>(*static_cast<const int32*>(Data)) : *static_cast<const uint32*>(Data);
    default:
        return *static_cast<const int64*>(Data);
    }
}

// Stores the low bytes of the value, whatever the signedness. -1 in one byte is 0xFF, which
// GetIntValue turns back into -1 for a signed enumeration. The widths must stay in step with the
// ones there.
void UEnumProperty::SetIntValue(void* Data, int64 Value) const
{
    switch (ElementSize)
    {
    case 1:
        *static_cast<uint8*>(Data) = static_cast<uint8>(Value);
        break;
    case 2:
        *static_cast<uint16*>(Data) = static_cast<uint16>(Value);
        break;
    case 4:
        *static_cast<uint32*>(Data) = static_cast<uint32>(Value);
        break;
    default:
        *static_cast<int64*>(Data) = Value;
        break;
    }
}

FString UEnumProperty::GetCPPType() const
{
    return Enum ? Enum->CppType : FString(TEXT("uint8"));
}

bool UEnumProperty::Identical(const void* A, const void* B, uint32) const
{
    return GetIntValue(A) == GetIntValue(B);
}

void UEnumProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, const void*, UObject*, int32,
                                   UObject*) const
{
    const int64 Value = GetIntValue(PropertyValue);
    if (Enum && Enum->IsValidEnumValue(Value))
    {
        ValueStr += Enum->GetNameStringByValue(Value);
        return;
    }
    ValueStr += FString::Printf(TEXT("%lld"), static_cast<long long>(Value));
}

const TCHAR* UEnumProperty::ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject*) const
{
    FString Token;
    Buffer = ReadToken(Buffer, PortFlags, Token);
    int64 Value = 0;
    // Without an enumeration there is nothing to check a number against, so the text is refused.
    if (!Enum || !ParseEnumValue(Enum, Token, Value))
    {
        return nullptr;
    }
    SetIntValue(Data, Value);
    return Buffer;
}

// Structures -------------------------------------------------------------------------------------------------

FString UStructProperty::GetCPPType() const
{
    if (!Struct)
    {
        return FString(TEXT("F?"));
    }
    const FString& CppName = Struct->GetMetaData(TEXT("CppName"));
    // A CppName entry in the metadata wins; otherwise the name gets the usual prefix, so a struct
    // named Vector becomes FVector.
    return CppName.IsEmpty() ? FString(TEXT("F")) + Struct->GetName() : CppName;
}

void UStructProperty::InitializeValue(void* Dest) const
{
    Struct->InitializeStruct(Dest);
}

void UStructProperty::DestroyValue(void* Dest) const
{
    Struct->DestroyStruct(Dest);
}

void UStructProperty::CopySingleValue(void* Dest, const void* Src) const
{
    Struct->CopyScriptStruct(Dest, Src);
}

bool UStructProperty::Identical(const void* A, const void* B, uint32 PortFlags) const
{
    // Comparing, exporting, importing and visiting all walk the struct's properties, so its
    // completion is requested before each of them.
    FObjectSystem::EnsureStructComplete(Struct);
    return Struct->CompareScriptStruct(A, B, PortFlags);
}

void UStructProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, const void*, UObject* Parent,
                                     int32 PortFlags, UObject*) const
{
    FObjectSystem::EnsureStructComplete(Struct);
    Struct->ExportText(ValueStr, PropertyValue, Parent, PortFlags);
}

const TCHAR* UStructProperty::ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags,
                                                  UObject* OwnerObject) const
{
    FObjectSystem::EnsureStructComplete(Struct);
    const TCHAR* Cursor = Buffer;
    // Cursor is passed by reference and moved past the closing bracket on success. The partial
    // form is used because the struct may sit inside a larger text, with more to come after it.
    return Struct->ImportTextPartial(Cursor, Data, OwnerObject, PortFlags) ? Cursor : nullptr;
}

bool UStructProperty::ContainsObjectReference() const
{
    FObjectSystem::EnsureStructComplete(Struct);
    for (UProperty* Property : Struct->GetProperties())
    {
        if (Property->ContainsObjectReference())
        {
            return true;
        }
    }
    return false;
}

void UStructProperty::VisitObjectReferences(void* Value, FObjectReferenceVisitor Visitor) const
{
    FObjectSystem::EnsureStructComplete(Struct);
    for (UProperty* Property : Struct->GetProperties())
    {
        // Fields without references are skipped. The others get the address of their own value
        // inside the struct, so nested structs and arrays are reached by recursion.
        if (Property->ContainsObjectReference())
        {
            Property->VisitObjectReferences(Property->ContainerPtrToValuePtr(Value), Visitor);
        }
    }
}

// Writes every property in order, defaults included, giving text such as (Name="a,b",Count=3). The
// delimited flag is added for the fields even when the caller didn't set it; that is what quotes
// the string and keeps its comma from looking like a separator.
void UScriptStruct::ExportText(FString& ValueStr, const void* Value, UObject* Parent, int32 PortFlags) const
{
    ValueStr.AppendChar(TEXT('('));
    bool bFirst = true;
    for (UProperty* Property : AllProperties)
    {
        if (!bFirst)
        {
            ValueStr.AppendChar(TEXT(','));
        }
        bFirst = false;
        ValueStr += Property->GetName();
        ValueStr.AppendChar(TEXT('='));
        Property->ExportTextItem(ValueStr, Property->ContainerPtrToValuePtr(Value), nullptr, Parent,
                                 PortFlags | PPF_Delimited);
    }
    ValueStr.AppendChar(TEXT(')'));
}

// Reads straight into Value without a scratch copy, so fields read before a refusal keep their new
// contents. UProperty::ImportText is the path that leaves the target untouched.
bool UScriptStruct::ImportText(const TCHAR* Buffer, void* Value, UObject* Parent, int32 PortFlags) const
{
    if (!Buffer)
    {
        return false;
    }
    const TCHAR* Cursor = Buffer;
    return ImportTextPartial(Cursor, Value, Parent, PortFlags) && *SkipSpace(Cursor) == 0;
}

// Buffer moves only on success. Properties may come in any order, may be left out, in which case
// they keep what Value held, and may be repeated, in which case the last one stands.
bool UScriptStruct::ImportTextPartial(const TCHAR*& Buffer, void* Value, UObject* Parent, int32 PortFlags) const
{
    const TCHAR* Cursor = SkipSpace(Buffer);
    if (*Cursor != TEXT('('))
    {
        return false;
    }
    Cursor = SkipSpace(Cursor + 1);
    // "()" is valid and changes nothing. It needs its own test because the loop below insists on a
    // key.
    if (*Cursor == TEXT(')'))
    {
        Buffer = Cursor + 1;
        return true;
    }
    for (;;)
    {
        FString Key;
        while (*Cursor && *Cursor != TEXT('=') && *Cursor != TEXT(',') && *Cursor != TEXT(')') && !IsSpace(*Cursor))
        {
            Key.AppendChar(*Cursor++);
        }
        Cursor = SkipSpace(Cursor);
        // An empty key covers "(X=1,)": after the comma the loop meets ')' where a name must
        // start. Running out of text ends here too, as the terminator isn't '='.
        if (Key.IsEmpty() || *Cursor != TEXT('='))
        {
            return false;
        }
        // FNAME_Find looks the name up without adding it to the name table, so unknown keys in the
        // text leave no entries behind. An unknown key refuses the whole struct instead of being
        // skipped.
        UProperty* Property = FindPropertyByName(FName(*Key, FNAME_Find));
        if (!Property)
        {
            return false;
        }
        // The internal reader is called, not ImportText, because ImportText demands that nothing
        // follow the value, while here a ',' or ')' has to.
        Cursor = Property->ImportText_Internal(Cursor + 1, Property->ContainerPtrToValuePtr(Value),
                                               PortFlags | PPF_Delimited, Parent);
        if (!Cursor)
        {
            return false;
        }
        Cursor = SkipSpace(Cursor);
        if (*Cursor == TEXT(','))
        {
            Cursor = SkipSpace(Cursor + 1);
            continue;
        }
        if (*Cursor == TEXT(')'))
        {
            Buffer = Cursor + 1;
            return true;
        }
        return false;
    }
}

// Object references ------------------------------------------------------------------------------------------

bool UObjectPropertyBase::AllowObject(const UObject* Object) const
{
    // Null is acceptable for any property, and without a PropertyClass so is every object.
    return !Object || !PropertyClass || Object->IsA(PropertyClass);
}

void UObjectPropertyBase::ExportTextItem(FString& ValueStr, const void* PropertyValue, const void*, UObject*, int32,
                                         UObject*) const
{
    const UObject* Object = GetObjectPropertyValue(PropertyValue);
    ValueStr += Object ? Object->GetPathName() : FString(TEXT("None"));
}

const TCHAR* UObjectPropertyBase::ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags, UObject*) const
{
    FString Token;
    Buffer = ReadValueText(Buffer, PortFlags, Token);
    // An empty value isn't a way to write null; only None is. This applies to "" as well as to a
    // missing token.
    if (!Buffer || Token.IsEmpty())
    {
        return nullptr;
    }
    if (Token.Equals(TEXT("None"), ESearchCase::IgnoreCase))
    {
        SetObjectPropertyValue(Data, nullptr);
        return Buffer;
    }
    // The lookup asks for any UObject and leaves the type test to AllowObject. An object that
    // can't be found refuses the text instead of storing null, so a mistyped path doesn't clear
    // the reference.
    UObject* Found = StaticFindObject(UObject::StaticClass(), nullptr, *Token);
    if (!Found || !AllowObject(Found))
    {
        return nullptr;
    }
    SetObjectPropertyValue(Data, Found);
    return Buffer;
}

void UObjectPropertyBase::LinkInternal()
{
    // UArrayProperty::LinkInternal reads the flag set here from its Inner, so an element property
    // must be linked before the array that holds it.
    if (PropertyClass && PropertyClass->HasAnyClassFlags(CLASS_DefaultToInstanced))
    {
        PropertyFlags |= CPF_InstancedReference | CPF_ExportObject;
    }
}

FString UObjectProperty::GetCPPType() const
{
    return (PropertyClass ? PropertyClass->CppName : FString(TEXT("UObject"))) + TEXT("*");
}

bool UObjectProperty::Identical(const void* A, const void* B, uint32) const
{
    return GetPropertyValue(A) == GetPropertyValue(B);
}

void UObjectProperty::VisitObjectReferences(void* Value, FObjectReferenceVisitor Visitor) const
{
    // Null isn't filtered out, so the visitor has to cope with it.
    Visitor(*static_cast<UObject**>(Value));
}

FString UClassProperty::GetCPPType() const
{
    return FString::Printf(TEXT("TSubclassOf<%s>"), MetaClass ? *MetaClass->CppName : TEXT("UObject"));
}

bool UClassProperty::AllowObject(const UObject* Object) const
{
    if (!Object)
    {
        return true;
    }
    // The value is itself a class, so the test is on descent and not on the type of the object:
    // with a MetaClass the value must be that class or derived from it.
    const UClass* AsClass = Cast<UClass>(Object);
    return AsClass && (!MetaClass || AsClass->IsChildOf(MetaClass));
}

UObject* UWeakObjectProperty::GetObjectPropertyValue(const void* A) const
{
    // Gives null once the object is gone, so a stale reference is exported as None.
    return static_cast<const FWeakObjectPtr*>(A)->Get();
}

void UWeakObjectProperty::SetObjectPropertyValue(void* A, UObject* Value) const
{
    *static_cast<FWeakObjectPtr*>(A) = Value;
}

FString UWeakObjectProperty::GetCPPType() const
{
    return FString::Printf(TEXT("TWeakObjectPtr<%s>"), PropertyClass ? *PropertyClass->CppName : TEXT("UObject"));
}

bool UWeakObjectProperty::Identical(const void* A, const void* B, uint32) const
{
    return *static_cast<const FWeakObjectPtr*>(A) == *static_cast<const FWeakObjectPtr*>(B);
}

// Arrays -----------------------------------------------------------------------------------------------------

FString UArrayProperty::GetCPPType() const
{
    return FString::Printf(TEXT("TArray<%s>"), Inner ? *Inner->GetCPPType() : TEXT("?"));
}

void UArrayProperty::InitializeValue(void* Dest) const
{
    // ElementSize here is the size of the array object itself, not of one of its elements, which
    // is Inner->ElementSize. The bytes are cleared before the array is constructed in them.
    std::memset(Dest, 0, static_cast<size_t>(ElementSize));
    ArrayOps->Construct(Dest);
}

void UArrayProperty::DestroyValue(void* Dest) const
{
    ArrayOps->Destruct(Dest);
}

void UArrayProperty::CopySingleValue(void* Dest, const void* Src) const
{
    ArrayOps->Copy(Dest, Src);
}

// Equal means the same length and equal elements at the same positions. Elements are compared
// through Inner, so nested arrays and structs are compared by content.
bool UArrayProperty::Identical(const void* A, const void* B, uint32 PortFlags) const
{
    FScriptArrayHelper HelperA(this, A);
    FScriptArrayHelper HelperB(this, B);
    if (HelperA.Num() != HelperB.Num())
    {
        return false;
    }
    for (int32 Index = 0; Index < HelperA.Num(); ++Index)
    {
        if (!Inner->Identical(HelperA.GetRawPtr(Index), HelperB.GetRawPtr(Index), PortFlags))
        {
            return false;
        }
    }
    return true;
}

void UArrayProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, const void*, UObject* Parent,
                                    int32 PortFlags, UObject*) const
{
    FScriptArrayHelper Helper(this, PropertyValue);
    ValueStr.AppendChar(TEXT('('));
    for (int32 Index = 0; Index < Helper.Num(); ++Index)
    {
        if (Index > 0)
        {
            ValueStr.AppendChar(TEXT(','));
        }
        // As in structs, elements are always written delimited, so strings are quoted and an array
        // of arrays gives text like ((1,2),(3)).
        Inner->ExportTextItem(ValueStr, Helper.GetRawPtr(Index), nullptr, Parent, PortFlags | PPF_Delimited);
    }
    ValueStr.AppendChar(TEXT(')'));
}

const TCHAR* UArrayProperty::ImportText_Internal(const TCHAR* Buffer, void* Data, int32 PortFlags,
                                                 UObject* OwnerObject) const
{
    const TCHAR* Cursor = SkipSpace(Buffer);
    if (*Cursor != TEXT('('))
    {
        return nullptr;
    }
    FScriptArrayHelper Helper(this, Data);
    // The text replaces the old contents and isn't appended to them, so "()" leaves an empty
    // array.
    Helper.EmptyValues();
    Cursor = SkipSpace(Cursor + 1);
    if (*Cursor == TEXT(')'))
    {
        return Cursor + 1;
    }
    for (;;)
    {
        // The element is added first and read in place. Its address is fetched anew each time
        // round, since growing the array may move its storage. If the element is refused, the
        // array stays half filled, which is why ImportText works on a scratch value.
        const int32 Index = Helper.AddValue();
        Cursor = Inner->ImportText_Internal(Cursor, Helper.GetRawPtr(Index), PortFlags | PPF_Delimited, OwnerObject);
        if (!Cursor)
        {
            return nullptr;
        }
        Cursor = SkipSpace(Cursor);
        if (*Cursor == TEXT(','))
        {
            Cursor = SkipSpace(Cursor + 1);
            continue;
        }
        if (*Cursor == TEXT(')'))
        {
            return Cursor + 1;
        }
        return nullptr;
    }
}

bool UArrayProperty::ContainsObjectReference() const
{
    return Inner && Inner->ContainsObjectReference();
}

void UArrayProperty::VisitObjectReferences(void* Value, FObjectReferenceVisitor Visitor) const
{
    FScriptArrayHelper Helper(this, Value);
    for (int32 Index = 0; Index < Helper.Num(); ++Index)
    {
        Inner->VisitObjectReferences(Helper.GetRawPtr(Index), Visitor);
    }
}

void UArrayProperty::LinkInternal()
{
    // Passes the element's instancing up to the array, so code that looks at the array's flags
    // needn't open Inner.
    if (Inner && Inner->HasAnyPropertyFlags(CPF_InstancedReference))
    {
        PropertyFlags |= CPF_ContainsInstancedReference;
    }
}

// Elements lie back to back, so index 3 with 12-byte elements starts 36 bytes in. The index isn't
// checked, and the address holds only until the array is next resized.
uint8* FScriptArrayHelper::GetRawPtr(int32 Index)
{
    return static_cast<uint8*>(Property->ArrayOps->GetData(Array)) + Index * Property->Inner->ElementSize;
}

void FScriptArrayHelper::Resize(int32 NewNum)
{
    const int32 OldNum = Num();
    if (NewNum < 0)
    {
        NewNum = 0;
    }
    // A negative count has become 0 by now. When shrinking, this call does all the work and the
    // loop below doesn't run.
    Property->ArrayOps->SetNum(Array, NewNum);
    // New elements are made the way every reflected value is: zero-filled, then constructed.
    for (int32 Index = OldNum; Index < NewNum; ++Index)
    {
        uint8* Element = GetRawPtr(Index);
        // The elements are treated as live after SetNum: each is ended before it is built again,
        // so the zero fill doesn't overwrite something that still owns storage.
        Property->Inner->DestroyValue(Element);
        Property->Inner->InitializeValue(Element);
    }
}

// Returns an index and not an address. The new element is already initialized and can be assigned
// or read into directly.
int32 FScriptArrayHelper::AddValue()
{
    const int32 Index = Num();
    Resize(Index + 1);
    return Index;
}
