// The log categories of the player classes: pawns and characters, their movement, controllers, input and
// cheats.
#pragma once

#include "Logging/LogMacros.h"

DECLARE_LOG_CATEGORY_EXTERN(LogPawn, Log, All);
DECLARE_LOG_CATEGORY_EXTERN(LogCharacterMovement, Log, All);
DECLARE_LOG_CATEGORY_EXTERN(LogPlayerController, Log, All);
DECLARE_LOG_CATEGORY_EXTERN(LogPlayerInput, Log, All);
DECLARE_LOG_CATEGORY_EXTERN(LogCheatManager, Log, All);
