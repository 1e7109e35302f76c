// What the arena's content classes tell each other: the game mode's classes made here, and the match events
// the rifle reports to the game mode that runs the match (telemetry, respawns).
#pragma once

#include "CoreMinimal.h"

class AKestovarCharacterBase;
class UClass;

namespace KestovarContent
{
UClass* MakeGameModeClass();
// The medkit and rifle first, then the character that carries them.
UClass* MakeCharacterClass(UClass* RifleClass, UClass* MedkitClass);
UClass* MakeRifleClass();
UClass* MakeMedkitClass();

// Server only: a shot of the attacker's weapon took Damage from the victim, whose health is already lowered.
void ReportDamage(AKestovarCharacterBase* Attacker, AKestovarCharacterBase* Victim, float Damage);
// Server only: the shot killed the victim: the kill is logged and the victim's player starts again.
void ReportKill(AKestovarCharacterBase* Attacker, AKestovarCharacterBase* Victim);

// The names telemetry records carry.
FString PlayerNameOf(const AKestovarCharacterBase* Character);
FString WeaponNameOf(const AKestovarCharacterBase* Character);
FString EquipmentNameOf(const AKestovarCharacterBase* Character);
} // namespace KestovarContent
