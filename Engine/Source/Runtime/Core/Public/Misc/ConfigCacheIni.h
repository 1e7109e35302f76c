// The configuration: layered INI files per family (Engine, Game, Input), the INI parser that map
// files share, and the parser for struct values such as (ActionName="Jump",Key=SpaceBar).
#pragma once

#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "HAL/Platform.h"

// A problem found in a text, tied to its source and line (1-based).
struct FConfigError
{
    FString SourceName;
    int32 Line = 0;
    FString Message;

    // "<file>:<line>: <message>"
    FString ToString() const;
};

// What a line does to the values of its key when layered over earlier text.
enum class EConfigLineOp : uint8
{
    // Key=Value: replaces every value the key had.
    Set,
    // +Key=Value: adds the value unless the key already has it.
    Add,
    // .Key=Value: adds the value even when the key already has it.
    AddDuplicate,
    // -Key=Value: removes that value.
    Remove,
    // !Key or !Key=...: removes every value.
    Clear,
};

struct FIniEntry
{
    EConfigLineOp Op = EConfigLineOp::Set;
    FString Key;
    // The rest of the line after "=", trimmed; a quoted value without its quotes and escapes.
    FString Value;
    int32 Line = 0;
};

struct FIniSection
{
    FString Name;
    int32 Line = 0;
    TArray<FIniEntry> Entries;
};

// Reads the INI form: [Section] headers, Key=Value lines with their +, ., - and ! forms, and ; or #
// comment lines. Sections come back in file order, a name that repeats as often as it appears, so
// a map file can list one section per placed thing.
class FIniParser
{
public:
    // A bad line is reported and skipped; after a bad section header, the lines up to the next
    // header are skipped with it. Never fails as a whole.
    static TArray<FIniSection> Parse(const FString& Text, const FString& SourceName, TArray<FConfigError>& OutErrors);
};

struct FConfigKeyValue
{
    FString Key;
    FString Value;
};

// One section's entries in order; keys compare without regard to case, values exactly.
class FConfigSection
{
public:
    // The first value of the key, or null.
    const FString* Find(const FString& Key) const;
    void MultiFind(const FString& Key, TArray<FString>& OutValues) const;
    void Apply(EConfigLineOp Op, const FString& Key, const FString& Value);
    const TArray<FConfigKeyValue>& GetEntries() const { return Entries; }
    int32 Num() const { return Entries.Num(); }

private:
    TArray<FConfigKeyValue> Entries;
};

// The merged settings of one family or INI text; each text combined in is a layer over the earlier.
class FConfigFile
{
public:
    // Returns false when the text had errors; its good lines are applied all the same.
    bool CombineFromText(const FString& Text, const FString& SourceName, TArray<FConfigError>* OutErrors = nullptr);
    // A missing file is no error: it adds nothing and returns false with no error listed.
    bool CombineFromFile(const FString& Filename, TArray<FConfigError>* OutErrors = nullptr);
    void CombineSections(const TArray<FIniSection>& Sections);

    const FConfigSection* FindSection(const FString& Name) const;
    FConfigSection& FindOrAddSection(const FString& Name);
    TArray<FString> GetSectionNames() const;

private:
    struct FNamedSection
    {
        FString Name;
        FConfigSection Section;
    };
    TArray<FNamedSection> Sections;
};

// A struct value's field; a nested struct or list stays as its text, parentheses included.
struct FStructTextField
{
    FString Key;
    FString Value;
    bool bQuoted = false;
};

// The engine's text form of struct values: (Key=Value,Key2="quoted, text",Nested=(A=1)).
class FStructTextParser
{
public:
    // On failure OutError says where and what ("at character 12: ..."), and OutFields is emptied.
    static bool Parse(const FString& Text, TArray<FStructTextField>& OutFields, FString& OutError);
    // A parenthesised list of values: (A,"b, c",(X=1)).
    static bool ParseList(const FString& Text, TArray<FString>& OutElements, FString& OutError);
    // The first field of that name, compared without regard to case, or null.
    static const FStructTextField* FindField(const TArray<FStructTextField>& Fields, const TCHAR* Key);
};

// The configuration of the running program, by family. Family names ("Engine", "Game", "Input", as
// in GEngineIni and friends) compare without regard to case.
class FConfigCacheIni
{
public:
    // Replaces GConfig with a fresh cache that has loaded every family from the project's folders
    // (FPaths must be settled first) and applied the Engine family's [ConsoleVariables].
    static void InitializeConfigSystem();
    static void ShutdownConfigSystem();

    // Layers Config/Default<Family>.ini, then Saved/Config/<Family>.ini over the family. Problems
    // are logged as "<file>:<line>: <message>" and, when asked for, handed back.
    void LoadFamily(const FString& Family, TArray<FString>* OutErrors = nullptr);
    // Layers one more text over the family; false when it had errors (good lines still apply).
    bool LoadFromText(const FString& Family, const FString& Text, const FString& SourceName,
                      TArray<FString>* OutErrors = nullptr);

    FConfigFile* FindConfigFile(const FString& Family);
    const FConfigFile* FindConfigFile(const FString& Family) const;

    // The getters return false, leaving Value alone, when the key is missing or its text is not of
    // the asked type (the latter is logged).
    bool GetString(const TCHAR* Section, const TCHAR* Key, FString& Value, const FString& Family) const;
    bool GetInt(const TCHAR* Section, const TCHAR* Key, int32& Value, const FString& Family) const;
    bool GetFloat(const TCHAR* Section, const TCHAR* Key, float& Value, const FString& Family) const;
    bool GetBool(const TCHAR* Section, const TCHAR* Key, bool& Value, const FString& Family) const;
    int32 GetArray(const TCHAR* Section, const TCHAR* Key, TArray<FString>& OutArray, const FString& Family) const;
    bool GetSection(const TCHAR* Section, TArray<FConfigKeyValue>& Result, const FString& Family) const;
    // As the engine gives it: one "Key=Value" text per entry.
    bool GetSection(const TCHAR* Section, TArray<FString>& Result, const FString& Family) const;
    bool DoesSectionExist(const TCHAR* Section, const FString& Family) const;

    // In memory only; replaces every value the key had.
    void SetString(const TCHAR* Section, const TCHAR* Key, const TCHAR* Value, const FString& Family);
    void SetInt(const TCHAR* Section, const TCHAR* Key, int32 Value, const FString& Family);
    void SetFloat(const TCHAR* Section, const TCHAR* Key, float Value, const FString& Family);
    void SetBool(const TCHAR* Section, const TCHAR* Key, bool Value, const FString& Family);

private:
    const FString* FindValue(const TCHAR* Section, const TCHAR* Key, const FString& Family) const;
    FConfigFile& FindOrAddConfigFile(const FString& Family);
    void ApplyConsoleVariables(const TArray<FIniSection>& Sections);

    struct FFamily
    {
        FString Name;
        FConfigFile File;
    };
    TArray<FFamily> Families;
};

extern FConfigCacheIni* GConfig;
extern FString GEngineIni;
extern FString GGameIni;
extern FString GInputIni;
