/*
 * Turns a command line into arguments and then into generated C++ files for one module.
 * ParseArguments fills the argument struct that RunHeaderTool consumes; RunHeaderTool loads each
 * header into memory, has the whole set parsed as one module, and then writes two files per header
 * plus one init file for the module. Output goes through WriteFileIfChanged, which leaves
 * identical files untouched. Problems in the arguments come back as text in OutError, while later
 * ones are printed to the error stream and give exit code 1.
 */
#include "HeaderTool.h"

#include "CodeGenerator.h"
#include "HeaderParser.h"
#include "HeaderToolError.h"

#include <cctype>
#include <fstream>
#include <iostream>
#include <sstream>

namespace KestovarHeaderTool
{
namespace
{

const char* const Usage =
    "usage: KestovarHeaderTool --module <Name> --package </Script/Name> --output <dir> <headers...>";

// Accepts ASCII-style names such as Core_2 and refuses 2Core or an empty string. The casts matter
// because the cctype functions are undefined for negative char values.
bool IsIdentifier(const std::string& Text)
{
    if (Text.empty() || std::isdigit(static_cast<unsigned char>(Text[0])))
    {
        return false;
    }
    for (char C : Text)
    {
        if (!std::isalnum(static_cast<unsigned char>(C)) && C != '_')
        {
            return false;
        }
    }
    return true;
}

bool ReadFile(const std::filesystem::path& Path, std::string& Out)
{
    // Binary mode keeps line endings as they are on disk, so WriteFileIfChanged compares exact
    // bytes.
    std::ifstream Stream(Path, std::ios::binary);
    if (!Stream)
    {
        return false;
    }
    std::ostringstream Buffer;
    Buffer << Stream.rdbuf();
    Out = Buffer.str();
    // An empty file sets the fail bit on Buffer, not on Stream, so it still counts as read and
    // yields an empty string.
    return !Stream.bad();
}

} // namespace

// Headers and options may come in any order, and a repeated option keeps its last value. Out may
// be partly filled when the result is false.
bool ParseArguments(const std::vector<std::string>& Args, FHeaderToolArguments& Out, std::string& OutError)
{
    Out = FHeaderToolArguments{};
    for (size_t Index = 0; Index < Args.size(); ++Index)
    {
        const std::string& Arg = Args[Index];
        // Consumes the next argument by advancing the loop's own Index, so the value isn't seen
        // again as a header. An empty value is refused like a missing one.
        auto Value = [&](std::string& Target) -> bool
        {
            if (Index + 1 >= Args.size() || Args[Index + 1].empty())
            {
                OutError = "option " + Arg + " needs a value\n" + Usage;
                return false;
            }
            Target = Args[++Index];
            return true;
        };
        if (Arg == "--module")
        {
            if (!Value(Out.ModuleName))
            {
                return false;
            }
        }
        else if (Arg == "--package")
        {
            if (!Value(Out.PackageName))
            {
                return false;
            }
        }
        else if (Arg == "--output")
        {
            std::string Dir;
            if (!Value(Dir))
            {
                return false;
            }
            Out.OutputDir = Dir;
        }
        else if (Arg.rfind("--", 0) == 0)
        {
            OutError = "unknown option " + Arg + "\n" + Usage;
            return false;
        }
        else
        {
            // Anything without a leading double dash lands here, so a stray -x is taken as a
            // header and is refused later by the extension check in RunHeaderTool.
            Out.Headers.emplace_back(Arg);
        }
    }
    if (Out.ModuleName.empty() || Out.PackageName.empty() || Out.OutputDir.empty())
    {
        OutError = std::string("--module, --package and --output are required\n") + Usage;
        return false;
    }
    if (!IsIdentifier(Out.ModuleName))
    {
        OutError = "module name '" + Out.ModuleName + "' must be a C++ identifier";
        return false;
    }
    // The prefix /Script/ is 8 characters long, so a size of 9 or more guarantees a name after it.
    // Quotes, backslashes and newlines are refused because they can't stand unescaped in a C++
    // string literal.
    if (Out.PackageName.rfind("/Script/", 0) != 0 || Out.PackageName.size() <= 8 ||
        Out.PackageName.find_first_of("\"\\\n") != std::string::npos)
    {
        OutError = "package name '" + Out.PackageName + "' must have the form /Script/<Name>";
        return false;
    }
    return true;
}

// Returns true only when the file was written. Skipping identical content keeps the old timestamp,
// so timestamp-based builds don't recompile what includes it.
bool WriteFileIfChanged(const std::filesystem::path& Path, const std::string& Content)
{
    std::string Existing;
    if (ReadFile(Path, Existing) && Existing == Content)
    {
        return false;
    }
    // Write beside the target and rename, so that an interrupted run never leaves a half-written file that
    // looks newer than its header.
    std::filesystem::path Temporary = Path;
    // Appends to the full name, giving Foo.gen.cpp.tmp in the same folder, so the rename stays on
    // one volume.
    Temporary += ".tmp";
    {
        std::ofstream Stream(Temporary, std::ios::binary | std::ios::trunc);
        Stream << Content;
        // Flushing here brings out errors such as a full disk before the rename could replace a
        // good file. The enclosing scope then closes the stream, since Windows may refuse to
        // rename an open file.
        if (!Stream.flush())
        {
            throw std::runtime_error("cannot write " + Temporary.string());
        }
    }
    std::filesystem::rename(Temporary, Path);
    return true;
}

// Returns 0 on success and 1 on the first failure. Files written before a failure stay in place.
int RunHeaderTool(const FHeaderToolArguments& Arguments, std::ostream& Errors)
{
    std::vector<FHeaderSource> Sources;
    for (const std::filesystem::path& Header : Arguments.Headers)
    {
        FHeaderSource Source;
        Source.FileName = Header.string();
        if (Header.extension() != ".h")
        {
            Errors << Source.FileName << ":1: error: reflected headers must end in .h\n";
            return 1;
        }
        if (!ReadFile(Header, Source.Text))
        {
            Errors << Source.FileName << ":1: error: cannot read the header\n";
            return 1;
        }
        Sources.push_back(std::move(Source));
    }
    try
    {
        // Parsing comes before the output folder is created, so a header that fails to parse
        // leaves the disk unchanged.
        const FModuleModel Module = ParseModule(Arguments.ModuleName, Arguments.PackageName, Sources);
        std::error_code Error;
        std::filesystem::create_directories(Arguments.OutputDir, Error);
        if (Error)
        {
            Errors << Arguments.OutputDir.string() << ":1: error: cannot create the output folder: " << Error.message()
                   << "\n";
            return 1;
        }
        // Generated sources include their header by absolute path, so they compile from the output folder
        // whatever include paths the module has.
        std::vector<std::string> IncludePaths;
        for (const std::filesystem::path& Header : Arguments.Headers)
        {
            IncludePaths.push_back(
                std::filesystem::weakly_canonical(std::filesystem::absolute(Header)).generic_string());
        }
        // Index pairs each model with its include path, so Module.Headers must keep the order of
        // Arguments.Headers.
        for (size_t Index = 0; Index < Module.Headers.size(); ++Index)
        {
            const FHeaderModel& Header = Module.Headers[Index];
            const FGeneratedHeaderFiles Files = GenerateHeaderFiles(Module, Header, IncludePaths[Index]);
            WriteFileIfChanged(Arguments.OutputDir / (Header.BaseName + ".generated.h"), Files.GeneratedHeader);
            WriteFileIfChanged(Arguments.OutputDir / (Header.BaseName + ".gen.cpp"), Files.GeneratedSource);
        }
        WriteFileIfChanged(Arguments.OutputDir / (Module.Name + ".init.gen.cpp"),
                           GenerateModuleInit(Module, IncludePaths));
    }
    catch (const FHeaderToolError& Error)
    {
        // This error's text is printed as it stands, whereas the handler below has no source
        // position and puts the output folder in front instead.
        Errors << Error.what() << "\n";
        return 1;
    }
    catch (const std::exception& Error)
    {
        Errors << Arguments.OutputDir.string() << ":1: error: " << Error.what() << "\n";
        return 1;
    }
    return 0;
}

} // namespace KestovarHeaderTool
