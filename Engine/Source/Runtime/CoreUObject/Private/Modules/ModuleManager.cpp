/*
 * Keeps registered initializer functions and loaded module objects in two separate lists, both
 * keyed by name. LoadModule returns a module that is already loaded, or else calls its
 * initializer, stores the object and starts it, so a module must be registered before it can be
 * loaded. Unloading takes a module out of the list before its shutdown callbacks run.
 */
#include "Modules/ModuleManager.h"

#include "Logging/LogMacros.h"

DEFINE_LOG_CATEGORY_STATIC(LogModuleManager, Log, All);

FModuleManager& FModuleManager::Get()
{
    static FModuleManager Instance;
    return Instance;
}

void FModuleManager::RegisterStaticallyLinkedModule(FName ModuleName, FInitializeModuleFunctionPtr InitializeModule)
{
    // Registering a name again swaps the initializer in place and keeps its position; a module
    // already loaded under that name is not touched.
    for (FRegistration& Registration : Registrations)
    {
        if (Registration.Name == ModuleName)
        {
            Registration.Initialize = InitializeModule;
            return;
        }
    }
    Registrations.push_back({ModuleName, InitializeModule});
}

IModuleInterface* FModuleManager::LoadModule(FName ModuleName)
{
    if (IModuleInterface* Existing = GetModule(ModuleName))
    {
        return Existing;
    }
    for (const FRegistration& Registration : Registrations)
    {
        // An entry with a null initializer is passed over and ends in the "No module" error below.
        if (Registration.Name == ModuleName && Registration.Initialize)
        {
            IModuleInterface* Module = Registration.Initialize();
            if (!Module)
            {
                UE_LOG(LogModuleManager, Error, TEXT("Module %s made no module object"), *ModuleName.ToString());
                return nullptr;
            }
            // Stored before StartupModule runs, so a nested LoadModule for the same name finds
            // this object instead of making a second one. Growth of the list moves the owning
            // pointer, not the module, so Module stays valid.
            Loaded.push_back({ModuleName, std::unique_ptr<IModuleInterface>(Module)});
            Module->StartupModule();
            return Module;
        }
    }
    UE_LOG(LogModuleManager, Error, TEXT("No module named %s is registered"), *ModuleName.ToString());
    return nullptr;
}

IModuleInterface& FModuleManager::LoadModuleChecked(FName ModuleName)
{
    IModuleInterface* Module = LoadModule(ModuleName);
    if (!Module)
    {
        // The dereference below relies on this call not returning.
        FMsg::LogfFatal(LogModuleManager.GetCategoryName(), TEXT("Module %s could not be loaded"),
                        *ModuleName.ToString());
    }
    return *Module;
}

IModuleInterface* FModuleManager::GetModule(FName ModuleName) const
{
    for (const FLoadedModule& Entry : Loaded)
    {
        if (Entry.Name == ModuleName)
        {
            return Entry.Module.get();
        }
    }
    return nullptr;
}

bool FModuleManager::IsModuleRegistered(FName ModuleName) const
{
    for (const FRegistration& Registration : Registrations)
    {
        if (Registration.Name == ModuleName)
        {
            return true;
        }
    }
    return false;
}

void FModuleManager::GetRegisteredModuleNames(TArray<FName>& OutNames) const
{
    for (const FRegistration& Registration : Registrations)
    {
        OutNames.Add(Registration.Name);
    }
}

void FModuleManager::LoadAllRegisteredModules()
{
    // A copy: a module's start-up may register or load others.
    const std::vector<FRegistration> Snapshot = Registrations;
    for (const FRegistration& Registration : Snapshot)
    {
        LoadModule(Registration.Name);
    }
}

bool FModuleManager::UnloadModule(FName ModuleName)
{
    for (auto It = Loaded.begin(); It != Loaded.end(); ++It)
    {
        if (It->Name == ModuleName)
        {
            // Ownership moves to a local and the entry goes first, because the callbacks may
            // change Loaded and invalidate the iterator. The module is destroyed on return.
            std::unique_ptr<IModuleInterface> Module = std::move(It->Module);
            Loaded.erase(It);
            Module->PreUnloadCallback();
            Module->ShutdownModule();
            return true;
        }
    }
    return false;
}

void FModuleManager::ShutdownAll()
{
    // Modules loaded as A, B, C shut down as C, B, A. The list is read afresh on each turn, so a
    // module loaded during a shutdown is shut down too.
    while (!Loaded.empty())
    {
        std::unique_ptr<IModuleInterface> Module = std::move(Loaded.back().Module);
        Loaded.pop_back();
        Module->PreUnloadCallback();
        Module->ShutdownModule();
    }
}
