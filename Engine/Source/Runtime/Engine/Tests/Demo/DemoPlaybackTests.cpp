// Playback of a recorded match in a viewer's client world: the same actors, state and positions as the
// server had, at the viewer's play rate, halted by pause, and seeking by checkpoint and fast-forward.
#include "DemoMatchFixture.h"
#include "NetDriverTestTypes.h"
#include "ReplayTestFixture.h"

#include "Engine/GameInstance.h"
#include "Engine/Level.h"
#include "Engine/LocalPlayer.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/PlayerState.h"
#include "GameFramework/WorldSettings.h"
#include "Logging/LogCapture.h"
#include "Net/Driver/NetDriverState.h"
#include "Net/NetByteStream.h"
#include "UObject/ContentClass.h"
#include "UObject/Package.h"

#include <limits>
#include <map>
#include <string>

using namespace KvReplayTest;

namespace
{
// What a world shows of the match: each test actor's score, and where every test actor and pawn stands.
struct FActorView
{
    int32 Score = 0;
    FVector Location = FVector::ZeroVector;
};
using FWorldView = std::map<std::string, FActorView>;

FWorldView ViewOf(UWorld* World)
{
    FWorldView View;
    if (!World || !World->PersistentLevel)
    {
        return View;
    }
    for (AActor* Actor : World->PersistentLevel->Actors)
    {
        if (!Actor || Actor->IsPendingKillPending() || !(Actor->IsA<ANetTestActor>() || Actor->IsA<APawn>()))
        {
            continue;
        }
        FActorView& Entry = View[ToUtf8(Actor->GetName())];
        Entry.Location = Actor->GetActorLocation();
        if (const ANetTestActor* const TestActor = Cast<ANetTestActor>(Actor))
        {
            Entry.Score = TestActor->Score;
        }
    }
    return View;
}

void ExpectSameView(const FWorldView& Expected, const FWorldView& Actual, const std::string& When,
                    float LocationTolerance = 1e-3f)
{
    std::vector<std::string> ExpectedNames;
    std::vector<std::string> ActualNames;
    for (const auto& [Name, View] : Expected)
    {
        ExpectedNames.push_back(Name);
    }
    for (const auto& [Name, View] : Actual)
    {
        ActualNames.push_back(Name);
    }
    EXPECT_EQ(ActualNames, ExpectedNames) << When;
    for (const auto& [Name, View] : Expected)
    {
        const auto Found = Actual.find(Name);
        if (Found == Actual.end())
        {
            continue;
        }
        EXPECT_EQ(Found->second.Score, View.Score) << When << " " << Name;
        EXPECT_TRUE(Found->second.Location.Equals(View.Location, LocationTolerance))
            << When << " " << Name << ": " << ToUtf8(Found->second.Location.ToString()) << " instead of "
            << ToUtf8(View.Location.ToString());
    }
}

UClass* ViewerControllerClass()
{
    static UClass* const Class =
        CreateContentClass(TEXT("/Game/DemoTest/BP_ReplayViewer.BP_ReplayViewer_C"), APlayerController::StaticClass());
    return Class;
}

// A recorded match of one client: its pawn walks, one actor's score is set to the frame number every ten
// frames, another actor is there until frame 60; the server's view is kept after every frame.
class DemoPlayback : public FDemoMatchTest
{
protected:
    static constexpr int32 Frames = 90;
    static constexpr int32 PasserGoneAtFrame = 60;
    static constexpr int32 MulticastAtFrame = 45;

    void TearDown() override
    {
        if (Viewer)
        {
            Viewer->DestroyCurrentWorld();
            Viewer->Shutdown();
            Viewer->RemoveFromRoot();
            Viewer = nullptr;
        }
        GetMutableDefault<ANetTestGameMode>()->ReplaySpectatorPlayerControllerClass = SavedSpectatorClass;
        FDemoMatchTest::TearDown();
    }

    void RecordMatch()
    {
        SavedSpectatorClass = GetDefault<ANetTestGameMode>()->ReplaySpectatorPlayerControllerClass;
        CreateMatch(1);
        APawn* const Pawn = Harness->ServerControllerOf(0)->GetPawn();
        ASSERT_NE(Pawn, nullptr);
        ServerInstance()->StartRecordingReplay(TEXT("Match"), TEXT("Friendly"));
        UDemoNetDriver* const Recorder = this->Recorder();
        ASSERT_TRUE(Recorder && Recorder->IsRecording());
        ANetTestActor* const Scorer = SpawnServerActor();
        ANetTestActor* const Passer = SpawnServerActor();
        ScorerName = ToUtf8(Scorer->GetName());
        Passer->SetActorLocation(FVector(0.0f, 50.0f, 0.0f));
        for (int32 Frame = 1; Frame <= Frames; ++Frame)
        {
            Pawn->SetActorLocation(Pawn->GetActorLocation() + FVector(10.0f, 0.0f, 0.0f));
            if (Frame % 10 == 0)
            {
                Scorer->Score = Frame;
            }
            if (Frame == MulticastAtFrame)
            {
                Scorer->MulticastSequence(7);
            }
            if (Frame == PasserGoneAtFrame)
            {
                ServerWorld()->DestroyActor(Passer);
            }
            Harness->Step(1, DeltaSeconds);
            ServerViews.Add(ViewOf(ServerWorld()));
            FrameTimes.Add(Recorder->GetDemoCurrentTimeInSeconds());
        }
        ServerInstance()->StopRecordingReplay();
    }

    // The server's view after frame N (1-based) and the replay time of that frame.
    const FWorldView& ServerViewAfter(int32 Frame) const { return ServerViews[Frame - 1]; }
    float TimeOfFrame(int32 Frame) const { return FrameTimes[Frame - 1]; }

    UGameInstance* MakeViewer()
    {
        Viewer = NewObject<UGameInstance>(GetTransientPackage());
        Viewer->AddToRoot();
        Viewer->InitializeStandalone(FName(TEXT("ReplayViewer")));
        FString Error;
        EXPECT_NE(Viewer->CreateInitialPlayer(Error), nullptr) << ToUtf8(Error);
        // The viewer runs a game of its own on the map before it turns to the replay.
        EXPECT_TRUE(Viewer->LoadMap(TEXT("Arena"), Error)) << ToUtf8(Error);
        return Viewer;
    }

    // A viewer playing the match; fails the test when it does not begin.
    UDemoNetDriver* PlayMatch()
    {
        MakeViewer();
        EXPECT_TRUE(Viewer->PlayReplay(TEXT("Match")));
        UDemoNetDriver* const Player = ViewerWorld() ? ViewerWorld()->GetDemoNetDriver() : nullptr;
        EXPECT_TRUE(Player && Player->IsPlaying());
        return Player;
    }

    UWorld* ViewerWorld() const { return Viewer ? Viewer->GetWorld() : nullptr; }
    void StepViewer(int32 Count = 1, float Seconds = DeltaSeconds)
    {
        for (int32 Index = 0; Index < Count; ++Index)
        {
            ViewerWorld()->Tick(LEVELTICK_All, Seconds);
        }
    }
    // Seeks and steps once, which carries the seek out; whether it reported success.
    bool Seek(float Seconds)
    {
        bool bLanded = false;
        bool bTold = false;
        ViewerWorld()->GetDemoNetDriver()->GotoTimeInSeconds(Seconds, FOnGotoTimeDelegate::CreateLambda(
                                                                          [&](bool bOk)
                                                                          {
                                                                              bTold = true;
                                                                              bLanded = bOk;
                                                                          }));
        // Frozen, so the step only seeks.
        AWorldSettings* const Settings = ViewerWorld()->GetWorldSettings();
        const float Rate = Settings->DemoPlayTimeDilation;
        Settings->DemoPlayTimeDilation = 0.0f;
        StepViewer();
        Settings->DemoPlayTimeDilation = Rate;
        EXPECT_TRUE(bTold);
        return bLanded;
    }
    // Frames stepped at the current rate until the replay's end, at most Limit.
    int32 FramesToEnd(int32 Limit = 1000)
    {
        UDemoNetDriver* const Player = ViewerWorld()->GetDemoNetDriver();
        int32 Count = 0;
        while (Count < Limit && Player->GetDemoCurrentTimeInSeconds() < Player->GetDemoTotalTimeInSeconds())
        {
            StepViewer();
            ++Count;
        }
        return Count;
    }

    UGameInstance* Viewer = nullptr;
    TArray<FWorldView> ServerViews;
    TArray<float> FrameTimes;
    TSubclassOf<APlayerController> SavedSpectatorClass;
    std::string ScorerName;
};

TEST_F(DemoPlayback, PlaysTheMatchIntoAClientWorldAsTheServerHadIt)
{
    RecordMatch();
    GetMutableDefault<ANetTestGameMode>()->ReplaySpectatorPlayerControllerClass = ViewerControllerClass();
    UDemoNetDriver* const Player = PlayMatch();
    ASSERT_NE(Player, nullptr);
    UWorld* const World = ViewerWorld();
    EXPECT_EQ(World->GetNetMode(), NM_Client);
    EXPECT_EQ(World->GetMapName(), TEXT("Arena"));
    EXPECT_EQ(Player->GetDemoPath(), Store->GetReplayFilePath(TEXT("Match")));
    EXPECT_EQ(Player->GetDemoURLString(), TEXT("Match"));
    EXPECT_FLOAT_EQ(Player->GetDemoTotalTimeInSeconds(), TimeOfFrame(Frames));
    EXPECT_EQ(Player->GetDemoCurrentTimeInSeconds(), 0.0f);

    // The viewer watches through the controller the match's game mode names for replays, with a player state
    // of its own.
    APlayerController* const Spectator = Viewer->GetFirstLocalPlayerController(World);
    ASSERT_NE(Spectator, nullptr);
    EXPECT_EQ(Spectator->GetClass(), ViewerControllerClass());
    EXPECT_EQ(Spectator->GetLocalPlayer(), Viewer->GetFirstGamePlayer());
    EXPECT_NE(Spectator->PlayerState, nullptr);
    EXPECT_EQ(Spectator->GetPawn(), nullptr);

    // What the first frame opened is there from the start; the scores follow frame by frame.
    ExpectSameView(ServerViewAfter(1), ViewOf(World), "at the start", 1e9f);
    // The first frame lies one step into the recording: after N steps the viewer shows frame N.
    for (int32 Frame = 1; Frame <= Frames; ++Frame)
    {
        StepViewer();
        if (Frame % 15 == 0)
        {
            // Simulated proxies close on their replicated positions; they are near, not at them.
            ExpectSameView(ServerViewAfter(Frame), ViewOf(World), "frame " + std::to_string(Frame), 20.0f);
        }
    }
    StepViewer(30);
    EXPECT_FLOAT_EQ(Player->GetDemoCurrentTimeInSeconds(), Player->GetDemoTotalTimeInSeconds());
    ExpectSameView(ServerViewAfter(Frames), ViewOf(World), "at the end");

    // The multicast ran once, and every score change raised its notification in order.
    const ANetTestActor* Scorer = nullptr;
    for (AActor* Actor : World->PersistentLevel->Actors)
    {
        if (Actor && ToUtf8(Actor->GetName()) == ScorerName)
        {
            Scorer = Cast<ANetTestActor>(Actor);
        }
    }
    ASSERT_NE(Scorer, nullptr);
    EXPECT_EQ(Scorer->MulticastValues, TArray<int32>({7}));
    TArray<FString> Notifications;
    for (const FString& Event : Scorer->Events)
    {
        if (Event.StartsWith(TEXT("OnRep_Score")))
        {
            Notifications.Add(Event);
        }
    }
    ASSERT_EQ(Notifications.Num(), Frames / 10);
    for (int32 Index = 0; Index < Notifications.Num(); ++Index)
    {
        EXPECT_EQ(Notifications[Index], FString::Printf(TEXT("OnRep_Score=%d"), (Index + 1) * 10));
    }
    for (AActor* Actor : World->PersistentLevel->Actors)
    {
        if (Actor && Actor->IsA<ANetTestActor>())
        {
            EXPECT_EQ(Actor->GetLocalRole(), ROLE_SimulatedProxy);
            EXPECT_TRUE(Actor->HasActorBegunPlay());
        }
    }
}

struct FRateCase
{
    const char* Name;
    float Rate;
    // Frames to the end, as a share of the frames at rate 1; 0 when playback does not move.
    float FrameShare;
};

TEST_F(DemoPlayback, AdvancesAtThePlayRateAndFreezesAtZeroOrBelow)
{
    RecordMatch();
    const FRateCase Cases[] = {
        {"normal", 1.0f, 1.0f},
        {"double", 2.0f, 0.5f},
        {"zero", 0.0f, 0.0f},
        {"negative", -1.0f, 0.0f},
    };
    MakeViewer();
    for (const FRateCase& Case : Cases)
    {
        ASSERT_TRUE(Viewer->PlayReplay(TEXT("Match"))) << Case.Name;
        ViewerWorld()->GetWorldSettings()->DemoPlayTimeDilation = Case.Rate;
        const int32 Count = FramesToEnd(300);
        if (Case.FrameShare == 0.0f)
        {
            EXPECT_EQ(Count, 300) << Case.Name;
            EXPECT_EQ(ViewerWorld()->GetDemoNetDriver()->GetDemoCurrentTimeInSeconds(), 0.0f) << Case.Name;
            ExpectSameView(ServerViewAfter(1), ViewOf(ViewerWorld()), Case.Name, 1e9f);
        }
        else
        {
            EXPECT_NEAR(Count, Frames * Case.FrameShare, 1.0) << Case.Name;
            EXPECT_EQ(ViewOf(ViewerWorld()).at(ScorerName).Score, Frames) << Case.Name;
        }
    }
}

TEST_F(DemoPlayback, APausedWorldDoesNotAdvance)
{
    RecordMatch();
    UDemoNetDriver* const Player = PlayMatch();
    ASSERT_NE(Player, nullptr);
    StepViewer(20);
    const float Before = Player->GetDemoCurrentTimeInSeconds();
    const FWorldView ViewBefore = ViewOf(ViewerWorld());
    AWorldSettings* const Settings = ViewerWorld()->GetWorldSettings();
    Settings->Pauser = Viewer->GetFirstLocalPlayerController(ViewerWorld())->PlayerState;
    StepViewer(30);
    EXPECT_EQ(Player->GetDemoCurrentTimeInSeconds(), Before);
    ExpectSameView(ViewBefore, ViewOf(ViewerWorld()), "paused");
    // The recorded world settings do not take the viewer's pause away, even through a seek.
    EXPECT_TRUE(Seek(TimeOfFrame(40)));
    EXPECT_NE(Settings->Pauser, nullptr);
    EXPECT_FLOAT_EQ(Player->GetDemoCurrentTimeInSeconds(), TimeOfFrame(40));

    Settings->Pauser = nullptr;
    StepViewer(3);
    EXPECT_NEAR(Player->GetDemoCurrentTimeInSeconds(), TimeOfFrame(43), 1e-4);
}

struct FSeekCase
{
    const char* Name;
    // The frame whose state the seek lands on, and where between it and the next the target lies.
    int32 Frame;
    float Fraction;
};

TEST_F(DemoPlayback, SeeksForwardAndBackwardLandOnTheStateAtThatTime)
{
    RecordMatch();
    UDemoNetDriver* const Player = PlayMatch();
    ASSERT_NE(Player, nullptr);
    const FSeekCase Cases[] = {
        {"forward past a checkpoint", 75, 0.5f},  {"back before the actor went", 45, 0.0f},
        {"forward after it went", 61, 0.5f},      {"back before the first checkpoint", 12, 0.5f},
        {"to the score change itself", 30, 0.0f}, {"just before it", 29, 0.9f},
        {"the last frame", Frames, 0.0f},
    };
    for (const FSeekCase& Case : Cases)
    {
        const float Next = Case.Frame < Frames ? TimeOfFrame(Case.Frame + 1) : TimeOfFrame(Case.Frame);
        const float Target = TimeOfFrame(Case.Frame) + (Next - TimeOfFrame(Case.Frame)) * Case.Fraction;
        ASSERT_TRUE(Seek(Target)) << Case.Name;
        EXPECT_FLOAT_EQ(Player->GetDemoCurrentTimeInSeconds(), Target) << Case.Name;
        ExpectSameView(ServerViewAfter(Case.Frame), ViewOf(ViewerWorld()), Case.Name);
    }
}

TEST_F(DemoPlayback, SeeksPastTheEndGoToTheEndAndBelowZeroToTheStart)
{
    RecordMatch();
    UDemoNetDriver* const Player = PlayMatch();
    ASSERT_NE(Player, nullptr);
    ASSERT_TRUE(Seek(1000.0f));
    EXPECT_EQ(Player->GetDemoCurrentTimeInSeconds(), Player->GetDemoTotalTimeInSeconds());
    ExpectSameView(ServerViewAfter(Frames), ViewOf(ViewerWorld()), "past the end");

    ASSERT_TRUE(Seek(-5.0f));
    EXPECT_EQ(Player->GetDemoCurrentTimeInSeconds(), 0.0f);
    ExpectSameView(ServerViewAfter(1), ViewOf(ViewerWorld()), "below zero");

    // No number is no time: the seek is refused and playback stays where it was.
    StepViewer(5);
    const float Before = Player->GetDemoCurrentTimeInSeconds();
    EXPECT_FALSE(Seek(std::numeric_limits<float>::quiet_NaN()));
    EXPECT_EQ(Player->GetDemoCurrentTimeInSeconds(), Before);
}

TEST_F(DemoPlayback, RecordingDeclinesWhileAReplayPlays)
{
    RecordMatch();
    UDemoNetDriver* const Player = PlayMatch();
    ASSERT_NE(Player, nullptr);
    ASSERT_NE(UGameInstance::GetReplayHandler(), nullptr);
    EXPECT_TRUE(UGameInstance::GetReplayHandler()->IsPlayingReplay(ViewerWorld()));
    Viewer->StartRecordingReplay(TEXT("Again"), TEXT("Again"));
    EXPECT_EQ(ViewerWorld()->GetDemoNetDriver(), Player);
    EXPECT_TRUE(Player->IsPlaying());
    EXPECT_FALSE(Store->Exists(TEXT("Again")));
}

// A recording whose frame 50 ends with a state message the client code refuses (a property block claiming more
// properties than the actor has): the file is sound, so it plays, up to that message.
TEST_F(DemoPlayback, AMessageTheClientRefusesStopsTheReplayThereAndASeekPlaysAgain)
{
    RecordMatch();
    TUniquePtr<FReplayReader> Source = OpenReplay(TEXT("Match"));
    ASSERT_TRUE(Source);
    uint32 ScorerId = 0;
    FReplayFrame Frame;
    TArray<FReplayFrame> AllFrames;
    while (Source->ReadNextFrame(Frame))
    {
        for (const DemoFrame::FMessageSummary& Summary : KvDemoTest::SummarizeAll(Frame.Data))
        {
            if (Summary.Kind == static_cast<uint8>(ENetDriverMessage::SpawnActor) &&
                ToUtf8(Summary.ActorName) == ScorerName)
            {
                ScorerId = Summary.NetId;
            }
        }
        AllFrames.Add(Frame);
    }
    ASSERT_NE(ScorerId, 0u);
    ASSERT_EQ(AllFrames.Num(), Frames);
    FNetByteWriter Bad(64);
    Bad.WriteUInt8(static_cast<uint8>(ENetDriverMessage::ActorState));
    Bad.WriteVarUInt32(ScorerId);
    Bad.WriteBool(false);
    const uint8 Block[] = {0x7F};
    Bad.WriteByteArray(Block, 1);
    Bad.WriteVarUInt32(0);
    Bad.WriteBool(false);
    DemoFrame::AppendMessage(AllFrames[49].Data, Bad.GetBytes());

    FString Error;
    TUniquePtr<FReplayWriter> Writer = Store->StartRecording(TEXT("Refused"), Source->GetHeader(), Error);
    ASSERT_TRUE(Writer) << ToUtf8(Error);
    const TArray<double>& Checkpoints = Source->GetCheckpoints();
    int32 NextCheckpoint = 0;
    for (const FReplayFrame& Written : AllFrames)
    {
        ASSERT_TRUE(Writer->WriteFrame(Written.TimeSeconds, Written.Data));
        while (NextCheckpoint < Checkpoints.Num() && Checkpoints[NextCheckpoint] <= Written.TimeSeconds)
        {
            TArray<uint8> Payload;
            ASSERT_TRUE(Source->ReadCheckpoint(NextCheckpoint, Payload));
            ASSERT_TRUE(Writer->WriteCheckpoint(Checkpoints[NextCheckpoint++], Payload));
        }
    }
    ASSERT_TRUE(Writer->Finish(Source->GetTotalTimeSeconds()));
    Writer.Reset();

    MakeViewer();
    ASSERT_TRUE(Viewer->PlayReplay(TEXT("Refused")));
    UDemoNetDriver* const Player = ViewerWorld()->GetDemoNetDriver();
    FLogCapture Log;
    StepViewer(Frames + 10);
    EXPECT_TRUE(Log.Contains(TEXT("Replay Refused stops at")));
    EXPECT_TRUE(Player->IsPlaying());
    EXPECT_NEAR(Player->GetDemoCurrentTimeInSeconds(), TimeOfFrame(50), 1e-4);
    EXPECT_EQ(ViewOf(ViewerWorld()).at(ScorerName).Score, 50);

    ASSERT_TRUE(Seek(TimeOfFrame(20)));
    EXPECT_EQ(ViewOf(ViewerWorld()).at(ScorerName).Score, 20);
    StepViewer(10);
    EXPECT_NEAR(Player->GetDemoCurrentTimeInSeconds(), TimeOfFrame(30), 1e-4);
    EXPECT_EQ(ViewOf(ViewerWorld()).at(ScorerName).Score, 30);
}

// A replay that cannot be played leaves the viewer's world as it was: same world, no replay driver.
class DemoPlaybackRefusal : public DemoPlayback
{
protected:
    void ExpectRefused(const FString& Name, const char* What)
    {
        UWorld* const Before = ViewerWorld();
        ASSERT_NE(Before, nullptr);
        EXPECT_FALSE(Viewer->PlayReplay(Name)) << What;
        EXPECT_EQ(ViewerWorld(), Before) << What;
        EXPECT_EQ(ViewerWorld()->GetDemoNetDriver(), nullptr) << What;
        EXPECT_EQ(ViewerWorld()->GetNetMode(), NM_Standalone) << What;
        EXPECT_FALSE(UGameInstance::GetReplayHandler()->IsPlayingReplay(ViewerWorld())) << What;
    }

    // A replay of the frames given, each at its index's tenth of a second.
    void WriteReplay(const FString& Name, const FString& MapName, const TArray<TArray<uint8>>& FramePayloads)
    {
        FReplayHeader Header = MakeHeader(Name);
        Header.MapName = MapName;
        FString Error;
        TUniquePtr<FReplayWriter> Writer = Store->StartRecording(Name, Header, Error);
        ASSERT_TRUE(Writer) << ToUtf8(Error);
        for (int32 Index = 0; Index < FramePayloads.Num(); ++Index)
        {
            ASSERT_TRUE(Writer->WriteFrame(Index / 10.0, FramePayloads[Index]));
        }
        ASSERT_TRUE(Writer->Finish(FramePayloads.Num() / 10.0));
    }
};

TEST_F(DemoPlaybackRefusal, AMissingOrDamagedReplayIsRefusedWithNothingBegun)
{
    RecordMatch();
    MakeViewer();
    ExpectRefused(TEXT("NoSuchReplay"), "missing");
    ExpectRefused(TEXT(""), "empty name");

    // One byte of a frame flipped: the chunk's checksum no longer holds.
    const FString Path = Store->GetReplayFilePath(TEXT("Match"));
    std::vector<uint8> Bytes = ReadFileBytes(Path);
    ASSERT_GT(Bytes.size(), 400u);
    Bytes[Bytes.size() / 2] ^= 0x5A;
    WriteFileBytes(Store->GetReplayFilePath(TEXT("Flipped")), Bytes);
    ExpectRefused(TEXT("Flipped"), "flipped byte");

    // Not a replay at all.
    WriteFileBytes(Store->GetReplayFilePath(TEXT("Text")), {'h', 'e', 'l', 'l', 'o'});
    ExpectRefused(TEXT("Text"), "not a replay");
}

TEST_F(DemoPlaybackRefusal, FramesASoundFileCannotPlayAreRefusedWithNothingBegun)
{
    CreateMatch(0);
    MakeViewer();
    // A welcome would have the viewer load a map; a length that runs past its frame; an unknown kind.
    const TArray<uint8> Welcome = {2, 1, 'A', 1, 'B'};
    TArray<uint8> WelcomeFrame;
    DemoFrame::AppendMessage(WelcomeFrame, Welcome);
    WriteReplay(TEXT("Welcome"), TEXT("Arena"), {TArray<uint8>(), WelcomeFrame});
    ExpectRefused(TEXT("Welcome"), "welcome message");

    WriteReplay(TEXT("Overrun"), TEXT("Arena"), {TArray<uint8>({5, 3})});
    ExpectRefused(TEXT("Overrun"), "overrunning length");

    TArray<uint8> UnknownFrame;
    DemoFrame::AppendMessage(UnknownFrame, TArray<uint8>({200, 1}));
    WriteReplay(TEXT("Unknown"), TEXT("Arena"), {UnknownFrame});
    ExpectRefused(TEXT("Unknown"), "unknown kind");

    // A sound replay of a map this program does not have.
    WriteReplay(TEXT("Elsewhere"), TEXT("Nowhere"), {TArray<uint8>()});
    ExpectRefused(TEXT("Elsewhere"), "missing map");
    WriteReplay(TEXT("BadMap"), TEXT("../Arena"), {TArray<uint8>()});
    ExpectRefused(TEXT("BadMap"), "map name outside the maps");
}

TEST_F(DemoPlaybackRefusal, AGameInstanceWithoutALocalPlayerPlaysNothing)
{
    RecordMatch();
    Viewer = NewObject<UGameInstance>(GetTransientPackage());
    Viewer->AddToRoot();
    Viewer->InitializeStandalone(FName(TEXT("ReplayViewer")));
    FString Error;
    ASSERT_TRUE(Viewer->LoadMap(TEXT("Arena"), Error)) << ToUtf8(Error);
    UWorld* const Before = ViewerWorld();
    EXPECT_FALSE(Viewer->PlayReplay(TEXT("Match")));
    EXPECT_EQ(ViewerWorld(), Before);
    EXPECT_EQ(ViewerWorld()->GetDemoNetDriver(), nullptr);
}
} // namespace
