// The command lines of the two programs: what the dedicated server and the client are told to run, read
// from their arguments with every value checked, the usage text a bad command line gets, and the lines the
// programs print.
#pragma once

#include "CoreMinimal.h"

// KestovarServer [Map[?Option=Value...]] [-port=N] [-tickrate=N] [-cheats] [-runtime=Seconds] [-log=File]
struct FServerProgramOptions
{
    // The map and its options; empty: the configuration's server default map.
    FString MapURL;
    // 0 lets the system pick a free port.
    int32 Port = 7777;
    float TickRate = 30.0f;
    bool bEnableCheats = false;
    // 0: until SIGINT or SIGTERM.
    double RunSeconds = 0.0;
    // Relative names land in Saved/Logs/.
    FString LogFile = FString(TEXT("KestovarServer.log"));
};

// Kestovar [Address | Map[?Option=Value...]] [-name=Player] [-resx=N] [-resy=N] [-script=File]
//          [-runtime=Seconds] [-tickrate=N] [-log=File]
struct FClientProgramOptions
{
    // The server to join ("a.b.c.d:port" or "[v6]:port"); empty plays MapURL alone.
    FString ServerAddress;
    // A map played alone; empty (with no address): the configuration's game default map.
    FString MapURL;
    FString PlayerName = FString(TEXT("Player"));
    int32 ViewportSizeX = 1280;
    int32 ViewportSizeY = 720;
    // Timed input (see Docs/ClientScript.md); empty: none.
    FString ScriptFile;
    // 0: until the connection ends, "quit" is typed, or SIGINT or SIGTERM.
    double RunSeconds = 0.0;
    float TickRate = 60.0f;
    FString LogFile = FString(TEXT("Kestovar.log"));
};

namespace KestovarProgram
{
// main()'s arguments after the program's name.
TArray<FString> GetArguments(int ArgCount, const char* const* ArgValues);
// One line on standard output, flushed at once so whoever reads it sees it as it happens.
void PrintLine(const FString& Text);

// The arguments after the program's name. False, with the reason, for an unknown option, a value that is
// missing, not a number or out of range, a second map or address, or a name or map that would not survive a
// URL. "-help" fails with an empty reason. Options the engine reads (-saveddir=, -projectdir=, -dpcvars=) are
// accepted and left to it.
bool ParseServerCommandLine(const TArray<FString>& Args, FServerProgramOptions& Out, FString& OutError);
bool ParseClientCommandLine(const TArray<FString>& Args, FClientProgramOptions& Out, FString& OutError);

FString GetServerUsage();
FString GetClientUsage();

// The arguments joined as the engine's command line, each value with a space quoted.
FString MakeEngineCommandLine(const TArray<FString>& Args);

// "Arena", "Arena?Name=Ann": a map name of letters, digits, '_' and '-', then options without spaces or
// control characters.
bool IsValidMapURL(const FString& URL);
// 1 to 32 characters, none of them '?', '=', '"', a control character or a space at either end.
bool IsValidPlayerName(const FString& Name);
} // namespace KestovarProgram
