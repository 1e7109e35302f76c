// UPlayerInput, one player's keys: which are held, what arrived this frame, and the project's mappings from
// keys to named actions and axes, through which it runs the bindings of the player's input stack each frame.
#pragma once

#include "CoreMinimal.h"
#include "InputCoreTypes.h"
#include "UObject/Object.h"

#include "PlayerInput.generated.h"

class APlayerController;
class FConfigFile;
class UInputComponent;

// A key that raises a named action; with modifiers, only while those are held too.
USTRUCT(BlueprintType)
struct ENGINE_API FInputActionKeyMapping
{
    GENERATED_BODY()

    UPROPERTY(BlueprintReadOnly)
    FName ActionName;

    UPROPERTY(BlueprintReadOnly)
    bool bShift = false;

    UPROPERTY(BlueprintReadOnly)
    bool bCtrl = false;

    UPROPERTY(BlueprintReadOnly)
    bool bAlt = false;

    UPROPERTY(BlueprintReadOnly)
    bool bCmd = false;

    UPROPERTY(BlueprintReadOnly)
    FKey Key;

    FInputActionKeyMapping() = default;
    FInputActionKeyMapping(const FName InActionName, const FKey InKey) : ActionName(InActionName), Key(InKey) {}

    friend bool operator==(const FInputActionKeyMapping& A, const FInputActionKeyMapping& B)
    {
        return A.ActionName == B.ActionName && A.Key == B.Key && A.bShift == B.bShift && A.bCtrl == B.bCtrl &&
               A.bAlt == B.bAlt && A.bCmd == B.bCmd;
    }
};

// A key that moves a named axis: a held button gives Scale, an axis key its value times Scale.
USTRUCT(BlueprintType)
struct ENGINE_API FInputAxisKeyMapping
{
    GENERATED_BODY()

    UPROPERTY(BlueprintReadOnly)
    FName AxisName;

    UPROPERTY(BlueprintReadOnly)
    float Scale = 1.0f;

    UPROPERTY(BlueprintReadOnly)
    FKey Key;

    FInputAxisKeyMapping() = default;
    FInputAxisKeyMapping(const FName InAxisName, const FKey InKey, const float InScale = 1.0f)
        : AxisName(InAxisName), Scale(InScale), Key(InKey)
    {
    }

    friend bool operator==(const FInputAxisKeyMapping& A, const FInputAxisKeyMapping& B)
    {
        return A.AxisName == B.AxisName && A.Key == B.Key && A.Scale == B.Scale;
    }
};

UCLASS(Within = PlayerController, Config = Input, Transient)
class ENGINE_API UPlayerInput : public UObject
{
    GENERATED_BODY()

public:
    UPlayerInput();

    // The section of the Input family that holds the project's ActionMappings and AxisMappings.
    static const TCHAR* const InputSettingsSection;

    // Mappings in the engine's text form: (ActionName="Jump",Key=SpaceBar,bShift=False) and
    // (AxisName="MoveForward",Key=W,Scale=1.0). False, with the reason, for text that is not one: bad syntax,
    // no name, an unknown key, a field that is not a mapping's, a bad flag or a scale that is not a finite number.
    static bool ParseActionMapping(const FString& Text, FInputActionKeyMapping& OutMapping, FString& OutError);
    static bool ParseAxisMapping(const FString& Text, FInputAxisKeyMapping& OutMapping, FString& OutError);

    // Replaces the mappings with those of the configuration (the Input family, or the given file). A bad
    // mapping is logged with the reason and skipped; the good ones are kept. Returns the number of bad ones.
    int32 LoadMappingsFromConfig(TArray<FString>* OutErrors = nullptr);
    int32 LoadMappings(const FConfigFile& Config, TArray<FString>* OutErrors = nullptr);

    void AddActionMapping(const FInputActionKeyMapping& KeyMapping);
    void RemoveActionMapping(const FInputActionKeyMapping& KeyMapping);
    void AddAxisMapping(const FInputAxisKeyMapping& KeyMapping);
    void RemoveAxisMapping(const FInputAxisKeyMapping& KeyMapping);
    void ClearMappings();
    const TArray<FInputActionKeyMapping>& GetActionMappings() const { return ActionMappings; }
    const TArray<FInputAxisKeyMapping>& GetAxisMappings() const { return AxisMappings; }
    // The mappings of one action or axis, in the order they were added.
    TArray<FInputActionKeyMapping> GetKeysForAction(const FName ActionName) const;
    TArray<FInputAxisKeyMapping> GetKeysForAxis(const FName AxisName) const;

    // Keys ---------------------------------------------------------------------------------------------------

    // A key event from the platform or a script. Pressing a held key or releasing a key that is up changes
    // nothing. False for an invalid key or an event that is neither pressed, released nor repeat.
    bool InputKey(const FKey Key, const EInputEvent Event, const float AmountDepressed = 1.0f,
                  const bool bGamepad = false);
    // Movement of an axis key this frame (mouse movement adds up until the frame ends). False for an invalid
    // key or a value that is not finite.
    bool InputAxis(const FKey Key, const float Delta, const float DeltaTime = 0.0f, const int32 NumSamples = 1,
                   const bool bGamepad = false);

    bool IsPressed(const FKey InKey) const;
    bool WasJustPressed(const FKey InKey) const;
    bool WasJustReleased(const FKey InKey) const;
    // A held button reads 1, an axis key its latest value.
    float GetKeyValue(const FKey InKey) const;
    // Releases every held key, as losing the focus does; no released events are raised.
    void FlushPressedKeys();

    // Scripted input, for programs and tests: the named action is pressed or released as one of its keys
    // would be, and the named axis holds Value until it is set again (0 ends it).
    void PressAction(const FName ActionName);
    void ReleaseAction(const FName ActionName);
    void SetAxisValue(const FName AxisName, const float Value);

    // Each frame: runs the stack's bindings from the top (last element) down with this frame's key events and
    // axis values, then forgets the events. While paused only bindings that execute when paused run.
    void ProcessInputStack(const TArray<UInputComponent*>& InputComponentStack, const float DeltaTime,
                           const bool bGamePaused);

    // Flips the sign of an axis's value; a second call flips it back.
    UFUNCTION(Exec)
    void InvertAxis(const FName AxisName);

    bool GetInvertAxis(const FName AxisName) const { return InvertedAxes.Contains(AxisName); }

    APlayerController* GetOuterAPlayerController() const;

private:
    struct FKeyState
    {
        FKey Key;
        bool bDown = false;
        // Events of this frame, in order; several presses in one frame are kept.
        TArray<EInputEvent> EventsThisFrame;
        float Value = 0.0f;
        // Axis movement collected this frame.
        float RawAxisThisFrame = 0.0f;
        bool bAxisMovedThisFrame = false;
        bool bConsumed = false;
    };

    FKeyState* FindKeyState(const FKey& Key);
    const FKeyState* FindKeyState(const FKey& Key) const;
    FKeyState& FindOrAddKeyState(const FKey& Key);
    bool ModifiersHeld(const FInputActionKeyMapping& Mapping) const;
    float ComputeAxisValue(const FName AxisName, TArray<FKeyState*>& OutKeys);

    TArray<FInputActionKeyMapping> ActionMappings;
    TArray<FInputAxisKeyMapping> AxisMappings;
    TArray<FKeyState> KeyStates;
    TArray<FName> InvertedAxes;

    struct FScriptedAction
    {
        FName ActionName;
        EInputEvent Event = IE_Pressed;
        bool bConsumed = false;
        bool bConsumeAfterComponent = false;
    };
    TArray<FScriptedAction> ScriptedActionEvents;
    TArray<FName> ScriptedHeldActions;
    TMap<FName, float> ScriptedAxisValues;
};
