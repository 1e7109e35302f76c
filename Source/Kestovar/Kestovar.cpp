/*
 * Registers the primary game module with the engine's default implementation.
 */
#include "Kestovar.h"

#include "Modules/ModuleManager.h"

IMPLEMENT_PRIMARY_GAME_MODULE(FDefaultGameModuleImpl, Kestovar, "Kestovar");
