// The one failure the header tool reports: a position in a source header and a message, printed the way
// compilers print theirs so that editors and build logs can jump to it.
#pragma once

#include <stdexcept>
#include <string>

namespace KestovarHeaderTool
{

class FHeaderToolError : public std::runtime_error
{
public:
    FHeaderToolError(std::string InFile, int InLine, const std::string& InMessage)
        : std::runtime_error(InFile + ":" + std::to_string(InLine) + ": error: " + InMessage), File(std::move(InFile)),
          Line(InLine), Message(InMessage)
    {
    }

    std::string File;
    int Line = 0;
    std::string Message;
};

} // namespace KestovarHeaderTool
