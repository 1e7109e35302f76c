/*
 * Checks the character in one test world: what construction builds, what it makes of the weapon
 * and equipment classes it is given, and how it handles health, recoil, movement input, the
 * viewport registration and a console command. The characters come from the fixture's
 * SpawnCharacter, which takes a weapon class and an equipment class, or straight from the test
 * world. Tests that need a running world call BeginPlay, and those that need a controller call
 * PossessLocally. Content events collect in the shared EventLog, and Joined turns them into one
 * comma-separated text, so their number and order are compared too.
 */
#include "KestovarTestFixture.h"

#include "Camera/CameraComponent.h"
#include "Components/CapsuleComponent.h"
#include "Components/SceneCaptureComponent2D.h"
#include "GameFramework/CharacterMovementComponent.h"
#include "KVCameraComponent.h"
#include "KVCharacterMovementComponent.h"

#include <functional>

using KestovarTest::EventLog;
using KestovarTest::Joined;

namespace
{

class CharacterTest : public FKestovarTest
{
};

// ---- Construction ------------------------------------------------------------------------------------------------

struct FComponentCase
{
    const char* SubobjectName;
    // Holds the StaticClass function itself; the class is fetched when the case is compared.
    UClass* (*ComponentClass)();
    // The component the case's component is attached to, found on the character by subobject name.
    const char* AttachedTo;
    FVector RelativeLocation;
    FVector RelativeScale;
    bool bReplicated;
};

// Searches by subobject name, so the test does not depend on the character's own member pointers,
// which are checked separately. Gives null when no component has the name, and also when the one
// that has it is not a scene component.
USceneComponent* FindSceneComponent(AActor* Actor, const std::string& Name)
{
    TArray<UActorComponent*> Components;
    Actor->GetComponents(Components);
    for (UActorComponent* Component : Components)
    {
        if (Component->GetName().ToUtf8() == Name)
        {
            return Cast<USceneComponent>(Component);
        }
    }
    return nullptr;
}

TEST_F(CharacterTest, ConstructionMakesTheComponentsInTheirPlaces)
{
    const FVector One(1.0f, 1.0f, 1.0f);
    // The first three form a chain: the camera hangs on the capsule, the scene capture on the
    // camera and the arms on the scene capture. Locations are relative to the parent, so the arms,
    // with zero offsets down the chain, sit at the camera's place, (-40, 0, 65) from the capsule.
    // The weapon hangs on the capsule directly, at half size.
    const FComponentCase Cases[] = {
        {"FirstPersonCamera", &UKVCameraComponent::StaticClass, "CollisionCylinder", FVector(-40.0f, 0.0f, 65.0f), One,
         true},
        {"SceneCaptureComponent2D", &USceneCaptureComponent2D::StaticClass, "FirstPersonCamera", FVector::ZeroVector,
         One, false},
        {"FPArmsMesh", &USkeletalMeshComponent::StaticClass, "SceneCaptureComponent2D", FVector::ZeroVector, One,
         false},
        {"Weapon", &UChildActorComponent::StaticClass, "CollisionCylinder", FVector::ZeroVector,
         FVector(0.5f, 0.5f, 0.5f), true},
    };
    AKestovarCharacterBase* const Character = SpawnCharacter(nullptr, nullptr);
    ASSERT_NE(Character, nullptr);
    for (const FComponentCase& Case : Cases)
    {
        USceneComponent* const Component = FindSceneComponent(Character, Case.SubobjectName);
        ASSERT_NE(Component, nullptr) << Case.SubobjectName;
        // The class must match exactly; a component of a derived class would fail as well.
        EXPECT_EQ(Component->GetClass(), Case.ComponentClass()) << Case.SubobjectName;
        EXPECT_EQ(Component->GetAttachParent(), FindSceneComponent(Character, Case.AttachedTo)) << Case.SubobjectName;
        EXPECT_EQ(Component->GetAttachSocketName(), NAME_None) << Case.SubobjectName;
        EXPECT_TRUE(Component->RelativeLocation.Equals(Case.RelativeLocation)) << Case.SubobjectName;
        EXPECT_TRUE(Component->RelativeScale3D.Equals(Case.RelativeScale)) << Case.SubobjectName;
        EXPECT_EQ(Component->GetIsReplicated(), Case.bReplicated) << Case.SubobjectName;
    }

    // The members point at those same components.
    EXPECT_EQ(Character->FirstPersonCamera, FindSceneComponent(Character, "FirstPersonCamera"));
    EXPECT_EQ(Character->SceneCaptureComponent2D, FindSceneComponent(Character, "SceneCaptureComponent2D"));
    EXPECT_EQ(Character->FPArmsMesh, FindSceneComponent(Character, "FPArmsMesh"));
    EXPECT_EQ(Character->Weapon, FindSceneComponent(Character, "Weapon"));
    EXPECT_EQ(Character->GetRootComponent(), Character->GetCapsuleComponent());
}

TEST_F(CharacterTest, ConstructionSetsMovementCapsuleVisibilityAndDefaults)
{
    AKestovarCharacterBase* const Character = SpawnCharacter(nullptr, nullptr);
    ASSERT_NE(Character, nullptr);

    // The cast gives null if the character still has the engine's plain movement component.
    UKVCharacterMovementComponent* const Movement =
        Cast<UKVCharacterMovementComponent>(Character->GetCharacterMovement());
    ASSERT_NE(Movement, nullptr) << "the engine's movement component replaced by the game's";
    // The engine's own name for the component, which stays when a derived class is put in its
    // place.
    EXPECT_EQ(Movement->GetName().ToUtf8(), "CharMoveComp");

    struct FValueCase
    {
        const char* Name;
        float Actual;
        float Expected;
    };
    // The table reads through Movement while it is being built, so a null Movement has to end the
    // test before this point.
    const FValueCase Values[] = {
        {"JumpZVelocity", Movement->JumpZVelocity, 800.0f},
        {"AirControl", Movement->AirControl, 0.85f},
        {"GravityScale", Movement->GravityScale, 1.6f},
        {"MaxAcceleration", Movement->MaxAcceleration, 2000.0f},
        {"WalkableFloorAngle", Movement->GetWalkableFloorAngle(), 45.0f},
        {"MaxWalkSpeed", Movement->MaxWalkSpeed, 725.0f},
        {"WalljumpCapsuleRadius", Movement->GetWalljumpCapsuleRadius(), 65.0f},
        {"WalljumpCapsuleHeight", Movement->GetWalljumpCapsuleHeight(), 92.0f},
        {"WalljumpTwiddleFactor", Movement->GetWalljumpTwiddleFactor(), 1.0f},
        {"CapsuleRadius", Character->GetCapsuleComponent()->GetUnscaledCapsuleRadius(), 55.0f},
        {"CapsuleHalfHeight", Character->GetCapsuleComponent()->GetUnscaledCapsuleHalfHeight(), 96.0f},
        {"Health", Character->Health, 100.0f},
        {"MaxHealth", Character->MaxHealth, 100.0f},
        {"MouseSensitivty", Character->MouseSensitivty, 1.0f},
        {"MeshRotationRecenterRate", Character->MeshRotationRecenterRate, 0.0f},
    };
    for (const FValueCase& Case : Values)
    {
        EXPECT_FLOAT_EQ(Case.Actual, Case.Expected) << Case.Name;
    }

    struct FFlagCase
    {
        const char* Name;
        bool bActual;
        bool bExpected;
    };
    // The two visibility flags work as a pair: the owner sees the arms and not the body, everyone
    // else the body and not the arms.
    const FFlagCase Flags[] = {
        {"physics interaction", Movement->bEnablePhysicsInteraction, false},
        {"actor ticks", Character->PrimaryActorTick.bCanEverTick, true},
        {"actor replicates", Character->GetIsReplicated(), true},
        {"movement replicates", Character->bReplicateMovement, true},
        {"body hidden from its owner", Character->GetMesh()->bOwnerNoSee, true},
        {"arms seen by their owner only", Character->FPArmsMesh->bOnlyOwnerSee, true},
        {"camera follows the control rotation", Character->FirstPersonCamera->bUsePawnControlRotation, true},
        {"capture uses its own matrix", Character->SceneCaptureComponent2D->bUseCustomProjectionMatrix, true},
    };
    for (const FFlagCase& Case : Flags)
    {
        EXPECT_EQ(Case.bActual, Case.bExpected) << Case.Name;
    }
    EXPECT_TRUE(Character->WeaponGripOffset.Equals(FTransform::Identity));
    EXPECT_FALSE(Character->WalljumpHit.bBlockingHit);
    // A hit result that has met nothing has a time of 1, the full length of the trace.
    EXPECT_FLOAT_EQ(Character->WalljumpHit.Time, 1.0f);
    EXPECT_FLOAT_EQ(Character->FirstPersonCamera->OffCenterProjectionOffset.X, 0.0f);
    EXPECT_FLOAT_EQ(Character->FirstPersonCamera->OffCenterProjectionOffset.Y, 0.0f);
}

// ---- Weapon and equipment after the components are initialised -------------------------------------------------

enum class EClassKind
{
    // None stands for a null class, Wrong for a content class over a base the character must
    // refuse, and Right for one from the fixture's own maker.
    None,
    Wrong,
    Right,
};

struct FInitialiseCase
{
    // Becomes part of the test's name, for which GoogleTest accepts letters and digits but no
    // spaces.
    const char* Name;
    EClassKind Weapon;
    EClassKind Equipment;
};

// Adds the parameter to the ordinary fixture, so that each case runs as a test of its own with a
// new fixture.
class CharacterInitialiseTest : public FKestovarTest, public testing::WithParamInterface<FInitialiseCase>
{
};

TEST_P(CharacterInitialiseTest, MakesWeaponAndEquipmentOnlyFromFittingClasses)
{
    const FInitialiseCase Case = GetParam();
    // The wrong classes are near misses: an actor that is not a weapon here, and a component that
    // is not equipment below. A check for merely an actor or a component would let them through.
    UClass* const WeaponClass = Case.Weapon == EClassKind::Right   ? MakeWeaponClass()
                                : Case.Weapon == EClassKind::Wrong ? MakeContentClass(AActor::StaticClass())
                                                                   : nullptr;
    UClass* const EquipmentClass = Case.Equipment == EClassKind::Right ? MakeEquipmentClass()
                                   : Case.Equipment == EClassKind::Wrong
                                       ? MakeContentClass(UActorComponent::StaticClass())
                                       : nullptr;
    AKestovarCharacterBase* const Character = SpawnCharacter(WeaponClass, EquipmentClass);
    ASSERT_NE(Character, nullptr);

    if (Case.Weapon == EClassKind::Right)
    {
        // The class has to reach the child actor component before the component can spawn the
        // weapon, so the class is checked first and the spawned child after it.
        EXPECT_EQ(Character->Weapon->GetChildActorClass().Get(), WeaponClass);
        ASSERT_NE(Character->Weapon->GetChildActor(), nullptr);
        EXPECT_EQ(Character->Weapon->GetChildActor()->GetClass(), WeaponClass);
        EXPECT_EQ(Character->GetWeaponActor(), Character->Weapon->GetChildActor());
    }
    else
    {
        // A refused class leaves nothing behind: the component keeps no class and spawns no child,
        // the same as when no class was given.
        EXPECT_EQ(Character->Weapon->GetChildActorClass().GetRaw(), nullptr);
        EXPECT_EQ(Character->Weapon->GetChildActor(), nullptr);
        EXPECT_EQ(Character->GetWeaponActor(), nullptr);
    }

    if (Case.Equipment == EClassKind::Right)
    {
        // The equipment is made at run time, so what the engine does for a constructor's
        // components has to be shown here: its name, its owner, and that it is registered and
        // replicated. FindComponentByClass shows that it is also among the character's own
        // components.
        ASSERT_NE(Character->Equipment, nullptr);
        EXPECT_EQ(Character->Equipment->GetClass(), EquipmentClass);
        EXPECT_EQ(Character->Equipment->GetName().ToUtf8(), "Equipment");
        EXPECT_EQ(Character->Equipment->GetOuter(), Character);
        EXPECT_TRUE(Character->Equipment->IsRegistered());
        EXPECT_TRUE(Character->Equipment->GetIsReplicated());
        EXPECT_EQ(Character->FindComponentByClass<UEquipmentBase>(), Character->Equipment);
    }
    else
    {
        EXPECT_EQ(Character->Equipment, nullptr);
        // Looks past the member pointer, so that a component made but not stored in Equipment
        // would be noticed.
        EXPECT_EQ(Character->FindComponentByClass<UEquipmentBase>(), nullptr);
    }
}

// WeaponOnly leaves the equipment class null, while EquipmentOnly gives a wrong weapon class,
// which shows that refusing the weapon does not keep the equipment from being made.
INSTANTIATE_TEST_SUITE_P(Classes, CharacterInitialiseTest,
                         testing::Values(FInitialiseCase{"BothNone", EClassKind::None, EClassKind::None},
                                         FInitialiseCase{"BothWrong", EClassKind::Wrong, EClassKind::Wrong},
                                         FInitialiseCase{"BothRight", EClassKind::Right, EClassKind::Right},
                                         FInitialiseCase{"WeaponOnly", EClassKind::Right, EClassKind::None},
                                         FInitialiseCase{"EquipmentOnly", EClassKind::Wrong, EClassKind::Right}),
                         [](const testing::TestParamInfo<FInitialiseCase>& Info) { return Info.param.Name; });

// ---- Health ---------------------------------------------------------------------------------------------------

struct FHealthCase
{
    const char* Name;
    // Set one after the other on the same character; the expected health is what remains after the
    // last.
    std::vector<float> Values;
    float ExpectedHealth;
    const char* ExpectedEvents;
};

TEST_F(CharacterTest, SetHealthStoresAnyValueAndRaisesTheEventEachTime)
{
    // Nothing is clamped or skipped: -5 stays below zero, 250 stays above the maximum of 100, and
    // setting 40 twice raises two events. The last case sets the 100 a new character already has
    // and still expects its event.
    const FHealthCase Cases[] = {
        {"negative", {-5.0f}, -5.0f, "Character.K2_OnHealthSet(-5)"},
        {"above the maximum", {250.0f}, 250.0f, "Character.K2_OnHealthSet(250)"},
        {"the same value twice", {40.0f, 40.0f}, 40.0f, "Character.K2_OnHealthSet(40),Character.K2_OnHealthSet(40)"},
        {"the current value", {100.0f}, 100.0f, "Character.K2_OnHealthSet(100)"},
    };
    for (const FHealthCase& Case : Cases)
    {
        // A new character for each case, so that each starts from the default health.
        AKestovarCharacterBase* const Character = SpawnCharacter(nullptr, nullptr);
        ASSERT_NE(Character, nullptr);
        // Drops the events of the case before and any from the spawn, leaving those of the
        // SetHealth calls below.
        EventLog().clear();
        for (float Value : Case.Values)
        {
            Character->SetHealth(Value);
        }
        EXPECT_FLOAT_EQ(Character->Health, Case.ExpectedHealth) << Case.Name;
        EXPECT_EQ(Joined(EventLog()), Case.ExpectedEvents) << Case.Name;
    }
}

TEST_F(CharacterTest, HealthNotificationRaisesTheEventWithTheStoredValue)
{
    AKestovarCharacterBase* const Character = SpawnCharacter(nullptr, nullptr);
    ASSERT_NE(Character, nullptr);
    // Written directly, as replication does on a client, so that the one event expected can only
    // come from OnRep_Health. Going through SetHealth would raise an event of its own.
    Character->Health = -5.0f;
    Character->OnRep_Health();
    EXPECT_EQ(Joined(EventLog()), "Character.K2_OnHealthSet(-5)");
}

TEST_F(CharacterTest, EventsWithoutContentDoNothingAndReadFalseOrEmpty)
{
    BeginPlay();
    // Spawns the native class itself, without a content class over it, so the events have no
    // implementation to run.
    AKestovarCharacterBase* const Character = TestWorld.Spawn<AKestovarCharacterBase>();
    ASSERT_NE(Character, nullptr);
    EXPECT_FALSE(Character->OnFire_Pressed());
    EXPECT_FALSE(Character->OnFire_Released());
    // Unlike the two fire events, these two answer true when content says nothing, so a character
    // without content may reload and shoot.
    EXPECT_TRUE(Character->CanReload());
    EXPECT_TRUE(Character->CanShoot());
    Character->OnReload();
    Character->TestCommand();
    // The value is stored even though nothing listens to the event.
    Character->SetHealth(3.0f);
    EXPECT_FLOAT_EQ(Character->Health, 3.0f);
    // Even a turn of a billion degrees passes validation. The engine disconnects a client whose
    // call is turned down here.
    EXPECT_TRUE(Character->AddMeshRotation_Server_Validate(FRotator(-1e9f, 1e9f, 0.0f)));
    EXPECT_TRUE(EventLog().empty());
}

// ---- Recoil ---------------------------------------------------------------------------------------------------

struct FRecoilCase
{
    const char* Name;
    bool bController;
    // Used only when the case has a controller to set it on.
    FRotator ControlRotation;
    float Force;
    FVector ExpectedImpulse;
};

TEST_F(CharacterTest, RecoilPushesAgainstTheViewDirection)
{
    BeginPlay();
    // The expected impulse is the view direction times the negated force. A yaw of 90 looks along
    // (0, 1, 0), so a force of 300 gives (0, -300, 0); a pitch of -90 looks along (0, 0, -1), so
    // 100 pushes up by 100. Without a controller the character faces along X, and 250 gives (-250,
    // 0, 0).
    const FRecoilCase Cases[] = {
        {"no force", true, FRotator(0.0f, 90.0f, 0.0f), 0.0f, FVector::ZeroVector},
        {"looking along Y", true, FRotator(0.0f, 90.0f, 0.0f), 300.0f, FVector(0.0f, -300.0f, 0.0f)},
        {"negative force pushes where it looks", true, FRotator(0.0f, 90.0f, 0.0f), -300.0f,
         FVector(0.0f, 300.0f, 0.0f)},
        {"looking down", true, FRotator(-90.0f, 0.0f, 0.0f), 100.0f, FVector(0.0f, 0.0f, 100.0f)},
        {"no controller", false, FRotator::ZeroRotator, 250.0f, FVector(-250.0f, 0.0f, 0.0f)},
    };
    for (const FRecoilCase& Case : Cases)
    {
        // Impulses add up until movement uses them, so each case gets a new character.
        AKestovarCharacterBase* const Character = SpawnCharacter(nullptr, nullptr);
        ASSERT_NE(Character, nullptr);
        if (Case.bController)
        {
            APlayerController* const Controller = PossessLocally(Character);
            ASSERT_NE(Controller, nullptr);
            Controller->SetControlRotation(Case.ControlRotation);
        }
        Character->ApplyRecoil(Case.Force);
        // Read before any step, because the next movement update would use the impulse up. The
        // tolerance takes in the rounding of the sines and cosines behind the direction.
        EXPECT_TRUE(Character->GetCharacterMovement()->GetPendingImpulse().Equals(Case.ExpectedImpulse, 1e-3f))
            << Case.Name;
    }
}

TEST_F(CharacterTest, ControlInputVectorIsTheLastConsumedInput)
{
    BeginPlay();
    AKestovarCharacterBase* const Character = SpawnCharacter(nullptr, nullptr);
    ASSERT_NE(Character, nullptr);
    ASSERT_NE(PossessLocally(Character), nullptr);
    EXPECT_TRUE(Character->GetControlInputVector().IsZero()) << "nothing consumed yet";

    // Direction times scale gives (0.5, 0, 0). It stays pending until the step below consumes it,
    // and that makes it the value reported.
    Character->AddMovementInput(FVector(1.0f, 0.0f, 0.0f), 0.5f);
    EXPECT_TRUE(Character->GetControlInputVector().IsZero()) << "pending input is not reported";
    TestWorld.Step();
    EXPECT_TRUE(Character->GetControlInputVector().Equals(FVector(0.5f, 0.0f, 0.0f)));
    // A second step consumes an empty input, which replaces the 0.5 rather than leaving it
    // standing.
    TestWorld.Step();
    EXPECT_TRUE(Character->GetControlInputVector().IsZero()) << "a frame without input";
}

TEST_F(CharacterTest, ViewportRegistrationLivesFromBeginPlayToDestroyed)
{
    AKestovarCharacterBase* const Character = SpawnCharacter(nullptr, nullptr);
    ASSERT_NE(Character, nullptr);
    EXPECT_FALSE(Character->ViewportResizedHandle.IsValid());
    // The character was spawned before the world began play, so this call is what makes it
    // register.
    BeginPlay();
    EXPECT_TRUE(Character->ViewportResizedHandle.IsValid());
    // The registration must go with the character, or the viewport would go on holding a callback
    // to a destroyed actor.
    Character->Destroy();
    EXPECT_FALSE(Character->ViewportResizedHandle.IsValid());

    // Destroyed before its begin of play: there is nothing to remove.
    AKestovarCharacterBase* const Unplayed = SpawnCharacter(nullptr, nullptr);
    ASSERT_NE(Unplayed, nullptr);
    // Emptied by hand, so that Destroy meets a character whose handle refers to nothing and has to
    // leave it that way.
    Unplayed->ViewportResizedHandle.Reset();
    Unplayed->Destroy();
    EXPECT_FALSE(Unplayed->ViewportResizedHandle.IsValid());
}

TEST_F(CharacterTest, TestCommandReachesTheContentFromTheConsole)
{
    BeginPlay();
    UClass* const Class = MakeCharacterClass();
    ASSERT_TRUE(ImplementContentFunction(Class, TEXT("TestCommand"),
                                         [](FContentCall&) { EventLog().push_back("Character.TestCommand"); }));
    AKestovarCharacterBase* const Character = TestWorld.Spawn<AKestovarCharacterBase>(Class);
    ASSERT_NE(Character, nullptr);
    // A player controller passes console commands on to the pawn it possesses, so without
    // possession the command would not find the character.
    APlayerController* const Controller = PossessLocally(Character);
    ASSERT_NE(Controller, nullptr);
    // The false asks for the command's output not to be written to the log.
    Controller->ConsoleCommand(FString(TEXT("TestCommand")), false);
    EXPECT_EQ(Joined(EventLog()), "Character.TestCommand");
}

} // namespace
