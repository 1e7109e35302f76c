// The log category of networked character movement: refused moves and the like, for a server operator.
#pragma once

#include "Logging/LogMacros.h"

DECLARE_LOG_CATEGORY_EXTERN(LogNetMovement, Log, All);
