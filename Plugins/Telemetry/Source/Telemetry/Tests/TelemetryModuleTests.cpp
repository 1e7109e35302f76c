// The plug-in's module registration, which the program's start-up relies on to load it by name.
#include "Modules/ModuleManager.h"

#include <gtest/gtest.h>

TEST(TelemetryModule, IsRegisteredByNameAndLoadsAPlainDefaultModule)
{
    const FName Name(TEXT("Telemetry"));
    ASSERT_TRUE(FModuleManager::Get().IsModuleRegistered(Name));
    IModuleInterface* Module = FModuleManager::Get().LoadModule(Name);
    ASSERT_NE(Module, nullptr);
    EXPECT_NE(dynamic_cast<FDefaultModuleImpl*>(Module), nullptr);
    EXPECT_FALSE(Module->IsGameModule());
    EXPECT_EQ(FModuleManager::Get().GetModule(Name), Module);
    EXPECT_EQ(FModuleManager::Get().LoadModule(Name), Module) << "loading again gives the same module";
}
