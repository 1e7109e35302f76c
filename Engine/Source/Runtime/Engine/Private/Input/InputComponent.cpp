/*
 * Stores the action and axis bindings of one input receiver, along with the latest value of each
 * axis binding. UPlayerInput reads the bindings when it walks its stack and writes each AxisValue,
 * which GetAxisValue then reports.
 */
#include "Components/InputComponent.h"

UInputComponent::UInputComponent()
{
    // Input components are run by their player's input stack, never by the world's tick.
    PrimaryComponentTick.bCanEverTick = false;
    bAutoActivate = true;
}

// Each binding has its own heap allocation, so the returned reference survives growth of the array
// and ends only when the binding is removed.
FInputActionBinding& UInputComponent::AddActionBinding(FInputActionBinding Binding)
{
    ActionBindings.Add(TUniquePtr<FInputActionBinding>(new FInputActionBinding(std::move(Binding))));
    return *ActionBindings.Last();
}

FInputAxisBinding& UInputComponent::AddAxisBinding(FInputAxisBinding Binding)
{
    AxisBindings.Add(TUniquePtr<FInputAxisBinding>(new FInputAxisBinding(std::move(Binding))));
    return *AxisBindings.Last();
}

FInputAxisBinding& UInputComponent::BindAxis(const FName AxisName)
{
    return AddAxisBinding(FInputAxisBinding(AxisName));
}

void UInputComponent::RemoveActionBinding(const int32 BindingIndex)
{
    if (ActionBindings.IsValidIndex(BindingIndex))
    {
        // Later bindings move down by one, so indices held by a caller past this point no longer
        // match.
        ActionBindings.RemoveAt(BindingIndex);
    }
}

void UInputComponent::ClearActionBindings()
{
    ActionBindings.Empty();
}

void UInputComponent::ClearAxisBindings()
{
    AxisBindings.Empty();
}

float UInputComponent::GetAxisValue(const FName AxisName) const
{
    // The first binding with this name answers; an axis without a binding reads as 0.
    for (const TUniquePtr<FInputAxisBinding>& Binding : AxisBindings)
    {
        if (Binding->AxisName == AxisName)
        {
            return Binding->AxisValue;
        }
    }
    return 0.0f;
}

void UInputComponent::ClearBindingValues()
{
    for (const TUniquePtr<FInputAxisBinding>& Binding : AxisBindings)
    {
        Binding->AxisValue = 0.0f;
    }
}
