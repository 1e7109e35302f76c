// Remote-call parameters on the wire: the inputs of a function's parameter record, in declaration order, each
// in the form FNetPropertySerializer gives it. The function itself travels separately.
#pragma once

#include "Containers/UnrealString.h"

class FNetByteReader;
class FNetByteWriter;
class FNetPropertySerializer;
class UFunction;
class UProperty;

class FNetRemoteCallParameters
{
public:
    // The function whose own properties are the parameters: an override declares none of its own.
    static const UFunction* GetSignature(const UFunction* Function);
    // Inputs travel; the result and out-only (non-const reference) parameters do not.
    static bool IsSentParameter(const UProperty* Property);
    // Whether every parameter that travels has a type that can.
    static bool IsSupported(const UFunction* Function);

    // Parms is a record laid out as Function's. False, with OutError, when a value is beyond the limits or the
    // parameters do not fit the writer.
    static bool Write(const UFunction* Function, const void* Parms, FNetPropertySerializer& Serializer,
                      FNetByteWriter& Writer, FString& OutError);

    // Parms is a constructed record of Function (FParmsOnScope makes one); its parameters are overwritten. A
    // float or double that is not finite, anywhere in a server call's parameters, makes the call malformed.
    // False on a malformed call, with OutError "<Function>: <parameter>: <reason>"; the record then still holds
    // valid values and may be destroyed as usual.
    static bool Read(const UFunction* Function, void* Parms, FNetPropertySerializer& Serializer, FNetByteReader& Reader,
                     FString& OutError);
};
