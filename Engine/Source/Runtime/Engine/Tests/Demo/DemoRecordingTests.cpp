/*
 * Records matches through the server's game instance and reads the replay files back to check what
 * reached them. A test creates a match, starts a recording, which attaches a demo net driver to
 * the server world, and then steps the harness, where one server frame gives one recorded frame.
 * The recording has to end, by a stop, a restart, the end of the world or the collection of its
 * driver, before the file is expected to read as finished. The later tests turn to trouble:
 * failing writes, recordings that cannot start, and files damaged at random, which must be refused
 * or replay only what was recorded.
 */
#include "DemoMatchFixture.h"
#include "NetDriverTestTypes.h"
#include "ReplayTestFixture.h"

#include "Engine/GameInstance.h"
#include "GameFramework/Actor.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "HAL/PlatformFileManager.h"
#include "Logging/LogCapture.h"
#include "Misc/Paths.h"
#include "Net/Driver/NetDriverState.h"

#include <cmath>
#include <random>

using namespace KvDemoTest;
using namespace KvReplayTest;

namespace
{
// Message summaries carry their kind as a raw byte, so the enum is converted once here and
// compared as uint8 everywhere below.
uint8 KindOf(ENetDriverMessage Kind)
{
    return static_cast<uint8>(Kind);
}

// The last entry of Names is taken as the class's own name. The empty check has to come first,
// because Last() needs at least one element.
bool NamesClass(const FNetObjectRef& Reference, const UClass* Class)
{
    return !Reference.Names.IsEmpty() && Reference.Names.Last() == Class->GetName();
}

// Adds nothing to the shared fixture; it only gives the tests here a suite name of their own.
class DemoRecording : public FDemoMatchTest
{
};

// A match of two clients whose pawns move while an actor changes its score, calls a multicast, and another
// actor comes and goes; the recording is read back frame by frame.
TEST_F(DemoRecording, RecordsTheMatchAsTheSpectatorReceivesItWithCheckpointsAndItsLength)
{
    CreateMatch(2);
    TArray<APawn*> Pawns;
    for (int32 Index = 0; Index < 2; ++Index)
    {
        APlayerController* const Controller = Harness->ServerControllerOf(Index);
        ASSERT_TRUE(Controller && Controller->GetPawn());
        Pawns.Add(Controller->GetPawn());
    }
    // Both pawns exist before the recording starts, while Scorer and Passer are spawned after it.
    // The spawn counts further down therefore cover actors the recorder finds already there as
    // well as ones that appear later.
    ServerInstance()->StartRecordingReplay(TEXT("Match"), TEXT("Friendly"));
    UDemoNetDriver* const Recorder = this->Recorder();
    ASSERT_TRUE(Recorder && Recorder->IsRecording());
    // The world lets go of the driver when the recording stops, yet the test still queries it
    // afterwards. Rooting it keeps garbage collection away until RemoveFromRoot below, which must
    // follow the last use.
    Recorder->AddToRoot();

    ANetTestActor* const Scorer = SpawnServerActor();
    ANetTestActor* const Passer = SpawnServerActor();
    // Owned by the first client: its client calls and owner-only state are not the spectator's.
    Scorer->SetOwner(Harness->ServerControllerOf(0));
    const int32 Frames = 105;
    uint32 PasserId = 0;
    for (int32 Frame = 0; Frame < Frames; ++Frame)
    {
        // The pawns move before the step, so each recorded frame has a new position to send for
        // both of them.
        for (APawn* Pawn : Pawns)
        {
            Pawn->SetActorLocation(Pawn->GetActorLocation() + FVector(10.0f, 0.0f, 0.0f));
        }
        if (Frame % 10 == 0)
        {
            Scorer->Score = Frame;
            Scorer->OwnerSecret = Frame + 1;
        }
        if (Frame == 45)
        {
            // Two calls on the same actor in the same frame: the multicast is for everyone, the
            // client call only for the owner. Just the first may turn up in the recording.
            Scorer->MulticastSequence(7);
            Scorer->ClientNotify(8);
        }
        if (Frame == 60)
        {
            // The id is looked up while the actor still exists; after DestroyActor there would be
            // no live object to ask about.
            PasserId = Recorder->GetNetIdForObject(Passer);
            ServerWorld()->DestroyActor(Passer);
        }
        Harness->Step(1, DeltaSeconds);
    }
    const uint32 ScorerId = Recorder->GetNetIdForObject(Scorer);
    TArray<uint32> PawnIds;
    for (APawn* Pawn : Pawns)
    {
        PawnIds.Add(Recorder->GetNetIdForObject(Pawn));
    }
    const float RecordedSeconds = Recorder->GetDemoCurrentTimeInSeconds();
    EXPECT_NEAR(RecordedSeconds, Frames * DeltaSeconds, 1e-4);
    // While the recording is still running, the total length is simply the time reached so far.
    EXPECT_EQ(Recorder->GetDemoTotalTimeInSeconds(), RecordedSeconds);
    // The clients saw the multicast too: the recorder takes it besides them, not instead.
    ANetTestActor* const ClientScorer = Harness->Client(1).FindReplica<ANetTestActor>(Scorer, Harness->Server());
    // Client 1 is not the owner of Scorer, so it can have the value only through the multicast.
    // Comparing the whole array also shows that the call arrived once and not twice.
    ASSERT_TRUE(ClientScorer);
    EXPECT_EQ(ClientScorer->MulticastValues, TArray<int32>({7}));

    ServerInstance()->StopRecordingReplay();
    EXPECT_FALSE(Recorder->IsRecording());
    // A stopped driver still answers for its length and path, although the world no longer refers
    // to it.
    EXPECT_EQ(Recorder->GetDemoTotalTimeInSeconds(), RecordedSeconds);
    EXPECT_EQ(Recorder->GetDemoPath(), Store->GetReplayFilePath(TEXT("Match")));
    EXPECT_EQ(ServerWorld()->GetDemoNetDriver(), nullptr);
    Recorder->RemoveFromRoot();
    // The message counts below are filtered by these ids, so an actor the recorder never gave one
    // would make them meaningless.
    ASSERT_NE(ScorerId, 0u);
    ASSERT_NE(PasserId, 0u);

    TUniquePtr<FReplayReader> Reader = OpenReplay(TEXT("Match"));
    ASSERT_TRUE(Reader);
    EXPECT_TRUE(Reader->IsFinished());
    EXPECT_NEAR(Reader->GetTotalTimeSeconds(), RecordedSeconds, 1e-4);
    EXPECT_EQ(Reader->GetHeader().MapName, TEXT("Arena"));
    EXPECT_EQ(Reader->GetHeader().FriendlyName, TEXT("Friendly"));
    EXPECT_EQ(Reader->GetHeader().Url, TEXT("Arena?DemoFriendlyName=Friendly"));
    EXPECT_EQ(Reader->GetHeader().CheckpointIntervalSeconds, 1.0);

    // One frame per server frame, at strictly increasing times.
    EXPECT_EQ(Reader->GetFrameCount(), Frames);
    const TArray<FReplayFrame> AllFrames = ReadAllFrames(*Reader);
    ASSERT_EQ(AllFrames.Num(), Frames);
    for (int32 Index = 1; Index < AllFrames.Num(); ++Index)
    {
        // Strictly greater, so two frames sharing one time fail as well as frames out of order.
        EXPECT_GT(AllFrames[Index].TimeSeconds, AllFrames[Index - 1].TimeSeconds) << Index;
    }
    EXPECT_NEAR(AllFrames.Last().TimeSeconds, RecordedSeconds, 1e-4);

    // A checkpoint at each whole second, in the frame that reaches it.
    const TArray<double>& Checkpoints = Reader->GetCheckpoints();
    // The 105 frames cover three whole seconds but not four. Changing Frames or the step length
    // changes this count, and also the checkpoint index read further down.
    ASSERT_EQ(Checkpoints.Num(), 3);
    for (int32 Index = 0; Index < Checkpoints.Num(); ++Index)
    {
        // With a one second interval, checkpoint 1 has to lie at 2.0 or later, but less than one
        // frame after it. A checkpoint is written by the first frame at or past the mark, not at
        // the mark itself.
        EXPECT_GE(Checkpoints[Index], Index + 1.0);
        EXPECT_LT(Checkpoints[Index], Index + 1.0 + DeltaSeconds);
    }

    // The frames have been read through once already, so the reader goes back before the same
    // stream is taken apart into messages.
    Reader->SeekToStart();
    const TArray<FRecordedMessage> Messages = ReadAllMessages(*Reader);
    const uint8 Spawn = KindOf(ENetDriverMessage::SpawnActor);
    const uint8 State = KindOf(ENetDriverMessage::ActorState);
    // Exactly one spawn per actor: later changes must travel as state messages and not by spawning
    // the actor again.
    EXPECT_EQ(CountMessages(Messages, Spawn, ScorerId), 1);
    EXPECT_EQ(CountMessages(Messages, Spawn, PasserId), 1);
    EXPECT_EQ(CountMessages(Messages, KindOf(ENetDriverMessage::DestroyActor), PasserId), 1);
    EXPECT_EQ(CountMessages(Messages, KindOf(ENetDriverMessage::DestroyActor), ScorerId), 0);
    // The score changed eleven times; each change is in the stream.
    EXPECT_GE(CountMessages(Messages, State, ScorerId), 11);
    for (const uint32 PawnId : PawnIds)
    {
        ASSERT_NE(PawnId, 0u);
        EXPECT_EQ(CountMessages(Messages, Spawn, PawnId), 1);
        // The pawns moved every frame; their movement reaches the spectator as it reaches the other client.
        EXPECT_GE(CountMessages(Messages, KindOf(ENetDriverMessage::ActorMovement), PawnId), Frames / 2);
    }
    // Collects the name of every recorded remote call, so that the comparison after the loop
    // catches a missing call, a repeated one and one that should not be there.
    TArray<FString> Calls;
    for (const FRecordedMessage& Message : Messages)
    {
        if (Message.Summary.Kind == KindOf(ENetDriverMessage::RemoteCall))
        {
            Calls.Add(Message.Summary.FunctionName);
            EXPECT_EQ(Message.Summary.Target.NetId, ScorerId);
            // The calls are made at Frame 45, before that pass steps the harness. Counting from
            // zero, that step is the 46th, so its frame ends at 46 steps of time.
            EXPECT_NEAR(Message.TimeSeconds, 46 * DeltaSeconds, 1e-4);
        }
        if (Message.Summary.Kind == Spawn)
        {
            EXPECT_FALSE(NamesClass(Message.Summary.ClassRef, APlayerController::StaticClass()))
                << "a player controller belongs to its owner only";
        }
    }
    // ClientNotify was called in the same frame and is absent here, since it went to the owning
    // client alone.
    EXPECT_EQ(Calls, TArray<FString>({TEXT("MulticastSequence")}));

    // A checkpoint is what a spectator joining then receives: every live actor, spawned and in full.
    TArray<uint8> CheckpointData;
    // Index 2 is the third checkpoint, at the three second mark. Passer was destroyed at Frame 60,
    // well before it, so it must be missing from this data although the stream itself holds its
    // spawn.
    ASSERT_TRUE(Reader->ReadCheckpoint(2, CheckpointData));
    const TArray<DemoFrame::FMessageSummary> Joined = SummarizeAll(CheckpointData);
    TArray<uint32> Spawned;
    TArray<uint32> Stated;
    TArray<uint32> Moved;
    for (const DemoFrame::FMessageSummary& Summary : Joined)
    {
        // One movement message can cover several actors, so its ids are appended as a list and it
        // skips the sorting into spawns and states.
        if (Summary.Kind == KindOf(ENetDriverMessage::ActorMovement))
        {
            Moved.Append(Summary.MovedNetIds);
            continue;
        }
        (Summary.Kind == Spawn ? Spawned : Stated).Add(Summary.NetId);
        // Whatever is not a spawn has just been put into Stated, so this check is what keeps other
        // kinds of message from passing as state.
        EXPECT_TRUE(Summary.Kind == Spawn || Summary.Kind == State) << static_cast<int32>(Summary.Kind);
    }
    EXPECT_TRUE(Spawned.Contains(ScorerId));
    EXPECT_TRUE(Stated.Contains(ScorerId));
    EXPECT_FALSE(Spawned.Contains(PasserId));
    for (const uint32 PawnId : PawnIds)
    {
        EXPECT_TRUE(Spawned.Contains(PawnId));
        EXPECT_TRUE(Moved.Contains(PawnId)) << "where each pawn stands";
    }
    // Equal counts mean that no actor in the checkpoint was spawned without a state or the
    // reverse, including actors this test does not know by id.
    EXPECT_EQ(Spawned.Num(), Stated.Num());
}

// With no clients and no listening server, the recorder is the only receiver. The multicast must
// still run locally and also reach the file.
TEST_F(DemoRecording, AGameRecordedAloneKeepsItsMulticasts)
{
    CreateMatch(0, NM_Standalone);
    ASSERT_EQ(ServerWorld()->GetNetMode(), NM_Standalone);
    ServerInstance()->StartRecordingReplay(TEXT("Alone"), TEXT("Alone"));
    ASSERT_TRUE(Recorder());
    ANetTestActor* const Actor = SpawnServerActor();
    Harness->Step(2);
    Actor->MulticastPing(3);
    EXPECT_EQ(Actor->PingValues, TArray<int32>({3}));
    // Recording changes nothing about the net mode.
    EXPECT_EQ(ServerWorld()->GetNetMode(), NM_Standalone);
    // Stopped before the next flush: the call is still in the file.
    ServerInstance()->StopRecordingReplay();

    TUniquePtr<FReplayReader> Reader = OpenReplay(TEXT("Alone"));
    ASSERT_TRUE(Reader);
    const TArray<FRecordedMessage> Messages = ReadAllMessages(*Reader);
    ASSERT_EQ(CountMessages(Messages, KindOf(ENetDriverMessage::RemoteCall)), 1);
    // Nothing happens between the call and the stop, so the call has to be the last message of the
    // stream.
    EXPECT_EQ(Messages.Last().Summary.FunctionName, TEXT("MulticastPing"));
}

// Names as the game mode builds them, and names that try to leave the folder.
TEST_F(DemoRecording, NamesAreStoredExactlyAsBuiltAndNeverLeaveTheReplayFolder)
{
    CreateMatch(1);
    struct FCase
    {
        const TCHAR* Given;
        const TCHAR* Stored;
    };
    // The map name replaces "%m" in either case, so "%M-%m" becomes "Arena-Arena". Separators,
    // dots and drive letters stay in the name as given; only the path made from it may differ.
    const FCase Cases[] = {
        {TEXT("%m_2024-03-05T21:07:09.045Z"), TEXT("Arena_2024-03-05T21:07:09.045Z")},
        {TEXT("%M-%m"), TEXT("Arena-Arena")},
        {TEXT("../../escape"), TEXT("../../escape")},
        {TEXT("..\\..\\escape"), TEXT("..\\..\\escape")},
        {TEXT("C:\\Windows\\x"), TEXT("C:\\Windows\\x")},
        {TEXT("/etc/passwd"), TEXT("/etc/passwd")},
        {TEXT(".."), TEXT("..")},
        {TEXT("a/./../b:c"), TEXT("a/./../b:c")},
    };
    TArray<FString> Expected;
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(ToUtf8(Case.Given));
        ServerInstance()->StartRecordingReplay(Case.Given, Case.Given, {TEXT("Extra=1")});
        UDemoNetDriver* const Recorder = this->Recorder();
        ASSERT_TRUE(Recorder && Recorder->IsRecording());
        EXPECT_EQ(Recorder->GetDemoName(), Case.Stored);
        // The URL takes the friendly name unexpanded, and the extra option follows it after
        // another question mark.
        EXPECT_EQ(Recorder->GetDemoURLString(),
                  FString(TEXT("Arena?DemoFriendlyName=")) + Case.Given + TEXT("?Extra=1"));
        const FString Path = Recorder->GetDemoPath();
        EXPECT_TRUE(Path.StartsWith(Store->GetFolder(), ESearchCase::CaseSensitive)) << ToUtf8(Path);
        // The folder string ends in a slash, so once it is cut off no further slash may remain. A
        // name such as "a/./../b:c" must end up as one file directly in the folder, not as a path
        // below it.
        EXPECT_FALSE(Path.RightChop(Store->GetFolder().Len()).Contains(TEXT("/"))) << ToUtf8(Path);
        Harness->Step(2);
        ServerInstance()->StopRecordingReplay();
        Expected.Add(Case.Stored);

        TUniquePtr<FReplayReader> Reader = OpenReplay(Case.Stored);
        ASSERT_TRUE(Reader);
        EXPECT_EQ(Reader->GetHeader().ReplayName, Case.Stored);
        // The friendly name keeps what it was given, "%m" included.
        EXPECT_EQ(Reader->GetHeader().FriendlyName, Case.Given);
    }
    // The comparison depends on order, so the expected names are sorted to match the listing. It
    // also shows that the listing gives back the names as stored, not the form used for the files.
    Expected.Sort();
    EXPECT_EQ(Store->ListReplays(), Expected);
    // The Saved folder holds the replay folder and nothing a name could have made beside it.
    TArray<FString> Outside;
    IPlatformFile& Files = FPlatformFileManager::Get().GetPlatformFile();
    // LeftChop removes the trailing slash; with it, GetPath would return the replay folder itself
    // instead of its parent.
    Files.FindFiles(Outside, *FPaths::GetPath(Store->GetFolder().LeftChop(1)));
    EXPECT_TRUE(Outside.IsEmpty());
    EXPECT_FALSE(Files.FileExists(TEXT("/etc/passwd.kvreplay")));
}

TEST_F(DemoRecording, StoppingRestartingAndTearingDownFinishTheFile)
{
    CreateMatch(1);
    ServerInstance()->StartRecordingReplay(TEXT("First"), TEXT("First"));
    Harness->Step(10);
    // A new recording ends the one that runs.
    ServerInstance()->StartRecordingReplay(TEXT("Second"), TEXT("Second"));
    Harness->Step(20);
    ServerInstance()->StopRecordingReplay();
    // Stopping with nothing recording does nothing.
    ServerInstance()->StopRecordingReplay();
    ServerInstance()->StartRecordingReplay(TEXT("Third"), TEXT("Third"));
    Harness->Step(15);
    // The world's end (an orderly shutdown ends every world) finishes the last one.
    ServerInstance()->DestroyCurrentWorld();

    // Frame counts start anew with each recording: the second has 20 frames, not 30, although the
    // first ended only when the second began.
    const struct
    {
        const TCHAR* Name;
        int32 Frames;
    } Cases[] = {{TEXT("First"), 10}, {TEXT("Second"), 20}, {TEXT("Third"), 15}};
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(ToUtf8(Case.Name));
        TUniquePtr<FReplayReader> Reader = OpenReplay(Case.Name);
        ASSERT_TRUE(Reader);
        EXPECT_TRUE(Reader->IsFinished());
        EXPECT_EQ(Reader->GetFrameCount(), Case.Frames);
        EXPECT_NEAR(Reader->GetTotalTimeSeconds(), Case.Frames * DeltaSeconds, 1e-4);
    }
}

TEST_F(DemoRecording, ARecorderLetGoWhileRecordingFinishesItsFile)
{
    CreateMatch(1);
    ServerInstance()->StartRecordingReplay(TEXT("LetGo"), TEXT("LetGo"));
    // A weak pointer watches the driver without keeping it alive, which lets the test confirm
    // below that the collection really destroyed it.
    TWeakObjectPtr<UDemoNetDriver> Recorder = this->Recorder();
    ASSERT_TRUE(Recorder.IsValid());
    Harness->Step(12);
    // Nothing holds the driver any more: the collection destroys it with its recording still running.
    ServerWorld()->DemoNetDriver = nullptr;
    CollectGarbage();
    ASSERT_FALSE(Recorder.IsValid());

    TUniquePtr<FReplayReader> Reader = OpenReplay(TEXT("LetGo"));
    ASSERT_TRUE(Reader);
    EXPECT_TRUE(Reader->IsFinished());
    EXPECT_EQ(Reader->GetFrameCount(), 12);
    EXPECT_NEAR(Reader->GetTotalTimeSeconds(), 12 * DeltaSeconds, 1e-4);
}

// Passes everything through to the real file system, except that writes to replay files fail once told to.
class FFailingReplayFiles final : public IPlatformFile
{
public:
    // Holds the wrapped file system by reference, so that one has to outlive this object.
    explicit FFailingReplayFiles(IPlatformFile& InInner) : Inner(InInner) {}

    // Wraps an open file and takes ownership of the inner handle, so deleting the wrapper releases
    // the real one too.
    class FHandle final : public IFileHandle
    {
    public:
        FHandle(IFileHandle* InInner, const bool& bInFail) : Handle(InInner), bFail(bInFail) {}
        int64 Tell() override { return Handle->Tell(); }
        bool Seek(int64 Position) override { return Handle->Seek(Position); }
        bool SeekFromEnd(int64 Position) override { return Handle->SeekFromEnd(Position); }
        bool Read(uint8* Destination, int64 Bytes) override { return Handle->Read(Destination, Bytes); }
        // The flag is tested first, so a failing write never reaches the real file and leaves
        // there whatever was written before.
        bool Write(const uint8* Source, int64 Bytes) override { return !bFail && Handle->Write(Source, Bytes); }
        bool Flush(const bool bFullFlush) override { return !bFail && Handle->Flush(bFullFlush); }
        int64 Size() override { return Handle->Size(); }

    private:
        TUniquePtr<IFileHandle> Handle;
        // A reference to the file system's flag, not a copy: switching it there also affects
        // handles that are already open, which is how a recording can be made to fail midway. The
        // file system must therefore outlive its handles.
        const bool& bFail;
    };

    const TCHAR* GetName() const override { return TEXT("FailingReplayFiles"); }
    bool FileExists(const TCHAR* Name) override { return Inner.FileExists(Name); }
    int64 FileSize(const TCHAR* Name) override { return Inner.FileSize(Name); }
    bool DeleteFile(const TCHAR* Name) override { return Inner.DeleteFile(Name); }
    bool IsReadOnly(const TCHAR* Name) override { return Inner.IsReadOnly(Name); }
    bool MoveFile(const TCHAR* To, const TCHAR* From) override { return Inner.MoveFile(To, From); }
    bool CopyFile(const TCHAR* To, const TCHAR* From) override { return Inner.CopyFile(To, From); }
    IFileHandle* OpenRead(const TCHAR* Name, bool bAllowWrite) override { return Inner.OpenRead(Name, bAllowWrite); }
    IFileHandle* OpenWrite(const TCHAR* Name, bool bAppend, bool bAllowRead) override
    {
        IFileHandle* const Handle = Inner.OpenWrite(Name, bAppend, bAllowRead);
        // A failed open is passed on as null, and files other than replays get their plain handle,
        // so only replay writes can be made to fail.
        if (!Handle || !FString(Name).EndsWith(TEXT(".kvreplay")))
        {
            return Handle;
        }
        return new FHandle(Handle, bFail);
    }
    bool DirectoryExists(const TCHAR* Name) override { return Inner.DirectoryExists(Name); }
    bool CreateDirectory(const TCHAR* Name) override { return Inner.CreateDirectory(Name); }
    bool DeleteDirectory(const TCHAR* Name) override { return Inner.DeleteDirectory(Name); }
    bool IterateDirectory(const TCHAR* Name, FDirectoryVisitor& Visitor) override
    {
        return Inner.IterateDirectory(Name, Visitor);
    }
    bool DeleteDirectoryRecursively(const TCHAR* Name) override { return Inner.DeleteDirectoryRecursively(Name); }

    bool bFail = false;

private:
    IPlatformFile& Inner;
};

TEST_F(DemoRecording, AWriteFailureStopsOnlyTheRecording)
{
    CreateMatch(1);
    FFailingReplayFiles Files(FPlatformFileManager::Get().GetPlatformFile());
    // Has to be in place before the recording starts, because only files opened through it get a
    // handle that can fail.
    FPlatformFileManager::Get().SetPlatformFile(Files);
    ServerInstance()->StartRecordingReplay(TEXT("Broken"), TEXT("Broken"));
    UDemoNetDriver* const Recorder = this->Recorder();
    ASSERT_TRUE(Recorder && Recorder->IsRecording());
    ANetTestActor* const Actor = SpawnServerActor();
    Harness->Step(5);

    FLogCapture Log;
    // The replay file is already open and has had five good frames; from here its writes and
    // flushes report failure.
    Files.bFail = true;
    Harness->Step(5);
    Files.bFail = false;
    EXPECT_FALSE(Recorder->IsRecording());
    EXPECT_TRUE(Recorder->GetDemoPath().IsEmpty());
    // Five frames run with writes failing, yet one error is logged: the first failure ends the
    // recording, and later frames do not try again.
    EXPECT_EQ(Log.CountAtVerbosity(ELogVerbosity::Error), 1);
    EXPECT_TRUE(Log.Contains(TEXT("Cannot write to"), FName(TEXT("LogDemo"))));

    // The match goes on: the clients still get what changes.
    Actor->Score = 42;
    ANetTestActor* const Replica = Harness->Client(0).FindReplica<ANetTestActor>(Actor, Harness->Server());
    ASSERT_TRUE(Replica);
    EXPECT_TRUE(Harness->WaitUntil([Replica] { return Replica->Score == 42; }, 30));
    // Files is a local of this test, so the manager must stop using it before the test returns.
    FPlatformFileManager::Get().SetPlatformFile(FPlatformFileManager::Get().GetNativePlatformFile());
    // A new recording works again.
    ServerInstance()->StartRecordingReplay(TEXT("After"), TEXT("After"));
    Harness->Step(3);
    ServerInstance()->StopRecordingReplay();
    TUniquePtr<FReplayReader> Reader = OpenReplay(TEXT("After"));
    ASSERT_TRUE(Reader);
    EXPECT_TRUE(Reader->IsFinished());
}

TEST_F(DemoRecording, ARecordingThatCannotBeMadeRecordsNothingAndTheMatchGoesOn)
{
    CreateMatch(1);
    // Logged is the start of the message expected for the case; bFolderIsAFile asks for a plain
    // file to be put where the replay folder belongs.
    struct FCase
    {
        FString Name;
        FString FriendlyName;
        bool bFolderIsAFile;
        const TCHAR* Logged;
    };
    const FCase Cases[] = {
        {TEXT("Nowhere"), TEXT("Nowhere"), true, TEXT("Replay Nowhere not recorded: Cannot create the replay folder")},
        {TEXT("Long"), FString::ChrN(5000, TEXT('x')), false, TEXT("Replay Long not recorded: Cannot record")},
        {TEXT(""), TEXT("Empty"), false, TEXT("Replay  not recorded:")},
    };
    IPlatformFile& Files = FPlatformFileManager::Get().GetPlatformFile();
    // Without its trailing slash the folder's path can also name a file, which the first case
    // needs.
    const FString Folder = Store->GetFolder().LeftChop(1);
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(ToUtf8(Case.Logged));
        if (Case.bFolderIsAFile)
        {
            // A file where the folder should be: nothing can be recorded there.
            Files.CreateDirectoryTree(*FPaths::GetPath(Folder));
            WriteFileBytes(Folder, {1, 2, 3});
        }
        FLogCapture Log;
        ServerInstance()->StartRecordingReplay(Case.Name, Case.FriendlyName);
        // A recording that fails to start must leave no driver attached to the world.
        EXPECT_EQ(Recorder(), nullptr);
        EXPECT_TRUE(Log.Contains(Case.Logged)) << ToUtf8(Log.GetLines().IsEmpty() ? FString() : Log.GetLines()[0].Text);
        Harness->Step(5);
        EXPECT_TRUE(Harness->Client(0).GetPlayerController() != nullptr);
        // Takes the blocking file away again; otherwise the later cases would fail because of the
        // folder and not for their own reason.
        Files.DeleteFile(*Folder);
    }
    EXPECT_TRUE(Store->ListReplays().IsEmpty());
}

// Random damage to a recorded match: every file is refused or plays exactly a leading part of the match.
TEST_F(DemoRecording, DamagedRecordingsOfAMatchAreRefusedOrPlayOnlyWhatWasRecorded)
{
    // Set on the class default, so it has to happen before the recorder is created. The short
    // interval puts several checkpoints into 30 frames, which lets the damage hit them as well as
    // ordinary frames.
    GetMutableDefault<UDemoNetDriver>()->CheckpointIntervalSeconds = 0.25f;
    CreateMatch(2);
    ServerInstance()->StartRecordingReplay(TEXT("Damaged"), TEXT("Damaged"));
    ANetTestActor* const Actor = SpawnServerActor();
    for (int32 Frame = 0; Frame < 30; ++Frame)
    {
        Actor->Score = Frame;
        if (Frame % 7 == 0)
        {
            Actor->MulticastSequence(Frame);
        }
        Harness->Step(1);
    }
    ServerInstance()->StopRecordingReplay();
    TUniquePtr<FReplayReader> Original = OpenReplay(TEXT("Damaged"));
    ASSERT_TRUE(Original);
    const std::vector<uint8> Recorded = ReadFileBytes(Original->GetFilePath());
    const TArray<FReplayFrame> Expected = ReadAllFrames(*Original);
    ASSERT_EQ(Expected.Num(), 30);

    FLogCapture QuietLog;
    // A fixed seed makes every run produce the same damage, so the iteration named in a failure
    // can be reproduced. Adding or removing a draw shifts everything after it.
    std::mt19937 Random(20240305u);
    int32 Accepted = 0;
    for (int32 Iteration = 0; Iteration < 1500; ++Iteration)
    {
        std::vector<uint8> Bytes = Recorded;
        const size_t At = Random() % Bytes.size();
        switch (Iteration % 3)
        {
        case 0:
            // Cuts the file to between zero and size minus one bytes, as if writing had broken
            // off.
            Bytes.resize(At);
            break;
        case 1:
            Bytes[At] ^= static_cast<uint8>(1u << (Random() % 8));
            break;
        default:
            // The limit is drawn anew on each pass. Byte At is always overwritten, and the run
            // goes on only while a fresh draw from 0 to 15 is at least the distance covered, so it
            // is at most 16 bytes long.
            for (size_t Offset = At; Offset < std::min(Bytes.size(), At + 1 + Random() % 16); ++Offset)
            {
                Bytes[Offset] = static_cast<uint8>(Random());
            }
            break;
        }
        // Random bytes may happen to equal the ones they replace. An unchanged file says nothing
        // about damage, so it is left out.
        if (Bytes == Recorded)
        {
            continue;
        }
        SCOPED_TRACE(testing::Message() << "iteration " << Iteration << " at " << At);
        FString Error;
        TUniquePtr<FReplayReader> Reader = FReplayReader::FromBytes(ToArray(Bytes), TEXT("match.kvreplay"), Error);
        if (!Reader)
        {
            EXPECT_FALSE(Error.IsEmpty());
            continue;
        }
        ++Accepted;
        const TArray<FReplayFrame> Frames = ReadAllFrames(*Reader);
        ASSERT_LE(Frames.Num(), Expected.Num());
        for (int32 Index = 0; Index < Frames.Num(); ++Index)
        {
            // Compared without tolerance, since both times come from the same recorded bytes.
            // Matching index by index from zero is what makes the result a leading part of the
            // match, with no frame altered, skipped or reordered.
            ASSERT_EQ(Frames[Index].TimeSeconds, Expected[Index].TimeSeconds);
            ASSERT_EQ(Frames[Index].Data, Expected[Index].Data);
        }
    }
    // Guards the loop itself: if every damaged file were refused, the frame comparison above would
    // never have run.
    EXPECT_GT(Accepted, 0);

    // The frame layout itself, damaged behind the file's checksums, is refused message by message.
    for (int32 Iteration = 0; Iteration < 2000; ++Iteration)
    {
        TArray<uint8> Payload = Expected[static_cast<int32>(Random() % Expected.Num())].Data;
        if (Payload.IsEmpty())
        {
            continue;
        }
        // The new byte may equal the old one or still form a valid message, so success is allowed;
        // only a refusal has to come with an error text.
        Payload[static_cast<int32>(Random() % Payload.Num())] = static_cast<uint8>(Random());
        TArray<TArray<uint8>> Messages;
        FString Error;
        if (!DemoFrame::SplitMessages(Payload, Messages, Error))
        {
            EXPECT_FALSE(Error.IsEmpty());
        }
        // Runs after a failed split too, over whatever messages were separated before the error.
        for (const TArray<uint8>& Message : Messages)
        {
            DemoFrame::FMessageSummary Summary;
            // The result is deliberately left unchecked: damaged bytes may or may not make a valid
            // summary, and the call only has to return.
            DemoFrame::Summarize(Message, Summary, Error);
        }
    }
}
} // namespace
