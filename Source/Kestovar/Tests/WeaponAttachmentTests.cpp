/*
 * Checks where a character's weapon hangs: on which component, at which named socket and at which
 * offset from it. SpawnArmed builds a character with a weapon and starts play; a test then changes
 * the role, the grip point or the controller, lets a frame pass or calls the placement itself, and
 * ExpectAttached compares the result. In a locally controlled view the weapon mesh goes to the
 * arms with the offset stored in WeaponGripOffset, in other views to the body with the inverse of
 * the current grip point. The order of spawn, grip point, possession and begin of play therefore
 * matters throughout.
 */
#include "KestovarTestFixture.h"

using KestovarTest::TestGripPoint;

namespace
{

class WeaponAttachmentTest : public FKestovarTest
{
protected:
    // A character carrying a weapon named Name whose mesh has the grip point before play begins.
    AKestovarCharacterBase* SpawnArmed(const char* Name, bool bLocallyControlled)
    {
        AKestovarCharacterBase* const Character = SpawnCharacter(MakeWeaponClass(Name), nullptr);
        if (!Character || !Character->GetWeaponActor())
        {
            // The ASSERT macros return without a value and cannot be used in a function that
            // returns a pointer, so the failure is recorded here and each caller asserts on the
            // null result.
            ADD_FAILURE() << "no weapon actor";
            return nullptr;
        }
        // Must come before BeginPlay, where the grip offset is taken; a grip point added later
        // would not reach the locally controlled view.
        AddGripPoint(Character->GetWeaponActor());
        if (bLocallyControlled)
        {
            PossessLocally(Character);
        }
        BeginPlay();
        return Character;
    }

    static void ExpectAttached(USkeletalMeshComponent* Mesh, USceneComponent* Parent, const char* Socket,
                               const FTransform& Relative, const char* What)
    {
        // A null mesh ends only this helper; the calling test goes on with its next statement.
        ASSERT_NE(Mesh, nullptr) << What;
        EXPECT_EQ(Mesh->GetAttachParent(), Parent) << What;
        EXPECT_EQ(Mesh->GetAttachSocketName().ToString().ToUtf8(), Socket) << What;
        // The tolerance applies to rotation, translation and scale, and absorbs the rounding of
        // inverting the grip transform.
        EXPECT_TRUE(Mesh->GetRelativeTransform().Equals(Relative, 1e-3f)) << What;
    }
};

// One view of the weapon: local control and net role go in, the weapon mesh's parent and the
// socket name come out.
struct FPlacementCase
{
    const char* Name;
    const char* WeaponName;
    bool bLocallyControlled;
    ENetRole Role;
    // Concerns the weapon mesh alone; the shadow mesh is expected on the body in every case.
    bool bOnArms;
    const char* Socket;
};

// The socket name is the weapon's name plus a suffix: _FP_2_GripPoint for local control with
// authority, _FP_GripPoint for local control as autonomous proxy, _TP_GripPoint without local
// control. An empty name leaves the bare suffix, and the weapon is still attached.
TEST_F(WeaponAttachmentTest, PlacesBothMeshesOnTheSocketOfThisMachinesView)
{
    const FPlacementCase Cases[] = {
        {"player of a standalone game", "Rifle", true, ROLE_Authority, true, "Rifle_FP_2_GripPoint"},
        {"owning client's own view", "Rifle", true, ROLE_AutonomousProxy, true, "Rifle_FP_GripPoint"},
        {"not locally controlled", "Rifle", false, ROLE_Authority, false, "Rifle_TP_GripPoint"},
        {"empty name, local", "", true, ROLE_Authority, true, "_FP_2_GripPoint"},
        {"empty name, owning client", "", true, ROLE_AutonomousProxy, true, "_FP_GripPoint"},
        {"empty name, other view", "", false, ROLE_Authority, false, "_TP_GripPoint"},
    };
    // For the grip point to land on the socket, the mesh has to be shifted by the inverse of the
    // grip point's transform: a grip 40 units along X puts the mesh at -40.
    const FTransform GripInverse = TestGripPoint().Inverse();
    for (const FPlacementCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        TestWorld.Create(NM_Standalone);
        AKestovarCharacterBase* const Character = SpawnArmed(Case.WeaponName, Case.bLocallyControlled);
        // Ends the whole test, so the remaining cases do not run after a failed spawn.
        ASSERT_NE(Character, nullptr);
        // The owning client's role, which only the net role decides here.
        Character->SetRole(Case.Role);
        // Runs the body of the remote call directly, after the role is set, because the begin of
        // play in SpawnArmed came before the role change.
        Character->PositionWeapon_Implementation();

        AWeaponBase2* const Weapon = Character->GetWeaponActor();
        USceneComponent* const Target = Case.bOnArms ? static_cast<USceneComponent*>(Character->FPArmsMesh)
                                                     : static_cast<USceneComponent*>(Character->GetMesh());
        ExpectAttached(Weapon->GetWeaponMesh(), Target, Case.Socket, GripInverse, "weapon mesh");
        // The shadow mesh shares the weapon mesh's socket name but hangs on the body even when the
        // weapon mesh is on the arms.
        ExpectAttached(Weapon->GetShadowCastingMesh(), Character->GetMesh(), Case.Socket, GripInverse, "shadow mesh");
    }
}

// Both the parent and the socket are made wrong, so a frame that restored only one of them would
// fail the check.
TEST_F(WeaponAttachmentTest, EveryFrameReattachesThroughTheMulticast)
{
    AKestovarCharacterBase* const Character = SpawnArmed("Rifle", true);
    ASSERT_NE(Character, nullptr);
    AWeaponBase2* const Weapon = Character->GetWeaponActor();
    // Moved away by hand; the next frame puts it back.
    Weapon->GetWeaponMesh()->AttachToComponent(Character->GetMesh(), FAttachmentTransformRules::KeepRelativeTransform,
                                               FName(TEXT("Elsewhere")));
    TestWorld.Step();
    ExpectAttached(Weapon->GetWeaponMesh(), Character->FPArmsMesh, "Rifle_FP_2_GripPoint", TestGripPoint().Inverse(),
                   "weapon mesh");
}

// The stored offset is checked first, then its use after the grip point has changed.
TEST_F(WeaponAttachmentTest, GripOffsetIsTakenOnceAtTheBeginOfPlay)
{
    AKestovarCharacterBase* const Character = SpawnArmed("Rifle", true);
    ASSERT_NE(Character, nullptr);
    EXPECT_TRUE(Character->WeaponGripOffset.Equals(TestGripPoint().Inverse(), 1e-4f));

    // The grip point moves later: the locally controlled view keeps the offset of the begin of play.
    const FTransform Moved(FVector(40.0f, 0.0f, 0.0f));
    AddGripPoint(Character->GetWeaponActor(), Moved);
    // A placement that read the grip point afresh would now put the mesh at -40 on X; the expected
    // value is still the inverse of the first grip point.
    TestWorld.Step();
    ExpectAttached(Character->GetWeaponActor()->GetWeaponMesh(), Character->FPArmsMesh, "Rifle_FP_2_GripPoint",
                   TestGripPoint().Inverse(), "weapon mesh");
}

// Counterpart of the previous test without local control: the grip point at 40 on X must show up
// as -40 after one frame, not as the offset from the begin of play.
TEST_F(WeaponAttachmentTest, OtherViewsUseTheCurrentGripPoint)
{
    AKestovarCharacterBase* const Character = SpawnArmed("Rifle", false);
    ASSERT_NE(Character, nullptr);
    const FTransform Moved(FVector(40.0f, 0.0f, 0.0f));
    AddGripPoint(Character->GetWeaponActor(), Moved);
    TestWorld.Step();
    ExpectAttached(Character->GetWeaponActor()->GetWeaponMesh(), Character->GetMesh(), "Rifle_TP_GripPoint",
                   Moved.Inverse(), "weapon mesh");
}

TEST_F(WeaponAttachmentTest, LosingLocalControlMovesTheWeaponToTheBodyAtTheNextFrame)
{
    AKestovarCharacterBase* const Character = SpawnArmed("Rifle", true);
    ASSERT_NE(Character, nullptr);
    const FTransform Moved(FVector(0.0f, 25.0f, 0.0f));
    // Moved before the first check, so that one run shows both rules: the stored offset while
    // controlled, then the inverse of this grip point, -25 on Y, once the controller is gone.
    AddGripPoint(Character->GetWeaponActor(), Moved);
    TestWorld.Step();
    ExpectAttached(Character->GetWeaponActor()->GetWeaponMesh(), Character->FPArmsMesh, "Rifle_FP_2_GripPoint",
                   TestGripPoint().Inverse(), "while controlled");

    ASSERT_NE(Character->GetController(), nullptr);
    Character->GetController()->UnPossess();
    TestWorld.Step();
    ExpectAttached(Character->GetWeaponActor()->GetWeaponMesh(), Character->GetMesh(), "Rifle_TP_GripPoint",
                   Moved.Inverse(), "after the controller left");
}

// Possession is local because the arms are the parent used in that view; an attachment made by
// mistake would show up among their children.
TEST_F(WeaponAttachmentTest, WithoutAWeaponNothingIsAttachedAndTheOffsetStays)
{
    AKestovarCharacterBase* const Character = SpawnCharacter(nullptr, nullptr);
    ASSERT_NE(Character, nullptr);
    PossessLocally(Character);
    BeginPlay();
    TestWorld.Step();
    EXPECT_TRUE(Character->WeaponGripOffset.Equals(FTransform::Identity));
    EXPECT_EQ(Character->FPArmsMesh->GetAttachChildren().Num(), 0);
}

TEST_F(WeaponAttachmentTest, ChildActorOfAnotherClassCountsAsNoWeapon)
{
    AKestovarCharacterBase* const Character = SpawnCharacter(nullptr, nullptr);
    ASSERT_NE(Character, nullptr);
    Character->Weapon->SetChildActorClass(MakeContentClass(AActor::StaticClass()));
    Character->Weapon->CreateChildActor();
    // Shows that a child actor does exist, so the null from GetWeaponActor below is due to its
    // class and not to its absence.
    ASSERT_NE(Character->Weapon->GetChildActor(), nullptr);
    PossessLocally(Character);
    BeginPlay();
    TestWorld.Step();
    EXPECT_EQ(Character->GetWeaponActor(), nullptr);
    EXPECT_TRUE(Character->WeaponGripOffset.Equals(FTransform::Identity));
    EXPECT_EQ(Character->FPArmsMesh->GetAttachChildren().Num(), 0);
}

// A weapon that arrives after the begin of play (as by replication on a client) is still held by its grip
// point, taken once, at the first placement that finds it.
TEST_F(WeaponAttachmentTest, LateWeaponTakesItsGripOffsetAtTheFirstPlacement)
{
    AKestovarCharacterBase* const Character = SpawnCharacter(nullptr, nullptr);
    ASSERT_NE(Character, nullptr);
    PossessLocally(Character);
    BeginPlay();
    // A frame without a weapon must not use up the single taking of the offset, which stays at
    // identity until a weapon is found.
    TestWorld.Step();
    EXPECT_TRUE(Character->WeaponGripOffset.Equals(FTransform::Identity));

    Character->Weapon->SetChildActorClass(MakeWeaponClass("Rifle"));
    Character->Weapon->CreateChildActor();
    AWeaponBase2* const Weapon = Character->GetWeaponActor();
    ASSERT_NE(Weapon, nullptr);
    // Added before the next frame, since the first placement that finds the weapon takes the
    // offset from whatever grip point is there.
    AddGripPoint(Weapon);
    TestWorld.Step();
    EXPECT_TRUE(Character->WeaponGripOffset.Equals(TestGripPoint().Inverse(), 1e-4f));
    ExpectAttached(Weapon->GetWeaponMesh(), Character->FPArmsMesh, "Rifle_FP_2_GripPoint", TestGripPoint().Inverse(),
                   "weapon mesh");

    // Taken once: a later move of the grip point does not reach the locally controlled view.
    AddGripPoint(Weapon, FTransform(FVector(40.0f, 0.0f, 0.0f)));
    TestWorld.Step();
    EXPECT_TRUE(Character->WeaponGripOffset.Equals(TestGripPoint().Inverse(), 1e-4f));
}

} // namespace
