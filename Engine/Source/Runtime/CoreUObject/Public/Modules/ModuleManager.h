// The module manager: modules register by name with a factory at static initialisation; the manager creates
// each module object when it is loaded and destroys it at shutdown.
#pragma once

#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "Misc/App.h"
#include "Modules/ModuleInterface.h"
#include "UObject/NameTypes.h"

#include <memory>
#include <vector>

// A module without start-up or shut-down work of its own.
class FDefaultModuleImpl : public IModuleInterface
{
};

// The same, reporting itself as a game module.
class FDefaultGameModuleImpl : public FDefaultModuleImpl
{
public:
    bool IsGameModule() const override { return true; }
};

using FInitializeModuleFunctionPtr = IModuleInterface* (*)();

class FModuleManager
{
public:
    static FModuleManager& Get();

    // Called from static initialisers; a second registration of a name replaces the factory.
    void RegisterStaticallyLinkedModule(FName ModuleName, FInitializeModuleFunctionPtr InitializeModule);

    // Creates the module object and runs StartupModule on first load; null (with an error) for a module
    // nobody registered.
    IModuleInterface* LoadModule(FName ModuleName);
    IModuleInterface& LoadModuleChecked(FName ModuleName);
    template <class T>
    static T& LoadModuleChecked(FName ModuleName)
    {
        return static_cast<T&>(Get().LoadModuleChecked(ModuleName));
    }

    IModuleInterface* GetModule(FName ModuleName) const;
    template <class T>
    static T* GetModulePtr(FName ModuleName)
    {
        return static_cast<T*>(Get().GetModule(ModuleName));
    }
    bool IsModuleLoaded(FName ModuleName) const { return GetModule(ModuleName) != nullptr; }
    bool IsModuleRegistered(FName ModuleName) const;
    void GetRegisteredModuleNames(TArray<FName>& OutNames) const;

    // Loads every registered module, in the order they registered.
    void LoadAllRegisteredModules();
    // Runs ShutdownModule and destroys the module (modules that support automatic shutdown only, unless asked).
    bool UnloadModule(FName ModuleName);
    // Every loaded module, the last loaded first.
    void ShutdownAll();

private:
    struct FRegistration
    {
        FName Name;
        FInitializeModuleFunctionPtr Initialize = nullptr;
    };
    struct FLoadedModule
    {
        FName Name;
        std::unique_ptr<IModuleInterface> Module;
    };

    std::vector<FRegistration> Registrations;
    std::vector<FLoadedModule> Loaded;
};

// Registers a module at static initialisation. Each module gets its own InitializeModule, reachable as
// KVModules::<ModuleName>::InitializeModule, so every module of a statically linked program keeps its own.
#define IMPLEMENT_MODULE(ModuleImplClass, ModuleName)                                                                  \
    namespace KVModules::ModuleName                                                                                    \
    {                                                                                                                  \
    IModuleInterface* InitializeModule()                                                                               \
    {                                                                                                                  \
        return new ModuleImplClass();                                                                                  \
    }                                                                                                                  \
    static const bool bRegistered = []                                                                                 \
    {                                                                                                                  \
        FModuleManager::Get().RegisterStaticallyLinkedModule(FName(TEXT(#ModuleName)), &InitializeModule);             \
        return true;                                                                                                   \
    }();                                                                                                               \
    }

#define IMPLEMENT_GAME_MODULE(ModuleImplClass, ModuleName) IMPLEMENT_MODULE(ModuleImplClass, ModuleName)

// The project's primary game module also gives the project its name (FApp::GetProjectName()).
#define IMPLEMENT_PRIMARY_GAME_MODULE(ModuleImplClass, ModuleName, GameName)                                           \
    IMPLEMENT_MODULE(ModuleImplClass, ModuleName)                                                                      \
    namespace KVModules::ModuleName                                                                                    \
    {                                                                                                                  \
    static const bool bProjectNamed = []                                                                               \
    {                                                                                                                  \
        FApp::SetProjectName(TEXT(GameName));                                                                          \
        return true;                                                                                                   \
    }();                                                                                                               \
    }
