// The sample match's content in a game played alone on the project's own map and configuration: the arena game
// mode starts the match for the one player, the character carries its rifle and medkit, a shot spends a round,
// and the telemetry log holds the match from its connection to its round end.
#include "KestovarContent.h"

#include "Engine/Engine.h"
#include "Engine/World.h"
#include "EquipmentBase.h"
#include "GameFramework/GameMode.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/PlayerInput.h"
#include "HAL/PlatformFileManager.h"
#include "KestovarCharacterBase.h"
#include "LaunchEngineLoop.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "WeaponBase2.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{

// Starts the whole engine anew for each test, with a Saved folder of its own, so a test finds only
// the telemetry log of its own match.
class ArenaMatchTest : public testing::Test
{
protected:
    void SetUp() override
    {
        std::string Template = std::filesystem::temp_directory_path().string() + "/kv-arena-XXXXXX";
        // mkdtemp writes the unique name over the X characters in place, so Saved can be built
        // only after this call.
        ASSERT_NE(::mkdtemp(Template.data()), nullptr);
        Saved = Template + "/";
        FString Error;
        ASSERT_TRUE(Loop.PreInit(
            *FString::FromUtf8(std::string("-projectdir=\"") + KV_PROJECT_DIR + "\" -saveddir=\"" + Saved + "\""),
            &Error))
            << Error.ToUtf8();
        FInstanceSettings Settings;
        // The name given here is the one expected in the telemetry records. No TimeLimit is given,
        // so the default of 600 seconds holds and no round runs out during the few seconds that a
        // test steps.
        Settings.MapURL = FString(TEXT("Arena?Name=Solo"));
        Instance = Loop.Init(Settings, &Error);
        ASSERT_NE(Instance, nullptr) << Error.ToUtf8();
    }

    void TearDown() override
    {
        // The engine exits first, because it may still hold or write the log until then; only
        // afterwards is the folder removed.
        Loop.Exit();
        std::filesystem::remove_all(Saved);
    }

    // Reads the whole log from disk on each call, so two results can be compared to see whether
    // anything was added. No matching file gives an empty string.
    std::string TelemetryText() const
    {
        for (const auto& Entry : std::filesystem::directory_iterator(Saved))
        {
            // rfind with position 0 matches only at the start of the name, so other files in the
            // folder are passed over.
            if (Entry.path().filename().string().rfind("Telemetry-Arena-", 0) == 0)
            {
                FString Text;
                FFileHelper::LoadFileToString(Text, *FString::FromUtf8(Entry.path().string()));
                return Text.ToUtf8();
            }
        }
        return std::string();
    }

    // Null if there is no local player or its pawn is of another class; the tests assert on the
    // result before using it.
    AKestovarCharacterBase* Character() const
    {
        APlayerController* const Player = Instance->GetFirstLocalPlayerController();
        return Player ? Cast<AKestovarCharacterBase>(Player->GetPawn()) : nullptr;
    }

    FEngineLoop Loop;
    FEngineInstance* Instance = nullptr;
    std::string Saved;
};

TEST_F(ArenaMatchTest, TheMatchStartsForTheOnePlayerWithRifleAndMedkit)
{
    AGameMode* const GameMode = Cast<AGameMode>(Instance->GetWorld()->GetAuthGameMode());
    ASSERT_NE(GameMode, nullptr);
    EXPECT_EQ(GameMode->GetClass()->GetPathName(), FString(KestovarContent::GameModePath));
    EXPECT_EQ(GameMode->GetClass()->GetSuperClass(), KestovarContent::GetGameModeParentClass());
    // No frame has been stepped yet: Init alone has logged the player in and started the match,
    // since one player is enough in a standalone game.
    EXPECT_EQ(GameMode->GetMatchState(), MatchState::InProgress);

    AKestovarCharacterBase* const Pawn = Character();
    ASSERT_NE(Pawn, nullptr);
    EXPECT_EQ(Pawn->GetClass()->GetPathName(), FString(KestovarContent::CharacterPath));
    EXPECT_EQ(Pawn->Health, KestovarContent::CharacterMaxHealth);
    ASSERT_NE(Pawn->GetWeaponActor(), nullptr);
    EXPECT_EQ(Pawn->GetWeaponActor()->GetClass()->GetPathName(), FString(KestovarContent::RiflePath));
    EXPECT_EQ(Pawn->GetWeaponActor()->AmmoCount, KestovarContent::RifleClipSize);
    ASSERT_NE(Pawn->Equipment, nullptr);
    EXPECT_EQ(Pawn->Equipment->GetClass()->GetPathName(), FString(KestovarContent::MedkitPath));
}

TEST_F(ArenaMatchTest, AShotSpendsARoundAndShowsTheCount)
{
    // Lets the match settle for a third of a second. The listener is added afterwards, so messages
    // from the start of the match are not counted.
    Loop.Step(10, 1.0f / 30.0f);
    AKestovarCharacterBase* const Pawn = Character();
    ASSERT_NE(Pawn, nullptr);
    TArray<FString> Shown;
    const FDelegateHandle Handle = GEngine->OnScreenDebugMessageAdded.AddLambda(
        [&Shown](const FOnScreenDebugMessage& Message) { Shown.Add(Message.Text); });
    UPlayerInput* const Input = Instance->GetFirstLocalPlayerController()->PlayerInput;
    // Fire is held for two frames and then released, yet only one round may be spent, so holding
    // the button must not repeat the shot.
    Input->PressAction(FName(TEXT("Fire")));
    Loop.Step(2, 1.0f / 30.0f);
    Input->ReleaseAction(FName(TEXT("Fire")));
    Loop.Step(2, 1.0f / 30.0f);
    // The listener refers to the local Shown array, so it has to be removed before the test
    // returns and the engine goes on to its exit.
    GEngine->OnScreenDebugMessageAdded.Remove(Handle);

    EXPECT_EQ(Pawn->GetWeaponActor()->AmmoCount, KestovarContent::RifleClipSize - 1);
    // Exactly one message is expected: the shot hits no one and changes no health, so only the
    // ammunition count is shown.
    ASSERT_EQ(Shown.Num(), 1);
    EXPECT_EQ(Shown[0].ToUtf8(), "Rifle: 29/30");
}

TEST_F(ArenaMatchTest, TheTelemetryLogHoldsTheMatchUntilItEnds)
{
    // 70 frames at 30 a second are about 2.3 seconds, more than the one-second poll interval, so
    // the log holds at least one tick record.
    Loop.Step(70, 1.0f / 30.0f);
    AGameMode* const GameMode = Cast<AGameMode>(Instance->GetWorld()->GetAuthGameMode());
    ASSERT_NE(GameMode, nullptr);
    // Ends the round by hand, long before its limit. The player is still present, so the round-end
    // record is written but the log stays open.
    GameMode->EndMatch();
    // The log stays open for the players' leaving, and closes when the last one has left.
    Instance->GetWorld()->DestroyActor(Instance->GetFirstLocalPlayerController());
    const std::string Ended = TelemetryText();
    // Nothing more is written once the match has ended and its players have gone.
    Loop.Step(70, 1.0f / 30.0f);
    // If polling still ran, these further 2.3 seconds would have added tick records and the texts
    // would differ.
    EXPECT_EQ(TelemetryText(), Ended);

    // Listed in the order they must appear. The spawn and tick entries stop before the position,
    // since those values are not fixed.
    const char* const Kinds[] = {";player-connect;Solo;1;\r\n", ";spawn;Solo;Rifle;Medkit;",
                                 ";round-begin;Arena;\r\n",     ";tick;Solo;",
                                 ";round-end;Arena;\r\n",       ";player-disconnect;Solo;0;\r\n"};
    size_t Position = 0;
    for (const char* Kind : Kinds)
    {
        // Each search starts where the previous entry was found, so the loop checks the order as
        // well as the presence, while other records may stand between them.
        const size_t Found = Ended.find(Kind, Position);
        ASSERT_NE(Found, std::string::npos) << Kind << "\n" << Ended;
        Position = Found;
    }
    // The text must end with a complete line, which shows that the last record was written out in
    // full.
    EXPECT_EQ(Ended.substr(Ended.size() - 2), "\r\n");
}

} // namespace
