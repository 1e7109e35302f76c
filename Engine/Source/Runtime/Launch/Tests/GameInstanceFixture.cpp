/*
 * Builds a throwaway project on disk for a test and runs the engine loop on it. SetUp makes the
 * directory and points the project and saved paths at it, the write helpers fill it, and
 * StartInstance brings the engine up on demand before asking the loop for an instance. TearDown
 * stops the loop before it takes the paths and files away.
 */
#include "GameInstanceFixture.h"

#include "HAL/PlatformFileManager.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"

#include <cstdlib>
#include <filesystem>

namespace KvLaunchTest
{
std::string ToUtf8(const FString& Text)
{
    return Text.ToUtf8();
}
} // namespace KvLaunchTest

void FGameInstanceFixture::SetUp()
{
    // mkdtemp overwrites the six X characters in place, so it needs a writable buffer, and
    // afterwards Template holds the real directory name.
    std::string Template = std::filesystem::temp_directory_path().string() + "/kv-launch-XXXXXX";
    ASSERT_NE(::mkdtemp(Template.data()), nullptr);
    // Root ends in a slash, so the other methods append relative paths to it directly.
    Root = FString::FromUtf8(Template + "/");
    IPlatformFile& File = FPlatformFileManager::Get().GetPlatformFile();
    File.CreateDirectoryTree(*(Root + TEXT("Config")));
    File.CreateDirectoryTree(*(Root + TEXT("Content/Maps")));
    FFileHelper::SaveStringToFile(FString(), *(Root + TEXT("Kestovar.uproject")));
    FPaths::SetProjectDirOverride(Root);
    FPaths::SetSavedDirOverride(Root + TEXT("Saved/"));
}

void FGameInstanceFixture::TearDown()
{
    // The loop must stop while its project files and path overrides are still there.
    Loop.Exit();
    FPaths::SetProjectDirOverride(FString());
    FPaths::SetSavedDirOverride(FString());
    FPlatformFileManager::Get().GetPlatformFile().DeleteDirectoryRecursively(*Root);
}

void FGameInstanceFixture::WriteConfig(const FString& Family, const FString& Text)
{
    const FString Path = Root + TEXT("Config/Default") + Family + TEXT(".ini");
    FString Existing;
    // The result is ignored because a family's first write finds no file. Later writes keep the
    // earlier text and add theirs below it.
    FFileHelper::LoadFileToString(Existing, *Path);
    ASSERT_TRUE(FFileHelper::SaveStringToFile(Existing + Text + TEXT("\n"), *Path));
}

void FGameInstanceFixture::WriteMap(const FString& Name, const FString& Text)
{
    ASSERT_TRUE(FFileHelper::SaveStringToFile(Text, *(Root + TEXT("Content/Maps/") + Name + TEXT(".ini"))));
}

bool FGameInstanceFixture::StartEngine(const FString& ExtraCommandLine)
{
    // Once the loop is up, ExtraCommandLine has no effect, so a test that needs arguments must
    // pass them in its first call.
    if (Loop.IsPreInitialized())
    {
        return true;
    }
    // The quotes keep a directory with spaces in its name as one argument.
    const FString CommandLine = FString(TEXT("-projectdir=\"")) + Root + TEXT("\" ") + ExtraCommandLine;
    FString Error;
    const bool bStarted = Loop.PreInit(*CommandLine, &Error);
    EXPECT_TRUE(bStarted) << KvLaunchTest::ToUtf8(Error);
    return bStarted;
}

UClass* FGameInstanceFixture::MakeContentClass(UClass* Parent, const FString& Name)
{
    // The name "BP_Instance" gives "/Game/LaunchTest/BP_Instance.BP_Instance_C", the form a
    // configuration file has to use for the class.
    const FString Path = FString(TEXT("/Game/LaunchTest/")) + Name + TEXT(".") + Name + TEXT("_C");
    UClass* const Class = CreateContentClass(*Path, Parent);
    EXPECT_NE(Class, nullptr) << KvLaunchTest::ToUtf8(Path);
    return Class;
}

FEngineInstance* FGameInstanceFixture::StartInstance(const FInstanceSettings& Settings)
{
    if (!StartEngine())
    {
        return nullptr;
    }
    // Clearing the text first keeps an earlier refusal from being taken for the reason of this
    // one.
    LastError.Reset();
    return Loop.Init(Settings, &LastError);
}

FEngineInstance* FStandaloneGame::StartStandalone(const FString& MapName, const FString& MapText, UClass* GameModeClass,
                                                  const FString& Options)
{
    WriteMap(MapName, MapText);
    FInstanceSettings Settings;
    Settings.NetMode = NM_Standalone;
    Settings.MapURL = MapName + Options;
    // The class goes after the caller's options, so "Arena" with "?TimeLimit=30" becomes
    // "Arena?TimeLimit=30?Game=" and the class path.
    if (GameModeClass)
    {
        Settings.MapURL += FString(TEXT("?Game=")) + GameModeClass->GetPathName();
    }
    Instance = StartInstance(Settings);
    return Instance;
}
