#include "GenericPlatform/GenericPlatformFile.h"
#include "Misc/FileHelper.h"
#include "Templates/UniquePtr.h"

#include "PlatformTestHelpers.h"

#include <algorithm>
#include <filesystem>
#include <vector>

using KvPlatformTest::ToUtf8;

namespace
{
// The size comes from the string, so embedded NULs are written and no terminator is added. The
// result of Write is passed on, for callers to expect either success or refusal.
bool WriteText(IFileHandle& Handle, const std::string& Text)
{
    return Handle.Write(reinterpret_cast<const uint8*>(Text.data()), static_cast<int64>(Text.size()));
}
} // namespace

class FPlatformFileTest : public FPlatformTestBase
{
};

TEST_F(FPlatformFileTest, OpenWriteCreatesTheFile)
{
    // OpenWrite returns a raw pointer that the caller owns, or null on failure; the unique pointer
    // closes the file when it is reset or leaves scope.
    TUniquePtr<IFileHandle> Handle(PlatformFile().OpenWrite(*InRoot("new.log")));
    ASSERT_TRUE(Handle);
    EXPECT_TRUE(WriteText(*Handle, "first"));
    // The handle must go before the check, because ReadFile opens the file separately and sees
    // only bytes that have left the handle's buffer.
    Handle.Reset();
    EXPECT_EQ(ReadFile("new.log"), "first");
}

TEST_F(FPlatformFileTest, OpenWriteTruncatesOrAppends)
{
    WriteFile("old.log", "old content");
    TUniquePtr<IFileHandle> Truncating(PlatformFile().OpenWrite(*InRoot("old.log")));
    ASSERT_TRUE(Truncating);
    // A size of 0 before any write shows that the old content is dropped by the open itself.
    EXPECT_EQ(Truncating->Size(), 0);
    Truncating.Reset();
    EXPECT_EQ(ReadFile("old.log"), "");

    WriteFile("old.log", "old ");
    TUniquePtr<IFileHandle> Appending(PlatformFile().OpenWrite(*InRoot("old.log"), true));
    ASSERT_TRUE(Appending);
    // The position in append mode counts from the start of the file, so it begins at 4, the length
    // of "old ", and not at 0.
    EXPECT_EQ(Appending->Tell(), 4);
    EXPECT_TRUE(WriteText(*Appending, "new"));
    Appending.Reset();
    EXPECT_EQ(ReadFile("old.log"), "old new");
}

// One path that OpenWrite must refuse. Name becomes the suffix of the generated test's name, so it
// may hold only letters, digits and underscores; Relative is added to the temporary root.
struct FOpenFailureCase
{
    const char* Name;
    const char* Relative;
};

class FOpenWriteFailureTest : public FPlatformFileTest, public ::testing::WithParamInterface<FOpenFailureCase>
{
};

TEST_P(FOpenWriteFailureTest, ReturnsNullAndCreatesNothing)
{
    // Made for each case, including those that never open it, so the final check can hold for all
    // of them.
    PlatformFile().CreateDirectory(*InRoot("folder"));
    const FString Path = InRoot(GetParam().Relative);
    EXPECT_EQ(PlatformFile().OpenWrite(*Path), nullptr);
    // OpenWrite must not create parent folders on its way to failing; SaveStringToFile, tested
    // further down, does create them.
    EXPECT_FALSE(PlatformFile().DirectoryExists(*InRoot("missing")));
    EXPECT_TRUE(PlatformFile().DirectoryExists(*InRoot("folder")));
}

// The empty path in the last case resolves to the temporary root itself, with its trailing slash.
// The lambda replaces the numeric suffix, so a failure reads as ".../MissingFolder" and not
// ".../0".
INSTANTIATE_TEST_SUITE_P(Open, FOpenWriteFailureTest,
                         ::testing::Values(FOpenFailureCase{"MissingFolder", "missing/file.log"},
                                           FOpenFailureCase{"MissingNestedFolder", "missing/deeper/file.log"},
                                           FOpenFailureCase{"Directory", "folder"},
                                           FOpenFailureCase{"DirectoryWithSlash", "folder/"},
                                           FOpenFailureCase{"SavedDirectoryItself", ""}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(FPlatformFileTest, OpenWriteRefusesBadNames)
{
    EXPECT_EQ(PlatformFile().OpenWrite(nullptr), nullptr);
    EXPECT_EQ(PlatformFile().OpenWrite(TEXT("")), nullptr);
    // 0xD800 is the first half of a surrogate pair with no second half, so it has no valid UTF-8
    // form. A path holding it is refused outright, whereas file content with the same flaw is
    // saved with a question mark in its place.
    const FString Unpaired = Root + FString(std::u16string_view(u"bad\xD800name"));
    EXPECT_EQ(PlatformFile().OpenWrite(*Unpaired), nullptr);
}

TEST_F(FPlatformFileTest, SecondWriterIsRefusedAndTheFileKept)
{
    TUniquePtr<IFileHandle> First(PlatformFile().OpenWrite(*InRoot("shared.log")));
    ASSERT_TRUE(First);
    EXPECT_TRUE(WriteText(*First, "kept"));
    // Moves "kept" into the file while the first handle stays open, so the read after the refused
    // open has something to find.
    EXPECT_TRUE(First->Flush());
    // This open asks for truncation, so the refusal has to come before the file is cut; otherwise
    // the content would be lost although null came back.
    EXPECT_EQ(PlatformFile().OpenWrite(*InRoot("shared.log")), nullptr);
    EXPECT_EQ(ReadFile("shared.log"), "kept");
    First.Reset();
    // The refusal lasts only as long as the first handle: once that is destroyed, the same path
    // opens again.
    TUniquePtr<IFileHandle> Again(PlatformFile().OpenWrite(*InRoot("shared.log")));
    EXPECT_TRUE(Again);
}

TEST_F(FPlatformFileTest, AccessDeniedGivesNull)
{
    if (::geteuid() == 0)
    {
        GTEST_SKIP() << "permissions do not bind the superuser";
    }
    PlatformFile().CreateDirectory(*InRoot("locked"));
    // Read and execute without write lets the folder be entered but allows no new entry, so the
    // open fails on permission and not on a missing path.
    std::filesystem::permissions(InRootUtf8("locked"),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    EXPECT_EQ(PlatformFile().OpenWrite(*InRoot("locked/file.log")), nullptr);
    // Puts the owner's full access back before TearDown's recursive delete walks the tree.
    std::filesystem::permissions(InRootUtf8("locked"), std::filesystem::perms::owner_all);
}

TEST_F(FPlatformFileTest, ManySmallWritesCostFewSystemCalls)
{
    const int64 Before = KvPlatformTest::WriteSyscallCount();
    if (Before < 0)
    {
        GTEST_SKIP() << "/proc/self/io is not readable here";
    }
    constexpr int32 WriteCount = 10000;
    const std::string Record = "kill;p1;p2;\r\n";
    {
        // The inner scope closes the handle before the second count is taken, so the write that
        // empties the buffer is counted too.
        TUniquePtr<IFileHandle> Handle(PlatformFile().OpenWrite(*InRoot("records.log")));
        ASSERT_TRUE(Handle);
        for (int32 Index = 0; Index < WriteCount; ++Index)
        {
            ASSERT_TRUE(WriteText(*Handle, Record));
        }
    }
    const int64 Calls = KvPlatformTest::WriteSyscallCount() - Before;
    // The limit is 10000 / 100 = 100 calls. With 13-byte records that is 130000 bytes in all, so a
    // call must carry more than 1300 bytes on average, which one call per record could never
    // reach.
    EXPECT_LT(Calls, WriteCount / 100);
    std::string Expected;
    for (int32 Index = 0; Index < WriteCount; ++Index)
    {
        Expected += Record;
    }
    EXPECT_EQ(ReadFile("records.log"), Expected);
}

TEST_F(FPlatformFileTest, MixedSmallAndLargeWritesKeepTheirOrder)
{
    std::string Expected;
    {
        TUniquePtr<IFileHandle> Handle(PlatformFile().OpenWrite(*InRoot("mixed.bin")));
        ASSERT_TRUE(Handle);
        // The sizes lie below, just under, exactly at and well above 64 KiB, with tiny chunks
        // between, so small pieces are waiting when a large one arrives. Each chunk has its own
        // letter, which makes a swapped or lost piece visible in the final comparison.
        const std::string Sizes[] = {std::string(10, 'a'),        std::string(200 * 1024, 'B'),
                                     std::string(3, 'c'),         std::string(64 * 1024 - 1, 'D'),
                                     std::string(64 * 1024, 'E'), std::string(1, 'f')};
        for (const std::string& Chunk : Sizes)
        {
            ASSERT_TRUE(WriteText(*Handle, Chunk));
            Expected += Chunk;
            // No flush happens in the loop, so position and size must include bytes still in the
            // buffer. The totals run 10, 204810, 204813, 270348, 335884, 335885.
            EXPECT_EQ(Handle->Tell(), static_cast<int64>(Expected.size()));
            EXPECT_EQ(Handle->Size(), static_cast<int64>(Expected.size()));
        }
    }
    EXPECT_EQ(ReadFile("mixed.bin"), Expected);
}

TEST_F(FPlatformFileTest, FlushPutsBufferedBytesOnDisk)
{
    TUniquePtr<IFileHandle> Handle(PlatformFile().OpenWrite(*InRoot("flush.log")));
    ASSERT_TRUE(Handle);
    ASSERT_TRUE(WriteText(*Handle, "buffered"));
    EXPECT_TRUE(Handle->Flush());
    // The handle is still open here, so only the Flush can have made the bytes visible to a second
    // reader.
    EXPECT_EQ(ReadFile("flush.log"), "buffered");
}

TEST_F(FPlatformFileTest, WriteRejectsBadArguments)
{
    TUniquePtr<IFileHandle> Handle(PlatformFile().OpenWrite(*InRoot("args.log")));
    ASSERT_TRUE(Handle);
    const uint8 Byte = 'x';
    EXPECT_FALSE(Handle->Write(&Byte, -1));
    EXPECT_FALSE(Handle->Write(nullptr, 4));
    // Null is acceptable when there is nothing to write; it is refused above only because 4 bytes
    // were asked for.
    EXPECT_TRUE(Handle->Write(nullptr, 0));
    // Rejected arguments do not spoil the handle, unlike a failed write to the device, which the
    // next test shows to be lasting.
    EXPECT_TRUE(Handle->Write(&Byte, 1));
    Handle.Reset();
    EXPECT_EQ(ReadFile("args.log"), "x");
}

TEST_F(FPlatformFileTest, WriteErrorIsReportedAndSticks)
{
    if (!std::filesystem::exists("/dev/full"))
    {
        GTEST_SKIP() << "no /dev/full";
    }
    // /dev/full opens normally but fails each write with "no space left", which gives a real
    // device error without filling a disk.
    TUniquePtr<IFileHandle> Small(PlatformFile().OpenWrite(TEXT("/dev/full")));
    ASSERT_TRUE(Small);
    // This succeeds because the bytes only reach the buffer; the error first shows when Flush
    // passes them to the device.
    EXPECT_TRUE(WriteText(*Small, "held in the buffer"));
    EXPECT_FALSE(Small->Flush());
    // The text is short enough to be buffered like the first one, so its refusal shows that the
    // handle remembers the earlier error.
    EXPECT_FALSE(WriteText(*Small, "more"));
    Small.Reset();

    TUniquePtr<IFileHandle> Large(PlatformFile().OpenWrite(TEXT("/dev/full")));
    ASSERT_TRUE(Large);
    // 128 KiB is too much to be held back, so here the error comes out of Write itself, with no
    // Flush needed.
    EXPECT_FALSE(WriteText(*Large, std::string(128 * 1024, 'x')));
    EXPECT_FALSE(WriteText(*Large, "x"));
}

TEST_F(FPlatformFileTest, ReadHandleReadsSeeksAndStopsAtTheEnd)
{
    WriteFile("data.bin", "0123456789");
    TUniquePtr<IFileHandle> Handle(PlatformFile().OpenRead(*InRoot("data.bin")));
    ASSERT_TRUE(Handle);
    EXPECT_EQ(Handle->Size(), 10);
    uint8 Buffer[8] = {};
    ASSERT_TRUE(Handle->Read(Buffer, 4));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(Buffer), 4), "0123");
    EXPECT_EQ(Handle->Tell(), 4);
    ASSERT_TRUE(Handle->Seek(8));
    // Only 2 of the 10 bytes remain after position 8, and a request for 4 fails as a whole instead
    // of reporting a short read.
    EXPECT_FALSE(Handle->Read(Buffer, 4));
    // Offsets from the end are negative or zero: -3 leads to position 7, where "789" begins.
    // Positions before the start or beyond the end are refused below.
    ASSERT_TRUE(Handle->SeekFromEnd(-3));
    ASSERT_TRUE(Handle->Read(Buffer, 3));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(Buffer), 3), "789");
    EXPECT_FALSE(Handle->Seek(-1));
    EXPECT_FALSE(Handle->SeekFromEnd(1));
    EXPECT_FALSE(Handle->Read(Buffer, -1));
    // A handle from OpenRead refuses writing even with valid arguments.
    EXPECT_FALSE(Handle->Write(Buffer, 1));
}

TEST_F(FPlatformFileTest, OpenReadRefusesDirectoriesAndMissingFiles)
{
    // POSIX lets a folder be opened read-only, so null here cannot be left to the system's open
    // call alone.
    EXPECT_EQ(PlatformFile().OpenRead(*Root), nullptr);
    EXPECT_EQ(PlatformFile().OpenRead(*InRoot("missing.bin")), nullptr);
    EXPECT_EQ(PlatformFile().OpenRead(nullptr), nullptr);
}

TEST_F(FPlatformFileTest, FileAndFolderOperations)
{
    IPlatformFile& File = PlatformFile();
    EXPECT_TRUE(File.CreateDirectoryTree(*InRoot("a/b/c/")));
    EXPECT_TRUE(File.DirectoryExists(*InRoot("a/b/c")));
    // A folder that already exists counts as success.
    EXPECT_TRUE(File.CreateDirectory(*InRoot("a/b/c")));
    // CreateDirectory makes a single level, so it fails while "x" is absent; CreateDirectoryTree
    // is the call that fills in parents.
    EXPECT_FALSE(File.CreateDirectory(*InRoot("x/y")));

    WriteFile("a/one.ini", "12345");
    EXPECT_TRUE(File.FileExists(*InRoot("a/one.ini")));
    EXPECT_EQ(File.FileSize(*InRoot("a/one.ini")), 5);
    // -1 stands for "no file size" both for a folder and for a missing path, which keeps it
    // distinct from the 0 of an empty file.
    EXPECT_EQ(File.FileSize(*InRoot("a")), -1);
    EXPECT_EQ(File.FileSize(*InRoot("none")), -1);
    EXPECT_FALSE(File.IsReadOnly(*InRoot("a/one.ini")));

    // The destination comes first and the source second, here and in MoveFile; swapping them would
    // name a file that does not exist yet as the source.
    EXPECT_TRUE(File.CopyFile(*InRoot("a/two.ini"), *InRoot("a/one.ini")));
    EXPECT_EQ(ReadFile("a/two.ini"), "12345");
    EXPECT_TRUE(File.MoveFile(*InRoot("a/b/three.txt"), *InRoot("a/two.ini")));
    EXPECT_FALSE(File.FileExists(*InRoot("a/two.ini")));
    EXPECT_EQ(ReadFile("a/b/three.txt"), "12345");

    EXPECT_FALSE(File.DeleteFile(*InRoot("a/b")));
    EXPECT_TRUE(File.DeleteFile(*InRoot("a/b/three.txt")));
    EXPECT_FALSE(File.DeleteFile(*InRoot("a/b/three.txt")));
    // The plain delete takes only an empty folder, and "a" still holds one.ini and "b".
    EXPECT_FALSE(File.DeleteDirectory(*InRoot("a")));
    EXPECT_TRUE(File.DeleteDirectoryRecursively(*InRoot("a")));
    EXPECT_FALSE(File.DirectoryExists(*InRoot("a")));
}

TEST_F(FPlatformFileTest, RecursiveDeleteRemovesLinksWithoutFollowingThem)
{
    PlatformFile().CreateDirectoryTree(*InRoot("keep"));
    WriteFile("keep/precious.txt", "x");
    PlatformFile().CreateDirectoryTree(*InRoot("doomed/sub"));
    // The link sits inside the doomed tree but points out of it. A delete that treated it as an
    // ordinary folder would descend and remove keep/precious.txt.
    std::filesystem::create_directory_symlink(InRootUtf8("keep"), InRootUtf8("doomed/sub/link"));
    EXPECT_TRUE(PlatformFile().DeleteDirectoryRecursively(*InRoot("doomed")));
    EXPECT_FALSE(PlatformFile().DirectoryExists(*InRoot("doomed")));
    EXPECT_EQ(ReadFile("keep/precious.txt"), "x");
}

TEST_F(FPlatformFileTest, IterationAndFindFiles)
{
    PlatformFile().CreateDirectoryTree(*InRoot("maps/sub"));
    WriteFile("maps/Arena.ini", "");
    WriteFile("maps/Other.ini", "");
    WriteFile("maps/readme.txt", "");
    WriteFile("maps/sub/Deep.ini", "");

    TArray<FString> Found;
    // The search stays in the given folder, so sub/Deep.ini is not among the results, and it
    // returns full paths rather than bare names.
    PlatformFile().FindFiles(Found, *InRoot("maps"), TEXT("ini"));
    std::vector<std::string> Names;
    for (const FString& Name : Found)
    {
        Names.push_back(ToUtf8(Name));
    }
    // Folder order is up to the file system, so the names are sorted before they are compared.
    std::sort(Names.begin(), Names.end());
    EXPECT_EQ(Names, (std::vector<std::string>{InRootUtf8("maps/Arena.ini"), InRootUtf8("maps/Other.ini")}));

    TArray<FString> All;
    PlatformFile().FindFiles(All, *InRoot("maps/"), nullptr);
    // A null extension matches all files: Arena.ini, Other.ini and readme.txt make 3, while the
    // folder "sub" is left out.
    EXPECT_EQ(All.Num(), 3);

    // Tallies what the iteration reports. Returning true from Visit asks for the walk to go on;
    // stopping early would leave the totals short.
    class FCounter final : public FDirectoryVisitor
    {
    public:
        bool Visit(const TCHAR*, bool bIsDirectory) override
        {
            // Both branches are int32 members, so the conditional yields the member itself and the
            // increment lands on it.
            ++(bIsDirectory ? Directories : Files);
            return true;
        }
        int32 Files = 0;
        int32 Directories = 0;
    };
    FCounter Counter;
    EXPECT_TRUE(PlatformFile().IterateDirectoryRecursively(*InRoot("maps"), Counter));
    EXPECT_EQ(Counter.Files, 4);
    // Only "sub" is counted; the folder where the walk starts is not reported to the visitor.
    EXPECT_EQ(Counter.Directories, 1);
    FCounter Missing;
    EXPECT_FALSE(PlatformFile().IterateDirectory(*InRoot("none"), Missing));
}

TEST_F(FPlatformFileTest, EngineTextPathsReachTheSystemAsUtf8)
{
    // Mixes characters that take 1, 2, 3 and 4 bytes in UTF-8; the last is a surrogate pair in
    // UTF-16 and must be joined into one character before encoding.
    const FString Name = Root + FString(std::u16string_view(u"J\u00F6rg \u65E5\u672C \U0001F600.log"));
    TUniquePtr<IFileHandle> Handle(PlatformFile().OpenWrite(*Name));
    ASSERT_TRUE(Handle);
    Handle.Reset();
    // The expected name is spelled out in bytes, for example U+00F6 as C3 B6, so the check does
    // not rest on the engine's own conversion.
    EXPECT_TRUE(std::filesystem::exists(InRootUtf8("J\xC3\xB6rg \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80.log")));
    TArray<FString> Found;
    // The extension is accepted with its dot here and without it in the previous test.
    PlatformFile().FindFiles(Found, *Root, TEXT(".log"));
    ASSERT_EQ(Found.Num(), 1);
    EXPECT_EQ(Found[0], Name);
}

class FRecordingPlatformFile final : public IPlatformFile
{
public:
    const TCHAR* GetName() const override { return TEXT("Recording"); }
    bool FileExists(const TCHAR*) override { return false; }
    int64 FileSize(const TCHAR*) override { return -1; }
    bool DeleteFile(const TCHAR*) override { return false; }
    bool IsReadOnly(const TCHAR*) override { return false; }
    bool MoveFile(const TCHAR*, const TCHAR*) override { return false; }
    bool CopyFile(const TCHAR*, const TCHAR*) override { return false; }
    IFileHandle* OpenRead(const TCHAR*, bool) override { return nullptr; }
    IFileHandle* OpenWrite(const TCHAR* Filename, bool, bool) override
    {
        LastOpened = FString(Filename);
        return nullptr;
    }
    bool DirectoryExists(const TCHAR*) override { return false; }
    bool CreateDirectory(const TCHAR*) override { return false; }
    bool DeleteDirectory(const TCHAR*) override { return false; }
    bool IterateDirectory(const TCHAR*, FDirectoryVisitor&) override { return false; }
    bool DeleteDirectoryRecursively(const TCHAR*) override { return false; }

    FString LastOpened;
};

TEST_F(FPlatformFileTest, ManagerHandsOutTheReplacementUntilRestored)
{
    FRecordingPlatformFile Recording;
    FPlatformFileManager::Get().SetPlatformFile(Recording);
    EXPECT_EQ(&FPlatformFileManager::Get().GetPlatformFile(), &Recording);
    EXPECT_FALSE(FFileHelper::SaveStringToFile(FString(TEXT("x")), TEXT("/somewhere/file.txt")));
    EXPECT_EQ(ToUtf8(Recording.LastOpened), "/somewhere/file.txt");
    // The manager must let go of Recording before this body ends. TearDown also restores the
    // native file, but by then this local object is already destroyed.
    FPlatformFileManager::Get().RestoreNativePlatformFile();
    EXPECT_EQ(&FPlatformFileManager::Get().GetPlatformFile(), &FPlatformFileManager::Get().GetNativePlatformFile());
}

// Raw file bytes and the UTF-16 text they must decode to. Bytes is a std::string, so it can carry
// the NULs found in UTF-16 data.
struct FEncodingCase
{
    const char* Name;
    std::string Bytes;
    std::u16string Expected;
};

class FLoadFileToStringTest : public FPlatformFileTest, public ::testing::WithParamInterface<FEncodingCase>
{
};

TEST_P(FLoadFileToStringTest, DecodesByByteOrderMark)
{
    WriteFile("text.txt", GetParam().Bytes);
    FString Text;
    ASSERT_TRUE(FFileHelper::LoadFileToString(Text, *InRoot("text.txt")));
    EXPECT_EQ(Text.GetStdString(), GetParam().Expected);
}

// The UTF-16 cases pass a length of 6, 2 for the mark and 4 for "ab", because building from a
// plain literal would stop at the first NUL. Literals are split after some hex escapes since a
// following "a" or "b" would be read as another hex digit.
INSTANTIATE_TEST_SUITE_P(FileHelper, FLoadFileToStringTest,
                         ::testing::Values(FEncodingCase{"Utf8", "a\xC3\xA9", u"a\u00E9"},
                                           FEncodingCase{"Utf8WithMark",
                                                         "\xEF\xBB\xBF"
                                                         "abc",
                                                         u"abc"},
                                           FEncodingCase{"Utf16Little",
                                                         std::string("\xFF\xFE"
                                                                     "a\0b\0",
                                                                     6),
                                                         u"ab"},
                                           FEncodingCase{"Utf16Big", std::string("\xFE\xFF\0a\0b", 6), u"ab"},
                                           FEncodingCase{"InvalidBytesReplaced",
                                                         "a\xFF"
                                                         "b",
                                                         u"a\uFFFDb"},
                                           FEncodingCase{"Empty", "", u""}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(FPlatformFileTest, SaveStringWritesUtf8AndMakesTheFolder)
{
    // The lone 0xD800 cannot be encoded and is saved as "?", while the valid pair before it
    // becomes the four bytes F0 9F 98 80.
    const FString Text(std::u16string_view(u"K\u00E9 \U0001F600 \xD800!"));
    ASSERT_TRUE(FFileHelper::SaveStringToFile(Text, *InRoot("new/folder/out.txt")));
    EXPECT_EQ(ReadFile("new/folder/out.txt"), "K\xC3\xA9 \xF0\x9F\x98\x80 ?!");

    ASSERT_TRUE(FFileHelper::SaveStringToFile(FString(TEXT("a")), *InRoot("bom.txt"),
                                              FFileHelper::EEncodingOptions::ForceUTF8));
    EXPECT_EQ(ReadFile("bom.txt"), "\xEF\xBB\xBF"
                                   "a");
    // ForceUnicode gives little-endian UTF-16 with its mark: FF FE, then 61 00 for "a", 4 bytes in
    // all.
    ASSERT_TRUE(FFileHelper::SaveStringToFile(FString(TEXT("a")), *InRoot("wide.txt"),
                                              FFileHelper::EEncodingOptions::ForceUnicode));
    EXPECT_EQ(ReadFile("wide.txt"), std::string("\xFF\xFE"
                                                "a\0",
                                                4));
    FString Back;
    ASSERT_TRUE(FFileHelper::LoadFileToString(Back, *InRoot("wide.txt")));
    EXPECT_EQ(ToUtf8(Back), "a");
}

TEST_F(FPlatformFileTest, ArraysRoundTripAndMissingFilesFail)
{
    TArray<uint8> Bytes;
    // Covers each byte value from 0 to 255, so NULs, line ends or invalid UTF-8 altered on the way
    // would break the comparison.
    for (int32 Value = 0; Value < 256; ++Value)
    {
        Bytes.Add(static_cast<uint8>(Value));
    }
    ASSERT_TRUE(FFileHelper::SaveArrayToFile(Bytes, *InRoot("bytes.bin")));
    TArray<uint8> Loaded;
    ASSERT_TRUE(FFileHelper::LoadFileToArray(Loaded, *InRoot("bytes.bin")));
    EXPECT_EQ(Loaded, Bytes);

    TArray<uint8> Untouched = {1, 2, 3};
    EXPECT_FALSE(FFileHelper::LoadFileToArray(Untouched, *InRoot("missing.bin")));
    // A failed load leaves the caller's array as it was, so earlier or default contents survive a
    // missing file.
    EXPECT_EQ(Untouched.Num(), 3);
    FString Text;
    EXPECT_FALSE(FFileHelper::LoadFileToString(Text, *Root));
    EXPECT_FALSE(FFileHelper::SaveStringToFile(FString(TEXT("x")), *Root));
}

TEST_F(FPlatformFileTest, StringArraySplitsEveryLineEnd)
{
    // "\r\n" counts as one line end, while a lone "\n" or "\r" also ends a line. The two "\n"
    // after "four" enclose an empty line, which is kept, so six entries result.
    WriteFile("lines.txt", "one\r\ntwo\nthree\rfour\n\nsix");
    TArray<FString> Lines;
    ASSERT_TRUE(FFileHelper::LoadFileToStringArray(Lines, *InRoot("lines.txt")));
    std::vector<std::string> Got;
    for (const FString& Line : Lines)
    {
        Got.push_back(ToUtf8(Line));
    }
    EXPECT_EQ(Got, (std::vector<std::string>{"one", "two", "three", "four", "", "six"}));
}
