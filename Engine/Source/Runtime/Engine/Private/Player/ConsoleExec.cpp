/*
 * Runs a typed console line as a call to an exec function on an object, using reflection. The
 * first word names the function; the following words are converted by ImportWord, one parameter at
 * a time, into a parameter buffer. ProcessEvent is reached only when the whole line has been read
 * without error, so a bad line has no partial effect. NotFound means the target has no such
 * command, BadArguments that it has one but the words did not fit. FConsoleOutput collects output
 * lines into one text.
 */
#include "Player/ConsoleExec.h"

#include "Misc/Parse.h"
#include "Player/PlayerLog.h"
#include "UObject/Class.h"
#include "UObject/ContentClass.h"
#include "UObject/UnrealType.h"

namespace
{

// Stops at the end of the string too, as the terminator is neither a space nor a tab, and returns
// a pointer into the same text.
const TCHAR* SkipBlanks(const TCHAR* Str)
{
    while (*Str == TEXT(' ') || *Str == TEXT('\t'))
    {
        ++Str;
    }
    return Str;
}

// Writes Word into the parameter; false when it is not a value of the parameter's type.
bool ImportWord(const UProperty* Property, void* Value, const FString& Word, UObject* Target)
{
    const TCHAR* const Text = *Word;
    if (Property->IsA<UIntProperty>())
    {
        return FParse::Number(Text, *static_cast<int32*>(Value));
    }
    if (Property->IsA<UInt64Property>())
    {
        return FParse::Number(Text, *static_cast<int64*>(Value));
    }
    if (Property->IsA<UUInt32Property>())
    {
        return FParse::Number(Text, *static_cast<uint32*>(Value));
    }
    if (Property->IsA<UFloatProperty>())
    {
        return FParse::Number(Text, *static_cast<float*>(Value));
    }
    if (Property->IsA<UDoubleProperty>())
    {
        return FParse::Number(Text, *static_cast<double*>(Value));
    }
    if (Property->IsA<UBoolProperty>())
    {
        return FParse::Boolean(Text, *static_cast<bool*>(Value));
    }
    if (Property->IsA<UStrProperty>())
    {
        *static_cast<FString*>(Value) = Word;
        return true;
    }
    if (Property->IsA<UNameProperty>())
    {
        *static_cast<FName*>(Value) = FName(*Word);
        return true;
    }
    if (const UByteProperty* ByteProperty = Cast<UByteProperty>(Property))
    {
        if (!ByteProperty->Enum)
        {
            // Read as a wider number first, so that 256 or -1 is refused rather than wrapping to 0
            // or 255. A byte with an enum skips this and goes on to ImportText.
            int32 Number = 0;
            if (!FParse::Number(Text, Number) || Number < 0 || Number > 255)
            {
                return false;
            }
            *static_cast<uint8*>(Value) = static_cast<uint8>(Number);
            return true;
        }
    }
    if (Property->IsA<UObjectPropertyBase>())
    {
        // Objects are not named on the console: a typed path could reach any object of the program.
        return false;
    }
    // ImportText returns null when it cannot read the text, which becomes false here.
    return Property->ImportText(Text, Value, 0, Target);
}

} // namespace

EConsoleExecResult CallExecFunctionByName(UObject* Target, const FString& Command, FOutputDevice& Ar)
{
    if (!IsValid(Target))
    {
        return EConsoleExecResult::NotFound;
    }
    // A cursor into Command's own buffer; each token read moves it forward, and what remains is
    // the unread part of the line.
    const TCHAR* Str = *Command;
    FString FunctionName;
    if (!FParse::Token(Str, FunctionName, false))
    {
        return EConsoleExecResult::NotFound;
    }
    // Looked up without adding the word to the name table: typed text must not grow it.
    const FName Name(*FunctionName, FNAME_Find);
    UFunction* const Function = Name.IsNone() ? nullptr : Target->FindFunction(Name);
    // A function that exists but is not marked exec is reported just like a missing one, so the
    // console cannot call it.
    if (!Function || !Function->HasAnyFunctionFlags(FUNC_Exec))
    {
        return EConsoleExecResult::NotFound;
    }

    TArray<UProperty*> Parameters;
    for (UProperty* Property : Function->GetProperties())
    {
        // The property list can hold local variables as well, and the return value is not
        // something to type, so both are left out.
        if (Property->HasAnyPropertyFlags(CPF_Parm) && !Property->HasAnyPropertyFlags(CPF_ReturnParm))
        {
            Parameters.Add(Property);
        }
    }
    // An override made by content declares no parameters of its own; the declaring function has them.
    if (Parameters.IsEmpty())
    {
        // Climbs only until some ancestor supplies parameters. A command that truly has none ends
        // with an empty list.
        for (UFunction* Super = Function->GetSuperFunction(); Super && Parameters.IsEmpty();
             Super = Super->GetSuperFunction())
        {
            for (UProperty* Property : Super->GetProperties())
            {
                if (Property->HasAnyPropertyFlags(CPF_Parm) && !Property->HasAnyPropertyFlags(CPF_ReturnParm))
                {
                    Parameters.Add(Property);
                }
            }
        }
    }

    FParmsOnScope Parms(Function);
    // Reports to the log and to the console that asked, then returns BadArguments, so each error
    // below can return this call directly.
    auto Fail = [&](const FString& Reason)
    {
        const FString Line = FString::Printf(TEXT("%s: %s; the command did not run"), *Function->GetName(), *Reason);
        UE_LOG(LogPlayerController, Warning, TEXT("%s"), *Line);
        Ar.Log(ELogVerbosity::Error, Line);
        return EConsoleExecResult::BadArguments;
    };

    for (int32 Index = 0; Index < Parameters.Num(); ++Index)
    {
        UProperty* const Property = Parameters[Index];
        void* const Value = Property->ContainerPtrToValuePtr(Parms.GetParms());
        Str = SkipBlanks(Str);
        if (*Str == 0)
        {
            // Too few words is not an error: the remaining parameters keep the values the buffer
            // was created with.
            break;
        }
        FString Word;
        // For a command taking a number and then a text, typing 3 hello big world after its name
        // gives 3 and "hello big world". A text parameter that is not last takes a single token.
        if (Index == Parameters.Num() - 1 && Property->IsA<UStrProperty>())
        {
            // The last text takes the rest of the line, so it may hold blanks and commas.
            Word = FString(Str).TrimStartAndEnd().TrimQuotes();
            // Moves the cursor to the end, so the check for leftover arguments finds nothing.
            Str += FCString::Strlen(Str);
        }
        else if (!FParse::Token(Str, Word, false))
        {
            return Fail(FString::Printf(TEXT("parameter '%s' has an unclosed quote"), *Property->GetName()));
        }
        if (!ImportWord(Property, Value, Word, Target))
        {
            return Fail(FString::Printf(TEXT("'%s' is not a value for parameter '%s' (%s)"), *Word,
                                        *Property->GetName(), *Property->GetCPPType()));
        }
    }
    // Anything left once the parameters are filled is refused: a command with one number, given 3
    // 4, fails and names 4.
    if (*SkipBlanks(Str) != 0)
    {
        return Fail(FString::Printf(TEXT("too many arguments: '%s'"), SkipBlanks(Str)));
    }

    Target->ProcessEvent(Function, Parms.GetParms());
    return EConsoleExecResult::Ran;
}

void FConsoleOutput::Serialize(const TCHAR* InText, ELogVerbosity::Type Verbosity, const FName& Category)
{
    (void)Verbosity;
    (void)Category;
    // The line break goes before each addition once there is text, so the result does not start
    // with one and none is added after the last line.
    if (!Text.IsEmpty())
    {
        Text += TEXT("\n");
    }
    Text += InText;
}
