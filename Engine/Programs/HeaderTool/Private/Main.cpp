/*
 * Turns the command line into tool arguments and runs the tool, returning 2 for bad arguments and
 * the tool's own result otherwise.
 */
#include "HeaderTool.h"

#include <iostream>

int main(int ArgC, char** ArgV)
{
    // Skips ArgV[0], the program name, so ParseArguments sees just the options.
    std::vector<std::string> Args(ArgV + 1, ArgV + ArgC);
    KestovarHeaderTool::FHeaderToolArguments Arguments;
    std::string Error;
    if (!KestovarHeaderTool::ParseArguments(Args, Arguments, Error))
    {
        std::cerr << "KestovarHeaderTool: error: " << Error << "\n";
        return 2;
    }
    return KestovarHeaderTool::RunHeaderTool(Arguments, std::cerr);
}
