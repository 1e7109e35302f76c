/*
 * Parses ini text into line operations, merges them into one in-memory configuration per family
 * and answers typed lookups. FIniParser reports bad lines and carries on; FConfigFile replays the
 * good ones in order through FConfigSection::Apply, so later text overrides earlier.
 * FConfigCacheIni feeds it the default layer, then the generated one, and passes engine console
 * variables on. Family, section and key names ignore case. FStructTextParser stands apart and
 * splits parenthesised values by means of FStructScanner.
 */
#include "Misc/ConfigCacheIni.h"

#include "HAL/IConsoleManager.h"
#include "HAL/PlatformFileManager.h"
#include "Logging/LogMacros.h"
#include "Misc/FileHelper.h"
#include "Misc/Parse.h"
#include "Misc/Paths.h"

#include <string>
#include <string_view>

DEFINE_LOG_CATEGORY_STATIC(LogConfig, Log, All);

// Owned by the config system: InitializeConfigSystem creates it and ShutdownConfigSystem deletes
// it. It is null outside that span.
FConfigCacheIni* GConfig = nullptr;
// These are family names and not paths. LoadFamily builds the file names from them, so "Engine"
// leads to DefaultEngine.ini and then Engine.ini.
FString GEngineIni(TEXT("Engine"));
FString GGameIni(TEXT("Game"));
FString GInputIni(TEXT("Input"));

namespace
{
using FView = std::u16string_view;

bool IsBlank(char16_t Character)
{
    return Character == u' ' || Character == u'\t' || Character == u'\r' || Character == u'\n' || Character == u'\v' ||
           Character == u'\f';
}

FView Trim(FView Text)
{
    while (!Text.empty() && IsBlank(Text.front()))
    {
        Text.remove_prefix(1);
    }
    while (!Text.empty() && IsBlank(Text.back()))
    {
        Text.remove_suffix(1);
    }
    return Text;
}

// The view borrows the string's storage, so Text must outlive it and stay unchanged.
FView View(const FString& Text)
{
    return FView(Text.GetStdString());
}

bool SameName(const FString& A, const FString& B)
{
    return A.Equals(B, ESearchCase::IgnoreCase);
}

// Control characters other than tab, and the replacement character that stands for bytes that
// were no UTF-8, mark a line as binary junk.
bool HasInvalidCharacters(FView Line)
{
    for (const char16_t Character : Line)
    {
        if ((Character < 0x20 && Character != u'\t') || Character == 0x7F || Character == 0xFFFD)
        {
            return true;
        }
    }
    return false;
}

// Reads a quoted text starting at Text[Start] == '"'; returns the index after the closing quote, or
// npos when it is not closed. \" and \\ stand for the character after the backslash.
size_t ReadQuoted(FView Text, size_t Start, std::u16string& Out)
{
    Out.clear();
    for (size_t Index = Start + 1; Index < Text.size(); ++Index)
    {
        const char16_t Character = Text[Index];
        // A backslash before any other character is kept, so "C:\Temp" in quotes needs no
        // doubling.
        if (Character == u'\\' && Index + 1 < Text.size() && (Text[Index + 1] == u'"' || Text[Index + 1] == u'\\'))
        {
            Out.push_back(Text[++Index]);
        }
        else if (Character == u'"')
        {
            return Index + 1;
        }
        else
        {
            Out.push_back(Character);
        }
    }
    return FView::npos;
}

// Toggles at each quote and skips escaped characters, but only inside quotes. In (Name="a\"b") the
// middle quote is skipped and the last one closes, so the result is false.
bool HasOpenQuote(FView Text)
{
    bool bInQuotes = false;
    for (size_t Index = 0; Index < Text.size(); ++Index)
    {
        if (bInQuotes && Text[Index] == u'\\' && Index + 1 < Text.size())
        {
            ++Index;
        }
        else if (Text[Index] == u'"')
        {
            bInQuotes = !bInQuotes;
        }
    }
    return bInQuotes;
}

FConfigError MakeError(const FString& SourceName, int32 Line, const TCHAR* Message)
{
    FConfigError Error;
    Error.SourceName = SourceName;
    Error.Line = Line;
    Error.Message = FString(Message);
    return Error;
}

// Turns a zero-based index into the one-based position shown in messages.
FString AtCharacter(size_t Index)
{
    return FString::Printf(TEXT("at character %d: "), static_cast<int32>(Index + 1));
}

// The struct and list parsers share one scanner over the text between the outer parentheses.
class FStructScanner
{
public:
    explicit FStructScanner(FView InText) : Text(InText) {}

    void SkipBlanks()
    {
        while (Position < Text.size() && IsBlank(Text[Position]))
        {
            ++Position;
        }
    }

    bool AtEnd() const { return Position >= Text.size(); }
    // The zero at the end matches none of the punctuation the parsers look for, so they can
    // compare without testing AtEnd first.
    char16_t Peek() const { return AtEnd() ? u'\0' : Text[Position]; }
    size_t GetPosition() const { return Position; }
    // Does not check for the end; callers peek at a character before they step over it.
    void Advance() { ++Position; }

    // A value: quoted text, a nested parenthesised text kept whole, or plain text up to the next ','
    // or ')' outside quotes and parentheses.
    bool ReadValue(std::u16string& Out, bool& bQuoted, FString& Error)
    {
        bQuoted = false;
        SkipBlanks();
        if (Peek() == u'"')
        {
            // Out gets the text without its quotes and with escapes resolved. What follows the
            // closing quote is left for NextSeparator to judge.
            const size_t End = ReadQuoted(Text, Position, Out);
            if (End == FView::npos)
            {
                Error = AtCharacter(Position) + TEXT("quoted text is not closed");
                return false;
            }
            Position = End;
            bQuoted = true;
            return true;
        }
        const size_t Start = Position;
        int32 Depth = 0;
        while (!AtEnd())
        {
            const char16_t Next = Peek();
            // Quoted stretches inside plain or nested text are jumped over, so a comma or
            // parenthesis within them neither ends the value nor changes Depth. The text is kept
            // raw, quotes included, for a later parse of the nested value.
            if (Next == u'"')
            {
                std::u16string Ignored;
                const size_t End = ReadQuoted(Text, Position, Ignored);
                if (End == FView::npos)
                {
                    Error = AtCharacter(Position) + TEXT("quoted text is not closed");
                    return false;
                }
                Position = End;
                continue;
            }
            if (Next == u'(')
            {
                ++Depth;
            }
            else if (Next == u')')
            {
                // At depth 0 this parenthesis belongs to the enclosing text. It is left unread for
                // NextSeparator, as is the comma below. From (X=1,Y=2),Z=3 the inner comma is
                // passed at depth 1, and reading stops at the comma after the parenthesis with
                // (X=1,Y=2) in Out.
                if (Depth == 0)
                {
                    break;
                }
                --Depth;
            }
            else if (Next == u',' && Depth == 0)
            {
                break;
            }
            ++Position;
        }
        if (Depth > 0)
        {
            Error = AtCharacter(Start) + TEXT("'(' is not closed");
            return false;
        }
        // Out may be empty here and the call still succeeds; each parser decides whether it
        // accepts that.
        Out.assign(Trim(Text.substr(Start, Position - Start)));
        return true;
    }

private:
    FView Text;
    size_t Position = 0;
};

// Leaves the scanner on the first character that is not blank after the parenthesis, so callers
// can recognise an empty list by peeking for ')'.
bool OpenParenthesis(FStructScanner& Scanner, FString& Error)
{
    Scanner.SkipBlanks();
    if (Scanner.Peek() != u'(')
    {
        Error = AtCharacter(Scanner.GetPosition()) + TEXT("expected '(' to open the value");
        return false;
    }
    Scanner.Advance();
    Scanner.SkipBlanks();
    return true;
}

// After an element: ',' continues, ')' ends and must be the last thing in the text.
bool NextSeparator(FStructScanner& Scanner, bool& bDone, FString& Error)
{
    Scanner.SkipBlanks();
    if (Scanner.Peek() == u',')
    {
        Scanner.Advance();
        bDone = false;
        return true;
    }
    if (Scanner.Peek() == u')')
    {
        Scanner.Advance();
        Scanner.SkipBlanks();
        if (!Scanner.AtEnd())
        {
            Error = AtCharacter(Scanner.GetPosition()) + TEXT("unexpected text after the closing ')'");
            return false;
        }
        bDone = true;
        return true;
    }
    if (Scanner.AtEnd())
    {
        Error = AtCharacter(Scanner.GetPosition()) + TEXT("missing ')' at the end");
        return false;
    }
    Error = AtCharacter(Scanner.GetPosition()) + TEXT("expected ',' or ')'");
    return false;
}
} // namespace

FString FConfigError::ToString() const
{
    // Line numbers start at 1; 0 marks an error about the whole file, such as one that cannot be
    // read.
    if (Line > 0)
    {
        return FString::Printf(TEXT("%s:%d: %s"), *SourceName, Line, *Message);
    }
    return FString::Printf(TEXT("%s: %s"), *SourceName, *Message);
}

// Errors are appended to OutErrors and cost only the lines concerned, so the result is usable even
// when there are some. A header that occurs twice gives two sections here; CombineSections joins
// them later.
TArray<FIniSection> FIniParser::Parse(const FString& Text, const FString& SourceName, TArray<FConfigError>& OutErrors)
{
    TArray<FIniSection> Sections;
    const FView All = View(Text);
    // The two flags tell apart lines before the first header, each reported as an error, and lines
    // under a bad header, which are skipped silently because the header was already reported.
    bool bInSection = false;
    bool bSkippingBadSection = false;
    int32 LineNumber = 0;
    size_t Start = 0;
    while (Start < All.size())
    {
        size_t End = All.find_first_of(u"\r\n", Start);
        if (End == FView::npos)
        {
            End = All.size();
        }
        const FView Line = Trim(All.substr(Start, End - Start));
        ++LineNumber;
        // Steps over CR LF as one break, and over a lone CR or LF as one too. Counting the pair
        // twice would put every later line number off.
        Start =
            End + ((End < All.size() && All[End] == u'\r' && End + 1 < All.size() && All[End + 1] == u'\n') ? 2 : 1);

        // Comments are recognised only at the start of a line. In Key=1 ; note the value is the
        // whole of "1 ; note".
        if (Line.empty() || Line.front() == u';' || Line.front() == u'#')
        {
            continue;
        }
        if (HasInvalidCharacters(Line))
        {
            OutErrors.Add(
                MakeError(SourceName, LineNumber, TEXT("line holds control characters or bytes that are no UTF-8")));
            continue;
        }
        if (Line.front() == u'[')
        {
            const size_t Close = Line.find(u']');
            // Assumes a bad header first, so that each early exit below leaves its lines skipped;
            // only a complete header reverses both flags. Without this, lines under a bad header
            // would land in the section before it.
            bInSection = false;
            bSkippingBadSection = true;
            if (Close == FView::npos)
            {
                OutErrors.Add(MakeError(SourceName, LineNumber,
                                        TEXT("section header has no closing ']'; its lines are skipped")));
                continue;
            }
            const FView Name = Trim(Line.substr(1, Close - 1));
            if (Name.empty())
            {
                OutErrors.Add(
                    MakeError(SourceName, LineNumber, TEXT("section header has no name; its lines are skipped")));
                continue;
            }
            if (!Trim(Line.substr(Close + 1)).empty())
            {
                OutErrors.Add(MakeError(SourceName, LineNumber,
                                        TEXT("unexpected text after the section header; its lines are skipped")));
                continue;
            }
            FIniSection& Section = Sections[Sections.AddDefaulted()];
            Section.Name = FString(Name);
            Section.Line = LineNumber;
            bInSection = true;
            bSkippingBadSection = false;
            continue;
        }
        if (!bInSection)
        {
            if (!bSkippingBadSection)
            {
                OutErrors.Add(MakeError(SourceName, LineNumber, TEXT("line is outside any section")));
            }
            continue;
        }

        FIniEntry Entry;
        Entry.Line = LineNumber;
        FView Rest = Line;
        switch (Rest.front())
        {
        case u'+':
            Entry.Op = EConfigLineOp::Add;
            break;
        case u'.':
            Entry.Op = EConfigLineOp::AddDuplicate;
            break;
        case u'-':
            Entry.Op = EConfigLineOp::Remove;
            break;
        case u'!':
            Entry.Op = EConfigLineOp::Clear;
            break;
        default:
            Entry.Op = EConfigLineOp::Set;
            break;
        }
        // The operator is cut off before the key is read, so +Paths=A has the key Paths. A plain
        // Key=Value line has nothing to remove.
        if (Entry.Op != EConfigLineOp::Set)
        {
            Rest.remove_prefix(1);
        }
        const size_t Equals = Rest.find(u'=');
        // Only the clear operator works without '=': !Paths is complete. The substr below then
        // takes the whole rest as the key, as Equals is npos.
        if (Equals == FView::npos && Entry.Op != EConfigLineOp::Clear)
        {
            OutErrors.Add(MakeError(SourceName, LineNumber, TEXT("expected Key=Value")));
            continue;
        }
        const FView Key = Trim(Rest.substr(0, Equals));
        if (Key.empty())
        {
            OutErrors.Add(MakeError(SourceName, LineNumber, TEXT("missing key before '='")));
            continue;
        }
        const FView Value = Equals == FView::npos ? FView() : Trim(Rest.substr(Equals + 1));
        Entry.Key = FString(Key);
        // A value that starts with a quote must be one quoted text from end to end. The quotes are
        // dropped and escapes resolved, which also preserves blanks at its edges that Trim would
        // remove.
        if (!Value.empty() && Value.front() == u'"')
        {
            std::u16string Unquoted;
            const size_t Close = ReadQuoted(Value, 0, Unquoted);
            if (Close == FView::npos)
            {
                OutErrors.Add(MakeError(SourceName, LineNumber, TEXT("quoted value is not closed")));
                continue;
            }
            if (Close != Value.size())
            {
                OutErrors.Add(MakeError(SourceName, LineNumber, TEXT("unexpected text after the closing quote")));
                continue;
            }
            Entry.Value = FString(std::move(Unquoted));
        }
        else
        {
            // Quotes further inside a value stay in place, so a struct text such as (Name="a,b")
            // reaches FStructTextParser intact. They only have to be balanced.
            if (HasOpenQuote(Value))
            {
                OutErrors.Add(MakeError(SourceName, LineNumber, TEXT("value has a quote that is not closed")));
                continue;
            }
            Entry.Value = FString(Value);
        }
        // Last exists here, because bInSection is true only after a section has been added.
        Sections.Last().Entries.Add(std::move(Entry));
    }
    return Sections;
}

// Returns the first entry with this key, which for a key with several values is the oldest one.
// The pointer leads into Entries and must not be kept across a later Apply.
const FString* FConfigSection::Find(const FString& Key) const
{
    for (const FConfigKeyValue& Entry : Entries)
    {
        if (SameName(Entry.Key, Key))
        {
            return &Entry.Value;
        }
    }
    return nullptr;
}

// Adds the values in stored order, behind whatever OutValues already holds.
void FConfigSection::MultiFind(const FString& Key, TArray<FString>& OutValues) const
{
    for (const FConfigKeyValue& Entry : Entries)
    {
        if (SameName(Entry.Key, Key))
        {
            OutValues.Add(Entry.Value);
        }
    }
}

// Key and Value must not refer to this section's own entries, since Set removes entries before it
// copies the arguments. Example: +P=a, +P=b, +P=a leaves a and b; .P=a then gives a, b, a; -P=a
// removes both a entries; P=c leaves c alone; !P leaves nothing.
void FConfigSection::Apply(EConfigLineOp Op, const FString& Key, const FString& Value)
{
    const auto HasKey = [&Key](const FConfigKeyValue& Entry) { return SameName(Entry.Key, Key); };
    const auto HasKeyAndValue = [&Key, &Value](const FConfigKeyValue& Entry)
    { return SameName(Entry.Key, Key) && Entry.Value == Value; };
    switch (Op)
    {
    case EConfigLineOp::Set:
        // All entries with the key go, and the new one is added at the end. Setting A=3 on A=1,
        // B=2 therefore gives the order B=2, A=3.
        Entries.RemoveAll(HasKey);
        Entries.Add(FConfigKeyValue{Key, Value});
        break;
    case EConfigLineOp::Add:
        if (!Entries.ContainsByPredicate(HasKeyAndValue))
        {
            Entries.Add(FConfigKeyValue{Key, Value});
        }
        break;
    case EConfigLineOp::AddDuplicate:
        Entries.Add(FConfigKeyValue{Key, Value});
        break;
    case EConfigLineOp::Remove:
        Entries.RemoveAll(HasKeyAndValue);
        break;
    case EConfigLineOp::Clear:
        Entries.RemoveAll(HasKey);
        break;
    }
}

// False means that some line was bad, not that nothing happened: the good lines have been merged
// by then. OutErrors may be null and is added to, not cleared.
bool FConfigFile::CombineFromText(const FString& Text, const FString& SourceName, TArray<FConfigError>* OutErrors)
{
    TArray<FConfigError> Errors;
    CombineSections(FIniParser::Parse(Text, SourceName, Errors));
    const bool bClean = Errors.IsEmpty();
    if (OutErrors)
    {
        OutErrors->Append(std::move(Errors));
    }
    return bClean;
}

bool FConfigFile::CombineFromFile(const FString& Filename, TArray<FConfigError>* OutErrors)
{
    // A file that does not exist returns false without an error entry, whereas one that exists but
    // fails to load adds one. Callers that must tell these apart need OutErrors.
    if (!FPlatformFileManager::Get().GetPlatformFile().FileExists(*Filename))
    {
        return false;
    }
    FString Text;
    if (!FFileHelper::LoadFileToString(Text, *Filename))
    {
        if (OutErrors)
        {
            OutErrors->Add(MakeError(Filename, 0, TEXT("cannot be read")));
        }
        return false;
    }
    return CombineFromText(Text, Filename, OutErrors);
}

void FConfigFile::CombineSections(const TArray<FIniSection>& NewSections)
{
    for (const FIniSection& Source : NewSections)
    {
        // Looked up anew for each section because adding a section can move the others in memory.
        // A header without entries still creates its section.
        FConfigSection& Target = FindOrAddSection(Source.Name);
        for (const FIniEntry& Entry : Source.Entries)
        {
            Target.Apply(Entry.Op, Entry.Key, Entry.Value);
        }
    }
}

const FConfigSection* FConfigFile::FindSection(const FString& Name) const
{
    for (const FNamedSection& Section : Sections)
    {
        if (SameName(Section.Name, Name))
        {
            return &Section.Section;
        }
    }
    return nullptr;
}

// The reference is good only until another section is added. A section keeps the spelling under
// which it was first seen; later spellings that differ in case find the same one.
FConfigSection& FConfigFile::FindOrAddSection(const FString& Name)
{
    for (FNamedSection& Section : Sections)
    {
        if (SameName(Section.Name, Name))
        {
            return Section.Section;
        }
    }
    FNamedSection& Added = Sections[Sections.AddDefaulted()];
    Added.Name = Name;
    return Added.Section;
}

TArray<FString> FConfigFile::GetSectionNames() const
{
    TArray<FString> Names;
    for (const FNamedSection& Section : Sections)
    {
        Names.Add(Section.Name);
    }
    return Names;
}

// OutFields is emptied first and filled only on success, so a failed parse leaves no partial
// fields. (X=1,Name="a,b") gives X with 1 and Name with a,b, the latter marked as quoted. Keys are
// not checked for duplicates.
bool FStructTextParser::Parse(const FString& Text, TArray<FStructTextField>& OutFields, FString& OutError)
{
    OutFields.Reset();
    FStructScanner Scanner(View(Text));
    if (!OpenParenthesis(Scanner, OutError))
    {
        return false;
    }
    TArray<FStructTextField> Fields;
    // An empty pair of parentheses is valid and gives no fields. NextSeparator still runs, to
    // reject text behind the closing one.
    if (Scanner.Peek() == u')')
    {
        bool bDone = false;
        if (!NextSeparator(Scanner, bDone, OutError))
        {
            return false;
        }
        OutFields = std::move(Fields);
        return true;
    }
    for (bool bDone = false; !bDone;)
    {
        Scanner.SkipBlanks();
        const size_t KeyStart = Scanner.GetPosition();
        std::u16string Key;
        // Stops at any punctuation, not just '=', so that a missing '=' is reported where it was
        // expected and the name does not swallow the next field.
        while (!Scanner.AtEnd() && Scanner.Peek() != u'=' && Scanner.Peek() != u',' && Scanner.Peek() != u')' &&
               Scanner.Peek() != u'(' && Scanner.Peek() != u'"')
        {
            Key.push_back(Scanner.Peek());
            Scanner.Advance();
        }
        const FView TrimmedKey = Trim(Key);
        // Also catches a trailing comma: in (X=1,) the loop runs once more and finds no name.
        if (TrimmedKey.empty())
        {
            OutError = AtCharacter(KeyStart) + TEXT("expected a field name");
            return false;
        }
        if (Scanner.Peek() != u'=')
        {
            OutError = AtCharacter(Scanner.GetPosition()) + TEXT("expected '=' after the field name '") +
                       FString(TrimmedKey) + TEXT("'");
            return false;
        }
        Scanner.Advance();
        std::u16string Value;
        bool bQuoted = false;
        // The order matters: ReadValue stops on the separator, and NextSeparator consumes it and
        // sets bDone, which ends the loop after this field is stored.
        if (!Scanner.ReadValue(Value, bQuoted, OutError) || !NextSeparator(Scanner, bDone, OutError))
        {
            return false;
        }
        FStructTextField& Field = Fields[Fields.AddDefaulted()];
        Field.Key = FString(TrimmedKey);
        Field.Value = FString(std::move(Value));
        Field.bQuoted = bQuoted;
    }
    OutFields = std::move(Fields);
    return true;
}

// Like Parse, leaves OutElements empty on failure. Whether an element was quoted is not passed on,
// so ("1",1) gives two equal elements.
bool FStructTextParser::ParseList(const FString& Text, TArray<FString>& OutElements, FString& OutError)
{
    OutElements.Reset();
    FStructScanner Scanner(View(Text));
    if (!OpenParenthesis(Scanner, OutError))
    {
        return false;
    }
    TArray<FString> Elements;
    bool bDone = false;
    if (Scanner.Peek() == u')')
    {
        if (!NextSeparator(Scanner, bDone, OutError))
        {
            return false;
        }
        OutElements = std::move(Elements);
        return true;
    }
    while (!bDone)
    {
        const size_t Start = Scanner.GetPosition();
        std::u16string Value;
        bool bQuoted = false;
        if (!Scanner.ReadValue(Value, bQuoted, OutError))
        {
            return false;
        }
        // An empty element has to be written as "". So (1,,2) and (1,) fail, while ("") gives one
        // empty element.
        if (Value.empty() && !bQuoted)
        {
            OutError = AtCharacter(Start) + TEXT("expected a value");
            return false;
        }
        if (!NextSeparator(Scanner, bDone, OutError))
        {
            return false;
        }
        Elements.Add(FString(std::move(Value)));
    }
    OutElements = std::move(Elements);
    return true;
}

// The first match wins when a name occurs twice. The pointer leads into Fields and lasts only as
// long as that array is unchanged; null means the field is absent.
const FStructTextField* FStructTextParser::FindField(const TArray<FStructTextField>& Fields, const TCHAR* Key)
{
    const FString Wanted(Key);
    for (const FStructTextField& Field : Fields)
    {
        if (SameName(Field.Key, Wanted))
        {
            return &Field;
        }
    }
    return nullptr;
}

void FConfigCacheIni::InitializeConfigSystem()
{
    // Makes a repeated call a full reload: values set at run time are dropped, and pointers
    // obtained from the old cache become invalid.
    ShutdownConfigSystem();
    GConfig = new FConfigCacheIni();
    for (const FString* Family : {&GEngineIni, &GGameIni, &GInputIni})
    {
        GConfig->LoadFamily(*Family);
    }
}

void FConfigCacheIni::ShutdownConfigSystem()
{
    delete GConfig;
    GConfig = nullptr;
}

void FConfigCacheIni::LoadFamily(const FString& Family, TArray<FString>* OutErrors)
{
    // Order sets precedence: the project defaults come first and the generated file is merged over
    // them, so its plain Key=Value lines replace the defaults and its + and - lines edit them.
    const FString Layers[] = {
        FPaths::ProjectConfigDir() + TEXT("Default") + Family + TEXT(".ini"),
        FPaths::GeneratedConfigDir() + Family + TEXT(".ini"),
    };
    for (const FString& Filename : Layers)
    {
        // Either layer may be missing, which is not an error and is not logged. An unreadable one
        // is logged, and the loop goes on to the next.
        if (!FPlatformFileManager::Get().GetPlatformFile().FileExists(*Filename))
        {
            continue;
        }
        FString Text;
        if (!FFileHelper::LoadFileToString(Text, *Filename))
        {
            const FString Message = MakeError(Filename, 0, TEXT("cannot be read")).ToString();
            UE_LOG(LogConfig, Error, TEXT("%s"), *Message);
            if (OutErrors)
            {
                OutErrors->Add(Message);
            }
            continue;
        }
        LoadFromText(Family, Text, Filename, OutErrors);
    }
    // Registers the family even when no layer was loaded, so FindConfigFile finds an empty file
    // for it afterwards.
    FindOrAddConfigFile(Family);
}

bool FConfigCacheIni::LoadFromText(const FString& Family, const FString& Text, const FString& SourceName,
                                   TArray<FString>* OutErrors)
{
    // The sections are parsed here and not through CombineFromText because they are needed twice:
    // for the merge and for the console variables. As there, good lines count even when the result
    // is false.
    TArray<FConfigError> Errors;
    const TArray<FIniSection> Sections = FIniParser::Parse(Text, SourceName, Errors);
    FindOrAddConfigFile(Family).CombineSections(Sections);
    if (SameName(Family, GEngineIni))
    {
        ApplyConsoleVariables(Sections);
    }
    for (const FConfigError& Error : Errors)
    {
        const FString Message = Error.ToString();
        UE_LOG(LogConfig, Warning, TEXT("%s"), *Message);
        if (OutErrors)
        {
            OutErrors->Add(Message);
        }
    }
    return Errors.IsEmpty();
}

// Works on the text just loaded, not on the merged file, so each layer sets its variables as it
// arrives and a later layer comes last. Values changed through SetString do not pass this way.
void FConfigCacheIni::ApplyConsoleVariables(const TArray<FIniSection>& Sections)
{
    const FString ConsoleVariables(TEXT("ConsoleVariables"));
    for (const FIniSection& Section : Sections)
    {
        if (!SameName(Section.Name, ConsoleVariables))
        {
            continue;
        }
        for (const FIniEntry& Entry : Section.Entries)
        {
            // Removing or clearing changes only the stored entries. These lines carry no value to
            // assign, so the console variable is left as it is.
            if (Entry.Op == EConfigLineOp::Remove || Entry.Op == EConfigLineOp::Clear)
            {
                continue;
            }
            IConsoleManager::Get().SetConsoleVariableByName(*Entry.Key, *Entry.Value, ECVF_SetByConsoleVariablesIni);
        }
    }
}

// The pointer leads into Families and may become invalid when a family is added. Null means the
// family was never loaded or set.
FConfigFile* FConfigCacheIni::FindConfigFile(const FString& Family)
{
    for (FFamily& Entry : Families)
    {
        if (SameName(Entry.Name, Family))
        {
            return &Entry.File;
        }
    }
    return nullptr;
}

const FConfigFile* FConfigCacheIni::FindConfigFile(const FString& Family) const
{
    // The cast is sound because the other overload only searches; it saves writing the loop twice.
    return const_cast<FConfigCacheIni*>(this)->FindConfigFile(Family);
}

FConfigFile& FConfigCacheIni::FindOrAddConfigFile(const FString& Family)
{
    if (FConfigFile* Found = FindConfigFile(Family))
    {
        return *Found;
    }
    FFamily& Added = Families[Families.AddDefaulted()];
    Added.Name = Family;
    return Added.File;
}

// A missing family, section or key gives null alike. The typed getters build on this, so they
// cannot tell which of the three was absent.
const FString* FConfigCacheIni::FindValue(const TCHAR* Section, const TCHAR* Key, const FString& Family) const
{
    const FConfigFile* File = FindConfigFile(Family);
    const FConfigSection* Found = File ? File->FindSection(FString(Section)) : nullptr;
    return Found ? Found->Find(FString(Key)) : nullptr;
}

bool FConfigCacheIni::GetString(const TCHAR* Section, const TCHAR* Key, FString& Value, const FString& Family) const
{
    const FString* Found = FindValue(Section, Key, Family);
    // Value is left untouched when nothing is found, so a caller can put its default there before
    // the call.
    if (!Found)
    {
        return false;
    }
    Value = *Found;
    return true;
}

namespace
{
// Shared by GetInt, GetFloat and GetBool. A missing value returns false silently, one that does
// not parse also logs a warning that names section and key.
template <typename ValueType, typename ParserType>
bool GetTyped(const FString* Found, const TCHAR* Section, const TCHAR* Key, const TCHAR* TypeName, ValueType& Value,
              ParserType&& Parser)
{
    if (!Found)
    {
        return false;
    }
    // Parses into a local first, so that a parser that fails halfway cannot disturb the default in
    // Value.
    ValueType Parsed{};
    if (!Parser(**Found, Parsed))
    {
        UE_LOG(LogConfig, Warning, TEXT("[%s] %s: '%s' is not %s"), Section, Key, **Found, TypeName);
        return false;
    }
    Value = Parsed;
    return true;
}
} // namespace

bool FConfigCacheIni::GetInt(const TCHAR* Section, const TCHAR* Key, int32& Value, const FString& Family) const
{
    return GetTyped(FindValue(Section, Key, Family), Section, Key, TEXT("a whole number"), Value,
                    [](const TCHAR* Text, int32& Out) { return FParse::Number(Text, Out); });
}

bool FConfigCacheIni::GetFloat(const TCHAR* Section, const TCHAR* Key, float& Value, const FString& Family) const
{
    return GetTyped(FindValue(Section, Key, Family), Section, Key, TEXT("a number"), Value,
                    [](const TCHAR* Text, float& Out) { return FParse::Number(Text, Out); });
}

bool FConfigCacheIni::GetBool(const TCHAR* Section, const TCHAR* Key, bool& Value, const FString& Family) const
{
    return GetTyped(FindValue(Section, Key, Family), Section, Key, TEXT("true or false"), Value,
                    [](const TCHAR* Text, bool& Out) { return FParse::Boolean(Text, Out); });
}

// Returns the number of values, 0 when family, section or key is missing. Unlike the single-value
// getters it clears its output first, so a default placed there is lost.
int32 FConfigCacheIni::GetArray(const TCHAR* Section, const TCHAR* Key, TArray<FString>& OutArray,
                                const FString& Family) const
{
    OutArray.Reset();
    const FConfigFile* File = FindConfigFile(Family);
    const FConfigSection* Found = File ? File->FindSection(FString(Section)) : nullptr;
    if (Found)
    {
        Found->MultiFind(FString(Key), OutArray);
    }
    return OutArray.Num();
}

// False means the section does not exist; an existing section without entries gives true and an
// empty Result. The entries are copied, so later changes to the cache do not affect them.
bool FConfigCacheIni::GetSection(const TCHAR* Section, TArray<FConfigKeyValue>& Result, const FString& Family) const
{
    Result.Reset();
    const FConfigFile* File = FindConfigFile(Family);
    const FConfigSection* Found = File ? File->FindSection(FString(Section)) : nullptr;
    if (!Found)
    {
        return false;
    }
    Result = Found->GetEntries();
    return true;
}

bool FConfigCacheIni::GetSection(const TCHAR* Section, TArray<FString>& Result, const FString& Family) const
{
    Result.Reset();
    TArray<FConfigKeyValue> Entries;
    if (!GetSection(Section, Entries, Family))
    {
        return false;
    }
    for (const FConfigKeyValue& Entry : Entries)
    {
        // Rebuilds lines from the merged entries. Operators are gone and outer quotes are not put
        // back: A="x y" comes out as A=x y.
        Result.Add(Entry.Key + TEXT("=") + Entry.Value);
    }
    return true;
}

bool FConfigCacheIni::DoesSectionExist(const TCHAR* Section, const FString& Family) const
{
    const FConfigFile* File = FindConfigFile(Family);
    return File && File->FindSection(FString(Section));
}

// Creates the family and section when absent and replaces all values of the key by this one. The
// change lives in memory only; nothing here writes a file.
void FConfigCacheIni::SetString(const TCHAR* Section, const TCHAR* Key, const TCHAR* Value, const FString& Family)
{
    FindOrAddConfigFile(Family)
        .FindOrAddSection(FString(Section))
        .Apply(EConfigLineOp::Set, FString(Key), FString(Value));
}

void FConfigCacheIni::SetInt(const TCHAR* Section, const TCHAR* Key, int32 Value, const FString& Family)
{
    // Numbers are stored as text like any ini value, and GetInt parses them again. The temporary
    // string lives until the call returns, and SetString has copied it by then.
    SetString(Section, Key, *FString::FromInt(Value), Family);
}

void FConfigCacheIni::SetFloat(const TCHAR* Section, const TCHAR* Key, float Value, const FString& Family)
{
    SetString(Section, Key, *FString::SanitizeFloat(Value), Family);
}

void FConfigCacheIni::SetBool(const TCHAR* Section, const TCHAR* Key, bool Value, const FString& Family)
{
    // The stored text is True or False whatever spelling the ini used, so a key loaded as 1 reads
    // True through GetString after this.
    SetString(Section, Key, Value ? TEXT("True") : TEXT("False"), Family);
}
