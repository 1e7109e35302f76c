/*
 * Checks the life of an actor from spawn to end of play, and with it spawn refusals, ownership,
 * components added late, ticking and network roles. Most tests spawn into the fixture's world,
 * which has already begun play, step it, and then read the actor's state. Where order matters,
 * they compare the shared log that the test actors and components write, with entries of the form
 * name, colon, event. EventsOf picks one object's entries out of that log and Joined turns them
 * into a single string, so one comparison covers order, count and absence of extra events.
 */
#include "World/WorldFixture.h"
#include "WorldTestTypes.h"

#include "Engine/Level.h"
#include "Kismet/GameplayStatics.h"
#include "Logging/LogCapture.h"
#include "Net/UnrealNetwork.h"
#include "UObject/ContentClass.h"

#include <string>

namespace
{
std::string Narrow(const FString& Text)
{
    return Text.ToUtf8();
}

// The log entries of one object, without its name.
TArray<FString> EventsOf(const UObject* Object)
{
    TArray<FString> Events;
    // The colon belongs to the prefix so that a name which merely begins another is not matched:
    // "Actor_1:" does not fit an entry of "Actor_10:".
    const FString Prefix = Object->GetName() + TEXT(":");
    for (const FString& Entry : WorldTestLog())
    {
        if (Entry.StartsWith(Prefix, ESearchCase::CaseSensitive))
        {
            Events.Add(Entry.RightChop(Prefix.Len()));
        }
    }
    return Events;
}

// One comma-separated string makes a failed comparison print both whole sequences.
std::string Joined(const TArray<FString>& Events)
{
    return Narrow(FString::Join(Events, TEXT(",")));
}

class ActorLifecycleTest : public FWorldFixture
{
protected:
    void SetUp() override
    {
        // The base builds the world first; the log is emptied after it, so entries from the setup
        // or from an earlier test cannot enter a comparison.
        FWorldFixture::SetUp();
        WorldTestLog().Empty();
    }
};

TEST_F(ActorLifecycleTest, SpawnedActorRunsEachStepOnceInOrder)
{
    ALifecycleActor* const Actor = TestWorld.Spawn<ALifecycleActor>();
    ASSERT_NE(Actor, nullptr);
    // Two steps give the two Tick entries expected below. The actor and its recorder are still
    // read after Destroy, so this relies on destruction not freeing their memory at once.
    TestWorld.Step(2);
    ASSERT_TRUE(Actor->Destroy());

    EXPECT_EQ(Joined(EventsOf(Actor)),
              "Construct,PostActorCreated,PostInitializeComponents,BeginPlay,Tick,Tick,Destroyed,EndPlay");
    // The recorder's sequence has no Destroyed entry; its last event is EndPlay.
    EXPECT_EQ(Joined(EventsOf(Actor->Recorder)), "InitializeComponent,BeginPlay,TickComponent,TickComponent,EndPlay");
    EXPECT_EQ(Actor->LastEndPlayReason, EEndPlayReason::Destroyed);
}

TEST_F(ActorLifecycleTest, ComponentsTickRightAfterTheirActor)
{
    ALifecycleActor* const First = TestWorld.Spawn<ALifecycleActor>();
    ALifecycleActor* const Second = TestWorld.Spawn<ALifecycleActor>();
    // Drops the spawn events, leaving only what the single step writes.
    WorldTestLog().Empty();
    TestWorld.Step();

    // The whole log is compared, not one object's part, because the interleaving is the point:
    // each component must follow its own actor, not come after both actors.
    const TArray<FString> Expected = {
        First->GetName() + TEXT(":Tick"), First->Recorder->GetName() + TEXT(":TickComponent"),
        Second->GetName() + TEXT(":Tick"), Second->Recorder->GetName() + TEXT(":TickComponent")};
    EXPECT_EQ(Joined(WorldTestLog()), Joined(Expected));
}

TEST_F(ActorLifecycleTest, ActorsWaitForTheWorldToBeginPlay)
{
    // Swaps the fixture's world for a fresh one in which play has not begun. Without this the
    // actor would begin play as soon as it spawned.
    TestWorld.Create(NM_Standalone);
    WorldTestLog().Empty();
    ALifecycleActor* const Actor = TestWorld.Spawn<ALifecycleActor>();
    // A step before play begins must not tick the actor, which is why the count is still 0 here
    // and only 1 after the later step.
    TestWorld.Step();
    EXPECT_FALSE(Actor->HasActorBegunPlay());
    EXPECT_EQ(Actor->TickCount, 0);

    // Beginning play in the world reaches actors that were spawned earlier.
    TestWorld.BeginPlay();
    EXPECT_TRUE(Actor->HasActorBegunPlay());
    EXPECT_TRUE(TestWorld->HasBegunPlay());
    TestWorld.Step();
    EXPECT_EQ(Actor->TickCount, 1);
    EXPECT_EQ(Joined(EventsOf(Actor)), "Construct,PostActorCreated,PostInitializeComponents,BeginPlay,Tick");
}

TEST_F(ActorLifecycleTest, DeferredSpawnSetsExposedValuesBeforePostInitializeComponents)
{
    const FTransform Where(FRotator(0.0f, 90.0f, 0.0f), FVector(10.0f, 20.0f, 30.0f));
    ALifecycleActor* const Actor = World()->SpawnActorDeferred<ALifecycleActor>(ALifecycleActor::StaticClass(), Where);
    ASSERT_NE(Actor, nullptr);
    // A deferred spawn stops after PostActorCreated, leaving a window in which values can be set
    // before the actor is initialised.
    EXPECT_EQ(Joined(EventsOf(Actor)), "Construct,PostActorCreated");
    EXPECT_FALSE(Actor->IsActorInitialized());

    // Set inside that window; the actor copies the value in PostInitializeComponents, so reading
    // 42 there proves that the step ran after this line.
    Actor->SpawnValue = 42;
    Actor->FinishSpawning(Where);
    EXPECT_EQ(Actor->SpawnValueAtPostInitialize, 42);
    EXPECT_TRUE(Actor->HasActorBegunPlay());
    EXPECT_TRUE(Actor->GetActorLocation().Equals(FVector(10.0f, 20.0f, 30.0f)));

    // A second finish changes nothing.
    Actor->FinishSpawning(Where);
    EXPECT_EQ(Joined(EventsOf(Actor)), "Construct,PostActorCreated,PostInitializeComponents,BeginPlay");
}

TEST_F(ActorLifecycleTest, GameplayStaticsDeferredSpawnOfAContentClass)
{
    // Builds a class at run time on top of the native actor, with its own default and its own
    // bodies for two events.
    UClass* const Content =
        CreateContentClass(TEXT("/Game/WorldTests/BP_Lifecycle.BP_Lifecycle_C"), ALifecycleActor::StaticClass());
    ASSERT_NE(Content, nullptr);
    ASSERT_TRUE(SetContentDefault(Content, TEXT("SpawnValue"), 7));
    // The function bodies capture this counter and the tick delta by reference, so the events must
    // not fire once the test body has returned.
    int32 ContentBeginPlays = 0;
    ASSERT_TRUE(ImplementContentFunction(Content, TEXT("ReceiveBeginPlay"),
                                         [&ContentBeginPlays](FContentCall&) { ++ContentBeginPlays; }));
    float ContentTickDelta = 0.0f;
    ASSERT_TRUE(ImplementContentFunction(Content, TEXT("ReceiveTick"),
                                         [&ContentTickDelta](FContentCall& Call)
                                         { ContentTickDelta = Call.Get<float>(TEXT("DeltaSeconds")); }));

    // The same deferred path through the static library, which returns a plain AActor and
    // therefore needs the cast.
    AActor* const Spawned = UGameplayStatics::BeginDeferredActorSpawnFromClass(
        World(), Content, FTransform::Identity, ESpawnActorCollisionHandlingMethod::AlwaysSpawn);
    ALifecycleActor* const Actor = Cast<ALifecycleActor>(Spawned);
    ASSERT_NE(Actor, nullptr);
    EXPECT_EQ(Actor->SpawnValue, 7) << "the content default";
    // Written to the instance by property name: it replaces the default of 7 with 9 before
    // initialisation, and 9 is what PostInitializeComponents must see.
    ASSERT_TRUE(SetPropertyValueByName(Actor, TEXT("SpawnValue"), 9));
    // Still zero, since beginning play has to wait for FinishSpawningActor.
    EXPECT_EQ(ContentBeginPlays, 0);

    UGameplayStatics::FinishSpawningActor(Actor, FTransform::Identity);
    EXPECT_EQ(Actor->SpawnValueAtPostInitialize, 9);
    EXPECT_EQ(ContentBeginPlays, 1);
    // The step length must reach the content body unchanged as its DeltaSeconds parameter.
    TestWorld.Step(1, 0.25f);
    EXPECT_FLOAT_EQ(ContentTickDelta, 0.25f);
}

// The world is already in play, so both the actor and its component have begun when Spawn returns,
// with no step in between.
TEST_F(ActorLifecycleTest, ActorsSpawnedDuringPlayBeginAtOnce)
{
    ALifecycleActor* const Actor = TestWorld.Spawn<ALifecycleActor>();
    EXPECT_TRUE(Actor->HasActorBegunPlay());
    EXPECT_TRUE(Actor->Recorder->HasBegunPlay());
}

struct FSpawnFailureCase
{
    const char* Name;
    // A function rather than a class pointer, so the class is looked up when the case runs, and
    // null can be one of the answers.
    UClass* (*Class)();
    // Part of the expected log message. All cases return null, so only this text tells the reasons
    // apart.
    const TCHAR* ExpectedLog;
};

UClass* NoClass()
{
    return nullptr;
}
// A valid class that derives from a component, so the refusal comes from its kind and not from a
// missing class.
UClass* NotAnActor()
{
    return UTickRecorderComponent::StaticClass();
}
UClass* AbstractActor()
{
    return AInfo::StaticClass();
}

TEST_F(ActorLifecycleTest, SpawnRefusesWhatIsNoConcreteActorClass)
{
    const FSpawnFailureCase Cases[] = {
        {"NoClass", &NoClass, TEXT("no class was given")},
        {"NotAnActor", &NotAnActor, TEXT("is not an actor class")},
        {"Abstract", &AbstractActor, TEXT("is abstract")},
    };
    for (const FSpawnFailureCase& Case : Cases)
    {
        // A new capture for each case keeps the message of an earlier refusal from satisfying a
        // later check.
        FLogCapture Log;
        EXPECT_EQ(World()->SpawnActor(Case.Class()), nullptr) << Case.Name;
        EXPECT_TRUE(Log.Contains(Case.ExpectedLog)) << Case.Name;
    }
}

TEST_F(ActorLifecycleTest, SpawnRefusesANameInUse)
{
    FActorSpawnParameters Parameters;
    Parameters.Name = FName(TEXT("Unique"));
    // The first spawn takes the name. The second passes the same Parameters and so asks for the
    // same name, which must fail rather than yield a renamed actor.
    ASSERT_NE(TestWorld.Spawn<ALifecycleActor>(ALifecycleActor::StaticClass(), FVector::ZeroVector,
                                               FRotator::ZeroRotator, Parameters),
              nullptr);
    FLogCapture Log;
    EXPECT_EQ(TestWorld.Spawn<ALifecycleActor>(ALifecycleActor::StaticClass(), FVector::ZeroVector,
                                               FRotator::ZeroRotator, Parameters),
              nullptr);
    EXPECT_TRUE(Log.Contains(TEXT("already exists")));
}

TEST_F(ActorLifecycleTest, SpawnThatWouldStartInsideGeometryIsRefusedWhenAsked)
{
    TestWorld.AddBox(FVector::ZeroVector, FVector(100.0f, 100.0f, 100.0f));
    FActorSpawnParameters Parameters;
    Parameters.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::DontSpawnIfColliding;
    FLogCapture Log;
    // Three spawns separate the causes: X = 50 is refused, X = 1000 under the same rule succeeds,
    // and X = 50 succeeds once the rule is AlwaysSpawn. So neither the place nor the rule alone
    // refuses.
    EXPECT_EQ(World()->SpawnActor<ACapsuleTestActor>(FVector(50.0f, 0.0f, 0.0f), FRotator::ZeroRotator, Parameters),
              nullptr);
    EXPECT_TRUE(Log.Contains(TEXT("would start inside blocking geometry")));
    EXPECT_NE(World()->SpawnActor<ACapsuleTestActor>(FVector(1000.0f, 0.0f, 0.0f), FRotator::ZeroRotator, Parameters),
              nullptr);
    Parameters.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
    EXPECT_NE(World()->SpawnActor<ACapsuleTestActor>(FVector(50.0f, 0.0f, 0.0f), FRotator::ZeroRotator, Parameters),
              nullptr);
}

// Destruction ---------------------------------------------------------------------------------------------------

TEST_F(ActorLifecycleTest, DestroyedActorLeavesTheWorldAndWeakPointersReadNull)
{
    ALifecycleActor* const Actor = TestWorld.Spawn<ALifecycleActor>();
    const TWeakObjectPtr<ALifecycleActor> Weak(Actor);
    const TWeakObjectPtr<UTickRecorderComponent> WeakComponent(Actor->Recorder);
    // The raw pointer is kept to ask the component about its registration after the weak pointers
    // have stopped resolving.
    UTickRecorderComponent* const Recorder = Actor->Recorder;

    EXPECT_TRUE(Actor->Destroy());
    EXPECT_FALSE(Weak.IsValid());
    EXPECT_FALSE(WeakComponent.IsValid());
    EXPECT_FALSE(World()->GetActors().Contains(Actor));
    EXPECT_FALSE(Recorder->IsRegistered());
    EXPECT_TRUE(Actor->IsActorBeingDestroyed());

    // Destroying again, or ticking on, does nothing more.
    EXPECT_TRUE(Actor->Destroy());
    TestWorld.Step();
    EXPECT_EQ(Joined(EventsOf(Actor)),
              "Construct,PostActorCreated,PostInitializeComponents,BeginPlay,Destroyed,EndPlay");
}

TEST_F(ActorLifecycleTest, K2DestroyActorIsReachableByName)
{
    ALifecycleActor* const Actor = TestWorld.Spawn<ALifecycleActor>();
    // Looks the function up by its reflected name and runs it through ProcessEvent, the route
    // script takes, instead of calling Destroy directly.
    UFunction* const Function = Actor->FindFunction(FName(TEXT("K2_DestroyActor")));
    ASSERT_NE(Function, nullptr);
    EXPECT_TRUE(Function->HasAnyFunctionFlags(FUNC_BlueprintCallable));
    Actor->ProcessEvent(Function, nullptr);
    EXPECT_TRUE(Actor->IsActorBeingDestroyed());
}

TEST_F(ActorLifecycleTest, DestroyingAnOwnerClearsOwnershipOfItsChildren)
{
    ALifecycleActor* const Owner = TestWorld.Spawn<ALifecycleActor>();
    FActorSpawnParameters Parameters;
    Parameters.Owner = Owner;
    ALifecycleActor* const Owned = TestWorld.Spawn<ALifecycleActor>(ALifecycleActor::StaticClass(), FVector::ZeroVector,
                                                                    FRotator::ZeroRotator, Parameters);
    EXPECT_EQ(Owned->GetOwner(), Owner);
    EXPECT_TRUE(Owner->GetOwnedChildren().Contains(Owned));

    // Destroying the owner cuts the link but does not cascade: the owned actor lives on without an
    // owner.
    Owner->Destroy();
    EXPECT_EQ(Owned->GetOwner(), nullptr);
    EXPECT_FALSE(Owned->IsActorBeingDestroyed());
}

TEST_F(ActorLifecycleTest, OwnershipCannotFormALoop)
{
    ALifecycleActor* const A = TestWorld.Spawn<ALifecycleActor>();
    ALifecycleActor* const B = TestWorld.Spawn<ALifecycleActor>();
    B->SetOwner(A);
    // This would close the loop A to B to A, so it is ignored; A stays without an owner and the
    // earlier link from B to A remains.
    A->SetOwner(B);
    EXPECT_EQ(A->GetOwner(), nullptr);
    EXPECT_EQ(B->GetOwner(), A);
}

TEST_F(ActorLifecycleTest, TearingTheWorldDownEndsPlayWithTheQuitReason)
{
    ALifecycleActor* const Actor = TestWorld.Spawn<ALifecycleActor>();
    const TWeakObjectPtr<ALifecycleActor> Weak(Actor);
    // Tearing down the world reports Quit, where a direct Destroy reports Destroyed. The world
    // object can still be asked afterwards, but it refuses new spawns.
    World()->DestroyWorld();
    EXPECT_TRUE(Actor->bEndPlayed);
    EXPECT_EQ(Actor->LastEndPlayReason, EEndPlayReason::Quit);
    EXPECT_FALSE(Weak.IsValid());
    EXPECT_EQ(World()->SpawnActor(ALifecycleActor::StaticClass()), nullptr);
}

// Components made at run time ----------------------------------------------------------------------------------

TEST_F(ActorLifecycleTest, ComponentMadeAtRunTimeJoinsPlayWhenRegistered)
{
    ALifecycleActor* const Actor = TestWorld.Spawn<ALifecycleActor>();
    UTickRecorderComponent* const Extra =
        NewObject<UTickRecorderComponent>(Actor, UTickRecorderComponent::StaticClass(), FName(TEXT("Extra")));
    Actor->AddOwnedComponent(Extra);
    EXPECT_TRUE(Actor->GetOwnedComponents().Contains(Extra));
    // The first and last index agree only when the component is listed once, so creating it with
    // the actor as outer and then adding it must not leave two entries.
    EXPECT_EQ(Actor->GetOwnedComponents().Find(Extra), Actor->GetOwnedComponents().FindLast(Extra));
    EXPECT_FALSE(Extra->HasBegunPlay());

    // Owning the component is not enough to start it. Registration with an actor already in play
    // runs initialisation and begin play before returning.
    Extra->RegisterComponent();
    EXPECT_TRUE(Extra->IsRegistered());
    EXPECT_TRUE(Extra->HasBeenInitialized());
    EXPECT_TRUE(Extra->HasBegunPlay());
    TestWorld.Step(3);
    EXPECT_EQ(Extra->TickCount, 3);
    // Two components now match the class, and the search must give the actor's own recorder, not
    // the later one.
    EXPECT_EQ(Actor->FindComponentByClass<UTickRecorderComponent>(), Actor->Recorder);

    // Unregistering takes the component out of ticking, so the count stays at 3 through the next
    // step.
    Extra->UnregisterComponent();
    TestWorld.Step();
    EXPECT_EQ(Extra->TickCount, 3);
}

TEST_F(ActorLifecycleTest, TickSwitchesAndTimeDilation)
{
    ALifecycleActor* const Actor = TestWorld.Spawn<ALifecycleActor>();
    // The actor's dilation scales its own delta and its component's: 0.2 * 0.5 = 0.1 seconds for
    // both.
    Actor->CustomTimeDilation = 0.5f;
    TestWorld.Step(1, 0.2f);
    EXPECT_FLOAT_EQ(Actor->LastDeltaSeconds, 0.1f);
    EXPECT_FLOAT_EQ(Actor->Recorder->LastDeltaTime, 0.1f);

    // The actor and the component have separate tick switches, so both are turned off. The counts
    // stay at the 1 from the first step.
    Actor->SetActorTickEnabled(false);
    Actor->Recorder->SetComponentTickEnabled(false);
    TestWorld.Step(2);
    EXPECT_EQ(Actor->TickCount, 1);
    EXPECT_EQ(Actor->Recorder->TickCount, 1);
}

// Roles ---------------------------------------------------------------------------------------------------------------

struct FRoleCase
{
    const char* Name;
    // Selects which of two test classes is spawned; replication comes from the class, not from a
    // later call.
    bool bReplicates;
    // Passed in the spawn parameters, and marks the actor as a local copy of one that the other
    // side owns.
    bool bRemoteOwned;
    ENetRole Role;
    ENetRole RemoteRole;
};

TEST_F(ActorLifecycleTest, EveryActorHasBothRolesFromTheStart)
{
    // The last two rows mirror each other: marking the actor as remotely owned swaps the local and
    // remote roles.
    const FRoleCase Cases[] = {
        {"LocalActor", false, false, ROLE_Authority, ROLE_None},
        {"ReplicatedActor", true, false, ROLE_Authority, ROLE_SimulatedProxy},
        {"ReplicaOfServerActor", true, true, ROLE_SimulatedProxy, ROLE_Authority},
    };
    for (const FRoleCase& Case : Cases)
    {
        FActorSpawnParameters Parameters;
        Parameters.bRemoteOwned = Case.bRemoteOwned;
        UClass* const Class = Case.bReplicates ? AReplicatedTestActor::StaticClass() : ALifecycleActor::StaticClass();
        AActor* const Actor = World()->SpawnActor(Class, nullptr, nullptr, Parameters);
        ASSERT_NE(Actor, nullptr) << Case.Name;
        EXPECT_EQ(Actor->GetLocalRole(), Case.Role) << Case.Name;
        EXPECT_EQ(Actor->GetRemoteRole(), Case.RemoteRole) << Case.Name;
        EXPECT_EQ(Actor->HasAuthority(), Case.Role == ROLE_Authority) << Case.Name;
        EXPECT_EQ(Actor->GetIsReplicated(), Case.bReplicates) << Case.Name;
    }
}

TEST_F(ActorLifecycleTest, SetReplicatesMovesTheRemoteRole)
{
    ALifecycleActor* const Actor = TestWorld.Spawn<ALifecycleActor>();
    // Only the remote role is expected to follow the switch: SimulatedProxy while replicating,
    // None once it is off again.
    Actor->SetReplicates(true);
    EXPECT_EQ(Actor->GetRemoteRole(), ROLE_SimulatedProxy);
    Actor->SetReplicates(false);
    EXPECT_EQ(Actor->GetRemoteRole(), ROLE_None);
    EXPECT_FALSE(Actor->GetIsReplicated());
}

TEST_F(ActorLifecycleTest, ReplicatedActorWithoutAuthorityIsDestroyedOnlyByTheNetwork)
{
    // Replaces the fixture's world with a client one, which has to be told to begin play again.
    TestWorld.Create(NM_Client);
    TestWorld.BeginPlay();
    FActorSpawnParameters Parameters;
    Parameters.bRemoteOwned = true;
    AActor* const Replica = World()->SpawnActor(AReplicatedTestActor::StaticClass(), nullptr, nullptr, Parameters);
    ASSERT_NE(Replica, nullptr);
    EXPECT_EQ(Replica->GetNetMode(), NM_Client);
    // Without authority a plain Destroy is refused and leaves the actor untouched; the bNetForce
    // argument is what lets the removal through.
    EXPECT_FALSE(Replica->Destroy());
    EXPECT_FALSE(Replica->IsActorBeingDestroyed());
    EXPECT_TRUE(Replica->Destroy(/*bNetForce=*/true));
}

TEST_F(ActorLifecycleTest, ReplicationListHoldsTheEngineEntries)
{
    ALifecycleActor* const Actor = TestWorld.Spawn<ALifecycleActor>();
    // The list identifies properties by replication index only, so the loops below match each
    // index against the class's records to recover the names.
    TArray<FLifetimeProperty> Props;
    Actor->GetLifetimeReplicatedProps(Props);
    TArray<FString> Names;
    for (const FLifetimeProperty& Prop : Props)
    {
        for (const FRepRecord& Record : Actor->GetClass()->ClassReps)
        {
            if (Record.Property->RepIndex == Prop.RepIndex)
            {
                Names.Add(Record.Property->GetName());
            }
        }
    }
    for (const TCHAR* Expected : {TEXT("bCanBeDamaged"), TEXT("bReplicateMovement"), TEXT("Role"), TEXT("RemoteRole"),
                                  TEXT("Owner"), TEXT("Instigator"), TEXT("bHidden")})
    {
        // Checks presence only, so the list may hold further entries in any order.
        EXPECT_TRUE(Names.Contains(FString(Expected))) << Narrow(FString(Expected));
    }
    EXPECT_TRUE(Actor->bCanBeDamaged);
}

TEST_F(ActorLifecycleTest, ActorWithoutRootReadsTheWorldAxes)
{
    // Spawned as an actor with no root component. Reads then fall back to zero and the world axes,
    // while a move has nothing to act on and returns false.
    AActor* const Bare = World()->SpawnActor<ATimerTargetActor>();
    ASSERT_NE(Bare, nullptr);
    EXPECT_EQ(Bare->GetActorLocation(), FVector::ZeroVector);
    EXPECT_EQ(Bare->GetActorForwardVector(), FVector::ForwardVector);
    EXPECT_EQ(Bare->GetActorRightVector(), FVector::RightVector);
    EXPECT_EQ(Bare->GetActorUpVector(), FVector::UpVector);
    EXPECT_EQ(Bare->GetVelocity(), FVector::ZeroVector);
    EXPECT_FALSE(Bare->SetActorLocation(FVector(1.0f, 2.0f, 3.0f)));
    EXPECT_EQ(Bare->GetGameInstance(), nullptr);
    EXPECT_EQ(Bare->GetWorld(), World());
}

TEST_F(ActorLifecycleTest, ActorAxesFollowTheRootRotation)
{
    ALifecycleActor* const Actor = TestWorld.Spawn<ALifecycleActor>(
        ALifecycleActor::StaticClass(), FVector(1.0f, 2.0f, 3.0f), FRotator(0.0f, 90.0f, 0.0f));
    // A yaw of 90 turns forward from +X to +Y and right from +Y to -X.
    EXPECT_TRUE(Actor->GetActorForwardVector().Equals(FVector(0.0f, 1.0f, 0.0f)));
    EXPECT_TRUE(Actor->GetActorRightVector().Equals(FVector(-1.0f, 0.0f, 0.0f)));
    EXPECT_TRUE(Actor->GetActorLocation().Equals(FVector(1.0f, 2.0f, 3.0f)));

    // Sets an absolute pose and does not add to the old one: yaw 180 faces -X, where adding to the
    // earlier 90 would have given 270.
    Actor->SetActorLocationAndRotation(FVector(5.0f, 0.0f, 0.0f), FRotator(0.0f, 180.0f, 0.0f));
    EXPECT_TRUE(Actor->GetActorForwardVector().Equals(FVector(-1.0f, 0.0f, 0.0f)));
    EXPECT_TRUE(Actor->GetActorTransform().GetTranslation().Equals(FVector(5.0f, 0.0f, 0.0f)));
}
} // namespace
