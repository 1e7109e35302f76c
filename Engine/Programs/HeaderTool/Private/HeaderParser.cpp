/*
 * Reads the tokens of one C++ header and builds an FHeaderModel of the classes, structures,
 * enumerations and dynamic delegates marked for reflection; other code is skipped by matching
 * brackets. ParseHeader creates an FParser, whose ParseScope walks the file and hands each marked
 * declaration to its own method. Class and structure bodies go through ParseBody, which gathers
 * members in an FBodyScan that the caller then moves into the model and checks. The methods share
 * one cursor, Index, so each must leave it just past what it read. The first error throws through
 * Fail, so no partial model is returned.
 */
#include "HeaderParser.h"

#include "HeaderToolError.h"
#include "Lexer.h"
#include "Specifiers.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace KestovarHeaderTool
{
namespace
{

// Matches identifiers only, so a string with the same text does not count. A new macro outside the
// DECLARE_DYNAMIC_ family has to be added here, or the skipping methods will pass over it as
// ordinary code.
bool IsReflectionMacro(const FToken& Token)
{
    static const std::set<std::string> Macros = {"UPROPERTY",
                                                 "UFUNCTION",
                                                 "UCLASS",
                                                 "USTRUCT",
                                                 "UENUM",
                                                 "UINTERFACE",
                                                 "GENERATED_BODY",
                                                 "GENERATED_UCLASS_BODY",
                                                 "GENERATED_USTRUCT_BODY",
                                                 "GENERATED_UINTERFACE_BODY",
                                                 "GENERATED_IINTERFACE_BODY"};
    return Token.IsIdentifier() && Macros.count(Token.Text) != 0;
}

bool IsDynamicDelegateMacro(const FToken& Token)
{
    // rfind with start position 0 can match only at the beginning, which makes it a prefix test.
    // Unknown names with this prefix are accepted too, and ParseDelegate reports them.
    return Token.IsIdentifier() && Token.Text.rfind("DECLARE_DYNAMIC_", 0) == 0;
}

// The prefix alone is not enough: the name must also be in the IsReflectionMacro list. As each
// match is a reflection macro as well, callers have to test for this before the general case.
bool IsGeneratedBodyMacro(const FToken& Token)
{
    return Token.IsIdentifier() && Token.Text.rfind("GENERATED_", 0) == 0 && IsReflectionMacro(Token);
}

bool IsApiMacro(const FToken& Token)
{
    // The length test asks for at least one character before the suffix, so GAME_API matches and a
    // bare _API does not. It also keeps size() - 4 from wrapping around on shorter names.
    return Token.IsIdentifier() && Token.Text.size() > 4 && Token.Text.compare(Token.Text.size() - 4, 4, "_API") == 0;
}

bool IsAccessKeyword(const FToken& Token)
{
    return Token.Is("public") || Token.Is("protected") || Token.Is("private");
}

EAccess AccessFromKeyword(const std::string& Keyword)
{
    // Anything that is not public or protected becomes Private, so the caller must check
    // IsAccessKeyword first, as ParseBody does.
    return Keyword == "public" ? EAccess::Public : Keyword == "protected" ? EAccess::Protected : EAccess::Private;
}

std::string DescribeToken(const FToken& Token)
{
    switch (Token.Kind)
    {
    case ETokenKind::EndOfFile:
        return "end of file";
    case ETokenKind::String:
        return "string \"" + Token.Text + "\"";
    default:
        return "'" + Token.Text + "'";
    }
}

// Joins tokens back into readable source text for default values and specifier values.
std::string JoinTokens(const std::vector<FToken>& Tokens)
{
    std::string Result;
    for (size_t Index = 0; Index < Tokens.size(); ++Index)
    {
        const FToken& Token = Tokens[Index];
        // A space is needed only between two words, where joining would fuse them: unsigned int
        // keeps its space, while 1 + 2 becomes 1+2. The spacing of the source is not kept.
        const bool bWord = Token.Kind == ETokenKind::Identifier || Token.Kind == ETokenKind::Number;
        if (Index > 0)
        {
            const FToken& Previous = Tokens[Index - 1];
            const bool bPreviousWord = Previous.Kind == ETokenKind::Identifier || Previous.Kind == ETokenKind::Number;
            if (bWord && bPreviousWord)
            {
                Result += ' ';
            }
        }
        // String tokens carry their text without quotes, so the quotes are put back.
        Result += Token.Kind == ETokenKind::String ? "\"" + Token.Text + "\"" : Token.Text;
    }
    return Result;
}

// Recursive descent parser for one header. An object is good for one Run, because Index is not
// reset and Header is moved out at the end. Tokens does not change after the constructor, so
// references from Peek and Next stay valid while the cursor moves on, and many methods here hold
// them across further reads.
class FParser
{
public:
    FParser(std::string_view Text, const std::string& InFileName) : FileName(InFileName)
    {
        // The header is tokenized in full before parsing starts. The same call receives Includes,
        // which CheckGeneratedInclude reads at the end.
        Tokens = Tokenize(Text, FileName, &Includes);
        Header.FileName = FileName;
        // The stem drops the directory and the last extension: Game/Door.h gives Door, from which
        // CheckGeneratedInclude builds Door.generated.h.
        Header.BaseName = std::filesystem::path(FileName).stem().string();
    }

    FHeaderModel Run()
    {
        // The include check has to come second, because whether the include is needed depends on
        // the types that ParseScope put into Header.
        ParseScope(0);
        CheckGeneratedInclude();
        return std::move(Header);
    }

private:
    // ---- Token access ----

    const FToken& Peek(size_t Offset = 0) const
    {
        // Clamps to the last token, so looking past the end yields that token instead of reading
        // outside the vector. This relies on Tokens holding at least one token, with EndOfFile
        // last; on an empty vector size() - 1 would wrap around.
        const size_t At = std::min(Index + Offset, Tokens.size() - 1);
        return Tokens[At];
    }

    const FToken& Next()
    {
        const FToken& Token = Tokens[Index];
        // The cursor stops on the last token. Loops that skip tokens must therefore test for the
        // end themselves, or they would spin on EndOfFile forever.
        if (Index + 1 < Tokens.size())
        {
            ++Index;
        }
        return Token;
    }

    bool AtEnd() const { return Peek().Kind == ETokenKind::EndOfFile; }

    // Moves the cursor only on a match, so a chain of calls can try one alternative after another.
    bool TryConsume(std::string_view Text)
    {
        if (Peek().Is(Text))
        {
            Next();
            return true;
        }
        return false;
    }

    // Errors leave the parser through here as an FHeaderToolError with file and line. Since it
    // does not return, the code after a failed check can rely on the condition without a return of
    // its own.
    [[noreturn]] void Fail(int Line, const std::string& Message) const
    {
        throw FHeaderToolError(FileName, Line, Message);
    }

    const FToken& Expect(std::string_view Text, const std::string& Context)
    {
        if (!Peek().Is(Text))
        {
            Fail(Peek().Line, "expected '" + std::string(Text) + "' " + Context + ", found " + DescribeToken(Peek()));
        }
        return Next();
    }

    const FToken& ExpectIdentifier(const std::string& What)
    {
        if (!Peek().IsIdentifier())
        {
            Fail(Peek().Line, "expected " + What + ", found " + DescribeToken(Peek()));
        }
        return Next();
    }

    // Skips a balanced group starting at the opening token; reflection macros inside it are errors because
    // nothing the tool skips is reflected.
    void SkipBalanced(const char* Open, const char* Close, bool bRejectReflection)
    {
        // First is kept for its line: an unclosed group is reported where it opens, since the end
        // of the file would tell the reader little.
        const FToken& First = Expect(Open, "");
        int Depth = 1;
        while (Depth > 0)
        {
            const FToken& Token = Peek();
            if (Token.Kind == ETokenKind::EndOfFile)
            {
                Fail(First.Line, std::string("'") + Open + "' is never closed: unbalanced braces");
            }
            // ParseScope passes true, so a UPROPERTY in a class without UCLASS is an error. Bodies
            // of members inside a reflected type are skipped with false, by bracket matching
            // alone.
            if (bRejectReflection && (IsReflectionMacro(Token) || IsDynamicDelegateMacro(Token)))
            {
                RejectStrayMacro(Token);
            }
            if (Token.Is(Open))
            {
                ++Depth;
            }
            else if (Token.Is(Close))
            {
                --Depth;
            }
            Next();
        }
    }

    // Returns the tokens between a matching pair without the outer pair itself; inner pairs are
    // kept. For ( a ( b ) ) the result is a ( b ).
    std::vector<FToken> CollectBalanced(const char* Open, const char* Close)
    {
        const int Line = Peek().Line;
        std::vector<FToken> Collected;
        Expect(Open, "");
        int Depth = 1;
        while (true)
        {
            const FToken& Token = Peek();
            if (Token.Kind == ETokenKind::EndOfFile)
            {
                Fail(Line, std::string("'") + Open + "' is never closed");
            }
            if (Token.Is(Open))
            {
                ++Depth;
            }
            else if (Token.Is(Close) && --Depth == 0)
            {
                Next();
                return Collected;
            }
            Collected.push_back(Next());
        }
    }

    // Picks the message that says where the macro would have been allowed. The last one is left
    // for UCLASS, USTRUCT, UENUM and dynamic delegates, which get here from SkipBalanced.
    [[noreturn]] void RejectStrayMacro(const FToken& Token) const
    {
        if (IsGeneratedBodyMacro(Token))
        {
            Fail(Token.Line, Token.Text + " is only allowed inside a class declared with UCLASS or a structure "
                                          "declared with USTRUCT");
        }
        if (Token.Is("UPROPERTY") || Token.Is("UFUNCTION"))
        {
            Fail(Token.Line, Token.Text + " is only allowed inside a class declared with UCLASS" +
                                 (Token.Is("UPROPERTY") ? std::string(" or a structure declared with USTRUCT") : ""));
        }
        if (Token.Is("UINTERFACE"))
        {
            Fail(Token.Line, "UINTERFACE is not supported: reflected interfaces are not part of this object model");
        }
        Fail(Token.Line, Token.Text + " must be declared at file scope, outside any class, function or namespace");
    }

    // ---- File and namespace scope ----

    void ParseScope(int NamespaceDepth)
    {
        // Walks one scope: depth 0 is the file and ends at EndOfFile, deeper levels end at their
        // closing brace. Unmarked declarations are passed over token by token until a brace block,
        // which is skipped whole, so the closing brace of such a block does not reach the test
        // below.
        while (true)
        {
            const FToken& Token = Peek();
            if (Token.Kind == ETokenKind::EndOfFile)
            {
                if (NamespaceDepth > 0)
                {
                    Fail(Token.Line, "namespace is never closed: unbalanced braces");
                }
                return;
            }
            if (Token.Is("}"))
            {
                if (NamespaceDepth == 0)
                {
                    Fail(Token.Line, "unbalanced braces: '}' without a matching '{'");
                }
                Next();
                return;
            }
            // An extern "C" block is handled like a namespace: its contents are still scanned, but
            // reflected types inside it are rejected because the depth is no longer 0. An extern
            // and string with no brace after them are skipped as ordinary tokens.
            if (Token.Is("namespace") || (Token.Is("extern") && Peek(1).Kind == ETokenKind::String && Peek(2).Is("{")))
            {
                Next();
                // Skips the name, if there is one, up to the brace. A::B counts as one level
                // because only the brace opens a scope. An alias such as namespace A = B; stops at
                // the semicolon and opens nothing.
                while (!Peek().Is("{") && !Peek().Is(";") && !AtEnd())
                {
                    Next();
                }
                if (TryConsume("{"))
                {
                    // Bounds the recursion of ParseScope: 64 nested scopes are accepted and the
                    // 65th is an error.
                    if (NamespaceDepth >= 64)
                    {
                        Fail(Token.Line, "namespaces nest too deeply");
                    }
                    ParseScope(NamespaceDepth + 1);
                }
                continue;
            }
            // The scope check comes before the dispatch, so a reflected type in a namespace fails
            // here and its own parser does not run.
            const bool bReflectedType =
                Token.Is("UCLASS") || Token.Is("USTRUCT") || Token.Is("UENUM") || IsDynamicDelegateMacro(Token);
            if (bReflectedType && NamespaceDepth > 0)
            {
                Fail(Token.Line, Token.Text + " must be declared at global scope, outside any namespace");
            }
            if (Token.Is("UCLASS"))
            {
                ParseClass();
            }
            else if (Token.Is("USTRUCT"))
            {
                ParseStruct();
            }
            else if (Token.Is("UENUM"))
            {
                ParseEnum();
            }
            else if (IsDynamicDelegateMacro(Token))
            {
                ParseDelegate();
            }
            else if (IsReflectionMacro(Token))
            {
                RejectStrayMacro(Token);
            }
            else if (Token.Is("{"))
            {
                SkipBalanced("{", "}", true);
            }
            else
            {
                Next();
            }
        }
    }

    void CheckGeneratedInclude() const
    {
        // Enumerations and noexport structures do not ask for the include; one class, one delegate
        // or one ordinary structure is enough to need it.
        bool bNeedsGeneratedHeader = !Header.Classes.empty() || !Header.Delegates.empty();
        for (const FStructModel& Struct : Header.Structs)
        {
            bNeedsGeneratedHeader = bNeedsGeneratedHeader || !Struct.bNoExport;
        }
        if (!bNeedsGeneratedHeader)
        {
            return;
        }
        const std::string Expected = Header.BaseName + ".generated.h";
        for (const FIncludeDirective& Include : Includes)
        {
            // Only the file name is compared, so a path with directories, such as
            // Game/Door.generated.h for Door.h, is accepted too.
            if (std::filesystem::path(Include.Path).filename().string() == Expected)
            {
                return;
            }
        }
        Fail(1, "a header that declares reflected types must include \"" + Expected + "\" after its other includes");
    }

    // ---- Specifiers ----

    std::vector<FSpecifier> ParseSpecifierList()
    {
        // Calls itself for nested lists. In (BlueprintReadOnly, meta=(ClampMin=0)) the first entry
        // has only a key, while the second has bIsList set and holds one inner specifier with key
        // ClampMin and value 0. An empty list is valid, and so is a trailing comma, since the loop
        // tests for ')' again after each comma.
        std::vector<FSpecifier> Result;
        Expect("(", "to open the specifier list");
        while (!TryConsume(")"))
        {
            if (AtEnd())
            {
                Fail(Peek().Line, "specifier list is never closed: expected ')'");
            }
            FSpecifier Specifier;
            const FToken& Key = Peek();
            // A quoted key is accepted like a bare one; afterwards the two look the same, as only
            // the text is kept.
            if (Key.Kind != ETokenKind::Identifier && Key.Kind != ETokenKind::String)
            {
                Fail(Key.Line, "expected a specifier name, found " + DescribeToken(Key));
            }
            Next();
            Specifier.Key = Key.Text;
            Specifier.Line = Key.Line;
            if (TryConsume("="))
            {
                Specifier.bHasValue = true;
                if (Peek().Is("("))
                {
                    Specifier.bIsList = true;
                    Specifier.List = ParseSpecifierList();
                }
                else
                {
                    std::vector<FToken> ValueTokens;
                    // A plain value runs up to the next comma or closing bracket and may not
                    // contain an opening one, so Key=Call(1) is reported as malformed instead of
                    // being cut short.
                    while (!Peek().Is(",") && !Peek().Is(")"))
                    {
                        if (AtEnd() || Peek().Is("("))
                        {
                            Fail(Peek().Line, "malformed value of specifier '" + Specifier.Key + "'");
                        }
                        ValueTokens.push_back(Next());
                    }
                    if (ValueTokens.empty())
                    {
                        Fail(Specifier.Line, "specifier '" + Specifier.Key + "' needs a value after '='");
                    }
                    // A single string is stored without quotes, so Category="Doors" gives Doors.
                    // Other values are joined from their tokens, with any strings among them
                    // quoted again.
                    Specifier.Value = ValueTokens.size() == 1 && ValueTokens[0].Kind == ETokenKind::String
                                          ? ValueTokens[0].Text
                                          : JoinTokens(ValueTokens);
                }
            }
            else if (Peek().Is("("))
            {
                // ClassGroup(Custom) style: a list without '='.
                Specifier.bHasValue = true;
                Specifier.bIsList = true;
                Specifier.List = ParseSpecifierList();
            }
            Result.push_back(std::move(Specifier));
            if (AtEnd())
            {
                Fail(Peek().Line, "specifier list is never closed: expected ')'");
            }
            // Without this, two specifiers with no comma between them would pass as separate
            // entries.
            if (!Peek().Is(")"))
            {
                Expect(",", "between specifiers");
            }
        }
        return Result;
    }

    // ---- Types ----

    FParsedType ParseType(const std::string& Context, int Depth = 0)
    {
        // Reads qualifiers, name, template arguments and trailing marks, and stops at the first
        // token that does not belong, such as the declared name. const TArray<UItem*>& Items gives
        // bConst, the name TArray, one argument with PointerCount 1, and bReference; the cursor
        // ends on Items. Context only serves the wording of errors.
        FParsedType Type;
        Type.Line = Peek().Line;
        // Each level of template arguments adds 1, which bounds the recursion: the outermost type
        // is level 0 and level 33 fails.
        if (Depth > 32)
        {
            Fail(Type.Line, "template arguments nest too deeply in " + Context);
        }
        while (true)
        {
            if (TryConsume("const"))
            {
                Type.bConst = true;
            }
            else if (Peek().Is("class") || Peek().Is("struct") || Peek().Is("enum"))
            {
                Type.ElaboratedKeyword = Next().Text;
            }
            else if (Peek().Is("volatile") || Peek().Is("mutable"))
            {
                Fail(Peek().Line, "'" + Peek().Text + "' is not allowed on " + Context);
            }
            else
            {
                break;
            }
        }
        // Builtin types may take several words, which are joined with single spaces into one name,
        // as in unsigned long int. They have no scope or template arguments, so that part is
        // bypassed.
        static const std::set<std::string> BuiltinWords = {"unsigned", "signed", "long", "short", "int", "char"};
        if (Peek().IsIdentifier() && BuiltinWords.count(Peek().Text))
        {
            std::string Words;
            while (Peek().IsIdentifier() && BuiltinWords.count(Peek().Text))
            {
                Words += (Words.empty() ? "" : " ") + Next().Text;
            }
            Type.Name = Words;
        }
        else
        {
            // A leading :: is dropped, so ::FItem and FItem give the same name.
            if (Peek().Is("::"))
            {
                Next();
            }
            // Lets a number stand as a template argument, as in TFixed<int32, 8>. It is stored as
            // the name of a type and returns at once, since no pointer or reference marks can
            // follow it.
            if (Peek().Kind == ETokenKind::Number)
            {
                Type.Name = Next().Text;
                return Type;
            }
            Type.Name = ExpectIdentifier("a type name in " + Context).Text;
            // Takes the scope marker only if a name follows it, so A::B::C is gathered into one
            // name.
            while (Peek().Is("::") && Peek(1).IsIdentifier())
            {
                Next();
                Type.Name += "::" + Next().Text;
            }
            if (Peek().Is("<"))
            {
                Next();
                // At least one argument is required: an empty pair of angle brackets fails in the
                // nested call, which finds no type name.
                while (true)
                {
                    Type.TemplateArgs.push_back(ParseType(Context, Depth + 1));
                    if (TryConsume(">"))
                    {
                        break;
                    }
                    Expect(",", "between template arguments of '" + Type.Name + "'");
                }
            }
        }
        // Marks are checked in the order they come. One & is allowed and only const may follow it,
        // so T*& is accepted while T&* and T&& fail.
        while (true)
        {
            if (TryConsume("const"))
            {
                Type.bConst = true;
            }
            else if (Peek().Is("*"))
            {
                Next();
                if (Type.bReference)
                {
                    Fail(Type.Line, "pointer to reference is not valid C++ in " + Context);
                }
                ++Type.PointerCount;
            }
            else if (Peek().Is("&"))
            {
                Next();
                if (Type.bReference)
                {
                    Fail(Type.Line, "rvalue references cannot be reflected in " + Context);
                }
                Type.bReference = true;
            }
            else
            {
                break;
            }
        }
        return Type;
    }

    // ---- Classes and structures ----

    struct FBodyScan
    {
        // A scan lives for one body: ParseClass or ParseStruct sets the first three fields before
        // ParseBody runs and takes the collected results afterwards.
        std::string TypeName;
        bool bIsClass = true;
        // Access in force at the cursor, copied into each reflected member as it is parsed. The
        // caller starts it as private for a class and public for a structure, as C++ does.
        EAccess Access = EAccess::Private;
        // Zero means that no generated body has been seen; ParseGeneratedBody also uses it to
        // catch a second one.
        int GeneratedBodyLine = 0;
        EGeneratedBodyKind GeneratedBodyKind = EGeneratedBodyKind::Body;
        EAccess AccessAtGeneratedBody = EAccess::Private;
        std::vector<FPropertyModel> Properties;
        std::vector<FFunctionModel> Functions;
        // Names of functions, and below of fields, declared without a reflection macro. Reflected
        // members are not entered here, so CheckMembers can treat a name found on both sides as a
        // repeat.
        std::set<std::string> DeclaredFunctions;
        std::set<std::string> DeclaredFields;
        bool bHasDefaultConstructor = false;
        bool bHasObjectInitializerConstructor = false;
        // Line of a constructor written out in the body that mentions FObjectInitializer, or 0.
        // The flag above cannot tell this, because GENERATED_UCLASS_BODY sets it too.
        int DeclaredObjectInitializerConstructorLine = 0;
    };

    // Expects the cursor on UCLASS and leaves it after the semicolon that ends the class. The
    // class is added to Header only after the checks here have passed.
    void ParseClass()
    {
        const FToken& Macro = Next();
        FClassModel Class;
        Class.Line = Macro.Line;
        const std::vector<FSpecifier> Specifiers = ParseSpecifierList();
        if (!Peek().Is("class"))
        {
            Fail(Peek().Line, "UCLASS must be followed by a class definition, found " + DescribeToken(Peek()));
        }
        Next();
        // The second identifier tells an export macro from a class name that happens to end in
        // _API: in class GAME_API ADoor the macro is taken, while in class GAME_API : the same
        // word is the name.
        if (IsApiMacro(Peek()) && Peek(1).IsIdentifier())
        {
            Class.ApiMacro = Next().Text;
        }
        const FToken& NameToken = ExpectIdentifier("the class name after UCLASS");
        Class.CppName = NameToken.Text;
        Class.Line = NameToken.Line;
        TryConsume("final");
        if (Peek().Is(";"))
        {
            Fail(NameToken.Line, "UCLASS must be followed by a class definition, not a forward declaration");
        }
        if (!Peek().Is(":"))
        {
            Fail(NameToken.Line, "reflected class '" + Class.CppName + "' must derive from a reflected class");
        }
        Next();
        if (!Peek().Is("public"))
        {
            Fail(Peek().Line, "reflected class '" + Class.CppName + "' must derive publicly from its parent");
        }
        Next();
        Class.ParentCppName = ExpectIdentifier("the parent class of '" + Class.CppName + "'").Text;
        // Further bases after the first are passed over unread; only the first is kept as the
        // parent.
        while (!Peek().Is("{"))
        {
            if (AtEnd() || Peek().Is(";"))
            {
                Fail(NameToken.Line, "expected '{' to open the body of class '" + Class.CppName + "'");
            }
            Next();
        }
        // Has to run before the checks after the body: they read bCustomConstructor and the
        // CLASS_Deprecated flag, which nothing else in this method sets.
        ApplyClassSpecifiers(Specifiers, Class, FileName);

        FBodyScan Scan;
        Scan.TypeName = Class.CppName;
        Scan.bIsClass = true;
        Scan.Access = EAccess::Private;
        ParseBody(Scan, NameToken.Line);
        if (Scan.GeneratedBodyLine == 0)
        {
            Fail(NameToken.Line, "class '" + Class.CppName + "' needs GENERATED_BODY() at the start of its body");
        }
        // GENERATED_UCLASS_BODY counts as declaring the FObjectInitializer constructor, so writing
        // it out as well is an error unless bCustomConstructor is set. With GENERATED_BODY the
        // written constructor is accepted.
        if (Scan.GeneratedBodyKind == EGeneratedBodyKind::UClassBody && Scan.DeclaredObjectInitializerConstructorLine &&
            !Class.bCustomConstructor)
        {
            Fail(Scan.DeclaredObjectInitializerConstructorLine,
                 "GENERATED_UCLASS_BODY() already declares the constructor of '" + Class.CppName +
                     "': remove this declaration or use GENERATED_BODY()");
        }
        Class.GeneratedBodyLine = Scan.GeneratedBodyLine;
        Class.GeneratedBodyKind = Scan.GeneratedBodyKind;
        Class.AccessAtGeneratedBody = Scan.AccessAtGeneratedBody;
        Class.Properties = std::move(Scan.Properties);
        Class.Functions = std::move(Scan.Functions);
        Class.DeclaredFunctions = std::move(Scan.DeclaredFunctions);
        Class.DeclaredFields = std::move(Scan.DeclaredFields);
        Class.bHasDefaultConstructor = Scan.bHasDefaultConstructor;
        Class.bHasObjectInitializerConstructor = Scan.bHasObjectInitializerConstructor;
        CheckClassNaming(Class);
        CheckMembers(Class.CppName, Class.Properties, Class.Functions, Class.DeclaredFields, Class.DeclaredFunctions);
        // Notes whether the class declares the companion functions by hand: for Fire these are
        // Fire_Implementation and Fire_Validate. The lookup uses the set already moved into Class,
        // which holds only functions without UFUNCTION, so a companion with that macro is not
        // counted.
        for (FFunctionModel& Function : Class.Functions)
        {
            Function.bDeclaresImplementation = Class.DeclaredFunctions.count(Function.Name + "_Implementation") != 0;
            Function.bDeclaresValidate = Class.DeclaredFunctions.count(Function.Name + "_Validate") != 0;
        }
        Header.Classes.push_back(std::move(Class));
    }

    // Checks the prefix rules and, as its one change, sets Class.Name to the name without its
    // prefix: ADoor gives Door, and ADEPRECATED_Door gives Door after 12 characters are removed.
    // The class flags must be in place before the call, since CLASS_Deprecated decides which form
    // of name is required.
    void CheckClassNaming(FClassModel& Class) const
    {
        const std::string& Name = Class.CppName;
        const char Prefix = Name.empty() ? '\0' : Name[0];
        if (Prefix != 'A' && Prefix != 'U')
        {
            Fail(Class.Line, "class name '" + Name + "' must begin with A (actors) or U (other objects)");
        }
        const char ParentPrefix = Class.ParentCppName.empty() ? '\0' : Class.ParentCppName[0];
        // AActor is where actors begin: the one actor class whose parent is a plain object.
        const bool bActorRoot = Name == "AActor" && Class.ParentCppName == "UObject";
        // With an A or U parent the child must share its letter, so ADoor deriving from UObject
        // fails. A parent that starts with another letter is not judged here.
        if ((ParentPrefix == 'A' || ParentPrefix == 'U') && ParentPrefix != Prefix && !bActorRoot)
        {
            Fail(Class.Line, "class name '" + Name + "' must begin with " + std::string(1, ParentPrefix) +
                                 " because its parent '" + Class.ParentCppName + "' is " +
                                 (ParentPrefix == 'A' ? "an actor" : "not an actor"));
        }
        // The name and the specifier must agree in both directions: neither may mark the class as
        // deprecated without the other.
        const std::string DeprecatedPrefix = std::string(1, Prefix) + "DEPRECATED_";
        const bool bDeprecatedName = Name.rfind(DeprecatedPrefix, 0) == 0;
        const bool bDeprecatedSpecifier = Class.Flags.count("CLASS_Deprecated") != 0;
        if (bDeprecatedSpecifier && !bDeprecatedName)
        {
            Fail(Class.Line,
                 "deprecated class '" + Name + "' must be named with the prefix '" + DeprecatedPrefix + "'");
        }
        if (bDeprecatedName && !bDeprecatedSpecifier)
        {
            Fail(Class.Line, "class '" + Name + "' is named as deprecated but lacks the Deprecated specifier");
        }
        Class.Name = Name.substr(bDeprecatedName ? DeprecatedPrefix.size() : 1);
        if (Class.Name.empty())
        {
            Fail(Class.Line, "class name '" + Name + "' has nothing after its prefix");
        }
    }

    // Follows the same course as ParseClass with its own rules: at most one base, no reflected
    // functions, and a generated body that is required or forbidden depending on noexport. An
    // export macro is read but not stored.
    void ParseStruct()
    {
        const FToken& Macro = Next();
        FStructModel Struct;
        Struct.Line = Macro.Line;
        const std::vector<FSpecifier> Specifiers = ParseSpecifierList();
        if (!Peek().Is("struct"))
        {
            Fail(Peek().Line, "USTRUCT must be followed by a struct definition, found " + DescribeToken(Peek()));
        }
        Next();
        if (IsApiMacro(Peek()) && Peek(1).IsIdentifier())
        {
            Next();
        }
        const FToken& NameToken = ExpectIdentifier("the structure name after USTRUCT");
        Struct.CppName = NameToken.Text;
        Struct.Line = NameToken.Line;
        if (Struct.CppName.size() < 2 || Struct.CppName[0] != 'F')
        {
            Fail(NameToken.Line, "structure name '" + Struct.CppName + "' must begin with F");
        }
        Struct.Name = Struct.CppName.substr(1);
        TryConsume("final");
        if (TryConsume(":"))
        {
            // A base with no access keyword is accepted, because structures inherit publicly by
            // default in C++.
            if (Peek().Is("private") || Peek().Is("protected"))
            {
                Fail(Peek().Line, "structure '" + Struct.CppName + "' must derive publicly from its base");
            }
            TryConsume("public");
            Struct.BaseCppName = ExpectIdentifier("the base structure of '" + Struct.CppName + "'").Text;
            if (Peek().Is(","))
            {
                Fail(Peek().Line, "structure '" + Struct.CppName + "' may have only one base structure");
            }
        }
        if (!Peek().Is("{"))
        {
            Fail(NameToken.Line, "expected '{' to open the body of structure '" + Struct.CppName + "'");
        }
        // Comes before the checks after the body, which depend on bNoExport; nothing else in this
        // method sets it.
        ApplyStructSpecifiers(Specifiers, Struct, FileName);

        FBodyScan Scan;
        Scan.TypeName = Struct.CppName;
        Scan.bIsClass = false;
        Scan.Access = EAccess::Public;
        ParseBody(Scan, NameToken.Line);
        if (Struct.bNoExport && Scan.GeneratedBodyLine != 0)
        {
            Fail(Scan.GeneratedBodyLine, "a noexport structure mirrors a type declared elsewhere and has no " +
                                             std::string("GENERATED_BODY()"));
        }
        if (!Struct.bNoExport && Scan.GeneratedBodyLine == 0)
        {
            Fail(NameToken.Line, "structure '" + Struct.CppName + "' needs GENERATED_BODY() at the start of its body");
        }
        Struct.GeneratedBodyLine = Scan.GeneratedBodyLine;
        Struct.AccessAtGeneratedBody = Scan.AccessAtGeneratedBody;
        Struct.Properties = std::move(Scan.Properties);
        Struct.DeclaredFields = std::move(Scan.DeclaredFields);
        // An empty list stands in for functions, which a structure cannot reflect. The names of
        // its ordinary functions are still passed on, so a property cannot share a name with one
        // of them.
        std::vector<FFunctionModel> NoFunctions;
        CheckMembers(Struct.CppName, Struct.Properties, NoFunctions, Struct.DeclaredFields, Scan.DeclaredFunctions);
        Header.Structs.push_back(std::move(Struct));
    }

    // Reads a class or structure body from '{' to the closing "};".
    void ParseBody(FBodyScan& Scan, int TypeLine)
    {
        Expect("{", "to open the body of '" + Scan.TypeName + "'");
        while (true)
        {
            const FToken& Token = Peek();
            if (Token.Kind == ETokenKind::EndOfFile)
            {
                Fail(TypeLine, "body of '" + Scan.TypeName + "' is never closed: unbalanced braces");
            }
            // Nested blocks are consumed by the methods below, so a brace seen here ends the body.
            if (Token.Is("}"))
            {
                Next();
                if (!Peek().Is(";"))
                {
                    Fail(Token.Line, "missing ';' after the definition of '" + Scan.TypeName + "'");
                }
                Next();
                return;
            }
            if (IsAccessKeyword(Token) && Peek(1).Is(":"))
            {
                Scan.Access = AccessFromKeyword(Token.Text);
                Next();
                Next();
                continue;
            }
            // The generated body, UPROPERTY and UFUNCTION have to be tested before the general
            // macro check further down, which matches them too and would reject them as nested
            // declarations.
            if (IsGeneratedBodyMacro(Token))
            {
                ParseGeneratedBody(Scan);
                continue;
            }
            if (Token.Is("UPROPERTY"))
            {
                Scan.Properties.push_back(ParseProperty(Scan));
                continue;
            }
            if (Token.Is("UFUNCTION"))
            {
                if (!Scan.bIsClass)
                {
                    Fail(Token.Line, "UFUNCTION is not allowed in structure '" + Scan.TypeName +
                                         "': only classes have reflected functions");
                }
                Scan.Functions.push_back(ParseFunction(Scan));
                continue;
            }
            if (IsReflectionMacro(Token) || IsDynamicDelegateMacro(Token))
            {
                Fail(Token.Line,
                     Token.Text + " cannot be nested inside '" + Scan.TypeName + "': declare it at file scope");
            }
            if (Token.Is(";"))
            {
                Next();
                continue;
            }
            SkipMemberDeclaration(Scan);
        }
    }

    // Accepts one macro per type. GENERATED_BODY fits both kinds of type, while the UCLASS and
    // USTRUCT forms are tied to theirs. The macro takes no arguments, and a semicolon after it is
    // optional.
    void ParseGeneratedBody(FBodyScan& Scan)
    {
        const FToken& Macro = Next();
        if (Scan.GeneratedBodyLine != 0)
        {
            Fail(Macro.Line, "'" + Scan.TypeName + "' already has a generated body at line " +
                                 std::to_string(Scan.GeneratedBodyLine));
        }
        if (Macro.Is("GENERATED_UINTERFACE_BODY") || Macro.Is("GENERATED_IINTERFACE_BODY"))
        {
            Fail(Macro.Line, Macro.Text + " is not supported: reflected interfaces are not part of this object model");
        }
        if (Macro.Is("GENERATED_UCLASS_BODY") && !Scan.bIsClass)
        {
            Fail(Macro.Line,
                 "GENERATED_UCLASS_BODY belongs in a class; use GENERATED_BODY in structure '" + Scan.TypeName + "'");
        }
        if (Macro.Is("GENERATED_USTRUCT_BODY") && Scan.bIsClass)
        {
            Fail(Macro.Line,
                 "GENERATED_USTRUCT_BODY belongs in a structure; use GENERATED_BODY in class '" + Scan.TypeName + "'");
        }
        Expect("(", "after " + Macro.Text);
        Expect(")", "after " + Macro.Text + "(");
        TryConsume(";");
        Scan.GeneratedBodyLine = Macro.Line;
        // Saved before the access can change below, so it holds the level in force where the macro
        // stood: private for a class that has no label before it.
        Scan.AccessAtGeneratedBody = Scan.Access;
        if (Macro.Is("GENERATED_UCLASS_BODY"))
        {
            Scan.GeneratedBodyKind = EGeneratedBodyKind::UClassBody;
            // Members after this macro count as public until the next label, and the macro itself
            // counts as declaring the FObjectInitializer constructor.
            Scan.Access = EAccess::Public;
            Scan.bHasObjectInitializerConstructor = true;
        }
        else if (Macro.Is("GENERATED_USTRUCT_BODY"))
        {
            Scan.GeneratedBodyKind = EGeneratedBodyKind::UStructBody;
        }
    }

    // Skips one member the tool does not reflect, remembering the names it declares so that generated
    // declarations do not repeat them and duplicates are caught. Angle brackets are only counted in the
    // declarator, before any initialiser, where they can only be template brackets.
    void SkipMemberDeclaration(FBodyScan& Scan)
    {
        const FToken& First = Peek();
        // A declaration starting with one of these words adds no field name; without this, enum
        // class EKind { } would record EKind as a field. A function declared after template is
        // still recorded.
        static const std::set<std::string> NoFieldStarts = {"friend", "using",  "typedef", "static_assert", "template",
                                                            "class",  "struct", "enum",    "union"};
        const bool bFriend = First.Is("friend");
        const bool bRecordField = !(First.IsIdentifier() && NoFieldStarts.count(First.Text));
        std::string FunctionName;
        std::string FieldName;
        // Most recent identifier in the declarator, cleared by other tokens except ::. When '(',
        // '=' or ';' is reached it is therefore the word right before it: in void Tick(float D) it
        // is Tick, in int32 Count = 0 it is Count.
        std::string LastIdentifier;
        std::vector<FToken> ConstructorParams;
        bool bIsFunction = false;
        bool bConstructor = false;
        // Set once the name is settled. After that only brackets and the end of the member matter,
        // so commas and parentheses in an initialiser cannot change the name.
        bool bDeclaratorDone = false;
        bool bDestructor = false;
        int ParenDepth = 0;
        int AngleDepth = 0;
        int LastLine = First.Line;
        while (true)
        {
            const FToken& Token = Peek();
            if (Token.Kind == ETokenKind::EndOfFile)
            {
                Fail(First.Line, "body of '" + Scan.TypeName + "' is never closed: unbalanced braces");
            }
            // Outside brackets each of these starts or ends something else, so the current
            // declaration lacks its semicolon. LastLine points the error at the last token of the
            // unfinished declaration instead of at the one that revealed it.
            if (ParenDepth == 0 &&
                (Token.Is("}") || IsReflectionMacro(Token) || (IsAccessKeyword(Token) && Peek(1).Is(":"))))
            {
                Fail(LastLine, "missing ';' after the declaration that starts with " + DescribeToken(First));
            }
            LastLine = Token.Line;
            // A body or brace initialiser ends the member, so int32 Count{3}; and int32 Get() {
            // return Count; } both stop here. The semicolon after it is optional because function
            // bodies need none.
            if (ParenDepth == 0 && Token.Is("{"))
            {
                if (!bDeclaratorDone && !bIsFunction)
                {
                    FieldName = LastIdentifier;
                }
                SkipBalanced("{", "}", false);
                TryConsume(";");
                break;
            }
            if (ParenDepth == 0 && Token.Is(";"))
            {
                if (!bDeclaratorDone && !bIsFunction)
                {
                    FieldName = LastIdentifier;
                }
                Next();
                break;
            }
            if (!bDeclaratorDone && ParenDepth == 0)
            {
                // No name is recorded for an operator; marking it as a function keeps it from
                // being taken for a field.
                if (Token.Is("operator"))
                {
                    bIsFunction = true;
                    bDeclaratorDone = true;
                    Next();
                    continue;
                }
                if (Token.Is("~"))
                {
                    bDestructor = true;
                }
                // In TMap<int32, FName> Lookup the comma comes at AngleDepth 1, so it does not end
                // the declarator. Lookup is met back at depth 0 and becomes the field name.
                if (Token.Is("<"))
                {
                    ++AngleDepth;
                }
                else if (Token.Is(">") && AngleDepth > 0)
                {
                    --AngleDepth;
                }
                else if (AngleDepth == 0 && Token.Is("("))
                {
                    bIsFunction = true;
                    bDeclaratorDone = true;
                    FunctionName = LastIdentifier;
                    // A destructor also has the type name before '(', so the ~ seen earlier is
                    // what tells the two apart.
                    bConstructor = !bDestructor && !FunctionName.empty() && FunctionName == Scan.TypeName;
                    if (bConstructor)
                    {
                        // The parameters are kept to classify the constructor after the loop.
                        // CollectBalanced also consumes the closing bracket, so continue bypasses
                        // the bracket counting and the Next call below.
                        ConstructorParams = CollectBalanced("(", ")");
                        continue;
                    }
                }
                else if (AngleDepth == 0 && (Token.Is("=") || Token.Is(":") || Token.Is(",")))
                {
                    FieldName = LastIdentifier;
                    bDeclaratorDone = true;
                }
                if (Token.IsIdentifier())
                {
                    LastIdentifier = Token.Text;
                }
                else if (!Token.Is("::"))
                {
                    LastIdentifier.clear();
                }
            }
            if (Token.Is("(") || Token.Is("["))
            {
                ++ParenDepth;
            }
            else if ((Token.Is(")") || Token.Is("]")) && ParenDepth > 0)
            {
                --ParenDepth;
            }
            Next();
        }
        if (bFriend)
        {
            return;
        }
        if (bIsFunction)
        {
            if (!FunctionName.empty())
            {
                Scan.DeclaredFunctions.insert(FunctionName);
            }
            if (bConstructor)
            {
                // Decided from the tokens alone: an empty list or a lone void is the default
                // constructor, and FObjectInitializer anywhere among the parameters makes it the
                // other kind. The flags add up over several constructors, so a later one does not
                // clear them.
                const bool bDefault =
                    ConstructorParams.empty() || (ConstructorParams.size() == 1 && ConstructorParams[0].Is("void"));
                bool bObjectInitializer = false;
                for (const FToken& Param : ConstructorParams)
                {
                    bObjectInitializer = bObjectInitializer || Param.Is("FObjectInitializer");
                }
                Scan.bHasDefaultConstructor = Scan.bHasDefaultConstructor || bDefault;
                Scan.bHasObjectInitializerConstructor = Scan.bHasObjectInitializerConstructor || bObjectInitializer;
                if (bObjectInitializer)
                {
                    Scan.DeclaredObjectInitializerConstructorLine = First.Line;
                }
            }
        }
        else if (bRecordField && !FieldName.empty())
        {
            Scan.DeclaredFields.insert(FieldName);
        }
    }

    // ---- Properties ----

    // Looks ahead to the end of the declaration that follows a reflection macro to tell variables from functions.
    bool DeclarationIsFunction() const
    {
        // Works on its own index and leaves the cursor alone. The first deciding token outside
        // angle brackets settles it: '(' means a function, while ';', '=' or a brace means a
        // variable. TFunction<void(int32)> Callback; is a variable, as its parentheses lie inside
        // the angle brackets, and int32 Count = Get(); is one because '=' comes first.
        int Depth = 0;
        for (size_t At = Index; At < Tokens.size(); ++At)
        {
            const FToken& Token = Tokens[At];
            if (Token.Kind == ETokenKind::EndOfFile || IsReflectionMacro(Token))
            {
                return false;
            }
            if (Token.Is("<"))
            {
                ++Depth;
            }
            else if (Token.Is(">"))
            {
                --Depth;
            }
            else if (Depth <= 0 && (Token.Is(";") || Token.Is("=") || Token.Is("{") || Token.Is("}")))
            {
                return false;
            }
            else if (Depth <= 0 && Token.Is("("))
            {
                return true;
            }
        }
        return false;
    }

    // Reads one UPROPERTY declaration including its semicolon. Forms that cannot be reflected are
    // turned away around the reading of the type and name, so each gets its own message instead of
    // a general syntax error.
    FPropertyModel ParseProperty(const FBodyScan& Scan)
    {
        const FToken& Macro = Next();
        FPropertyModel Property;
        Property.Access = Scan.Access;
        const std::vector<FSpecifier> Specifiers = ParseSpecifierList();
        const FToken& Start = Peek();
        Property.Line = Start.Line;
        if (Start.Kind == ETokenKind::EndOfFile || Start.Is("}"))
        {
            Fail(Macro.Line, "UPROPERTY must be followed by a variable declaration");
        }
        if (IsReflectionMacro(Start) || IsAccessKeyword(Start))
        {
            Fail(Start.Line, "UPROPERTY must be followed by a variable declaration, found " + DescribeToken(Start));
        }
        // Tested before ParseType, which would read the return type of a function as if it were
        // the type of the property.
        if (Start.Is("virtual") || DeclarationIsFunction())
        {
            Fail(Start.Line, "UPROPERTY must be followed by a variable, not a function: use UFUNCTION for functions");
        }
        if (Start.Is("static") || Start.Is("constexpr"))
        {
            Fail(Start.Line, "static members cannot be reflected properties");
        }
        // ParseType rejects mutable, so it is taken here first; the word is not recorded.
        TryConsume("mutable");
        Property.DeclaredType = ParseType("a property declaration");
        // This flag belongs to the outer type. A const inside template arguments sits on the
        // argument and is not seen by this test.
        if (Property.DeclaredType.bConst)
        {
            Fail(Property.Line, "const members cannot be reflected properties");
        }
        if (Property.DeclaredType.bReference)
        {
            Fail(Property.Line, "reference members cannot be reflected properties");
        }
        const FToken& NameToken =
            ExpectIdentifier("the property name after its type '" + Property.DeclaredType.FullSpelling() + "'");
        Property.Name = NameToken.Text;
        if (Peek().Is("["))
        {
            Fail(Peek().Line, "fixed-size array property '" + Property.Name + "' is not supported: use TArray");
        }
        if (Peek().Is(":"))
        {
            Fail(Peek().Line, "bit-field property '" + Property.Name + "' is not supported: use bool");
        }
        if (Peek().Is(","))
        {
            Fail(Peek().Line, "declare one variable per UPROPERTY ('" + Property.Name + "' is followed by ',')");
        }
        if (TryConsume("="))
        {
            std::vector<FToken> Value;
            int Depth = 0;
            // Only a semicolon outside brackets ends the value. For = FVector(1, 2); Depth goes to
            // 1 and back to 0, and the stored text is FVector(1,2). Angle brackets need no
            // counting, because a comma does not end the value of a property.
            while (Depth > 0 || !Peek().Is(";"))
            {
                const FToken& Token = Peek();
                if (AtEnd() || IsReflectionMacro(Token) || (Depth == 0 && Token.Is("}")))
                {
                    Fail(NameToken.Line, "missing ';' after property '" + Property.Name + "'");
                }
                if (Token.Is("(") || Token.Is("{") || Token.Is("["))
                {
                    ++Depth;
                }
                else if (Token.Is(")") || Token.Is("}") || Token.Is("]"))
                {
                    --Depth;
                }
                Value.push_back(Next());
            }
            Property.DefaultValue = JoinTokens(Value);
        }
        else if (Peek().Is("{"))
        {
            // CollectBalanced drops the outer braces, so they are added back: int32 Count{3}
            // stores {3}.
            Property.DefaultValue = "{" + JoinTokens(CollectBalanced("{", "}")) + "}";
        }
        if (!Peek().Is(";"))
        {
            Fail(NameToken.Line, "missing ';' after property '" + Property.Name + "'");
        }
        Next();
        // Comes last, so the specifiers are applied to a property whose type, name and default are
        // already filled in.
        ApplyPropertySpecifiers(Specifiers, Property, Scan.bIsClass, FileName);
        return Property;
    }

    // ---- Functions ----

    FFunctionModel ParseFunction(const FBodyScan& Scan)
    {
        // Reads one UFUNCTION up to its semicolon or the end of its inline body. The result type
        // is held apart until then, because it is stored after the parameters.
        const FToken& Macro = Next();
        FFunctionModel Function;
        Function.Access = Scan.Access;
        const std::vector<FSpecifier> Specifiers = ParseSpecifierList();
        const FToken& Start = Peek();
        if (Start.Kind == ETokenKind::EndOfFile || Start.Is("}") || IsReflectionMacro(Start) || IsAccessKeyword(Start))
        {
            // At the end of the file the token's line would not lead to the declaration, so the
            // line of the macro is reported instead.
            Fail(Start.Kind == ETokenKind::EndOfFile ? Macro.Line : Start.Line,
                 "UFUNCTION must be followed by a function declaration, found " + DescribeToken(Start));
        }
        // These words may come in any order before the return type. Only virtual and static are
        // remembered; the inline words and export macros are dropped.
        while (true)
        {
            if (TryConsume("virtual"))
            {
                Function.bVirtual = true;
            }
            else if (TryConsume("static"))
            {
                Function.bStatic = true;
            }
            else if (Peek().Is("inline") || Peek().Is("FORCEINLINE") || Peek().Is("FORCENOINLINE") ||
                     IsApiMacro(Peek()))
            {
                Next();
            }
            else
            {
                break;
            }
        }
        FParsedType ReturnType = ParseType("a function declaration");
        // Also turns away constructors: in ADoor() the name is read as the return type, and no
        // function name follows it.
        if (!Peek().IsIdentifier())
        {
            Fail(ReturnType.Line,
                 "UFUNCTION must be followed by a function declaration, found " + DescribeToken(Peek()));
        }
        const FToken& NameToken = Next();
        Function.Name = NameToken.Text;
        Function.Line = NameToken.Line;
        if (!Peek().Is("("))
        {
            Fail(NameToken.Line,
                 "UFUNCTION must be followed by a function declaration, not the variable '" + Function.Name + "'");
        }
        Next();
        // A lone void means no parameters, so it must not reach ParseParameter, which would ask
        // for its name.
        if (Peek().Is("void") && Peek(1).Is(")"))
        {
            Next();
        }
        while (!TryConsume(")"))
        {
            Function.Params.push_back(ParseParameter(Function));
            if (!Peek().Is(")"))
            {
                Expect(",", "between the parameters of '" + Function.Name + "'");
            }
        }
        // These qualifiers may come in any order. override, final and noexcept are accepted but
        // leave no trace in the model, hence the empty branch.
        while (true)
        {
            if (TryConsume("const"))
            {
                Function.bConst = true;
            }
            else if (TryConsume("override") || TryConsume("final") || TryConsume("noexcept"))
            {
            }
            else
            {
                break;
            }
        }
        if (Peek().Is("="))
        {
            Fail(Peek().Line, "reflected function '" + Function.Name + "' cannot be pure virtual or deleted");
        }
        if (Peek().Is("{"))
        {
            Function.bHasInlineBody = true;
            SkipBalanced("{", "}", false);
            TryConsume(";");
        }
        else if (!TryConsume(";"))
        {
            Fail(NameToken.Line, "missing ';' after the declaration of function '" + Function.Name + "'");
        }
        // A result other than plain void becomes one more parameter named ReturnValue; void*
        // counts as a result because of its pointer. It has to be last, since
        // FFunctionModel::ReturnParam looks only at the end of Params.
        if (ReturnType.Name != "void" || ReturnType.PointerCount > 0)
        {
            FPropertyModel Result;
            Result.Name = "ReturnValue";
            Result.Line = ReturnType.Line;
            Result.DeclaredType = ReturnType;
            Result.Flags = {"CPF_Parm", "CPF_OutParm", "CPF_ReturnParm"};
            if (ReturnType.bReference)
            {
                Fail(ReturnType.Line, "reflected function '" + Function.Name + "' cannot return a reference");
            }
            Function.Params.push_back(Result);
        }
        ApplyFunctionSpecifiers(Specifiers, Function, FileName);
        return Function;
    }

    FPropertyModel ParseParameter(const FFunctionModel& Function)
    {
        FPropertyModel Param;
        Param.Line = Peek().Line;
        if (Peek().Is("UPARAM"))
        {
            // The list is checked against the two accepted names and then dropped; nothing from it
            // reaches the parameter.
            Next();
            for (const FSpecifier& Specifier : ParseSpecifierList())
            {
                if (!EqualsNoCase(Specifier.Key, "ref") && !EqualsNoCase(Specifier.Key, "DisplayName"))
                {
                    Fail(Specifier.Line, "unknown parameter specifier '" + Specifier.Key + "'");
                }
            }
        }
        // Tested before ParseType, so that the error names the unclosed parameter list and not a
        // missing type name.
        if (AtEnd())
        {
            Fail(Param.Line, "parameter list of '" + Function.Name + "' is never closed");
        }
        Param.DeclaredType = ParseType("a parameter of '" + Function.Name + "'");
        if (!Peek().IsIdentifier())
        {
            Fail(Param.Line, "parameter " + std::to_string(Function.Params.size() + 1) + " of '" + Function.Name +
                                 "' needs a name");
        }
        Param.Name = Next().Text;
        if (Peek().Is("["))
        {
            Fail(Peek().Line, "array parameter '" + Param.Name + "' is not supported: use TArray");
        }
        if (TryConsume("="))
        {
            std::vector<FToken> Value;
            int Depth = 0;
            // Here a comma ends the value, so angle brackets are counted as well: in TMap<int32,
            // FName>() the comma lies at Depth 1 and is kept. The ',' or ')' that ends the value
            // at Depth 0 is left for ParseFunction.
            while (Depth > 0 || (!Peek().Is(",") && !Peek().Is(")")))
            {
                if (AtEnd())
                {
                    Fail(Param.Line, "parameter list of '" + Function.Name + "' is never closed");
                }
                if (Peek().Is("(") || Peek().Is("{") || Peek().Is("<"))
                {
                    ++Depth;
                }
                else if (Peek().Is(")") || Peek().Is("}") || Peek().Is(">"))
                {
                    --Depth;
                }
                Value.push_back(Next());
            }
            Param.DefaultValue = JoinTokens(Value);
        }
        Param.Flags.insert("CPF_Parm");
        const FParsedType& Type = Param.DeclaredType;
        // References get both flags, const or not, so const FString& Name ends up with CPF_Parm,
        // CPF_ReferenceParm, CPF_OutParm and CPF_ConstParm.
        if (Type.bReference)
        {
            Param.Flags.insert("CPF_ReferenceParm");
            Param.Flags.insert("CPF_OutParm");
        }
        if (Type.bConst)
        {
            Param.Flags.insert("CPF_ConstParm");
        }
        return Param;
    }

    // ---- Enumerations ----

    void ParseEnum()
    {
        const FToken& Macro = Next();
        FEnumModel Enum;
        Enum.Line = Macro.Line;
        const std::vector<FSpecifier> Specifiers = ParseSpecifierList();
        if (Peek().Is("namespace"))
        {
            Fail(Peek().Line, "namespaced enumerations are not supported: use enum class");
        }
        if (!Peek().Is("enum"))
        {
            Fail(Peek().Line, "UENUM must be followed by an enumeration, found " + DescribeToken(Peek()));
        }
        Next();
        // enum struct means the same as enum class in C++. FEnumModel::ReflectedEnumeratorName
        // uses the form to decide whether names are qualified.
        Enum.Form = (TryConsume("class") || TryConsume("struct")) ? EEnumForm::EnumClass : EEnumForm::Regular;
        const FToken& NameToken = ExpectIdentifier("the enumeration name after UENUM");
        Enum.CppName = NameToken.Text;
        Enum.Line = NameToken.Line;
        if (TryConsume(":"))
        {
            FParsedType Underlying = ParseType("the underlying type of '" + Enum.CppName + "'");
            // Names are matched as written, so int or unsigned char is rejected although C++ would
            // allow it.
            static const std::set<std::string> Allowed = {"uint8",  "int8",  "uint16", "int16",
                                                          "uint32", "int32", "uint64", "int64"};
            if (!Underlying.TemplateArgs.empty() || Underlying.PointerCount || Underlying.bReference ||
                !Allowed.count(Underlying.Name))
            {
                Fail(Underlying.Line, "underlying type '" + Underlying.FullSpelling() + "' of enumeration '" +
                                          Enum.CppName + "' is not supported: use uint8 or int32");
            }
            Enum.UnderlyingType = Underlying.Name;
        }
        else if (Enum.Form == EEnumForm::Regular)
        {
            // C++ lets a plain enumeration be declared ahead of its definition only when the
            // underlying type is fixed. An enum class always has one, so it may leave the type
            // out, and UnderlyingType then keeps its initial value.
            Fail(NameToken.Line, "plain enumeration '" + Enum.CppName + "' needs a fixed underlying type (enum " +
                                     Enum.CppName + " : uint8) so that its reflection can be declared ahead of it");
        }
        if (Peek().Is(";"))
        {
            Fail(NameToken.Line, "UENUM must be followed by an enumeration definition, not a declaration");
        }
        Expect("{", "to open enumeration '" + Enum.CppName + "'");
        // Catches repeated names only; two enumerators may have the same value.
        std::set<std::string> Seen;
        while (!TryConsume("}"))
        {
            if (AtEnd())
            {
                Fail(NameToken.Line, "enumeration '" + Enum.CppName + "' is never closed: unbalanced braces");
            }
            FEnumeratorModel Enumerator;
            const FToken& EnumeratorToken = ExpectIdentifier("an enumerator in '" + Enum.CppName + "'");
            Enumerator.Name = EnumeratorToken.Text;
            Enumerator.Line = EnumeratorToken.Line;
            if (!Seen.insert(Enumerator.Name).second)
            {
                Fail(Enumerator.Line, "duplicate enumerator '" + Enumerator.Name + "' in '" + Enum.CppName + "'");
            }
            // UMETA may stand before or after the value, as in A UMETA(Hidden) = 1 and A = 1
            // UMETA(Hidden). This call covers the first form and enumerators without a value; the
            // one below covers the second.
            ParseEnumeratorMeta(Enumerator);
            if (TryConsume("="))
            {
                std::vector<FToken> Value;
                int Depth = 0;
                // Brackets are counted so that a comma inside them, as in Make(1, 2), does not end
                // the value. The expression is kept as text and not evaluated here.
                while (Depth > 0 || (!Peek().Is(",") && !Peek().Is("}") && !Peek().Is("UMETA")))
                {
                    if (AtEnd())
                    {
                        Fail(NameToken.Line, "enumeration '" + Enum.CppName + "' is never closed");
                    }
                    if (Peek().Is("("))
                    {
                        ++Depth;
                    }
                    else if (Peek().Is(")"))
                    {
                        --Depth;
                    }
                    Value.push_back(Next());
                }
                if (Value.empty())
                {
                    Fail(Enumerator.Line, "enumerator '" + Enumerator.Name + "' needs a value after '='");
                }
                Enumerator.ValueText = JoinTokens(Value);
                ParseEnumeratorMeta(Enumerator);
            }
            Enum.Enumerators.push_back(std::move(Enumerator));
            // A comma after the last enumerator is accepted, as the loop condition then finds the
            // closing brace.
            if (!Peek().Is("}"))
            {
                Expect(",", "between enumerators of '" + Enum.CppName + "'");
            }
        }
        if (!TryConsume(";"))
        {
            Fail(Peek().Line, "missing ';' after the definition of enumeration '" + Enum.CppName + "'");
        }
        ApplyEnumSpecifiers(Specifiers, Enum, FileName);
        Header.Enums.push_back(std::move(Enum));
    }

    // Does nothing when UMETA is absent, so it can be called at each place where one may stand.
    // Entries are appended, so two groups on one enumerator add up.
    void ParseEnumeratorMeta(FEnumeratorModel& Enumerator)
    {
        if (!Peek().Is("UMETA"))
        {
            return;
        }
        Next();
        for (const FSpecifier& Specifier : ParseSpecifierList())
        {
            Enumerator.Meta.emplace_back(Specifier.Key, Specifier.Value);
        }
    }

    // ---- Dynamic delegates ----

    void ParseDelegate()
    {
        const FToken& Macro = Next();
        // The position in this list plus one is the parameter count, so the order matters:
        // _TwoParams is at index 1 and gives 2.
        static const std::vector<std::string> Counts = {"_OneParam",    "_TwoParams",   "_ThreeParams",
                                                        "_FourParams",  "_FiveParams",  "_SixParams",
                                                        "_SevenParams", "_EightParams", "_NineParams"};
        // The macro name is taken apart from the left. DECLARE_DYNAMIC_DELEGATE_RetVal_TwoParams
        // leaves DELEGATE_RetVal_TwoParams, then _RetVal_TwoParams, then _TwoParams, which is
        // looked up in Counts. If nothing is left over, the delegate has no parameters.
        std::string Rest = Macro.Text.substr(std::string("DECLARE_DYNAMIC_").size());
        FDelegateModel Delegate;
        Delegate.Line = Macro.Line;
        if (Rest.rfind("MULTICAST_", 0) == 0)
        {
            Fail(Macro.Line, "dynamic multicast delegates are not supported: declare a single-cast dynamic delegate");
        }
        if (Rest.rfind("DELEGATE", 0) != 0)
        {
            Fail(Macro.Line, "unknown delegate declaration '" + Macro.Text + "'");
        }
        Rest = Rest.substr(std::string("DELEGATE").size());
        bool bRetVal = false;
        if (Rest.rfind("_RetVal", 0) == 0)
        {
            bRetVal = true;
            Rest = Rest.substr(std::string("_RetVal").size());
        }
        size_t ParamCount = 0;
        if (!Rest.empty())
        {
            const auto Found = std::find(Counts.begin(), Counts.end(), Rest);
            if (Found == Counts.end())
            {
                Fail(Macro.Line, "unknown delegate declaration '" + Macro.Text + "'");
            }
            ParamCount = static_cast<size_t>(Found - Counts.begin()) + 1;
        }
        Expect("(", "after " + Macro.Text);
        // Refers into Delegate, so it must not be used once Delegate has been moved into Header at
        // the end.
        FFunctionModel& Signature = Delegate.Signature;
        Signature.Kind = EFunctionKind::DelegateSignature;
        Signature.Line = Macro.Line;
        FParsedType ReturnType;
        // In the macro the result type comes first, ahead of the delegate's name, so it is held
        // here until the parameters have been read.
        if (bRetVal)
        {
            ReturnType = ParseType("the result type of " + Macro.Text);
            Expect(",", "after the result type of " + Macro.Text);
        }
        const FToken& NameToken = ExpectIdentifier("the delegate type name in " + Macro.Text);
        Delegate.CppName = NameToken.Text;
        if (Delegate.CppName.size() < 2 || Delegate.CppName[0] != 'F')
        {
            Fail(NameToken.Line, "delegate type name '" + Delegate.CppName + "' must begin with F");
        }
        // FOnOpened gives OnOpened__DelegateSignature. The size check above guarantees that
        // something is left after the F.
        Signature.Name = Delegate.CppName.substr(1) + "__DelegateSignature";
        for (size_t Param = 0; Param < ParamCount; ++Param)
        {
            // Each parameter takes two macro arguments, type and name: (FOnOpened, int32, Count)
            // declares one parameter called Count. This differs from ParseParameter, where no
            // comma stands between them.
            Expect(",", "before parameter " + std::to_string(Param + 1) + " of " + Macro.Text);
            FPropertyModel Parameter;
            Parameter.Line = Peek().Line;
            Parameter.DeclaredType = ParseType("a parameter of " + Delegate.CppName);
            Expect(",",
                   "between the type and the name of parameter " + std::to_string(Param + 1) + " of " + Macro.Text);
            Parameter.Name = ExpectIdentifier("the name of parameter " + std::to_string(Param + 1)).Text;
            Parameter.Flags.insert("CPF_Parm");
            if (Parameter.DeclaredType.bReference)
            {
                Parameter.Flags.insert("CPF_ReferenceParm");
                Parameter.Flags.insert("CPF_OutParm");
            }
            if (Parameter.DeclaredType.bConst)
            {
                Parameter.Flags.insert("CPF_ConstParm");
            }
            Signature.Params.push_back(std::move(Parameter));
        }
        // Extra arguments are caught here; too few already fail in the Expect calls above.
        if (!Peek().Is(")"))
        {
            Fail(Peek().Line, Macro.Text + " takes " + std::to_string(ParamCount) +
                                  (ParamCount == 1 ? " parameter" : " parameters") + ", found more arguments");
        }
        Next();
        TryConsume(";");
        // As in ParseFunction, the result goes last, where ReturnParam looks for it.
        if (bRetVal)
        {
            FPropertyModel Result;
            Result.Name = "ReturnValue";
            Result.Line = ReturnType.Line;
            Result.DeclaredType = ReturnType;
            Result.Flags = {"CPF_Parm", "CPF_OutParm", "CPF_ReturnParm"};
            Signature.Params.push_back(std::move(Result));
        }
        Signature.Flags = {"FUNC_Public", "FUNC_Delegate"};
        // The result carries CPF_OutParm too but is left out here, so only a reference parameter
        // sets FUNC_HasOutParms.
        for (const FPropertyModel& Param : Signature.Params)
        {
            if (Param.HasFlag("CPF_OutParm") && !Param.HasFlag("CPF_ReturnParm"))
            {
                Signature.Flags.insert("FUNC_HasOutParms");
            }
        }
        Header.Delegates.push_back(std::move(Delegate));
    }

    // ---- Member checks that need only the type itself ----

    // The parameter record names its result ReturnValue, and generated bodies use Z_ names of their own.
    void CheckParameterName(const FFunctionModel& Function, const FPropertyModel& Param) const
    {
        // The result added by the parser is itself called ReturnValue, so it is exempt from the
        // rule.
        if (Param.HasFlag("CPF_ReturnParm"))
        {
            return;
        }
        if (Param.Name == "ReturnValue" || Param.Name.rfind("Z_", 0) == 0)
        {
            Fail(Param.Line,
                 "parameter name '" + Param.Name + "' of '" + Function.Name + "' is reserved for the generated code");
        }
    }

    // ParseClass and ParseStruct call this once the whole body has been read. Names collects the
    // reflected names, while Fields and DeclaredFunctions hold the unreflected ones. Properties
    // and functions share one set, so a property and a function with the same name clash as well.
    void CheckMembers(const std::string& TypeName, const std::vector<FPropertyModel>& Properties,
                      const std::vector<FFunctionModel>& Functions, const std::set<std::string>& Fields,
                      const std::set<std::string>& DeclaredFunctions) const
    {
        std::set<std::string> Names;
        auto CheckName = [&](const std::string& Name, int Line)
        {
            if (!Names.insert(Name).second || Fields.count(Name))
            {
                Fail(Line, "duplicate member name '" + Name + "' in '" + TypeName + "'");
            }
            // With a UFUNCTION Fire() and a plain overload Fire(int32), Names sees Fire once, and
            // it is this test that raises the error.
            if (DeclaredFunctions.count(Name))
            {
                Fail(Line, "'" + Name + "' in '" + TypeName +
                               "' is declared again without UFUNCTION: reflected functions cannot be overloaded");
            }
        };
        for (const FPropertyModel& Property : Properties)
        {
            CheckName(Property.Name, Property.Line);
        }
        for (const FFunctionModel& Function : Functions)
        {
            CheckName(Function.Name, Function.Line);
            // Parameter names need to be unique within one function only, so the set starts empty
            // for each.
            std::set<std::string> ParamNames;
            for (const FPropertyModel& Param : Function.Params)
            {
                if (!ParamNames.insert(Param.Name).second)
                {
                    Fail(Param.Line, "duplicate parameter name '" + Param.Name + "' in '" + Function.Name + "'");
                }
                CheckParameterName(Function, Param);
            }
        }
    }

    std::string FileName;
    std::vector<FToken> Tokens;
    std::vector<FIncludeDirective> Includes;
    // Position of the next unread token. It changes only in Next, and only forward.
    size_t Index = 0;
    FHeaderModel Header;
};

} // namespace

// Throws FHeaderToolError at the first problem found. FileName appears in the messages and also
// decides the name of the generated include that the header must have.
FHeaderModel ParseHeader(std::string_view Text, const std::string& FileName)
{
    return FParser(Text, FileName).Run();
}

} // namespace KestovarHeaderTool
