// The sample match's content classes, made at run time as subclasses of the game's and the engine's classes:
// the arena game mode with its telemetry, the player character with its rifle and medkit. The module makes
// them when the engine starts its modules; configuration and maps refer to them by these path names.
#pragma once

#include "CoreMinimal.h"

class UClass;

namespace KestovarContent
{
extern const TCHAR* const GameModePath;
extern const TCHAR* const CharacterPath;
extern const TCHAR* const RiflePath;
extern const TCHAR* const MedkitPath;
extern const TCHAR* const ControllerPath;

// The rifle's numbers.
constexpr int32 RifleClipSize = 30;
constexpr float RifleDamage = 25.0f;
constexpr float RifleRange = 10000.0f;
constexpr float RifleRecoilForce = 150.0f;
constexpr float CharacterMaxHealth = 100.0f;

// The match starts once this many players have joined (one in a game played alone).
constexpr int32 PlayersToStart = 2;
// A round lasts this long unless the "TimeLimit" option (seconds) says otherwise.
constexpr int32 DefaultTimeLimitSeconds = 600;

// The telemetry log of a match goes to Saved/ under this prefix, then the map's name and the match's local
// start time to the millisecond: "Telemetry-Arena-2027.01.01-10.33.18.045.log".
extern const TCHAR* const TelemetryFilePrefix;

// Makes the classes unless they exist; false when one cannot be made.
bool RegisterContentClasses();

// The parent of the arena game mode: the one place that names it.
UClass* GetGameModeParentClass();
} // namespace KestovarContent
