/*
 * Checks where scene components end up when they are attached, detached, moved or given a new
 * mesh, and how visibility passes to children. Each test spawns an actor whose Holder component
 * starts out attached to its Mesh, changes the attachment or a transform, and compares world or
 * relative positions with values worked out by hand. ExpectNear does those comparisons with a
 * small tolerance, since composed rotations leave rounding errors. Sockets come either from the
 * mesh component itself or from a mesh asset set on it.
 */
#include "World/WorldFixture.h"
#include "WorldTestTypes.h"

#include "Engine/SkeletalMesh.h"

namespace
{
class AttachmentTest : public FWorldFixture
{
protected:
    AAttachmentTestActor* SpawnAt(const FVector& Location, const FRotator& Rotation = FRotator::ZeroRotator)
    {
        return TestWorld.Spawn<AAttachmentTestActor>(AAttachmentTestActor::StaticClass(), Location, Rotation);
    }

    // Passes when the vectors agree within 0.001; What names the check in the failure text, which
    // matters where several run in one loop.
    static void ExpectNear(const FVector& Actual, const FVector& Expected, const char* What)
    {
        EXPECT_TRUE(Actual.Equals(Expected, 1e-3f))
            << What << ": " << Actual.ToString().ToUtf8() << " instead of " << Expected.ToString().ToUtf8();
    }
};

TEST_F(AttachmentTest, ComponentAtASocketEndsWhereTheTransformsSay)
{
    // Actor at (100, 0, 0) facing +Y; its mesh has a socket 10 forward and 5 up, turned 90 degrees in yaw.
    AAttachmentTestActor* const Actor = SpawnAt(FVector(100.0f, 0.0f, 0.0f), FRotator(0.0f, 90.0f, 0.0f));
    Actor->Mesh->AddSocket(FName(TEXT("Grip")), FTransform(FRotator(0.0f, 90.0f, 0.0f), FVector(10.0f, 0.0f, 5.0f)));
    // Set before attaching, because KeepRelativeTransform reuses this offset against the new
    // parent. The socket faces yaw 90 + 90 = 180, so one unit forward takes X from 100 to 99.
    Actor->Holder->SetRelativeTransform(FTransform(FVector(1.0f, 0.0f, 0.0f)));
    ASSERT_TRUE(Actor->Holder->AttachToComponent(Actor->Mesh, FAttachmentTransformRules::KeepRelativeTransform,
                                                 FName(TEXT("Grip"))));

    // Socket in the world: (100,0,0) + yaw 90 of (10,0,5) = (100,10,5), facing yaw 180; one forward from there.
    ExpectNear(Actor->Mesh->GetSocketLocation(FName(TEXT("Grip"))), FVector(100.0f, 10.0f, 5.0f), "socket");
    ExpectNear(Actor->Holder->GetComponentLocation(), FVector(99.0f, 10.0f, 5.0f), "holder");
    ExpectNear(Actor->Holder->GetForwardVector(), FVector(-1.0f, 0.0f, 0.0f), "holder forward");
    EXPECT_EQ(Actor->Holder->GetAttachParent(), Actor->Mesh);
    EXPECT_EQ(Actor->Holder->GetAttachSocketName(), FName(TEXT("Grip")));
    EXPECT_TRUE(Actor->Mesh->GetAttachChildren().Contains(Actor->Holder));
}

struct FSocketSpaceCase
{
    const char* Name;
    ERelativeTransformSpace Space;
    // The translation alone; rotation and scale of the socket are not compared.
    FVector Expected;
};

TEST_F(AttachmentTest, SocketTransformInEachSpace)
{
    AAttachmentTestActor* const Actor = SpawnAt(FVector(0.0f, 0.0f, 50.0f));
    // The scale is what separates the spaces. The socket offset of 3 stays 3 in component space,
    // and becomes 3 * 2 = 6 in the world, raised by the actor's 50. Relative to the actor it is 3
    // again, because the actor's transform carries the same scale.
    Actor->Mesh->SetRelativeScale3D(FVector(2.0f, 2.0f, 2.0f));
    USkeletalMesh* const Asset = NewObject<USkeletalMesh>();
    Asset->AddSocket(FName(TEXT("Muzzle")), FTransform(FVector(3.0f, 0.0f, 0.0f)));
    Actor->Mesh->SetSkeletalMesh(Asset);

    const FSocketSpaceCase Cases[] = {
        {"Component", RTS_Component, FVector(3.0f, 0.0f, 0.0f)},
        {"World", RTS_World, FVector(6.0f, 0.0f, 50.0f)},
        {"Actor", RTS_Actor, FVector(3.0f, 0.0f, 0.0f)},
    };
    for (const FSocketSpaceCase& Case : Cases)
    {
        ExpectNear(Actor->Mesh->GetSocketTransform(FName(TEXT("Muzzle")), Case.Space).GetTranslation(), Case.Expected,
                   Case.Name);
    }
    EXPECT_TRUE(Actor->Mesh->DoesSocketExist(FName(TEXT("Muzzle"))));
}

TEST_F(AttachmentTest, MissingSocketReadsAsTheComponentItself)
{
    AAttachmentTestActor* const Actor = SpawnAt(FVector(10.0f, 20.0f, 30.0f));
    // A name without a socket is not an error: it gives identity in component space and the
    // component's own transform in the world, just as the empty name does.
    const FName Missing(TEXT("NoSuchSocket"));
    EXPECT_FALSE(Actor->Mesh->DoesSocketExist(Missing));
    EXPECT_TRUE(Actor->Mesh->GetSocketTransform(Missing, RTS_Component).Equals(FTransform::Identity));
    EXPECT_TRUE(Actor->Mesh->GetSocketTransform(Missing, RTS_World).Equals(Actor->Mesh->GetComponentTransform()));
    EXPECT_TRUE(Actor->Mesh->GetSocketTransform(FName(), RTS_World).Equals(Actor->Mesh->GetComponentTransform()));

    // With a zero offset the holder must land exactly on the attachment point, which for an
    // unknown socket is the mesh's origin.
    Actor->Holder->SetRelativeLocation(FVector::ZeroVector);
    ASSERT_TRUE(
        Actor->Holder->AttachToComponent(Actor->Mesh, FAttachmentTransformRules::KeepRelativeTransform, Missing));
    ExpectNear(Actor->Holder->GetComponentLocation(), FVector(10.0f, 20.0f, 30.0f), "at the origin");
}

TEST_F(AttachmentTest, KeepRelativeReattachToANewParentMovesAtOnce)
{
    AAttachmentTestActor* const First = SpawnAt(FVector(0.0f, 0.0f, 0.0f));
    AAttachmentTestActor* const Second = SpawnAt(FVector(500.0f, 0.0f, 0.0f));
    First->Holder->SetRelativeLocation(FVector(0.0f, 0.0f, 10.0f));
    ExpectNear(First->Holder->GetComponentLocation(), FVector(0.0f, 0.0f, 10.0f), "before");

    // The offset of 10 up is kept and applied to the new parent at X = 500 without a step of the
    // world. The old parent must also drop the child from its list.
    ASSERT_TRUE(First->Holder->AttachToComponent(Second->Mesh, FAttachmentTransformRules::KeepRelativeTransform));
    ExpectNear(First->Holder->GetComponentLocation(), FVector(500.0f, 0.0f, 10.0f), "after");
    EXPECT_FALSE(First->Mesh->GetAttachChildren().Contains(First->Holder));
    EXPECT_TRUE(Second->Mesh->GetAttachChildren().Contains(First->Holder));

    // Attaching again to the same parent and socket is harmless.
    ASSERT_TRUE(First->Holder->AttachToComponent(Second->Mesh, FAttachmentTransformRules::KeepRelativeTransform));
    // The moved holder plus the two children that the second mesh already had. A repeated attach
    // that added a duplicate would give 4.
    EXPECT_EQ(Second->Mesh->GetAttachChildren().Num(), 3);
    ExpectNear(First->Holder->RelativeLocation, FVector(0.0f, 0.0f, 10.0f), "relative kept");
}

struct FAttachRuleCase
{
    const char* Name;
    // Points at one of the shared rule constants, so the table holds no copy of the rules.
    const FAttachmentTransformRules* Rules;
    FVector ExpectedWorldLocation;
};

TEST_F(AttachmentTest, AttachmentRulesDecideWhereTheComponentEnds)
{
    // The holder starts 5 from its own mesh at the origin, and the target stands at 300. Keeping
    // the relative offset gives 300 + 5 = 305, keeping the world place leaves 5, and snapping
    // drops the offset for 300.
    const FAttachRuleCase Cases[] = {
        {"KeepRelative", &FAttachmentTransformRules::KeepRelativeTransform, FVector(305.0f, 0.0f, 0.0f)},
        {"KeepWorld", &FAttachmentTransformRules::KeepWorldTransform, FVector(5.0f, 0.0f, 0.0f)},
        {"SnapToTarget", &FAttachmentTransformRules::SnapToTargetNotIncludingScale, FVector(300.0f, 0.0f, 0.0f)},
    };
    for (const FAttachRuleCase& Case : Cases)
    {
        // A new pair for each case, since the attachment changes the holder's parent and perhaps
        // its offset.
        AAttachmentTestActor* const Source = SpawnAt(FVector::ZeroVector);
        AAttachmentTestActor* const Target = SpawnAt(FVector(300.0f, 0.0f, 0.0f));
        Source->Holder->SetRelativeLocation(FVector(5.0f, 0.0f, 0.0f));
        ASSERT_TRUE(Source->Holder->AttachToComponent(Target->Mesh, *Case.Rules)) << Case.Name;
        ExpectNear(Source->Holder->GetComponentLocation(), Case.ExpectedWorldLocation, Case.Name);
    }
}

TEST_F(AttachmentTest, AttachmentThatWouldFormALoopIsRefused)
{
    AAttachmentTestActor* const Actor = SpawnAt(FVector::ZeroVector);
    // The holder already hangs under the mesh, so this would close a circle. Attaching to itself
    // and to null are refused in the same way, and the mesh still has no parent afterwards.
    EXPECT_FALSE(Actor->Mesh->AttachToComponent(Actor->Holder, FAttachmentTransformRules::KeepRelativeTransform));
    EXPECT_FALSE(Actor->Mesh->AttachToComponent(Actor->Mesh, FAttachmentTransformRules::KeepRelativeTransform));
    EXPECT_FALSE(Actor->Mesh->AttachToComponent(nullptr, FAttachmentTransformRules::KeepRelativeTransform));
    EXPECT_EQ(Actor->Mesh->GetAttachParent(), nullptr);
}

TEST_F(AttachmentTest, DetachKeepsTheWorldPlaceWhenAsked)
{
    AAttachmentTestActor* const Actor = SpawnAt(FVector(0.0f, 100.0f, 0.0f));
    Actor->Holder->SetRelativeLocation(FVector(1.0f, 0.0f, 0.0f));
    // The mesh at Y = 100 and the offset of 1 on X put the holder at (1, 100, 0), which must
    // survive the loss of the parent.
    Actor->Holder->DetachFromComponent(FDetachmentTransformRules::KeepWorldTransform);
    EXPECT_EQ(Actor->Holder->GetAttachParent(), nullptr);
    ExpectNear(Actor->Holder->GetComponentLocation(), FVector(1.0f, 100.0f, 0.0f), "kept in the world");
}

TEST_F(AttachmentTest, RelativeRotationHoldsWhatWasSetWhileTheTransformIsNormalised)
{
    AAttachmentTestActor* const Actor = SpawnAt(FVector::ZeroVector);
    Actor->Holder->SetRelativeRotation(FRotator(0.0f, 350.0f, 0.0f));
    // 350 + 20 is stored as 370, so a caller that keeps adding reads back its own sum. The
    // transform holds the same turn as a rotation, which reads as 10.
    Actor->Holder->SetRelativeRotation(Actor->Holder->RelativeRotation + FRotator(0.0f, 20.0f, 0.0f));
    EXPECT_FLOAT_EQ(Actor->Holder->RelativeRotation.Yaw, 370.0f);
    const FRotator Normalised = Actor->Holder->GetRelativeTransform().Rotator();
    EXPECT_NEAR(Normalised.Yaw, 10.0f, 1e-3f);
}

struct FVisibilityCase
{
    const char* Name;
    bool bPropagate;
    // Expected both for the holder's IsVisible result and for the other child's own bVisible flag.
    bool bChildVisibleAfter;
};

TEST_F(AttachmentTest, VisibilityReachesChildrenOnlyWhenPropagated)
{
    const FVisibilityCase Cases[] = {
        {"NotPropagated", false, true},
        {"Propagated", true, false},
    };
    for (const FVisibilityCase& Case : Cases)
    {
        // Spawned anew for each case, because hiding the mesh would otherwise carry over into the
        // next.
        AAttachmentTestActor* const Actor = SpawnAt(FVector::ZeroVector);
        Actor->Mesh->SetVisibility(false, Case.bPropagate);
        EXPECT_FALSE(Actor->Mesh->IsVisible()) << Case.Name;
        EXPECT_EQ(Actor->Holder->IsVisible(), Case.bChildVisibleAfter) << Case.Name;
        EXPECT_EQ(Actor->Child->bVisible, Case.bChildVisibleAfter) << Case.Name;
    }
    AAttachmentTestActor* const Actor = SpawnAt(FVector::ZeroVector);
    // Hiding in game is separate from the visibility flag: IsVisible takes both into account,
    // while bVisible keeps its value.
    Actor->Mesh->SetHiddenInGame(true);
    EXPECT_FALSE(Actor->Mesh->IsVisible());
    EXPECT_TRUE(Actor->Mesh->bVisible);
}

TEST_F(AttachmentTest, NewMeshMovesWhatHangsAtItsSockets)
{
    AAttachmentTestActor* const Actor = SpawnAt(FVector::ZeroVector);
    // Attached by name before any such socket exists. The attachment succeeds, and the holder
    // waits at the mesh's origin.
    ASSERT_TRUE(Actor->Holder->AttachToComponent(Actor->Mesh, FAttachmentTransformRules::SnapToTargetIncludingScale,
                                                 FName(TEXT("Hand"))));
    ExpectNear(Actor->Holder->GetComponentLocation(), FVector::ZeroVector, "no socket yet");
    USkeletalMesh* const Asset = NewObject<USkeletalMesh>();
    Asset->AddSocket(FName(TEXT("Hand")), FTransform(FVector(0.0f, 0.0f, 40.0f)));
    // Setting the asset supplies the socket, and the holder must move to it at once, 40 up,
    // without being attached again.
    Actor->Mesh->SetSkeletalMesh(Asset);
    ExpectNear(Actor->Holder->GetComponentLocation(), FVector(0.0f, 0.0f, 40.0f), "mesh socket");
}

TEST_F(AttachmentTest, SettingTheWorldPlaceOfAnAttachedComponent)
{
    AAttachmentTestActor* const Actor = SpawnAt(FVector(100.0f, 0.0f, 0.0f), FRotator(0.0f, 90.0f, 0.0f));
    Actor->Holder->SetWorldLocation(FVector(100.0f, 50.0f, 0.0f));
    // The world offset from the parent is (0, 50, 0). Turning it back by the parent's yaw of 90
    // gives (50, 0, 0) as the relative location.
    ExpectNear(Actor->Holder->RelativeLocation, FVector(50.0f, 0.0f, 0.0f), "relative");
    // The same yaw as the parent's in the world leaves 90 - 90 = 0 relative to it.
    Actor->Holder->SetWorldRotation(FRotator(0.0f, 90.0f, 0.0f));
    EXPECT_NEAR(Actor->Holder->GetRelativeTransform().Rotator().Yaw, 0.0f, 1e-3f);
}
} // namespace
