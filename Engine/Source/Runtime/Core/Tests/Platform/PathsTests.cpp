/*
 * Tests how paths are found and reshaped. The first part checks which source decides the project
 * and saved directories: an override, the command line, an environment variable, and then a search
 * or a default. FPathsTest clears the variables and the command line before each of its tests, so
 * a test sets just the sources it needs. The rest checks text operations such as splitting,
 * joining and folding, which need no fixture set-up, and ends with existence checks on real files.
 */
#include "PlatformTestHelpers.h"

#include <filesystem>
#include <unistd.h>

namespace
{
// Changes the current directory for one test.
class FScopedCurrentDirectory
{
public:
    // Previous is initialised before the body runs, so it holds the directory in use before the
    // change.
    explicit FScopedCurrentDirectory(const std::string& Directory) : Previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(Directory);
    }
    ~FScopedCurrentDirectory() { std::filesystem::current_path(Previous); }

private:
    std::filesystem::path Previous;
};

// Walks upward from Directory and returns the first folder holding Kestovar.uproject, with a
// closing slash, or an empty string. It works without FPaths, so the test that uses it does not
// compare the search with itself.
std::string NearestProjectAbove(std::filesystem::path Directory)
{
    for (; !Directory.empty(); Directory = Directory.parent_path())
    {
        if (std::filesystem::is_regular_file(Directory / "Kestovar.uproject"))
        {
            std::string Text = Directory.string();
            return Text.back() == '/' ? Text : Text + "/";
        }
        // The parent of the root is the root itself, so without this stop the loop would never
        // end.
        if (Directory == Directory.root_path())
        {
            break;
        }
    }
    return std::string();
}
} // namespace

class FPathsTest : public FPlatformTestBase
{
protected:
    void SetUp() override
    {
        FPlatformTestBase::SetUp();
        // A value inherited from the shell would take part in the choice and make the results
        // depend on the machine.
        SetEnvironment("KESTOVAR_PROJECT_DIR", nullptr);
        SetEnvironment("KESTOVAR_SAVED_DIR", nullptr);
        FCommandLine::Set(TEXT(""));
    }
};

// One setting for each source, used for both the project and the saved directory. An empty
// override or command line lets the next source decide.
struct FDirectorySourceCase
{
    const char* Name;
    const char* Override;
    const char* CommandLine;
    const char* Environment;
    const char* Expected;
};

class FProjectDirSourceTest : public FPathsTest, public ::testing::WithParamInterface<FDirectorySourceCase>
{
};

TEST_P(FProjectDirSourceTest, PicksTheHighestSource)
{
    const FDirectorySourceCase& Case = GetParam();
    FPaths::SetProjectDirOverride(FString::FromUtf8(Case.Override));
    FCommandLine::Set(*FString::FromUtf8(Case.CommandLine));
    SetEnvironment("KESTOVAR_PROJECT_DIR", Case.Environment);
    EXPECT_EQ(KvPlatformTest::ToUtf8(FPaths::ProjectDir()), Case.Expected);
}

// The folding case reads /srv/a\b/../c/./ as /srv/a/b/../c/./ and then drops b/.. and the single
// dot, leaving /srv/a/c/. An option present without a value does not count as a choice, so the
// environment wins there.
INSTANTIATE_TEST_SUITE_P(
    Sources, FProjectDirSourceTest,
    ::testing::Values(
        FDirectorySourceCase{"EnvironmentAlone", "", "", "/srv/env", "/srv/env/"},
        FDirectorySourceCase{"CommandLineBeatsEnvironment", "", "-projectdir=/srv/cmd", "/srv/env", "/srv/cmd/"},
        FDirectorySourceCase{"OverrideBeatsCommandLine", "/srv/test", "-projectdir=/srv/cmd", "/srv/env", "/srv/test/"},
        FDirectorySourceCase{"QuotedValueWithBlanks", "", "-log -projectdir=\"/srv/my game\" -x", "", "/srv/my game/"},
        FDirectorySourceCase{"BackslashesAndDotsFolded", "", "-projectdir=/srv/a\\b/../c/./", "", "/srv/a/c/"},
        FDirectorySourceCase{"OptionNameIgnoresCase", "", "-ProjectDir=/srv/upper", "", "/srv/upper/"},
        FDirectorySourceCase{"EmptyCommandLineValueFallsThrough", "", "-projectdir= -x", "/srv/env", "/srv/env/"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

class FSavedDirSourceTest : public FPathsTest, public ::testing::WithParamInterface<FDirectorySourceCase>
{
};

TEST_P(FSavedDirSourceTest, PicksTheHighestSource)
{
    const FDirectorySourceCase& Case = GetParam();
    // A fixed project directory makes the default saved directory known: /srv/project/Saved/.
    FPaths::SetProjectDirOverride(TEXT("/srv/project"));
    FPaths::SetSavedDirOverride(FString::FromUtf8(Case.Override));
    FCommandLine::Set(*FString::FromUtf8(Case.CommandLine));
    SetEnvironment("KESTOVAR_SAVED_DIR", Case.Environment);
    EXPECT_EQ(KvPlatformTest::ToUtf8(FPaths::ProjectSavedDir()), Case.Expected);
    // The log and config folders must follow the saved directory whichever source chose it.
    EXPECT_EQ(KvPlatformTest::ToUtf8(FPaths::ProjectLogDir()), std::string(Case.Expected) + "Logs/");
    EXPECT_EQ(KvPlatformTest::ToUtf8(FPaths::GeneratedConfigDir()), std::string(Case.Expected) + "Config/");
}

INSTANTIATE_TEST_SUITE_P(
    Sources, FSavedDirSourceTest,
    ::testing::Values(
        FDirectorySourceCase{"DefaultsBelowProject", "", "", nullptr, "/srv/project/Saved/"},
        FDirectorySourceCase{"EnvironmentAlone", "", "", "/srv/env", "/srv/env/"},
        FDirectorySourceCase{"CommandLineBeatsEnvironment", "", "-saveddir=/srv/cmd", "/srv/env", "/srv/cmd/"},
        FDirectorySourceCase{"OverrideBeatsCommandLine", "/srv/test/", "-saveddir=/srv/cmd", "/srv/env", "/srv/test/"},
        FDirectorySourceCase{"SimilarOptionIgnored", "", "-notsaveddir=/srv/no", nullptr, "/srv/project/Saved/"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(FPathsTest, EveryProjectDirectoryIsFullAndEndsWithSlash)
{
    FPaths::SetProjectDirOverride(TEXT("relative/project"));
    const std::string Current = std::filesystem::current_path().string();
    // A current directory of / already ends in a slash, so it is dropped to avoid a double one.
    const std::string Project = (Current == "/" ? std::string() : Current) + "/relative/project/";
    EXPECT_EQ(KvPlatformTest::ToUtf8(FPaths::ProjectDir()), Project);
    EXPECT_EQ(KvPlatformTest::ToUtf8(FPaths::ProjectConfigDir()), Project + "Config/");
    EXPECT_EQ(KvPlatformTest::ToUtf8(FPaths::ProjectContentDir()), Project + "Content/");
    EXPECT_EQ(KvPlatformTest::ToUtf8(FPaths::ProjectSavedDir()), Project + "Saved/");
    EXPECT_EQ(KvPlatformTest::ToUtf8(FPaths::ProjectLogDir()), Project + "Saved/Logs/");
    EXPECT_EQ(KvPlatformTest::ToUtf8(FPaths::GetProjectFilePath()), Project + "Kestovar.uproject");
}

TEST_F(FPathsTest, SearchFindsTheProjectFileAboveTheCurrentDirectory)
{
    PlatformFile().CreateDirectoryTree(*InRoot("Game/Source/Deep"));
    WriteFile("Game/Kestovar.uproject", "{}");
    // As a local it restores the old directory at the end of the body, before the fixture's
    // TearDown runs.
    FScopedCurrentDirectory InDeep(InRootUtf8("Game/Source/Deep"));
    EXPECT_EQ(KvPlatformTest::ToUtf8(FPaths::ProjectDir()), InRootUtf8("Game/"));
}

TEST_F(FPathsTest, SearchFallsBackToTheExecutablesFolders)
{
    PlatformFile().CreateDirectoryTree(*InRoot("Nowhere"));
    FScopedCurrentDirectory InNowhere(InRootUtf8("Nowhere"));
    // On Linux /proc/self/exe links to the running binary, so the expected folder is searched for
    // upward from where the test program lies. If no project file is found there, the current
    // directory is the last resort. The test relies on no project file lying above its root.
    std::string Expected = NearestProjectAbove(std::filesystem::read_symlink("/proc/self/exe").parent_path());
    if (Expected.empty())
    {
        Expected = InRootUtf8("Nowhere/");
    }
    EXPECT_EQ(KvPlatformTest::ToUtf8(FPaths::ProjectDir()), Expected);
}

struct FPathPartsCase
{
    const char* Path;
    const char* CleanFilename;
    const char* BaseFilename;
    const char* BaseWithPath;
    const char* Extension;
    const char* ExtensionWithDot;
    const char* Directory;
};

class FPathPartsTest : public ::testing::TestWithParam<FPathPartsCase>
{
};

TEST_P(FPathPartsTest, SplitsThePath)
{
    const FPathPartsCase& Case = GetParam();
    const FString Path = FString::FromUtf8(Case.Path);
    EXPECT_EQ(KvPlatformTest::ToUtf8(FPaths::GetCleanFilename(Path)), Case.CleanFilename);
    EXPECT_EQ(KvPlatformTest::ToUtf8(FPaths::GetBaseFilename(Path)), Case.BaseFilename);
    // Passing false keeps the directory part and removes just the extension.
    EXPECT_EQ(KvPlatformTest::ToUtf8(FPaths::GetBaseFilename(Path, false)), Case.BaseWithPath);
    EXPECT_EQ(KvPlatformTest::ToUtf8(FPaths::GetExtension(Path)), Case.Extension);
    EXPECT_EQ(KvPlatformTest::ToUtf8(FPaths::GetExtension(Path, true)), Case.ExtensionWithDot);
    EXPECT_EQ(KvPlatformTest::ToUtf8(FPaths::GetPath(Path)), Case.Directory);
}

// Just the last dot of the last part starts an extension: c.tar.gz gives gz, and the dot in
// dir.v2/file is ignored. A trailing slash means an empty file name, while GetPath returns
// Saved/Logs without it. Backslashes divide parts too and are kept as written.
INSTANTIATE_TEST_SUITE_P(
    Paths, FPathPartsTest,
    ::testing::Values(FPathPartsCase{"/a/b/Arena.map", "Arena.map", "Arena", "/a/b/Arena", "map", ".map", "/a/b"},
                      FPathPartsCase{"Arena", "Arena", "Arena", "Arena", "", "", ""},
                      FPathPartsCase{"dir.v2/file", "file", "file", "dir.v2/file", "", "", "dir.v2"},
                      FPathPartsCase{"a\\b\\c.tar.gz", "c.tar.gz", "c.tar", "a\\b\\c.tar", "gz", ".gz", "a\\b"},
                      FPathPartsCase{"Saved/Logs/", "", "", "Saved/Logs/", "", "", "Saved/Logs"},
                      FPathPartsCase{"", "", "", "", "", "", ""}));

struct FCombineCase
{
    const char* A;
    const char* B;
    const char* C;
    const char* Expected;
};

class FCombineTest : public ::testing::TestWithParam<FCombineCase>
{
};

TEST_P(FCombineTest, JoinsWithOneSlash)
{
    const FCombineCase& Case = GetParam();
    EXPECT_EQ(KvPlatformTest::ToUtf8(
                  FPaths::Combine(FString::FromUtf8(Case.A), FString::FromUtf8(Case.B), FString::FromUtf8(Case.C))),
              Case.Expected);
}

// Empty parts add no slash, and slashes that meet at a joint become one. A leading / survives: /
// with b/ and c.ini gives /b/c.ini.
INSTANTIATE_TEST_SUITE_P(Paths, FCombineTest,
                         ::testing::Values(FCombineCase{"a", "b", "c", "a/b/c"}, FCombineCase{"a/", "/b", "c", "a/b/c"},
                                           FCombineCase{"a", "", "c", "a/c"}, FCombineCase{"", "b", "", "b"},
                                           FCombineCase{"/", "b/", "c.ini", "/b/c.ini"}, FCombineCase{"", "", "", ""}));

TEST(FPathsCombine, AcceptsEngineTextLiterals)
{
    EXPECT_EQ(KvPlatformTest::ToUtf8(FPaths::Combine(TEXT("Saved"), FString(TEXT("Logs")), TEXT("Kestovar.log"))),
              "Saved/Logs/Kestovar.log");
}

struct FCollapseCase
{
    const char* Path;
    bool bCollapses;
    const char* Expected;
};

class FCollapseTest : public ::testing::TestWithParam<FCollapseCase>
{
};

TEST_P(FCollapseTest, FoldsDotsOrRefuses)
{
    const FCollapseCase& Case = GetParam();
    FString Path = FString::FromUtf8(Case.Path);
    EXPECT_EQ(FPaths::CollapseRelativeDirectories(Path), Case.bCollapses);
    EXPECT_EQ(KvPlatformTest::ToUtf8(Path), Case.Expected);
}

// In /a/../../b the first .. uses up a and the second would climb above the root, so the call
// returns false and the path stays as it was, not half folded. a/.. folds to an empty string and
// still succeeds.
INSTANTIATE_TEST_SUITE_P(Paths, FCollapseTest,
                         ::testing::Values(FCollapseCase{"a/b/../c", true, "a/c"},
                                           FCollapseCase{"./a/./b/", true, "a/b/"},
                                           FCollapseCase{"/a/../../b", false, "/a/../../b"},
                                           FCollapseCase{"../a", false, "../a"}, FCollapseCase{"a/..", true, ""},
                                           FCollapseCase{"/x//y", true, "/x/y"}));

struct FFullPathCase
{
    const char* Base;
    const char* Path;
    const char* Expected;
};

class FFullPathTest : public ::testing::TestWithParam<FFullPathCase>
{
};

TEST_P(FFullPathTest, ResolvesAgainstTheBase)
{
    const FFullPathCase& Case = GetParam();
    EXPECT_EQ(KvPlatformTest::ToUtf8(
                  FPaths::ConvertRelativePathToFull(FString::FromUtf8(Case.Base), FString::FromUtf8(Case.Path))),
              Case.Expected);
}

// An absolute path ignores the base. Unlike CollapseRelativeDirectories, this stops at the root
// when there are too many ..: three of them from /srv lead to /up. An empty path gives the base
// with a closing slash.
INSTANTIATE_TEST_SUITE_P(Paths, FFullPathTest,
                         ::testing::Values(FFullPathCase{"/srv/game", "Saved/x.log", "/srv/game/Saved/x.log"},
                                           FFullPathCase{"/srv/game/", "../other/", "/srv/other/"},
                                           FFullPathCase{"/srv", "/abs/path", "/abs/path"},
                                           FFullPathCase{"/srv", "..\\..\\..\\up", "/up"},
                                           FFullPathCase{"/srv/game", "", "/srv/game/"}));

TEST(FPathsQueries, RelativeAndNormalisedForms)
{
    EXPECT_TRUE(FPaths::IsRelative(TEXT("Saved/Logs")));
    EXPECT_TRUE(FPaths::IsRelative(TEXT("")));
    EXPECT_FALSE(FPaths::IsRelative(TEXT("/tmp")));

    FString File(TEXT("a\\b\\c.ini"));
    FPaths::NormalizeFilename(File);
    EXPECT_EQ(KvPlatformTest::ToUtf8(File), "a/b/c.ini");

    FString Directory(TEXT("a\\b\\\\"));
    FPaths::NormalizeDirectoryName(Directory);
    EXPECT_EQ(KvPlatformTest::ToUtf8(Directory), "a/b");
    FString RootDirectory(TEXT("/"));
    FPaths::NormalizeDirectoryName(RootDirectory);
    EXPECT_EQ(KvPlatformTest::ToUtf8(RootDirectory), "/");
}

// Each check answers for its own kind alone: a folder is no file and a file is no folder.
TEST_F(FPathsTest, ExistenceChecksTellFilesFromFolders)
{
    WriteFile("file.txt", "x");
    EXPECT_TRUE(FPaths::FileExists(InRoot("file.txt")));
    EXPECT_FALSE(FPaths::DirectoryExists(InRoot("file.txt")));
    EXPECT_TRUE(FPaths::DirectoryExists(Root));
    EXPECT_FALSE(FPaths::FileExists(Root));
    EXPECT_FALSE(FPaths::FileExists(InRoot("missing.txt")));
}
