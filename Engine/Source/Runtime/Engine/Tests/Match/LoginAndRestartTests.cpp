/*
 * Checks what happens to players who log in to a dedicated server: their names, the session's
 * player limit, cheat managers, and the pawn and start they get. SetUp writes an empty map and
 * makes a content game mode with a delayed start, and StartServer then runs that map with the
 * test's URL options. Content functions and defaults are put on the mode before StartServer, while
 * player starts need the running world and are added after it. Pawns appear when a test calls
 * StartMatch or RestartPlayer.
 */
#include "MatchTestFixture.h"

#include "GameFramework/Character.h"
#include "GameFramework/GameSession.h"
#include "GameFramework/GameStateBase.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/PlayerStart.h"
#include "GameFramework/PlayerState.h"

namespace
{

using KvMatchTest::ToUtf8;

// Players joining a match on a dedicated server whose start is delayed, so each test places its own starts.
class LoginAndRestartTest : public FMatchTest
{
protected:
    // The base fixture is set up first because the map and the class are made with its helpers.
    // With bDelayedStart the match stays in WaitingToStart until a test starts it, so a login
    // alone gives no pawn.
    void SetUp() override
    {
        FMatchTest::SetUp();
        WriteMap(TEXT("StartMap"), TEXT("[Map]\n"));
        Mode = MakeGameModeClass();
        SetContentDefault(Mode, TEXT("bDelayedStart"), true);
    }

    bool StartServer(const FString& Options = FString())
    {
        // Options are appended as they stand and so bring their own question mark: "?MaxPlayers=1"
        // gives "StartMap?Game=<class path>?MaxPlayers=1".
        return Start(FString(TEXT("StartMap?Game=")) + Mode->GetPathName() + Options, NM_DedicatedServer);
    }

    // Call this after StartServer, since it spawns into the running world, and before the pawns
    // are spawned that should use the start.
    APlayerStart* AddStart(const FVector& Location, float Yaw)
    {
        return GetWorld()->SpawnActor<APlayerStart>(Location, FRotator(0.0f, Yaw, 0.0f));
    }

    UClass* Mode = nullptr;
};

// The use counts go from 0/0 to 1/0, 1/1 and 2/1: the first player takes First because a tie goes
// to the earlier start, the second takes the unused Second, and the third meets a tie again and
// returns to First.
TEST_F(LoginAndRestartTest, PlayersStartAtTheLeastUsedPlayerStartInMapOrder)
{
    ASSERT_TRUE(StartServer()) << ToUtf8(LastError);
    APlayerStart* const First = AddStart(FVector(100.0f, 0.0f, 0.0f), 90.0f);
    APlayerStart* const Second = AddStart(FVector(-100.0f, 0.0f, 0.0f), -45.0f);
    ASSERT_NE(First, nullptr);
    ASSERT_NE(Second, nullptr);
    TArray<APlayerController*> Players;
    for (int32 Index = 0; Index < 3; ++Index)
    {
        // All three log in while the match still waits, so the single StartMatch below places them
        // in login order.
        Players.Add(LoginRemotePlayer(FString::Printf(TEXT("?Name=P%d"), Index)));
        ASSERT_NE(Players.Last(), nullptr);
    }

    GetMatchGameMode()->StartMatch();

    struct FExpected
    {
        APlayerStart* Start;
        float Yaw;
    };
    const FExpected Expected[] = {{First, 90.0f}, {Second, -45.0f}, {First, 90.0f}};
    for (int32 Index = 0; Index < 3; ++Index)
    {
        const APawn* const Pawn = Players[Index]->GetPawn();
        ASSERT_NE(Pawn, nullptr) << "player " << Index;
        EXPECT_TRUE(Pawn->GetActorLocation().Equals(Expected[Index].Start->GetActorLocation(), 0.01f))
            << "player " << Index << " at " << ToUtf8(Pawn->GetActorLocation().ToString());
        // The start's yaw has to reach the controller as well as the pawn's place. EXPECT_NEAR
        // compares plain numbers without wrapping angles, so a yaw of 315 would fail against -45.
        EXPECT_NEAR(Players[Index]->GetControlRotation().Yaw, Expected[Index].Yaw, 0.01f) << "player " << Index;
        EXPECT_EQ(Pawn->GetController(), Players[Index]);
    }
    EXPECT_EQ(GetGameMode()->GetPlayerStartUseCount(First), 2);
    EXPECT_EQ(GetGameMode()->GetPlayerStartUseCount(Second), 1);
}

// The map is empty and no start is added, so the restart has to fall back to the origin instead of
// leaving the player without a pawn.
TEST_F(LoginAndRestartTest, WithoutAPlayerStartThePawnStartsAtTheOrigin)
{
    ASSERT_TRUE(StartServer()) << ToUtf8(LastError);
    APlayerController* const Player = LoginRemotePlayer(TEXT("?Name=Solo"));
    ASSERT_NE(Player, nullptr);
    GetMatchGameMode()->StartMatch();
    ASSERT_NE(Player->GetPawn(), nullptr);
    EXPECT_TRUE(Player->GetPawn()->GetActorLocation().Equals(FVector::ZeroVector, 0.01f));
}

TEST_F(LoginAndRestartTest, RestartPlayerUsesTheContentPawnClassForTheController)
{
    UClass* const Pawn = MakeContentClass(ACharacter::StaticClass(), "Pawn");
    // The override goes on the mode class before the server starts, and its answer decides the
    // class of the spawned pawn.
    ImplementContentFunction(Mode, TEXT("GetDefaultPawnClassForController"),
                             [Pawn](FContentCall& Call) { Call.SetReturn(TSubclassOf<UObject>(Pawn)); });
    ASSERT_TRUE(StartServer()) << ToUtf8(LastError);
    AddStart(FVector(0.0f, 300.0f, 50.0f), 0.0f);
    APlayerController* const Player = LoginRemotePlayer(TEXT("?Name=Solo"));
    ASSERT_NE(Player, nullptr);

    // Called directly, with the match still waiting: a restart does not depend on the match being
    // in progress.
    GetGameMode()->RestartPlayer(Player);

    ASSERT_NE(Player->GetPawn(), nullptr);
    EXPECT_EQ(Player->GetPawn()->GetClass(), Pawn);
    EXPECT_TRUE(Player->GetPawn()->GetActorLocation().Equals(FVector(0.0f, 300.0f, 50.0f), 0.01f));
}

TEST_F(LoginAndRestartTest, ThePlayersPawnIsOwnedByItsControllerFromItsBeginOfPlay)
{
    // A pawn's begin of play runs inside its spawn, before the possession; what it sends from there already
    // goes to its owner's machine.
    UClass* const Pawn = MakeContentClass(ACharacter::StaticClass(), "Pawn");
    AActor* OwnerAtBeginPlay = nullptr;
    int32 BeginPlays = 0;
    ImplementContentFunction(Pawn, TEXT("ReceiveBeginPlay"),
                             [&](FContentCall& Call)
                             {
                                 // The owner is read inside begin play on purpose. An owner set
                                 // only by the later possession would pass the final check below
                                 // but would still be null here.
                                 OwnerAtBeginPlay = Call.GetObjectAs<AActor>()->GetOwner();
                                 ++BeginPlays;
                             });
    ImplementContentFunction(Mode, TEXT("GetDefaultPawnClassForController"),
                             [Pawn](FContentCall& Call) { Call.SetReturn(TSubclassOf<UObject>(Pawn)); });
    ASSERT_TRUE(StartServer()) << ToUtf8(LastError);
    APlayerController* const Player = LoginRemotePlayer(TEXT("?Name=Solo"));
    ASSERT_NE(Player, nullptr);

    GetGameMode()->RestartPlayer(Player);

    ASSERT_NE(Player->GetPawn(), nullptr);
    EXPECT_EQ(BeginPlays, 1);
    EXPECT_EQ(OwnerAtBeginPlay, Player);
    EXPECT_EQ(Player->GetPawn()->GetOwner(), Player);
}

TEST_F(LoginAndRestartTest, APlayerWhoMayNotRestartGetsNoPawn)
{
    // The refusal concerns only the pawn: the match itself still reaches InProgress with this
    // player in it.
    ImplementContentFunction(Mode, TEXT("PlayerCanRestart"), [](FContentCall& Call) { Call.SetReturn(false); });
    ASSERT_TRUE(StartServer()) << ToUtf8(LastError);
    APlayerController* const Player = LoginRemotePlayer(TEXT("?Name=Benched"));
    ASSERT_NE(Player, nullptr);
    GetMatchGameMode()->StartMatch();
    EXPECT_EQ(GetMatchGameMode()->GetMatchState(), MatchState::InProgress);
    EXPECT_EQ(Player->GetPawn(), nullptr);
}

TEST_F(LoginAndRestartTest, LoginMakesAControllerWithAPlayerStateInTheGameState)
{
    ASSERT_TRUE(StartServer()) << ToUtf8(LastError);
    APlayerController* const Player = LoginRemotePlayer(TEXT("?Name=Ann"));
    ASSERT_NE(Player, nullptr);
    ASSERT_NE(Player->PlayerState, nullptr);
    EXPECT_TRUE(GetGameMode()->GameState->PlayerArray.Contains(Player->PlayerState));
    EXPECT_EQ(GetGameMode()->GameSession->GetNumRegisteredPlayers(), 1);
    EXPECT_EQ(GetMatchGameMode()->NumPlayers, 1);

    // Logout has to undo both counts, the session's registered players and the game mode's
    // NumPlayers, or a server would fill up with players who have left.
    GetGameMode()->Logout(Player);
    EXPECT_EQ(GetGameMode()->GameSession->GetNumRegisteredPlayers(), 0);
    EXPECT_EQ(GetMatchGameMode()->NumPlayers, 0);
}

struct FNameCase
{
    const char* Name;
    const TCHAR* Options;
    // May hold "<id>", which the test replaces with the player's id.
    const char* Expected;
};

class LoginNameTest : public LoginAndRestartTest, public testing::WithParamInterface<FNameCase>
{
};

TEST_P(LoginNameTest, TheNameOptionNamesThePlayer)
{
    const FNameCase& Case = GetParam();
    ASSERT_TRUE(StartServer()) << ToUtf8(LastError);
    APlayerController* const Player = LoginRemotePlayer(Case.Options);
    ASSERT_NE(Player, nullptr);
    ASSERT_NE(Player->PlayerState, nullptr);
    // The id is known only after the login, so the expected text is completed here: with id 7,
    // "Player<id>" becomes "Player7". Names without the mark pass through unchanged.
    const FString Expected = FString::Printf(TEXT("%s"), *FString::FromUtf8(Case.Expected))
                                 .Replace(TEXT("<id>"), *FString::FromInt(Player->PlayerState->GetPlayerId()));
    EXPECT_EQ(ToUtf8(Player->PlayerState->GetPlayerName()), ToUtf8(Expected));
}

// The long name has 26 letters and 10 digits, 36 characters, and is cut to 32, which leaves the
// digits up to 5. Empty and blank names count as missing and get the default name. In the control
// character case each hex escape is followed by "n", which is no hex digit; a letter from a to f
// there would be read as part of the escape.
INSTANTIATE_TEST_SUITE_P(Cases, LoginNameTest,
                         testing::Values(FNameCase{"Given", TEXT("?Name=Ann"), "Ann"},
                                         FNameCase{"KeyInAnyCase", TEXT("?name=Bob"), "Bob"},
                                         FNameCase{"FirstWins", TEXT("?Name=Cy?Name=Di"), "Cy"},
                                         FNameCase{"Missing", TEXT("?Other=1"), "Player<id>"},
                                         FNameCase{"Empty", TEXT("?Name="), "Player<id>"},
                                         FNameCase{"OnlyBlanks", TEXT("?Name=   "), "Player<id>"},
                                         FNameCase{"ControlCharacters", TEXT("?Name=A\x01n\x1bn"), "Ann"},
                                         FNameCase{"Long", TEXT("?Name=abcdefghijklmnopqrstuvwxyz0123456789"),
                                                   "abcdefghijklmnopqrstuvwxyz012345"}),
                         [](const testing::TestParamInfo<FNameCase>& Info) { return std::string(Info.param.Name); });

TEST_F(LoginAndRestartTest, ChangeNamePassesEveryNonEmptyNameToThePlayerState)
{
    TArray<FString> Seen;
    ImplementContentFunction(Mode, TEXT("K2_OnChangeName"),
                             [&Seen](FContentCall& Call)
                             {
                                 // Joins the name and the flag into one text, so a name sent with
                                 // the wrong flag fails the comparison too.
                                 Seen.Add(Call.Get<FString>(TEXT("NewName")) +
                                          (Call.Get<bool>(TEXT("bNameChange")) ? TEXT(" change") : TEXT(" initial")));
                             });
    ASSERT_TRUE(StartServer()) << ToUtf8(LastError);
    APlayerController* const Player = LoginRemotePlayer(TEXT("?Name=Ann"));
    ASSERT_NE(Player, nullptr);

    // The login has already reported "Ann" with the flag off. Of the three calls here only "Bea"
    // adds an entry: the empty name leaves the old one in place, and the null controller is
    // ignored without a crash.
    GetGameMode()->ChangeName(Player, TEXT("Bea"), true);
    EXPECT_EQ(ToUtf8(Player->PlayerState->GetPlayerName()), "Bea");
    GetGameMode()->ChangeName(Player, FString(), true);
    EXPECT_EQ(ToUtf8(Player->PlayerState->GetPlayerName()), "Bea");
    GetGameMode()->ChangeName(nullptr, TEXT("Nobody"), true);

    ASSERT_EQ(Seen.Num(), 2);
    EXPECT_EQ(ToUtf8(Seen[0]), "Ann initial");
    EXPECT_EQ(ToUtf8(Seen[1]), "Bea change");
}

TEST_F(LoginAndRestartTest, AFullServerRefusesTheLogin)
{
    ASSERT_TRUE(StartServer(TEXT("?MaxPlayers=1"))) << ToUtf8(LastError);
    EXPECT_EQ(GetGameMode()->GameSession->MaxPlayers, 1);
    ASSERT_NE(LoginRemotePlayer(TEXT("?Name=First")), nullptr);
    FString Error;
    EXPECT_EQ(LoginRemotePlayer(TEXT("?Name=Second"), &Error), nullptr);
    EXPECT_EQ(ToUtf8(Error), "Server full.");
    // The refused login must not leave a controller behind, so only the first player's is counted.
    EXPECT_EQ(GetWorld()->GetNumPlayerControllers(), 1);
}

struct FLimitCase
{
    const char* Name;
    const TCHAR* Options;
    int32 Expected;
};

class SessionLimitTest : public LoginAndRestartTest, public testing::WithParamInterface<FLimitCase>
{
};

TEST_P(SessionLimitTest, OnlyAWholeNumberInRangeChangesTheLimit)
{
    ASSERT_TRUE(StartServer(GetParam().Options)) << ToUtf8(LastError);
    EXPECT_EQ(GetGameMode()->GameSession->MaxPlayers, GetParam().Expected);
}

// Rejected values leave the 16 that also holds when the option is absent. Zero is accepted as a
// real limit, 100000 fits an int32 but lies above the permitted range, and 99999999999999 does not
// fit at all and must not wrap into some valid number.
INSTANTIATE_TEST_SUITE_P(Cases, SessionLimitTest,
                         testing::Values(FLimitCase{"Absent", TEXT(""), 16},
                                         FLimitCase{"Given", TEXT("?MaxPlayers=4"), 4},
                                         FLimitCase{"Zero", TEXT("?MaxPlayers=0"), 0},
                                         FLimitCase{"Negative", TEXT("?MaxPlayers=-1"), 16},
                                         FLimitCase{"TooLarge", TEXT("?MaxPlayers=100000"), 16},
                                         FLimitCase{"NotANumber", TEXT("?MaxPlayers=lots"), 16},
                                         FLimitCase{"Overflow", TEXT("?MaxPlayers=99999999999999"), 16}),
                         [](const testing::TestParamInfo<FLimitCase>& Info) { return std::string(Info.param.Name); });

TEST_F(LoginAndRestartTest, CheatsOnAServerFollowTheOperatorsSwitch)
{
    // The cheat switch is kept on the instance, so the instance is made and switched before
    // StartServer. The cheat manager is then there as soon as the login returns.
    MakeInstance(NM_DedicatedServer);
    GameInstance->SetServerCheatsEnabled(true);
    ASSERT_TRUE(StartServer()) << ToUtf8(LastError);
    APlayerController* const Player = LoginRemotePlayer(TEXT("?Name=Op"));
    ASSERT_NE(Player, nullptr);
    EXPECT_NE(Player->CheatManager, nullptr);
    EXPECT_TRUE(GetGameMode()->AllowCheats(Player));
}

} // namespace
