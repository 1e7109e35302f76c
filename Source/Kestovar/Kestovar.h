// The game module's own header: what every source of the game module includes first.
#pragma once

#include "CoreMinimal.h"
