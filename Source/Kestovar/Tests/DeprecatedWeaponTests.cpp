// The older component weapon: its defaults and reflection, the shot test, ammunition and magazine with the
// owner's notification, the end of a cycle, and the bodies of its remote calls, alone and over a dedicated
// server with two clients.
#include "KestovarTestFixture.h"
#include "NetTestHarness.h"

#include "Engine/World.h"
#include "TimerManager.h"
#include "UObject/Package.h"
#include "UObject/UnrealType.h"
#include "WeaponBase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using KestovarTest::EventLog;
using KestovarTest::Joined;

namespace
{

// The casts cut fractions toward zero, which is harmless for the whole angles used here: -15 stays
// "-15". It keeps the expected strings short and free of float formatting.
std::string RotationText(const FRotator& Rotation)
{
    return std::to_string(static_cast<int>(Rotation.Pitch)) + "," + std::to_string(static_cast<int>(Rotation.Yaw)) +
           "," + std::to_string(static_cast<int>(Rotation.Roll));
}

// The world an event ran in, for tests over the network: "Server", "Client0", ...
FNetTestHarness* GHarness = nullptr;

// With a harness set, the entry starts with the machine whose world the object lives in, such as
// "Client0:Weapon.Reload". Without one it is just "Weapon.Reload", so the tests without a network
// need no prefix in their expected strings.
void Log(const UObject* Object, const std::string& Event)
{
    EventLog().push_back((GHarness ? KestovarTest::MachineOf(GHarness, Object) + ":" : std::string()) + Event);
}

// A content weapon component that logs its effect events, and a content character that logs the two events the
// component raises on it.
UClass* MakeComponentClass(UClass* Class)
{
    // Both parameters go into the entry, so one string shows the direction and whose machine it
    // was, for example "Weapon.OnFire_Effects(10,20,0,other)".
    EXPECT_TRUE(ImplementContentFunction(
        Class, TEXT("OnFire_Effects"),
        [](FContentCall& Call)
        {
            Log(Call.GetObject(), "Weapon.OnFire_Effects(" + RotationText(Call.Get<FRotator>(TEXT("Direction"))) + "," +
                                      (Call.Get<bool>(TEXT("bIsOwningClient")) ? "owner" : "other") + ")");
        }));
    // Hands back the class it was given, now with the handler, so that calls can be nested.
    return Class;
}

// The handler is put on the class, not on one character. It therefore also serves a character
// spawned before the call, which SpawnWithComponent relies on.
void ImplementOwnerEvents(UClass* CharacterClass)
{
    EXPECT_TRUE(ImplementContentFunction(CharacterClass, TEXT("OnRep_AmmoCount"),
                                         [](FContentCall& Call)
                                         { Log(Call.GetObject(), "Character.OnRep_AmmoCount"); }));
}

// The name is fixed because the network test adds the component separately on each machine, and
// the same name under the matching character is what lets the copies be paired. It also means one
// such component per owner. Registration ties the new component to the owner's world.
UDEPRECATED_WeaponBase* AddComponent(AActor* Owner, UClass* Class)
{
    UDEPRECATED_WeaponBase* const Component = NewObject<UDEPRECATED_WeaponBase>(Owner, Class, FName(TEXT("OldWeapon")));
    Component->RegisterComponent();
    return Component;
}

// Finds the handle by its reflected name and returns a pointer into the component itself, so a
// timer set through it is the component's own. The result is null if the property is gone or
// renamed, hence the check at the caller.
FTimerHandle* CycleTimerHandleOf(UDEPRECATED_WeaponBase* Component)
{
    const UProperty* const Property =
        UDEPRECATED_WeaponBase::StaticClass()->FindPropertyByName(FName(TEXT("CycleTimerHandle")));
    EXPECT_NE(Property, nullptr);
    return Property ? Property->ContainerPtrToValuePtr<FTimerHandle>(Component) : nullptr;
}

class DeprecatedWeaponTest : public FKestovarTest
{
protected:
    // The native class is abstract and cannot be instantiated, so tests work with a content class
    // derived from it.
    UClass* ComponentClass() { return MakeComponentClass(MakeContentClass(UDEPRECATED_WeaponBase::StaticClass())); }

    // A character of a content class that logs the component's owner events, with the component added.
    UDEPRECATED_WeaponBase* SpawnWithComponent(AKestovarCharacterBase*& OutCharacter)
    {
        // The weapon class gives the character a weapon actor too, whose Reload the component's
        // reload call is expected to reach.
        OutCharacter = SpawnCharacter(MakeWeaponClass(), nullptr);
        ImplementOwnerEvents(OutCharacter->GetClass());
        return AddComponent(OutCharacter, ComponentClass());
    }
};

TEST_F(DeprecatedWeaponTest, ReflectsAsWeaponBaseWithItsDefaultsAndReplicationList)
{
    UPackage* const Package = FindPackage(nullptr, TEXT("/Script/Kestovar"));
    ASSERT_NE(Package, nullptr);
    // Reflection drops both the U and the DEPRECATED_ part of the C++ name. Content therefore
    // finds the class as WeaponBase, and the next lookup proves that the longer name is not
    // registered.
    EXPECT_EQ(FindObject<UClass>(Package, TEXT("WeaponBase")), UDEPRECATED_WeaponBase::StaticClass());
    EXPECT_EQ(FindObject<UClass>(Package, TEXT("DEPRECATED_WeaponBase")), nullptr);
    UClass* const Class = UDEPRECATED_WeaponBase::StaticClass();
    EXPECT_TRUE(Class->HasAllClassFlags(CLASS_Abstract | CLASS_Deprecated | CLASS_NotPlaceable));
    EXPECT_EQ(Class->ClassConfigName.ToString().ToUtf8(), "Engine");

    UEnum* const FireMode = FindObject<UEnum>(Package, TEXT("EWeaponFireMode"));
    ASSERT_NE(FireMode, nullptr);
    const char* const Names[] = {"EWeaponFireMode::SemiAuto", "EWeaponFireMode::FullAuto",
                                 "EWeaponFireMode::ChargeFire"};
    // Looks the names up by number, so reordering the enumerators fails here even if the names
    // stay the same.
    for (int32 Value = 0; Value < 3; ++Value)
    {
        EXPECT_EQ(FireMode->GetNameByValue(Value).ToString().ToUtf8(), Names[Value]);
    }

    // Reads the class default object, which exists even though the class is abstract.
    const UDEPRECATED_WeaponBase* const Defaults = GetDefault<UDEPRECATED_WeaponBase>();
    EXPECT_FALSE(Defaults->bReloading || Defaults->bFiring || Defaults->bCycling || Defaults->bCharging);
    EXPECT_EQ(Defaults->AmmoCount, 0);
    EXPECT_EQ(Defaults->WeaponFireMode, EWeaponFireMode::SemiAuto);
    EXPECT_TRUE(Defaults->PrimaryComponentTick.bCanEverTick);
    EXPECT_TRUE(Defaults->GetIsReplicated());
}

TEST_F(DeprecatedWeaponTest, CanShootNeedsARoundAndNoReloadCycleOrCharge)
{
    struct FCase
    {
        int32 AmmoCount;
        bool bReloading, bCycling, bCharging, bFiring;
        bool bExpected;
    };
    // A shot needs more than zero rounds, which the row with -2 tells apart from merely not zero.
    // Reloading, cycling and charging each forbid it alone, while the last row shows that bFiring
    // has no say.
    const FCase Cases[] = {
        {1, false, false, false, false, true},   {0, false, false, false, false, false},
        {-2, false, false, false, false, false}, {1, true, false, false, false, false},
        {1, false, true, false, false, false},   {1, false, false, true, false, false},
        {5, false, false, false, true, true},
    };
    AKestovarCharacterBase* Character = nullptr;
    UDEPRECATED_WeaponBase* const Weapon = SpawnWithComponent(Character);
    for (const FCase& Case : Cases)
    {
        // One weapon serves all rows, so every input is written each time and nothing carries over
        // from the row before.
        Weapon->AmmoCount = Case.AmmoCount;
        Weapon->bReloading = Case.bReloading;
        Weapon->bCycling = Case.bCycling;
        Weapon->bCharging = Case.bCharging;
        Weapon->bFiring = Case.bFiring;
        EXPECT_EQ(Weapon->CanShoot(), Case.bExpected)
            << Case.AmmoCount << Case.bReloading << Case.bCycling << Case.bCharging << Case.bFiring;
    }
}

TEST_F(DeprecatedWeaponTest, AmmunitionNeverGoesNegativeAndTellsTheOwnerWithoutANetwork)
{
    AKestovarCharacterBase* Character = nullptr;
    UDEPRECATED_WeaponBase* const Weapon = SpawnWithComponent(Character);
    BeginPlay();

    struct FCase
    {
        const char* Action;
        int32 Value;
        int32 Expected;
    };
    // Values below zero become 0, and there is no upper limit: 1000 is kept as it is. Reload
    // replaces the count with ClipSize under the same floor, so 1000 rounds become 30 and a
    // ClipSize of -5 gives 0. The last row goes from 0 to 0 and must still notify the owner, so
    // the event does not depend on a change.
    const FCase Cases[] = {
        {"SetAmmoCount", 12, 12}, {"SetAmmoCount", -1, 0}, {"SetAmmoCount", 1000, 1000},
        {"Reload", 30, 30},       {"Reload", -5, 0},       {"Reload", 0, 0},
    };
    for (const FCase& Case : Cases)
    {
        EventLog().clear();
        // Every row starts in the middle of a reload, so the two branches can show that Reload
        // clears the flag and SetAmmoCount does not.
        Weapon->bReloading = true;
        if (std::string(Case.Action) == "Reload")
        {
            Weapon->ClipSize = Case.Value;
            Weapon->Reload();
            EXPECT_FALSE(Weapon->bReloading) << Case.Value;
        }
        else
        {
            Weapon->SetAmmoCount(Case.Value);
            EXPECT_TRUE(Weapon->bReloading) << "only Reload ends a reload";
        }
        EXPECT_EQ(Weapon->AmmoCount, Case.Expected) << Case.Action << " " << Case.Value;
        EXPECT_EQ(Joined(EventLog()), "Character.OnRep_AmmoCount") << Case.Action << " " << Case.Value;
    }

    // The replication notification raises the owner's event with no test of the net mode.
    EventLog().clear();
    Weapon->OnRep_AmmoCount();
    EXPECT_EQ(Joined(EventLog()), "Character.OnRep_AmmoCount");
}

TEST_F(DeprecatedWeaponTest, FullautoCycleEndsTheCycleAndClearsItsTimerOnly)
{
    AKestovarCharacterBase* Character = nullptr;
    UDEPRECATED_WeaponBase* const Weapon = SpawnWithComponent(Character);
    BeginPlay();
    Weapon->ClipSize = 30;
    Weapon->AmmoCount = 30;
    Weapon->bCycling = true;
    FTimerHandle* const Handle = CycleTimerHandleOf(Weapon);
    ASSERT_NE(Handle, nullptr);
    bool bFired = false;
    // The test puts its own timer into the component's handle. Its callback only sets a flag, so a
    // timer that was not cleared can be seen to fire.
    World()->GetTimerManager().SetTimer(
        *Handle, [&bFired] { bFired = true; }, 0.1f, false);
    ASSERT_TRUE(World()->GetTimerManager().IsTimerActive(*Handle));
    EventLog().clear();

    Weapon->FullautoCycle();
    EXPECT_FALSE(Weapon->bCycling);
    // An invalid handle shows that the timer was cleared through the component's own handle, not
    // just that the flag changed.
    EXPECT_FALSE(Handle->IsValid());
    EXPECT_EQ(Weapon->AmmoCount, 30);
    EXPECT_TRUE(EventLog().empty()) << Joined(EventLog());
    // Lets the world run on, to show that the cleared timer does not fire later.
    TestWorld.Step(20);
    EXPECT_FALSE(bFired);

    // Cycle ends the cycle and leaves timers alone.
    Weapon->bCycling = true;
    World()->GetTimerManager().SetTimer(
        *Handle, [&bFired] { bFired = true; }, 0.1f, false);
    // Same starting state as above, but here the timer must still be active afterwards; that is
    // the whole difference between the two calls.
    Weapon->Cycle();
    EXPECT_FALSE(Weapon->bCycling);
    EXPECT_TRUE(World()->GetTimerManager().IsTimerActive(*Handle));
}

TEST_F(DeprecatedWeaponTest, RemoteCallBodiesRaiseTheirEventsOnThisMachine)
{
    AKestovarCharacterBase* Character = nullptr;
    UDEPRECATED_WeaponBase* const Weapon = SpawnWithComponent(Character);
    BeginPlay();

    // Nobody controls the character: not the owning client, and its control rotation is zero.
    EventLog().clear();
    // Without a network the multicast runs its body here at once, so the log can be read directly
    // after the calls.
    Weapon->Fire_Multicast(FRotator(10.0f, 20.0f, 0.0f));
    Weapon->FinishCharge_Multicast();
    EXPECT_EQ(Joined(EventLog()), "Weapon.OnFire_Effects(10,20,0,other),Weapon.OnFire_Effects(0,0,0,other)");

    // Local possession changes two things for the calls below: the effects are now marked as the
    // owner's, and there is a control rotation to read.
    APlayerController* const Controller = PossessLocally(Character);
    Controller->SetControlRotation(FRotator(-15.0f, 90.0f, 0.0f));
    EventLog().clear();
    Weapon->Fire_Multicast(FRotator(1.0f, 2.0f, 3.0f));
    Weapon->FinishCharge_Multicast();
    // Fire passes on the direction it was given, 1,2,3, and ignores the control rotation.
    // FinishCharge has no argument and takes the owner's control rotation, -15,90,0.
    EXPECT_EQ(Joined(EventLog()), "Weapon.OnFire_Effects(1,2,3,owner),Weapon.OnFire_Effects(-15,90,0,owner)");

    EventLog().clear();
    Weapon->BeginReload_Client();
    Weapon->CallCharacterReload();
    // The first entry comes from BeginReload_Client, which only tells the character. The other two
    // come from CallCharacterReload, which tells the character first and then reloads its weapon
    // actor.
    EXPECT_EQ(Joined(EventLog()), "Character.OnReload,Character.OnReload,Weapon.Reload");
}

TEST_F(DeprecatedWeaponTest, AnOwnerOfAnotherClassIsLeftAlone)
{
    // A plain actor is not the character class the component looks for, so the calls that would
    // reach the owner must pass without any effect.
    AActor* const Owner = TestWorld.Spawn<AActor>();
    ASSERT_NE(Owner, nullptr);
    UDEPRECATED_WeaponBase* const Weapon = AddComponent(Owner, ComponentClass());
    BeginPlay();
    EventLog().clear();
    Weapon->SetAmmoCount(4);
    Weapon->ClipSize = 8;
    Weapon->Reload();
    Weapon->OnRep_AmmoCount();
    Weapon->BeginReload_Client();
    Weapon->CallCharacterReload();
    Weapon->FinishCharge_Multicast();
    // The component's own state still works: 4 is set, then Reload replaces it with the ClipSize
    // of 8. The effects event also still comes, with a zero rotation and not as the owner's.
    EXPECT_EQ(Weapon->AmmoCount, 8);
    EXPECT_EQ(Joined(EventLog()), "Weapon.OnFire_Effects(0,0,0,other)");
}

// Over a dedicated server and two clients --------------------------------------------------------------------

class DeprecatedWeaponNetTest : public FKestovarTest
{
protected:
    UClass* ComponentClass() { return MakeComponentClass(MakeContentClass(UDEPRECATED_WeaponBase::StaticClass())); }

    void SetUp() override
    {
        FKestovarTest::SetUp();
        Session = MakeUnique<FNetTestHarness>(FNetTestHarnessSettings());
        // Set before the session is created, so events logged while the clients join already carry
        // their machine's name.
        GHarness = Session.Get();
        ASSERT_TRUE(Session->Create(FString(TEXT("KestovarYard")), 2)) << Session->LastError.ToUtf8();
    }

    void TearDown() override
    {
        // Cleared before the harness is destroyed, so an event logged during shutdown cannot reach
        // it through this pointer.
        GHarness = nullptr;
        Session.Reset();
        FKestovarTest::TearDown();
    }

    TUniquePtr<FNetTestHarness> Session;
};

TEST_F(DeprecatedWeaponNetTest, ClientsLearnTheAmmunitionByReplicationAndTheOwnerAloneControlsIt)
{
    FNetTestHarness& Net = *Session;
    UClass* const CharacterClass = MakeCharacterClass();
    ImplementOwnerEvents(CharacterClass);
    // These two handlers go through Log as well, so a reload entry tells on which machine it ran.
    ASSERT_TRUE(ImplementContentFunction(CharacterClass, TEXT("OnReload"),
                                         [](FContentCall& Call) { Log(Call.GetObject(), "Character.OnReload"); }));
    UClass* const RifleClass = MakeWeaponClass();
    ASSERT_TRUE(ImplementContentFunction(RifleClass, TEXT("Reload"),
                                         [](FContentCall& Call) { Log(Call.GetObject(), "Weapon.Reload"); }));
    // Must be set before the character is spawned, since the instance takes its weapon class from
    // the defaults.
    ASSERT_TRUE(SetContentDefault(CharacterClass, TEXT("WeaponClass"), TSubclassOf<AWeaponBase2>(RifleClass)));
    UClass* const WeaponComponentClass = ComponentClass();

    APlayerController* const ServerController = Net.ServerControllerOf(0);
    FActorSpawnParameters Params;
    Params.Owner = ServerController;
    AKestovarCharacterBase* const Character = Net.Server().GetWorld()->SpawnActor<AKestovarCharacterBase>(
        CharacterClass, FVector(0.0f, 0.0f, 200.0f), FRotator::ZeroRotator, Params);
    ASSERT_NE(Character, nullptr);
    ServerController->Possess(Character);
    UDEPRECATED_WeaponBase* const Weapon = AddComponent(Character, WeaponComponentClass);

    // Content gives every copy of the character the component; here each client adds it once its copy exists.
    UDEPRECATED_WeaponBase* Copies[2] = {nullptr, nullptr};
    // This wait does work as well as testing: a pass that finds a client's copy ready adds the
    // component to it. Client 1 is looked at only once client 0 is ready.
    ASSERT_TRUE(Net.WaitUntil(
        [&]
        {
            for (int32 Client = 0; Client < 2; ++Client)
            {
                AKestovarCharacterBase* const Copy =
                    Net.Client(Client).FindReplica<AKestovarCharacterBase>(Character, Net.Server());
                // The weapon actor must have arrived because the reload call at the end is passed
                // on to it. Client 0 must also control its copy, or its effects would not count as
                // the owner's.
                if (!Copy || !Copy->GetWeaponActor() || (Client == 0 && !Copy->IsLocallyControlled()))
                {
                    return false;
                }
                // The condition runs many times, so a client that already has its component is
                // passed over.
                if (!Copies[Client])
                {
                    Copies[Client] = AddComponent(Copy, WeaponComponentClass);
                }
            }
            return true;
        }));
    // Lets the traffic of joining and spawning die down before the log is cleared and counted.
    Net.Step(5);

    EventLog().clear();
    Weapon->SetAmmoCount(7);
    ASSERT_TRUE(Net.WaitUntil([&] { return Copies[0]->AmmoCount == 7 && Copies[1]->AmmoCount == 7; }));
    Net.Step(3);
    // The clients may receive the value in either order, so a sorted copy is compared. The steps
    // before it give a second notification time to show up.
    std::vector<std::string> Events = EventLog();
    std::sort(Events.begin(), Events.end());
    EXPECT_EQ(Joined(Events), "Client0:Character.OnRep_AmmoCount,Client1:Character.OnRep_AmmoCount")
        << "a dedicated server raises nothing of its own";

    // Flags travel too, and the clients' shot test follows the server's.
    Weapon->bCycling = true;
    ASSERT_TRUE(Net.WaitUntil([&] { return Copies[0]->bCycling && Copies[1]->bCycling; }));
    // The copy still has its 7 rounds, so the replicated cycling flag alone is what forbids the
    // shot.
    EXPECT_FALSE(Copies[1]->CanShoot());
    // Called on the server only; the clients see the end of the cycle when the cleared flag
    // reaches them.
    Weapon->Cycle();
    ASSERT_TRUE(Net.WaitUntil([&] { return !Copies[0]->bCycling && !Copies[1]->bCycling; }));
    EXPECT_TRUE(Copies[1]->CanShoot());

    // The charge's end runs everywhere with that machine's view of the owner: the owning client's control
    // rotation (which its server copy follows), none on the other player's machine.
    APlayerController* const OwningController =
        Net.Client(0).FindReplica<APlayerController>(ServerController, Net.Server());
    ASSERT_NE(OwningController, nullptr);
    OwningController->SetControlRotation(FRotator(0.0f, 45.0f, 0.0f));
    // The rotation is set on the client and has to travel to the server first. Calling earlier
    // could make the server log its old rotation.
    ASSERT_TRUE(Net.WaitUntil([&] { return ServerController->GetControlRotation().Yaw == 45.0f; }));
    EventLog().clear();
    Weapon->FinishCharge_Multicast();
    ASSERT_TRUE(Net.WaitUntil(
        [&]
        {
            // Searching backwards from position 0 can only match at the start, so this counts
            // entries by clients. The server's own entry is left out, because it must not end the
            // wait before both clients have run the call.
            return std::count_if(EventLog().begin(), EventLog().end(),
                                 [](const std::string& Event) { return Event.rfind("Client", 0) == 0; }) == 2;
        }));
    Events = EventLog();
    std::sort(Events.begin(), Events.end());
    EXPECT_EQ(Joined(Events), "Client0:Weapon.OnFire_Effects(0,45,0,owner),Client1:Weapon.OnFire_Effects(0,0,0,other),"
                              "Server:Weapon.OnFire_Effects(0,45,0,other)");

    // The client calls reach only the owning client.
    EventLog().clear();
    Weapon->CallCharacterReload();
    ASSERT_TRUE(Net.WaitUntil([&] { return EventLog().size() >= 2; }));
    // Two entries are enough to end the wait; the extra steps give a stray one from the other
    // client or the server time to appear.
    Net.Step(5);
    // No sorting here: both entries come from one machine, and the character has to be told before
    // its weapon reloads.
    EXPECT_EQ(Joined(EventLog()), "Client0:Character.OnReload,Client0:Weapon.Reload");
}

} // namespace
