/*
 * Pins down what the game module shows to the engine's reflection system: its classes, functions,
 * properties and one structure, with their names, parents and flags. Content, config files and
 * replication find these things by name and act on the flags, so a changed specifier can break
 * them while the C++ still compiles. The larger tests each walk a table whose rows name an owner,
 * a member and the flags it must and must not have. The fixture registers the classes first, since
 * the lookups depend on it. An intended change to a declaration needs the matching row changed
 * with it.
 */
#include "Camera/CameraComponent.h"
#include "Components/ActorComponent.h"
#include "Engine/GameInstance.h"
#include "EquipmentBase.h"
#include "GameFramework/Actor.h"
#include "GameFramework/Character.h"
#include "GameFramework/CharacterMovementComponent.h"
#include "GameFramework/GameMode.h"
#include "GameFramework/GameState.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/PlayerState.h"
#include "KVCameraComponent.h"
#include "KVCharacterMovementComponent.h"
#include "KVCheatManager.h"
#include "KVPlayerControllerBase.h"
#include "KVPlayerStateBase.h"
#include "KestovarCharacterBase.h"
#include "KestovarGameInstanceBase.h"
#include "KestovarGameModeBase.h"
#include "KestovarGameStateBase.h"
#include "Misc/App.h"
#include "Modules/ModuleManager.h"
#include "ReplaySpectatorControllerBase.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/UnrealType.h"
#include "WeaponBase.h"
#include "WeaponBase2.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

// Needs no world, engine or viewport: the tests read class metadata only, so registering the
// classes is the whole setup.
class RegistryTest : public testing::Test
{
protected:
    // Without this step the lookups by name could run before the module's classes are registered
    // and find nothing.
    void SetUp() override { ProcessNewlyLoadedUObjects(); }

    // Searches the game's script package only, so an engine class of the same name can't satisfy a
    // check. Gives null for an unknown name, which one test relies on.
    static UClass* GameClass(const char* Name)
    {
        return FindObject<UClass>(FindPackage(nullptr, TEXT("/Script/Kestovar")), *FString::FromUtf8(Name));
    }
};

TEST_F(RegistryTest, ModuleRegistersAsThePrimaryGameModule)
{
    // The module is asked for by name, which works only if the name it registers under is spelled
    // exactly like this.
    EXPECT_TRUE(FModuleManager::Get().IsModuleRegistered(FName(TEXT("Kestovar"))));
    EXPECT_EQ(std::string(FString(FApp::GetProjectName()).ToUtf8()), "Kestovar");
    // The script package is where GameClass looks, so if this fails the lookups by name in the
    // other tests fail with it.
    ASSERT_NE(FindPackage(nullptr, TEXT("/Script/Kestovar")), nullptr);
}

// One row for each class. The loop compares these values for equality, so a class that gains a
// marking fails just like one that loses it.
struct FClassCase
{
    const char* ReflectedName;
    // Held as functions and called in the loop, so a row names a C++ type without fetching its
    // class object.
    UClass* (*StaticClassFunc)();
    // The direct parent. Putting another class between the two would fail the check even though
    // the old parent is still an ancestor.
    UClass* (*ParentFunc)();
    // Kept apart from Inherited because abstractness is declared by each class for itself and
    // doesn't come down from the parent.
    bool bAbstract;
    // The markings the class carries from its engine parent (Transient, Config, not placeable, Deprecated).
    EClassFlags Inherited;
    // Names the config file that config properties are read from. It is compared for classes
    // without CLASS_Config too: KVPlayerStateBase lacks the flag and still expects "Engine".
    const char* ConfigName;
};

TEST_F(RegistryTest, EveryClassIsFoundByItsReflectedNameWithParentAndSpecifiers)
{
    // The mask picks out the markings a class can take over from its parent, so that unrelated
    // bits in ClassFlags don't disturb the exact comparison below.
    const EClassFlags Inheritable = CLASS_Transient | CLASS_Config | CLASS_NotPlaceable | CLASS_Deprecated;
    // Each row has to agree with both the class's own specifiers and its parent's. WeaponBase, for
    // example, is abstract and has Config, Deprecated and NotPlaceable, while WeaponBase2 is
    // abstract too but has none of the masked markings. The reflected name leaves out the C++
    // prefix, including the whole of UDEPRECATED_, so UDEPRECATED_WeaponBase is listed as
    // "WeaponBase".
    const FClassCase Cases[] = {
        {"EquipmentBase", &UEquipmentBase::StaticClass, &UActorComponent::StaticClass, true, CLASS_Config, "Engine"},
        {"KestovarCharacterBase", &AKestovarCharacterBase::StaticClass, &ACharacter::StaticClass, false, CLASS_None,
         "Game"},
        {"KestovarGameInstanceBase", &UKestovarGameInstanceBase::StaticClass, &UGameInstance::StaticClass, false,
         CLASS_Transient, "Game"},
        {"ReplaySpectatorControllerBase", &AReplaySpectatorControllerBase::StaticClass, &APlayerController::StaticClass,
         false, CLASS_Config | CLASS_NotPlaceable, "Game"},
        {"KestovarGameModeBase", &AKestovarGameModeBase::StaticClass, &AGameMode::StaticClass, false,
         CLASS_Transient | CLASS_Config | CLASS_NotPlaceable, "Game"},
        {"KestovarGameStateBase", &AKestovarGameStateBase::StaticClass, &AGameState::StaticClass, false,
         CLASS_NotPlaceable, "Game"},
        {"KVCameraComponent", &UKVCameraComponent::StaticClass, &UCameraComponent::StaticClass, false, CLASS_Config,
         "Engine"},
        {"KVCharacterMovementComponent", &UKVCharacterMovementComponent::StaticClass,
         &UCharacterMovementComponent::StaticClass, false, CLASS_Config, "Engine"},
        {"WeaponBase", &UDEPRECATED_WeaponBase::StaticClass, &UActorComponent::StaticClass, true,
         CLASS_Config | CLASS_Deprecated | CLASS_NotPlaceable, "Engine"},
        {"WeaponBase2", &AWeaponBase2::StaticClass, &AActor::StaticClass, true, CLASS_None, "Engine"},
        {"KVPlayerControllerBase", &AKVPlayerControllerBase::StaticClass, &APlayerController::StaticClass, false,
         CLASS_Config | CLASS_NotPlaceable, "Game"},
        {"KVPlayerStateBase", &AKVPlayerStateBase::StaticClass, &APlayerState::StaticClass, false, CLASS_NotPlaceable,
         "Engine"},
    };
    for (const FClassCase& Case : Cases)
    {
        UClass* const Class = Case.StaticClassFunc();
        // Fatal, because the checks below dereference Class; the rows after a failing one are then
        // not run.
        ASSERT_NE(Class, nullptr) << Case.ReflectedName;
        // Compares pointers, so the lookup by name and StaticClass must give the very same class
        // object and not just two that look alike.
        EXPECT_EQ(GameClass(Case.ReflectedName), Class) << Case.ReflectedName;
        EXPECT_EQ(Class->GetSuperClass(), Case.ParentFunc()) << Case.ReflectedName;
        EXPECT_EQ(Class->HasAnyClassFlags(CLASS_Abstract), Case.bAbstract) << Case.ReflectedName;
        // An exact match within the mask. KVCameraComponent expects CLASS_Config alone; if it also
        // became transient, the masked value would be CLASS_Transient | CLASS_Config and the check
        // would fail.
        EXPECT_EQ(Class->ClassFlags & Inheritable, Case.Inherited) << Case.ReflectedName;
        EXPECT_EQ(Class->ClassConfigName.ToString().ToUtf8(), Case.ConfigName) << Case.ReflectedName;
        // None of the table's classes demands a particular kind of outer object. The cheat manager
        // does, which is why it is checked separately below and not as a row.
        EXPECT_EQ(Class->ClassWithin, nullptr) << Case.ReflectedName;
    }
    // Content refers to classes by the reflected name, so a lookup with the C++ prefix has to come
    // back empty.
    EXPECT_EQ(GameClass("AKestovarCharacterBase"), nullptr) << "reflected names drop the prefix";

    // The cheat manager keeps the engine's: it lives inside a player controller, in the "Engine" section.
    UClass* const Cheats = UKVCheatManager::StaticClass();
    // These checks are written out because the expected ClassWithin differs from the table's; a
    // row for this class would fail on the null check in the loop.
    EXPECT_EQ(GameClass("KVCheatManager"), Cheats);
    EXPECT_EQ(Cheats->GetSuperClass(), UCheatManager::StaticClass());
    EXPECT_FALSE(Cheats->HasAnyClassFlags(CLASS_Abstract));
    // An object of this class can be created only inside a player controller, so losing this
    // marking would let one exist without an owner of that kind.
    EXPECT_EQ(Cheats->ClassWithin, APlayerController::StaticClass());
    EXPECT_EQ(Cheats->ClassConfigName.ToString().ToUtf8(), "Engine");
}

// One row for each function. Flags in neither set aren't checked, so a row states just what
// matters about that function.
struct FFunctionCase
{
    UClass* (*Owner)();
    // The reflected name, which content and the network layer use; renaming the C++ function means
    // changing it here as well.
    const char* Name;
    // Each bit in this set has to be present on the function.
    EFunctionFlags Required;
    // No bit in this set may be present. It catches a function that keeps its required flags but
    // gains one that changes its kind, such as a plain function that becomes an event or a remote
    // call.
    EFunctionFlags Forbidden;
};

TEST_F(RegistryTest, FunctionsCarryTheirKinds)
{
    // The pair of flags on a function that content implements. Without FUNC_Native there is no C++
    // body behind it, so rows for pure content events forbid that flag.
    const EFunctionFlags Event = FUNC_Event | FUNC_BlueprintEvent;
    // An event with a C++ body as its default, which content may override.
    const EFunctionFlags NativeEvent = Event | FUNC_Native;
    // Functions with the same name can differ in kind between classes: OnRep_AmmoCount is a
    // content event on the character but a native function on the weapons. Reliability is checked
    // both ways: PositionWeapon must have FUNC_NetReliable, while Fire_Multicast and
    // FinishCharge_Multicast must not, so their calls may be dropped under load. The server calls
    // AddMeshRotation_Server and ServerRoundTime must also keep FUNC_NetValidate, which makes the
    // server run a validation function before the body.
    const FFunctionCase Cases[] = {
        {&AKestovarCharacterBase::StaticClass, "AddMeshRotation_Server",
         FUNC_Net | FUNC_NetServer | FUNC_NetReliable | FUNC_NetValidate, FUNC_BlueprintCallable},
        {&AKestovarCharacterBase::StaticClass, "ApplyRecoil", FUNC_BlueprintCallable, FUNC_Net | FUNC_BlueprintEvent},
        {&AKestovarCharacterBase::StaticClass, "CanReload", NativeEvent | FUNC_BlueprintPure, FUNC_Net},
        {&AKestovarCharacterBase::StaticClass, "CanShoot", NativeEvent | FUNC_BlueprintPure, FUNC_Net},
        {&AKestovarCharacterBase::StaticClass, "CanWalljump", NativeEvent | FUNC_BlueprintPure | FUNC_Const, FUNC_Net},
        {&AKestovarCharacterBase::StaticClass, "GetControlInputVector", FUNC_BlueprintCallable | FUNC_BlueprintPure,
         FUNC_BlueprintEvent},
        {&AKestovarCharacterBase::StaticClass, "K2_OnHealthSet", Event, FUNC_Native | FUNC_BlueprintCallable},
        {&AKestovarCharacterBase::StaticClass, "OnFire_Pressed", Event, FUNC_Native},
        {&AKestovarCharacterBase::StaticClass, "OnFire_Released", Event, FUNC_Native},
        {&AKestovarCharacterBase::StaticClass, "OnGroundjump", Event, FUNC_Native},
        {&AKestovarCharacterBase::StaticClass, "OnReload", NativeEvent, FUNC_BlueprintCallable},
        {&AKestovarCharacterBase::StaticClass, "OnRep_AmmoCount", Event, FUNC_Native},
        {&AKestovarCharacterBase::StaticClass, "OnRep_Health", FUNC_Native,
         FUNC_BlueprintCallable | FUNC_BlueprintEvent},
        {&AKestovarCharacterBase::StaticClass, "OnWalljump", Event, FUNC_Native},
        {&AKestovarCharacterBase::StaticClass, "PositionWeapon", FUNC_Net | FUNC_NetMulticast | FUNC_NetReliable,
         FUNC_BlueprintCallable},
        {&AKestovarCharacterBase::StaticClass, "SetHealth", FUNC_BlueprintCallable, FUNC_Net},
        {&AKestovarCharacterBase::StaticClass, "SetMeshRotation_Multicast",
         FUNC_Net | FUNC_NetMulticast | FUNC_NetReliable, FUNC_BlueprintCallable},
        {&AKestovarCharacterBase::StaticClass, "TestCommand", FUNC_Exec | Event, FUNC_Native},
        {&AKestovarCharacterBase::StaticClass, "WalljumpTest", FUNC_BlueprintCallable | FUNC_HasOutParms,
         FUNC_BlueprintEvent},
        {&AWeaponBase2::StaticClass, "CanReload", NativeEvent | FUNC_BlueprintPure, FUNC_Net},
        {&AWeaponBase2::StaticClass, "CanShoot", NativeEvent | FUNC_BlueprintPure, FUNC_Net},
        {&AWeaponBase2::StaticClass, "GetWeaponName", Event | FUNC_BlueprintCallable, FUNC_Native},
        {&AWeaponBase2::StaticClass, "K2_OnAmmoCountSet", Event, FUNC_Native | FUNC_BlueprintCallable},
        {&AWeaponBase2::StaticClass, "OnFirePressed", Event | FUNC_BlueprintCallable, FUNC_Native},
        {&AWeaponBase2::StaticClass, "OnFireReleased", Event | FUNC_BlueprintCallable, FUNC_Native},
        {&AWeaponBase2::StaticClass, "OnRep_AmmoCount", FUNC_Native, FUNC_BlueprintCallable | FUNC_BlueprintEvent},
        {&AWeaponBase2::StaticClass, "Reload", Event | FUNC_BlueprintCallable, FUNC_Native},
        {&AWeaponBase2::StaticClass, "SetAmmoCount", FUNC_BlueprintCallable, FUNC_BlueprintEvent},
        {&AKestovarGameStateBase::StaticClass, "K2_MatchHasStarted", Event, FUNC_Native | FUNC_BlueprintCallable},
        {&AKestovarGameStateBase::StaticClass, "SortScoreboardByKillDeathRatio", FUNC_BlueprintCallable | FUNC_Native,
         FUNC_BlueprintEvent | FUNC_BlueprintPure | FUNC_Const | FUNC_Static | FUNC_Net},
        {&UEquipmentBase::StaticClass, "OnUse", Event, FUNC_Native | FUNC_BlueprintCallable},
        {&UKVCharacterMovementComponent::StaticClass, "UpdateClientNetPredictionDataTimeStamp", FUNC_BlueprintCallable,
         FUNC_BlueprintEvent},
        {&AKVPlayerControllerBase::StaticClass, "K2_OnViewportResize", Event, FUNC_Native | FUNC_BlueprintCallable},
        {&AKVPlayerControllerBase::StaticClass, "SetRoundTime", Event, FUNC_Native | FUNC_BlueprintCallable},
        {&AKVPlayerControllerBase::StaticClass, "RoundTime", FUNC_Exec | FUNC_Native | FUNC_BlueprintCallable,
         FUNC_Net | FUNC_Final},
        {&AKVPlayerControllerBase::StaticClass, "ServerRoundTime",
         FUNC_Net | FUNC_NetServer | FUNC_NetReliable | FUNC_NetValidate | FUNC_Private, FUNC_BlueprintCallable},
        {&UKVCheatManager::StaticClass, "TestCheat", FUNC_Exec | FUNC_Native | FUNC_BlueprintCallable,
         FUNC_Net | FUNC_BlueprintEvent | FUNC_Final},
        {&UKestovarGameInstanceBase::StaticClass, "DemoPlay", FUNC_BlueprintCallable | FUNC_Native | FUNC_Private,
         FUNC_BlueprintEvent | FUNC_BlueprintPure},
        {&AReplaySpectatorControllerBase::StaticClass, "GetCurrentReplayCurrentTimeInSeconds",
         FUNC_BlueprintCallable | FUNC_BlueprintPure | FUNC_Const, FUNC_BlueprintEvent | FUNC_Private},
        {&AReplaySpectatorControllerBase::StaticClass, "GetCurrentReplayTotalTimeInSeconds",
         FUNC_BlueprintCallable | FUNC_BlueprintPure | FUNC_Const, FUNC_BlueprintEvent | FUNC_Private},
        {&AReplaySpectatorControllerBase::StaticClass, "GetCurrentReplayPath",
         FUNC_BlueprintCallable | FUNC_BlueprintPure | FUNC_Const, FUNC_BlueprintEvent | FUNC_Private},
        {&AReplaySpectatorControllerBase::StaticClass, "GetCurrentReplayURL",
         FUNC_BlueprintCallable | FUNC_BlueprintPure | FUNC_Const, FUNC_BlueprintEvent | FUNC_Private},
        {&AReplaySpectatorControllerBase::StaticClass, "SetCurrentReplayPausedState", FUNC_BlueprintCallable,
         FUNC_BlueprintEvent | FUNC_BlueprintPure | FUNC_Const | FUNC_Private},
        {&AReplaySpectatorControllerBase::StaticClass, "SetCurrentReplayPlayRate", FUNC_BlueprintCallable,
         FUNC_BlueprintEvent | FUNC_BlueprintPure | FUNC_Const | FUNC_Private},
        {&AReplaySpectatorControllerBase::StaticClass, "SetCurrentReplayTimeToSeconds", FUNC_BlueprintCallable,
         FUNC_BlueprintEvent | FUNC_BlueprintPure | FUNC_Const | FUNC_Private},
        {&AKVPlayerStateBase::StaticClass, "SetPlayerName", FUNC_BlueprintCallable | FUNC_Native | FUNC_Final,
         FUNC_BlueprintEvent},
        {&UDEPRECATED_WeaponBase::StaticClass, "BeginReload_Client", FUNC_Net | FUNC_NetClient | FUNC_NetReliable,
         FUNC_BlueprintCallable},
        {&UDEPRECATED_WeaponBase::StaticClass, "CallCharacterReload", FUNC_Net | FUNC_NetClient | FUNC_NetReliable,
         FUNC_BlueprintCallable},
        {&UDEPRECATED_WeaponBase::StaticClass, "CanShoot", FUNC_BlueprintCallable | FUNC_BlueprintPure | FUNC_Const,
         FUNC_BlueprintEvent},
        {&UDEPRECATED_WeaponBase::StaticClass, "Cycle", FUNC_Native, FUNC_BlueprintCallable | FUNC_BlueprintEvent},
        {&UDEPRECATED_WeaponBase::StaticClass, "FinishCharge_Multicast", FUNC_Net | FUNC_NetMulticast,
         FUNC_NetReliable | FUNC_BlueprintCallable},
        {&UDEPRECATED_WeaponBase::StaticClass, "Fire_Multicast", FUNC_Net | FUNC_NetMulticast,
         FUNC_NetReliable | FUNC_BlueprintCallable},
        {&UDEPRECATED_WeaponBase::StaticClass, "FullautoCycle", FUNC_Native,
         FUNC_BlueprintCallable | FUNC_BlueprintEvent},
        {&UDEPRECATED_WeaponBase::StaticClass, "OnCharge_Effects", Event, FUNC_Native | FUNC_BlueprintCallable},
        {&UDEPRECATED_WeaponBase::StaticClass, "OnChargeEnd_Effects", Event, FUNC_Native | FUNC_BlueprintCallable},
        {&UDEPRECATED_WeaponBase::StaticClass, "OnFire_Effects", Event, FUNC_Native | FUNC_BlueprintCallable},
        {&UDEPRECATED_WeaponBase::StaticClass, "OnFire_Server", Event, FUNC_Native | FUNC_Net},
        {&UDEPRECATED_WeaponBase::StaticClass, "OnReload_Effects", Event, FUNC_Native | FUNC_BlueprintCallable},
        {&UDEPRECATED_WeaponBase::StaticClass, "OnRep_AmmoCount", FUNC_Native,
         FUNC_BlueprintCallable | FUNC_BlueprintEvent},
        {&UDEPRECATED_WeaponBase::StaticClass, "Reload", FUNC_Native, FUNC_BlueprintCallable | FUNC_BlueprintEvent},
        {&UDEPRECATED_WeaponBase::StaticClass, "SetAmmoCount", FUNC_BlueprintCallable, FUNC_BlueprintEvent},
    };
    for (const FFunctionCase& Case : Cases)
    {
        // The false keeps the search to functions the owner declares itself, so a function that
        // exists only in a parent class counts as missing.
        const UFunction* const Function = Case.Owner()->FindFunctionByName(FName(FString::FromUtf8(Case.Name)), false);
        // Stops the test at the first missing function, since the two checks below read its flags.
        ASSERT_NE(Function, nullptr) << Case.Name;
        // Compares with the whole set and not with zero: if AddMeshRotation_Server lost only
        // FUNC_NetValidate, three of its four required bits would still be there, yet the masked
        // value would no longer equal Required.
        EXPECT_EQ(Function->FunctionFlags & Case.Required, Case.Required) << Case.Name;
        // One forbidden bit is enough to make the masked value nonzero and fail the row.
        EXPECT_EQ(Function->FunctionFlags & Case.Forbidden, FUNC_None) << Case.Name;
    }
}

// Works like the function table, with the name of the replication callback added. Flags in neither
// set are left open.
struct FPropertyCase
{
    UClass* (*Owner)();
    const char* Name;
    EPropertyFlags Required;
    // Together with Required this tells read-only from read-write: a writable property requires
    // CPF_BlueprintVisible and forbids CPF_BlueprintReadOnly.
    EPropertyFlags Forbidden;
    // The function called on clients when the value arrives. An empty string means that the
    // property has none; the loop turns it into "None" for the comparison. It must not be null,
    // because the loop reads its first character.
    const char* Notification;
};

TEST_F(RegistryTest, PropertiesCarryTheirSpecifiers)
{
    // Content can read such a property but not set it. Both bits are needed, since
    // CPF_BlueprintReadOnly only narrows the access that CPF_BlueprintVisible gives.
    const EPropertyFlags ReadOnly = CPF_BlueprintVisible | CPF_BlueprintReadOnly;
    // Health and MaxHealth show how rows differ: both are writable and editable, but Health must
    // replicate and notify through OnRep_Health, while MaxHealth must not replicate at all. Weapon
    // replicates without a callback, so its row forbids CPF_RepNotify. The rows for the three
    // timer handles require CPF_None, which makes the required check hold for whatever flags they
    // have; what those rows test is that the handle is reflected and is not visible, editable or
    // replicated.
    const FPropertyCase Cases[] = {
        {&AKestovarCharacterBase::StaticClass, "FirstPersonCamera", ReadOnly, CPF_Net, ""},
        {&AKestovarCharacterBase::StaticClass, "FPArmsMesh", ReadOnly, CPF_Net, ""},
        {&AKestovarCharacterBase::StaticClass, "Weapon", ReadOnly | CPF_Net, CPF_RepNotify, ""},
        {&AKestovarCharacterBase::StaticClass, "SceneCaptureComponent2D", ReadOnly, CPF_Net, ""},
        {&AKestovarCharacterBase::StaticClass, "MeshRotationRecenterRate", ReadOnly | CPF_Edit, CPF_Net, ""},
        {&AKestovarCharacterBase::StaticClass, "Equipment", ReadOnly | CPF_Net | CPF_Transient, CPF_Edit, ""},
        {&AKestovarCharacterBase::StaticClass, "WeaponClass", ReadOnly | CPF_Edit | CPF_Net | CPF_ExposeOnSpawn,
         CPF_RepNotify, ""},
        {&AKestovarCharacterBase::StaticClass, "EquipmentClass", ReadOnly | CPF_Edit | CPF_Net | CPF_ExposeOnSpawn,
         CPF_RepNotify, ""},
        {&AKestovarCharacterBase::StaticClass, "Health", CPF_BlueprintVisible | CPF_Edit | CPF_Net | CPF_RepNotify,
         CPF_BlueprintReadOnly, "OnRep_Health"},
        {&AKestovarCharacterBase::StaticClass, "MaxHealth", CPF_BlueprintVisible | CPF_Edit,
         CPF_BlueprintReadOnly | CPF_Net, ""},
        {&AKestovarCharacterBase::StaticClass, "MouseSensitivty", CPF_BlueprintVisible | CPF_Edit,
         CPF_BlueprintReadOnly | CPF_Net, ""},
        {&AWeaponBase2::StaticClass, "AmmoCount", CPF_BlueprintVisible | CPF_Net | CPF_RepNotify,
         CPF_Edit | CPF_BlueprintReadOnly, "OnRep_AmmoCount"},
        {&AWeaponBase2::StaticClass, "ClipSize", ReadOnly | CPF_Edit, CPF_Net, ""},
        {&AWeaponBase2::StaticClass, "ReloadTime", ReadOnly | CPF_Edit, CPF_Net, ""},
        {&AWeaponBase2::StaticClass, "RecoilForce", ReadOnly | CPF_Edit, CPF_Net, ""},
        {&AWeaponBase2::StaticClass, "WeaponMesh", ReadOnly, CPF_Net, ""},
        {&AWeaponBase2::StaticClass, "ShadowCastingMesh", ReadOnly, CPF_Net, ""},
        {&UKVCameraComponent::StaticClass, "OffCenterProjectionOffset", CPF_BlueprintVisible | CPF_Edit,
         CPF_BlueprintReadOnly, ""},
        {&UKVCharacterMovementComponent::StaticClass, "WalljumpCapsuleRadius", CPF_BlueprintVisible | CPF_Edit,
         CPF_BlueprintReadOnly, ""},
        {&UKVCharacterMovementComponent::StaticClass, "WalljumpCapsuleHeight", CPF_BlueprintVisible | CPF_Edit,
         CPF_BlueprintReadOnly, ""},
        {&UKVCharacterMovementComponent::StaticClass, "WalljumpTwiddleFactor", CPF_Edit | CPF_AdvancedDisplay,
         CPF_BlueprintVisible, ""},
        {&UDEPRECATED_WeaponBase::StaticClass, "AmmoCount", CPF_BlueprintVisible | CPF_Edit | CPF_Net | CPF_RepNotify,
         CPF_BlueprintReadOnly, "OnRep_AmmoCount"},
        {&UDEPRECATED_WeaponBase::StaticClass, "ClipSize", CPF_BlueprintVisible | CPF_Edit,
         CPF_BlueprintReadOnly | CPF_Net, ""},
        {&UDEPRECATED_WeaponBase::StaticClass, "ReloadTime", CPF_BlueprintVisible | CPF_Edit,
         CPF_BlueprintReadOnly | CPF_Net, ""},
        {&UDEPRECATED_WeaponBase::StaticClass, "RecoilForce", ReadOnly | CPF_Edit, CPF_Net, ""},
        {&UDEPRECATED_WeaponBase::StaticClass, "ReloadDelay", ReadOnly | CPF_Edit, CPF_Net, ""},
        {&UDEPRECATED_WeaponBase::StaticClass, "WeaponFireMode", ReadOnly | CPF_Edit, CPF_Net, ""},
        {&UDEPRECATED_WeaponBase::StaticClass, "CycleTime", ReadOnly | CPF_Edit, CPF_Net, ""},
        {&UDEPRECATED_WeaponBase::StaticClass, "bReloading", ReadOnly | CPF_Net, CPF_Edit | CPF_RepNotify, ""},
        {&UDEPRECATED_WeaponBase::StaticClass, "bFiring", CPF_Net, CPF_BlueprintVisible | CPF_Edit | CPF_RepNotify, ""},
        {&UDEPRECATED_WeaponBase::StaticClass, "bCycling", CPF_Net, CPF_BlueprintVisible | CPF_Edit | CPF_RepNotify,
         ""},
        {&UDEPRECATED_WeaponBase::StaticClass, "ChargeTime", ReadOnly | CPF_Edit, CPF_Net, ""},
        {&UDEPRECATED_WeaponBase::StaticClass, "bCharging", CPF_Net, CPF_BlueprintVisible | CPF_Edit | CPF_RepNotify,
         ""},
        {&UDEPRECATED_WeaponBase::StaticClass, "WeaponMesh", ReadOnly | CPF_Edit, CPF_Net, ""},
        {&UDEPRECATED_WeaponBase::StaticClass, "WeaponMaterial", ReadOnly | CPF_Edit, CPF_Net, ""},
        {&UDEPRECATED_WeaponBase::StaticClass, "ReloadTimerHandle", CPF_None, CPF_BlueprintVisible | CPF_Edit | CPF_Net,
         ""},
        {&UDEPRECATED_WeaponBase::StaticClass, "CycleTimerHandle", CPF_None, CPF_BlueprintVisible | CPF_Edit | CPF_Net,
         ""},
        {&UDEPRECATED_WeaponBase::StaticClass, "ChargeTimerHandle", CPF_None, CPF_BlueprintVisible | CPF_Edit | CPF_Net,
         ""},
    };
    for (const FPropertyCase& Case : Cases)
    {
        // FNAME_Find looks the name up without adding it to the name table. A name nobody has
        // registered becomes NAME_None, so a misspelt row ends at the ASSERT below.
        const UProperty* const Property =
            Case.Owner()->FindPropertyByName(FName(FString::FromUtf8(Case.Name), FNAME_Find));
        ASSERT_NE(Property, nullptr) << Case.Name;
        // The lookup above also reaches properties of parent classes, so this line is what proves
        // that the owner declares the property itself.
        EXPECT_EQ(Property->GetOuter(), Case.Owner()) << Case.Name;
        // As with functions, the whole required set has to be there. WeaponClass needs five bits:
        // the two of ReadOnly plus CPF_Edit, CPF_Net and CPF_ExposeOnSpawn.
        EXPECT_EQ(Property->PropertyFlags & Case.Required, Case.Required) << Case.Name;
        EXPECT_EQ(Property->PropertyFlags & Case.Forbidden, CPF_None) << Case.Name;
        // An unset callback is NAME_None, which prints as "None", so the empty string in a row is
        // replaced by that word before comparing.
        EXPECT_EQ(Property->RepNotifyFunc.ToString().ToUtf8(),
                  std::string(Case.Notification[0] ? Case.Notification : "None"))
            << Case.Name;
    }
    // Members that content must not see stay out of the reflected surface.
    for (const char* Hidden : {"WalljumpHit", "ViewportResizedHandle", "InitialMeshRotation", "WeaponGripOffset"})
    {
        // FindPropertyByName knows only reflected members, so a plain C++ member gives null here.
        // Adding a reflection marking to one of these names on the character, or on a parent
        // class, would make the check fail.
        EXPECT_EQ(AKestovarCharacterBase::StaticClass()->FindPropertyByName(FName(FString::FromUtf8(Hidden))), nullptr)
            << Hidden;
    }
}

// The match classes declare nothing content sees beyond the game state's two functions; the scoreboard row is
// a plain structure of four members in declaration order.
TEST_F(RegistryTest, TheMatchClassesAndTheScoreboardRowHaveTheirSurface)
{
    // Only what the class declares itself is counted; the properties and functions it inherits
    // from the engine's game mode don't matter here.
    EXPECT_TRUE(AKestovarGameModeBase::StaticClass()->GetOwnProperties().IsEmpty());
    EXPECT_TRUE(AKestovarGameModeBase::StaticClass()->GetOwnFunctions().IsEmpty());
    EXPECT_TRUE(AKestovarGameStateBase::StaticClass()->GetOwnProperties().IsEmpty());
    std::vector<std::string> Functions;
    for (const UFunction* Function : AKestovarGameStateBase::StaticClass()->GetOwnFunctions())
    {
        Functions.push_back(Function->GetName().ToUtf8());
    }
    // Sorting makes the comparison independent of the order in which reflection lists the
    // functions. The expected names are therefore in alphabetical order, and a new one has to be
    // inserted in its place.
    std::sort(Functions.begin(), Functions.end());
    // Compares the full list, so an added function fails the test just as a removed one does.
    EXPECT_EQ(Functions, (std::vector<std::string>{"K2_MatchHasStarted", "SortScoreboardByKillDeathRatio"}));

    const UFunction* const Sort =
        AKestovarGameStateBase::StaticClass()->FindFunctionByName(FName(TEXT("SortScoreboardByKillDeathRatio")));
    ASSERT_NE(Sort, nullptr);
    std::vector<std::string> Parameters;
    // Reflection stores the return value as one more property of the function, so it appears in
    // this list after the real parameter.
    for (const UProperty* Parameter : Sort->GetProperties())
    {
        Parameters.push_back(Parameter->GetName().ToUtf8() + ":" + Parameter->GetCPPType().ToUtf8());
    }
    // Not sorted, because here the order is part of the signature. The scoreboard goes in and
    // comes back as an array of the same structure, and content that calls the function depends on
    // both names and types.
    EXPECT_EQ(Parameters, (std::vector<std::string>{"Scoreboard:TArray<FScoreboardEntry>",
                                                    "ReturnValue:TArray<FScoreboardEntry>"}));

    UScriptStruct* const Entry = FScoreboardEntry::StaticStruct();
    ASSERT_NE(Entry, nullptr);
    // Structures drop their prefix in reflection as classes do: FScoreboardEntry becomes
    // "ScoreboardEntry".
    EXPECT_EQ(Entry->GetName().ToUtf8(), "ScoreboardEntry");
    // Finding the same object by name in the game's package shows that content can reach the
    // structure, and not just that C++ can.
    EXPECT_EQ(FindObject<UScriptStruct>(FindPackage(nullptr, TEXT("/Script/Kestovar")), TEXT("ScoreboardEntry")),
              Entry);
    // With no parent structure, the four members listed below are the whole row.
    EXPECT_EQ(Entry->GetSuperStruct(), nullptr);
    std::vector<std::string> Members;
    // Collects name and type of each member while checking its flags, so that Members.back() can
    // name the member in a failure message.
    for (const UProperty* Member : Entry->GetProperties())
    {
        Members.push_back(Member->GetName().ToUtf8() + ":" + Member->GetCPPType().ToUtf8());
        // Visible here and not read-only in the check below add up to read and write access for
        // content.
        const EPropertyFlags ReadWrite = CPF_BlueprintVisible;
        EXPECT_EQ(Member->PropertyFlags & ReadWrite, ReadWrite) << Members.back();
        // CPF_Edit is forbidden because the members aren't meant to show up in the editor's
        // property panels, and CPF_RepSkip because it would leave a member out when the structure
        // is replicated.
        EXPECT_EQ(Member->PropertyFlags & (CPF_BlueprintReadOnly | CPF_Edit | CPF_RepSkip), CPF_None) << Members.back();
    }
    // Left unsorted on purpose: moving a member in the structure changes this list and fails the
    // test, as does a change of type such as int32 to float for Kills.
    EXPECT_EQ(Members,
              (std::vector<std::string>{"Player:APlayerState*", "Name:FString", "Kills:int32", "Deaths:int32"}));
}

} // namespace
