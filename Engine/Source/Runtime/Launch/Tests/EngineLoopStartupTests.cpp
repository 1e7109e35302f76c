/*
 * Runs a real engine loop inside the test process and checks what start-up, instance creation,
 * stepping and shutdown leave behind. A test first writes whatever configuration it needs, since
 * PreInit and Init read it from the temporary project, then starts the loop through StartEngine or
 * StartInstance. The engine, its modules and its objects must go when the loop exits, while
 * console variables belong to the process and carry over into later tests. The two parameterised
 * suites send bad class names and bad instance settings down the same path and check the fallback
 * or the refusal.
 */
#include "GameInstanceFixture.h"

#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/GameViewportClient.h"
#include "Engine/LocalPlayer.h"
#include "GameFramework/Actor.h"
#include "GameFramework/GameMode.h"
#include "HAL/IConsoleManager.h"
#include "Logging/LogCapture.h"
#include "Misc/ConfigCacheIni.h"
#include "Modules/ModuleManager.h"
#include "UObject/UObjectIterator.h"

namespace
{

using KvLaunchTest::ToUtf8;

class EngineLoopStartupTest : public FGameInstanceFixture
{
protected:
    // The base SetUp has to run first, because it makes the temporary Content/Maps folder that
    // WriteMap saves into.
    void SetUp() override
    {
        FGameInstanceFixture::SetUp();
        WriteMap(TEXT("Empty"), TEXT("[Map]\n"));
    }

    // An empty URL leaves the choice of map to the configuration, which
    // TheDefaultMapsComeFromTheConfiguration relies on.
    FInstanceSettings Standalone(const FString& URL = FString(TEXT("Empty"))) const
    {
        FInstanceSettings Settings;
        Settings.MapURL = URL;
        Settings.ViewportSizeX = 640;
        Settings.ViewportSizeY = 360;
        return Settings;
    }
};

TEST_F(EngineLoopStartupTest, StartUpMakesTheEngineModulesAndConsoleVariables)
{
    ASSERT_TRUE(StartEngine());
    EXPECT_NE(GEngine, nullptr);
    EXPECT_NE(GConfig, nullptr);
    // The names are collected while the loop runs so that the same list can be checked again after
    // Exit. Asserting that it is not empty keeps both loops from passing without testing a module.
    TArray<FName> Modules;
    FModuleManager::Get().GetRegisteredModuleNames(Modules);
    ASSERT_GT(Modules.Num(), 0);
    for (const FName& Module : Modules)
    {
        EXPECT_TRUE(FModuleManager::Get().IsModuleLoaded(Module)) << ToUtf8(Module.ToString());
    }
    IConsoleVariable* const AntiAliasing =
        IConsoleManager::Get().FindConsoleVariable(TEXT("r.DefaultFeature.AntiAliasing"));
    IConsoleVariable* const MotionBlur =
        IConsoleManager::Get().FindConsoleVariable(TEXT("r.DefaultFeature.MotionBlur"));
    ASSERT_NE(AntiAliasing, nullptr);
    ASSERT_NE(MotionBlur, nullptr);
    EXPECT_EQ(AntiAliasing->GetInt(), 2);
    EXPECT_EQ(MotionBlur->GetInt(), 1);

    // Exit is called here so its effects can be seen. TearDown calls it again, so a second Exit
    // must do no harm.
    Loop.Exit();
    EXPECT_EQ(GEngine, nullptr);
    for (const FName& Module : Modules)
    {
        EXPECT_FALSE(FModuleManager::Get().IsModuleLoaded(Module)) << ToUtf8(Module.ToString());
    }
    // The variables outlive the loop: game code keeps what it looked up.
    EXPECT_EQ(IConsoleManager::Get().FindConsoleVariable(TEXT("r.DefaultFeature.AntiAliasing")), AntiAliasing);
}

TEST_F(EngineLoopStartupTest, ConsoleVariablesTakeTheConfigurationAndTheCommandLine)
{
    // Earlier tests of this process may have set them; start each from its constructor value.
    IConsoleManager::Get().UnregisterConsoleObject(TEXT("r.DefaultFeature.AntiAliasing"));
    IConsoleManager::Get().UnregisterConsoleObject(TEXT("r.DefaultFeature.MotionBlur"));
    // Both variables get an ini value, but only AntiAliasing is also on the command line.
    // MotionBlur therefore shows the ini value 0 arriving, and AntiAliasing shows 3 giving way to
    // 1.
    WriteConfig(TEXT("Engine"),
                TEXT("[ConsoleVariables]\nr.DefaultFeature.MotionBlur=0\nr.DefaultFeature.AntiAliasing=3"));
    // The entry "broken" has no equals sign. Start-up must still succeed, and the entry before it
    // must still apply.
    ASSERT_TRUE(StartEngine(TEXT("-dpcvars=r.DefaultFeature.AntiAliasing=1,broken")));

    IConsoleVariable* const AntiAliasing =
        IConsoleManager::Get().FindConsoleVariable(TEXT("r.DefaultFeature.AntiAliasing"));
    IConsoleVariable* const MotionBlur =
        IConsoleManager::Get().FindConsoleVariable(TEXT("r.DefaultFeature.MotionBlur"));
    ASSERT_NE(AntiAliasing, nullptr);
    ASSERT_NE(MotionBlur, nullptr);
    EXPECT_EQ(MotionBlur->GetInt(), 0);
    // The flags hold more than the origin of the value, so the mask cuts out the set-by part
    // before the comparison.
    EXPECT_EQ(MotionBlur->GetFlags() & ECVF_SetByMask, ECVF_SetByConsoleVariablesIni);
    EXPECT_EQ(AntiAliasing->GetInt(), 1);
    EXPECT_EQ(AntiAliasing->GetFlags() & ECVF_SetByMask, ECVF_SetByCommandline);
    // Code outranks the command line.
    EXPECT_TRUE(AntiAliasing->Set(2, ECVF_SetByCode));
    // The ini level ranks below code, so this write must report false and leave the 2 in place.
    EXPECT_FALSE(AntiAliasing->Set(0, ECVF_SetByConsoleVariablesIni));
    EXPECT_EQ(AntiAliasing->GetInt(), 2);
}

TEST_F(EngineLoopStartupTest, TheInstanceAndViewportClientClassesComeFromTheConfiguration)
{
    // The classes named here do not exist yet. They are made between StartEngine and
    // StartInstance, so the names must be resolved when an instance starts and not be needed
    // during PreInit.
    WriteConfig(TEXT("Engine"), TEXT("[/Script/EngineSettings.GameMapsSettings]\n"
                                     "GameInstanceClass=/Game/LaunchTest/BP_Instance.BP_Instance_C\n"
                                     "[/Script/Engine.Engine]\n"
                                     "GameViewportClientClassName=/Game/LaunchTest/BP_Viewport.BP_Viewport_C"));
    ASSERT_TRUE(StartEngine());
    UClass* const InstanceClass = MakeContentClass(UGameInstance::StaticClass(), TEXT("BP_Instance"));
    UClass* const ViewportClass = MakeContentClass(UGameViewportClient::StaticClass(), TEXT("BP_Viewport"));

    // StartInstance calls StartEngine again, which returns at once because the loop is already up,
    // so the classes just made stay alive.
    FEngineInstance* const Instance = StartInstance(Standalone());
    ASSERT_NE(Instance, nullptr) << ToUtf8(LastError);
    EXPECT_EQ(Instance->GetGameInstance()->GetClass(), InstanceClass);
    ASSERT_NE(Instance->GetViewportClient(), nullptr);
    EXPECT_EQ(Instance->GetViewportClient()->GetClass(), ViewportClass);
    EXPECT_EQ(GEngine->GameViewport, Instance->GetViewportClient());
    // Starting from zero makes the check fail if GetViewportSize writes nothing.
    FVector2D Size(0.0f, 0.0f);
    Instance->GetViewportClient()->GetViewportSize(Size);
    EXPECT_EQ(Size, FVector2D(640.0f, 360.0f));
    EXPECT_EQ(Instance->GetViewportClient()->GetWorld(), Instance->GetWorld());

    ULocalPlayer* const Player = Instance->GetGameInstance()->GetFirstGamePlayer();
    ASSERT_NE(Player, nullptr);
    EXPECT_EQ(Player->ViewportClient, Instance->GetViewportClient());
    EXPECT_EQ(Player->PlayerController, Instance->GetFirstLocalPlayerController());
}

// Name becomes the suffix of the test's name, so it must be unique and made of letters, digits or
// underscores. Value is the text put after "GameInstanceClass=".
struct FBadClassCase
{
    const char* Name;
    const TCHAR* Value;
};

class BadConfiguredClassTest : public EngineLoopStartupTest, public testing::WithParamInterface<FBadClassCase>
{
};

// A bad class setting must not stop the instance: it starts with UGameInstance itself, and the log
// names the faulty setting.
TEST_P(BadConfiguredClassTest, IsReportedAndTheEngineClassUsed)
{
    WriteConfig(TEXT("Engine"),
                FString(TEXT("[/Script/EngineSettings.GameMapsSettings]\nGameInstanceClass=")) + GetParam().Value);
    // The capture must exist before StartInstance, which runs both PreInit and Init here, so that
    // a message from either stage is caught.
    FLogCapture Capture;
    FEngineInstance* const Instance = StartInstance(Standalone());
    ASSERT_NE(Instance, nullptr) << ToUtf8(LastError);
    EXPECT_EQ(Instance->GetGameInstance()->GetClass(), UGameInstance::StaticClass());
    EXPECT_TRUE(Capture.Contains(TEXT("GameInstanceClass="))) << GetParam().Name;
    EXPECT_GE(Capture.CountAtVerbosity(ELogVerbosity::Error), 1);
}

// The cases are a path with nothing behind it, the path of a class that is not a game instance,
// and text that is not a path at all.
INSTANTIATE_TEST_SUITE_P(Cases, BadConfiguredClassTest,
                         testing::Values(FBadClassCase{"Missing", TEXT("/Game/Nowhere/BP_None.BP_None_C")},
                                         FBadClassCase{"NotAGameInstance", TEXT("/Script/Engine.Actor")},
                                         FBadClassCase{"NotAPath", TEXT("not a class path")}),
                         [](const testing::TestParamInfo<FBadClassCase>& Info)
                         { return std::string(Info.param.Name); });

TEST_F(EngineLoopStartupTest, TheDefaultMapsComeFromTheConfiguration)
{
    WriteMap(TEXT("ServerMap"), TEXT("[Map]\n"));
    // The server's default carries an option to show that it is split off:
    // "ServerMap?MaxPlayers=4" must give a world whose map name is "ServerMap".
    WriteConfig(TEXT("Engine"), TEXT("[/Script/EngineSettings.GameMapsSettings]\nGameDefaultMap=Empty\n"
                                     "ServerDefaultMap=ServerMap?MaxPlayers=4"));
    FEngineInstance* const Game = StartInstance(Standalone(FString()));
    ASSERT_NE(Game, nullptr) << ToUtf8(LastError);
    EXPECT_EQ(ToUtf8(Game->GetWorld()->GetMapName()), "Empty");

    // No MapURL is set, so the server has to take ServerDefaultMap and not GameDefaultMap. It also
    // gets no viewport client and no local player.
    FInstanceSettings Server;
    Server.NetMode = NM_DedicatedServer;
    FEngineInstance* const Dedicated = StartInstance(Server);
    ASSERT_NE(Dedicated, nullptr) << ToUtf8(LastError);
    EXPECT_EQ(ToUtf8(Dedicated->GetWorld()->GetMapName()), "ServerMap");
    EXPECT_EQ(Dedicated->GetViewportClient(), nullptr);
    EXPECT_EQ(Dedicated->GetGameInstance()->GetFirstGamePlayer(), nullptr);
}

// ErrorPart is a fragment that must occur somewhere in the reason, so the rest of the message may
// change freely.
struct FBadInstanceCase
{
    const char* Name;
    const TCHAR* URL;
    int32 ViewportSizeX;
    const char* ErrorPart;
};

class BadInstanceTest : public EngineLoopStartupTest, public testing::WithParamInterface<FBadInstanceCase>
{
};

// The engine itself starts and only the instance is refused, which is why GEngine can still be
// read after the failure.
TEST_P(BadInstanceTest, IsRefusedWithTheReasonAndLeavesNothingRunning)
{
    FInstanceSettings Settings = Standalone(GetParam().URL);
    Settings.ViewportSizeX = GetParam().ViewportSizeX;
    EXPECT_EQ(StartInstance(Settings), nullptr);
    EXPECT_NE(ToUtf8(LastError).find(GetParam().ErrorPart), std::string::npos) << ToUtf8(LastError);
    EXPECT_EQ(Loop.GetInstances().Num(), 0);
    EXPECT_EQ(GEngine->GameViewport, nullptr);
    // World objects from the failed attempt may still exist, so the test asks that each one be
    // torn down, not that none be found.
    TArray<UObject*> Worlds;
    GetObjectsOfClass(UWorld::StaticClass(), Worlds);
    for (UObject* const World : Worlds)
    {
        EXPECT_TRUE(static_cast<UWorld*>(World)->IsTornDown());
    }
}

// Each row breaks one thing only. The map cases keep the valid width 640, and the viewport cases
// keep the valid map Empty, so the reason can come from one source. "?Name=Ann" has options but no
// map before them.
INSTANTIATE_TEST_SUITE_P(Cases, BadInstanceTest,
                         testing::Values(FBadInstanceCase{"MissingMap", TEXT("Nowhere"), 640, "Nowhere"},
                                         FBadInstanceCase{"BadMapName", TEXT("../Empty"), 640, "Bad map URL"},
                                         FBadInstanceCase{"NoMap", TEXT("?Name=Ann"), 640, "Bad map URL"},
                                         FBadInstanceCase{"ViewportTooSmall", TEXT("Empty"), 0, "Viewport size"},
                                         FBadInstanceCase{"ViewportTooLarge", TEXT("Empty"), 100000, "Viewport size"}),
                         [](const testing::TestParamInfo<FBadInstanceCase>& Info)
                         { return std::string(Info.param.Name); });

// A refused PreInit must leave the second loop usable, because the same object starts successfully
// once the first has exited.
TEST_F(EngineLoopStartupTest, OnlyOneLoopRunsAtATime)
{
    ASSERT_TRUE(StartEngine());
    FEngineLoop Second;
    FString Error;
    EXPECT_FALSE(Second.PreInit(TEXT(""), &Error));
    EXPECT_FALSE(Error.IsEmpty());
    Loop.Exit();
    EXPECT_TRUE(Second.PreInit(TEXT(""), &Error));
    Second.Exit();
}

TEST_F(EngineLoopStartupTest, SeveralInstancesShareTheEngineAndTickTogether)
{
    FInstanceSettings Server;
    Server.NetMode = NM_DedicatedServer;
    Server.MapURL = TEXT("Empty");
    FEngineInstance* const Dedicated = StartInstance(Server);
    FEngineInstance* const Game = StartInstance(Standalone());
    ASSERT_NE(Dedicated, nullptr) << ToUtf8(LastError);
    ASSERT_NE(Game, nullptr) << ToUtf8(LastError);
    EXPECT_NE(Dedicated->GetWorld(), Game->GetWorld());
    EXPECT_EQ(Dedicated->GetWorld()->GetNetMode(), NM_DedicatedServer);
    EXPECT_EQ(Game->GetWorld()->GetNetMode(), NM_Standalone);
    // The dedicated server has no viewport client, so the engine's viewport is the game's although
    // the server started first.
    EXPECT_EQ(GEngine->GameViewport, Game->GetViewportClient());
    EXPECT_NE(Dedicated->GetWorld()->GetAuthGameMode(), Game->GetWorld()->GetAuthGameMode());

    // Six frames of 0.5 seconds would add 3.0 seconds. Cut to 0.25 each, they bring both worlds to
    // 6 * 0.25 = 1.5.
    Step(6, 0.5f);
    // Frames are capped at a quarter second, so a stall does not throw the simulation forward.
    EXPECT_FLOAT_EQ(Dedicated->GetWorld()->GetTimeSeconds(), 1.5f);
    EXPECT_FLOAT_EQ(Game->GetWorld()->GetTimeSeconds(), 1.5f);

    // Ending one instance must clear the engine's viewport, which was its own, and leave the other
    // instance ticking.
    Loop.ShutdownInstance(Game);
    EXPECT_EQ(GEngine->GameViewport, nullptr);
    EXPECT_EQ(Loop.GetInstances().Num(), 1);
    // Frames of 0.1 seconds are under the cap and count in full: 1.5 + 3 * 0.1 = 1.8.
    Step(3, 0.1f);
    EXPECT_FLOAT_EQ(Dedicated->GetWorld()->GetTimeSeconds(), 1.8f);
}

TEST_F(EngineLoopStartupTest, ShutdownEndsPlayAndDestroysEveryObject)
{
    FEngineInstance* const Game = StartInstance(Standalone());
    ASSERT_NE(Game, nullptr) << ToUtf8(LastError);
    Step(3);
    // Weak pointers do not keep their objects alive, so they can be asked after Exit whether the
    // objects are gone.
    TArray<TWeakObjectPtr<UObject>> Watched;
    for (AActor* const Actor : Game->GetWorld()->GetActors())
    {
        ASSERT_TRUE(Actor->HasActorBegunPlay()) << ToUtf8(Actor->GetName());
        Watched.Add(Actor);
    }
    Watched.Add(Game->GetWorld());
    Watched.Add(Game->GetGameInstance());
    Watched.Add(Game->GetViewportClient());
    Watched.Add(GEngine);
    // Four of the entries are the world, game instance, viewport client and engine, so more than
    // five means that at least two actors are watched.
    ASSERT_GT(Watched.Num(), 5);

    Loop.Exit();

    for (const TWeakObjectPtr<UObject>& Object : Watched)
    {
        // Passing true counts an object that is only marked for destruction as still valid, so the
        // check demands that it is really gone.
        EXPECT_FALSE(Object.IsValid(true));
    }
    TArray<UObject*> Left;
    // Asking for UObject with derived classes and no excluded flags casts the net wide. Only
    // reflection data, such as classes, and packages may outlive the loop.
    GetObjectsOfClass(UObject::StaticClass(), Left, true, RF_NoFlags, true);
    for (UObject* const Object : Left)
    {
        EXPECT_TRUE(Object->IsA<UField>() || Object->IsA<UPackage>()) << ToUtf8(Object->GetFullName());
    }
}

} // namespace
