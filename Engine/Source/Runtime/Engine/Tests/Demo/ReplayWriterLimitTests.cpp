/*
 * Tests how a recording ends when space runs out, either at the writer's own size limit or on a
 * disk that fills up. The disk is simulated by a platform file that forwards to the native one but
 * limits the bytes each write handle accepts; a test installs it in the global file manager,
 * records until a write is refused, then restores the native one and reads the result. A recording
 * that reaches its limit can still be finished, while one cut off by the disk stays unfinished but
 * playable.
 */
#include "ReplayTestFixture.h"

#include "HAL/PlatformFileManager.h"
#include "Logging/LogCapture.h"

#include <algorithm>
#include <filesystem>

using namespace KvReplayTest;

namespace
{
// The operating system's files, except that every file opened for writing takes only so many bytes, as on a
// disk that fills up: the write that crosses the budget stores what fits and fails.
class FFillingPlatformFile final : public IPlatformFile
{
public:
    explicit FFillingPlatformFile(int64 InBudgetBytes) : BudgetBytes(InBudgetBytes) {}

    const TCHAR* GetName() const override { return TEXT("Filling"); }
    bool FileExists(const TCHAR* Filename) override { return Native().FileExists(Filename); }
    int64 FileSize(const TCHAR* Filename) override { return Native().FileSize(Filename); }
    bool DeleteFile(const TCHAR* Filename) override { return Native().DeleteFile(Filename); }
    bool IsReadOnly(const TCHAR* Filename) override { return Native().IsReadOnly(Filename); }
    bool MoveFile(const TCHAR* To, const TCHAR* From) override { return Native().MoveFile(To, From); }
    bool CopyFile(const TCHAR* To, const TCHAR* From) override { return Native().CopyFile(To, From); }
    IFileHandle* OpenRead(const TCHAR* Filename, bool bAllowWrite) override
    {
        return Native().OpenRead(Filename, bAllowWrite);
    }
    IFileHandle* OpenWrite(const TCHAR* Filename, bool bAppend, bool bAllowRead) override
    {
        IFileHandle* Inner = Native().OpenWrite(Filename, bAppend, bAllowRead);
        // The wrapper takes ownership of the native handle, and each opened file starts with the
        // full budget. A failed open is passed on as null.
        return Inner ? new FFillingHandle(TUniquePtr<IFileHandle>(Inner), BudgetBytes) : nullptr;
    }
    bool DirectoryExists(const TCHAR* Directory) override { return Native().DirectoryExists(Directory); }
    bool CreateDirectory(const TCHAR* Directory) override { return Native().CreateDirectory(Directory); }
    bool DeleteDirectory(const TCHAR* Directory) override { return Native().DeleteDirectory(Directory); }
    bool IterateDirectory(const TCHAR* Directory, FDirectoryVisitor& Visitor) override
    {
        return Native().IterateDirectory(Directory, Visitor);
    }
    bool DeleteDirectoryRecursively(const TCHAR* Directory) override
    {
        return Native().DeleteDirectoryRecursively(Directory);
    }

private:
    class FFillingHandle final : public IFileHandle
    {
    public:
        FFillingHandle(TUniquePtr<IFileHandle> InInner, int64 InBudget) : Inner(std::move(InInner)), Budget(InBudget) {}
        int64 Tell() override { return Inner->Tell(); }
        bool Seek(int64 NewPosition) override { return Inner->Seek(NewPosition); }
        bool SeekFromEnd(int64 Relative) override { return Inner->SeekFromEnd(Relative); }
        bool Read(uint8* Destination, int64 BytesToRead) override { return Inner->Read(Destination, BytesToRead); }
        bool Write(const uint8* Source, int64 BytesToWrite) override
        {
            // With 20 bytes left, a write of 30 stores 20 and returns false; from then on any
            // non-empty write stores nothing and fails.
            const int64 Fits = std::min(BytesToWrite, Budget);
            if (Fits > 0 && !Inner->Write(Source, Fits))
            {
                return false;
            }
            // Charged only after the inner write succeeded. The budget counts bytes written and
            // not file size, so overwriting earlier bytes uses it up too.
            Budget -= Fits;
            return Fits == BytesToWrite;
        }
        bool Flush(const bool bFullFlush) override { return Inner->Flush(bFullFlush); }
        int64 Size() override { return Inner->Size(); }

    private:
        TUniquePtr<IFileHandle> Inner;
        int64 Budget;
    };

    // Asks for the native file explicitly: while this object is installed, the manager's current
    // platform file is this object itself, and forwarding there would never end.
    static IPlatformFile& Native() { return FPlatformFileManager::Get().GetNativePlatformFile(); }

    int64 BudgetBytes;
};

class ReplayWriterLimits : public FReplayTestBase
{
protected:
    void TearDown() override
    {
        // The installed platform file is a local variable of the test, and a failed assertion can
        // leave the test before it is restored. This has to come before the base class deletes the
        // directory through the manager.
        FPlatformFileManager::Get().RestoreNativePlatformFile();
        FReplayTestBase::TearDown();
    }

    // Frames of 100 bytes at 0.1 s steps with a checkpoint every tenth, until the writer refuses one.
    static int32 RecordUntilRefused(FReplayWriter& Writer)
    {
        const TArray<uint8> Data(std::vector<uint8>(100, 7).data(), 100);
        int32 Frames = 0;
        for (; Frames < 10000; ++Frames)
        {
            // The checkpoint is tried only if its frame was accepted. When the checkpoint is the
            // one refused, the loop ends before counting that frame, so the result can be one
            // lower than the writer's own count.
            if (!Writer.WriteFrame(Frames / 10.0, Data) ||
                (Frames % 10 == 0 && !Writer.WriteCheckpoint(Frames / 10.0, Data)))
            {
                break;
            }
        }
        return Frames;
    }
};

TEST_F(ReplayWriterLimits, AFullRecordingStopsAndStillFinishesWithinItsLimit)
{
    // Create is given a path and goes around the store, so the folder is made here.
    std::filesystem::create_directories(ToUtf8(Store->GetFolder()));
    for (const int64 MaxFileBytes : {int64{2000}, int64{5000}, int64{20011}})
    {
        SCOPED_TRACE(MaxFileBytes);
        const FString Path = Store->GetReplayFilePath(TEXT("Limited"));
        FString Error;
        FLogCapture Log;
        TUniquePtr<FReplayWriter> Writer = FReplayWriter::Create(Path, MakeHeader(), Error, MaxFileBytes);
        ASSERT_TRUE(Writer) << ToUtf8(Error);
        const int32 Written = RecordUntilRefused(*Writer);
        EXPECT_TRUE(Writer->HasStopped());
        EXPECT_TRUE(Writer->GetError().Contains(TEXT("size limit"), ESearchCase::CaseSensitive));
        // One warning marks the stop.
        EXPECT_EQ(Log.CountAtVerbosity(ELogVerbosity::Warning), 1);
        const int32 Frames = Writer->GetFrameCount();
        // Greater by one when a checkpoint, not a frame, was refused.
        EXPECT_GE(Frames, Written);
        // An empty frame at a time later than any recorded one is valid input, so only the stop
        // can be the reason to refuse it.
        EXPECT_FALSE(Writer->WriteFrame(10000.0, nullptr, 0));
        // Finishing still has to add the index and trailer without passing the limit, so the
        // writer must stop early enough to leave room for them. The total of 0 is below the last
        // frame's time and gets raised.
        ASSERT_TRUE(Writer->Finish(0.0));
        EXPECT_LE(Writer->GetFileSize(), MaxFileBytes);
        EXPECT_EQ(static_cast<int64>(ReadFileBytes(Path).size()), Writer->GetFileSize());

        TUniquePtr<FReplayReader> Reader = FReplayReader::Open(Path, Error);
        ASSERT_TRUE(Reader) << ToUtf8(Error);
        EXPECT_TRUE(Reader->IsFinished());
        EXPECT_EQ(Reader->GetFrameCount(), Frames);
        EXPECT_EQ(ReadAllFrames(*Reader).Num(), Frames);
    }
}

TEST_F(ReplayWriterLimits, AFullDiskLeavesAPlayablePrefix)
{
    FString Error;
    std::filesystem::create_directories(ToUtf8(Store->GetFolder()));
    for (const int64 Budget : {int64{600}, int64{1234}, int64{4321}})
    {
        SCOPED_TRACE(Budget);
        FFillingPlatformFile Filling(Budget);
        // Installed before recording starts, because the budget applies only to files opened
        // through this object.
        FPlatformFileManager::Get().SetPlatformFile(Filling);
        FLogCapture Log;
        TUniquePtr<FReplayWriter> Writer = Store->StartRecording(TEXT("Disk"), MakeHeader(), Error);
        ASSERT_TRUE(Writer) << ToUtf8(Error);
        RecordUntilRefused(*Writer);
        const int32 Frames = Writer->GetFrameCount();
        EXPECT_TRUE(Writer->HasStopped());
        EXPECT_TRUE(Writer->GetError().Contains(TEXT("Cannot write"), ESearchCase::CaseSensitive))
            << ToUtf8(Writer->GetError());
        // Unlike at the size limit, a failed write cannot be followed by a valid index and
        // trailer.
        EXPECT_FALSE(Writer->Finish(100.0));
        // The writer's file handle came from Filling, so it is released before the native file
        // returns and Filling goes out of scope.
        Writer.Reset();
        FPlatformFileManager::Get().RestoreNativePlatformFile();

        TUniquePtr<FReplayReader> Reader = Store->OpenForPlayback(TEXT("Disk"), Error);
        ASSERT_TRUE(Reader) << ToUtf8(Error);
        EXPECT_FALSE(Reader->IsFinished());
        const TArray<FReplayFrame> Played = ReadAllFrames(*Reader);
        // Every frame the writer took is whole in the file; the one that failed is cut off.
        EXPECT_EQ(Played.Num(), Frames);
        for (int32 Index = 0; Index < Played.Num(); ++Index)
        {
            // Both sides come from the same division, so they are equal to the last bit although
            // tenths have no exact binary form.
            EXPECT_EQ(Played[Index].TimeSeconds, Index / 10.0);
        }
    }
}

TEST_F(ReplayWriterLimits, AHeaderThatCannotBeWrittenLeavesNoFile)
{
    FString Error;
    std::filesystem::create_directories(ToUtf8(Store->GetFolder()));
    // Twenty bytes cannot hold the header, whose friendly name alone is 27 characters long.
    FFillingPlatformFile Filling(20);
    FPlatformFileManager::Get().SetPlatformFile(Filling);
    FLogCapture Log;
    EXPECT_FALSE(Store->StartRecording(TEXT("NoRoom"), MakeHeader(), Error));
    EXPECT_TRUE(Error.Contains(TEXT("Cannot write the header"), ESearchCase::CaseSensitive)) << ToUtf8(Error);
    FPlatformFileManager::Get().RestoreNativePlatformFile();
    // Opening the file had already created it, so a failed header write has to remove it again, or
    // an unreadable replay would be left under the name.
    EXPECT_FALSE(Store->Exists(TEXT("NoRoom")));
}
} // namespace
