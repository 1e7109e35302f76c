/*
 * Writes and reads the parameters of a remote call, one after another in declaration order,
 * through a property serializer. Write and Read find the parameters with GetSignature and filter
 * them with IsSentParameter, so both ends must agree on the function for the bytes to line up.
 * IsSupported applies the same two steps to tell beforehand whether a call can travel.
 */
#include "Net/Replication/RemoteCallParameters.h"

#include "Net/NetByteStream.h"
#include "Net/Replication/NetPropertySerializer.h"
#include "UObject/Class.h"
#include "UObject/UnrealType.h"

const UFunction* FNetRemoteCallParameters::GetSignature(const UFunction* Function)
{
    // An override may declare no properties of its own, so the walk goes up to the nearest
    // function that does. For a call without parameters it ends at the topmost one, whose empty
    // list sends nothing.
    const UFunction* Signature = Function;
    while (Signature && Signature->GetOwnProperties().IsEmpty() && Signature->GetSuperFunction())
    {
        Signature = Signature->GetSuperFunction();
    }
    return Signature;
}

bool FNetRemoteCallParameters::IsSentParameter(const UProperty* Property)
{
    if (!Property->HasAnyPropertyFlags(CPF_Parm) || Property->HasAnyPropertyFlags(CPF_ReturnParm))
    {
        return false;
    }
    // A const reference is an input the generator also marks as out; a plain reference is only an output.
    return !Property->HasAnyPropertyFlags(CPF_OutParm) || Property->HasAnyPropertyFlags(CPF_ConstParm);
}

bool FNetRemoteCallParameters::IsSupported(const UFunction* Function)
{
    const UFunction* Signature = GetSignature(Function);
    if (!Signature)
    {
        return false;
    }
    for (const UProperty* Property : Signature->GetOwnProperties())
    {
        if (IsSentParameter(Property) && !FNetPropertySerializer::IsSupported(Property))
        {
            return false;
        }
    }
    return true;
}

bool FNetRemoteCallParameters::Write(const UFunction* Function, const void* Parms, FNetPropertySerializer& Serializer,
                                     FNetByteWriter& Writer, FString& OutError)
{
    OutError.Empty();
    const UFunction* Signature = GetSignature(Function);
    if (!Signature)
    {
        OutError = FString(TEXT("no function"));
        return false;
    }
    // The serializer may carry an error from earlier use, which would otherwise keep its reason
    // and mix into this call's path.
    Serializer.ClearError();
    for (const UProperty* Property : Signature->GetOwnProperties())
    {
        if (IsSentParameter(Property) &&
            !Serializer.WriteValue(Property, Property->ContainerPtrToValuePtr(Parms), Writer))
        {
            OutError = Function->GetName() + TEXT(": ") + Serializer.GetError();
            return false;
        }
    }
    return true;
}

bool FNetRemoteCallParameters::Read(const UFunction* Function, void* Parms, FNetPropertySerializer& Serializer,
                                    FNetByteReader& Reader, FString& OutError)
{
    OutError.Empty();
    const UFunction* Signature = GetSignature(Function);
    if (!Signature)
    {
        Reader.SetError();
        OutError = FString(TEXT("no function"));
        return false;
    }
    const bool bWasRequiringFinite = Serializer.GetRequireFiniteFloats();
    // Server calls tighten the rule for this call; a caller's own stricter setting is never
    // loosened.
    Serializer.SetRequireFiniteFloats(bWasRequiringFinite || Function->HasAnyFunctionFlags(FUNC_NetServer));
    Serializer.ClearError();
    bool bOk = true;
    for (const UProperty* Property : Signature->GetOwnProperties())
    {
        if (IsSentParameter(Property) &&
            !Serializer.ReadValue(Property, Property->ContainerPtrToValuePtr(Parms), Reader))
        {
            OutError = Function->GetName() + TEXT(": ") + Serializer.GetError();
            bOk = false;
            // Leaves the loop instead of returning, so the caller's float setting is restored on
            // failure too.
            break;
        }
    }
    Serializer.SetRequireFiniteFloats(bWasRequiringFinite);
    return bOk;
}
