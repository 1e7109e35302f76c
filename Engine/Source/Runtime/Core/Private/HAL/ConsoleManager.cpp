/*
 * Keeps the registry of console variables and decides which writes to them count. FConsoleVariable
 * holds one typed value plus its flags, and CheckWrite compares the rank of a write with that of
 * the last accepted one. FConsoleManager owns the variables under lower-case names. A value set by
 * name before its variable exists waits in Pending until registration, which stores the default
 * first and then applies the waiting value. Console lines go through ProcessUserConsoleInput,
 * which prints or changes a variable and answers on the output device it is given.
 */
#include "HAL/IConsoleManager.h"

#include "Logging/LogMacros.h"
#include "Misc/OutputDevice.h"
#include "Misc/Parse.h"
#include "Misc/Utf8Conversion.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <string>

DEFINE_LOG_CATEGORY_STATIC(LogConsoleManager, Log, All);

using UE::Core::Private::ToView;

namespace
{
// Folds ASCII letters only; other characters must match exactly. Variables and Pending are both
// keyed this way, so every lookup has to pass through here or it can miss an entry.
std::u16string LowerKey(std::u16string_view Name)
{
    std::u16string Key(Name);
    for (char16_t& Character : Key)
    {
        if (Character >= u'A' && Character <= u'Z')
        {
            Character = static_cast<char16_t>(Character + (u'a' - u'A'));
        }
    }
    return Key;
}

// Masks its argument, so callers may pass a variable's complete flags as well as a bare rank.
const TCHAR* SetByName(uint32 SetBy)
{
    switch (SetBy & ECVF_SetByMask)
    {
    case ECVF_SetByConstructor:
        return TEXT("Constructor");
    case ECVF_SetByConsoleVariablesIni:
        return TEXT("ConsoleVariablesIni");
    case ECVF_SetByCommandline:
        return TEXT("Commandline");
    case ECVF_SetByCode:
        return TEXT("Code");
    case ECVF_SetByConsole:
        return TEXT("Console");
    default:
        return TEXT("Unknown");
    }
}

// std::to_chars ignores the locale and writes the shortest text that reads back as the same float.
// It adds no terminator, so the string is built from the range up to End.
std::u16string FloatToText(float Value)
{
    char Buffer[64];
    const auto [End, Error] = std::to_chars(Buffer, Buffer + sizeof(Buffer), Value);
    return Error == std::errc() ? std::u16string(Buffer, End) : std::u16string(u"0");
}

std::u16string IntToText(int32 Value)
{
    char Buffer[16];
    const auto [End, Error] = std::to_chars(Buffer, Buffer + sizeof(Buffer), Value);
    return Error == std::errc() ? std::u16string(Buffer, End) : std::u16string(u"0");
}

// Converting an out-of-range float to an integer is undefined, so such values are pinned to the
// int32 limits; NaN ends up at the maximum. The upper test uses >= because 2147483648 is exactly
// representable as a float and 2147483647 is not. In range, 3.9 gives 3 and -3.9 gives -3.
int32 TruncateToInt(float Value)
{
    if (!std::isfinite(Value) || Value >= 2147483648.0f || Value < -2147483648.0f)
    {
        return Value < 0.0f ? std::numeric_limits<int32>::min() : std::numeric_limits<int32>::max();
    }
    return static_cast<int32>(Value);
}

// Type is fixed at construction and selects the field in use: IntValue for Int and Bool,
// FloatValue for Float, StringValue for String. Flags packs the behaviour flags together with the
// rank of the last accepted write.
class FConsoleVariable final : public IConsoleVariable
{
public:
    enum class EType
    {
        Int,
        Float,
        Bool,
        String,
    };

    // Rank bits in InFlags are dropped, so a variable starts at the Constructor rank whatever its
    // registration passed.
    FConsoleVariable(std::u16string InName, EType InType, std::u16string InHelp, uint32 InFlags)
        : Name(std::move(InName)), Help(std::move(InHelp)), Type(InType),
          Flags((InFlags & ECVF_FlagMask) | ECVF_SetByConstructor)
    {
    }

    // The Init methods skip CheckWrite and leave Flags alone, so a default can be stored in a
    // read-only variable without counting as a write.
    void InitInt(int32 Value) { IntValue = Value; }
    void InitFloat(float Value) { FloatValue = Value; }
    void InitString(std::u16string Value) { StringValue = std::move(Value); }

    bool Set(const TCHAR* InValue, EConsoleVariableFlags SetBy) override
    {
        std::u16string Error;
        const bool bTaken = SetText(ToView(InValue), SetBy, Error);
        if (!bTaken)
        {
            UE_LOG(LogConsoleManager, Warning, TEXT("%s"), Error.c_str());
        }
        return bTaken;
    }

    // Going through text reuses the parsing for each type: 5 is stored as true in a Bool and as
    // "5" in a String.
    bool Set(int32 InValue, EConsoleVariableFlags SetBy) override { return Set(IntToText(InValue).c_str(), SetBy); }

    // Converts directly instead of through text, so 2.7 written to an Int is stored as 2. The rank
    // is checked before the value, and Flags changes only after the value is stored, so a refused
    // write leaves the variable as it was.
    bool Set(float InValue, EConsoleVariableFlags SetBy) override
    {
        std::u16string Error;
        if (!CheckWrite(SetBy, Error))
        {
            UE_LOG(LogConsoleManager, Warning, TEXT("%s"), Error.c_str());
            return false;
        }
        if (!std::isfinite(InValue))
        {
            UE_LOG(LogConsoleManager, Warning, TEXT("Console variable '%s' takes no infinite or NaN value"),
                   Name.c_str());
            return false;
        }
        switch (Type)
        {
        case EType::Float:
            FloatValue = InValue;
            break;
        case EType::Int:
            IntValue = TruncateToInt(InValue);
            break;
        case EType::Bool:
            IntValue = InValue != 0.0f ? 1 : 0;
            break;
        case EType::String:
            StringValue = FloatToText(InValue);
            break;
        }
        Flags = (Flags & ~static_cast<uint32>(ECVF_SetByMask)) | (SetBy & ECVF_SetByMask);
        return true;
    }

    int32 GetInt() const override
    {
        switch (Type)
        {
        case EType::Int:
        case EType::Bool:
            return IntValue;
        case EType::Float:
            return TruncateToInt(FloatValue);
        case EType::String:
        {
            int32 Parsed = 0;
            float ParsedFloat = 0.0f;
            // The whole-number parse comes first because a float cannot hold every int32: 16777217
            // would come back as 16777216. Text that reads only as a float is truncated, and
            // anything else gives 0.
            if (FParse::Number(StringValue.c_str(), Parsed))
            {
                return Parsed;
            }
            return FParse::Number(StringValue.c_str(), ParsedFloat) ? TruncateToInt(ParsedFloat) : 0;
        }
        }
        return 0;
    }

    float GetFloat() const override
    {
        switch (Type)
        {
        case EType::Int:
        case EType::Bool:
            return static_cast<float>(IntValue);
        case EType::Float:
            return FloatValue;
        case EType::String:
        {
            float Parsed = 0.0f;
            return FParse::Number(StringValue.c_str(), Parsed) ? Parsed : 0.0f;
        }
        }
        return 0.0f;
    }

    // String values are tried as a boolean word first and then as a number. For the other types,
    // comparing the float with zero is enough, as no non-zero int32 converts to 0.
    bool GetBool() const override
    {
        if (Type == EType::String)
        {
            bool bParsed = false;
            return FParse::Boolean(StringValue.c_str(), bParsed) ? bParsed : GetFloat() != 0.0f;
        }
        return GetFloat() != 0.0f;
    }

    FString GetString() const override { return FString(ValueText()); }

    const TCHAR* GetName() const override { return Name.c_str(); }
    const TCHAR* GetHelp() const override { return Help.c_str(); }
    EConsoleVariableFlags GetFlags() const override { return static_cast<EConsoleVariableFlags>(Flags); }

    // Besides GetString, the error messages and the console replies use this text, so a Bool shows
    // as true or false there and not as 1 or 0.
    std::u16string ValueText() const
    {
        switch (Type)
        {
        case EType::Int:
            return IntToText(IntValue);
        case EType::Bool:
            return IntValue != 0 ? u"true" : u"false";
        case EType::Float:
            return FloatToText(FloatValue);
        case EType::String:
            return StringValue;
        }
        return std::u16string();
    }

    // The console reports a refused write to its user instead of the log, hence the error text.
    bool SetText(std::u16string_view Text, EConsoleVariableFlags SetBy, std::u16string& Error)
    {
        if (!CheckWrite(SetBy, Error))
        {
            return false;
        }
        // FParse is given a plain pointer and a view need not be terminated, hence the copy.
        const std::u16string Value(Text);
        switch (Type)
        {
        case EType::Int:
        {
            int32 Parsed = 0;
            if (!FParse::Number(Value.c_str(), Parsed))
            {
                Error = u"Console variable '" + Name + u"' takes a whole number; '" + Value +
                        u"' is none, the value stays " + ValueText();
                return false;
            }
            IntValue = Parsed;
            break;
        }
        case EType::Float:
        {
            float Parsed = 0.0f;
            if (!FParse::Number(Value.c_str(), Parsed))
            {
                Error = u"Console variable '" + Name + u"' takes a number; '" + Value + u"' is none, the value stays " +
                        ValueText();
                return false;
            }
            FloatValue = Parsed;
            break;
        }
        case EType::Bool:
        {
            bool bParsed = false;
            float Number = 0.0f;
            // Numbers are tried before words, so "2" and "0.5" count as true and "0" as false.
            if (FParse::Number(Value.c_str(), Number))
            {
                bParsed = Number != 0.0f;
            }
            else if (!FParse::Boolean(Value.c_str(), bParsed))
            {
                Error = u"Console variable '" + Name + u"' takes true or false; '" + Value +
                        u"' is neither, the value stays " + ValueText();
                return false;
            }
            IntValue = bParsed ? 1 : 0;
            break;
        }
        case EType::String:
            StringValue = Value;
            break;
        }
        // Swaps in the new rank and keeps the other flag bits. Later writes are measured against
        // this rank.
        Flags = (Flags & ~static_cast<uint32>(ECVF_SetByMask)) | (SetBy & ECVF_SetByMask);
        return true;
    }

private:
    // A read-only variable refuses every rank but Constructor. Otherwise a write passes if its
    // rank is at least the current one, so among equals the latest wins. The error text includes
    // the value that stays.
    bool CheckWrite(EConsoleVariableFlags SetBy, std::u16string& Error) const
    {
        const uint32 NewRank = SetBy & ECVF_SetByMask;
        const uint32 CurrentRank = Flags & ECVF_SetByMask;
        if ((Flags & ECVF_ReadOnly) && NewRank != ECVF_SetByConstructor)
        {
            Error = u"Console variable '" + Name + u"' is read only; the write by " + SetByName(NewRank) +
                    u" was refused, the value stays " + ValueText();
            return false;
        }
        if (NewRank < CurrentRank)
        {
            Error = std::u16string(u"Setting the console variable '") + Name + u"' by " + SetByName(NewRank) +
                    u" was ignored as it ranks below the previous setting by " + SetByName(CurrentRank) +
                    u"; the value stays " + ValueText();
            return false;
        }
        return true;
    }

    std::u16string Name;
    std::u16string Help;
    EType Type;
    uint32 Flags;
    int32 IntValue = 0;
    float FloatValue = 0.0f;
    std::u16string StringValue;
};

// Rejects spaces, control characters, double quotes and DEL, since ProcessUserConsoleInput takes a
// name as the first token of a typed line. Other characters pass, non-ASCII ones included.
bool IsValidName(std::u16string_view Name)
{
    if (Name.empty())
    {
        return false;
    }
    for (const char16_t Character : Name)
    {
        if (Character <= u' ' || Character == u'"' || Character == 0x7F)
        {
            return false;
        }
    }
    return true;
}

class FConsoleManager final : public IConsoleManager
{
public:
    // The manager owns the returned variable; the pointer holds until the variable is
    // unregistered. A null result means the name was invalid.
    IConsoleVariable* RegisterConsoleVariable(const TCHAR* Name, int32 DefaultValue, const TCHAR* Help,
                                              uint32 Flags) override
    {
        FConsoleVariable* Variable = Add(Name, FConsoleVariable::EType::Int, Help, Flags);
        // For a name already taken, Add returns the existing variable, whose value must survive,
        // so the default and the pending value apply only to a new one. The default goes in first,
        // or it would overwrite the pending value.
        if (Variable && bJustAdded)
        {
            Variable->InitInt(DefaultValue);
            ApplyPending(*Variable);
        }
        return Variable;
    }

    IConsoleVariable* RegisterConsoleVariable(const TCHAR* Name, float DefaultValue, const TCHAR* Help,
                                              uint32 Flags) override
    {
        FConsoleVariable* Variable = Add(Name, FConsoleVariable::EType::Float, Help, Flags);
        if (Variable && bJustAdded)
        {
            // Set refuses infinite and NaN values; a default of that kind is replaced by 0, which
            // keeps the same rule.
            Variable->InitFloat(std::isfinite(DefaultValue) ? DefaultValue : 0.0f);
            ApplyPending(*Variable);
        }
        return Variable;
    }

    IConsoleVariable* RegisterConsoleVariable(const TCHAR* Name, bool DefaultValue, const TCHAR* Help,
                                              uint32 Flags) override
    {
        FConsoleVariable* Variable = Add(Name, FConsoleVariable::EType::Bool, Help, Flags);
        if (Variable && bJustAdded)
        {
            Variable->InitInt(DefaultValue ? 1 : 0);
            ApplyPending(*Variable);
        }
        return Variable;
    }

    IConsoleVariable* RegisterConsoleVariable(const TCHAR* Name, const FString& DefaultValue, const TCHAR* Help,
                                              uint32 Flags) override
    {
        FConsoleVariable* Variable = Add(Name, FConsoleVariable::EType::String, Help, Flags);
        if (Variable && bJustAdded)
        {
            Variable->InitString(DefaultValue.GetStdString());
            ApplyPending(*Variable);
        }
        return Variable;
    }

    IConsoleVariable* FindConsoleVariable(const TCHAR* Name) const override
    {
        const auto Found = Variables.find(LowerKey(ToView(Name)));
        return Found == Variables.end() ? nullptr : Found->second.get();
    }

    // Erasing the entry destroys the variable, so pointers obtained earlier must not be used
    // afterwards.
    bool UnregisterConsoleObject(const TCHAR* Name) override { return Variables.erase(LowerKey(ToView(Name))) > 0; }

    // Variable has to be alive, because its name is read to find the entry. The comparison makes
    // sure that this very object is registered under that name before it is removed.
    bool UnregisterConsoleObject(IConsoleVariable* Variable) override
    {
        return Variable && FindConsoleVariable(Variable->GetName()) == Variable &&
               UnregisterConsoleObject(Variable->GetName());
    }

    // Without a registered variable the value is kept as text, and its type is not checked until
    // registration. In that case true means that the name was valid; a value ranked below the one
    // already waiting is dropped.
    bool SetConsoleVariableByName(const TCHAR* Name, const TCHAR* Value, EConsoleVariableFlags SetBy) override
    {
        if (IConsoleVariable* Variable = FindConsoleVariable(Name))
        {
            return Variable->Set(Value, SetBy);
        }
        if (!IsValidName(ToView(Name)))
        {
            UE_LOG(LogConsoleManager, Warning, TEXT("'%s' is no valid console variable name"),
                   std::u16string(ToView(Name)).c_str());
            return false;
        }
        // A missing entry is created here with the Constructor rank. On equal ranks the later
        // value replaces the earlier one.
        FPending& Entry = Pending[LowerKey(ToView(Name))];
        if ((SetBy & ECVF_SetByMask) >= (Entry.SetBy & ECVF_SetByMask))
        {
            Entry.Value.assign(ToView(Value));
            Entry.SetBy = SetBy;
        }
        return true;
    }

    // False means that the line names no known variable. A refused value still returns true,
    // because the line was meant for this variable and the reason has been written to Ar.
    bool ProcessUserConsoleInput(const TCHAR* Input, FOutputDevice& Ar, UWorld* /*InWorld*/) override
    {
        const TCHAR* Cursor = Input;
        FString NameWord;
        if (!FParse::Token(Cursor, NameWord, false))
        {
            return false;
        }
        // The cast holds because Add, the one place that fills Variables, creates only
        // FConsoleVariable objects.
        FConsoleVariable* Variable = static_cast<FConsoleVariable*>(FindConsoleVariable(*NameWord));
        if (!Variable)
        {
            return false;
        }
        const std::u16string Name = Variable->GetName();
        std::u16string_view Rest = ToView(Cursor);
        // Trimming both ends makes a name followed only by blanks a query, and lets the quote test
        // below see the real first and last characters.
        while (!Rest.empty() && (Rest.front() == u' ' || Rest.front() == u'\t'))
        {
            Rest.remove_prefix(1);
        }
        while (!Rest.empty() &&
               (Rest.back() == u' ' || Rest.back() == u'\t' || Rest.back() == u'\r' || Rest.back() == u'\n'))
        {
            Rest.remove_suffix(1);
        }
        if (Rest.empty())
        {
            const std::u16string Line =
                Name + u" = \"" + Variable->ValueText() + u"\"      LastSetBy: " + SetByName(Variable->GetFlags());
            Ar.Log(Line.c_str());
            return true;
        }
        if (Rest == u"?")
        {
            const std::u16string Line = Name + u": " + Variable->GetHelp();
            Ar.Log(Line.c_str());
            return true;
        }
        std::u16string Value(Rest);
        // Removes one pair of quotes, so a value can keep its outer spaces, and a pair with
        // nothing inside sets a String to empty text.
        if (Value.size() >= 2 && Value.front() == u'"' && Value.back() == u'"')
        {
            Value = Value.substr(1, Value.size() - 2);
        }
        std::u16string Error;
        if (!Variable->SetText(Value, ECVF_SetByConsole, Error))
        {
            Ar.Log(Error.c_str());
            return true;
        }
        // Reads the value back rather than echoing the input, so typing 1 for a Bool is answered
        // with "true".
        const std::u16string Line = Name + u" = \"" + Variable->ValueText() + u"\"";
        Ar.Log(Line.c_str());
        return true;
    }

private:
    // A value waiting for its variable, along with the rank it was set by.
    struct FPending
    {
        std::u16string Value;
        EConsoleVariableFlags SetBy = ECVF_SetByConstructor;
    };

    // Creates the variable with no default; the Register overloads fill that in when bJustAdded is
    // true. The flag is cleared first so that the early returns for a bad or taken name leave it
    // false.
    FConsoleVariable* Add(const TCHAR* Name, FConsoleVariable::EType Type, const TCHAR* Help, uint32 Flags)
    {
        bJustAdded = false;
        const std::u16string_view NameView = ToView(Name);
        if (!IsValidName(NameView))
        {
            UE_LOG(LogConsoleManager, Error, TEXT("'%s' is no valid console variable name"),
                   std::u16string(NameView).c_str());
            return nullptr;
        }
        const std::u16string Key = LowerKey(NameView);
        const auto Found = Variables.find(Key);
        if (Found != Variables.end())
        {
            // The existing variable is returned even if it was registered with another type, so
            // callers share one object per name.
            UE_LOG(LogConsoleManager, Error,
                   TEXT("Console variable '%s' is already registered; the first registration stays"),
                   std::u16string(NameView).c_str());
            return Found->second.get();
        }
        auto Variable =
            std::make_unique<FConsoleVariable>(std::u16string(NameView), Type, std::u16string(ToView(Help)), Flags);
        FConsoleVariable* Result = Variable.get();
        Variables.emplace(Key, std::move(Variable));
        bJustAdded = true;
        return Result;
    }

    // Goes through the ordinary Set, so rank, read-only and parsing rules hold, and a refusal is
    // logged while the default stays.
    void ApplyPending(FConsoleVariable& Variable)
    {
        const auto Found = Pending.find(LowerKey(ToView(Variable.GetName())));
        if (Found == Pending.end())
        {
            return;
        }
        // Copied because erasing the entry invalidates Found. The entry is removed whether or not
        // Set accepts it, so it is applied once at most.
        const FPending Entry = Found->second;
        Pending.erase(Found);
        Variable.Set(Entry.Value.c_str(), Entry.SetBy);
    }

    // Each variable has its own allocation, so its address stays the same while others come and
    // go.
    std::map<std::u16string, std::unique_ptr<FConsoleVariable>> Variables;
    std::map<std::u16string, FPending> Pending;
    // Tells the Register overloads whether the latest Add call made a new variable or returned an
    // existing one.
    bool bJustAdded = false;
};
} // namespace

// The instance is built on the first call, so registrations that run during static initialisation
// find it ready, whatever the order of the source files.
IConsoleManager& IConsoleManager::Get()
{
    static FConsoleManager Instance;
    return Instance;
}
