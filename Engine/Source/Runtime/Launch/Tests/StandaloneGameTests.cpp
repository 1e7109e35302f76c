/*
 * Runs a small text map as a standalone game and checks which game mode, controller and pawn the
 * start produces, then that mapped key input moves the character. A test that needs config writes
 * it before anything starts, and one that needs content classes makes them after StartEngine.
 * StartStandalone then takes the map, an optional mode and URL options, and Step advances the
 * running game. The last three tests differ in where the mode is named: in the map, in
 * configuration, or in an option whose class is not a game mode.
 */
#include "GameInstanceFixture.h"

#include "Components/InputComponent.h"
#include "Engine/GameInstance.h"
#include "GameFramework/Character.h"
#include "GameFramework/CharacterMovementComponent.h"
#include "GameFramework/GameMode.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/PlayerInput.h"
#include "GameFramework/PlayerState.h"

namespace
{

using KvLaunchTest::ToUtf8;

// A floor 40 units thick whose top is at Z 0, and one player start above it.
const TCHAR* const ArenaMap = TEXT("[Map]\n"
                                   "[Box]\n"
                                   "Name=Floor\n"
                                   "Location=(X=0,Y=0,Z=-20)\n"
                                   "Extent=(X=5000,Y=5000,Z=20)\n"
                                   "[PlayerStart]\n"
                                   "Location=(X=0,Y=0,Z=100)\n"
                                   "Rotation=(Pitch=0,Yaw=0,Roll=0)\n");

class StandaloneGameTest : public FStandaloneGame
{
protected:
    UClass* MakeGameMode(UClass* Pawn = ACharacter::StaticClass(), UClass* Controller = nullptr)
    {
        // The class name matters beyond this helper: TheMapNamesItsGameMode finds the class again
        // through a path built on BP_ArenaMode.
        UClass* const Mode = MakeContentClass(AGameMode::StaticClass(), TEXT("BP_ArenaMode"));
        SetContentDefault(Mode, TEXT("DefaultPawnClass"), TSubclassOf<APawn>(Pawn));
        // With no controller given, the mode keeps the PlayerControllerClass it inherits from
        // AGameMode.
        if (Controller)
        {
            SetContentDefault(Mode, TEXT("PlayerControllerClass"), TSubclassOf<APlayerController>(Controller));
        }
        return Mode;
    }
};

TEST_F(StandaloneGameTest, TheMapRunsWithThePlayersPawnAtItsStart)
{
    ASSERT_TRUE(StartEngine());
    UClass* const Controller = MakeContentClass(APlayerController::StaticClass(), TEXT("BP_ArenaController"));
    UClass* const Pawn = MakeContentClass(ACharacter::StaticClass(), TEXT("BP_ArenaCharacter"));
    UClass* const Mode = MakeGameMode(Pawn, Controller);
    ASSERT_NE(StartStandalone(TEXT("Arena"), ArenaMap, Mode, TEXT("?Name=Ann")), nullptr) << ToUtf8(LastError);

    EXPECT_EQ(GetGameMode()->GetClass(), Mode);
    // No Step has run in this test yet, so the match must already be in progress when
    // StartStandalone returns.
    EXPECT_EQ(Cast<AGameMode>(GetGameMode())->GetMatchState(), MatchState::InProgress);
    APlayerController* const Player = GetPlayerController();
    ASSERT_NE(Player, nullptr);
    EXPECT_EQ(Player->GetClass(), Controller);
    EXPECT_TRUE(Player->IsLocalPlayerController());
    ASSERT_NE(Player->PlayerState, nullptr);
    EXPECT_EQ(ToUtf8(Player->PlayerState->GetPlayerName()), "Ann");
    ASSERT_NE(Player->GetPawn(), nullptr);
    EXPECT_EQ(Player->GetPawn()->GetClass(), Pawn);
    // Only X and Y are compared with the player start. Height is left out because the start lies
    // at Z 100 and the character still has to drop to the floor.
    EXPECT_NEAR(Player->GetPawn()->GetActorLocation().X, 0.0f, 0.01f);
    EXPECT_NEAR(Player->GetPawn()->GetActorLocation().Y, 0.0f, 0.01f);

    // The character settles on the floor.
    Step(60);
    ACharacter* const Character = Cast<ACharacter>(Player->GetPawn());
    ASSERT_NE(Character, nullptr);
    EXPECT_TRUE(Character->GetCharacterMovement()->IsMovingOnGround());
}

TEST_F(StandaloneGameTest, ScriptedInputMovesTheCharacter)
{
    // Holding W yields an axis value of 1.0 through this mapping; without it the bound delegate
    // would receive 0 and the character would stay put.
    WriteConfig(TEXT("Input"), TEXT("[/Script/Engine.InputSettings]\n"
                                    "+AxisMappings=(AxisName=\"MoveForward\",Key=W,Scale=1.0)\n"));
    ASSERT_TRUE(StartEngine());
    ASSERT_NE(StartStandalone(TEXT("Arena"), ArenaMap, MakeGameMode()), nullptr) << ToUtf8(LastError);
    APlayerController* const Player = GetPlayerController();
    ASSERT_NE(Player, nullptr);
    ACharacter* const Character = Cast<ACharacter>(Player->GetPawn());
    ASSERT_NE(Character, nullptr);
    ASSERT_NE(Player->InputComponent, nullptr);
    ASSERT_NE(Player->PlayerInput, nullptr);
    // The delegate passes the axis value on as movement along world X, so a correct run changes X
    // and leaves Y alone.
    Player->InputComponent->BindAxis(TEXT("MoveForward"))
        .AxisDelegate.BindLambda([Character](float Value)
                                 { Character->AddMovementInput(FVector(1.0f, 0.0f, 0.0f), Value); });
    // Lets the character land first, so that Before is not taken in mid-fall.
    Step(30);
    const FVector Before = Character->GetActorLocation();

    for (int32 Frame = 0; Frame < 30; ++Frame)
    {
        // One press followed by repeats imitates a held key: frame 0 sends IE_Pressed, frames 1 to
        // 29 send IE_Repeat.
        Player->PlayerInput->InputKey(FKey(TEXT("W")), Frame == 0 ? IE_Pressed : IE_Repeat);
        Step(1);
    }
    const FVector After = Character->GetActorLocation();
    EXPECT_GT(After.X - Before.X, 50.0f) << ToUtf8(After.ToString());
    EXPECT_NEAR(After.Y, Before.Y, 0.5f);

    Player->PlayerInput->InputKey(FKey(TEXT("W")), IE_Released);
    // Gives the character time to brake after the release; the ten steps that follow must then add
    // no more than half a unit.
    Step(60);
    const FVector Stopped = Character->GetActorLocation();
    Step(10);
    EXPECT_NEAR(Character->GetActorLocation().X, Stopped.X, 0.5f);
}

TEST_F(StandaloneGameTest, TheMapNamesItsGameMode)
{
    ASSERT_TRUE(StartEngine());
    // The returned class is not passed on. It only has to exist, so that the path in the map text
    // can find it.
    MakeGameMode();
    // "[Map]\n" is 6 characters long, so ArenaMap + 6 starts at "[Box]" and the new [Map] section
    // with its GameMode line replaces the old header.
    ASSERT_NE(
        StartStandalone(TEXT("Arena"), FString(TEXT("[Map]\nGameMode=/Game/LaunchTest/BP_ArenaMode.BP_ArenaMode_C\n")) +
                                           (ArenaMap + 6)),
        nullptr)
        << ToUtf8(LastError);
    EXPECT_EQ(ToUtf8(GetGameMode()->GetClass()->GetName()), "BP_ArenaMode_C");
}

TEST_F(StandaloneGameTest, WithoutAGameModeAnywhereTheConfigurationsDefaultIsUsed)
{
    // AGameMode differs from the AGameModeBase that the next test gets without this setting, so
    // the check below passes only if the configured value was used.
    WriteConfig(TEXT("Engine"), TEXT("[/Script/EngineSettings.GameMapsSettings]\n"
                                     "GlobalDefaultGameMode=/Script/Engine.GameMode\n"));
    ASSERT_NE(StartStandalone(TEXT("Arena"), ArenaMap), nullptr) << ToUtf8(LastError);
    EXPECT_EQ(GetGameMode()->GetClass(), AGameMode::StaticClass());
}

TEST_F(StandaloneGameTest, AGameOptionThatNamesNoGameModeFallsBack)
{
    // Actor is a real class but not a game mode, so the option has to be rejected for its type and
    // not for a failed lookup.
    ASSERT_NE(StartStandalone(TEXT("Arena"), ArenaMap, nullptr, TEXT("?Game=/Script/Engine.Actor")), nullptr)
        << ToUtf8(LastError);
    EXPECT_EQ(GetGameMode()->GetClass(), AGameModeBase::StaticClass());
}

} // namespace
