// The game's match start over a dedicated server and clients on the loopback network: K2_MatchHasStarted on
// the server after the game mode's start, and on every client when the started match state arrives, a client
// that joins later included.
#include "KestovarGameModeBase.h"
#include "KestovarGameStateBase.h"
#include "KestovarTestFixture.h"
#include "NetDriverTestTypes.h"
#include "NetTestHarness.h"

#include "GameFramework/GameSession.h"
#include "UObject/ContentClass.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// What each machine's game state raised, as "<machine>:<event>". Content classes outlive a test, so they find
// the running harness through this pointer.
FNetTestHarness* GHarness = nullptr;
std::vector<std::string> GEvents;

class KestovarMatchStartNetTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ProcessNewlyLoadedUObjects();
        GEvents.clear();
    }

    void TearDown() override
    {
        GHarness = nullptr;
        Session.Reset();
        GEvents.clear();
    }

    // A game mode of the game's class whose game state logs K2_MatchHasStarted with the machine it ran on and
    // whether the server's session had been told of the start and its own world had started the match by then.
    UClass* MakeGameModeClass()
    {
        UClass* const State = KestovarTest::MakeContentClass(AKestovarGameStateBase::StaticClass());
        ImplementContentFunction(State, TEXT("K2_MatchHasStarted"),
                                 [](FContentCall& Call)
                                 {
                                     AGameState* const GameState = Call.GetObjectAs<AGameState>();
                                     const AGameModeBase* const Mode = GHarness->Server().GetWorld()->GetAuthGameMode();
                                     GEvents.push_back(
                                         KestovarTest::MachineOf(GHarness, GameState) +
                                         ":K2_MatchHasStarted state=" + GameState->GetMatchState().ToString().ToUtf8() +
                                         " session=" + std::to_string(Mode->GameSession->GetNumMatchStartsHandled()) +
                                         " matchstarted=" + std::to_string(GameState->GetWorld()->bMatchStarted));
                                 });
        UClass* const Mode = KestovarTest::MakeContentClass(AKestovarGameModeBase::StaticClass());
        SetContentDefault(Mode, TEXT("GameStateClass"), TSubclassOf<AGameStateBase>(State));
        SetContentDefault(Mode, TEXT("DefaultPawnClass"), TSubclassOf<APawn>(ANetTestPawn::StaticClass()));
        return Mode;
    }

    bool Start(int32 NumClients)
    {
        FNetTestHarnessSettings Settings;
        Settings.GameModeClassPath = MakeGameModeClass()->GetPathName();
        Session = MakeUnique<FNetTestHarness>(Settings);
        GHarness = Session.Get();
        const bool bStarted = Session->Create(FString(TEXT("KestovarArena")), NumClients);
        EXPECT_TRUE(bStarted) << Session->LastError.ToUtf8();
        return bStarted;
    }

    FNetTestHarness& Harness() { return *Session; }

    static int32 Count(const std::string& Event)
    {
        int32 Found = 0;
        for (const std::string& Each : GEvents)
        {
            Found += Each == Event ? 1 : 0;
        }
        return Found;
    }

    TUniquePtr<FNetTestHarness> Session;
};

TEST_F(KestovarMatchStartNetTest, TheEventIsRaisedOnTheServerAndOnEveryClientOnce)
{
    ASSERT_TRUE(Start(2));
    ASSERT_TRUE(Harness().WaitUntil(
        []
        {
            return Count("Client0:K2_MatchHasStarted state=InProgress session=1 matchstarted=1") == 1 &&
                   Count("Client1:K2_MatchHasStarted state=InProgress session=1 matchstarted=1") == 1;
        }));
    Harness().Step(10);

    // The server raised it first, after its game mode had done the start, and nobody raised it twice.
    ASSERT_FALSE(GEvents.empty());
    EXPECT_EQ(GEvents.front(), "Server:K2_MatchHasStarted state=InProgress session=1 matchstarted=1");
    EXPECT_EQ(GEvents.size(), 3u);
}

TEST_F(KestovarMatchStartNetTest, AClientThatJoinsAfterTheStartRaisesItToo)
{
    ASSERT_TRUE(Start(1));
    ASSERT_TRUE(Harness().WaitUntil(
        [] { return Count("Client0:K2_MatchHasStarted state=InProgress session=1 matchstarted=1") == 1; }));

    const int32 Late = Harness().AddClient();
    ASSERT_NE(Late, INDEX_NONE);
    ASSERT_TRUE(Harness().WaitForLogin(Late));
    const std::string Expected =
        "Client" + std::to_string(Late) + ":K2_MatchHasStarted state=InProgress session=1 matchstarted=1";
    ASSERT_TRUE(Harness().WaitUntil([&] { return Count(Expected) == 1; }));
    Harness().Step(10);

    EXPECT_EQ(Count(Expected), 1);
    EXPECT_EQ(Count("Server:K2_MatchHasStarted state=InProgress session=1 matchstarted=1"), 1);
    EXPECT_EQ(GEvents.size(), 3u);
}

} // namespace
