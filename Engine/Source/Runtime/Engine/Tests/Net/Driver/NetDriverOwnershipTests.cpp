// Roles and owner-only state that follow an actor's owner chain after it was first sent, and actor state that
// outgrows one message.

#include "Engine/BlockingVolume.h"
#include "GameFramework/Character.h"
#include "GameFramework/CharacterMovementComponent.h"
#include "Net/Movement/NetDriverMovement.h"
#include "NetDriverTestFixture.h"

namespace
{

class NetDriverOwnershipTest : public FNetDriverTest
{
protected:
    void TearDown() override { FCharacterNetMovement::Get().Reset(); }

    // An unowned character on a floor every world has, known to every client.
    void SpawnCharacter()
    {
        for (UWorld* const World :
             {Harness.Server().GetWorld(), Harness.Client(0).GetWorld(), Harness.Client(1).GetWorld()})
        {
            ABlockingVolume* const Floor =
                World->SpawnActor<ABlockingVolume>(FVector(0.0f, 0.0f, -50.0f), FRotator::ZeroRotator);
            ASSERT_NE(Floor, nullptr);
            Floor->SetBoxExtent(FVector(5000.0f, 5000.0f, 50.0f));
        }
        Character = Harness.Server().GetWorld()->SpawnActor<ACharacter>(
            ACharacter::StaticClass(), FVector(0.0f, 0.0f, 89.0f), FRotator::ZeroRotator, FActorSpawnParameters());
        ASSERT_NE(Character, nullptr);
        Character->SetReplicateMovement(true);
        ASSERT_TRUE(WaitForReplicas<ACharacter>(Character));
        Harness.Step(10);
    }

    ACharacter* Copy(int32 Client) const { return Replica<ACharacter>(Client, Character); }

    // Steps until the roles on the clients are the expected ones (INDEX_NONE: simulated on both).
    bool WaitForOwner(int32 OwnerClient)
    {
        return Harness.WaitUntil(
            [&]
            {
                for (int32 Client = 0; Client < 2; ++Client)
                {
                    const bool bOwn = Client == OwnerClient;
                    ACharacter* const Local = Copy(Client);
                    if (!Local || Local->GetLocalRole() != (bOwn ? ROLE_AutonomousProxy : ROLE_SimulatedProxy) ||
                        Local->IsLocallyControlled() != bOwn)
                    {
                        return false;
                    }
                }
                return true;
            });
    }

    // The owner's input for a second and a half, then a rest.
    void Drive(int32 Client, const FVector& Direction)
    {
        for (int32 Frame = 0; Frame < 45; ++Frame)
        {
            Copy(Client)->AddMovementInput(Direction, 1.0f);
            Harness.Step();
        }
        Harness.Step(45);
    }

    void ExpectOwnedBy(int32 OwnerClient)
    {
        for (int32 Client = 0; Client < 2; ++Client)
        {
            SCOPED_TRACE(Client);
            ACharacter* const Local = Copy(Client);
            ASSERT_NE(Local, nullptr);
            const bool bOwn = Client == OwnerClient;
            EXPECT_EQ(Local->GetLocalRole(), bOwn ? ROLE_AutonomousProxy : ROLE_SimulatedProxy);
            EXPECT_EQ(Local->IsLocallyControlled(), bOwn);
            EXPECT_EQ(Local->InputComponent != nullptr, bOwn);
            EXPECT_EQ(Local->GetCharacterMovement()->GetClientMoveHandler() != nullptr, bOwn);
        }
    }

    // Every client's copy stands where the server's does.
    void ExpectEveryCopyAtTheServersPlace()
    {
        for (int32 Client = 0; Client < 2; ++Client)
        {
            EXPECT_LE(FVector::Dist(Copy(Client)->GetActorLocation(), Character->GetActorLocation()), 3.0f) << Client;
        }
    }

    ACharacter* Character = nullptr;
};

TEST_F(NetDriverOwnershipTest, APawnsRoleFollowsItsPossessionOnEveryClient)
{
    SpawnCharacter();
    ASSERT_FALSE(HasFatalFailure());
    ExpectOwnedBy(INDEX_NONE);

    ServerController(0)->Possess(Character);
    ASSERT_TRUE(WaitForOwner(0));
    Harness.Step(5);
    ExpectOwnedBy(0);
    Drive(0, FVector(1.0f, 0.0f, 0.0f));
    EXPECT_GT(Character->GetActorLocation().X, 300.0f);
    ExpectEveryCopyAtTheServersPlace();

    ServerController(0)->UnPossess();
    ASSERT_TRUE(WaitForOwner(INDEX_NONE));
    Harness.Step(5);
    ExpectOwnedBy(INDEX_NONE);
    // Input on a copy that is nobody's own moves nothing.
    const FVector Before = Character->GetActorLocation();
    Drive(0, FVector(-1.0f, 0.0f, 0.0f));
    EXPECT_LE(FVector::Dist(Character->GetActorLocation(), Before), 1.0f);
    ExpectEveryCopyAtTheServersPlace();

    ServerController(1)->Possess(Character);
    ASSERT_TRUE(WaitForOwner(1));
    Harness.Step(5);
    ExpectOwnedBy(1);
    Drive(1, FVector(0.0f, 1.0f, 0.0f));
    EXPECT_GT(Character->GetActorLocation().Y, 300.0f);
    ExpectEveryCopyAtTheServersPlace();

    // The first owner's player again: a fresh start of its moves on both sides.
    ServerController(0)->Possess(Character);
    ASSERT_TRUE(WaitForOwner(0));
    const float StartX = Character->GetActorLocation().X;
    Drive(0, FVector(1.0f, 0.0f, 0.0f));
    EXPECT_GT(Character->GetActorLocation().X, StartX + 300.0f);
    ExpectEveryCopyAtTheServersPlace();
}

TEST_F(NetDriverOwnershipTest, OwnerOnlyStateAndRolesFollowAnOwnerSetAndCleared)
{
    ANetTestActor* const Actor = SpawnOnServer(INDEX_NONE);
    Actor->OwnerSecret = 5;
    Actor->OthersOnly = 6;
    ASSERT_TRUE(WaitForReplicas<ANetTestActor>(Actor));
    struct FStage
    {
        const char* Name;
        int32 OwnerClient;
        int32 OwnerSecret;
        int32 OthersOnly;
    };
    // What each client holds after the stage: the owner's secret, and the value that skips the owner.
    const FStage Stages[] = {
        {"owned by client 0", 0, 7, 8},
        {"owned by client 1", 1, 9, 10},
        {"owner cleared", INDEX_NONE, 11, 12},
    };
    for (const FStage& Stage : Stages)
    {
        SCOPED_TRACE(Stage.Name);
        Actor->SetOwner(Stage.OwnerClient == INDEX_NONE ? nullptr : ServerController(Stage.OwnerClient));
        Actor->OwnerSecret = Stage.OwnerSecret;
        Actor->OthersOnly = Stage.OthersOnly;
        Harness.Step(10);
        for (int32 Client = 0; Client < 2; ++Client)
        {
            ANetTestActor* const Local = Replica<ANetTestActor>(Client, Actor);
            ASSERT_NE(Local, nullptr);
            const bool bOwn = Client == Stage.OwnerClient;
            if (bOwn)
            {
                EXPECT_EQ(Local->OwnerSecret, Stage.OwnerSecret) << Client;
            }
            else
            {
                EXPECT_EQ(Local->OthersOnly, Stage.OthersOnly) << Client;
            }
            // Only pawns and controllers are their owner's autonomous proxies.
            EXPECT_EQ(Local->GetLocalRole(), ROLE_SimulatedProxy) << Client;
        }
    }
}

TEST_F(NetDriverOwnershipTest, StateThatOutgrowsOneMessageIsNotLostWhenItShrinks)
{
    struct FCase
    {
        const char* Name;
        int32 NumLines;
    };
    // Lines of 64 characters: 1008 of them make a block that fits on its own but not in one message with the
    // rest of the actor; 4000 make a block that fits nowhere.
    const FCase Cases[] = {{"just beyond one message", 1008}, {"far beyond one message", 4000}};
    const FString Line = FString::ChrN(64, TEXT('x'));
    int32 Counter = 0;
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        ANetTestCargoActor* const Actor = Harness.Server().GetWorld()->SpawnActor<ANetTestCargoActor>();
        ASSERT_NE(Actor, nullptr);
        ASSERT_TRUE(WaitForReplicas<ANetTestCargoActor>(Actor));

        // The counter changes in the same frame as the cargo outgrows the message.
        Actor->Counter = ++Counter;
        for (int32 Index = 0; Index < Case.NumLines; ++Index)
        {
            Actor->Cargo->Lines.Add(Line);
        }
        Harness.Step(10);
        for (int32 Client = 0; Client < 2; ++Client)
        {
            ANetTestCargoActor* const Local = Replica<ANetTestCargoActor>(Client, Actor);
            ASSERT_NE(Local, nullptr);
            EXPECT_TRUE(Local->Cargo->Lines.IsEmpty()) << Client;
            EXPECT_TRUE(Harness.Client(Client).Driver->IsClientConnected()) << Client;
        }

        Actor->Cargo->Lines.SetNum(3);
        Actor->Cargo->Lines[2] = FString(TEXT("last"));
        Harness.Step(10);
        for (int32 Client = 0; Client < 2; ++Client)
        {
            ANetTestCargoActor* const Local = Replica<ANetTestCargoActor>(Client, Actor);
            EXPECT_EQ(Local->Counter, Actor->Counter) << Client;
            EXPECT_EQ(Local->Cargo->Lines, Actor->Cargo->Lines) << Client;
        }
    }
}

} // namespace
