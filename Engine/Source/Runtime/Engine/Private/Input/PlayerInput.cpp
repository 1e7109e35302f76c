/*
 * Collects raw key, axis and scripted input, then turns it into calls to the bindings of an input
 * component stack. InputKey and InputAxis record into KeyStates, while PressAction, ReleaseAction
 * and SetAxisValue feed named actions and axes without any key. ProcessInputStack matches all of
 * this with ActionMappings and AxisMappings, from the top component down, and queues the handlers.
 * It then clears what belongs to the frame and runs the queue, so input has to be recorded before
 * the pass that is meant to see it.
 */
#include "GameFramework/PlayerInput.h"

#include "Components/InputComponent.h"
#include "GameFramework/PlayerController.h"
#include "Player/PlayerLog.h"

#include <cmath>

namespace
{

// Mouse axes report movement, which adds up over a frame and is gone the next; other axes (sticks,
// triggers) report where they are, which holds until they report again.
bool IsRelativeAxis(const FKey& Key)
{
    return Key == EKeys::MouseX || Key == EKeys::MouseY || Key == EKeys::MouseWheelAxis;
}

} // namespace

UPlayerInput::UPlayerInput() = default;

APlayerController* UPlayerInput::GetOuterAPlayerController() const
{
    return Cast<APlayerController>(GetOuter());
}

// The pointer leads into the KeyStates array, so it must not be kept across FindOrAddKeyState,
// which may grow the array and move its elements.
UPlayerInput::FKeyState* UPlayerInput::FindKeyState(const FKey& Key)
{
    return KeyStates.FindByPredicate([&Key](const FKeyState& State) { return State.Key == Key; });
}

const UPlayerInput::FKeyState* UPlayerInput::FindKeyState(const FKey& Key) const
{
    // Casting const away is sound because the other overload only searches; the result becomes
    // const again on return.
    return const_cast<UPlayerInput*>(this)->FindKeyState(Key);
}

UPlayerInput::FKeyState& UPlayerInput::FindOrAddKeyState(const FKey& Key)
{
    if (FKeyState* Existing = FindKeyState(Key))
    {
        return *Existing;
    }
    FKeyState& State = KeyStates.AddDefaulted_GetRef();
    State.Key = Key;
    return State;
}

// Returns true only when the event was recorded. Unknown keys, and events that do not fit the
// key's present state, change nothing.
bool UPlayerInput::InputKey(const FKey Key, const EInputEvent Event, const float AmountDepressed, const bool bGamepad)
{
    (void)bGamepad;
    FKey Known;
    if (!EKeys::FindKey(Key.GetFName(), Known))
    {
        return false;
    }
    FKeyState& State = FindOrAddKeyState(Known);
    switch (Event)
    {
    case IE_Pressed:
        // A second press without a release between is dropped, so it cannot fire a pressed binding
        // again; held keys report IE_Repeat instead.
        if (State.bDown)
        {
            return false;
        }
        State.bDown = true;
        // A press keeps its analogue strength within -1 to 1: 0.4 stays 0.4, 3.0 becomes 1.0, and
        // a NaN or infinite amount counts as a full press.
        State.Value = std::isfinite(AmountDepressed) ? FMath::Clamp(AmountDepressed, -1.0f, 1.0f) : 1.0f;
        break;
    case IE_Released:
        if (!State.bDown)
        {
            return false;
        }
        State.bDown = false;
        State.Value = 0.0f;
        break;
    case IE_Repeat:
        if (!State.bDown)
        {
            return false;
        }
        break;
    default:
        return false;
    }
    // Events are kept as a list because a key may go down and up within one frame. Then bDown is
    // already false, yet WasJustPressed and WasJustReleased are both true and both bindings fire.
    State.EventsThisFrame.Add(Event);
    return true;
}

bool UPlayerInput::InputAxis(const FKey Key, const float Delta, const float DeltaTime, const int32 NumSamples,
                             const bool bGamepad)
{
    (void)DeltaTime;
    (void)NumSamples;
    (void)bGamepad;
    FKey Known;
    // One NaN added to a running sum would spoil it for the rest of the frame, so values that are
    // not finite are refused along with keys that are not axes.
    if (!EKeys::FindKey(Key.GetFName(), Known) || !Known.IsAxis1D() || !std::isfinite(Delta))
    {
        return false;
    }
    FKeyState& State = FindOrAddKeyState(Known);
    if (IsRelativeAxis(Known))
    {
        // Mouse reports of 3 and then 4 in one frame give 7; stick reports of 0.3 and then 0.5
        // give 0.5 through the other branch.
        State.RawAxisThisFrame += Delta;
    }
    else
    {
        State.RawAxisThisFrame = Delta;
    }
    State.Value = State.RawAxisThisFrame;
    State.bAxisMovedThisFrame = true;
    return true;
}

bool UPlayerInput::IsPressed(const FKey InKey) const
{
    const FKeyState* State = FindKeyState(InKey);
    return State && State->bDown;
}

bool UPlayerInput::WasJustPressed(const FKey InKey) const
{
    const FKeyState* State = FindKeyState(InKey);
    return State && State->EventsThisFrame.Contains(IE_Pressed);
}

bool UPlayerInput::WasJustReleased(const FKey InKey) const
{
    const FKeyState* State = FindKeyState(InKey);
    return State && State->EventsThisFrame.Contains(IE_Released);
}

float UPlayerInput::GetKeyValue(const FKey InKey) const
{
    const FKeyState* State = FindKeyState(InKey);
    return State ? State->Value : 0.0f;
}

// Forgets everything held or pending without creating release events, so bindings for IE_Released
// do not fire for keys dropped here. Axis inversion is a setting, not input, and is kept.
void UPlayerInput::FlushPressedKeys()
{
    for (FKeyState& State : KeyStates)
    {
        State.bDown = false;
        State.Value = 0.0f;
        State.EventsThisFrame.Reset();
        State.RawAxisThisFrame = 0.0f;
        State.bAxisMovedThisFrame = false;
    }
    ScriptedActionEvents.Reset();
    ScriptedHeldActions.Reset();
    ScriptedAxisValues.Reset();
}

void UPlayerInput::PressAction(const FName ActionName)
{
    // An action already held by script makes no second pressed event until ReleaseAction has run.
    if (ActionName.IsNone() || ScriptedHeldActions.Contains(ActionName))
    {
        return;
    }
    ScriptedHeldActions.Add(ActionName);
    ScriptedActionEvents.Add(FScriptedAction{ActionName, IE_Pressed});
}

void UPlayerInput::ReleaseAction(const FName ActionName)
{
    // Only an action that PressAction is holding yields a release event, so a stray release does
    // nothing.
    if (ScriptedHeldActions.Remove(ActionName) > 0)
    {
        ScriptedActionEvents.Add(FScriptedAction{ActionName, IE_Released});
    }
}

void UPlayerInput::SetAxisValue(const FName AxisName, const float Value)
{
    if (AxisName.IsNone())
    {
        return;
    }
    // A scripted value persists from frame to frame until it is replaced or flushed. Zero adds
    // nothing to the sum, so it removes the entry, as does a value that is not finite.
    if (!std::isfinite(Value) || Value == 0.0f)
    {
        ScriptedAxisValues.Remove(AxisName);
        return;
    }
    ScriptedAxisValues.Add(AxisName, Value);
}

void UPlayerInput::InvertAxis(const FName AxisName)
{
    // Toggles: Remove reports 0 when the axis was not inverted, and only then is it added, so two
    // calls restore the original direction.
    if (InvertedAxes.Remove(AxisName) == 0)
    {
        InvertedAxes.Add(AxisName);
    }
}

// Either side of a modifier will do. Only the modifiers a mapping asks for are tested, so a plain
// mapping still fires while Shift is held.
bool UPlayerInput::ModifiersHeld(const FInputActionKeyMapping& Mapping) const
{
    const bool bShift = IsPressed(EKeys::LeftShift) || IsPressed(EKeys::RightShift);
    const bool bCtrl = IsPressed(EKeys::LeftControl) || IsPressed(EKeys::RightControl);
    const bool bAlt = IsPressed(EKeys::LeftAlt) || IsPressed(EKeys::RightAlt);
    // No key of this layer is a command key, so a mapping that asks for one never fires.
    return (!Mapping.bShift || bShift) && (!Mapping.bCtrl || bCtrl) && (!Mapping.bAlt || bAlt) && !Mapping.bCmd;
}

// Sums all mapped keys, adds the scripted value and applies inversion last, so it covers both.
// With W at scale 1 and S at scale -1, holding both fully gives 0. OutKeys receives the states a
// consuming binding will claim.
float UPlayerInput::ComputeAxisValue(const FName AxisName, TArray<FKeyState*>& OutKeys)
{
    float Value = 0.0f;
    for (const FInputAxisKeyMapping& Mapping : AxisMappings)
    {
        if (Mapping.AxisName != AxisName)
        {
            continue;
        }
        FKeyState* State = FindKeyState(Mapping.Key);
        if (!State || State->bConsumed)
        {
            continue;
        }
        // Added before checking whether the key is down, so a consuming axis binding claims its
        // idle keys too.
        OutKeys.Add(State);
        if (Mapping.Key.IsAxis1D())
        {
            Value += State->RawAxisThisFrame * Mapping.Scale;
        }
        else if (State->bDown)
        {
            Value += State->Value * Mapping.Scale;
        }
    }
    if (const float* Scripted = ScriptedAxisValues.Find(AxisName))
    {
        Value += *Scripted;
    }
    return GetInvertAxis(AxisName) ? -Value : Value;
}

void UPlayerInput::ProcessInputStack(const TArray<UInputComponent*>& InputComponentStack, const float DeltaTime,
                                     const bool bGamePaused)
{
    (void)DeltaTime;

    // The handlers run after the whole stack has been looked at, so a handler that changes the stack or the
    // bindings (possessing another pawn, say) cannot disturb this frame's dispatch.
    struct FPendingCall
    {
        // Delegates are copied here, so a queued call does not depend on its binding still
        // existing when the queue runs. The flag bIsAxis tells which of the two is meant.
        FInputActionHandlerSignature Action;
        FInputAxisHandlerSignature Axis;
        float AxisValue = 0.0f;
        bool bIsAxis = false;
    };
    TArray<FPendingCall> Calls;
    // Scripted axis values outlive the frame, so their consumption is noted by name for this pass
    // instead of being marked on the value.
    TArray<FName> ConsumedScriptedAxes;

    // The last component in the array is the top of the stack and gets the first chance to consume
    // input.
    for (int32 StackIndex = InputComponentStack.Num() - 1; StackIndex >= 0; --StackIndex)
    {
        UInputComponent* Component = InputComponentStack[StackIndex];
        if (!IsValid(Component))
        {
            continue;
        }
        // Keys are marked consumed only after the component's bindings have all been examined, so
        // two bindings of one component can share a key while components below are denied it.
        TArray<FKeyState*> KeysToConsume;
        for (int32 Index = 0; Index < Component->GetNumActionBindings(); ++Index)
        {
            const FInputActionBinding& Binding = Component->GetActionBinding(Index);
            if (bGamePaused && !Binding.bExecuteWhenPaused)
            {
                continue;
            }
            int32 Fired = 0;
            for (const FInputActionKeyMapping& Mapping : ActionMappings)
            {
                if (Mapping.ActionName != Binding.GetActionName())
                {
                    continue;
                }
                FKeyState* State = FindKeyState(Mapping.Key);
                if (!State || State->bConsumed || !ModifiersHeld(Mapping))
                {
                    continue;
                }
                // Counts matching events instead of testing for one: press, release, press within
                // a frame queues a pressed handler twice.
                int32 Matching = 0;
                for (const EInputEvent Event : State->EventsThisFrame)
                {
                    Matching += Event == Binding.KeyEvent ? 1 : 0;
                }
                Fired += Matching;
                if (Binding.bConsumeInput && Matching > 0)
                {
                    KeysToConsume.Add(State);
                }
            }
            for (FScriptedAction& Scripted : ScriptedActionEvents)
            {
                if (!Scripted.bConsumed && Scripted.ActionName == Binding.GetActionName() &&
                    Scripted.Event == Binding.KeyEvent)
                {
                    ++Fired;
                    // Takes effect in the loop after the action bindings, so other bindings of
                    // this component still see the scripted event.
                    Scripted.bConsumeAfterComponent = Scripted.bConsumeAfterComponent || Binding.bConsumeInput;
                }
            }
            for (int32 Call = 0; Call < Fired; ++Call)
            {
                FPendingCall& Pending = Calls.AddDefaulted_GetRef();
                Pending.Action = Binding.ActionDelegate;
            }
        }
        for (FScriptedAction& Scripted : ScriptedActionEvents)
        {
            Scripted.bConsumed = Scripted.bConsumed || Scripted.bConsumeAfterComponent;
        }

        for (int32 Index = 0; Index < Component->GetNumAxisBindings(); ++Index)
        {
            FInputAxisBinding& Binding = Component->GetAxisBinding(Index);
            if (bGamePaused && !Binding.bExecuteWhenPaused)
            {
                // Without this, GetAxisValue would go on reporting the value from before the
                // pause.
                Binding.AxisValue = 0.0f;
                continue;
            }
            TArray<FKeyState*> AxisKeys;
            float Value = ComputeAxisValue(Binding.AxisName, AxisKeys);
            if (ConsumedScriptedAxes.Contains(Binding.AxisName))
            {
                if (const float* Scripted = ScriptedAxisValues.Find(Binding.AxisName))
                {
                    // ComputeAxisValue has already included the scripted part, so a claimed part
                    // is taken out with the sign it went in with. On an inverted axis with keys at
                    // 1.0 and a script at 0.5, the sum is -1.5, and subtracting -0.5 leaves -1.0.
                    Value -= GetInvertAxis(Binding.AxisName) ? -*Scripted : *Scripted;
                }
            }
            // Stored even when no delegate is bound, which is what makes a binding from
            // BindAxis(AxisName) readable through GetAxisValue.
            Binding.AxisValue = Value;
            if (Binding.bConsumeInput)
            {
                KeysToConsume.Append(AxisKeys);
                ConsumedScriptedAxes.AddUnique(Binding.AxisName);
            }
            // A bound axis handler is queued on every pass that reaches it, also when the value is
            // 0.
            if (Binding.AxisDelegate.IsBound())
            {
                FPendingCall& Pending = Calls.AddDefaulted_GetRef();
                Pending.Axis = Binding.AxisDelegate;
                Pending.AxisValue = Value;
                Pending.bIsAxis = true;
            }
        }

        for (FKeyState* State : KeysToConsume)
        {
            State->bConsumed = true;
        }
        // Tested after the component's own bindings are queued, so blocking cuts off only the
        // components below it.
        if (Component->bBlockInput)
        {
            break;
        }
    }

    // Clearing comes before the handlers run, so input that a handler raises, for example through
    // PressAction, is kept for the next pass and not wiped here.
    for (FKeyState& State : KeyStates)
    {
        State.EventsThisFrame.Reset();
        State.bConsumed = false;
        // Mouse movement ends with the frame, while a stick or trigger keeps its last position
        // until a new report comes.
        if (IsRelativeAxis(State.Key))
        {
            State.RawAxisThisFrame = 0.0f;
            State.Value = 0.0f;
        }
        State.bAxisMovedThisFrame = false;
    }
    ScriptedActionEvents.Reset();

    // Calls run in the order they were queued: upper components first and, within each, actions
    // before axes. Action delegates were queued without checking that they are bound, so that is
    // tested here.
    for (const FPendingCall& Call : Calls)
    {
        if (Call.bIsAxis)
        {
            if (Call.Axis.IsBound())
            {
                Call.Axis.Execute(Call.AxisValue);
            }
        }
        else if (Call.Action.IsBound())
        {
            Call.Action.Execute();
        }
    }
}
