// The specifier lists of UCLASS, USTRUCT, UENUM, UPROPERTY and UFUNCTION, and the flags and checks each one
// turns into on the model.
#pragma once

#include "HeaderModel.h"

#include <string>
#include <vector>

namespace KestovarHeaderTool
{

struct FSpecifier
{
    std::string Key;
    std::string Value;
    bool bHasValue = false;
    bool bIsList = false;
    std::vector<FSpecifier> List;
    int Line = 0;
};

bool EqualsNoCase(const std::string& A, const std::string& B);

// Each throws FHeaderToolError for an unknown specifier, a missing or unexpected value, or a combination the
// object model does not allow.
void ApplyClassSpecifiers(const std::vector<FSpecifier>& Specifiers, FClassModel& Class, const std::string& FileName);
void ApplyStructSpecifiers(const std::vector<FSpecifier>& Specifiers, FStructModel& Struct,
                           const std::string& FileName);
void ApplyEnumSpecifiers(const std::vector<FSpecifier>& Specifiers, FEnumModel& Enum, const std::string& FileName);
void ApplyPropertySpecifiers(const std::vector<FSpecifier>& Specifiers, FPropertyModel& Property, bool bInClass,
                             const std::string& FileName);
// Also checks the declaration against its kind (remote calls, events), so the function must be fully parsed.
void ApplyFunctionSpecifiers(const std::vector<FSpecifier>& Specifiers, FFunctionModel& Function,
                             const std::string& FileName);

} // namespace KestovarHeaderTool
