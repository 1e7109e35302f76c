// Module registration at static initialisation, loading by name and shutdown order.
#include "Misc/App.h"
#include "Modules/ModuleManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// The list is a function-local static, so it is constructed on the first call and exists before
// any caller can append to it.
std::vector<std::string>& Events()
{
    static std::vector<std::string> List;
    return List;
}

// Both modules write to the same log, so the order of entries across modules is recorded as well
// as the order within one.
class FRecordingModule : public IModuleInterface
{
public:
    explicit FRecordingModule(const char* InName) : Name(InName) {}
    void StartupModule() override { Events().push_back(Name + " up"); }
    void ShutdownModule() override { Events().push_back(Name + " down"); }
    std::string Name;
};

class FFirstTestModule : public FRecordingModule
{
public:
    FFirstTestModule() : FRecordingModule("First") {}
};

class FSecondTestModule : public FRecordingModule
{
public:
    FSecondTestModule() : FRecordingModule("Second") {}
};
} // namespace

IMPLEMENT_MODULE(FFirstTestModule, ModuleTestFirst)
IMPLEMENT_MODULE(FSecondTestModule, ModuleTestSecond)
IMPLEMENT_PRIMARY_GAME_MODULE(FDefaultGameModuleImpl, ModuleTestGame, "ModuleTestProject")

namespace
{
TEST(ModuleManagerTest, LoadsRegisteredModulesAndShutsThemDownInReverse)
{
    // The log lasts for the whole process, and the exact comparison at the end would fail on
    // entries left by an earlier test.
    Events().clear();
    FModuleManager& Manager = FModuleManager::Get();
    EXPECT_TRUE(Manager.IsModuleRegistered(TEXT("ModuleTestFirst")));
    // Registration only makes the name known. No instance has been started yet, so this also
    // requires that no earlier test left the module loaded.
    EXPECT_FALSE(Manager.IsModuleLoaded(TEXT("ModuleTestFirst")));

    IModuleInterface* First = Manager.LoadModule(TEXT("ModuleTestFirst"));
    ASSERT_NE(First, nullptr);
    // A repeated load must return the same instance without starting it again: the expected log
    // holds "First up" once.
    EXPECT_EQ(Manager.LoadModule(TEXT("ModuleTestFirst")), First);
    EXPECT_NE(Manager.LoadModule(TEXT("ModuleTestSecond")), nullptr);
    EXPECT_EQ(Manager.LoadModule(TEXT("NoSuchModule")), nullptr);
    EXPECT_TRUE(Manager.IsModuleLoaded(TEXT("ModuleTestSecond")));

    Manager.ShutdownAll();
    EXPECT_FALSE(Manager.IsModuleLoaded(TEXT("ModuleTestFirst")));
    // First was loaded before Second, so Second goes down first. The failed load of NoSuchModule
    // leaves no entry.
    const std::vector<std::string> Expected = {"First up", "Second up", "Second down", "First down"};
    EXPECT_EQ(Events(), Expected);
}

TEST(ModuleManagerTest, DefaultModulesKeepTheEngineDefaults)
{
    FModuleManager& Manager = FModuleManager::Get();
    IModuleInterface* Game = Manager.LoadModule(TEXT("ModuleTestGame"));
    ASSERT_NE(Game, nullptr);
    EXPECT_TRUE(Game->IsGameModule());
    EXPECT_TRUE(Game->SupportsDynamicReloading());
    EXPECT_TRUE(Game->SupportsAutomaticShutdown());
    IModuleInterface* Core = Manager.LoadModule(TEXT("CoreUObject"));
    ASSERT_NE(Core, nullptr);
    EXPECT_FALSE(Core->IsGameModule());
    EXPECT_EQ(FString(FApp::GetProjectName()), FString(TEXT("ModuleTestProject")));
    // Calling the initialise function directly makes an instance the manager doesn't track, so the
    // test owns it and has to delete it.
    const std::unique_ptr<IModuleInterface> Fresh(KVModules::ModuleTestGame::InitializeModule());
    EXPECT_TRUE(Fresh->IsGameModule());
    // Unloads what this test loaded, so that a later test starts with nothing running.
    Manager.ShutdownAll();
}
} // namespace
