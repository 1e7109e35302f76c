/*
 * Gives each match test a temporary project directory and a game instance to run maps in, then
 * puts process-wide state back. SetUp redirects the project paths, restarts the configuration
 * system and installs the recording replay handler. A test writes its maps and classes first, then
 * calls Start, which creates the instance if needed and loads the URL, and Step, which ticks the
 * world. The helpers share the GameInstance pointer, and TearDown releases what it points to.
 */
#include "MatchTestFixture.h"

#include "Engine/Engine.h"
#include "GameFramework/Character.h"
#include "GameFramework/PlayerController.h"
#include "HAL/PlatformFileManager.h"
#include "Misc/CommandLine.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "UObject/Package.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>

namespace KvMatchTest
{

std::string ToUtf8(const FString& Text)
{
    return Text.ToUtf8();
}

bool FRecordingReplayHandler::StartRecording(UWorld* World, const FString& Name, const TArray<FString>& URLOptions)
{
    // The call is stored before the callback runs, so OnRecord already finds it in Recordings.
    Recordings.Add({World, Name, URLOptions});
    if (OnRecord)
    {
        OnRecord(World);
    }
    return true;
}

void FRecordingReplayHandler::StopRecording(UWorld* World)
{
    (void)World;
    ++NumStops;
}

bool FRecordingReplayHandler::StartPlayback(UWorld* World, const FString& Name, const TArray<FString>& URLOptions)
{
    // A refused playback is recorded too, so a test can check what was asked for even when
    // bAcceptPlayback is false.
    Playbacks.Add({World, Name, URLOptions});
    return bAcceptPlayback;
}

bool FRecordingReplayHandler::IsPlayingReplay(const UWorld* World) const
{
    (void)World;
    return bPlaying;
}

} // namespace KvMatchTest

void FMatchTest::SetUp()
{
    ProcessNewlyLoadedUObjects();
    std::string Template = std::filesystem::temp_directory_path().string() + "/kv-match-XXXXXX";
    // mkdtemp replaces the six X characters in place, so Template holds the real directory name
    // from here on.
    ASSERT_NE(::mkdtemp(Template.data()), nullptr);
    // Root ends in a slash, which lets the other methods append relative paths directly.
    Root = FString::FromUtf8(Template + "/");
    FPlatformFileManager::Get().GetPlatformFile().CreateDirectoryTree(*(Root + TEXT("Config")));
    FPlatformFileManager::Get().GetPlatformFile().CreateDirectoryTree(*(Root + TEXT("Content/Maps")));
    FFileHelper::SaveStringToFile(FString(), *(Root + TEXT("Kestovar.uproject")));
    // Both overrides come before the configuration system starts, so it starts with the temporary
    // project's paths in place.
    FPaths::SetProjectDirOverride(Root);
    FPaths::SetSavedDirOverride(Root + TEXT("Saved/"));
    FConfigCacheIni::InitializeConfigSystem();
    SavedCommandLine = FString(FCommandLine::Get());
    UEngine::GetOrCreateGlobalEngine();
    SavedReplayHandler = UGameInstance::GetReplayHandler();
    UGameInstance::SetReplayHandler(&ReplayHandler);
}

void FMatchTest::TearDown()
{
    // GameInstance is null when a test never made one. The recording handler is still installed
    // here, so replay calls made during shutdown reach it and not the process's own handler.
    if (GameInstance)
    {
        GameInstance->DestroyCurrentWorld();
        GameInstance->Shutdown();
        GameInstance->RemoveFromRoot();
        GameInstance = nullptr;
    }
    // ReplayHandler is a member of this fixture, so the global pointer to it must be replaced
    // before the fixture is destroyed.
    UGameInstance::SetReplayHandler(SavedReplayHandler);
    FCommandLine::Set(*SavedCommandLine);
    FPaths::SetProjectDirOverride(FString());
    FPaths::SetSavedDirOverride(FString());
    FConfigCacheIni::InitializeConfigSystem();
    FPlatformFileManager::Get().GetPlatformFile().DeleteDirectoryRecursively(*Root);
}

void FMatchTest::WriteMap(const FString& Name, const FString& Text)
{
    // A failed ASSERT in a helper leaves only the helper; the test body carries on, marked as
    // failed.
    ASSERT_TRUE(FFileHelper::SaveStringToFile(Text, *(Root + TEXT("Content/Maps/") + Name + TEXT(".ini"))));
}

void FMatchTest::AddConfig(const FString& Family, const FString& Text)
{
    ASSERT_TRUE(GConfig->LoadFromText(Family, Text, FString(TEXT("test"))));
}

UClass* FMatchTest::MakeContentClass(UClass* Parent, const char* Kind)
{
    // ClassCount starts again at zero for each test, so the test name is what keeps classes of
    // different tests apart.
    const std::string Name = std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + Kind +
                             std::to_string(++ClassCount);
    std::string Clean;
    for (char Char : Name)
    {
        // Parameterised test names contain a slash. Test "Wins/0" with Kind "Mode" and count 1
        // becomes "Wins_0Mode1". The cast is needed because isalnum is undefined for negative char
        // values.
        Clean += std::isalnum(static_cast<unsigned char>(Char)) ? Char : '_';
    }
    const std::string Path = "/Game/MatchTest/BP_" + Clean + ".BP_" + Clean + "_C";
    UClass* const Class = CreateContentClass(*FString::FromUtf8(Path), Parent);
    // EXPECT is used because ASSERT cannot appear in a function that returns a value.
    EXPECT_NE(Class, nullptr) << Path;
    return Class;
}

UClass* FMatchTest::MakeGameModeClass(UClass* Parent)
{
    UClass* const Class = MakeContentClass(Parent, "Mode");
    SetContentDefault(Class, TEXT("DefaultPawnClass"), TSubclassOf<APawn>(ACharacter::StaticClass()));
    return Class;
}

UGameInstance* FMatchTest::MakeInstance(ENetMode NetMode, UClass* InstanceClass)
{
    UClass* const Class = InstanceClass ? InstanceClass : UGameInstance::StaticClass();
    GameInstance = NewObject<UGameInstance>(GetTransientPackage(), Class);
    // Rooting keeps the instance from being garbage collected while only this fixture points to
    // it; TearDown removes the root again.
    GameInstance->AddToRoot();
    GameInstance->SetNetMode(NetMode);
    GameInstance->InitializeStandalone();
    FString Error;
    GameInstance->CreateInitialPlayer(Error);
    return GameInstance;
}

bool FMatchTest::Start(const FString& URL, ENetMode NetMode, UClass* InstanceClass)
{
    // A second Start in the same test reuses the instance, and its NetMode and InstanceClass
    // arguments then have no effect.
    if (!GameInstance)
    {
        MakeInstance(NetMode, InstanceClass);
    }
    LastError.Reset();
    return GameInstance->LoadMap(URL, LastError);
}

void FMatchTest::Step(int32 Frames, float DeltaSeconds)
{
    // The world is fetched again for every frame, so a tick may replace it, and the loop ends
    // early once there is none.
    for (int32 Frame = 0; Frame < Frames && GetWorld(); ++Frame)
    {
        GetWorld()->Tick(LEVELTICK_All, DeltaSeconds);
    }
}

APlayerController* FMatchTest::LoginRemotePlayer(const FString& Options, FString* OutError)
{
    // Follows the login order: PreLogin may refuse by filling Error, Login runs only if it did
    // not, and PostLogin only if a controller came back. Without a game mode the result is null
    // and OutError is left untouched.
    AGameModeBase* const GameMode = GetGameMode();
    if (!GameMode)
    {
        return nullptr;
    }
    FString Error;
    GameMode->PreLogin(Options, FString(TEXT("remote")), Error);
    APlayerController* Controller = nullptr;
    if (Error.IsEmpty())
    {
        Controller = GameMode->Login(Options, Error);
    }
    if (Controller)
    {
        GameMode->PostLogin(Controller);
    }
    if (OutError)
    {
        *OutError = Error;
    }
    return Controller;
}

APlayerController* FMatchTest::GetLocalController() const
{
    return GameInstance ? GameInstance->GetFirstLocalPlayerController() : nullptr;
}
