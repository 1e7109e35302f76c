// Writes the generated sources of a module from its model: per header the body macros and the registration
// code, and per module the package registration.
#pragma once

#include "HeaderModel.h"

#include <string>
#include <vector>

namespace KestovarHeaderTool
{

struct FGeneratedHeaderFiles
{
    std::string GeneratedHeader; // <Base>.generated.h
    std::string GeneratedSource; // <Base>.gen.cpp
};

// IncludePath is how the generated source includes the header it describes.
FGeneratedHeaderFiles GenerateHeaderFiles(const FModuleModel& Module, const FHeaderModel& Header,
                                          const std::string& IncludePath);

// <Module>.init.gen.cpp: the package and its dynamic delegate signatures. IncludePaths holds, per header of
// the module, how the file includes it.
std::string GenerateModuleInit(const FModuleModel& Module, const std::vector<std::string>& IncludePaths);

// The macro prefix that keys a header's generated bodies, unique within the program.
std::string FileId(const FModuleModel& Module, const FHeaderModel& Header);

} // namespace KestovarHeaderTool
