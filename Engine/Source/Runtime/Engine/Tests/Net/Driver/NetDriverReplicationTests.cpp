// Replicated actors on clients: creation with their initial state before play, property updates with their
// conditions and notifications, components and child actors, references, movement and destruction.

#include "Components/ChildActorComponent.h"
#include "GameFramework/Pawn.h"
#include "NetDriverTestFixture.h"

namespace
{
class NetDriverReplicationTest : public FNetDriverTest
{
};

// The score is set before the copies are awaited, so it travels with the actor's initial state.
// Exactly three events mean that the notification ran once, and ScoreAtBeginPlay shows that the
// value was already in place when play began.
TEST_F(NetDriverReplicationTest, InitialStateAndItsNotificationComeBetweenInitializationAndBeginPlay)
{
    ANetTestActor* const Actor = SpawnOnServer();
    Actor->Score = 5;
    ASSERT_TRUE(WaitForReplicas<ANetTestActor>(Actor));
    for (int32 Client = 0; Client < 2; ++Client)
    {
        ANetTestActor* const Copy = Replica<ANetTestActor>(Client, Actor);
        ASSERT_EQ(Copy->Events.Num(), 3) << Client;
        EXPECT_EQ(Copy->Events[0].ToUtf8(), "PostInitializeComponents");
        EXPECT_EQ(Copy->Events[1].ToUtf8(), "OnRep_Score=5");
        EXPECT_EQ(Copy->Events[2].ToUtf8(), "BeginPlay");
        EXPECT_EQ(Copy->ScoreAtBeginPlay, 5);
        EXPECT_TRUE(Copy->HasActorBegunPlay());
    }
}

// The arriving value is compared with what the copy holds at that moment, not with what it last
// received. In the third case the copy last received 9 but has set itself to 12, so the server's
// 12 brings no notification. In the fourth it still holds 12, and the 3 does.
TEST_F(NetDriverReplicationTest, NotificationRunsOnlyWhenTheArrivingValueDiffers)
{
    ANetTestActor* const Actor = SpawnOnServer();
    ASSERT_TRUE(WaitForReplicas<ANetTestActor>(Actor));
    ANetTestActor* const Copy = Replica<ANetTestActor>(1, Actor);
    struct FCase
    {
        int32 ServerValue;
        // The client sets its own value first when not INDEX_NONE.
        int32 ClientValue;
        bool bNotified;
    };
    // The order matters, because both scores carry over from one case to the next.
    const FCase Cases[] = {
        {7, INDEX_NONE, true},
        {9, INDEX_NONE, true},
        {12, 12, false},
        {3, 12, true},
    };
    for (const FCase& Case : Cases)
    {
        if (Case.ClientValue != INDEX_NONE)
        {
            Copy->Score = Case.ClientValue;
        }
        // Clears the events of the copy's creation and of earlier cases, so that the count below
        // belongs to this change alone.
        Copy->Events.Reset();
        Actor->Score = Case.ServerValue;
        Harness.Step(10);
        EXPECT_EQ(Copy->Score, Case.ServerValue);
        EXPECT_EQ(Copy->Events.Num(), Case.bNotified ? 1 : 0) << Case.ServerValue;
    }
}

// An update is sent when the actor's interval has run out, not when a property changes, unless the
// server forces it.
TEST_F(NetDriverReplicationTest, UpdatesGoOutAtTheActorsNetUpdateFrequency)
{
    struct FCase
    {
        float Frequency;
        bool bForce;
        // Frames of 1/30 s after a change within which the value must have arrived, and before which it cannot.
        int32 NotBefore;
        int32 Within;
    };
    // At 2 updates a second the interval is half a second, or 15 frames, hence a range of 3 to 20.
    // At 100 the interval is shorter than a frame, so the value comes almost at once. A negative
    // frequency must not hold updates back, and a forced update arrives within 3 frames in spite
    // of the low rate.
    const FCase Cases[] = {{100.0f, false, 0, 3}, {2.0f, false, 3, 20}, {-1.0f, false, 0, 4}, {2.0f, true, 0, 3}};
    for (const FCase& Case : Cases)
    {
        ANetTestActor* const Actor = SpawnOnServer(INDEX_NONE);
        Actor->NetUpdateFrequency = Case.Frequency;
        ASSERT_TRUE(WaitForReplicas<ANetTestActor>(Actor));
        Harness.Step(1);
        Actor->Score = 50;
        if (Case.bForce)
        {
            Actor->ForceNetUpdate();
        }
        ANetTestActor* const Copy = Replica<ANetTestActor>(1, Actor);
        int32 Frames = 0;
        // The limit of 60 frames, two seconds, ends the loop when the value never arrives; the
        // upper bound below then fails.
        while (Copy->Score != 50 && Frames < 60)
        {
            Harness.Step(1);
            ++Frames;
        }
        EXPECT_GE(Frames, Case.NotBefore) << Case.Frequency;
        EXPECT_LE(Frames, Case.Within) << Case.Frequency;
    }
}

// The values are set once before the actor is sent and changed once afterwards, so each condition
// is tried on the initial state as well as on an update.
TEST_F(NetDriverReplicationTest, ConditionsChooseWhoReceivesWhat)
{
    ANetTestActor* const Actor = SpawnOnServer(0);
    Actor->OwnerSecret = 11;
    Actor->OthersOnly = 22;
    Actor->InitialValue = 33;
    ASSERT_TRUE(WaitForReplicas<ANetTestActor>(Actor));
    Actor->OwnerSecret = 12;
    Actor->OthersOnly = 23;
    Actor->InitialValue = 34;
    Harness.Step(10);
    struct FCase
    {
        int32 Client;
        int32 OwnerSecret;
        int32 OthersOnly;
        int32 InitialValue;
    };
    // A 0 means that the value never reached that client: had 22 come to the owner with the
    // initial state, its copy would not read 0. Both clients keep 33, because the later 34 is not
    // sent to a client that already has the actor.
    const FCase Cases[] = {{0, 12, 0, 33}, {1, 0, 23, 33}};
    for (const FCase& Case : Cases)
    {
        ANetTestActor* const Copy = Replica<ANetTestActor>(Case.Client, Actor);
        EXPECT_EQ(Copy->OwnerSecret, Case.OwnerSecret) << Case.Client;
        EXPECT_EQ(Copy->OthersOnly, Case.OthersOnly) << Case.Client;
        EXPECT_EQ(Copy->InitialValue, Case.InitialValue) << Case.Client;
    }
}

// The clients' components must be matched to the server's, and Equipment's Target must point to
// each client's own copy of the target.
TEST_F(NetDriverReplicationTest, ComponentsArriveByOuterAndNameAndReferencesResolve)
{
    ANetTestActor* const Target = SpawnOnServer(INDEX_NONE);
    ANetTestActor* const Actor = SpawnOnServer();
    Actor->Gear->Charge = 4;
    Actor->Equipment->Charge = 6;
    Actor->Equipment->Target = Target;
    ASSERT_TRUE(WaitForReplicas<ANetTestActor>(Actor));
    // The wait above is for Actor only. The steps leave time for the target's copy to arrive and
    // for the reference to it to resolve.
    Harness.Step(5);
    for (int32 Client = 0; Client < 2; ++Client)
    {
        ANetTestActor* const Copy = Replica<ANetTestActor>(Client, Actor);
        ASSERT_NE(Copy->Gear, nullptr);
        ASSERT_NE(Copy->Equipment, nullptr);
        EXPECT_EQ(Copy->Gear->Charge, 4);
        EXPECT_EQ(Copy->Gear->NumChargeNotifies, 1);
        EXPECT_EQ(Copy->Equipment->Charge, 6);
        EXPECT_EQ(Copy->Equipment->Target, Replica<ANetTestActor>(Client, Target));
        // The comparison above would also hold if both sides were null; this check rules that out.
        EXPECT_NE(Copy->Equipment->Target, nullptr);
    }
}

TEST_F(NetDriverReplicationTest, AReferenceSentBeforeItsActorWasOpenResolvesOnceItArrives)
{
    ANetTestActor* const Target = SpawnOnServer(INDEX_NONE);
    ASSERT_TRUE(WaitForReplicas<ANetTestActor>(Target));
    ANetTestActor* Actor = nullptr;
    // At a late joiner's login the call sends its actor at once, before the flush announces the target to it.
    ANetTestGameMode::OnPostLogin = [&](APlayerController* NewPlayer)
    {
        FActorSpawnParameters Params;
        Params.Owner = NewPlayer;
        Actor = Harness.Server().GetWorld()->SpawnActor<ANetTestActor>(Params);
        Actor->Equipment->Target = Target;
        Actor->ClientNotify(1);
    };
    const int32 Late = Harness.AddClient();
    // The result is kept and asserted only after the hook is cleared. Asserting here would return
    // from the test on a failure and leave the hook pointing at dead locals.
    const bool bLoggedIn = Harness.WaitForLogin(Late);
    ANetTestGameMode::OnPostLogin = nullptr;
    ASSERT_TRUE(bLoggedIn);
    ASSERT_NE(Actor, nullptr);
    EXPECT_TRUE(Harness.WaitUntil(
        [&]
        {
            ANetTestActor* const Copy = Replica<ANetTestActor>(Late, Actor);
            // The target's copy is tested for null first, as an unresolved reference would
            // otherwise equal a copy that has not arrived.
            return Copy && Copy->ClientValues.Num() == 1 && Replica<ANetTestActor>(Late, Target) &&
                   Copy->Equipment->Target == Replica<ANetTestActor>(Late, Target);
        }));
}

// Client 0's controller has a counterpart on client 0 but none on client 1. The same reference
// therefore resolves to the local player controller on one and stays null on the other, without
// keeping the actor itself from arriving.
TEST_F(NetDriverReplicationTest, AReferenceToAnActorAPeerNeverSeesReadsAsNone)
{
    ANetTestActor* const Actor = SpawnOnServer(INDEX_NONE);
    Actor->Equipment->Target = ServerController(0);
    ASSERT_TRUE(WaitForReplicas<ANetTestActor>(Actor));
    Harness.Step(5);
    EXPECT_EQ(Replica<ANetTestActor>(0, Actor)->Equipment->Target, Harness.Client(0).GetPlayerController());
    EXPECT_EQ(Replica<ANetTestActor>(1, Actor)->Equipment->Target, nullptr);
}

// The child is created on the server and reaches the clients as an actor of its own. Each client's
// component must take up that very copy, or it would hold no child or a different one.
TEST_F(NetDriverReplicationTest, ChildActorArrivingByReplicationBelongsToItsComponent)
{
    ANetTestParent* const Parent = SpawnOnServer<ANetTestParent>(INDEX_NONE);
    Parent->ChildSlot->CreateChildActor();
    AActor* const Child = Parent->ChildSlot->GetChildActor();
    ASSERT_NE(Child, nullptr);
    ASSERT_TRUE(WaitForReplicas<ANetTestChild>(Child));
    for (int32 Client = 0; Client < 2; ++Client)
    {
        ANetTestParent* const ParentCopy = Replica<ANetTestParent>(Client, Parent);
        // Only the child was waited for, so the parent's copy is checked before it is used.
        ASSERT_NE(ParentCopy, nullptr);
        EXPECT_EQ(ParentCopy->ChildSlot->GetChildActor(), Replica<ANetTestChild>(Client, Child));
    }
}

TEST_F(NetDriverReplicationTest, DestructionReachesEveryClient)
{
    ANetTestActor* const Actor = SpawnOnServer();
    ASSERT_TRUE(WaitForReplicas<ANetTestActor>(Actor));
    // Weak pointers taken before the destruction: the copies may be freed during the wait, and the
    // lookup goes through the server's actor.
    TWeakObjectPtr<ANetTestActor> Copies[] = {Replica<ANetTestActor>(0, Actor), Replica<ANetTestActor>(1, Actor)};
    Actor->Destroy();
    EXPECT_TRUE(Harness.WaitUntil(
        [&]
        {
            // A copy counts as gone once its object is invalid or it is marked for destruction,
            // whichever is seen first.
            return (!Copies[0].IsValid() || Copies[0]->IsPendingKillPending()) &&
                   (!Copies[1].IsValid() || Copies[1]->IsPendingKillPending());
        }));
}

// InitialValue changes after the actor has been running for some frames. Clients that already have
// the actor would not get the change, but for the late joiner 40 is part of the initial state.
TEST_F(NetDriverReplicationTest, LateJoinerReceivesTheCurrentState)
{
    ANetTestActor* const Actor = SpawnOnServer();
    Actor->Score = 1;
    Harness.Step(5);
    Actor->Score = 8;
    Actor->InitialValue = 40;
    const int32 Late = Harness.AddClient();
    ASSERT_TRUE(Harness.WaitForLogin(Late)) << Harness.LastError.ToUtf8();
    ASSERT_TRUE(WaitForReplicas<ANetTestActor>(Actor));
    ANetTestActor* const Copy = Replica<ANetTestActor>(Late, Actor);
    EXPECT_EQ(Copy->Score, 8);
    EXPECT_EQ(Copy->InitialValue, 40);
    // The copy began play with 8, so it did not start from the older 1 and catch up later.
    EXPECT_EQ(Copy->ScoreAtBeginPlay, 8);
}

TEST_F(NetDriverReplicationTest, SimulatedProxiesFollowTheReplicatedMovement)
{
    APawn* const Pawn = ServerController(0)->GetPawn();
    ASSERT_NE(Pawn, nullptr);
    ASSERT_TRUE(WaitForReplicas<APawn>(Pawn));
    const FVector Destination(300.0, -120.0, 40.0);
    Pawn->SetActorLocationAndRotation(Destination, FRotator(0.0, 90.0, 0.0));
    // Client 1 is the one that only watches this pawn. Its yaw is read as soon as the location
    // matches, with no further wait, so the rotation has to arrive together with the location.
    EXPECT_TRUE(
        Harness.WaitUntil([&] { return Replica<APawn>(1, Pawn)->GetActorLocation().Equals(Destination, 1.0); }));
    EXPECT_NEAR(Replica<APawn>(1, Pawn)->GetActorRotation().Yaw, 90.0, 0.01);
    // The owner moves its own pawn: the server's movement does not overwrite it.
    EXPECT_FALSE(Replica<APawn>(0, Pawn)->GetActorLocation().Equals(Destination, 1.0));
}
} // namespace
