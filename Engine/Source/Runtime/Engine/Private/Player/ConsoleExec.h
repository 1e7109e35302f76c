// Calls of Exec functions from typed console text: the first word names the function, the rest gives its
// parameters, read by their reflected types.
#pragma once

#include "Containers/UnrealString.h"
#include "Misc/OutputDevice.h"

class UObject;

enum class EConsoleExecResult
{
    // The object has no Exec function of that name.
    NotFound,
    Ran,
    // The function exists but the text does not give its parameters; nothing ran and Ar has the reason.
    BadArguments,
};

// Parameters are blank-separated words (a quoted word may hold blanks); a last text parameter takes the rest
// of the line. Missing trailing parameters keep their zero value. Words that are not values of their
// parameter's type, non-finite numbers and words left over are errors.
EConsoleExecResult CallExecFunctionByName(UObject* Target, const FString& Command, FOutputDevice& Ar);

// Collects what a command prints, line by line.
class FConsoleOutput : public FOutputDevice
{
public:
    void Serialize(const TCHAR* Text, ELogVerbosity::Type Verbosity, const FName& Category) override;

    const FString& GetText() const { return Text; }

private:
    FString Text;
};
