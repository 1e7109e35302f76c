/*
 * Defines the log category object that the header only declares extern.
 */
#include "Net/Movement/NetMovementLog.h"

DEFINE_LOG_CATEGORY(LogNetMovement);
