// The renderer's feature settings that game code reads and overrides by name. They are registered when the
// Engine module is loaded, so every program has them with the renderer's defaults.

#include "HAL/IConsoleManager.h"

namespace
{
TAutoConsoleVariable<int32>
    CVarDefaultFeatureAntiAliasing(TEXT("r.DefaultFeature.AntiAliasing"), 2,
                                   TEXT("Anti-aliasing method: 0 off, 1 FXAA, 2 TemporalAA, 3 MSAA."),
                                   ECVF_RenderThreadSafe);

TAutoConsoleVariable<int32> CVarDefaultFeatureMotionBlur(TEXT("r.DefaultFeature.MotionBlur"), 1,
                                                         TEXT("Motion blur: 0 off, 1 on."), ECVF_RenderThreadSafe);
} // namespace
