/*
 * Registers the console variables for default anti-aliasing and motion blur during static
 * initialization.
 */
#include "Engine/RendererSettings.h"

#include "HAL/IConsoleManager.h"

namespace RendererSettings
{
void RegisterConsoleVariables()
{
    IConsoleManager& Manager = IConsoleManager::Get();
    // A variable that exists already is left alone, so calling this again keeps its current value.
    if (!Manager.FindConsoleVariable(TEXT("r.DefaultFeature.AntiAliasing")))
    {
        Manager.RegisterConsoleVariable(TEXT("r.DefaultFeature.AntiAliasing"), 2,
                                        TEXT("Anti-aliasing method: 0 off, 1 FXAA, 2 TemporalAA, 3 MSAA."),
                                        ECVF_RenderThreadSafe);
    }
    if (!Manager.FindConsoleVariable(TEXT("r.DefaultFeature.MotionBlur")))
    {
        Manager.RegisterConsoleVariable(TEXT("r.DefaultFeature.MotionBlur"), 1, TEXT("Motion blur: 0 off, 1 on."),
                                        ECVF_RenderThreadSafe);
    }
}
} // namespace RendererSettings

namespace
{
// The comma operator yields true after the void call, so initializing this constant runs the
// registration.
const bool GRendererSettingsRegistered = (RendererSettings::RegisterConsoleVariables(), true);
} // namespace
