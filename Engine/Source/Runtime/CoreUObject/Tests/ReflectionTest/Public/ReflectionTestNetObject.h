// An object with remote calls of each kind whose call space the tests choose, standing in for the
// networking layer's decision of where a call runs.
#pragma once

#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "UObject/Object.h"

#include "ReflectionTestNetObject.generated.h"

UCLASS()
class REFLECTIONTEST_API UReflectionTestNetObject : public UObject
{
    GENERATED_BODY()

public:
    UFUNCTION(Server, Reliable, WithValidation)
    void ServerSetCount(int32 NewCount);

    UFUNCTION(Client, Reliable)
    void ClientNotify(const FString& Message);

    UFUNCTION(NetMulticast, Unreliable)
    void MulticastPing(FVector Where);

    void CallPrivateServer() { ServerPrivate(); }

    int32 GetFunctionCallspace(UFunction* Function, FFrame* Stack) override;
    bool CallRemoteFunction(UFunction* Function, void* Parms, FOutParmRec* OutParms, FFrame* Stack) override;

    // What the tests set and read.
    int32 Callspace = FunctionCallspace::Local;
    bool bAcceptServerCalls = true;
    int32 Count = 0;
    int32 PrivateCalls = 0;
    TArray<FString> Received;
    TArray<FString> Sent;
    TArray<FString> AskedAbout;

protected:
    bool ServerSetCount_Validate(int32 NewCount);
    void ServerSetCount_Implementation(int32 NewCount);

private:
    // The native halves of these are declared by the generated body.
    UFUNCTION(Server, Reliable, WithValidation)
    void ServerPrivate();
};
