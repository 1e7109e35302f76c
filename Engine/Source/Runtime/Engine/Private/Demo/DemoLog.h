// The log category of replay recording, storage and playback.
#pragma once

#include "Logging/LogMacros.h"

DECLARE_LOG_CATEGORY_EXTERN(LogDemo, Log, All);
