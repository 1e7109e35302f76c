/*
 * Turns the arguments of the server and client programs into filled option structs, or into a
 * reason to show the user. Each of the two parse functions builds a table of FOptionRule entries
 * that write into a local Options struct, and hands it to ParseArguments with a callback for the
 * argument without a dash. ParseArguments walks the arguments in order and stops at the first bad
 * one, so the caller's struct changes only when all have passed. MakeEngineCommandLine works from
 * the same list on its own, so options that are merely accepted here can still reach the engine.
 */
#include "ProgramCommandLine.h"

#include "Net/NetAddress.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

namespace KestovarProgram
{
namespace
{

// Longer arguments are refused before anything is made of them.
constexpr int32 MaxArgumentLength = 4096;
// Upper bound for each side of the viewport; the text of GetClientUsage repeats the number, so
// change both together.
constexpr int32 MaxViewportSize = 16384;
// 604800 seconds; the refusal text in RunTimeRule calls this limit one week.
constexpr double MaxRunSeconds = 7.0 * 24.0 * 3600.0;

// The space (0x20) does not count as a control character, so callers that refuse spaces test for
// them separately.
bool IsControl(TCHAR Char)
{
    return Char < 0x20 || Char == 0x7f;
}

// Takes the whole text or nothing, and leaves Out untouched on failure. std::from_chars skips no
// leading spaces and accepts no '+', so " 80" and "+80" are refused.
bool ParseInteger(const FString& Text, int64 Min, int64 Max, int64& Out)
{
    const std::string Utf8 = Text.ToUtf8();
    int64 Value = 0;
    const auto [End, Error] = std::from_chars(Utf8.data(), Utf8.data() + Utf8.size(), Value);
    // from_chars stops quietly at the first character it cannot use: "80x" gives 80 without an
    // error, and only the End comparison catches it. A number too large for int64 arrives as an
    // error code instead.
    if (Utf8.empty() || Error != std::errc() || End != Utf8.data() + Utf8.size() || Value < Min || Value > Max)
    {
        return false;
    }
    Out = Value;
    return true;
}

// The counterpart of ParseInteger for fractions, with the same promise about Out. from_chars
// ignores the locale, so the decimal separator is a '.' on every machine, and "1e3" is read as
// 1000.
bool ParseNumber(const FString& Text, double Min, double Max, double& Out)
{
    const std::string Utf8 = Text.ToUtf8();
    double Value = 0.0;
    const auto [End, Error] = std::from_chars(Utf8.data(), Utf8.data() + Utf8.size(), Value);
    // from_chars also reads "nan" and "inf". NaN would slip through the range test, because both
    // of its comparisons are false for NaN, so isfinite has to stand beside it.
    if (Utf8.empty() || Error != std::errc() || End != Utf8.data() + Utf8.size() || !std::isfinite(Value) ||
        Value < Min || Value > Max)
    {
        return false;
    }
    Out = Value;
    return true;
}

// One "-key=value" or "-switch" the program knows: whether it takes a value, and what to do with it (false
// with the reason for a bad value).
struct FOptionRule
{
    const TCHAR* Key;
    bool bTakesValue;
    std::function<bool(const FString& Value, FString& OutError)> Apply;
};

// Options the engine itself reads from the command line.
bool IsEngineOption(const FString& Key)
{
    return Key.Equals(TEXT("saveddir"), ESearchCase::IgnoreCase) ||
           Key.Equals(TEXT("projectdir"), ESearchCase::IgnoreCase) ||
           Key.Equals(TEXT("dpcvars"), ESearchCase::IgnoreCase);
}

// Applies each argument as it is met, so a failure can leave earlier values already written to the
// rules' targets; callers therefore point the rules at a scratch struct. An option given twice
// passes twice and the later value stays. An empty list succeeds and keeps the defaults.
bool ParseArguments(const TArray<FString>& Args, const TArray<FOptionRule>& Rules,
                    const std::function<bool(const FString& Positional, FString& OutError)>& ApplyPositional,
                    FString& OutError)
{
    bool bHadPositional = false;
    for (const FString& Arg : Args)
    {
        if (Arg.Len() > MaxArgumentLength)
        {
            OutError = FString::Printf(TEXT("an argument is longer than %d characters"), MaxArgumentLength);
            return false;
        }
        if (Arg.IsEmpty())
        {
            OutError = FString(TEXT("an argument is empty"));
            return false;
        }
        // The emptiness check above has to come first, since this reads the first character.
        // Because of the dash test, a negative number or a name starting with '-' is always taken
        // as an option.
        if (Arg[0] != TEXT('-'))
        {
            if (bHadPositional)
            {
                OutError = FString::Printf(TEXT("\"%s\": only one map or address may be given"), *Arg);
                return false;
            }
            bHadPositional = true;
            if (!ApplyPositional(Arg, OutError))
            {
                return false;
            }
            continue;
        }
        // One or two dashes are accepted: "--port=80" becomes "port=80", then Key "port" and Value
        // "80". A bare "-" or "--" leaves an empty key, which ends as an unknown option.
        FString Key = Arg.RightChop(Arg.Len() > 1 && Arg[1] == TEXT('-') ? 2 : 1);
        FString Value;
        int32 Equals = INDEX_NONE;
        const bool bHasValue = Key.FindChar(TEXT('='), Equals);
        if (bHasValue)
        {
            // The value is cut out first, because the next line shortens Key and the text after
            // '=' would be lost.
            Value = Key.RightChop(Equals + 1);
            Key = Key.Left(Equals);
        }
        // Help is reported as a failure whose reason is empty, so OutError is cleared of anything
        // the caller left in it. A bad argument standing before "-help" is still reported first.
        if (Key.Equals(TEXT("help"), ESearchCase::IgnoreCase) || Key.Equals(TEXT("h"), ESearchCase::IgnoreCase))
        {
            OutError.Reset();
            return false;
        }
        // Only the presence of a value is checked here; nothing is stored, and the content is the
        // engine's to judge.
        if (IsEngineOption(Key))
        {
            if (!bHasValue || Value.IsEmpty())
            {
                OutError = FString::Printf(TEXT("-%s needs a value (-%s=...)"), *Key, *Key);
                return false;
            }
            continue;
        }
        const FOptionRule* Rule = nullptr;
        // The scan does not stop at a match, so the last of two rules with the same key would win;
        // keep the keys of a table distinct.
        for (const FOptionRule& Candidate : Rules)
        {
            if (Key.Equals(Candidate.Key, ESearchCase::IgnoreCase))
            {
                Rule = &Candidate;
            }
        }
        if (!Rule)
        {
            OutError = FString::Printf(TEXT("unknown option \"%s\""), *Arg);
            return false;
        }
        if (Rule->bTakesValue && (!bHasValue || Value.IsEmpty()))
        {
            OutError = FString::Printf(TEXT("-%s needs a value (-%s=...)"), Rule->Key, Rule->Key);
            return false;
        }
        if (!Rule->bTakesValue && bHasValue)
        {
            OutError = FString::Printf(TEXT("-%s takes no value"), Rule->Key);
            return false;
        }
        FString Reason;
        // Apply gives only the bare reason, and the option and value are put in front here:
        // "-port=70000" ends as "-port=70000: not a whole number from 0 to 65535".
        if (!Rule->Apply(Value, Reason))
        {
            OutError = FString::Printf(TEXT("-%s=%s: %s"), Rule->Key, *Value, *Reason);
            return false;
        }
    }
    return true;
}

// The returned rule keeps a reference to Target, so the target must outlive the rule. The same
// holds for the other rule makers below.
FOptionRule IntegerRule(const TCHAR* Key, int64 Min, int64 Max, int32& Target)
{
    return {Key, true,
            [Min, Max, &Target](const FString& Value, FString& OutError)
            {
                int64 Parsed = 0;
                if (!ParseInteger(Value, Min, Max, Parsed))
                {
                    OutError = FString::Printf(TEXT("not a whole number from %lld to %lld"),
                                               static_cast<long long>(Min), static_cast<long long>(Max));
                    return false;
                }
                // Min and Max must lie within int32 for this cast to keep the value. Parsing in
                // int64 lets a number such as 5000000000 fail the range test instead of wrapping
                // round.
                Target = static_cast<int32>(Parsed);
                return true;
            }};
}

// The bounds are those of FEngineLoop::SetTickRate. Both are exact as floats, so narrowing an
// accepted double cannot push it outside them.
FOptionRule TickRateRule(float& Target)
{
    return {TEXT("tickrate"), true,
            [&Target](const FString& Value, FString& OutError)
            {
                double Parsed = 0.0;
                if (!ParseNumber(Value, 1.0, 1000.0, Parsed))
                {
                    OutError = FString(TEXT("not a number of frames per second from 1 to 1000"));
                    return false;
                }
                Target = static_cast<float>(Parsed);
                return true;
            }};
}

FOptionRule RunTimeRule(double& Target)
{
    return {TEXT("runtime"), true,
            [&Target](const FString& Value, FString& OutError)
            {
                // Target can be passed straight in, because ParseNumber writes it only on success.
                // Zero is accepted and means no time limit.
                if (!ParseNumber(Value, 0.0, MaxRunSeconds, Target))
                {
                    OutError = FString(TEXT("not a number of seconds from 0 to one week"));
                    return false;
                }
                return true;
            }};
}

// Spaces and path separators pass. The value is not empty here, since ParseArguments refuses an
// empty one before calling Apply.
FOptionRule FileRule(const TCHAR* Key, FString& Target)
{
    return {Key, true,
            [&Target](const FString& Value, FString& OutError)
            {
                for (int32 Index = 0; Index < Value.Len(); ++Index)
                {
                    if (IsControl(Value[Index]))
                    {
                        OutError = FString(TEXT("a file name has no control characters"));
                        return false;
                    }
                }
                Target = Value;
                return true;
            }};
}

} // namespace

// Starts at index 1 to skip the program's name; a count of 0 or 1 gives an empty list.
TArray<FString> GetArguments(int ArgCount, const char* const* ArgValues)
{
    TArray<FString> Args;
    for (int Index = 1; Index < ArgCount; ++Index)
    {
        Args.Add(FString::FromUtf8(ArgValues[Index]));
    }
    return Args;
}

void PrintLine(const FString& Text)
{
    std::fputs((Text.ToUtf8() + "\n").c_str(), stdout);
    // Standard output is usually fully buffered when it is a pipe or a file, so without the flush
    // a line could wait in the process until much later.
    std::fflush(stdout);
}

// Splits at '?': the map name has 1 to 128 characters from a short list, which leaves out '.', '/'
// and '\', while the options after it face a looser test. "?Name=Ann" fails because its map part
// is empty.
bool IsValidMapURL(const FString& URL)
{
    int32 Question = INDEX_NONE;
    const FString Map = URL.FindChar(TEXT('?'), Question) ? URL.Left(Question) : URL;
    if (Map.IsEmpty() || Map.Len() > 128)
    {
        return false;
    }
    for (int32 Index = 0; Index < Map.Len(); ++Index)
    {
        const TCHAR Char = Map[Index];
        const bool bAllowed = (Char >= TEXT('a') && Char <= TEXT('z')) || (Char >= TEXT('A') && Char <= TEXT('Z')) ||
                              (Char >= TEXT('0') && Char <= TEXT('9')) || Char == TEXT('_') || Char == TEXT('-');
        if (!bAllowed)
        {
            return false;
        }
    }
    // Goes on from the '?' itself: in "Arena?Name=Ann" that is index 5. Without a '?' the map is
    // the whole URL and the loop does not run.
    for (int32 Index = Map.Len(); Index < URL.Len(); ++Index)
    {
        if (IsControl(URL[Index]) || URL[Index] == TEXT(' '))
        {
            return false;
        }
    }
    return true;
}

// '?' and '=' are refused because they divide the options of a URL: a name "Ann?X=1" inside
// "?Name=..." would read as a second option.
bool IsValidPlayerName(const FString& Name)
{
    // The emptiness test must stay in front, as the later ones index the first and last
    // characters.
    if (Name.IsEmpty() || Name.Len() > 32 || Name[0] == TEXT(' ') || Name[Name.Len() - 1] == TEXT(' '))
    {
        return false;
    }
    for (int32 Index = 0; Index < Name.Len(); ++Index)
    {
        const TCHAR Char = Name[Index];
        if (IsControl(Char) || Char == TEXT('?') || Char == TEXT('=') || Char == TEXT('"'))
        {
            return false;
        }
    }
    return true;
}

// Out is assigned only after every argument has passed. For example "Arena", "-port=0", "--cheats"
// gives MapURL "Arena", Port 0 and cheats on, with the tick rate left at 30.
bool ParseServerCommandLine(const TArray<FString>& Args, FServerProgramOptions& Out, FString& OutError)
{
    FServerProgramOptions Options;
    // The rules and ApplyMap hold references into Options, so Options is declared before them and
    // all of them stay local to this call.
    const TArray<FOptionRule> Rules = {
        IntegerRule(TEXT("port"), 0, 65535, Options.Port),
        TickRateRule(Options.TickRate),
        {TEXT("cheats"), false,
         [&Options](const FString&, FString&)
         {
             Options.bEnableCheats = true;
             return true;
         }},
        RunTimeRule(Options.RunSeconds),
        FileRule(TEXT("log"), Options.LogFile),
    };
    const auto ApplyMap = [&Options](const FString& Positional, FString& OutReason)
    {
        if (!IsValidMapURL(Positional))
        {
            OutReason =
                FString::Printf(TEXT("\"%s\" is not a map name (letters, digits, '_', '-') with options"), *Positional);
            return false;
        }
        Options.MapURL = Positional;
        return true;
    };
    if (!ParseArguments(Args, Rules, ApplyMap, OutError))
    {
        return false;
    }
    Out = Options;
    return true;
}

bool ParseClientCommandLine(const TArray<FString>& Args, FClientProgramOptions& Out, FString& OutError)
{
    FClientProgramOptions Options;
    const TArray<FOptionRule> Rules = {
        {TEXT("name"), true,
         [&Options](const FString& Value, FString& OutReason)
         {
             if (!IsValidPlayerName(Value))
             {
                 OutReason = FString(TEXT("a player name has 1 to 32 characters, without '?', '=', '\"' or control "
                                          "characters"));
                 return false;
             }
             Options.PlayerName = Value;
             return true;
         }},
        IntegerRule(TEXT("resx"), 1, MaxViewportSize, Options.ViewportSizeX),
        IntegerRule(TEXT("resy"), 1, MaxViewportSize, Options.ViewportSizeY),
        FileRule(TEXT("script"), Options.ScriptFile),
        RunTimeRule(Options.RunSeconds),
        TickRateRule(Options.TickRate),
        FileRule(TEXT("log"), Options.LogFile),
    };
    // Tries the address first and the map name second. Since ParseArguments allows one positional
    // argument, at most one of ServerAddress and MapURL is set.
    const auto ApplyTarget = [&Options](const FString& Positional, FString& OutReason)
    {
        FNetAddress Address;
        if (FNetAddress::Parse(Positional, Address))
        {
            // Port 0 parses as an address but nobody can connect to it, so it gets its own reason
            // rather than the general one below.
            if (Address.Port == 0)
            {
                OutReason = FString::Printf(TEXT("\"%s\": a server address needs a port from 1 to 65535"), *Positional);
                return false;
            }
            Options.ServerAddress = Positional;
            return true;
        }
        if (IsValidMapURL(Positional))
        {
            Options.MapURL = Positional;
            return true;
        }
        OutReason = FString::Printf(
            TEXT("\"%s\" is neither a server address (a.b.c.d:port or [v6]:port) nor a map name"), *Positional);
        return false;
    };
    if (!ParseArguments(Args, Rules, ApplyTarget, OutError))
    {
        return false;
    }
    Out = Options;
    return true;
}

// The ranges and defaults are plain text that repeats the rules of ParseServerCommandLine and the
// initial values of FServerProgramOptions; change them together.
FString GetServerUsage()
{
    return FString(
        TEXT("Usage: KestovarServer [Map[?Option=Value...]] [options]\n"
             "  Map               the map to host, with URL options (default: the configuration's ServerDefaultMap)\n"
             "  -port=N           UDP port, 0 to 65535; 0 picks a free one (default 7777)\n"
             "  -tickrate=N       frames per second, 1 to 1000 (default 30)\n"
             "  -cheats           give every player a cheat manager\n"
             "  -runtime=Seconds  stop after this long; 0 runs until SIGINT or SIGTERM (default 0)\n"
             "  -log=File         the log file; a relative name lands in Saved/Logs/ (default KestovarServer.log)\n"
             "  -saveddir=Dir     where Saved/ output goes\n"
             "  -projectdir=Dir   the project folder (Config/, Content/)\n"));
}

// Repeats the bounds in ParseClientCommandLine and the defaults of FClientProgramOptions by hand,
// so an edit there needs one here.
FString GetClientUsage()
{
    return FString(
        TEXT("Usage: Kestovar [Address | Map[?Option=Value...]] [options]\n"
             "  Address           the server to join: a.b.c.d:port or [v6]:port\n"
             "  Map               a map to play alone (default: the configuration's GameDefaultMap)\n"
             "  -name=Player      the player's name, 1 to 32 characters (default Player)\n"
             "  -resx=N -resy=N   the viewport's size, 1 to 16384 (default 1280x720)\n"
             "  -script=File      timed input to play (see Docs/ClientScript.md)\n"
             "  -runtime=Seconds  stop after this long; 0 runs until the game ends or \"quit\" (default 0)\n"
             "  -tickrate=N       frames per second, 1 to 1000 (default 60)\n"
             "  -log=File         the log file; a relative name lands in Saved/Logs/ (default Kestovar.log)\n"
             "  -saveddir=Dir     where Saved/ output goes\n"
             "  -projectdir=Dir   the project folder (Config/, Content/)\n"
             "Console commands typed on standard input go to the player; \"quit\" ends the program.\n"));
}

FString MakeEngineCommandLine(const TArray<FString>& Args)
{
    FString Line;
    for (const FString& Arg : Args)
    {
        if (!Line.IsEmpty())
        {
            Line += TEXT(" ");
        }
        int32 Equals = INDEX_NONE;
        int32 Space = INDEX_NONE;
        // Quotes go round the value alone, so the key stays outside them: in "-saveddir=My Files"
        // the '=' is at 9 and the space at 12, which gives -saveddir="My Files". Any other
        // argument is added as it stands.
        if (Arg.FindChar(TEXT(' '), Space) && Arg.FindChar(TEXT('='), Equals) && Equals < Space)
        {
            Line += Arg.Left(Equals + 1) + TEXT("\"") + Arg.RightChop(Equals + 1) + TEXT("\"");
        }
        else
        {
            Line += Arg;
        }
    }
    return Line;
}

} // namespace KestovarProgram
