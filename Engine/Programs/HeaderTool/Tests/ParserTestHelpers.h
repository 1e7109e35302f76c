// Shared helpers for the parser tests: parse header text as a one-header module named "Test".
#pragma once

#include "HeaderParser.h"
#include "HeaderToolError.h"

#include <gtest/gtest.h>

#include <string>

namespace KestovarHeaderTool
{

inline FModuleModel ParseTestModule(const std::string& Body, const std::string& FileName = "Test.h")
{
    const std::string Base = FileName.substr(0, FileName.rfind('.'));
    const std::string Text = "#include \"" + Base + ".generated.h\"\n" + Body;
    return ParseModule("Test", "/Script/Test", {FHeaderSource{FileName, Text}});
}

inline FHeaderModel ParseTestHeader(const std::string& Body)
{
    return ParseTestModule(Body).Headers.at(0);
}

// The error a header text produces, or an empty error with Line 0 when it parses. Lines are counted in Body:
// the include line the helper adds in front is line 0.
inline FHeaderToolError ParseError(const std::string& Body)
{
    try
    {
        ParseModule("Test", "/Script/Test", {FHeaderSource{"Test.h", "#include \"Test.generated.h\"\n" + Body}});
    }
    catch (const FHeaderToolError& Error)
    {
        return FHeaderToolError(Error.File, Error.Line - 1, Error.Message);
    }
    return FHeaderToolError("", 0, "");
}

inline const FPropertyModel& FindProperty(const FClassModel& Class, const std::string& Name)
{
    for (const FPropertyModel& Property : Class.Properties)
    {
        if (Property.Name == Name)
        {
            return Property;
        }
    }
    throw std::runtime_error("no property " + Name);
}

inline const FFunctionModel& FindFunction(const FClassModel& Class, const std::string& Name)
{
    if (const FFunctionModel* Function = Class.FindFunction(Name))
    {
        return *Function;
    }
    throw std::runtime_error("no function " + Name);
}

} // namespace KestovarHeaderTool
