/*
 * Binds a reflected function to an object by name and calls it later through ProcessEvent. A
 * delegate holds only an object reference and a function name, and the function is looked up again
 * at each call, so a wrong name shows up when the delegate is used and not when it is bound. The
 * multicast form keeps a list of such delegates and forwards one parameter block to each of them
 * in turn.
 */
#include "UObject/ScriptDelegates.h"

#include "UObject/Class.h"
#include "UObject/ObjectSystem.h"

void FScriptDelegate::BindUFunction(UObject* InObject, const FName& InFunctionName)
{
    Object = InObject;
    FunctionName = InFunctionName;
}

void FScriptDelegate::Unbind()
{
    Object.Reset();
    FunctionName = FName();
}

bool FScriptDelegate::IsBound() const
{
    UObject* Target = Object.Get();
    return Target && !FunctionName.IsNone() && Target->FindFunction(FunctionName);
}

bool FScriptDelegate::IsBoundToObject(const UObject* InObject) const
{
    // A null InObject matches nothing, so RemoveAll(nullptr) leaves entries whose object is
    // already gone in the list.
    return InObject && Object.Get() == InObject;
}

void FScriptDelegate::ProcessDelegate(void* Parameters) const
{
    UObject* Target = Object.Get();
    if (!Target || FunctionName.IsNone())
    {
        // A stale or empty binding is skipped silently; ProcessDelegateChecked is the variant that
        // treats it as fatal.
        return;
    }
    if (UFunction* Function = Target->FindFunction(FunctionName))
    {
        Target->ProcessEvent(Function, Parameters);
    }
}

void FScriptDelegate::ProcessDelegateChecked(void* Parameters) const
{
    if (!IsBound())
    {
        FMsg::LogfFatal(LogUObject.GetCategoryName(), TEXT("Executing an unbound delegate (function %s)"),
                        *FunctionName.ToString());
    }
    ProcessDelegate(Parameters);
}

bool FMulticastScriptDelegate::IsBound() const
{
    for (const FScriptDelegate& Delegate : InvocationList)
    {
        if (Delegate.IsBound())
        {
            return true;
        }
    }
    return false;
}

bool FMulticastScriptDelegate::Contains(const FScriptDelegate& Delegate) const
{
    return InvocationList.Contains(Delegate);
}

void FMulticastScriptDelegate::AddUnique(const FScriptDelegate& Delegate)
{
    InvocationList.AddUnique(Delegate);
}

void FMulticastScriptDelegate::Remove(const FScriptDelegate& Delegate)
{
    InvocationList.Remove(Delegate);
}

void FMulticastScriptDelegate::RemoveAll(const UObject* InObject)
{
    InvocationList.RemoveAll([InObject](const FScriptDelegate& Delegate)
                             { return Delegate.IsBoundToObject(InObject); });
}

void FMulticastScriptDelegate::ProcessMulticastDelegate(void* Parameters) const
{
    // Only entries whose object no longer resolves are dropped. One with a live object but an
    // unknown function stays listed and is skipped by ProcessDelegate.
    InvocationList.RemoveAll([](const FScriptDelegate& Delegate) { return !Delegate.GetUObject(); });
    // A copy: a handler may add or remove handlers.
    const TArray<FScriptDelegate> Snapshot = InvocationList;
    // A handler removed during this loop is still called this time, and one added waits for the
    // next broadcast.
    for (const FScriptDelegate& Delegate : Snapshot)
    {
        Delegate.ProcessDelegate(Parameters);
    }
}
