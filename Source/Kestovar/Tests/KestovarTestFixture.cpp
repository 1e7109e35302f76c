/*
 * Builds the world, content classes and actors that the game module's tests run against, and keeps
 * one shared list of the content events raised. The class makers derive a uniquely named class and
 * attach handlers that append to that list, and the spawn helpers put characters and controllers
 * into the test world. SetUp must run before anything is spawned, since it creates that world and
 * empties the list. The viewport fixture wraps the same set-up and tear-down around a swap of the
 * engine's viewport client.
 */
#include "KestovarTestFixture.h"

#include "Engine/Engine.h"
#include "NetTestHarness.h"

#include <cctype>

namespace KestovarTest
{

std::vector<std::string>& EventLog()
{
    static std::vector<std::string> Events;
    return Events;
}

std::string Joined(const std::vector<std::string>& Events)
{
    std::string Result;
    for (const std::string& Event : Events)
    {
        Result += (Result.empty() ? "" : ",") + Event;
    }
    return Result;
}

FTransform TestGripPoint()
{
    return FTransform(FRotator(0.0f, 90.0f, 0.0f), FVector(12.0f, -3.0f, 5.0f), FVector(1.0f, 1.0f, 1.0f));
}

UClass* MakeContentClass(UClass* Parent)
{
    // Never reset, so classes made by one test, or by a repeat of it in the same process, get
    // different names.
    static int32 ClassCount = 0;
    // GoogleTest has no current test info outside a running test, so this may be called from a
    // test or its SetUp but not from static initialisation.
    const std::string Test = testing::UnitTest::GetInstance()->current_test_info()->name();
    std::string Name;
    for (char Char : Test + "_" + std::to_string(++ClassCount))
    {
        // A parameterised test's name contains a slash, which would split the path:
        // "Named/Midnight" with count 3 becomes "Named_Midnight_3". The cast is needed because
        // isalnum is undefined for negative char values.
        Name += std::isalnum(static_cast<unsigned char>(Char)) ? Char : '_';
    }
    const std::string Path = "/Game/KestovarTests/BP_" + Name + ".BP_" + Name + "_C";
    UClass* const Class = CreateContentClass(*FString::FromUtf8(Path), Parent);
    EXPECT_NE(Class, nullptr) << Path;
    return Class;
}

std::string MachineOf(FNetTestHarness* Harness, const UObject* Object)
{
    const UWorld* const World = Object ? Object->GetWorld() : nullptr;
    if (!Harness || !World)
    {
        return "Unknown";
    }
    if (World == Harness->Server().GetWorld())
    {
        return "Server";
    }
    for (int32 Index = 0; Index < Harness->NumClients(); ++Index)
    {
        if (World == Harness->Client(Index).GetWorld())
        {
            return "Client" + std::to_string(Index);
        }
    }
    return "Unknown";
}

namespace
{
void Log(const std::string& Event)
{
    EventLog().push_back(Event);
}
} // namespace

} // namespace KestovarTest

using KestovarTest::Log;

void FKestovarTest::SetUp()
{
    ProcessNewlyLoadedUObjects();
    KestovarTest::EventLog().clear();
    TestWorld.Create(NM_Standalone);
}

void FKestovarTest::TearDown()
{
    // Destroyed before the list is cleared, so events raised while the world goes down do not stay
    // behind.
    TestWorld.Destroy();
    KestovarTest::EventLog().clear();
}

UClass* FKestovarTest::MakeCharacterClass()
{
    UClass* const Class = MakeContentClass(AKestovarCharacterBase::StaticClass());
    EXPECT_TRUE(ImplementContentFunction(Class, TEXT("OnFire_Pressed"),
                                         [](FContentCall& Call)
                                         {
                                             Log("Character.OnFire_Pressed");
                                             Call.SetReturn(true);
                                         }));
    EXPECT_TRUE(ImplementContentFunction(Class, TEXT("OnFire_Released"),
                                         [](FContentCall&) { Log("Character.OnFire_Released"); }));
    EXPECT_TRUE(ImplementContentFunction(Class, TEXT("OnReload"),
                                         [](FContentCall& Call)
                                         {
                                             Log("Character.OnReload");
                                             // Goes on to the native reload after logging, whereas
                                             // the fire handlers above leave the native default
                                             // out.
                                             Call.CallNativeDefault();
                                         }));
    EXPECT_TRUE(ImplementContentFunction(
        Class, TEXT("K2_OnHealthSet"),
        [](FContentCall& Call) {
            // The cast drops the fraction, so a health of 99.5 is logged as 99.
            Log("Character.K2_OnHealthSet(" + std::to_string(static_cast<int>(Call.Get<float>(TEXT("Value")))) + ")");
        }));
    return Class;
}

UClass* FKestovarTest::MakeWeaponClass(const char* Name, int32 ClipSize)
{
    UClass* const Class = MakeContentClass(AWeaponBase2::StaticClass());
    EXPECT_TRUE(SetContentDefault(Class, TEXT("ClipSize"), ClipSize));
    if (Name && Name[0] != '\0')
    {
        const FString WeaponName = FString::FromUtf8(Name);
        // WeaponName is captured by copy because the handler lives on with the class after this
        // call has returned.
        EXPECT_TRUE(ImplementContentFunction(Class, TEXT("GetWeaponName"),
                                             [WeaponName](FContentCall& Call) { Call.SetReturn(WeaponName); }));
    }
    EXPECT_TRUE(
        ImplementContentFunction(Class, TEXT("OnFirePressed"), [](FContentCall&) { Log("Weapon.OnFirePressed"); }));
    EXPECT_TRUE(
        ImplementContentFunction(Class, TEXT("OnFireReleased"), [](FContentCall&) { Log("Weapon.OnFireReleased"); }));
    EXPECT_TRUE(ImplementContentFunction(Class, TEXT("Reload"), [](FContentCall&) { Log("Weapon.Reload"); }));
    EXPECT_TRUE(ImplementContentFunction(
        Class, TEXT("K2_OnAmmoCountSet"),
        [](FContentCall& Call)
        { Log("Weapon.K2_OnAmmoCountSet(" + std::to_string(Call.Get<int32>(TEXT("Value"))) + ")"); }));
    return Class;
}

UClass* FKestovarTest::MakeEquipmentClass()
{
    UClass* const Class = MakeContentClass(UEquipmentBase::StaticClass());
    EXPECT_TRUE(ImplementContentFunction(Class, TEXT("OnUse"), [](FContentCall&) { Log("Equipment.OnUse"); }));
    return Class;
}

AKestovarCharacterBase* FKestovarTest::SpawnCharacter(UClass* Weapon, UClass* Equipment, const FRotator& Rotation)
{
    // A fresh class per call keeps these defaults away from characters spawned by other calls.
    UClass* const Class = MakeCharacterClass();
    EXPECT_TRUE(SetContentDefault(Class, TEXT("WeaponClass"), TSubclassOf<AWeaponBase2>(Weapon)));
    EXPECT_TRUE(SetContentDefault(Class, TEXT("EquipmentClass"), TSubclassOf<UEquipmentBase>(Equipment)));
    AKestovarCharacterBase* const Character =
        TestWorld.Spawn<AKestovarCharacterBase>(Class, FVector(0.0f, 0.0f, 200.0f), Rotation);
    // ASSERT_NE needs a function returning void, so this records the failure and the caller may
    // still receive null.
    EXPECT_NE(Character, nullptr);
    return Character;
}

APlayerController* FKestovarTest::PossessLocally(AKestovarCharacterBase* Character)
{
    APlayerController* const Controller = TestWorld.Spawn<APlayerController>();
    EXPECT_NE(Controller, nullptr);
    if (Controller)
    {
        // The player is attached first, so the controller already counts as local when it takes
        // the pawn.
        Controller->SetPlayer(NewObject<ULocalPlayer>());
        Controller->Possess(Character);
    }
    return Controller;
}

void FKestovarTest::AddGripPoint(AWeaponBase2* Weapon, const FTransform& GripPoint)
{
    ASSERT_NE(Weapon, nullptr);
    Weapon->GetWeaponMesh()->AddSocket(FName(TEXT("GripPoint")), GripPoint);
}

void FKestovarViewportTest::SetUp()
{
    FKestovarTest::SetUp();
    // On failure the rest is skipped, but TearDown still runs; its null checks cover that case.
    ASSERT_NE(GEngine, nullptr);
    SavedViewport = GEngine->GameViewport;
    ViewportClient = NewObject<UGameViewportClient>(GEngine);
    GEngine->GameViewport = ViewportClient;
}

void FKestovarViewportTest::TearDown()
{
    if (ViewportClient)
    {
        ViewportClient->DestroyHeadlessViewport();
    }
    if (GEngine)
    {
        GEngine->GameViewport = SavedViewport;
    }
    FKestovarTest::TearDown();
}
