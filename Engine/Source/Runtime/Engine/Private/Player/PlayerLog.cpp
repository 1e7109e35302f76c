/*
 * Defines the log categories that PlayerLog.h declares, once for the program.
 */
#include "Player/PlayerLog.h"

DEFINE_LOG_CATEGORY(LogPawn);
DEFINE_LOG_CATEGORY(LogCharacterMovement);
DEFINE_LOG_CATEGORY(LogPlayerController);
DEFINE_LOG_CATEGORY(LogPlayerInput);
DEFINE_LOG_CATEGORY(LogCheatManager);
