/*
 * Drives a locally possessed character as a player's keys and axes would, and checks the bindings,
 * movement vectors, look rotation, jump flags and content events that result. Action tests look a
 * binding up by name and key event and execute its delegate, while movement and look tests call
 * the character's handlers directly. Events arrive in a shared log that is compared as
 * comma-joined text, so a test clears it after spawning and before acting. Possession has to come
 * before a binding is read, because it is what sets up the input component.
 */
#include "KestovarTestFixture.h"

#include "Components/InputComponent.h"
#include "GameFramework/PlayerInput.h"

using KestovarTest::EventLog;
using KestovarTest::Joined;

namespace
{

class CharacterInputTest : public FKestovarTest
{
protected:
    void SetUp() override
    {
        FKestovarTest::SetUp();
        BeginPlay();
    }

    // A locally possessed character; its input component carries the bindings.
    AKestovarCharacterBase* SpawnPlayer(UClass* Weapon, UClass* Equipment)
    {
        AKestovarCharacterBase* const Character = SpawnCharacter(Weapon, Equipment);
        // A failed spawn is returned as null and leaves Controller as it was, so callers assert on
        // the result before using either.
        if (Character)
        {
            Controller = PossessLocally(Character);
        }
        return Character;
    }

    // Stands in for a key: finds the first binding that matches both the name and the key event,
    // since Jump and Fire each have a pressed and a released one, and runs its delegate. Finding
    // no match fails the test but does not stop it, so the caller goes on.
    static void RunAction(AKestovarCharacterBase* Character, const char* Name, EInputEvent Event)
    {
        UInputComponent* const Input = Character->InputComponent;
        ASSERT_NE(Input, nullptr);
        for (int32 Index = 0; Index < Input->GetNumActionBindings(); ++Index)
        {
            FInputActionBinding& Binding = Input->GetActionBinding(Index);
            if (Binding.GetActionName() == FName(FString::FromUtf8(Name)) && Binding.KeyEvent == Event)
            {
                // An unbound delegate would do nothing here without a failure; the binding test is
                // what checks IsBound.
                Binding.ActionDelegate.ExecuteIfBound();
                return;
            }
        }
        ADD_FAILURE() << "no binding for " << Name;
    }

    // Set by SpawnPlayer to the controller of its latest character, and null until then. A direct
    // call to PossessLocally leaves it alone, which the look test relies on.
    APlayerController* Controller = nullptr;
};

TEST_F(CharacterInputTest, BindsTheActionsAndAxesInOrder)
{
    AKestovarCharacterBase* const Character = SpawnPlayer(nullptr, nullptr);
    ASSERT_NE(Character, nullptr);
    UInputComponent* const Input = Character->InputComponent;
    ASSERT_NE(Input, nullptr);

    struct FActionCase
    {
        const char* Name;
        EInputEvent Event;
    };
    const FActionCase Actions[] = {
        {"Jump", IE_Pressed},  {"Jump", IE_Released},  {"Fire", IE_Pressed},
        {"Fire", IE_Released}, {"Reload", IE_Pressed}, {"Equipment", IE_Pressed},
    };
    ASSERT_EQ(Input->GetNumActionBindings(), static_cast<int32>(std::size(Actions)));
    for (int32 Index = 0; Index < Input->GetNumActionBindings(); ++Index)
    {
        EXPECT_EQ(Input->GetActionBinding(Index).GetActionName().ToString().ToUtf8(), Actions[Index].Name) << Index;
        EXPECT_EQ(Input->GetActionBinding(Index).KeyEvent, Actions[Index].Event) << Index;
        EXPECT_TRUE(Input->GetActionBinding(Index).ActionDelegate.IsBound()) << Index;
    }
    const char* const Axes[] = {"MoveForward", "MoveRight", "Turn", "LookUp", "MoveUp"};
    ASSERT_EQ(Input->GetNumAxisBindings(), static_cast<int32>(std::size(Axes)));
    for (int32 Index = 0; Index < Input->GetNumAxisBindings(); ++Index)
    {
        EXPECT_EQ(Input->GetAxisBinding(Index).AxisName.ToString().ToUtf8(), Axes[Index]) << Index;
        EXPECT_TRUE(Input->GetAxisBinding(Index).AxisDelegate.IsBound()) << Index;
    }
}

// Handler is a member pointer, so one loop can drive forward, right and up. Value is the axis
// input, and Expected is the world-space vector pending after a single call.
struct FMoveCase
{
    const char* Name;
    FRotator ControlRotation;
    void (AKestovarCharacterBase::*Handler)(float);
    float Value;
    FVector Expected;
};

TEST_F(CharacterInputTest, MovementFollowsTheHeadingOfTheViewOnly)
{
    // Yaw 90 turns forward from +X to +Y and right from +Y to -X. At pitch 60 and roll 30 an input
    // of 0.5 still yields 0.5 along +Y, so looking up neither tilts nor shortens the movement.
    const FMoveCase Cases[] = {
        {"forward at yaw 90", FRotator(0.0f, 90.0f, 0.0f), &AKestovarCharacterBase::MoveForward, 1.0f,
         FVector(0.0f, 1.0f, 0.0f)},
        {"right at yaw 90", FRotator(0.0f, 90.0f, 0.0f), &AKestovarCharacterBase::MoveRight, 1.0f,
         FVector(-1.0f, 0.0f, 0.0f)},
        {"forward looking up", FRotator(60.0f, 90.0f, 30.0f), &AKestovarCharacterBase::MoveForward, 0.5f,
         FVector(0.0f, 0.5f, 0.0f)},
        {"backward at yaw 0", FRotator::ZeroRotator, &AKestovarCharacterBase::MoveForward, -1.0f,
         FVector(-1.0f, 0.0f, 0.0f)},
        {"up whatever the view", FRotator(-45.0f, 135.0f, 0.0f), &AKestovarCharacterBase::MoveUp, 0.75f,
         FVector(0.0f, 0.0f, 0.75f)},
    };
    for (const FMoveCase& Case : Cases)
    {
        // Pending input adds up until a movement update consumes it, so each case takes a new
        // character.
        AKestovarCharacterBase* const Character = SpawnPlayer(nullptr, nullptr);
        ASSERT_NE(Character, nullptr);
        Controller->SetControlRotation(Case.ControlRotation);
        (Character->*Case.Handler)(Case.Value);
        EXPECT_TRUE(Character->GetPendingMovementInputVector().Equals(Case.Expected, 1e-4f)) << Case.Name;
    }
}

struct FLookCase
{
    const char* Name;
    float Sensitivity;
    float Turn;
    float LookUp;
};

TEST_F(CharacterInputTest, LookAxesAreScaledByTheMouseSensitivity)
{
    const FLookCase Cases[] = {
        {"doubled", 2.0f, 0.5f, -0.25f},
        {"default", 1.0f, 1.0f, 1.0f},
        {"switched off", 0.0f, 3.0f, 3.0f},
    };
    for (const FLookCase& Case : Cases)
    {
        AKestovarCharacterBase* const Character = SpawnPlayer(nullptr, nullptr);
        ASSERT_NE(Character, nullptr);
        Character->MouseSensitivty = Case.Sensitivity;

        // Compare with the controller's own scaling of the same raw input.
        APlayerController* const Reference = PossessLocally(SpawnCharacter(nullptr, nullptr));
        ASSERT_NE(Reference, nullptr);
        // The reference gets the product directly: for the doubled case 0.5 x 2 = 1.0 of yaw and
        // -0.25 x 2 = -0.5 of pitch, which the character must reach by itself from 0.5 and -0.25.
        Reference->AddYawInput(Case.Turn * Case.Sensitivity);
        Reference->AddPitchInput(Case.LookUp * Case.Sensitivity);

        Character->Turn(Case.Turn);
        Character->LookUp(Case.LookUp);
        EXPECT_FLOAT_EQ(Controller->RotationInput.Yaw, Reference->RotationInput.Yaw) << Case.Name;
        EXPECT_FLOAT_EQ(Controller->RotationInput.Pitch, Reference->RotationInput.Pitch) << Case.Name;
        if (Case.Sensitivity == 0.0f)
        {
            EXPECT_FLOAT_EQ(Controller->RotationInput.Yaw, 0.0f) << Case.Name;
            EXPECT_FLOAT_EQ(Controller->RotationInput.Pitch, 0.0f) << Case.Name;
        }
        else
        {
            // Guards against both controllers ignoring the input, where equal zeros would pass the
            // comparison above.
            EXPECT_NE(Controller->RotationInput.Yaw, 0.0f) << Case.Name;
        }
    }
}

// Weapon goes in through the spawn, OtherActor puts a plain actor into the weapon's child slot
// afterwards, and None spawns with no weapon class.
enum class EWeaponKind
{
    None,
    OtherActor,
    Weapon,
};

struct FActionEventCase
{
    const char* Name;
    EWeaponKind Weapon;
    bool bEquipment;
    const char* Action;
    EInputEvent Event;
    const char* ExpectedEvents;
};

TEST_F(CharacterInputTest, ActionsRaiseTheContentEventsInOrder)
{
    const FActionEventCase Cases[] = {
        {"fire with weapon", EWeaponKind::Weapon, false, "Fire", IE_Pressed,
         "Character.OnFire_Pressed,Weapon.OnFirePressed"},
        {"fire released with weapon", EWeaponKind::Weapon, false, "Fire", IE_Released,
         "Character.OnFire_Released,Weapon.OnFireReleased"},
        {"reload with weapon", EWeaponKind::Weapon, false, "Reload", IE_Pressed, "Character.OnReload,Weapon.Reload"},
        {"fire without weapon", EWeaponKind::None, false, "Fire", IE_Pressed, "Character.OnFire_Pressed"},
        {"fire released without weapon", EWeaponKind::None, false, "Fire", IE_Released, "Character.OnFire_Released"},
        {"reload without weapon", EWeaponKind::None, false, "Reload", IE_Pressed, "Character.OnReload"},
        {"fire with another actor", EWeaponKind::OtherActor, false, "Fire", IE_Pressed, "Character.OnFire_Pressed"},
        {"reload with another actor", EWeaponKind::OtherActor, false, "Reload", IE_Pressed, "Character.OnReload"},
        {"equipment", EWeaponKind::Weapon, true, "Equipment", IE_Pressed, "Equipment.OnUse"},
        {"no equipment", EWeaponKind::Weapon, false, "Equipment", IE_Pressed, ""},
    };
    for (const FActionEventCase& Case : Cases)
    {
        AKestovarCharacterBase* const Character =
            SpawnPlayer(Case.Weapon == EWeaponKind::Weapon ? MakeWeaponClass() : nullptr,
                        Case.bEquipment ? MakeEquipmentClass() : nullptr);
        ASSERT_NE(Character, nullptr);
        if (Case.Weapon == EWeaponKind::OtherActor)
        {
            // The spawn was given a null weapon class, so the slot is filled here with a content
            // actor that is no weapon. The expected log then holds the character's event alone,
            // with nothing passed on.
            Character->Weapon->SetChildActorClass(MakeContentClass(AActor::StaticClass()));
            Character->Weapon->CreateChildActor();
            ASSERT_NE(Character->Weapon->GetChildActor(), nullptr) << Case.Name;
        }
        EventLog().clear();
        RunAction(Character, Case.Action, Case.Event);
        EXPECT_EQ(Joined(EventLog()), Case.ExpectedEvents) << Case.Name;
    }
}

TEST_F(CharacterInputTest, FireIsPassedOnWithAnEmptyMagazine)
{
    // With a magazine of 0 CanShoot is false, yet the expected log is the same as for a loaded
    // weapon: the input path does not filter by ammunition.
    AKestovarCharacterBase* const Character = SpawnPlayer(MakeWeaponClass("Rifle", 0), nullptr);
    ASSERT_NE(Character, nullptr);
    ASSERT_NE(Character->GetWeaponActor(), nullptr);
    EXPECT_FALSE(Character->GetWeaponActor()->CanShoot());
    EventLog().clear();
    RunAction(Character, "Fire", IE_Pressed);
    EXPECT_EQ(Joined(EventLog()), "Character.OnFire_Pressed,Weapon.OnFirePressed");
}

TEST_F(CharacterInputTest, JumpPressesAndReleasesTheEngineJump)
{
    AKestovarCharacterBase* const Character = SpawnPlayer(nullptr, nullptr);
    ASSERT_NE(Character, nullptr);
    // A nonzero hold time is planted so that the zero checked below must come from the press.
    Character->JumpKeyHoldTime = 0.5f;
    RunAction(Character, "Jump", IE_Pressed);
    EXPECT_TRUE(Character->bPressedJump);
    EXPECT_FLOAT_EQ(Character->JumpKeyHoldTime, 0.0f);
    RunAction(Character, "Jump", IE_Released);
    EXPECT_FALSE(Character->bPressedJump);
}

} // namespace
