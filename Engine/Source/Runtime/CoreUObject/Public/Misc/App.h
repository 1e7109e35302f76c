// Facts about the running program: the project's name, set by the primary game module.
#pragma once

#include "Containers/UnrealString.h"

class FApp
{
public:
    // The empty text until a primary game module names the project.
    static const TCHAR* GetProjectName();
    static void SetProjectName(const TCHAR* InProjectName);
};
