// libFuzzer target: the programs' command lines and the client's input scripts from arbitrary bytes.
#include "ProgramCommandLine.h"
#include "InputScript.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Gives the same bytes to three parsers, split at spaces as arguments and whole as a script.
// Results and error texts are dropped because refusing input is a normal outcome; only a crash or
// a sanitizer report counts.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    const std::string Text(reinterpret_cast<const char*>(Data), Size);
    const FString Input = FString::FromUtf8(Text);
    TArray<FString> Args;
    Input.ParseIntoArray(Args, TEXT(" "), true);
    FServerProgramOptions Server;
    FClientProgramOptions Client;
    FString Error;
    KestovarProgram::ParseServerCommandLine(Args, Server, Error);
    KestovarProgram::ParseClientCommandLine(Args, Client, Error);
    FInputScript Script;
    FInputScript::Parse(Input, FString(TEXT("fuzz")), Script, Error);
    return 0;
}
