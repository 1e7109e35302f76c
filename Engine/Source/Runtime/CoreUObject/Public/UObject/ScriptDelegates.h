// Dynamic delegates: an object and a function name, called through ProcessEvent with a parameter record.
#pragma once

#include "Containers/Array.h"
#include "UObject/NameTypes.h"
#include "UObject/WeakObjectPtr.h"

class UObject;

class FScriptDelegate
{
public:
    void BindUFunction(UObject* InObject, const FName& InFunctionName);
    void Unbind();
    // Bound to an object that is still alive and has a function of that name.
    bool IsBound() const;
    bool IsBoundToObject(const UObject* InObject) const;
    UObject* GetUObject() const { return Object.Get(); }
    FName GetFunctionName() const { return FunctionName; }

    // Runs the bound function with the record; does nothing when unbound.
    void ProcessDelegate(void* Parameters) const;
    // As ProcessDelegate; an unbound delegate is a fatal error naming the function.
    void ProcessDelegateChecked(void* Parameters) const;

    friend bool operator==(const FScriptDelegate& A, const FScriptDelegate& B)
    {
        return A.Object == B.Object && A.FunctionName == B.FunctionName;
    }

private:
    FWeakObjectPtr Object;
    FName FunctionName;
};

class FMulticastScriptDelegate
{
public:
    bool IsBound() const;
    bool Contains(const FScriptDelegate& Delegate) const;
    void AddUnique(const FScriptDelegate& Delegate);
    void Remove(const FScriptDelegate& Delegate);
    void RemoveAll(const UObject* Object);
    void Clear() { InvocationList.Empty(); }
    // Calls every bound entry in the order added; entries whose object has gone are dropped first.
    void ProcessMulticastDelegate(void* Parameters) const;

private:
    mutable TArray<FScriptDelegate> InvocationList;
};
