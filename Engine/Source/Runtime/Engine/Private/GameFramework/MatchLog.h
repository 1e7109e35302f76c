// The log category of the match classes: game mode, game state, game session and game instance.
#pragma once

#include "Logging/LogMacros.h"

DECLARE_LOG_CATEGORY_EXTERN(LogGameMode, Log, All);
DECLARE_LOG_CATEGORY_EXTERN(LogGameSession, Log, All);
DECLARE_LOG_CATEGORY_EXTERN(LogGameState, Log, All);
