#include "ArenaMatch.h"
#include "KestovarContent.h"

#include "KestovarGameModeBase.h"
#include "Modules/ModuleManager.h"
#include "UObject/Class.h"
#include "UObject/UObjectGlobals.h"

namespace KestovarContent
{

const TCHAR* const GameModePath = TEXT("/Game/Arena/BP_ArenaGameMode.BP_ArenaGameMode_C");
const TCHAR* const CharacterPath = TEXT("/Game/Arena/BP_ArenaCharacter.BP_ArenaCharacter_C");
const TCHAR* const RiflePath = TEXT("/Game/Arena/BP_Rifle.BP_Rifle_C");
const TCHAR* const MedkitPath = TEXT("/Game/Arena/BP_Medkit.BP_Medkit_C");
const TCHAR* const ControllerPath = TEXT("/Game/Arena/BP_ArenaController.BP_ArenaController_C");
const TCHAR* const TelemetryFilePrefix = TEXT("Telemetry-");

UClass* GetGameModeParentClass()
{
    return AKestovarGameModeBase::StaticClass();
}

bool RegisterContentClasses()
{
    if (FindObject<UClass>(nullptr, GameModePath))
    {
        return true;
    }
    // The engine's own types are registered before any content class derives from them.
    ProcessNewlyLoadedUObjects();
    UClass* const Rifle = MakeRifleClass();
    UClass* const Medkit = MakeMedkitClass();
    UClass* const Character = Rifle && Medkit ? MakeCharacterClass(Rifle, Medkit) : nullptr;
    return Character && MakeGameModeClass();
}

} // namespace KestovarContent

namespace
{
// The classes live as long as the engine's objects: they are made again each time the engine starts.
class FKestovarContentModule final : public IModuleInterface
{
public:
    void StartupModule() override { KestovarContent::RegisterContentClasses(); }
};
} // namespace

IMPLEMENT_MODULE(FKestovarContentModule, KestovarContent)
