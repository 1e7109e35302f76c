// Reads the reflection declarations of a module's headers into the model, and checks what needs the whole
// module to be known (type references, notification functions, duplicate type names).
#pragma once

#include "HeaderModel.h"

#include <string>
#include <string_view>
#include <vector>

namespace KestovarHeaderTool
{

struct FHeaderSource
{
    std::string FileName;
    std::string Text;
};

// Both throw FHeaderToolError at the first declaration they do not accept.
FHeaderModel ParseHeader(std::string_view Text, const std::string& FileName);
void ResolveModule(FModuleModel& Module);

// Parses and resolves the headers as one module.
FModuleModel ParseModule(const std::string& ModuleName, const std::string& PackageName,
                         const std::vector<FHeaderSource>& Sources);

} // namespace KestovarHeaderTool
