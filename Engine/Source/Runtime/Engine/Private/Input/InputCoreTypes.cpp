/*
 * Defines the input keys and answers what kind each one is. A single table, KnownKeys, pairs every
 * accepted name with a kind; FindDetails searches it, and the FKey queries and EKeys lookups are
 * thin tests on the entry it finds. An FKey carries only a name, so a key whose name is not in the
 * table can exist but fails every query here. The constants at the end are defined separately from
 * the table, so adding a key means changing both places.
 */
#include "InputCoreTypes.h"

namespace
{

// The kind decides which FKey queries hold for a key. The split between gamepad and other axes
// lets IsAxis1D accept both while IsGamepadKey accepts only the former.
enum class EKeyKind : uint8
{
    // The keyboard keys; none of the kind queries (IsAxis1D, IsMouseButton, IsGamepadKey) is true
    // for them.
    Button,
    MouseButton,
    Axis,
    GamepadButton,
    GamepadAxis,
};

// One row of the key table: the name in its known spelling and the kind that goes with it.
struct FKeyDetails
{
    FName Name;
    EKeyKind Kind = EKeyKind::Button;
};

// Built on first use, so keys defined in other translation units may be looked up during static
// initialisation without depending on its order.
const TArray<FKeyDetails>& KnownKeys()
{
    // The lambda runs once, on the first call, and the array is const from then on, so pointers to
    // its entries stay good for as long as the table exists.
    static const TArray<FKeyDetails> Keys = []
    {
        TArray<FKeyDetails> Result;
        auto Add = [&Result](const TCHAR* Name, EKeyKind Kind) { Result.Add(FKeyDetails{FName(Name), Kind}); };
        // Being of kind Axis is what lets UPlayerInput::InputAxis accept these; it refuses keys
        // for which IsAxis1D is false.
        for (const TCHAR* Name : {TEXT("MouseX"), TEXT("MouseY"), TEXT("MouseWheelAxis")})
        {
            Add(Name, EKeyKind::Axis);
        }
        // The wheel appears twice in the table: its two scroll directions are buttons here, with
        // presses and releases, while MouseWheelAxis above carries its movement as a number.
        for (const TCHAR* Name : {TEXT("MouseScrollUp"), TEXT("MouseScrollDown"), TEXT("LeftMouseButton"),
                                  TEXT("RightMouseButton"), TEXT("MiddleMouseButton")})
        {
            Add(Name, EKeyKind::MouseButton);
        }
        // Digits are spelled out as words, so the key for 1 is found under "One" and not under
        // "1".
        for (const TCHAR* Name : {TEXT("BackSpace"),  TEXT("Tab"),         TEXT("Enter"),
                                  TEXT("Pause"),      TEXT("CapsLock"),    TEXT("Escape"),
                                  TEXT("SpaceBar"),   TEXT("PageUp"),      TEXT("PageDown"),
                                  TEXT("End"),        TEXT("Home"),        TEXT("Left"),
                                  TEXT("Up"),         TEXT("Right"),       TEXT("Down"),
                                  TEXT("Insert"),     TEXT("Delete"),      TEXT("Zero"),
                                  TEXT("One"),        TEXT("Two"),         TEXT("Three"),
                                  TEXT("Four"),       TEXT("Five"),        TEXT("Six"),
                                  TEXT("Seven"),      TEXT("Eight"),       TEXT("Nine"),
                                  TEXT("A"),          TEXT("B"),           TEXT("C"),
                                  TEXT("D"),          TEXT("E"),           TEXT("F"),
                                  TEXT("G"),          TEXT("H"),           TEXT("I"),
                                  TEXT("J"),          TEXT("K"),           TEXT("L"),
                                  TEXT("M"),          TEXT("N"),           TEXT("O"),
                                  TEXT("P"),          TEXT("Q"),           TEXT("R"),
                                  TEXT("S"),          TEXT("T"),           TEXT("U"),
                                  TEXT("V"),          TEXT("W"),           TEXT("X"),
                                  TEXT("Y"),          TEXT("Z"),           TEXT("F1"),
                                  TEXT("F2"),         TEXT("F3"),          TEXT("F4"),
                                  TEXT("F5"),         TEXT("F6"),          TEXT("F7"),
                                  TEXT("F8"),         TEXT("F9"),          TEXT("F10"),
                                  TEXT("F11"),        TEXT("F12"),         TEXT("LeftShift"),
                                  TEXT("RightShift"), TEXT("LeftControl"), TEXT("RightControl"),
                                  TEXT("LeftAlt"),    TEXT("RightAlt"),    TEXT("Tilde")})
        {
            Add(Name, EKeyKind::Button);
        }
        // The triggers have an axis entry here and a button entry below, under different names:
        // Gamepad_LeftTriggerAxis gives the position and Gamepad_LeftTrigger the press.
        for (const TCHAR* Name :
             {TEXT("Gamepad_LeftX"), TEXT("Gamepad_LeftY"), TEXT("Gamepad_RightX"), TEXT("Gamepad_RightY"),
              TEXT("Gamepad_LeftTriggerAxis"), TEXT("Gamepad_RightTriggerAxis")})
        {
            Add(Name, EKeyKind::GamepadAxis);
        }
        for (const TCHAR* Name :
             {TEXT("Gamepad_FaceButton_Bottom"), TEXT("Gamepad_FaceButton_Right"), TEXT("Gamepad_FaceButton_Left"),
              TEXT("Gamepad_FaceButton_Top"), TEXT("Gamepad_LeftShoulder"), TEXT("Gamepad_RightShoulder"),
              TEXT("Gamepad_LeftTrigger"), TEXT("Gamepad_RightTrigger"), TEXT("Gamepad_Special_Left"),
              TEXT("Gamepad_Special_Right")})
        {
            Add(Name, EKeyKind::GamepadButton);
        }
        return Result;
    }();
    return Keys;
}

// Linear search by name, returning null for a name that is not in the table. The result points
// into the shared table, so callers must not keep it as something they own.
const FKeyDetails* FindDetails(const FName Name)
{
    // The none name stands for no key, so the search is skipped.
    if (Name.IsNone())
    {
        return nullptr;
    }
    for (const FKeyDetails& Details : KnownKeys())
    {
        if (Details.Name == Name)
        {
            return &Details;
        }
    }
    return nullptr;
}

} // namespace

// Valid means listed in the table, not merely having a name: an FKey made from an unlisted name is
// not valid.
bool FKey::IsValid() const
{
    return FindDetails(KeyName) != nullptr;
}

// True for mouse movement, sticks and trigger positions alike. Callers use it to choose between a
// key's axis movement and its pressed value.
bool FKey::IsAxis1D() const
{
    const FKeyDetails* Details = FindDetails(KeyName);
    return Details && (Details->Kind == EKeyKind::Axis || Details->Kind == EKeyKind::GamepadAxis);
}

// Covers the scroll directions as well as the real buttons, but not MouseX, MouseY or
// MouseWheelAxis, which are axes.
bool FKey::IsMouseButton() const
{
    const FKeyDetails* Details = FindDetails(KeyName);
    return Details && Details->Kind == EKeyKind::MouseButton;
}

// Gamepad entries have two kinds, so both must be tested; a stick axis therefore passes this query
// and IsAxis1D.
bool FKey::IsGamepadKey() const
{
    const FKeyDetails* Details = FindDetails(KeyName);
    return Details && (Details->Kind == EKeyKind::GamepadButton || Details->Kind == EKeyKind::GamepadAxis);
}

// Turns a name into a key and reports whether it is known. On failure OutKey is left as it was, so
// the result must be checked before the key is used.
bool EKeys::FindKey(const FName Name, FKey& OutKey)
{
    if (const FKeyDetails* Details = FindDetails(Name))
    {
        // The known spelling, whatever case the name was given in.
        OutKey = FKey(Details->Name);
        return true;
    }
    return false;
}

bool EKeys::IsKnownKey(const FName Name)
{
    return FindDetails(Name) != nullptr;
}

void EKeys::GetAllKeys(TArray<FKey>& OutKeys)
{
    // Whatever the caller had in the array is dropped; the keys then follow in table order,
    // starting with the mouse axes and ending with the gamepad buttons.
    OutKeys.Reset();
    for (const FKeyDetails& Details : KnownKeys())
    {
        OutKeys.Add(FKey(Details.Name));
    }
}

// The member's own identifier becomes its key name, so the two cannot drift apart:
// KV_DEFINE_KEY(Tab) defines EKeys::Tab with the name "Tab". The table has to contain the same
// spelling for the key to count as known.
#define KV_DEFINE_KEY(Name) const FKey EKeys::Name(TEXT(#Name));

// Written out by hand and not listed in the table, so IsKnownKey is false for it and GetAllKeys
// leaves it out.
const FKey EKeys::AnyKey(TEXT("AnyKey"));
KV_DEFINE_KEY(MouseX)
KV_DEFINE_KEY(MouseY)
KV_DEFINE_KEY(MouseWheelAxis)
KV_DEFINE_KEY(MouseScrollUp)
KV_DEFINE_KEY(MouseScrollDown)
KV_DEFINE_KEY(LeftMouseButton)
KV_DEFINE_KEY(RightMouseButton)
KV_DEFINE_KEY(MiddleMouseButton)
KV_DEFINE_KEY(BackSpace)
KV_DEFINE_KEY(Tab)
KV_DEFINE_KEY(Enter)
KV_DEFINE_KEY(Pause)
KV_DEFINE_KEY(CapsLock)
KV_DEFINE_KEY(Escape)
KV_DEFINE_KEY(SpaceBar)
KV_DEFINE_KEY(PageUp)
KV_DEFINE_KEY(PageDown)
KV_DEFINE_KEY(End)
KV_DEFINE_KEY(Home)
KV_DEFINE_KEY(Left)
KV_DEFINE_KEY(Up)
KV_DEFINE_KEY(Right)
KV_DEFINE_KEY(Down)
KV_DEFINE_KEY(Insert)
KV_DEFINE_KEY(Delete)
KV_DEFINE_KEY(Zero)
KV_DEFINE_KEY(One)
KV_DEFINE_KEY(Two)
KV_DEFINE_KEY(Three)
KV_DEFINE_KEY(Four)
KV_DEFINE_KEY(Five)
KV_DEFINE_KEY(Six)
KV_DEFINE_KEY(Seven)
KV_DEFINE_KEY(Eight)
KV_DEFINE_KEY(Nine)
KV_DEFINE_KEY(A)
KV_DEFINE_KEY(B)
KV_DEFINE_KEY(C)
KV_DEFINE_KEY(D)
KV_DEFINE_KEY(E)
KV_DEFINE_KEY(F)
KV_DEFINE_KEY(G)
KV_DEFINE_KEY(H)
KV_DEFINE_KEY(I)
KV_DEFINE_KEY(J)
KV_DEFINE_KEY(K)
KV_DEFINE_KEY(L)
KV_DEFINE_KEY(M)
KV_DEFINE_KEY(N)
KV_DEFINE_KEY(O)
KV_DEFINE_KEY(P)
KV_DEFINE_KEY(Q)
KV_DEFINE_KEY(R)
KV_DEFINE_KEY(S)
KV_DEFINE_KEY(T)
KV_DEFINE_KEY(U)
KV_DEFINE_KEY(V)
KV_DEFINE_KEY(W)
KV_DEFINE_KEY(X)
KV_DEFINE_KEY(Y)
KV_DEFINE_KEY(Z)
KV_DEFINE_KEY(F1)
KV_DEFINE_KEY(F2)
KV_DEFINE_KEY(F3)
KV_DEFINE_KEY(F4)
KV_DEFINE_KEY(F5)
KV_DEFINE_KEY(F6)
KV_DEFINE_KEY(F7)
KV_DEFINE_KEY(F8)
KV_DEFINE_KEY(F9)
KV_DEFINE_KEY(F10)
KV_DEFINE_KEY(F11)
KV_DEFINE_KEY(F12)
KV_DEFINE_KEY(LeftShift)
KV_DEFINE_KEY(RightShift)
KV_DEFINE_KEY(LeftControl)
KV_DEFINE_KEY(RightControl)
KV_DEFINE_KEY(LeftAlt)
KV_DEFINE_KEY(RightAlt)
KV_DEFINE_KEY(Tilde)
KV_DEFINE_KEY(Gamepad_LeftX)
KV_DEFINE_KEY(Gamepad_LeftY)
KV_DEFINE_KEY(Gamepad_RightX)
KV_DEFINE_KEY(Gamepad_RightY)
KV_DEFINE_KEY(Gamepad_LeftTriggerAxis)
KV_DEFINE_KEY(Gamepad_RightTriggerAxis)
KV_DEFINE_KEY(Gamepad_FaceButton_Bottom)
KV_DEFINE_KEY(Gamepad_FaceButton_Right)
KV_DEFINE_KEY(Gamepad_FaceButton_Left)
KV_DEFINE_KEY(Gamepad_FaceButton_Top)
KV_DEFINE_KEY(Gamepad_LeftShoulder)
KV_DEFINE_KEY(Gamepad_RightShoulder)
KV_DEFINE_KEY(Gamepad_LeftTrigger)
KV_DEFINE_KEY(Gamepad_RightTrigger)
KV_DEFINE_KEY(Gamepad_Special_Left)
KV_DEFINE_KEY(Gamepad_Special_Right)

#undef KV_DEFINE_KEY
