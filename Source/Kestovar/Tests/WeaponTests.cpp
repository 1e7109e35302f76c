/*
 * Exercises the weapon actor on its own, without a character: its components, its ammunition
 * count, the event raised when the count is set and the questions content may override, and
 * finally the equipment component. Weapons spawned after BeginPlay start with a full magazine,
 * while the fill test spawns first so that it can set role and count before play begins. Events
 * are read from the shared EventLog, which the ammunition tests clear just before the step they
 * examine.
 */
#include "KestovarTestFixture.h"

#include "Components/SceneComponent.h"

using KestovarTest::EventLog;
using KestovarTest::Joined;

namespace
{

class WeaponTest : public FKestovarTest
{
protected:
    AWeaponBase2* SpawnWeapon(int32 ClipSize, const char* Name = "Rifle")
    {
        // The magazine size goes into the class, so the spawned weapon already has it when its
        // begin of play copies it into AmmoCount.
        AWeaponBase2* const Weapon = TestWorld.Spawn<AWeaponBase2>(MakeWeaponClass(Name, ClipSize));
        EXPECT_NE(Weapon, nullptr);
        return Weapon;
    }
};

TEST_F(WeaponTest, ConstructionMakesTheRootAndBothMeshes)
{
    AWeaponBase2* const Weapon = SpawnWeapon(30);
    ASSERT_NE(Weapon, nullptr);
    USceneComponent* const Root = Weapon->GetRootComponent();
    ASSERT_NE(Root, nullptr);
    EXPECT_EQ(Root->GetName().ToUtf8(), "DefaultSceneRoot");
    EXPECT_EQ(Root->GetClass(), USceneComponent::StaticClass());

    struct FMeshCase
    {
        const char* SubobjectName;
        USkeletalMeshComponent* Mesh;
        bool bVisible;
        bool bCastShadow;
        bool bCastHiddenShadow;
    };
    // The two meshes share the work: the visible one throws no shadow, the hidden one only a
    // shadow, for which it needs bCastHiddenShadow. FPArmsMesh here names the weapon's own visible
    // mesh, not the character's arms.
    const FMeshCase Cases[] = {
        {"FPArmsMesh", Weapon->GetWeaponMesh(), true, false, false},
        {"ShadowCastingMesh", Weapon->GetShadowCastingMesh(), false, true, true},
    };
    for (const FMeshCase& Case : Cases)
    {
        ASSERT_NE(Case.Mesh, nullptr) << Case.SubobjectName;
        EXPECT_EQ(Case.Mesh->GetName().ToUtf8(), Case.SubobjectName);
        EXPECT_EQ(Case.Mesh->GetAttachParent(), Root) << Case.SubobjectName;
        // Both meshes sit on the root without a socket until a character attaches them elsewhere.
        EXPECT_EQ(Case.Mesh->GetAttachSocketName(), NAME_None) << Case.SubobjectName;
        EXPECT_EQ(Case.Mesh->bVisible, Case.bVisible) << Case.SubobjectName;
        EXPECT_EQ(Case.Mesh->CastShadow, Case.bCastShadow) << Case.SubobjectName;
        EXPECT_EQ(Case.Mesh->bCastHiddenShadow, Case.bCastHiddenShadow) << Case.SubobjectName;
    }
    EXPECT_TRUE(Weapon->PrimaryActorTick.bCanEverTick);
    EXPECT_TRUE(Weapon->GetIsReplicated());
}

TEST_F(WeaponTest, HidingTheShadowMeshLeavesItsChildrenVisible)
{
    AWeaponBase2* const Weapon = SpawnWeapon(30);
    ASSERT_NE(Weapon, nullptr);
    USceneComponent* const Child = NewObject<USceneComponent>(Weapon);
    Child->SetupAttachment(Weapon->GetShadowCastingMesh());
    Child->RegisterComponent();
    // The second argument keeps the change from spreading to attached components; with true the
    // child would be hidden too.
    Weapon->GetShadowCastingMesh()->SetVisibility(false, false);
    EXPECT_TRUE(Child->bVisible);
}

// Value is what SetAmmoCount receives; the three fields after it are the stored count and the
// native answers that follow from it.
struct FAmmoCase
{
    const char* Name;
    int32 ClipSize;
    int32 Value;
    int32 ExpectedAmmo;
    bool bCanReload;
    bool bCanShoot;
};

TEST_F(WeaponTest, SetAmmoCountClampsBelowAndAnswersTheNativeDefaults)
{
    // With a magazine of 30, a value of -3 is stored as 0, which allows a reload but no shot,
    // while 40 is kept and allows a shot but no reload. With a magazine of 0 and no rounds both
    // answers are false, because 0 is not less than 0.
    const FAmmoCase Cases[] = {
        {"negative stores 0", 30, -3, 0, true, false},     {"above the magazine stays", 30, 40, 40, false, true},
        {"full magazine", 30, 30, 30, false, true},        {"one short", 30, 29, 29, true, true},
        {"empty with no magazine", 0, 0, 0, false, false}, {"one round", 30, 1, 1, true, true},
    };
    BeginPlay();
    for (const FAmmoCase& Case : Cases)
    {
        AWeaponBase2* const Weapon = SpawnWeapon(Case.ClipSize);
        ASSERT_NE(Weapon, nullptr);
        // Leaves only what SetAmmoCount raises, so the comparison below also proves that the event
        // comes exactly once.
        EventLog().clear();
        Weapon->SetAmmoCount(Case.Value);
        EXPECT_EQ(Weapon->AmmoCount, Case.ExpectedAmmo) << Case.Name;
        EXPECT_EQ(Joined(EventLog()), "Weapon.K2_OnAmmoCountSet(" + std::to_string(Case.ExpectedAmmo) + ")")
            << Case.Name;
        EXPECT_EQ(Weapon->CanReload(), Case.bCanReload) << Case.Name;
        EXPECT_EQ(Weapon->CanShoot(), Case.bCanShoot) << Case.Name;
    }
}

// SetAmmoCount does not compare with the old count. The weapon already holds 30 from its begin of
// play, so both calls store 30 again and both must raise the event.
TEST_F(WeaponTest, SettingTheSameCountRaisesTheEventAgain)
{
    BeginPlay();
    AWeaponBase2* const Weapon = SpawnWeapon(30);
    ASSERT_NE(Weapon, nullptr);
    EventLog().clear();
    Weapon->SetAmmoCount(Weapon->AmmoCount);
    Weapon->SetAmmoCount(Weapon->AmmoCount);
    EXPECT_EQ(Joined(EventLog()), "Weapon.K2_OnAmmoCountSet(30),Weapon.K2_OnAmmoCountSet(30)");
}

TEST_F(WeaponTest, ContentOverridesOfTheNativeEventsWin)
{
    BeginPlay();
    UClass* const Class = MakeWeaponClass("Rifle", 30);
    // With 30 rounds the native answer would be true, so a false result can only come from this
    // override.
    ASSERT_TRUE(ImplementContentFunction(Class, TEXT("CanShoot"), [](FContentCall& Call) { Call.SetReturn(false); }));
    AWeaponBase2* const Weapon = TestWorld.Spawn<AWeaponBase2>(Class);
    ASSERT_NE(Weapon, nullptr);
    EXPECT_EQ(Weapon->AmmoCount, 30);
    EXPECT_FALSE(Weapon->CanShoot());
    // CanReload has no override here and falls back to the native test, where 30 < 30 is false.
    EXPECT_FALSE(Weapon->CanReload()) << "the native default, as content leaves it";
}

struct FFillCase
{
    const char* Name;
    ENetRole Role;
    int32 ClipSize;
    int32 AmmoBeforePlay;
    int32 ExpectedAmmo;
};

// The fill copies the magazine size as it is, so -4 stays -4, unlike SetAmmoCount, which stores 0
// for a negative value. Without authority the count is left alone, whether it is 7 or 0.
TEST_F(WeaponTest, BeginPlayFillsTheMagazineOnlyWithAuthority)
{
    const FFillCase Cases[] = {
        {"authority fills", ROLE_Authority, 30, 0, 30},
        {"no magazine", ROLE_Authority, 0, 0, 0},
        {"negative magazine copied", ROLE_Authority, -4, 0, -4},
        {"a replica keeps the replicated count", ROLE_SimulatedProxy, 30, 7, 7},
        {"a replica keeps an empty count", ROLE_SimulatedProxy, 30, 0, 0},
    };
    // All weapons are spawned before the single BeginPlay; each index here matches the same index
    // in Cases.
    TArray<AWeaponBase2*> Weapons;
    for (const FFillCase& Case : Cases)
    {
        AWeaponBase2* const Weapon = SpawnWeapon(Case.ClipSize);
        ASSERT_NE(Weapon, nullptr);
        // What replication would have brought before the replica's begin of play.
        Weapon->AmmoCount = Case.AmmoBeforePlay;
        // The role has to be set before play begins, because the begin of play asks for authority
        // once and decides on the fill.
        Weapon->SetRole(Case.Role);
        Weapons.Add(Weapon);
    }
    EventLog().clear();
    BeginPlay();
    for (int32 Index = 0; Index < Weapons.Num(); ++Index)
    {
        EXPECT_EQ(Weapons[Index]->AmmoCount, Cases[Index].ExpectedAmmo) << Cases[Index].Name;
    }
    // The fill writes AmmoCount directly and bypasses SetAmmoCount, so content hears nothing of
    // it.
    EXPECT_TRUE(EventLog().empty()) << "the fill raises no event: " << Joined(EventLog());
}

TEST_F(WeaponTest, AmmoNotificationRaisesTheEventWithTheStoredValue)
{
    BeginPlay();
    AWeaponBase2* const Weapon = SpawnWeapon(30);
    ASSERT_NE(Weapon, nullptr);
    EventLog().clear();
    // Written directly, as replication does, so that the only event in the log comes from the
    // notification.
    Weapon->AmmoCount = 12;
    Weapon->OnRep_AmmoCount();
    EXPECT_EQ(Joined(EventLog()), "Weapon.K2_OnAmmoCountSet(12)");
}

TEST_F(WeaponTest, WeaponNameWithoutContentIsEmpty)
{
    BeginPlay();
    AWeaponBase2* const Weapon = SpawnWeapon(30, "");
    ASSERT_NE(Weapon, nullptr);
    EXPECT_TRUE(Weapon->GetWeaponName().IsEmpty());
    // The named weapon rules out a GetWeaponName that is empty in every case.
    AWeaponBase2* const Named = SpawnWeapon(30, "Rifle");
    ASSERT_NE(Named, nullptr);
    EXPECT_EQ(Named->GetWeaponName().ToUtf8(), "Rifle");
}

TEST_F(WeaponTest, EquipmentTicksAndUsesOnlyThroughContent)
{
    UClass* const Class = MakeEquipmentClass();
    // The component is created without an actor or a world, which is enough for reading its
    // defaults and calling its event.
    UEquipmentBase* const Equipment = NewObject<UEquipmentBase>(GetTransientPackage(), Class);
    ASSERT_NE(Equipment, nullptr);
    EXPECT_TRUE(Equipment->PrimaryComponentTick.bCanEverTick);
    EXPECT_FALSE(Equipment->GetIsReplicated());
    Equipment->OnUse();
    Equipment->OnUse();
    // The log is not cleared in this test, which therefore relies on finding it empty at the
    // start.
    EXPECT_EQ(Joined(EventLog()), "Equipment.OnUse,Equipment.OnUse");
}

} // namespace
