/*
 * Holds the project name in one static string; setting null stores empty text.
 */
#include "Misc/App.h"

namespace
{
FString& ProjectName()
{
    static FString Name;
    return Name;
}
} // namespace

const TCHAR* FApp::GetProjectName()
{
    return *ProjectName();
}

void FApp::SetProjectName(const TCHAR* InProjectName)
{
    ProjectName() = InProjectName ? InProjectName : TEXT("");
}
