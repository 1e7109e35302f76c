// The renderer's feature settings that game code reads and overrides by name: "r.DefaultFeature.AntiAliasing"
// and "r.DefaultFeature.MotionBlur", with the renderer's defaults.
#pragma once

#include "HAL/Platform.h"

namespace RendererSettings
{
// Registers each setting that is not registered yet. The Engine module does so when it is loaded, so every
// program has them; they stay registered for the life of the process, as game code keeps what it looks up.
ENGINE_API void RegisterConsoleVariables();
} // namespace RendererSettings
