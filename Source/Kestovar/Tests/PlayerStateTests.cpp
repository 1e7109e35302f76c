// The player state's name: SetPlayerName, from content or from the game mode's name change, sets PlayerName
// and nothing else.
#include "KestovarTestFixture.h"

#include "GameFramework/GameModeBase.h"
#include "KVPlayerStateBase.h"

#include <string>

namespace
{

class PlayerStateTest : public FKestovarTest
{
protected:
    void SetUp() override
    {
        FKestovarTest::SetUp();
        BeginPlay();
        State = TestWorld.Spawn<AKVPlayerStateBase>();
        ASSERT_NE(State, nullptr);
        // The engine's own name change gives the replicated name a value to keep.
        State->APlayerState::SetPlayerName(FString(TEXT("Original")));
    }

    void ExpectOnlyPlayerName(const std::string& Expected, const char* What) const
    {
        EXPECT_EQ(State->PlayerName.ToUtf8(), Expected) << What;
        EXPECT_EQ(State->GetPlayerName().ToUtf8(), "Original") << What;
        EXPECT_EQ(State->GetOldPlayerName().ToUtf8(), "Original") << What;
    }

    AKVPlayerStateBase* State = nullptr;
};

TEST_F(PlayerStateTest, SetPlayerNameChangesOnlyPlayerName)
{
    const char* const Names[] = {"Kestrel", "", "Name with spaces;and=marks",
                                 "\xc3\x9cnic\xc3\xb8"
                                 "de",
                                 "Kestrel"};
    for (const char* Name : Names)
    {
        State->SetPlayerName(FString::FromUtf8(Name));
        ExpectOnlyPlayerName(Name, Name);
    }
    // Through the engine class, as every engine caller reaches it.
    static_cast<APlayerState*>(State)->SetPlayerName(FString(TEXT("Virtual")));
    ExpectOnlyPlayerName("Virtual", "called as the engine's virtual");
    // Assigning the property to itself leaves it as it is.
    State->SetPlayerName(State->PlayerName);
    ExpectOnlyPlayerName("Virtual", "itself");
}

TEST_F(PlayerStateTest, TheGameModesNameChangeEndsUpInPlayerNameOnly)
{
    AGameModeBase* const GameMode = TestWorld.Spawn<AGameModeBase>();
    ASSERT_NE(GameMode, nullptr);
    APlayerController* const Controller = TestWorld.Spawn<APlayerController>();
    ASSERT_NE(Controller, nullptr);
    Controller->PlayerState = State;

    GameMode->ChangeName(Controller, FString(TEXT("Renamed")), true);
    ExpectOnlyPlayerName("Renamed", "a new name");
    GameMode->ChangeName(Controller, FString(), true);
    ExpectOnlyPlayerName("Renamed", "the game mode passes no empty name");
}

TEST_F(PlayerStateTest, SetPlayerNameIsCallableFromContentAsAFinalFunction)
{
    UFunction* const Function = AKVPlayerStateBase::StaticClass()->FindFunctionByName(FName(TEXT("SetPlayerName")));
    ASSERT_NE(Function, nullptr);
    EXPECT_TRUE(Function->HasAllFunctionFlags(FUNC_BlueprintCallable | FUNC_Final | FUNC_Native));
    EXPECT_EQ(Function->GetOuter(), AKVPlayerStateBase::StaticClass());
}

} // namespace
