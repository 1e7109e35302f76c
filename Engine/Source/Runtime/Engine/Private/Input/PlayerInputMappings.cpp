/*
 * Turns the text mappings of the input config into typed key bindings and keeps them in two lists,
 * one for actions and one for axes. A line goes through the struct text parser, then a check of
 * its field names, then the readers for its fields; the first failure ends that line with a
 * reason. Loading empties both lists, skips and counts the bad lines, and adds the good ones
 * through AddActionMapping and AddAxisMapping. Those drop duplicates, and the lookups by name scan
 * the lists and return copies.
 */
#include "GameFramework/PlayerInput.h"

#include "Misc/ConfigCacheIni.h"
#include "Misc/Parse.h"
#include "Player/PlayerLog.h"

const TCHAR* const UPlayerInput::InputSettingsSection = TEXT("/Script/Engine.InputSettings");

namespace
{

// Field names match whatever their case, so "bshift" is taken for "bShift".
bool SameField(const FString& Key, const TCHAR* Name)
{
    return Key.Equals(FString(Name), ESearchCase::IgnoreCase);
}

// The fields a mapping may have, each at most once; OutError names the first that is not one of them.
bool CheckFields(const TArray<FStructTextField>& Fields, std::initializer_list<const TCHAR*> Allowed, FString& OutError)
{
    for (int32 Index = 0; Index < Fields.Num(); ++Index)
    {
        const FStructTextField& Field = Fields[Index];
        bool bKnown = false;
        for (const TCHAR* Name : Allowed)
        {
            bKnown = bKnown || SameField(Field.Key, Name);
        }
        if (!bKnown)
        {
            OutError = FString::Printf(TEXT("unknown field '%s'"), *Field.Key);
            return false;
        }
        // Looks only at the fields before this one, so the error comes at the second occurrence:
        // in "(Key=A,key=B)" index 1 matches index 0 and the message names 'key'.
        for (int32 Earlier = 0; Earlier < Index; ++Earlier)
        {
            if (Fields[Earlier].Key.Equals(Field.Key, ESearchCase::IgnoreCase))
            {
                OutError = FString::Printf(TEXT("field '%s' is given twice"), *Field.Key);
                return false;
            }
        }
    }
    return true;
}

// A missing field and a blank one fail alike, since both leave Text empty after trimming. OutName
// is written only on success.
bool ReadName(const TArray<FStructTextField>& Fields, const TCHAR* FieldName, FName& OutName, FString& OutError)
{
    const FStructTextField* Field = FStructTextParser::FindField(Fields, FieldName);
    const FString Text = Field ? Field->Value.TrimStartAndEnd() : FString();
    if (Text.IsEmpty())
    {
        OutError = FString::Printf(TEXT("no %s"), FieldName);
        return false;
    }
    OutName = FName(*Text);
    return true;
}

bool ReadKey(const TArray<FStructTextField>& Fields, FKey& OutKey, FString& OutError)
{
    const FStructTextField* Field = FStructTextParser::FindField(Fields, TEXT("Key"));
    const FString Text = Field ? Field->Value.TrimStartAndEnd() : FString();
    if (Text.IsEmpty())
    {
        OutError = FString(TEXT("no Key"));
        return false;
    }
    // FNAME_Find looks the name up without adding it to the global name table, so mistyped keys in
    // a config leave no entries behind.
    if (!EKeys::FindKey(FName(*Text, FNAME_Find), OutKey))
    {
        OutError = FString::Printf(TEXT("unknown key '%s'"), *Text);
        return false;
    }
    return true;
}

// An absent flag is a success and leaves OutFlag as the caller set it, so the mapping's default
// stands; only a value that is present but unreadable fails.
bool ReadFlag(const TArray<FStructTextField>& Fields, const TCHAR* FieldName, bool& OutFlag, FString& OutError)
{
    const FStructTextField* Field = FStructTextParser::FindField(Fields, FieldName);
    if (!Field)
    {
        return true;
    }
    if (!FParse::Boolean(*Field->Value, OutFlag))
    {
        OutError = FString::Printf(TEXT("%s is not True or False: '%s'"), FieldName, *Field->Value);
        return false;
    }
    return true;
}

} // namespace

bool UPlayerInput::ParseActionMapping(const FString& Text, FInputActionKeyMapping& OutMapping, FString& OutError)
{
    TArray<FStructTextField> Fields;
    if (!FStructTextParser::Parse(Text, Fields, OutError))
    {
        return false;
    }
    // Filled as a local, so OutMapping stays untouched when a field fails.
    FInputActionKeyMapping Mapping;
    // CheckFields runs first so that the readers meet a field at most once. The || chain stops at
    // the first failure, so OutError keeps that reason and no later reader overwrites it.
    if (!CheckFields(Fields,
                     {TEXT("ActionName"), TEXT("Key"), TEXT("bShift"), TEXT("bCtrl"), TEXT("bAlt"), TEXT("bCmd")},
                     OutError) ||
        !ReadName(Fields, TEXT("ActionName"), Mapping.ActionName, OutError) ||
        !ReadKey(Fields, Mapping.Key, OutError) || !ReadFlag(Fields, TEXT("bShift"), Mapping.bShift, OutError) ||
        !ReadFlag(Fields, TEXT("bCtrl"), Mapping.bCtrl, OutError) ||
        !ReadFlag(Fields, TEXT("bAlt"), Mapping.bAlt, OutError) ||
        !ReadFlag(Fields, TEXT("bCmd"), Mapping.bCmd, OutError))
    {
        return false;
    }
    OutMapping = Mapping;
    return true;
}

bool UPlayerInput::ParseAxisMapping(const FString& Text, FInputAxisKeyMapping& OutMapping, FString& OutError)
{
    TArray<FStructTextField> Fields;
    if (!FStructTextParser::Parse(Text, Fields, OutError))
    {
        return false;
    }
    FInputAxisKeyMapping Mapping;
    if (!CheckFields(Fields, {TEXT("AxisName"), TEXT("Key"), TEXT("Scale")}, OutError) ||
        !ReadName(Fields, TEXT("AxisName"), Mapping.AxisName, OutError) || !ReadKey(Fields, Mapping.Key, OutError))
    {
        return false;
    }
    // Scale may be left out; the mapping then keeps the struct's own default.
    if (const FStructTextField* Scale = FStructTextParser::FindField(Fields, TEXT("Scale")))
    {
        if (!FParse::Number(*Scale->Value.TrimStartAndEnd(), Mapping.Scale))
        {
            OutError = FString::Printf(TEXT("Scale is not a finite number: '%s'"), *Scale->Value);
            return false;
        }
    }
    OutMapping = Mapping;
    return true;
}

// With no config system or no input file loaded, the old mappings are still dropped and 0 is
// returned. A result of 0 therefore means that no line was bad, not that something was loaded.
int32 UPlayerInput::LoadMappingsFromConfig(TArray<FString>* OutErrors)
{
    const FConfigFile* Config = GConfig ? GConfig->FindConfigFile(GInputIni) : nullptr;
    if (!Config)
    {
        ClearMappings();
        return 0;
    }
    return LoadMappings(*Config, OutErrors);
}

int32 UPlayerInput::LoadMappings(const FConfigFile& Config, TArray<FString>* OutErrors)
{
    ClearMappings();
    const FConfigSection* Section = Config.FindSection(FString(InputSettingsSection));
    if (!Section)
    {
        return 0;
    }
    int32 NumBad = 0;
    // A bad line is counted and logged whether or not the caller passed OutErrors; the pointer
    // only decides if the same text is also handed back.
    auto Report = [&NumBad, OutErrors](const TCHAR* Key, const FString& Value, const FString& Reason)
    {
        ++NumBad;
        const FString Line =
            FString::Printf(TEXT("[%s] %s=%s: %s; the mapping is skipped"), InputSettingsSection, Key, *Value, *Reason);
        UE_LOG(LogPlayerInput, Warning, TEXT("%s"), *Line);
        if (OutErrors)
        {
            OutErrors->Add(Line);
        }
    };

    TArray<FString> Values;
    Section->MultiFind(FString(TEXT("ActionMappings")), Values);
    for (const FString& Value : Values)
    {
        FInputActionKeyMapping Mapping;
        FString Error;
        if (ParseActionMapping(Value, Mapping, Error))
        {
            AddActionMapping(Mapping);
        }
        else
        {
            Report(TEXT("ActionMappings"), Value, Error);
        }
    }
    // Both passes share this array, so action lines left in it could reach ParseAxisMapping and be
    // reported as bad axis lines.
    Values.Reset();
    Section->MultiFind(FString(TEXT("AxisMappings")), Values);
    for (const FString& Value : Values)
    {
        FInputAxisKeyMapping Mapping;
        FString Error;
        if (ParseAxisMapping(Value, Mapping, Error))
        {
            AddAxisMapping(Mapping);
        }
        else
        {
            Report(TEXT("AxisMappings"), Value, Error);
        }
    }
    return NumBad;
}

// An equal mapping is dropped silently, so a repeated config line neither binds twice nor counts
// as bad.
void UPlayerInput::AddActionMapping(const FInputActionKeyMapping& KeyMapping)
{
    ActionMappings.AddUnique(KeyMapping);
}

void UPlayerInput::RemoveActionMapping(const FInputActionKeyMapping& KeyMapping)
{
    ActionMappings.Remove(KeyMapping);
}

void UPlayerInput::AddAxisMapping(const FInputAxisKeyMapping& KeyMapping)
{
    AxisMappings.AddUnique(KeyMapping);
}

void UPlayerInput::RemoveAxisMapping(const FInputAxisKeyMapping& KeyMapping)
{
    AxisMappings.Remove(KeyMapping);
}

void UPlayerInput::ClearMappings()
{
    ActionMappings.Reset();
    AxisMappings.Reset();
}

// Returns copies in list order, or an empty array when no mapping has the name, so the result
// stays valid if the mappings change afterwards.
TArray<FInputActionKeyMapping> UPlayerInput::GetKeysForAction(const FName ActionName) const
{
    TArray<FInputActionKeyMapping> Result;
    for (const FInputActionKeyMapping& Mapping : ActionMappings)
    {
        if (Mapping.ActionName == ActionName)
        {
            Result.Add(Mapping);
        }
    }
    return Result;
}

TArray<FInputAxisKeyMapping> UPlayerInput::GetKeysForAxis(const FName AxisName) const
{
    TArray<FInputAxisKeyMapping> Result;
    for (const FInputAxisKeyMapping& Mapping : AxisMappings)
    {
        if (Mapping.AxisName == AxisName)
        {
            Result.Add(Mapping);
        }
    }
    return Result;
}
