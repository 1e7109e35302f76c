// The basic types every module includes first.
#pragma once

#include "HAL/Platform.h"
