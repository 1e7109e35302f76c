/*
 * Checks the mapping between replay names and file names, first as plain string conversion and
 * then through a store on disk. One table of name pairs feeds both: the conversion test runs every
 * pair in both directions, and the store test records a small replay under each name, lists the
 * folder and opens each replay again. The remaining tests cover names that must be refused and
 * foreign files that must not be taken for replays.
 */
#include "ReplayTestFixture.h"

#include "Demo/ReplayFileName.h"
#include "HAL/PlatformFileManager.h"
#include "Misc/Paths.h"

#include <filesystem>

using namespace KvReplayTest;

namespace
{
FString Units(std::u16string_view Text)
{
    return FString(Text);
}

struct FNameCase
{
    FString ReplayName;
    FString FileName;
};

// A character outside the plain set becomes a percent sign and the four upper-case hex digits of
// its UTF-16 unit: ':' gives %003A, and U+1F600, being two units, gives %D83D%DE00. The percent
// sign is escaped too, or the names "%0041" and "A" could not be told apart on the way back. The
// last entry fills the limit exactly: 246 characters and 9 for the extension make 255.
TArray<FNameCase> StorableNames()
{
    return {
        {TEXT("Arena_2024-03-05T21:07:09.045Z"), TEXT("Arena_2024-03-05T21%003A07%003A09.045Z.kvreplay")},
        {TEXT("Plain-Name_1.2"), TEXT("Plain-Name_1.2.kvreplay")},
        {TEXT("/"), TEXT("%002F.kvreplay")},
        {TEXT("\\"), TEXT("%005C.kvreplay")},
        {TEXT(":"), TEXT("%003A.kvreplay")},
        {TEXT("."), TEXT("..kvreplay")},
        {TEXT(".."), TEXT("...kvreplay")},
        {TEXT("../../etc/passwd"), TEXT("..%002F..%002Fetc%002Fpasswd.kvreplay")},
        {TEXT("C:\\Windows"), TEXT("C%003A%005CWindows.kvreplay")},
        {TEXT("%"), TEXT("%0025.kvreplay")},
        {TEXT("%0041"), TEXT("%00250041.kvreplay")},
        {TEXT("a b"), TEXT("a%0020b.kvreplay")},
        {TEXT("x.kvreplay"), TEXT("x.kvreplay.kvreplay")},
        {TEXT("\u00C4rena"), TEXT("%00C4rena.kvreplay")},
        {TEXT("\U0001F600"), TEXT("%D83D%DE00.kvreplay")},
        {Units(u"\xD800"), TEXT("%D800.kvreplay")},
        {Units(std::u16string_view(u"a\0b", 3)), TEXT("a%0000b.kvreplay")},
        {FString::ChrN(246, TEXT('n')), FString::ChrN(246, TEXT('n')) + TEXT(".kvreplay")},
    };
}

TEST(ReplayFileName, EscapesEveryUnsafeCharacterAndRoundTrips)
{
    for (const FNameCase& Case : StorableNames())
    {
        SCOPED_TRACE(ToUtf8(Case.FileName));
        FString FileName;
        FString Error;
        ASSERT_TRUE(FReplayFileName::FromReplayName(Case.ReplayName, FileName, Error)) << ToUtf8(Error);
        EXPECT_EQ(FileName, Case.FileName);
        // The expected names are pure ASCII, so their length in characters is also their length in
        // bytes.
        EXPECT_LE(FileName.Len(), FReplayFileName::MaxFileNameBytes);
        for (const TCHAR Char : FileName.View())
        {
            EXPECT_TRUE(FReplayFileName::IsPlainCharacter(Char) || Char == TEXT('%'));
        }
        FString Back;
        ASSERT_TRUE(FReplayFileName::ToReplayName(FileName, Back));
        EXPECT_EQ(Back, Case.ReplayName);
    }
}

TEST(ReplayFileName, RefusesEmptyAndOverlongNames)
{
    struct FCase
    {
        FString ReplayName;
        const TCHAR* ErrorPart;
    };
    // The extension takes 9 bytes and an escape 5, so 247 plain letters need 256 bytes and 50
    // escaped ones need 50 * 5 + 9 = 259.
    const FCase Cases[] = {
        {FString(), TEXT("may not be empty")},
        {FString::ChrN(247, TEXT('n')), TEXT("256 bytes (at most 255)")},
        {FString::ChrN(50, TEXT('\u00E9')), TEXT("259 bytes (at most 255)")},
        {FString::ChrN(100000, TEXT('/')), TEXT("at most 255")},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.ReplayName.Len());
        FString FileName;
        FString Error;
        EXPECT_FALSE(FReplayFileName::FromReplayName(Case.ReplayName, FileName, Error));
        EXPECT_TRUE(FileName.IsEmpty());
        EXPECT_TRUE(Error.Contains(Case.ErrorPart, ESearchCase::CaseSensitive)) << ToUtf8(Error);
    }
    // The longest name of two-unit characters that still fits: 49 escapes and the extension.
    FString FileName;
    FString Error;
    EXPECT_TRUE(FReplayFileName::FromReplayName(FString::ChrN(49, TEXT('\u00E9')), FileName, Error));
}

TEST(ReplayFileName, IgnoresFileNamesItWouldNotWrite)
{
    // Decoding accepts only what encoding would write, which leaves each replay a single possible
    // file name. "%0041" is refused because 'A' needs no escape, "%002f" for its lower-case digit,
    // and "x.KVREPLAY" because the extension is case-sensitive.
    const TCHAR* Foreign[] = {
        TEXT("notes.txt"),           TEXT(".kvreplay"),       TEXT("x.KVREPLAY"),        TEXT("%002f.kvreplay"),
        TEXT("%0041.kvreplay"),      TEXT("%00.kvreplay"),    TEXT("%GGGG.kvreplay"),    TEXT("a b.kvreplay"),
        TEXT("\u00C4rena.kvreplay"), TEXT("trail%.kvreplay"), TEXT("%002Fx%0.kvreplay"), TEXT("x.kvreplay.tmp"),
    };
    for (const TCHAR* FileName : Foreign)
    {
        SCOPED_TRACE(ToUtf8(FileName));
        // Starts non-empty so that the check below proves a failed conversion clears the output.
        FString Name = TEXT("untouched");
        EXPECT_FALSE(FReplayFileName::ToReplayName(FileName, Name));
        EXPECT_TRUE(Name.IsEmpty());
    }
}

class ReplayStoreNames : public FReplayTestBase
{
};

TEST_F(ReplayStoreNames, EveryNameStaysInsideTheFolderAndListsBackExactly)
{
    TArray<FString> Expected;
    for (const FNameCase& Case : StorableNames())
    {
        SCOPED_TRACE(ToUtf8(Case.FileName));
        const FString Path = RecordSample(Case.ReplayName, FSampleRecording{2, 1, 1.0});
        ASSERT_FALSE(Path.IsEmpty());
        EXPECT_EQ(Path, Store->GetReplayFilePath(Case.ReplayName));
        // GetPath drops the final slash, while GetFolder ends with one.
        EXPECT_EQ(FPaths::GetPath(Path) + TEXT("/"), Store->GetFolder());
        EXPECT_EQ(FPaths::GetCleanFilename(Path), Case.FileName);
        EXPECT_TRUE(Store->Exists(Case.ReplayName));
        Expected.Add(Case.ReplayName);
    }
    // The table is not in sorted order, but the store lists its replays sorted.
    Expected.Sort();
    EXPECT_EQ(Store->ListReplays(), Expected);

    // Nothing may have been written anywhere but the store's folder.
    for (const auto& Entry : std::filesystem::recursive_directory_iterator(ToUtf8(Root)))
    {
        if (Entry.is_regular_file())
        {
            EXPECT_EQ(FString::FromUtf8(Entry.path().parent_path().string()) + TEXT("/"), Store->GetFolder())
                << Entry.path();
        }
    }

    // Opening waits until all names are recorded: had two of them shared a file, the later
    // recording would have replaced the earlier one and the header name would differ.
    for (const FNameCase& Case : StorableNames())
    {
        FString Error;
        TUniquePtr<FReplayReader> Reader = Store->OpenForPlayback(Case.ReplayName, Error);
        ASSERT_TRUE(Reader) << ToUtf8(Error);
        EXPECT_EQ(Reader->GetHeader().ReplayName, Case.ReplayName);
    }
}

TEST_F(ReplayStoreNames, ForeignFilesInTheFolderAreNotListed)
{
    RecordSample(TEXT("Kept"), FSampleRecording{2, 1, 1.0});
    for (const char* FileName : {"notes.txt", "%0041.kvreplay", "a b.kvreplay", ".kvreplay"})
    {
        // An output stream creates no folders, so this relies on the recording above having made
        // the store's folder.
        WriteFileBytes(Store->GetFolder() + FString::FromUtf8(FileName), {1, 2, 3});
    }
    // The name itself would decode to "Folder"; only its being a directory keeps it off the list.
    std::filesystem::create_directory(ToUtf8(Store->GetFolder() + TEXT("Folder.kvreplay")));
    EXPECT_EQ(Store->ListReplays(), TArray<FString>({TEXT("Kept")}));
}

TEST_F(ReplayStoreNames, RefusedNamesTouchNothing)
{
    for (const FString& Name : {FString(), FString::ChrN(300, TEXT('x'))})
    {
        FString Error;
        EXPECT_FALSE(Store->StartRecording(Name, MakeHeader(Name), Error));
        EXPECT_FALSE(Error.IsEmpty());
        // Cleared so that the next check cannot pass on the text left by StartRecording.
        Error.Reset();
        EXPECT_FALSE(Store->OpenForPlayback(Name, Error));
        EXPECT_FALSE(Error.IsEmpty());
        EXPECT_TRUE(Store->GetReplayFilePath(Name).IsEmpty());
        EXPECT_FALSE(Store->Exists(Name));
        EXPECT_FALSE(Store->Delete(Name));
    }
    // A refused name has to be caught before the store creates its folder.
    EXPECT_FALSE(std::filesystem::exists(ToUtf8(Store->GetFolder())));
}
} // namespace
