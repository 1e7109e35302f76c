// Turns a header's text into tokens, dropping comments and preprocessor lines and keeping only the branch of a
// conditional block that the reflection pass reads.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace KestovarHeaderTool
{

enum class ETokenKind
{
    Identifier,
    Number,
    String,
    Char,
    Symbol,
    EndOfFile,
};

struct FToken
{
    ETokenKind Kind = ETokenKind::EndOfFile;
    std::string Text;
    int Line = 0;

    bool Is(std::string_view InText) const { return Kind != ETokenKind::String && Text == InText; }
    bool IsIdentifier() const { return Kind == ETokenKind::Identifier; }
};

struct FIncludeDirective
{
    std::string Path;
    int Line = 0;
};

// The token list always ends with one EndOfFile token. Throws FHeaderToolError on an unterminated comment or
// literal and on unmatched conditional directives.
std::vector<FToken> Tokenize(std::string_view Source, const std::string& FileName,
                             std::vector<FIncludeDirective>* OutIncludes = nullptr);

} // namespace KestovarHeaderTool
