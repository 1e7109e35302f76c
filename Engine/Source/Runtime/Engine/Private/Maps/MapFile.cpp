/*
 * Reads the text of a map file into boxes, player starts and an optional game mode path, or
 * refuses it as a whole. The text is checked for length and NUL characters, split into ini
 * sections, and each section is read by its kind through a reader that ties the source name to the
 * caller's error list. Problems inside sections are recorded and reading goes on, so one pass can
 * report several with their lines. The output map is written only if the parse added no error.
 * Nothing here touches a world or looks up a class; that is left to the loading code.
 */
#include "Engine/MapFile.h"

#include "Misc/CString.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/Paths.h"

namespace
{
// Only ASCII letters and digits pass, and neither '.' nor a slash does, so a name built from these
// characters stays a single path component in GetMapFilePath.
bool IsNameChar(TCHAR Char)
{
    return (Char >= TCHAR('a') && Char <= TCHAR('z')) || (Char >= TCHAR('A') && Char <= TCHAR('Z')) ||
           (Char >= TCHAR('0') && Char <= TCHAR('9')) || Char == TCHAR('_') || Char == TCHAR('-');
}

bool IsValidObjectName(const FString& Name)
{
    if (Name.IsEmpty() || Name.Len() > 64)
    {
        return false;
    }
    for (int32 Index = 0; Index < Name.Len(); ++Index)
    {
        if (!IsNameChar(Name[Index]))
        {
            return false;
        }
    }
    return true;
}

// A whole, finite number within the map's bounds; nothing else may follow it.
bool ParseNumber(const FString& Text, float Limit, float& OutValue)
{
    const FString Trimmed = Text.TrimStartAndEnd();
    if (Trimmed.IsEmpty())
    {
        return false;
    }
    // Strtod by itself would accept "inf", "nan" and hexadecimal such as "0x10". This filter lets
    // through only the characters of decimal numbers, so "1.5e2" goes on and becomes 150.
    for (int32 Index = 0; Index < Trimmed.Len(); ++Index)
    {
        const TCHAR Char = Trimmed[Index];
        const bool bAllowed = (Char >= TCHAR('0') && Char <= TCHAR('9')) || Char == TCHAR('.') || Char == TCHAR('-') ||
                              Char == TCHAR('+') || Char == TCHAR('e') || Char == TCHAR('E');
        if (!bAllowed)
        {
            return false;
        }
    }
    const TCHAR* End = nullptr;
    const double Value = FCString::Strtod(*Trimmed, &End);
    // The filter still admits texts that are no number: "1-2" stops at the '-', and "e5" converts
    // nothing and leaves End at the start. The range test is a negated one so that NaN would fail
    // it too; "1e999" overflows to infinity and fails it as well.
    if (!End || *End != TCHAR('\0') || End == *Trimmed || !(Value >= -Limit && Value <= Limit))
    {
        return false;
    }
    OutValue = static_cast<float>(Value);
    return true;
}

// "(X=1,Y=2,Z=3)" with all three fields, each once; with NameA/B/C for rotators.
bool ParseTriple(const FString& Text, const TCHAR* const (&Names)[3], float Limit, float (&OutValues)[3],
                 FString& OutProblem)
{
    TArray<FStructTextField> Fields;
    FString Error;
    if (!FStructTextParser::Parse(Text, Fields, Error))
    {
        OutProblem = Error;
        return false;
    }
    // Fields may come in any order, because a value goes to the index of its name: "(Z=3,X=1,Y=2)"
    // fills OutValues with 1, 2, 3. A failure can leave OutValues partly written, so the callers
    // pass a scratch array.
    bool bSeen[3] = {false, false, false};
    for (const FStructTextField& Field : Fields)
    {
        int32 Which = -1;
        for (int32 Index = 0; Index < 3; ++Index)
        {
            if (Field.Key.Equals(FString(Names[Index]), ESearchCase::IgnoreCase))
            {
                Which = Index;
            }
        }
        if (Which < 0)
        {
            OutProblem = FString::Printf(TEXT("unknown field \"%s\""), *Field.Key);
            return false;
        }
        if (bSeen[Which])
        {
            OutProblem = FString::Printf(TEXT("field %s is given twice"), Names[Which]);
            return false;
        }
        // A quoted value is refused even if it holds a number, so X="1" fails.
        if (Field.bQuoted || !ParseNumber(Field.Value, Limit, OutValues[Which]))
        {
            OutProblem = FString::Printf(TEXT("field %s is not a finite number within +-%.0f"), Names[Which],
                                         static_cast<double>(Limit));
            return false;
        }
        bSeen[Which] = true;
    }
    for (int32 Index = 0; Index < 3; ++Index)
    {
        if (!bSeen[Index])
        {
            OutProblem = FString::Printf(TEXT("field %s is missing"), Names[Index]);
            return false;
        }
    }
    return true;
}

constexpr const TCHAR* VectorFields[3] = {TEXT("X"), TEXT("Y"), TEXT("Z")};
// A name's position here is the position of its value in the result, so this order has to match
// the FRotator constructor call in ReadRotator.
constexpr const TCHAR* RotatorFields[3] = {TEXT("Pitch"), TEXT("Yaw"), TEXT("Roll")};
constexpr float MaxAngle = 1.0e6f;

// Keeps a reference to the caller's error array and must not outlive it. Its read methods return
// false exactly when they have added an error, so a caller can go on to the next key without
// reporting anything itself.
class FMapReader
{
public:
    FMapReader(const FString& InSourceName, TArray<FString>& InErrors) : SourceName(InSourceName), Errors(InErrors) {}

    void Error(int32 Line, const FString& Message)
    {
        FConfigError ConfigError;
        ConfigError.SourceName = SourceName;
        ConfigError.Line = Line;
        ConfigError.Message = Message;
        Errors.Add(ConfigError.ToString());
    }

    // The section's keys, each once; unknown keys and line operators are errors.
    bool ReadKeys(const FIniSection& Section, std::initializer_list<const TCHAR*> Allowed,
                  TArray<const FIniEntry*>& OutEntries)
    {
        bool bGood = true;
        OutEntries.Reset();
        // One slot per allowed key, in the order of the Allowed list, and null for an absent key.
        // Parse reads the slots by fixed index, so a change to a key list must change those
        // indices too. The pointers lead into Section.Entries and hold only while the section
        // lives unchanged.
        OutEntries.AddZeroed(static_cast<int32>(Allowed.size()));
        for (const FIniEntry& Entry : Section.Entries)
        {
            // A line with an operator does not fill a slot, so a required key given only that way
            // is reported twice: here, and as missing by ReadVector.
            if (Entry.Op != EConfigLineOp::Set)
            {
                Error(Entry.Line, FString::Printf(TEXT("map files use plain Key=Value lines, not \"%s\" with an "
                                                       "operator"),
                                                  *Entry.Key));
                bGood = false;
                continue;
            }
            int32 Which = -1;
            int32 Index = 0;
            for (const TCHAR* Key : Allowed)
            {
                if (Entry.Key.Equals(FString(Key), ESearchCase::IgnoreCase))
                {
                    Which = Index;
                }
                ++Index;
            }
            if (Which < 0)
            {
                Error(Entry.Line, FString::Printf(TEXT("unknown key \"%s\" in [%s]"), *Entry.Key, *Section.Name));
                bGood = false;
            }
            else if (OutEntries[Which])
            {
                Error(Entry.Line,
                      FString::Printf(TEXT("key \"%s\" is given twice in [%s]"), *Entry.Key, *Section.Name));
                bGood = false;
            }
            else
            {
                OutEntries[Which] = &Entry;
            }
        }
        return bGood;
    }

    // A missing required entry is reported at the section's line, having no line of its own. A
    // missing optional one succeeds and leaves OutValue alone.
    bool ReadVector(const FIniSection& Section, const FIniEntry* Entry, const TCHAR* Key, bool bRequired,
                    FVector& OutValue)
    {
        if (!Entry)
        {
            if (bRequired)
            {
                Error(Section.Line, FString::Printf(TEXT("[%s] needs %s=(X=...,Y=...,Z=...)"), *Section.Name, Key));
            }
            return !bRequired;
        }
        float Values[3] = {0.0f, 0.0f, 0.0f};
        FString Problem;
        if (!ParseTriple(Entry->Value, VectorFields, FMapFile::MaxCoordinate, Values, Problem))
        {
            Error(Entry->Line, FString::Printf(TEXT("%s: expected (X=...,Y=...,Z=...): %s"), Key, *Problem));
            return false;
        }
        OutValue = FVector(Values[0], Values[1], Values[2]);
        return true;
    }

    // Rotation is optional. Angles are bounded by MaxAngle but not wrapped here, so Yaw=450 is
    // passed on as 450.
    bool ReadRotator(const FIniEntry* Entry, FRotator& OutValue)
    {
        if (!Entry)
        {
            OutValue = FRotator::ZeroRotator;
            return true;
        }
        float Values[3] = {0.0f, 0.0f, 0.0f};
        FString Problem;
        if (!ParseTriple(Entry->Value, RotatorFields, MaxAngle, Values, Problem))
        {
            Error(Entry->Line, FString::Printf(TEXT("Rotation: expected (Pitch=...,Yaw=...,Roll=...): %s"), *Problem));
            return false;
        }
        OutValue = FRotator(Values[0], Values[1], Values[2]);
        return true;
    }

    // A missing name succeeds and leaves OutValue as it was, while a key with a blank value fails,
    // because IsValidObjectName refuses empty text. An empty name in an accepted box or player
    // start therefore means that none was given.
    bool ReadName(const FIniEntry* Entry, const TCHAR* What, FString& OutValue)
    {
        if (!Entry)
        {
            return true;
        }
        const FString Value = Entry->Value.TrimStartAndEnd();
        if (!IsValidObjectName(Value))
        {
            Error(Entry->Line,
                  FString::Printf(TEXT("%s \"%s\" must be 1 to 64 letters, digits, '_' or '-'"), What, *Value));
            return false;
        }
        OutValue = Value;
        return true;
    }

private:
    FString SourceName;
    TArray<FString>& Errors;
};

bool IsValidClassPath(const FString& Path)
{
    // "/Package/Path.ClassName": a leading slash, one dot before the class name, no blanks.
    if (Path.Len() < 4 || Path.Len() > 512 || Path[0] != TCHAR('/'))
    {
        return false;
    }
    int32 Dot = INDEX_NONE;
    // The class name starts after the last dot. A dot at index 1 would leave no package name, and
    // one at the end no class name: "/A.B", with length 4 and its dot at 2, passes, while "/.AB"
    // and "/AB." do not.
    if (!Path.FindLastChar(TCHAR('.'), Dot) || Dot <= 1 || Dot >= Path.Len() - 1)
    {
        return false;
    }
    for (int32 Index = 0; Index < Path.Len(); ++Index)
    {
        const TCHAR Char = Path[Index];
        if (!IsNameChar(Char) && Char != TCHAR('/') && Char != TCHAR('.'))
        {
            return false;
        }
    }
    return true;
}
} // namespace

bool FMapFile::IsValidMapName(const FString& MapName)
{
    return IsValidObjectName(MapName);
}

// Does not check the name; UWorld::LoadMap calls IsValidMapName before it asks for the path.
FString FMapFile::GetMapFilePath(const FString& MapName)
{
    return FPaths::Combine(FPaths::ProjectContentDir(), TEXT("Maps"), MapName + TEXT(".ini"));
}

bool FMapFile::Parse(const FString& Text, const FString& InSourceName, FMapFile& OutMap, TArray<FString>& OutErrors)
{
    // OutErrors may already hold entries, so the final test compares counts and only errors added
    // during this parse refuse the map.
    const int32 ErrorsBefore = OutErrors.Num();
    FMapReader Reader(InSourceName, OutErrors);
    FMapFile Map;
    Map.SourceName = InSourceName;

    if (Text.Len() > MaxTextLength)
    {
        Reader.Error(1, FString::Printf(TEXT("the map is longer than %d characters"), MaxTextLength));
        return false;
    }
    for (int32 Index = 0; Index < Text.Len(); ++Index)
    {
        if (Text[Index] == TCHAR('\0'))
        {
            int32 Line = 1;
            for (int32 Before = 0; Before < Index; ++Before)
            {
                Line += Text[Before] == TCHAR('\n') ? 1 : 0;
            }
            Reader.Error(Line, FString(TEXT("the map contains a NUL character")));
            return false;
        }
    }

    TArray<FConfigError> IniErrors;
    const TArray<FIniSection> Sections = FIniParser::Parse(Text, InSourceName, IniErrors);
    // Ini errors do not end the parse. The sections that were read are still checked, and the
    // count test at the end refuses the map.
    for (const FConfigError& IniError : IniErrors)
    {
        OutErrors.Add(IniError.ToString());
    }
    if (Sections.Num() > MaxSections)
    {
        // Index MaxSections is the first section over the limit, and it exists because Num() is
        // greater.
        Reader.Error(Sections[MaxSections].Line, FString::Printf(TEXT("a map has at most %d sections"), MaxSections));
        return false;
    }

    bool bSeenMap = false;
    for (const FIniSection& Section : Sections)
    {
        TArray<const FIniEntry*> Entries;
        if (Section.Name.Equals(FString(TEXT("Map")), ESearchCase::IgnoreCase))
        {
            if (bSeenMap)
            {
                Reader.Error(Section.Line, FString(TEXT("a map has one [Map] section")));
                continue;
            }
            bSeenMap = true;
            // The result can be ignored: a bad key has already added an error, which refuses the
            // map at the end. For the same reason a path that fails its check may still be stored
            // below.
            Reader.ReadKeys(Section, {TEXT("GameMode")}, Entries);
            if (const FIniEntry* GameMode = Entries[0])
            {
                const FString Path = GameMode->Value.TrimStartAndEnd();
                if (!IsValidClassPath(Path))
                {
                    Reader.Error(GameMode->Line, FString::Printf(TEXT("GameMode \"%s\" is not a class path such as "
                                                                      "/Script/Module.ClassName"),
                                                                 *Path));
                }
                Map.GameModeClassPath = Path;
                Map.GameModeLine = GameMode->Line;
            }
        }
        else if (Section.Name.Equals(FString(TEXT("Box")), ESearchCase::IgnoreCase))
        {
            FMapBox Box;
            Box.Line = Section.Line;
            bool bGood =
                Reader.ReadKeys(Section, {TEXT("Name"), TEXT("Location"), TEXT("Extent"), TEXT("Rotation")}, Entries);
            // The &= does not short-circuit as && would, so the remaining readers run after a
            // failure and their errors are reported in the same pass.
            bGood &= Reader.ReadName(Entries[0], TEXT("Box name"), Box.Name);
            bGood &= Reader.ReadVector(Section, Entries[1], TEXT("Location"), true, Box.Location);
            bGood &= Reader.ReadVector(Section, Entries[2], TEXT("Extent"), true, Box.Extent);
            bGood &= Reader.ReadRotator(Entries[3], Box.Rotation);
            // With bGood true, Entries[2] cannot be null, since ReadVector fails on a missing
            // required entry. A flat box such as (X=50,Y=50,Z=0) is refused.
            if (bGood && !(Box.Extent.X > 0.0f && Box.Extent.Y > 0.0f && Box.Extent.Z > 0.0f))
            {
                Reader.Error(Entries[2]->Line, FString(TEXT("Extent: every half size must be above 0")));
                bGood = false;
            }
            if (bGood && !Box.Name.IsEmpty())
            {
                // Case is ignored because the names become FNames when the boxes are spawned, and
                // FName comparison ignores case: "Wall" and "wall" would be one name. Map.Boxes
                // holds only accepted boxes, so a name on a refused box is not taken.
                for (const FMapBox& Other : Map.Boxes)
                {
                    if (Other.Name.Equals(Box.Name, ESearchCase::IgnoreCase))
                    {
                        Reader.Error(
                            Entries[0]->Line,
                            FString::Printf(TEXT("box name \"%s\" is already used on line %d"), *Box.Name, Other.Line));
                        bGood = false;
                        break;
                    }
                }
            }
            if (bGood)
            {
                Map.Boxes.Add(Box);
            }
        }
        else if (Section.Name.Equals(FString(TEXT("PlayerStart")), ESearchCase::IgnoreCase))
        {
            FMapPlayerStart Start;
            Start.Line = Section.Line;
            bool bGood = Reader.ReadKeys(Section, {TEXT("Location"), TEXT("Rotation"), TEXT("Tag")}, Entries);
            bGood &= Reader.ReadVector(Section, Entries[0], TEXT("Location"), true, Start.Location);
            bGood &= Reader.ReadRotator(Entries[1], Start.Rotation);
            // Unlike box names, tags are not compared with one another, so several player starts
            // may share one.
            bGood &= Reader.ReadName(Entries[2], TEXT("Tag"), Start.Tag);
            if (bGood)
            {
                Map.PlayerStarts.Add(Start);
            }
        }
        else
        {
            Reader.Error(Section.Line, FString::Printf(TEXT("unknown section [%s]; a map has [Map], [Box] and "
                                                            "[PlayerStart] sections"),
                                                       *Section.Name));
        }
    }
    if (OutErrors.Num() != ErrorsBefore)
    {
        return false;
    }
    OutMap = Map;
    return true;
}
