// Keys and input events: FKey names a key, button or axis of the keyboard, mouse or gamepad; EKeys lists the
// ones the layer knows; EInputEvent says what happened to a key.
#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"

#include "InputCoreTypes.generated.h"

enum EInputEvent : uint8
{
    IE_Pressed = 0,
    IE_Released = 1,
    IE_Repeat = 2,
    IE_DoubleClick = 3,
    IE_Axis = 4,
    IE_MAX = 5,
};

// A key by name. Names compare without regard to case ("spacebar" is SpaceBar); a name EKeys does not know
// makes an invalid key.
USTRUCT(BlueprintType)
struct ENGINE_API FKey
{
    GENERATED_BODY()

    FKey() = default;
    FKey(const FName InName) : KeyName(InName) {}
    FKey(const TCHAR* InName) : KeyName(InName) {}

    // A key that EKeys knows.
    bool IsValid() const;
    // Reports a value (mouse movement, a stick) rather than pressed and released.
    bool IsAxis1D() const;
    bool IsFloatAxis() const { return IsAxis1D(); }
    bool IsMouseButton() const;
    bool IsGamepadKey() const;

    FName GetFName() const { return KeyName; }
    FString ToString() const { return KeyName.ToString(); }

    friend bool operator==(const FKey& A, const FKey& B) { return A.KeyName == B.KeyName; }
    friend bool operator!=(const FKey& A, const FKey& B) { return !(A == B); }
    friend uint32 GetTypeHash(const FKey& Key) { return GetTypeHash(Key.KeyName); }

private:
    UPROPERTY()
    FName KeyName;
};

// The keys the layer knows, under the engine's names.
struct ENGINE_API EKeys
{
    static const FKey AnyKey;

    static const FKey MouseX;
    static const FKey MouseY;
    static const FKey MouseWheelAxis;
    static const FKey MouseScrollUp;
    static const FKey MouseScrollDown;
    static const FKey LeftMouseButton;
    static const FKey RightMouseButton;
    static const FKey MiddleMouseButton;

    static const FKey BackSpace;
    static const FKey Tab;
    static const FKey Enter;
    static const FKey Pause;
    static const FKey CapsLock;
    static const FKey Escape;
    static const FKey SpaceBar;
    static const FKey PageUp;
    static const FKey PageDown;
    static const FKey End;
    static const FKey Home;
    static const FKey Left;
    static const FKey Up;
    static const FKey Right;
    static const FKey Down;
    static const FKey Insert;
    static const FKey Delete;

    static const FKey Zero;
    static const FKey One;
    static const FKey Two;
    static const FKey Three;
    static const FKey Four;
    static const FKey Five;
    static const FKey Six;
    static const FKey Seven;
    static const FKey Eight;
    static const FKey Nine;

    static const FKey A;
    static const FKey B;
    static const FKey C;
    static const FKey D;
    static const FKey E;
    static const FKey F;
    static const FKey G;
    static const FKey H;
    static const FKey I;
    static const FKey J;
    static const FKey K;
    static const FKey L;
    static const FKey M;
    static const FKey N;
    static const FKey O;
    static const FKey P;
    static const FKey Q;
    static const FKey R;
    static const FKey S;
    static const FKey T;
    static const FKey U;
    static const FKey V;
    static const FKey W;
    static const FKey X;
    static const FKey Y;
    static const FKey Z;

    static const FKey F1;
    static const FKey F2;
    static const FKey F3;
    static const FKey F4;
    static const FKey F5;
    static const FKey F6;
    static const FKey F7;
    static const FKey F8;
    static const FKey F9;
    static const FKey F10;
    static const FKey F11;
    static const FKey F12;

    static const FKey LeftShift;
    static const FKey RightShift;
    static const FKey LeftControl;
    static const FKey RightControl;
    static const FKey LeftAlt;
    static const FKey RightAlt;
    static const FKey Tilde;

    static const FKey Gamepad_LeftX;
    static const FKey Gamepad_LeftY;
    static const FKey Gamepad_RightX;
    static const FKey Gamepad_RightY;
    static const FKey Gamepad_LeftTriggerAxis;
    static const FKey Gamepad_RightTriggerAxis;
    static const FKey Gamepad_FaceButton_Bottom;
    static const FKey Gamepad_FaceButton_Right;
    static const FKey Gamepad_FaceButton_Left;
    static const FKey Gamepad_FaceButton_Top;
    static const FKey Gamepad_LeftShoulder;
    static const FKey Gamepad_RightShoulder;
    static const FKey Gamepad_LeftTrigger;
    static const FKey Gamepad_RightTrigger;
    static const FKey Gamepad_Special_Left;
    static const FKey Gamepad_Special_Right;

    // The known key of that name, compared without regard to case; false when there is none.
    static bool FindKey(const FName Name, FKey& OutKey);
    static bool IsKnownKey(const FName Name);
    static void GetAllKeys(TArray<FKey>& OutKeys);
};
