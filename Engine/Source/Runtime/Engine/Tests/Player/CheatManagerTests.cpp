/*
 * Checks what a player's cheat commands leave behind: flags on the character and its movement, its
 * place, the control rotation, client messages and log lines. The main fixture puts one possessed
 * character on a floor, and the tests call the cheat manager directly, so no console parsing is
 * involved. Each test gets its own fixture object, but steps inside one test build on each other's
 * state. The tests further down use the plain player fixture to check who is given a cheat
 * manager, of which class, and how a player's replicated name is set.
 */
#include "Engine/World.h"
#include "Player/PlayerTestFixture.h"

using KvPlayerTest::Narrow;

namespace
{

constexpr float Frame = 1.0f / 60.0f;

class CheatManagerTest : public FPlayerTest
{
protected:
    void SetUp() override
    {
        FPlayerTest::SetUp();
        AddFloor(0.0f);
        Controller = SpawnLocalPlayerController();
        // A fatal failure here makes GoogleTest skip the test body, so the tests can use Cheats()
        // without checking for null.
        ASSERT_NE(Controller->CheatManager, nullptr);
        Character = SpawnCharacterOnFloor();
        Controller->Possess(Character);
        // Runs one frame after possession, so the cheats meet a character that has already ticked
        // with its controller.
        TestWorld.Step(1, Frame);
    }

    std::vector<std::string> Messages() const
    {
        // Narrowed copies let a test compare the whole list in one expectation, which also catches
        // extra or missing messages.
        std::vector<std::string> Result;
        for (const FClientMessage& Message : Controller->GetClientMessages())
        {
            Result.push_back(Narrow(Message.Text));
        }
        return Result;
    }

    UCheatManager* Cheats() const { return Controller->CheatManager; }

    APlayerController* Controller = nullptr;
    ACharacter* Character = nullptr;
};

TEST_F(CheatManagerTest, GodTogglesDamageAndSaysSo)
{
    ASSERT_TRUE(Character->bCanBeDamaged);
    Cheats()->God();
    EXPECT_FALSE(Character->bCanBeDamaged);
    Cheats()->God();
    EXPECT_TRUE(Character->bCanBeDamaged);
    // Nothing clears the list in between, so both texts are still there in order. The comparison
    // is exact, including "mode" in one and "Mode" in the other.
    EXPECT_EQ(Messages(), (std::vector<std::string>{"God mode on", "God Mode off"}));

    Controller->UnPossess();
    Cheats()->God();
    // Only the last entry is compared, because the two earlier messages are still in the list.
    EXPECT_EQ(Messages().back(), "No APawn* possessed");
}

TEST_F(CheatManagerTest, GhostFlyAndWalkChangeHowTheCharacterMoves)
{
    struct FStep
    {
        // A member function pointer, so that the table can name the cheat each step calls.
        void (UCheatManager::*Cheat)();
        bool bCollision;
        bool bCheatFlying;
        EMovementMode Mode;
        // Null means that the step must send no message at all.
        const char* Message;
    };
    // The order matters: each step starts from the state the one before it left. Walk follows both
    // Ghost and Fly to show that it undoes either. Ghost and Fly share the flying mode and differ
    // in collision, which only Ghost turns off.
    const FStep Steps[] = {
        {&UCheatManager::Ghost, false, true, MOVE_Flying, "You feel ethereal"},
        {&UCheatManager::Walk, true, false, MOVE_Falling, nullptr},
        {&UCheatManager::Fly, true, true, MOVE_Flying, "You feel much lighter"},
        {&UCheatManager::Walk, true, false, MOVE_Falling, nullptr},
    };
    for (const FStep& Step : Steps)
    {
        // Without this, the exact comparison below would also see the messages of earlier steps.
        Controller->ClearClientMessages();
        (Cheats()->*Step.Cheat)();
        EXPECT_EQ(Character->GetActorEnableCollision(), Step.bCollision);
        EXPECT_EQ(Movement(Character)->bCheatFlying, Step.bCheatFlying);
        EXPECT_EQ(Movement(Character)->MovementMode, Step.Mode);
        if (Step.Message)
        {
            EXPECT_EQ(Messages(), (std::vector<std::string>{Step.Message}));
        }
        else
        {
            EXPECT_TRUE(Messages().empty());
        }
    }
    // After walking again the character falls back to the floor.
    TestWorld.Simulate(1.0f, Frame);
    EXPECT_TRUE(Movement(Character)->IsMovingOnGround());
}

TEST_F(CheatManagerTest, CheatsForCharactersLeaveOtherPawnsAlone)
{
    // With no pawn possessed these three cheats stay silent, unlike God, which reports it. The
    // released character must keep its collision although Ghost was called.
    Controller->UnPossess();
    Cheats()->Ghost();
    Cheats()->Fly();
    Cheats()->Walk();
    EXPECT_TRUE(Messages().empty());
    EXPECT_TRUE(Character->GetActorEnableCollision());
}

// One pair of texts for BugItGoString. The expected values are read only when bMoves is true.
struct FBugItCase
{
    const char* Location;
    const char* Rotation;
    bool bMoves;
    FVector ExpectedLocation;
    FRotator ExpectedRotation;
};

// The base is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second testing::Test.
class BugItGoStringTest : public CheatManagerTest, public testing::WithParamInterface<FBugItCase>
{
};

TEST_P(BugItGoStringTest, MovesThePlayerOnlyForGoodText)
{
    const FBugItCase Case = GetParam();
    // Distinct non-zero start values make a partly applied command visible. The accepted rows that
    // give only one of the two texts expect the other part to keep these values.
    const FVector StartLocation(50.0f, 60.0f, 400.0f);
    const FRotator StartRotation(0.0f, 30.0f, 0.0f);
    Character->SetActorLocation(StartLocation);
    Controller->SetControlRotation(StartRotation);

    FLogCapture Log;
    Cheats()->BugItGoString(FString::FromUtf8(Case.Location), FString::FromUtf8(Case.Rotation));
    if (Case.bMoves)
    {
        EXPECT_EQ(Character->GetActorLocation(), Case.ExpectedLocation);
        EXPECT_EQ(Controller->GetControlRotation(), Case.ExpectedRotation);
        EXPECT_FLOAT_EQ(Character->GetActorRotation().Yaw, Case.ExpectedRotation.Yaw);
    }
    else
    {
        // Location and rotation are both checked because a good location with a bad rotation, such
        // as "1,2,3" with "0,x,0", must not be applied by half.
        EXPECT_EQ(Character->GetActorLocation(), StartLocation);
        EXPECT_EQ(Controller->GetControlRotation(), StartRotation);
        EXPECT_TRUE(Log.Contains(TEXT("nobody is moved"))) << Case.Location << " / " << Case.Rotation;
    }
}

// Spaces around numbers and exponents are accepted, so "3e2" gives 300. Refused are a wrong count
// of numbers, an empty place between commas, text after the last number, and values that are not
// finite. 1e39 belongs there because the largest float is about 3.4e38.
INSTANTIATE_TEST_SUITE_P(
    Texts, BugItGoStringTest,
    testing::Values(
        FBugItCase{"100,200,300", "0,90,0", true, FVector(100.0f, 200.0f, 300.0f), FRotator(0.0f, 90.0f, 0.0f)},
        FBugItCase{" -1.5 , 2 ,3e2 ", "10, -45, 0", true, FVector(-1.5f, 2.0f, 300.0f), FRotator(10.0f, -45.0f, 0.0f)},
        FBugItCase{"100,200,300", "", true, FVector(100.0f, 200.0f, 300.0f), FRotator(0.0f, 30.0f, 0.0f)},
        FBugItCase{"", "0,90,0", true, FVector(50.0f, 60.0f, 400.0f), FRotator(0.0f, 90.0f, 0.0f)},
        FBugItCase{"1,2", "", false, FVector(), FRotator()}, FBugItCase{"1,2,3,4", "", false, FVector(), FRotator()},
        FBugItCase{"1,,3", "", false, FVector(), FRotator()}, FBugItCase{"a,b,c", "", false, FVector(), FRotator()},
        FBugItCase{"1,2,3; quit", "", false, FVector(), FRotator()},
        FBugItCase{"nan,0,0", "", false, FVector(), FRotator()},
        FBugItCase{"inf,0,0", "", false, FVector(), FRotator()},
        FBugItCase{"1e39,0,0", "", false, FVector(), FRotator()},
        FBugItCase{"1,2,3", "0,x,0", false, FVector(), FRotator()},
        FBugItCase{"1,2,3", "0,90", false, FVector(), FRotator()}));

TEST_F(CheatManagerTest, BugItGoRefusesNonFiniteNumbers)
{
    const FVector Before = Character->GetActorLocation();
    FLogCapture Log;
    // Calls the numeric form directly, so the refusal has to hold there too and not just where
    // text is read.
    Cheats()->BugItGo(std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(Character->GetActorLocation(), Before);
    EXPECT_TRUE(Log.Contains(TEXT("nobody is moved")));
}

TEST_F(CheatManagerTest, BugItGoStopsTheCharacter)
{
    Movement(Character)->Velocity = FVector(300.0f, 0.0f, 0.0f);
    Cheats()->BugItGoString(FString(TEXT("0,0,500")), FString());
    // No frame runs between the command and this check, so the zero velocity comes from the
    // command itself and not from braking.
    EXPECT_TRUE(Character->GetVelocity().IsZero());
}

// ---- Who gets a cheat manager -------------------------------------------------------------------------------

TEST_F(FPlayerTest, ACheatManagerIsMadeWhereCheatsAreAllowed)
{
    struct FCase
    {
        ENetMode NetMode;
        bool bForce;
        bool bHasCheats;
    };
    // Without force only the standalone world gives cheats; the last row shows that force
    // overrides a dedicated server's refusal.
    const FCase Cases[] = {
        {NM_Standalone, false, true},
        {NM_DedicatedServer, false, false},
        {NM_ListenServer, false, false},
        {NM_DedicatedServer, true, true},
    };
    for (const FCase& Case : Cases)
    {
        // The net mode is given when a world is created, so every case needs a new world.
        TestWorld.Create(Case.NetMode);
        TestWorld.BeginPlay();
        APlayerController* const Controller = TestWorld.Spawn<APlayerController>();
        Controller->AddCheats(Case.bForce);
        EXPECT_EQ(Controller->CheatManager != nullptr, Case.bHasCheats) << static_cast<int32>(Case.NetMode);
    }
}

TEST_F(FPlayerTest, TheCheatManagerIsOfTheControllersCheatClass)
{
    UClass* const CheatClass = MakeContentClass(UCheatManager::StaticClass());
    UClass* const ControllerClass = MakeContentClass(APlayerController::StaticClass());
    // Set before the spawn, because the new controller takes its CheatClass from the defaults of
    // its class.
    ASSERT_TRUE(SetContentDefault(ControllerClass, TEXT("CheatClass"), TSubclassOf<UCheatManager>(CheatClass)));
    APlayerController* const Controller = SpawnLocalPlayerController(ControllerClass);
    ASSERT_NE(Controller->CheatManager, nullptr);
    EXPECT_EQ(Controller->CheatManager->GetClass(), CheatClass);
    EXPECT_EQ(Controller->CheatManager->GetOuterAPlayerController(), Controller);
}

// ---- Player state -------------------------------------------------------------------------------------------

TEST_F(FPlayerTest, SetPlayerNameSetsTheReplicatedName)
{
    for (const ENetMode NetMode : {NM_Standalone, NM_DedicatedServer})
    {
        TestWorld.Create(NetMode);
        TestWorld.BeginPlay();
        APlayerState* const State = TestWorld.Spawn<APlayerState>();
        State->PlayerName = FString(TEXT("Local"));
        for (const TCHAR* Name : {TEXT("Ana"), TEXT(""), TEXT("Bo")})
        {
            State->SetPlayerName(FString(Name));
            EXPECT_EQ(State->GetPlayerName(), FString(Name));
        }
        EXPECT_EQ(Narrow(State->PlayerName), "Local") << "the name for content is its own";
        // The old name has caught up with the last name set and is not the one before it.
        EXPECT_EQ(Narrow(State->GetOldPlayerName()), "Bo");
    }
}

} // namespace
