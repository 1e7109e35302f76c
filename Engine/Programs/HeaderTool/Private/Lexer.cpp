/*
 * Splits header text into tokens while doing just enough preprocessing to choose which conditional
 * branches are read. Run walks the source once: it drops whitespace and comments, hands directives
 * to ReadDirective and HandleDirective, and passes other text to ReadToken only while the current
 * branch is active. The position, the line counter and the stack of open conditionals are shared
 * by all the readers, so whichever one consumes a newline must also count it. Macros are never
 * expanded. Malformed input ends the scan with an FHeaderToolError that carries a file and line.
 */
#include "Lexer.h"

#include "HeaderToolError.h"

#include <cctype>

namespace KestovarHeaderTool
{
namespace
{

bool IsIdentStart(char C)
{
    return std::isalpha(static_cast<unsigned char>(C)) || C == '_';
}

bool IsIdentChar(char C)
{
    return std::isalnum(static_cast<unsigned char>(C)) || C == '_';
}

// Text made only of whitespace gives an empty string, because the second loop stops at Begin.
std::string Trim(std::string_view Text)
{
    size_t Begin = 0;
    size_t End = Text.size();
    while (Begin < End && std::isspace(static_cast<unsigned char>(Text[Begin])))
    {
        ++Begin;
    }
    while (End > Begin && std::isspace(static_cast<unsigned char>(Text[End - 1])))
    {
        --End;
    }
    return std::string(Text.substr(Begin, End - Begin));
}

// The tool reads declarations as the engine's build sees them with CPP defined to 0: mirrors kept inside
// "#if !CPP" are read, the real definitions in "#if CPP" are not. The layer has no editor build, so editor-only
// members are not reflected. Any other condition is taken as true so that ordinary code guarded by platform or
// feature switches is still scanned; its "#else" branch is then skipped.
enum class ECondition
{
    True,
    False,
    // HandleDirective only compares against False, so Unknown selects a branch just as True does.
    Unknown,
};

// Removing all whitespace first lets spellings like "! CPP" and "defined ( CPP )" match the
// compact forms. Matching is on the whole text, so a compound condition such as "CPP && X" is
// Unknown.
ECondition EvaluateCondition(const std::string& Condition)
{
    std::string Compact;
    for (char C : Condition)
    {
        if (!std::isspace(static_cast<unsigned char>(C)))
        {
            Compact += C;
        }
    }
    if (Compact == "CPP" || Compact == "0" || Compact == "defined(CPP)" || Compact == "definedCPP" ||
        Compact == "WITH_EDITOR" || Compact == "WITH_EDITORONLY_DATA")
    {
        return ECondition::False;
    }
    if (Compact == "!CPP" || Compact == "1" || Compact == "!defined(CPP)" || Compact == "!WITH_EDITOR" ||
        Compact == "!WITH_EDITORONLY_DATA")
    {
        return ECondition::True;
    }
    return ECondition::Unknown;
}

// State of one open #if block, kept on a stack until its #endif.
struct FConditional
{
    // Captured when the block opens; no branch inside a skipped block can become active, whatever
    // its own condition says.
    bool bParentActive = true;
    bool bActive = true;
    // Set once some branch has been chosen, which shuts out the later #elif and #else branches.
    bool bTaken = false;
    bool bSeenElse = false;
    // Line of the opening directive, reported if the block is never closed.
    int Line = 0;
};

// Single-use scanner: Run moves the token list out, so each source needs a new instance. It keeps
// a view of the source and a reference to the file name, and both must outlive it.
class FLexer
{
public:
    FLexer(std::string_view InSource, const std::string& InFileName, std::vector<FIncludeDirective>* InIncludes)
        : Source(InSource), FileName(InFileName), Includes(InIncludes)
    {
    }

    std::vector<FToken> Run()
    {
        // A # is a directive only when nothing but whitespace or comments precedes it on its line;
        // elsewhere it becomes an ordinary symbol.
        bool bAtLineStart = true;
        while (Pos < Source.size())
        {
            const char C = Source[Pos];
            if (C == '\n')
            {
                ++Line;
                ++Pos;
                bAtLineStart = true;
                continue;
            }
            if (std::isspace(static_cast<unsigned char>(C)))
            {
                ++Pos;
                continue;
            }
            // A continued line is still the same logical line, so bAtLineStart keeps its value
            // here.
            if (C == '\\' && Pos + 1 < Source.size() && Source[Pos + 1] == '\n')
            {
                Pos += 2;
                ++Line;
                continue;
            }
            if (C == '/' && Peek(1) == '/')
            {
                SkipLineComment();
                continue;
            }
            if (C == '/' && Peek(1) == '*')
            {
                SkipBlockComment();
                continue;
            }
            if (C == '#' && bAtLineStart)
            {
                ReadDirective();
                continue;
            }
            bAtLineStart = false;
            // Skipped text is passed over one character at a time without forming tokens, so an
            // unpaired apostrophe in it raises no error. Directives are handled above this test
            // because nested #if and #endif lines must still be matched.
            if (!IsActive())
            {
                ++Pos;
                continue;
            }
            ReadToken();
        }
        // Reports the innermost open block, the last one pushed.
        if (!Conditionals.empty())
        {
            throw FHeaderToolError(FileName, Conditionals.back().Line, "conditional block is never closed by #endif");
        }
        // The closing token gives the reader of the list a definite end, even for an empty source.
        Tokens.push_back(FToken{ETokenKind::EndOfFile, "", Line});
        return std::move(Tokens);
    }

private:
    // Returns a null character past the end, so lookahead needs no bounds check of its own.
    char Peek(size_t Offset) const { return Pos + Offset < Source.size() ? Source[Pos + Offset] : '\0'; }

    // Looking at the top of the stack is enough because bActive already includes the state of the
    // enclosing blocks.
    bool IsActive() const { return Conditionals.empty() || Conditionals.back().bActive; }

    // Stops in front of the newline so that the caller sees it and counts it. A backslash at the
    // end of the line carries the comment on to the next one.
    void SkipLineComment()
    {
        while (Pos < Source.size() && Source[Pos] != '\n')
        {
            if (Source[Pos] == '\\' && Peek(1) == '\n')
            {
                ++Line;
                ++Pos;
            }
            ++Pos;
        }
    }

    void SkipBlockComment()
    {
        const int StartLine = Line;
        Pos += 2;
        while (Pos < Source.size())
        {
            if (Source[Pos] == '*' && Peek(1) == '/')
            {
                Pos += 2;
                return;
            }
            if (Source[Pos] == '\n')
            {
                ++Line;
            }
            ++Pos;
        }
        throw FHeaderToolError(FileName, StartLine, "comment is never closed");
    }

    // Reads one directive up to its unescaped end of line; comments inside it are dropped.
    void ReadDirective()
    {
        // Saved because continuations and block comments move Line on before the directive is
        // handled.
        const int DirectiveLine = Line;
        ++Pos;
        std::string Text;
        while (Pos < Source.size() && Source[Pos] != '\n')
        {
            if (Source[Pos] == '\\' && Peek(1) == '\n')
            {
                Pos += 2;
                ++Line;
                // The space keeps words on either side of the break apart.
                Text += ' ';
                continue;
            }
            if (Source[Pos] == '/' && Peek(1) == '/')
            {
                SkipLineComment();
                break;
            }
            if (Source[Pos] == '/' && Peek(1) == '*')
            {
                SkipBlockComment();
                Text += ' ';
                continue;
            }
            Text += Source[Pos++];
        }
        Text = Trim(Text);
        size_t NameEnd = 0;
        while (NameEnd < Text.size() && IsIdentChar(Text[NameEnd]))
        {
            ++NameEnd;
        }
        const std::string Name = Text.substr(0, NameEnd);
        const std::string Rest = Trim(std::string_view(Text).substr(NameEnd));
        HandleDirective(Name, Rest, DirectiveLine);
    }

    void HandleDirective(const std::string& Name, const std::string& Condition, int DirectiveLine)
    {
        if (Name == "include")
        {
            // Strips the first and last character, so "Foo.h" and <Foo.h> both give Foo.h. The
            // size test keeps the subtraction from wrapping around. Includes in skipped branches
            // aren't recorded.
            if (Includes && IsActive() && Condition.size() >= 2)
            {
                Includes->push_back(FIncludeDirective{Condition.substr(1, Condition.size() - 2), DirectiveLine});
            }
            return;
        }
        if (Name == "if" || Name == "ifdef" || Name == "ifndef")
        {
            FConditional Block;
            Block.Line = DirectiveLine;
            Block.bParentActive = IsActive();
            // #ifdef and #ifndef aren't evaluated and count as Unknown, so the body of an ordinary
            // include guard is read.
            const ECondition Value = Name == "if" ? EvaluateCondition(Condition) : ECondition::Unknown;
            Block.bActive = Block.bParentActive && Value != ECondition::False;
            Block.bTaken = Value != ECondition::False;
            Conditionals.push_back(Block);
            return;
        }
        if (Name == "elif" || Name == "else" || Name == "endif")
        {
            if (Conditionals.empty())
            {
                throw FHeaderToolError(FileName, DirectiveLine, "#" + Name + " without a matching #if");
            }
            FConditional& Block = Conditionals.back();
            if (Name == "endif")
            {
                Conditionals.pop_back();
                return;
            }
            if (Block.bSeenElse)
            {
                throw FHeaderToolError(FileName, DirectiveLine, "#" + Name + " after #else");
            }
            if (Name == "else")
            {
                Block.bSeenElse = true;
                // For "#if CPP" the first branch was False and bTaken is still false, so #else is
                // read. For an unrecognised condition bTaken is already true and #else is skipped.
                Block.bActive = Block.bParentActive && !Block.bTaken;
                Block.bTaken = true;
                return;
            }
            const ECondition Value = EvaluateCondition(Condition);
            // With "#if 0", "#elif A", "#elif B", the branch for A is chosen as Unknown and sets
            // bTaken, so the one for B is skipped.
            const bool bTakeThis = !Block.bTaken && Value != ECondition::False;
            Block.bActive = Block.bParentActive && bTakeThis;
            Block.bTaken = Block.bTaken || bTakeThis;
        }
    }

    // Consumes exactly one token and always advances Pos, which Run's loop depends on to finish.
    // The caller has already ruled out whitespace, comments and skipped text.
    void ReadToken()
    {
        const char C = Source[Pos];
        if (IsIdentStart(C))
        {
            const size_t Start = Pos;
            while (Pos < Source.size() && IsIdentChar(Source[Pos]))
            {
                ++Pos;
            }
            const std::string Word(Source.substr(Start, Pos - Start));
            // The quote must follow the prefix directly; a name such as R on its own remains an
            // identifier.
            if (Peek(0) == '"' && (Word == "R" || Word == "u8R" || Word == "uR" || Word == "UR" || Word == "LR"))
            {
                ReadRawString(Word);
                return;
            }
            if ((Peek(0) == '"' || Peek(0) == '\'') && (Word == "u8" || Word == "u" || Word == "U" || Word == "L"))
            {
                ReadQuoted(Word);
                return;
            }
            Tokens.push_back(FToken{ETokenKind::Identifier, Word, Line});
            return;
        }
        if (std::isdigit(static_cast<unsigned char>(C)) ||
            (C == '.' && std::isdigit(static_cast<unsigned char>(Peek(1)))))
        {
            const size_t Start = Pos;
            ++Pos;
            while (Pos < Source.size())
            {
                const char D = Source[Pos];
                // A sign belongs to the number only right after an exponent letter, so 1e-5 is one
                // token while 1-5 is three.
                if ((D == '+' || D == '-') && (Source[Pos - 1] == 'e' || Source[Pos - 1] == 'E' ||
                                               Source[Pos - 1] == 'p' || Source[Pos - 1] == 'P'))
                {
                    ++Pos;
                    continue;
                }
                // Taking the apostrophe here keeps 1'000 whole; otherwise it would open a
                // character literal. Suffixes and hex digits are covered by IsIdentChar.
                if (IsIdentChar(D) || D == '.' || D == '\'')
                {
                    ++Pos;
                    continue;
                }
                break;
            }
            Tokens.push_back(FToken{ETokenKind::Number, std::string(Source.substr(Start, Pos - Start)), Line});
            return;
        }
        if (C == '"' || C == '\'')
        {
            ReadQuoted("");
            return;
        }
        if (C == ':' && Peek(1) == ':')
        {
            Tokens.push_back(FToken{ETokenKind::Symbol, "::", Line});
            Pos += 2;
            return;
        }
        if (C == '-' && Peek(1) == '>')
        {
            Tokens.push_back(FToken{ETokenKind::Symbol, "->", Line});
            Pos += 2;
            return;
        }
        if (C == '.' && Peek(1) == '.' && Peek(2) == '.')
        {
            Tokens.push_back(FToken{ETokenKind::Symbol, "...", Line});
            Pos += 3;
            return;
        }
        // Apart from the three symbols above, operators are split into single characters. For
        // instance, >> arrives as two > tokens, so nested template lists can be closed one at a
        // time.
        Tokens.push_back(FToken{ETokenKind::Symbol, std::string(1, C), Line});
        ++Pos;
    }

    // A string token keeps its contents without the quotes and with escapes resolved for the simple cases the
    // tool needs (specifier values); a character literal keeps its spelling.
    void ReadQuoted(const std::string& Prefix)
    {
        const int StartLine = Line;
        const char Quote = Source[Pos];
        const size_t Start = Pos;
        ++Pos;
        std::string Value;
        while (true)
        {
            // A bare newline ends the literal with an error, which places the message at the
            // faulty line instead of swallowing the rest of the file.
            if (Pos >= Source.size() || Source[Pos] == '\n')
            {
                throw FHeaderToolError(FileName, StartLine,
                                       Quote == '"' ? "string literal is never closed"
                                                    : "character literal is never closed");
            }
            const char D = Source[Pos];
            if (D == '\\')
            {
                const char E = Peek(1);
                if (E == '\n')
                {
                    ++Line;
                }
                else
                {
                    // Apart from n and t, the escaped character stands for itself, which covers
                    // quotes and backslashes.
                    Value += E == 'n' ? '\n' : E == 't' ? '\t' : E;
                }
                // A backslash as the very last character moves Pos past the end, and the test at
                // the top of the loop then reports the literal as unclosed.
                Pos += 2;
                continue;
            }
            ++Pos;
            if (D == Quote)
            {
                break;
            }
            Value += D;
        }
        if (Quote == '"')
        {
            Tokens.push_back(FToken{ETokenKind::String, Value, StartLine});
        }
        else
        {
            // Takes the spelling from the source, quotes and escapes included, and puts back the
            // encoding prefix that ReadToken had already consumed. String tokens drop that prefix.
            Tokens.push_back(
                FToken{ETokenKind::Char, Prefix + std::string(Source.substr(Start, Pos - Start)), StartLine});
        }
    }

    // Takes everything between the delimiters literally, with no escape handling. Pos is on the
    // opening quote at entry.
    void ReadRawString(const std::string& Prefix)
    {
        const int StartLine = Line;
        ++Pos;
        std::string Delimiter;
        while (Pos < Source.size() && Source[Pos] != '(')
        {
            if (Source[Pos] == '\n' || Source[Pos] == ')' || Source[Pos] == '\\' || Delimiter.size() > 16)
            {
                throw FHeaderToolError(FileName, StartLine, "malformed raw string literal after '" + Prefix + "'");
            }
            Delimiter += Source[Pos++];
        }
        // For R"x(a)b)x" the delimiter is x and the closing text is )x", so the inner ) doesn't
        // end the string and the body is a)b.
        const std::string Closing = ")" + Delimiter + "\"";
        const size_t End = Source.find(Closing, Pos);
        if (End == std::string_view::npos)
        {
            throw FHeaderToolError(FileName, StartLine, "raw string literal is never closed");
        }
        // Pos is still on the opening parenthesis, so the body starts one character later.
        const std::string_view Body = Source.substr(Pos + 1, End - Pos - 1);
        // The body is skipped in one jump, so its newlines have to be counted here or later tokens
        // would carry wrong lines.
        for (char D : Body)
        {
            if (D == '\n')
            {
                ++Line;
            }
        }
        Tokens.push_back(FToken{ETokenKind::String, std::string(Body), StartLine});
        Pos = End + Closing.size();
    }

    std::string_view Source;
    const std::string& FileName;
    size_t Pos = 0;
    // Counts from 1 and must grow with each newline consumed, since tokens and errors take their
    // positions from it.
    int Line = 1;
    std::vector<FToken> Tokens;
    std::vector<FConditional> Conditionals;
    // Not owned, and may be null when the caller has no use for the includes.
    std::vector<FIncludeDirective>* Includes = nullptr;
};

} // namespace

// Found includes are appended to OutIncludes, and earlier entries are kept. If the scan throws,
// those already added remain there.
std::vector<FToken> Tokenize(std::string_view Source, const std::string& FileName,
                             std::vector<FIncludeDirective>* OutIncludes)
{
    return FLexer(Source, FileName, OutIncludes).Run();
}

} // namespace KestovarHeaderTool
