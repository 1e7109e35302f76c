#include "World/WorldFixture.h"
#include "WorldTestTypes.h"

#include "Camera/CameraComponent.h"
#include "Components/ActorComponent.h"
#include "Components/SceneComponent.h"
#include "Engine/GameViewportClient.h"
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

    static UClass* EngineClass(const TCHAR* Name)
    {
        return FindObject<UClass>(FindPackage(nullptr, TEXT("/Script/Engine")), Name);
    }
};

struct FClassCase
{
    const char* Name;
    UClass* (*StaticClassFunc)();
    EClassFlags Required;
    EClassFlags Forbidden;
    const char* ConfigName;
    UClass* (*WithinFunc)();
};

UClass* EngineWithin()
{
    return UEngine::StaticClass();
}

// The engine parents the game derives from carry these specifiers and configuration sections.
TEST_F(EngineReflectionTest, EngineClassesCarryTheirInheritedSpecifiersAndSections)
{
    const EClassFlags Placement = CLASS_Transient | CLASS_NotPlaceable | CLASS_Abstract;
    const FClassCase Cases[] = {
        {"Actor", &AActor::StaticClass, CLASS_None, Placement, "Engine", nullptr},
        {"ActorComponent", &UActorComponent::StaticClass, CLASS_Config, CLASS_Transient | CLASS_NotPlaceable, "Engine",
         nullptr},
        {"SceneComponent", &USceneComponent::StaticClass, CLASS_Config, Placement, "Engine", nullptr},
        {"CameraComponent", &UCameraComponent::StaticClass, CLASS_Config, Placement, "Engine", nullptr},
        {"GameViewportClient", &UGameViewportClient::StaticClass, CLASS_Transient | CLASS_Config,
         CLASS_NotPlaceable | CLASS_Abstract, "Engine", &EngineWithin},
        {"WorldSettings", &AWorldSettings::StaticClass, CLASS_Config | CLASS_NotPlaceable, CLASS_Abstract, "Game",
         nullptr},
    };
    for (const FClassCase& Case : Cases)
    {
        UClass* const Class = Case.StaticClassFunc();
        ASSERT_NE(Class, nullptr) << Case.Name;
        EXPECT_EQ(Class, EngineClass(*FString(Case.Name))) << Case.Name << " found by its reflected name";
        EXPECT_TRUE(Class->HasAllClassFlags(Case.Required)) << Case.Name;
        EXPECT_FALSE(Class->HasAnyClassFlags(Case.Forbidden)) << Case.Name;
        EXPECT_EQ(Class->ClassConfigName.ToString().ToUtf8(), Case.ConfigName) << Case.Name;
        EXPECT_EQ(Class->ClassWithin, Case.WithinFunc ? Case.WithinFunc() : nullptr) << Case.Name;
    }
    EXPECT_EQ(UActorComponent::StaticClass()->GetConfigSectionName().ToUtf8(), "/Script/Engine.ActorComponent");
    EXPECT_TRUE(UActorComponent::StaticClass()->HasAnyClassFlags(CLASS_DefaultToInstanced));
}

struct FPropertyCase
{
    const char* Name;
    UClass* (*Owner)();
    const TCHAR* Property;
    EPropertyFlags Required;
};

TEST_F(EngineReflectionTest, PropertiesTheGameAndContentReachByName)
{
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
        ASSERT_NE(Property, nullptr) << Case.Name;
        EXPECT_TRUE(Property->HasAllPropertyFlags(Case.Required)) << Case.Name;
    }
}

TEST_F(EngineReflectionTest, EngineStructuresAndEnumerationsAreReflected)
{
    UScriptStruct* const HitResult = FHitResult::StaticStruct();
    ASSERT_NE(HitResult, nullptr);
    EXPECT_EQ(HitResult->GetName().ToUtf8(), "HitResult");
    for (const TCHAR* Member : {TEXT("bBlockingHit"), TEXT("bStartPenetrating"), TEXT("Time"), TEXT("ImpactNormal"),
                                TEXT("Actor"), TEXT("Component")})
    {
        EXPECT_NE(HitResult->FindPropertyByName(FName(Member)), nullptr) << FString(Member).ToUtf8();
    }
    FHitResult Copy;
    HitResult->InitializeStruct(&Copy);
    EXPECT_FLOAT_EQ(Copy.Time, 1.0f) << "a reflected new value is the empty hit";
    EXPECT_EQ(FTimerHandle::StaticStruct()->GetName().ToUtf8(), "TimerHandle");

    UEnum* const Roles = StaticEnum<ENetRole>();
    ASSERT_NE(Roles, nullptr);
    EXPECT_EQ(Roles->GetValueByName(FName(TEXT("ROLE_Authority"))), static_cast<int64>(ROLE_Authority));
    EXPECT_EQ(Roles->GetValueByName(FName(TEXT("ROLE_AutonomousProxy"))), static_cast<int64>(ROLE_AutonomousProxy));
}
} // namespace
