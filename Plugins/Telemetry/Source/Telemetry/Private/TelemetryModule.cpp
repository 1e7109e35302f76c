// Registers the Telemetry module; it has no start-up or shut-down work of its own.
#include "Modules/ModuleManager.h"

IMPLEMENT_MODULE(FDefaultModuleImpl, Telemetry);
