// The execution frame a native thunk receives: the function, the object and its parameter record.
#pragma once

#include "CoreTypes.h"
#include "UObject/ObjectMacros.h"

struct FFrame
{
    FFrame(UObject* InObject, UFunction* InNode, void* InLocals, FFrame* InPreviousFrame = nullptr)
        : Node(InNode), Object(InObject), Locals(static_cast<uint8*>(InLocals)), PreviousFrame(InPreviousFrame)
    {
    }

    UFunction* Node;
    UObject* Object;
    // The parameter record, laid out as the function's parameter properties say.
    uint8* Locals;
    FFrame* PreviousFrame;
};

// Out parameters of a call that came through a frame; unused by native-only calls.
struct FOutParmRec
{
    UProperty* Property = nullptr;
    uint8* PropAddr = nullptr;
    FOutParmRec* NextOutParm = nullptr;
};
