/*
 * Checks what the reflection system records about engine classes, properties, structures and
 * enumerations. Tables pair a type with the flags or names expected of it, and loops look each one
 * up and compare. SetUp registers the loaded types before each test, which the lookups by name
 * rely on. No world is created, so the fixture derives directly from the test framework's base.
 */
#include "World/WorldFixture.h"
#include "WorldTestTypes.h"

#include "Camera/CameraComponent.h"
#include "Components/ActorComponent.h"
#include "Components/SceneComponent.h"
#include "Engine/GameInstance.h"
#include "Engine/GameViewportClient.h"
#include "GameFramework/Character.h"
#include "GameFramework/CharacterMovementComponent.h"
#include "GameFramework/CheatManager.h"
#include "GameFramework/GameMode.h"
#include "GameFramework/GameState.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/PlayerInput.h"
#include "GameFramework/PlayerState.h"
#include "GameFramework/WorldSettings.h"
#include "UObject/Package.h"
#include "UObject/UnrealType.h"

#include <string>

namespace
{
class EngineReflectionTest : public testing::Test
{
protected:
    void SetUp() override { ProcessNewlyLoadedUObjects(); }

    // Looks only inside the engine's script package, and by reflected name, which leaves out the
    // C++ prefix: "Actor" finds AActor.
    static UClass* EngineClass(const TCHAR* Name)
    {
        return FindObject<UClass>(FindPackage(nullptr, TEXT("/Script/Engine")), Name);
    }
};

// One class with its expected markings. Classes are given as functions, so StaticClass is called
// inside the loop and not while the table is built.
struct FClassCase
{
    const char* Name;
    UClass* (*StaticClassFunc)();
    // Exactly these of the inherited markings (Transient, Config, not placeable, Deprecated).
    EClassFlags Inherited;
    // The configuration file name the class reads from, not the section within it.
    const char* ConfigName;
    // Gives the class that an outer object must have; null means the class is expected to set no
    // such limit.
    UClass* (*WithinFunc)();
};

UClass* EngineWithin()
{
    return UEngine::StaticClass();
}

UClass* PlayerControllerWithin()
{
    return APlayerController::StaticClass();
}

// The engine parents the game derives from carry these specifiers and configuration sections, which their
// subclasses inherit; Abstract is left out, as no subclass inherits it.
TEST_F(EngineReflectionTest, EngineClassesCarryTheirInheritedSpecifiersAndSections)
{
    // Masks the comparison below: flags outside these four may differ freely, while an unexpected
    // one among them fails the row.
    const EClassFlags Inheritable = CLASS_Transient | CLASS_Config | CLASS_NotPlaceable | CLASS_Deprecated;
    // Rows state the complete set of masked flags. For example, PlayerController must show Config
    // and NotPlaceable, so gaining Transient would fail it just as losing Config would.
    const FClassCase Cases[] = {
        {"Actor", &AActor::StaticClass, CLASS_None, "Engine", nullptr},
        {"ActorComponent", &UActorComponent::StaticClass, CLASS_Config, "Engine", nullptr},
        {"SceneComponent", &USceneComponent::StaticClass, CLASS_Config, "Engine", nullptr},
        {"Character", &ACharacter::StaticClass, CLASS_None, "Game", nullptr},
        {"CharacterMovementComponent", &UCharacterMovementComponent::StaticClass, CLASS_Config, "Engine", nullptr},
        {"CameraComponent", &UCameraComponent::StaticClass, CLASS_Config, "Engine", nullptr},
        {"GameInstance", &UGameInstance::StaticClass, CLASS_Transient, "Game", nullptr},
        {"GameMode", &AGameMode::StaticClass, CLASS_Transient | CLASS_Config | CLASS_NotPlaceable, "Game", nullptr},
        {"GameState", &AGameState::StaticClass, CLASS_NotPlaceable, "Game", nullptr},
        {"PlayerController", &APlayerController::StaticClass, CLASS_Config | CLASS_NotPlaceable, "Game", nullptr},
        {"PlayerState", &APlayerState::StaticClass, CLASS_NotPlaceable, "Engine", nullptr},
        {"CheatManager", &UCheatManager::StaticClass, CLASS_None, "Engine", &PlayerControllerWithin},
        {"GameViewportClient", &UGameViewportClient::StaticClass, CLASS_Transient, "Engine", &EngineWithin},
        {"PlayerInput", &UPlayerInput::StaticClass, CLASS_Transient | CLASS_Config, "Input", &PlayerControllerWithin},
        {"WorldSettings", &AWorldSettings::StaticClass, CLASS_Config | CLASS_NotPlaceable, "Game", nullptr},
    };
    for (const FClassCase& Case : Cases)
    {
        UClass* const Class = Case.StaticClassFunc();
        ASSERT_NE(Class, nullptr) << Case.Name;
        // The row's name serves as both the failure label and the lookup key, so it must match the
        // reflected name exactly.
        EXPECT_EQ(Class, EngineClass(*FString(Case.Name))) << Case.Name << " found by its reflected name";
        EXPECT_EQ(Class->ClassFlags & Inheritable, Case.Inherited) << Case.Name;
        EXPECT_EQ(Class->ClassConfigName.ToString().ToUtf8(), Case.ConfigName) << Case.Name;
        // Compared in rows without a limit as well, where ClassWithin has to be null.
        EXPECT_EQ(Class->ClassWithin, Case.WithinFunc ? Case.WithinFunc() : nullptr) << Case.Name;
    }
    // The section name is built from the package path and the reflected class name, joined by a
    // dot.
    EXPECT_EQ(UActorComponent::StaticClass()->GetConfigSectionName().ToUtf8(), "/Script/Engine.ActorComponent");
    EXPECT_TRUE(UActorComponent::StaticClass()->HasAnyClassFlags(CLASS_DefaultToInstanced));
}

// Names a property on its owning class and the flags it must carry at least.
struct FPropertyCase
{
    const char* Name;
    UClass* (*Owner)();
    const TCHAR* Property;
    EPropertyFlags Required;
};

TEST_F(EngineReflectionTest, PropertiesTheGameAndContentReachByName)
{
    // Child and SpawnValue belong to the test actors, so those two rows check that the markings
    // work on classes declared outside the engine's own headers.
    const FPropertyCase Cases[] = {
        {"CanBeDamagedReplicated", &AActor::StaticClass, TEXT("bCanBeDamaged"), CPF_Net | CPF_BlueprintVisible},
        {"RoleReplicated", &AActor::StaticClass, TEXT("Role"), CPF_Net},
        {"RelativeLocationEditable", &USceneComponent::StaticClass, TEXT("RelativeLocation"),
         CPF_Edit | CPF_BlueprintVisible},
        {"RelativeRotationEditable", &USceneComponent::StaticClass, TEXT("RelativeRotation"), CPF_Edit},
        {"ComponentReferenceInstanced", &AAttachmentTestActor::StaticClass, TEXT("Child"), CPF_InstancedReference},
        {"ExposedOnSpawn", &ALifecycleActor::StaticClass, TEXT("SpawnValue"), CPF_ExposeOnSpawn},
        {"PauserReplicated", &AWorldSettings::StaticClass, TEXT("Pauser"), CPF_Net},
    };
    for (const FPropertyCase& Case : Cases)
    {
        const UProperty* const Property = Case.Owner()->FindPropertyByName(FName(Case.Property));
        // A renamed or unreflected member shows up here as null, which must stop the test before
        // the flags are read.
        ASSERT_NE(Property, nullptr) << Case.Name;
        // Extra flags are allowed, unlike in the class table: Role needs only CPF_Net and may
        // carry others.
        EXPECT_TRUE(Property->HasAllPropertyFlags(Case.Required)) << Case.Name;
    }
}

TEST_F(EngineReflectionTest, EngineStructuresAndEnumerationsAreReflected)
{
    UScriptStruct* const HitResult = FHitResult::StaticStruct();
    ASSERT_NE(HitResult, nullptr);
    EXPECT_EQ(HitResult->GetName().ToUtf8(), "HitResult");
    // These members are looked up by their reflected names, so renaming one in C++ fails here even
    // though the code still compiles.
    for (const TCHAR* Member : {TEXT("bBlockingHit"), TEXT("bStartPenetrating"), TEXT("Time"), TEXT("ImpactNormal"),
                                TEXT("Actor"), TEXT("Component")})
    {
        EXPECT_NE(HitResult->FindPropertyByName(FName(Member)), nullptr) << FString(Member).ToUtf8();
    }
    FHitResult Copy;
    HitResult->InitializeStruct(&Copy);
    // Zero-filled memory would read as Time 0, a hit at the very start of a path; an empty hit
    // needs 1.
    EXPECT_FLOAT_EQ(Copy.Time, 1.0f) << "a reflected new value is the empty hit";
    EXPECT_EQ(FTimerHandle::StaticStruct()->GetName().ToUtf8(), "TimerHandle");

    UEnum* const Roles = StaticEnum<ENetRole>();
    ASSERT_NE(Roles, nullptr);
    // The number found by name is compared with the C++ constant, so the test holds whatever value
    // the enumerator has, as long as both sides agree.
    EXPECT_EQ(Roles->GetValueByName(FName(TEXT("ROLE_Authority"))), static_cast<int64>(ROLE_Authority));
    EXPECT_EQ(Roles->GetValueByName(FName(TEXT("ROLE_AutonomousProxy"))), static_cast<int64>(ROLE_AutonomousProxy));
}
} // namespace
