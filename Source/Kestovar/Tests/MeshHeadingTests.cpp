// The body mesh's heading: held against yaw input within 90 degrees of its initial yaw, turned back while the
// character moves, and the server's rotation reaching every machine.
#include "KestovarTestFixture.h"
#include "NetTestHarness.h"

#include "GameFramework/CharacterMovementComponent.h"
#include "GameFramework/PlayerController.h"

#include <cmath>
#include <string>

namespace
{

// The order is pitch, yaw, roll, as in FRotator's constructor, so a printed failure can be held
// against the values written in a test.
std::string Describe(const FRotator& Rotation)
{
    return "(" + std::to_string(Rotation.Pitch) + ", " + std::to_string(Rotation.Yaw) + ", " +
           std::to_string(Rotation.Roll) + ")";
}

// The mesh's relative rotation less the initial one, each axis in (-180, 180].
FRotator Offset(const AKestovarCharacterBase* Character)
{
    // Without the normalising, a mesh at yaw 260 with an initial yaw of -90 would read 350; it
    // reads -10.
    return (Character->GetMesh()->RelativeRotation - Character->InitialMeshRotation).GetNormalized();
}

// Compares all three axes, so a test that expects only yaw also proves that pitch and roll were
// left alone. Returning an AssertionResult puts both rotations in the failure message.
testing::AssertionResult HasOffset(const AKestovarCharacterBase* Character, const FRotator& Expected,
                                   float Tolerance = 1e-2f)
{
    const FRotator Actual = Offset(Character);
    if (Actual.Equals(Expected, Tolerance))
    {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "offset " << Describe(Actual) << ", expected " << Describe(Expected);
}

class MeshHeadingTest : public FKestovarTest
{
protected:
    // A character whose mesh starts at Initial, in play; its movement does not run, so its velocity stays as
    // a test sets it.
    AKestovarCharacterBase* SpawnInPlay(const FRotator& Initial)
    {
        AKestovarCharacterBase* const Character = SpawnCharacter(nullptr, nullptr);
        if (!Character)
        {
            return nullptr;
        }
        // Must come before BeginPlay, as the character is expected to have this rotation as its
        // InitialMeshRotation once in play. Set later, it would count as an offset from the
        // initial rotation.
        Character->GetMesh()->SetRelativeRotation(Initial);
        Character->GetCharacterMovement()->SetComponentTickEnabled(false);
        BeginPlay();
        // Every offset in these tests is measured from InitialMeshRotation, so a wrong one would
        // make the later checks meaningless.
        EXPECT_TRUE(Character->InitialMeshRotation.Equals(Initial));
        return Character;
    }

    // Writes the rotation directly, past AddMeshYawInput and its limit, so a test can start from
    // 200 or 370 degrees. The parameter hides the function Offset in here.
    static void SetOffset(AKestovarCharacterBase* Character, const FRotator& Offset)
    {
        Character->GetMesh()->SetRelativeRotation(Character->InitialMeshRotation + Offset);
    }
};

// Yaw input -------------------------------------------------------------------------------------------------------

TEST_F(MeshHeadingTest, YawInputTurnsTheMeshAgainstItUpTo90Degrees)
{
    struct FStep
    {
        float Input;
        float Yaw; // relative to the initial yaw
    };
    // Each step goes on from the limited result of the one before: 0 - 30 = -30, then -30 - 80 =
    // -110 stops at -90, and -90 + 30 = -60. Were the excess remembered, the third step would give
    // -80. Then -60 + 200 = 140 stops at 90, input 0 keeps it, and 90 - 15 = 75.
    const FStep Steps[] = {{30.0f, -30.0f},  {80.0f, -90.0f}, {-30.0f, -60.0f},
                           {-200.0f, 90.0f}, {0.0f, 90.0f},   {15.0f, 75.0f}};
    // The initial rotation is the centre, whatever it is; pitch and roll are left alone.
    const FRotator Initials[] = {FRotator::ZeroRotator, FRotator(0.0f, -90.0f, 0.0f), FRotator(4.0f, 170.0f, -3.0f)};
    // The initial yaw of 170 makes the limit straddle the wrap: 170 + 90 = 260 is the same heading
    // as -100, so limiting the raw yaw instead of the difference would fail here.
    for (const FRotator& Initial : Initials)
    {
        SCOPED_TRACE("initial " + Describe(Initial));
        // A new world for each initial rotation, since SpawnInPlay has to set the mesh before play
        // begins.
        TestWorld.Create(NM_Standalone);
        AKestovarCharacterBase* const Character = SpawnInPlay(Initial);
        ASSERT_NE(Character, nullptr);
        for (const FStep& Step : Steps)
        {
            Character->AddMeshYawInput(Step.Input);
            EXPECT_TRUE(HasOffset(Character, FRotator(0.0f, Step.Yaw, 0.0f))) << "after input " << Step.Input;
        }
    }
}

TEST_F(MeshHeadingTest, AfterAYawInputTheMeshLiesWithin90DegreesOfItsInitialYaw)
{
    struct FCase
    {
        float StartYaw; // relative to the initial yaw, as written
        float Input;
        float Yaw;
    };
    // The input is subtracted first, the sum is normalised, and only then limited. 200 is -160 and
    // stops at -90; 370 - 10 = 360 is 0; -725 + 20 = -705 is 15 after two whole turns. 179 + 2 =
    // 181 is -179 and so ends at -90; limiting before normalising would end at +90.
    const FCase Cases[] = {
        {200.0f, 0.0f, -90.0f}, // beyond the limit, brought back to it the short way
        {-100.0f, 0.0f, -90.0f},  {100.0f, 0.0f, 90.0f},
        {45.0f, 0.0f, 45.0f},     {370.0f, 10.0f, 0.0f}, // whole turns aside
        {-725.0f, -20.0f, 15.0f}, {179.0f, -2.0f, -90.0f},
    };
    // One character serves all cases, because SetOffset replaces the whole rotation and nothing
    // carries over.
    AKestovarCharacterBase* const Character = SpawnInPlay(FRotator(0.0f, -90.0f, 0.0f));
    ASSERT_NE(Character, nullptr);
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE("from " + std::to_string(Case.StartYaw) + " with input " + std::to_string(Case.Input));
        SetOffset(Character, FRotator(0.0f, Case.StartYaw, 0.0f));
        Character->AddMeshYawInput(Case.Input);
        EXPECT_TRUE(HasOffset(Character, FRotator(0.0f, Case.Yaw, 0.0f)));
        // Holds the limit more tightly than HasOffset, whose tolerance would let 90.01 pass; the
        // 1e-3 is for float rounding.
        EXPECT_LE(std::fabs(Offset(Character).Yaw), 90.0f + 1e-3f);
    }
}

TEST_F(MeshHeadingTest, ServerCallSendsTheNormalisedRotationAndKeepsTheSmoothingOffset)
{
    AKestovarCharacterBase* const Character = SpawnInPlay(FRotator::ZeroRotator);
    ASSERT_NE(Character, nullptr);
    // Taken before the call to show that only the rotation half of the smoothing offset changes.
    const FVector Translation = Character->BaseTranslationOffset;

    // No step follows before the checks, so the call has to take effect in place here. The initial
    // rotation is zero, which makes the mesh's relative yaw the offset itself: 400 - 360 = 40.
    Character->AddMeshRotation_Server(FRotator(0.0f, 400.0f, 0.0f));

    // 400 degrees comes back as the engine's form of the same rotation.
    EXPECT_NEAR(Character->GetMesh()->RelativeRotation.Yaw, 40.0f, 1e-3f);
    // The engine's network smoothing sets the mesh from this base rotation, so if it lagged
    // behind, smoothing could turn the mesh back.
    EXPECT_TRUE(Character->BaseRotationOffset.Rotator().Equals(FRotator(0.0f, 40.0f, 0.0f), 1e-3f));
    EXPECT_TRUE(Character->BaseTranslationOffset.Equals(Translation));
}

// Recentring ------------------------------------------------------------------------------------------------------

TEST_F(MeshHeadingTest, EachTickTurnsTheMeshBackInProportionToTheSpeed)
{
    struct FCase
    {
        const char* Name;
        float Rate;
        FVector Velocity;
        float MaxWalkSpeed;
        float DeltaSeconds;
        FRotator Start;
        FRotator End;
    };
    // All three axes are off centre and differ, so a case shows whether each is scaled by the same
    // factor.
    const FRotator Start(10.0f, 40.0f, -20.0f);
    // One tick multiplies the offset by 1 - rate * seconds * speed / MaxWalkSpeed. Full speed
    // gives 1 - 5 * 0.02 = 0.9, so yaw 40 becomes 36; half speed gives 0.95 and 38. The falling
    // case has speed sqrt(435² + 580²) = 725, so the vertical part counts. Rate 75 gives -0.5,
    // which overshoots to -20, and rate 125 gives -1.5, so 40 becomes -60. A start of 350 is first
    // taken as -10, then -9. With MaxWalkSpeed 0 the division has no meaning and nothing turns.
    const FCase Cases[] = {
        {"full speed, rate 5, 0.02 s: a tenth off every axis", 5.0f, FVector(725.0f, 0.0f, 0.0f), 725.0f, 0.02f, Start,
         FRotator(9.0f, 36.0f, -18.0f)},
        {"half speed", 5.0f, FVector(0.0f, -362.5f, 0.0f), 725.0f, 0.02f, Start, FRotator(9.5f, 38.0f, -19.0f)},
        {"falling counts as moving", 5.0f, FVector(435.0f, 0.0f, -580.0f), 725.0f, 0.02f, Start,
         FRotator(9.0f, 36.0f, -18.0f)},
        {"rate 0 turns nothing", 0.0f, FVector(725.0f, 0.0f, 0.0f), 725.0f, 0.02f, Start, Start},
        {"at rest nothing turns", 5.0f, FVector::ZeroVector, 725.0f, 0.02f, Start, Start},
        {"k = -1.5 passes the initial rotation", 75.0f, FVector(725.0f, 0.0f, 0.0f), 725.0f, 0.02f, Start,
         FRotator(-5.0f, -20.0f, 10.0f)},
        {"below k = -2 the difference grows", 125.0f, FVector(725.0f, 0.0f, 0.0f), 725.0f, 0.02f, Start,
         FRotator(-15.0f, -60.0f, 30.0f)},
        {"the short way round", 5.0f, FVector(725.0f, 0.0f, 0.0f), 725.0f, 0.02f, FRotator(0.0f, 350.0f, 0.0f),
         FRotator(0.0f, -9.0f, 0.0f)},
        {"no full speed, no recentring", 5.0f, FVector(300.0f, 0.0f, 0.0f), 0.0f, 0.02f, Start, Start},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        TestWorld.Create(NM_Standalone);
        AKestovarCharacterBase* const Character = SpawnInPlay(FRotator(0.0f, -90.0f, 0.0f));
        ASSERT_NE(Character, nullptr);
        Character->MeshRotationRecenterRate = Case.Rate;
        Character->GetCharacterMovement()->MaxWalkSpeed = Case.MaxWalkSpeed;
        // The movement component does not tick, so neither friction nor gravity alters this
        // velocity before the step reads it.
        Character->GetCharacterMovement()->Velocity = Case.Velocity;
        SetOffset(Character, Case.Start);

        // Exactly one tick, since a second would apply the factor again: 36 would become 32.4.
        TestWorld.Step(1, Case.DeltaSeconds);

        EXPECT_TRUE(HasOffset(Character, Case.End));
    }
}

TEST_F(MeshHeadingTest, TurnedMeshWaitsWhileStillAndComesBackWhileMoving)
{
    AKestovarCharacterBase* const Character = SpawnInPlay(FRotator(0.0f, -90.0f, 0.0f));
    ASSERT_NE(Character, nullptr);
    Character->MeshRotationRecenterRate = 5.0f;
    Character->AddMeshYawInput(60.0f);
    ASSERT_TRUE(HasOffset(Character, FRotator(0.0f, -60.0f, 0.0f)));

    // Velocity is still zero, so ten ticks must leave the offset exactly where the input put it.
    TestWorld.Step(10, 0.02f);
    EXPECT_TRUE(HasOffset(Character, FRotator(0.0f, -60.0f, 0.0f)));

    Character->GetCharacterMovement()->Velocity = FVector(725.0f, 0.0f, 0.0f);
    TestWorld.Step(30, 0.02f);
    // Thirty ticks at 0.9 each leave 0.9^30, about 0.042, of the offset: -60 becomes about -2.54.
    // The offset shrinks towards zero without reaching it.
    EXPECT_TRUE(HasOffset(Character, FRotator(0.0f, -60.0f * std::pow(0.9f, 30.0f), 0.0f), 1e-2f));
}

// Over the network ------------------------------------------------------------------------------------------------

class MeshHeadingNetTest : public testing::Test
{
protected:
    // Registers the module's reflected classes before the harness makes its worlds; this fixture
    // derives straight from testing::Test, so it does this itself.
    void SetUp() override { ProcessNewlyLoadedUObjects(); }
    void TearDown() override { Session.Reset(); }

    bool Start(ENetMode Mode)
    {
        FNetTestHarnessSettings Settings;
        Settings.ServerNetMode = Mode;
        // Ends the earlier session first. The assignment below would otherwise build the new
        // harness while the old one was still alive.
        Session.Reset();
        Session = MakeUnique<FNetTestHarness>(Settings);
        const bool bStarted = Session->Create(FString(TEXT("KestovarHeading")), 2);
        // EXPECT and a returned bool, because ASSERT cannot be used in a function that returns a
        // value; callers assert on the result.
        EXPECT_TRUE(bStarted) << Session->LastError.ToUtf8();
        return bStarted;
    }

    // A character on the server possessed by Owner, once every client has its copy and the owner's copy knows
    // it is locally controlled.
    AKestovarCharacterBase* SpawnOwnedBy(APlayerController* Owner, int32 OwningClient)
    {
        FActorSpawnParameters Params;
        // The engine accepts a client's server calls only on actors owned through that client's
        // connection.
        Params.Owner = Owner;
        AKestovarCharacterBase* const Character = Session->Server().GetWorld()->SpawnActor<AKestovarCharacterBase>(
            AKestovarCharacterBase::StaticClass(), FVector(0.0f, 0.0f, 200.0f), FRotator::ZeroRotator, Params);
        if (!Character)
        {
            ADD_FAILURE() << "no character";
            return nullptr;
        }
        Owner->Possess(Character);
        const bool bArrived = Session->WaitUntil(
            [&]
            {
                // The order matters: both copies must exist before the owner's is dereferenced.
                // INDEX_NONE means no client controls the character, as with a listen host, and
                // skips the last condition.
                return Replica(0, Character) && Replica(1, Character) &&
                       (OwningClient == INDEX_NONE || Replica(OwningClient, Character)->IsLocallyControlled());
            });
        EXPECT_TRUE(bArrived);
        // Null when the copies did not arrive, so the caller's assertion stops the test before it
        // uses a missing copy.
        return bArrived ? Character : nullptr;
    }

    // Null while the client has no copy yet; SpawnOwnedBy polls it for that reason.
    AKestovarCharacterBase* Replica(int32 Client, const AKestovarCharacterBase* Character)
    {
        return Session->Client(Client).FindReplica<AKestovarCharacterBase>(Character, Session->Server());
    }

    // Steps until the server's copy and both clients' copies have the mesh yaw.
    bool EveryMachineHasYaw(AKestovarCharacterBase* Character, float Yaw)
    {
        const FRotator Expected(0.0f, Yaw, 0.0f);
        // Dereferences both copies unchecked, so call it only after SpawnOwnedBy has returned a
        // character. Each copy is measured from its own initial rotation, and the result is false
        // if they do not agree in time.
        return Session->WaitUntil(
            [&]
            {
                return Offset(Character).Equals(Expected, 1e-2f) &&
                       Offset(Replica(0, Character)).Equals(Expected, 1e-2f) &&
                       Offset(Replica(1, Character)).Equals(Expected, 1e-2f);
            });
    }

    TUniquePtr<FNetTestHarness> Session;
};

TEST_F(MeshHeadingNetTest, OwningClientsTurnIsMadeAtOnceAndReachesEveryMachine)
{
    ASSERT_TRUE(Start(NM_DedicatedServer));
    AKestovarCharacterBase* const Character = SpawnOwnedBy(Session->ServerControllerOf(0), 0);
    ASSERT_NE(Character, nullptr);
    AKestovarCharacterBase* const Own = Replica(0, Character);

    Own->AddMeshYawInput(30.0f);
    // Checked with no step in between, so the turn must be made on the client itself and not wait
    // for the server's answer.
    EXPECT_TRUE(HasOffset(Own, FRotator(0.0f, -30.0f, 0.0f)));
    // The owner has already turned, so the rotation coming back must replace its own: added as a
    // second turn it would give -60.
    EXPECT_TRUE(EveryMachineHasYaw(Character, -30.0f));

    // -30 - 80 = -110, which the limit holds at -90 on every machine.
    Own->AddMeshYawInput(80.0f);
    EXPECT_TRUE(EveryMachineHasYaw(Character, -90.0f));
    // The other client's smoothing offset follows the multicast.
    EXPECT_TRUE(Replica(1, Character)->BaseRotationOffset.Rotator().Equals(FRotator(0.0f, -90.0f, 0.0f), 1e-2f));
}

TEST_F(MeshHeadingNetTest, ServersHeadingWinsOverEveryCopy)
{
    ASSERT_TRUE(Start(NM_DedicatedServer));
    AKestovarCharacterBase* const Character = SpawnOwnedBy(Session->ServerControllerOf(0), 0);
    ASSERT_NE(Character, nullptr);

    Character->AddMeshYawInput(45.0f);
    EXPECT_TRUE(HasOffset(Character, FRotator(0.0f, -45.0f, 0.0f)));
    EXPECT_TRUE(EveryMachineHasYaw(Character, -45.0f));

    // A client that does not own the character turns only its own copy, and the server's next rotation puts
    // it back.
    AKestovarCharacterBase* const Other = Replica(1, Character);
    // On this copy alone, -45 + 30 = -15.
    Other->AddMeshYawInput(-30.0f);
    EXPECT_TRUE(HasOffset(Other, FRotator(0.0f, -15.0f, 0.0f)));
    // Gives the client's turn time to reach the server if it were sent, so that the next check can
    // show it was not accepted.
    Session->Step(10);
    EXPECT_TRUE(HasOffset(Character, FRotator(0.0f, -45.0f, 0.0f)));
    EXPECT_TRUE(EveryMachineHasYaw(Character, -45.0f));
}

TEST_F(MeshHeadingNetTest, ListenHostsTurnIsMadeOnce)
{
    ASSERT_TRUE(Start(NM_ListenServer));
    APlayerController* const Host = Session->Server().GetPlayerController();
    ASSERT_NE(Host, nullptr);
    // The host plays on the server's own copy, so there is no client whose control has to be
    // awaited.
    AKestovarCharacterBase* const Character = SpawnOwnedBy(Host, INDEX_NONE);
    ASSERT_NE(Character, nullptr);

    Character->AddMeshYawInput(30.0f);
    // The telling check for a single turn: made twice, it would read -60.
    EXPECT_TRUE(HasOffset(Character, FRotator(0.0f, -30.0f, 0.0f)));
    // The limit gives -90 here even for a doubled turn, so this step tests the limit and the
    // sending, not the count.
    Character->AddMeshYawInput(80.0f);
    EXPECT_TRUE(HasOffset(Character, FRotator(0.0f, -90.0f, 0.0f)));
    EXPECT_TRUE(EveryMachineHasYaw(Character, -90.0f));
}

} // namespace
