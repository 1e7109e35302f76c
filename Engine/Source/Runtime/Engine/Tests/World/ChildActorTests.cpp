/*
 * Exercises a component that makes and manages a child actor: creation, replacement, destruction
 * with the holder, and the split between local and replicated children. Most tests follow one
 * path: spawn a holder, set the class on its Child component, call CreateChildActor, then read the
 * result back through GetChildActor. The class has to be set before creation, because creation
 * acts on the class the component holds at that moment. The two networking tests build their own
 * world first, since net mode and role are what they vary.
 */
#include "World/WorldFixture.h"
#include "WorldTestTypes.h"

namespace
{
class ChildActorTest : public FWorldFixture
{
protected:
    // The holder stands at Z 100, so a child's world position shows both the holder's location and
    // the component's own offset.
    AAttachmentTestActor* SpawnHolder(const FActorSpawnParameters& Parameters = FActorSpawnParameters())
    {
        return TestWorld.Spawn<AAttachmentTestActor>(AAttachmentTestActor::StaticClass(), FVector(0.0f, 0.0f, 100.0f),
                                                     FRotator::ZeroRotator, Parameters);
    }
};

TEST_F(ChildActorTest, NoClassMakesNoChild)
{
    AAttachmentTestActor* const Holder = SpawnHolder();
    Holder->Child->SetChildActorClass(nullptr);
    Holder->Child->CreateChildActor();
    EXPECT_EQ(Holder->Child->GetChildActor(), nullptr);
    EXPECT_EQ(Holder->Child->GetChildActorClass().Get(), nullptr);
}

TEST_F(ChildActorTest, ChildIsOwnedAttachedAndInPlay)
{
    AAttachmentTestActor* const Holder = SpawnHolder();
    Holder->Child->SetRelativeLocation(FVector(5.0f, 0.0f, 0.0f));
    Holder->Child->SetChildActorClass(ALifecycleActor::StaticClass());
    Holder->Child->CreateChildActor();

    ALifecycleActor* const Child = Cast<ALifecycleActor>(Holder->Child->GetChildActor());
    // The cast gives null both for a missing child and for one of another class, so this must stop
    // the test before the pointer is used below.
    ASSERT_NE(Child, nullptr);
    EXPECT_EQ(Child->GetOwner(), Holder);
    EXPECT_EQ(Child->GetParentComponent(), Holder->Child);
    EXPECT_EQ(Child->GetRootComponent()->GetAttachParent(), Holder->Child);
    // Nothing here starts play on the child, so it must already have begun by the time
    // CreateChildActor returns.
    EXPECT_TRUE(Child->HasActorBegunPlay());
    // Holder (0, 0, 100) plus the component's relative (5, 0, 0) gives (5, 0, 100).
    EXPECT_TRUE(Child->GetActorLocation().Equals(FVector(5.0f, 0.0f, 100.0f)));

    // It follows the holder.
    Holder->SetActorLocation(FVector(0.0f, 0.0f, 200.0f));
    EXPECT_TRUE(Child->GetActorLocation().Equals(FVector(5.0f, 0.0f, 200.0f)));
}

TEST_F(ChildActorTest, CreatingAgainReplacesTheOldChild)
{
    AAttachmentTestActor* const Holder = SpawnHolder();
    Holder->Child->SetChildActorClass(ALifecycleActor::StaticClass());
    Holder->Child->CreateChildActor();
    // Held weakly because the next CreateChildActor destroys this actor; the weak pointer can
    // still be asked whether it is alive.
    const TWeakObjectPtr<AActor> First(Holder->Child->GetChildActor());
    Holder->Child->CreateChildActor();
    AActor* const Second = Holder->Child->GetChildActor();
    EXPECT_FALSE(First.IsValid());
    ASSERT_NE(Second, nullptr);
    // Passing true also returns an object that is pending kill, so the new child is compared with
    // the old one itself rather than with the null a dead weak pointer gives.
    EXPECT_NE(First.Get(true), Second);

    // With the class cleared, creating again removes the existing child and puts nothing in its
    // place.
    Holder->Child->SetChildActorClass(nullptr);
    Holder->Child->CreateChildActor();
    EXPECT_EQ(Holder->Child->GetChildActor(), nullptr);
}

TEST_F(ChildActorTest, DestroyingTheHolderDestroysTheChild)
{
    AAttachmentTestActor* const Holder = SpawnHolder();
    Holder->Child->SetChildActorClass(ALifecycleActor::StaticClass());
    Holder->Child->CreateChildActor();
    const TWeakObjectPtr<AActor> Child(Holder->Child->GetChildActor());
    ASSERT_TRUE(Child.IsValid());
    Holder->Destroy();
    EXPECT_FALSE(Child.IsValid());
}

// One row of the authority table. bHolderRemoteOwned selects the client net mode, the spawn
// parameter and the proxy role together; bReplicatedChildClass selects which actor class the
// component is given.
struct FAuthorityCase
{
    const char* Name;
    bool bHolderRemoteOwned;
    bool bReplicatedChildClass;
    bool bExpectChild;
};

TEST_F(ChildActorTest, NoLocalActorOfAReplicatedClassWithoutAuthority)
{
    // Only a proxy holder with a replicated class expects no child, since the server sends that
    // actor and a local one would be a duplicate. A proxy still makes a child of a class that does
    // not replicate, because none would arrive.
    const FAuthorityCase Cases[] = {
        {"AuthorityReplicated", false, true, true},
        {"AuthorityLocal", false, false, true},
        {"ProxyReplicated", true, true, false},
        {"ProxyLocal", true, false, true},
    };
    for (const FAuthorityCase& Case : Cases)
    {
        // Each row gets a new world, so neither the net mode nor a holder carries over from the
        // row before.
        TestWorld.Create(Case.bHolderRemoteOwned ? NM_Client : NM_Standalone);
        TestWorld.BeginPlay();
        FActorSpawnParameters Parameters;
        Parameters.bRemoteOwned = Case.bHolderRemoteOwned;
        AAttachmentTestActor* const Holder = SpawnHolder(Parameters);
        if (Case.bHolderRemoteOwned)
        {
            // A proxy of a replicated holder: the server is the authority.
            Holder->SetRole(ROLE_SimulatedProxy);
        }
        Holder->Child->SetChildActorClass(Case.bReplicatedChildClass ? AReplicatedTestActor::StaticClass()
                                                                     : ALifecycleActor::StaticClass());
        Holder->Child->CreateChildActor();
        EXPECT_EQ(Holder->Child->GetChildActor() != nullptr, Case.bExpectChild) << Case.Name;
    }
}

TEST_F(ChildActorTest, ChildArrivingByReplicationBecomesTheChild)
{
    TestWorld.Create(NM_Client);
    TestWorld.BeginPlay();
    AAttachmentTestActor* const Holder = SpawnHolder();
    Holder->SetRole(ROLE_SimulatedProxy);
    FActorSpawnParameters Parameters;
    Parameters.bRemoteOwned = true;
    AActor* const Replica = World()->SpawnActor(AReplicatedTestActor::StaticClass(), nullptr, nullptr, Parameters);
    // Stands in for CreateChildActor: the component takes over an actor that already exists and
    // attaches it to itself.
    Holder->Child->SetChildActorFromReplication(Replica);
    EXPECT_EQ(Holder->Child->GetChildActor(), Replica);
    EXPECT_EQ(Replica->GetRootComponent()->GetAttachParent(), Holder->Child);

    // Without authority the component leaves the replicated child to the server.
    Holder->Child->DestroyChildActor();
    EXPECT_EQ(Holder->Child->GetChildActor(), nullptr);
    EXPECT_FALSE(Replica->IsActorBeingDestroyed());
}
} // namespace
