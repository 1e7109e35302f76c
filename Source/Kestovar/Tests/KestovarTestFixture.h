// Shared set-up of the game module's tests: a standalone world, content classes standing in for the game's
// Blueprint character, weapon and equipment, and a log of the content events they raise.
#pragma once

#include "Components/ChildActorComponent.h"
#include "Components/SkeletalMeshComponent.h"
#include "Engine/GameViewportClient.h"
#include "Engine/LocalPlayer.h"
#include "EquipmentBase.h"
#include "GameFramework/PlayerController.h"
#include "KestovarCharacterBase.h"
#include "UObject/ContentClass.h"
#include "WeaponBase2.h"
#include "World/WorldFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class FNetTestHarness;

namespace KestovarTest
{

// Content events in the order they ran, as "<Class>.<Event>(<argument>)". Content classes outlive the tests
// that make them, so their implementations write here rather than into a fixture.
std::vector<std::string>& EventLog();
std::string Joined(const std::vector<std::string>& Events);

// The grip point the test weapons' meshes carry.
FTransform TestGripPoint();

// A content class derived from Parent under a name no other class has: "/Game/KestovarTests/BP_<test>_<n>".
// Content classes live as long as the program.
UClass* MakeContentClass(UClass* Parent);

// Which of the harness's machines the object's world is: "Server", "Client0", "Client1", ..., or "Unknown".
std::string MachineOf(FNetTestHarness* Harness, const UObject* Object);

} // namespace KestovarTest

class FKestovarTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The world is made in SetUp but begins play only when a test asks, so actors spawned before it have their
    // components initialised and can be set up before their begin of play.
    void BeginPlay() { TestWorld.BeginPlay(); }
    UWorld* World() const { return TestWorld.GetWorld(); }

    static UClass* MakeContentClass(UClass* Parent) { return KestovarTest::MakeContentClass(Parent); }

    // A content character that logs its Blueprint events.
    UClass* MakeCharacterClass();
    // A content weapon named Name with the magazine size, logging its events; Name empty leaves GetWeaponName
    // unimplemented.
    UClass* MakeWeaponClass(const char* Name = "Rifle", int32 ClipSize = 30);
    // A content equipment that logs OnUse.
    UClass* MakeEquipmentClass();

    // Spawns a character of Class (the native class when null) with the weapon and equipment classes set on
    // a content subclass's defaults, so they are in place before the components are initialised.
    AKestovarCharacterBase* SpawnCharacter(UClass* Weapon, UClass* Equipment,
                                           const FRotator& Rotation = FRotator::ZeroRotator);

    // A player controller with a local player, possessing Character.
    APlayerController* PossessLocally(AKestovarCharacterBase* Character);

    // Gives the weapon actor's mesh the grip point socket.
    static void AddGripPoint(AWeaponBase2* Weapon, const FTransform& GripPoint = KestovarTest::TestGripPoint());

    FTestWorld TestWorld;
};

// The same against a game viewport client of the test's own (without a viewport until a test makes one); the
// engine's viewport client is put back afterwards.
class FKestovarViewportTest : public FKestovarTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    UGameViewportClient* SavedViewport = nullptr;
    UGameViewportClient* ViewportClient = nullptr;
};
