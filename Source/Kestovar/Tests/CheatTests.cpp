// The cheat commands of the game's player controller: what each server body does to the possessed pawn, the
// messages the player gets, the round time, the test cheat, the character's movement cheat bodies, and the
// commands typed on the console, alone and from the clients of a dedicated server.
#include "KestovarTestFixture.h"
#include "NetDriverTestTypes.h"
#include "NetTestHarness.h"

#include "Engine/Engine.h"
#include "GameFramework/CharacterMovementComponent.h"
#include "KVCheatManager.h"
#include "KVPlayerControllerBase.h"
#include "UObject/ContentClass.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using KestovarTest::EventLog;
using KestovarTest::Joined;

namespace
{

// Gathers the texts in list order and, on the way, checks that each message carries no type and no
// life time of its own. A test that compares texts through this helper therefore covers those two
// fields as well.
std::vector<std::string> Messages(const APlayerController* Controller)
{
    std::vector<std::string> Texts;
    for (const FClientMessage& Message : Controller->GetClientMessages())
    {
        Texts.push_back(Message.Text.ToUtf8());
        EXPECT_EQ(Message.Type, NAME_None);
        EXPECT_EQ(Message.LifeTimeSeconds, 0.0f);
    }
    return Texts;
}

// The game's controller as content makes it: the round-time event is logged, and so is every engine cheat
// command of its cheat manager, which typed commands must never reach.
UClass* ControllerClass()
{
    // The lambda runs once, at the first call, so later tests and the network fixture share one
    // class with its handlers already in place. The handlers hold nothing that belongs to a
    // fixture; they write to the shared event log, which each test clears before it reads.
    static UClass* const Class = []
    {
        UClass* const Controller =
            CreateContentClass(TEXT("/Game/KestovarCheatTests/BP_CheatController.BP_CheatController_C"),
                               AKVPlayerControllerBase::StaticClass());
        EXPECT_TRUE(ImplementContentFunction(
            Controller, TEXT("SetRoundTime"),
            [](FContentCall& Call) {
                // Logs the raw ticks, ten million to a second, so that comparisons are exact: 150
                // seconds reads as 1500000000.
                EventLog().push_back("SetRoundTime(" +
                                     std::to_string(Call.Get<FTimespan>(TEXT("timespan")).GetTicks()) + ")");
            }));
        UClass* const Cheats = CreateContentClass(TEXT("/Game/KestovarCheatTests/BP_CheatManager.BP_CheatManager_C"),
                                                  UKVCheatManager::StaticClass());
        for (const TCHAR* Command : {TEXT("God"), TEXT("Ghost"), TEXT("Walk")})
        {
            // The handler below captures this string by value, because it outlives the loop pass
            // that made it.
            const std::string Name = FString(Command).ToUtf8();
            EXPECT_TRUE(ImplementContentFunction(
                Cheats, Command, [Name](FContentCall&) { EventLog().push_back("CheatManager." + Name); }));
        }
        // The default has to be set before a controller is spawned, since an instance takes its
        // CheatClass from the class defaults. AddCheats then builds the manager whose God, Ghost
        // and Walk leave a trace in the log.
        EXPECT_TRUE(SetContentDefault(Controller, TEXT("CheatClass"), TSubclassOf<UCheatManager>(Cheats)));
        return Controller;
    }();
    return Class;
}

// The values that the ghost, fly and walk bodies set together, compared as one state so that a
// body which forgets one of them is noticed.
struct FMovementState
{
    bool bCollision;
    bool bCheatFlying;
    EMovementMode Mode;
};

// The null check ends this helper only, not the calling test. The name of the step in What goes
// with each failure, because several steps often check the same character.
void ExpectMovement(const ACharacter* Character, const FMovementState& Expected, const std::string& What)
{
    ASSERT_NE(Character, nullptr) << What;
    EXPECT_EQ(Character->GetActorEnableCollision(), Expected.bCollision) << What;
    EXPECT_EQ(Character->GetCharacterMovement()->bCheatFlying, Expected.bCheatFlying) << What;
    EXPECT_EQ(Character->GetCharacterMovement()->MovementMode, Expected.Mode) << What;
    EXPECT_EQ(Character->GetCharacterMovement()->CustomMovementMode, 0) << What;
}

// Ghosted and Flying differ in collision alone. Walking expects MOVE_Falling, not MOVE_Walking:
// that is the mode directly after the walk body has run, before the world is stepped.
const FMovementState Ghosted{false, true, MOVE_Flying};
const FMovementState Flying{true, true, MOVE_Flying};
const FMovementState Walking{true, false, MOVE_Falling};

// On-screen debug messages belong to the global engine and outlast a single test, so this fixture
// clears them on both sides. Tests that count them can then start from zero.
class CheatTest : public FKestovarTest
{
protected:
    void SetUp() override
    {
        FKestovarTest::SetUp();
        // The engine must exist before the next line uses GEngine; a failure here keeps the test
        // body from running.
        ASSERT_NE(UEngine::GetOrCreateGlobalEngine(nullptr), nullptr);
        GEngine->ClearOnScreenDebugMessages();
    }

    void TearDown() override
    {
        // Google Test calls TearDown even when SetUp failed, so the engine may be missing here.
        if (GEngine)
        {
            GEngine->ClearOnScreenDebugMessages();
        }
        FKestovarTest::TearDown();
    }

    // A local game controller of the content class, with its cheat manager when asked.
    AKVPlayerControllerBase* SpawnController(bool bWithCheats)
    {
        AKVPlayerControllerBase* const Controller = TestWorld.Spawn<AKVPlayerControllerBase>(ControllerClass());
        EXPECT_NE(Controller, nullptr);
        Controller->SetPlayer(NewObject<ULocalPlayer>());
        if (bWithCheats)
        {
            // The argument forces the manager into being without asking the game mode whether
            // cheats are allowed. The cast then proves that it is of the game's own class, as the
            // CheatClass default demands.
            Controller->AddCheats(true);
            EXPECT_NE(Cast<UKVCheatManager>(Controller->CheatManager), nullptr);
        }
        else if (Controller->CheatManager)
        {
            // Drops a manager the controller may have made by itself, so that a test asking for
            // none really has none.
            Controller->CheatManager = nullptr;
        }
        return Controller;
    }

    // Possession is what makes the controller's cheat bodies find this character. Tests that need
    // the case without a pawn make their calls before they use this helper.
    AKestovarCharacterBase* SpawnPossessed(AKVPlayerControllerBase* Controller)
    {
        AKestovarCharacterBase* const Character = SpawnCharacter(nullptr, nullptr);
        Controller->Possess(Character);
        return Character;
    }
};

TEST_F(CheatTest, GodTogglesDamageAndSaysWhichWay)
{
    AKVPlayerControllerBase* const Controller = SpawnController(false);
    BeginPlay();
    Controller->God();
    // God reports a missing pawn to the player, while Ghost, Walk and Suicide stay silent in the
    // same case.
    EXPECT_EQ(Messages(Controller), std::vector<std::string>{"No APawn* possessed"});

    AKestovarCharacterBase* const Character = SpawnPossessed(Controller);
    struct FCase
    {
        bool bBefore;
        bool bAfter;
        const char* Message;
    };
    // The flag and the mode run opposite ways: a pawn that can be damaged becomes protected, and
    // the text says "on". The two texts differ in the capital of "Mode", and the comparison is
    // exact, so both spellings must be kept.
    const FCase Cases[] = {{true, false, "God mode on"}, {false, true, "God Mode off"}};
    for (const FCase& Case : Cases)
    {
        Character->bCanBeDamaged = Case.bBefore;
        // Without this the message of the case before would still be in the list, and the
        // comparison with a single text would fail.
        Controller->ClearClientMessages();
        Controller->God();
        EXPECT_EQ(Character->bCanBeDamaged, Case.bAfter) << Case.Message;
        EXPECT_EQ(Messages(Controller), std::vector<std::string>{Case.Message});
    }

    // Twice in a row from the default: on, then off.
    Character->bCanBeDamaged = true;
    Controller->ClearClientMessages();
    Controller->God();
    Controller->God();
    EXPECT_TRUE(Character->bCanBeDamaged);
    EXPECT_EQ(Messages(Controller), (std::vector<std::string>{"God mode on", "God Mode off"}));
}

TEST_F(CheatTest, RoundTimeRaisesTheEventWithTheSumAsGiven)
{
    // Neither a pawn nor a cheat manager is set up, so the test also shows that the round time
    // depends on neither.
    AKVPlayerControllerBase* const Controller = SpawnController(false);
    BeginPlay();
    struct FCase
    {
        int32 Minutes;
        int32 Seconds;
        int64 Ticks;
    };
    // The sum is minutes times 60 plus seconds, with no clamping and no rounding: -1 and 30 give
    // -30 seconds, the same ticks as 0 and -30. The extreme rows need 64-bit arithmetic from the
    // start. INT32_MAX twice gives 130996502467 seconds, far beyond 32 bits, yet its ticks, about
    // 1.3e18, still fit an int64.
    const FCase Cases[] = {
        {1, 90, 1500000000LL},
        {0, -30, -300000000LL},
        {-1, 30, -300000000LL},
        {0, 0, 0},
        {INT32_MAX, INT32_MAX, (static_cast<int64>(INT32_MAX) * 60 + INT32_MAX) * 10000000LL},
        {INT32_MIN, INT32_MIN, (static_cast<int64>(INT32_MIN) * 60 + INT32_MIN) * 10000000LL},
    };
    for (const FCase& Case : Cases)
    {
        // Clearing for each case makes the comparison also prove that one call raises the event
        // exactly once.
        EventLog().clear();
        Controller->RoundTime(Case.Minutes, Case.Seconds);
        EXPECT_EQ(Joined(EventLog()), "SetRoundTime(" + std::to_string(Case.Ticks) + ")")
            << Case.Minutes << " " << Case.Seconds;
    }
}

TEST_F(CheatTest, MovementCheatBodiesSetCollisionFlyingAndMode)
{
    AKestovarCharacterBase* const Character = SpawnCharacter(nullptr, nullptr);
    BeginPlay();
    struct FCase
    {
        // Points at the _Implementation body, so a case runs the body itself on this machine and
        // leaves the remote call's routing out of the test.
        void (AKestovarCharacterBase::*Body)();
        const char* Name;
        FMovementState Expected;
    };
    // The order matters, since one character goes through all rows and each starts from the state
    // the row before left. The first walk has to bring back the collision that ghost took away;
    // the last has to end flying with the collision already on.
    const FCase Cases[] = {
        {&AKestovarCharacterBase::ClientCheatGhost_Implementation, "ghost", Ghosted},
        {&AKestovarCharacterBase::ClientCheatWalk_Implementation, "walk", Walking},
        {&AKestovarCharacterBase::ClientCheatFly_Implementation, "fly", Flying},
        {&AKestovarCharacterBase::ClientCheatWalk_Implementation, "walk after fly", Walking},
    };
    for (const FCase& Case : Cases)
    {
        (Character->*Case.Body)();
        ExpectMovement(Character, Case.Expected, Case.Name);
    }
}

TEST_F(CheatTest, GhostAndWalkActOnACharacterOnly)
{
    AKVPlayerControllerBase* const Controller = SpawnController(false);
    BeginPlay();
    // Without a pawn nothing is said or done.
    Controller->Ghost();
    Controller->Walk();
    Controller->Suicide();
    EXPECT_TRUE(Messages(Controller).empty());

    // A pawn of another class gets the ghost's message only.
    APawn* const Pawn = TestWorld.Spawn<APawn>();
    Controller->Possess(Pawn);
    // Reads the collision instead of assuming it, so the later check holds whatever a plain pawn
    // starts with.
    const bool bCollision = Pawn->GetActorEnableCollision();
    Controller->Ghost();
    Controller->Walk();
    // Two calls but one text: the ghost message does not depend on the pawn's class, and Walk
    // sends none.
    EXPECT_EQ(Messages(Controller), std::vector<std::string>{"You feel ethereal"});
    EXPECT_EQ(Pawn->GetActorEnableCollision(), bCollision);
    // Frees the controller before the pawn goes, so the character below is possessed from a clean
    // state.
    Controller->UnPossess();
    Pawn->Destroy();

    AKestovarCharacterBase* const Character = SpawnPossessed(Controller);
    Controller->ClearClientMessages();
    Controller->Ghost();
    ExpectMovement(Character, Ghosted, "ghost");
    Controller->Walk();
    ExpectMovement(Character, Walking, "walk after ghost");
    EXPECT_EQ(Messages(Controller), std::vector<std::string>{"You feel ethereal"});
}

TEST_F(CheatTest, SuicideDestroysThePawnWithoutAWord)
{
    AKVPlayerControllerBase* const Controller = SpawnController(false);
    BeginPlay();
    AKestovarCharacterBase* const Character = SpawnPossessed(Controller);
    // Taken before the call, because an unchanged value afterwards is what tells plain destruction
    // from death by damage.
    const float Health = Character->Health;
    Controller->Suicide();
    // A destroyed actor is only marked at first and stays readable until garbage collection, which
    // is why its health can still be compared below.
    EXPECT_TRUE(Character->IsPendingKillPending());
    EXPECT_EQ(Controller->GetPawn(), nullptr);
    EXPECT_EQ(Character->Health, Health) << "no damage is applied";
    EXPECT_TRUE(Messages(Controller).empty());
}

TEST_F(CheatTest, TestCheatShowsItsMessageOnlyWithACheatManager)
{
    AKVPlayerControllerBase* const Without = SpawnController(false);
    AKVPlayerControllerBase* const With = SpawnController(true);
    BeginPlay();
    EventLog().clear();
    Without->TestCheat();
    EXPECT_EQ(GEngine->GetOnScreenDebugMessages().Num(), 0);

    // Calls the manager directly first, so the message is checked apart from the controller's
    // route to it, which comes last.
    Cast<UKVCheatManager>(With->CheatManager)->TestCheat();
    Cast<UKVCheatManager>(With->CheatManager)->TestCheat();
    // This is a reference to the engine's own array, not a copy, so its entries are read before
    // the next call adds to it.
    const TArray<FOnScreenDebugMessage>& Shown = GEngine->GetOnScreenDebugMessages();
    ASSERT_EQ(Shown.Num(), 2) << "key -1 adds a line each time";
    EXPECT_EQ(Shown[0].Text.ToUtf8(), "KVCheatManager Test Cheat");
    EXPECT_EQ(Shown[0].Key, -1);
    EXPECT_EQ(Shown[0].TimeToDisplay, 5.0f);
    EXPECT_EQ(Shown[0].DisplayColor, FColor(0, 255, 0, 255));
    EXPECT_EQ(Shown[0].TextScale, FVector2D(1.0f, 1.0f));

    // Through the controller the call reaches the cheat manager.
    With->TestCheat();
    EXPECT_EQ(GEngine->GetOnScreenDebugMessages().Num(), 3);
}

// God, Ghost and Walk exist on both the controller and the cheat manager. The manager's versions
// log "CheatManager." and their name, so a command that went to the wrong object would show up in
// the log.
TEST_F(CheatTest, TypedCommandsRunTheControllersCheatsNotTheCheatManagers)
{
    AKVPlayerControllerBase* const Controller = SpawnController(true);
    BeginPlay();
    AKestovarCharacterBase* const Character = SpawnPossessed(Controller);
    EventLog().clear();
    Controller->ConsoleCommand(TEXT("God"));
    Controller->ConsoleCommand(TEXT("Ghost"));
    Controller->ConsoleCommand(TEXT("Walk"));
    Controller->ConsoleCommand(TEXT("TestCheat"));
    // The typed words become the two integers: 2 times 60 plus 5 is 125 seconds, or 1250000000
    // ticks.
    Controller->ConsoleCommand(TEXT("RoundTime 2 5"));
    EXPECT_FALSE(Character->bCanBeDamaged);
    ExpectMovement(Character, Walking, "typed walk");
    EXPECT_EQ(Messages(Controller), (std::vector<std::string>{"God mode on", "You feel ethereal"}));
    // None reached the cheat manager's own commands; the test cheat went on to it through the server body.
    EXPECT_EQ(Joined(EventLog()), "SetRoundTime(1250000000)");
    EXPECT_EQ(GEngine->GetOnScreenDebugMessages().Num(), 1);
    // Typed last, because it destroys the character that the checks above still read.
    Controller->ConsoleCommand(TEXT("Suicide"));
    EXPECT_EQ(Controller->GetPawn(), nullptr);
}

// From the clients of a dedicated server --------------------------------------------------------------------

class CheatNetTest : public FKestovarTest
{
protected:
    void SetUp() override
    {
        FKestovarTest::SetUp();
        static UClass* const GameMode = []
        {
            UClass* const Class = CreateContentClass(TEXT("/Game/KestovarCheatTests/BP_CheatMode.BP_CheatMode_C"),
                                                     ANetTestGameMode::StaticClass());
            // Makes the server give every joining player the content controller, whose round-time
            // event is logged.
            EXPECT_TRUE(SetContentDefault(Class, TEXT("PlayerControllerClass"),
                                          TSubclassOf<APlayerController>(ControllerClass())));
            return Class;
        }();
        FNetTestHarnessSettings Settings;
        // The harness takes the game mode by path, so the class must already exist when the
        // session is created.
        Settings.GameModeClassPath = GameMode->GetPathName();
        Session = MakeUnique<FNetTestHarness>(Settings);
        ASSERT_TRUE(Session->Create(FString(TEXT("KestovarYard")), 2)) << Session->LastError.ToUtf8();
    }

    void TearDown() override
    {
        // The session's worlds go first, while what the base fixture set up is still there.
        Session.Reset();
        FKestovarTest::TearDown();
    }

    // Client 0's character, possessed on the server, and its copy on that client once it is under control there.
    AKestovarCharacterBase* SpawnFor(int32 Client, AKestovarCharacterBase*& OutCopy)
    {
        FNetTestHarness& Net = *Session;
        APlayerController* const Controller = Net.ServerControllerOf(Client);
        FActorSpawnParameters Params;
        // The owning controller decides which connection a client call on this character is sent
        // to.
        Params.Owner = Controller;
        AKestovarCharacterBase* const Character = Net.Server().GetWorld()->SpawnActor<AKestovarCharacterBase>(
            MakeCharacterClass(), FVector(0.0f, 0.0f, 200.0f), FRotator::ZeroRotator, Params);
        EXPECT_NE(Character, nullptr);
        Controller->Possess(Character);
        OutCopy = nullptr;
        // The copy can arrive before the news that its player controls it, so both are awaited,
        // and the lookup is repeated on each pass. After a timeout OutCopy holds the last lookup,
        // null if no copy came.
        EXPECT_TRUE(Net.WaitUntil(
            [&]
            {
                OutCopy = Net.Client(Client).FindReplica<AKestovarCharacterBase>(Character, Net.Server());
                return OutCopy && OutCopy->IsLocallyControlled();
            }));
        return Character;
    }

    // This is the controller in the client's own world, not the server's counterpart from
    // ServerControllerOf. A command given here has to cross the network as a player's would.
    AKVPlayerControllerBase* Home(int32 Client) const
    {
        return Cast<AKVPlayerControllerBase>(Session->Client(Client).GetPlayerController());
    }

    TUniquePtr<FNetTestHarness> Session;
};

TEST_F(CheatNetTest, GhostAndWalkTakeEffectOnTheClientAndItsServerCopy)
{
    FNetTestHarness& Net = *Session;
    AKestovarCharacterBase* Copy = nullptr;
    AKestovarCharacterBase* const Character = SpawnFor(0, Copy);
    ASSERT_NE(Copy, nullptr);
    AKVPlayerControllerBase* const Player = Home(0);
    ASSERT_NE(Player, nullptr);

    Player->ConsoleCommand(TEXT("Ghost"));
    // The collision change and the message need not arrive in the same step, so the wait covers
    // both.
    ASSERT_TRUE(
        Net.WaitUntil([&] { return !Copy->GetActorEnableCollision() && !Player->GetClientMessages().IsEmpty(); }));
    // A few more steps let a late update or movement correction arrive; the ghost state has to
    // survive them at both ends.
    Net.Step(5);
    ExpectMovement(Copy, Ghosted, "ghost on the client");
    ExpectMovement(Character, Ghosted, "ghost on the server");
    EXPECT_EQ(Messages(Player), std::vector<std::string>{"You feel ethereal"});
    EXPECT_TRUE(Messages(Home(1)).empty()) << "the other player is told nothing";

    Player->Walk();
    ASSERT_TRUE(Net.WaitUntil([&] { return Copy->GetActorEnableCollision() && Character->GetActorEnableCollision(); }));
    Net.Step(5);
    EXPECT_FALSE(Copy->GetCharacterMovement()->bCheatFlying);
    EXPECT_FALSE(Character->GetCharacterMovement()->bCheatFlying);
    // The exact mode is left open, since the steps above may already have carried the character
    // from falling to another mode.
    EXPECT_NE(Character->GetCharacterMovement()->MovementMode, MOVE_Flying);
}

TEST_F(CheatNetTest, GodRoundTimeAndSuicideRunOnTheServerInOrder)
{
    FNetTestHarness& Net = *Session;
    AKestovarCharacterBase* Copy = nullptr;
    AKestovarCharacterBase* const Character = SpawnFor(1, Copy);
    AKVPlayerControllerBase* const Player = Home(1);
    ASSERT_NE(Player, nullptr);

    EventLog().clear();
    // All three calls are made on the client without a wait between them; their bodies run on the
    // server.
    Player->God();
    Player->RoundTime(1, 90);
    Player->TestCheat();
    // The first half watches the server's character, the second the client's copy, which learns
    // the flag by replication.
    ASSERT_TRUE(Net.WaitUntil([&] { return !Character->bCanBeDamaged && !Copy->bCanBeDamaged; }));
    ASSERT_TRUE(Net.WaitUntil([&] { return EventLog().size() >= 1; }));
    Net.Step(5);
    // The test cheat finds no cheat manager on the server (cheats are not enabled there) and does nothing.
    EXPECT_EQ(Joined(EventLog()), "SetRoundTime(1500000000)");
    EXPECT_EQ(Messages(Player), std::vector<std::string>{"God mode on"});

    Player->Suicide();
    ASSERT_TRUE(Net.WaitUntil([&] { return Net.Server().GetWorld() && !IsValid(Character); }));
    EXPECT_EQ(Net.ServerControllerOf(1)->GetPawn(), nullptr);
    // The destruction has to reach the client too, so the wait ends when its copy can no longer be
    // found.
    EXPECT_TRUE(Net.WaitUntil(
        [&] { return Net.Client(1).FindReplica<AKestovarCharacterBase>(Character, Net.Server()) == nullptr; }));
}

} // namespace
