// UInputComponent, the bindings of named actions and axes to handlers. A player's input stack runs them each
// frame from the keys its input mappings tie to those names.
#pragma once

#include "Components/ActorComponent.h"
#include "CoreMinimal.h"
#include "InputCoreTypes.h"
#include "Templates/UniquePtr.h"

#include "InputComponent.generated.h"

#include <type_traits>

DECLARE_DELEGATE(FInputActionHandlerSignature);
DECLARE_DELEGATE_OneParam(FInputAxisHandlerSignature, float);

// An action handler for one event (pressed or released). Handlers bound to engine objects are skipped once
// their object is gone.
struct ENGINE_API FInputActionBinding
{
    FInputActionBinding() = default;
    FInputActionBinding(const FName InActionName, const EInputEvent InKeyEvent)
        : KeyEvent(InKeyEvent), ActionName(InActionName)
    {
    }

    FName GetActionName() const { return ActionName; }

    EInputEvent KeyEvent = IE_Pressed;
    // The key that fired it is then no longer seen by the components below this one in the stack.
    bool bConsumeInput = true;
    bool bExecuteWhenPaused = false;
    FInputActionHandlerSignature ActionDelegate;

private:
    FName ActionName;
};

// An axis handler, called every frame with the axis value (0 while nothing moves it).
struct ENGINE_API FInputAxisBinding
{
    FInputAxisBinding() = default;
    explicit FInputAxisBinding(const FName InAxisName) : AxisName(InAxisName) {}

    FName AxisName;
    bool bConsumeInput = true;
    bool bExecuteWhenPaused = false;
    FInputAxisHandlerSignature AxisDelegate;
    // The value handed to the handler in the latest frame.
    float AxisValue = 0.0f;
};

UCLASS(Transient)
class ENGINE_API UInputComponent : public UActorComponent
{
    GENERATED_BODY()

public:
    UInputComponent();

    // Higher priorities sit above lower ones in the input stack and see keys first.
    int32 Priority = 0;
    // Keys stop at this component: nothing below it in the stack sees any.
    bool bBlockInput = false;

    // The references stay valid for the component's life: the bindings live as long as it does.
    FInputActionBinding& AddActionBinding(FInputActionBinding Binding);
    FInputAxisBinding& AddAxisBinding(FInputAxisBinding Binding);

    template <class UserClass>
    FInputActionBinding& BindAction(const FName ActionName, const EInputEvent KeyEvent, UserClass* Object,
                                    std::type_identity_t<void (UserClass::*)()> Func)
    {
        FInputActionBinding Binding(ActionName, KeyEvent);
        BindHandler(Binding.ActionDelegate, Object, Func);
        return AddActionBinding(std::move(Binding));
    }

    template <class UserClass>
    FInputAxisBinding& BindAxis(const FName AxisName, UserClass* Object,
                                std::type_identity_t<void (UserClass::*)(float)> Func)
    {
        FInputAxisBinding Binding(AxisName);
        BindHandler(Binding.AxisDelegate, Object, Func);
        return AddAxisBinding(std::move(Binding));
    }

    // An axis with no handler, whose value GetAxisValue reads.
    FInputAxisBinding& BindAxis(const FName AxisName);

    int32 GetNumActionBindings() const { return ActionBindings.Num(); }
    FInputActionBinding& GetActionBinding(const int32 BindingIndex) const { return *ActionBindings[BindingIndex]; }
    int32 GetNumAxisBindings() const { return AxisBindings.Num(); }
    FInputAxisBinding& GetAxisBinding(const int32 BindingIndex) const { return *AxisBindings[BindingIndex]; }
    void RemoveActionBinding(const int32 BindingIndex);
    void ClearActionBindings();
    void ClearAxisBindings();
    bool HasBindings() const { return ActionBindings.Num() > 0 || AxisBindings.Num() > 0; }

    // The value the named axis had in the latest frame; 0 when it is not bound here.
    float GetAxisValue(const FName AxisName) const;
    // Sets every axis value back to 0, as a frame without input would.
    void ClearBindingValues();

private:
    template <class DelegateType, class UserClass, class MethodType>
    static void BindHandler(DelegateType& Delegate, UserClass* Object, MethodType Func)
    {
        if constexpr (std::is_base_of_v<UObject, UserClass>)
        {
            Delegate.BindUObject(Object, Func);
        }
        else
        {
            Delegate.BindRaw(Object, Func);
        }
    }

    TArray<TUniquePtr<FInputActionBinding>> ActionBindings;
    TArray<TUniquePtr<FInputAxisBinding>> AxisBindings;
};
