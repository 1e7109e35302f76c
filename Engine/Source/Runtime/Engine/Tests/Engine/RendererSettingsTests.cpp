#include "HAL/IConsoleManager.h"

#include <gtest/gtest.h>

namespace
{
struct FRendererSettingCase
{
    const TCHAR* Name;
    int32 Default;
};

// The renderer's feature settings exist in every program that links the engine, with the renderer's defaults,
// and take values set by code.
TEST(RendererSettings, AreRegisteredWithTheRendererDefaults)
{
    const FRendererSettingCase Cases[] = {
        {TEXT("r.DefaultFeature.AntiAliasing"), 2},
        {TEXT("r.DefaultFeature.MotionBlur"), 1},
    };
    for (const FRendererSettingCase& Case : Cases)
    {
        IConsoleVariable* const Variable = IConsoleManager::Get().FindConsoleVariable(Case.Name);
        ASSERT_NE(Variable, nullptr) << FString(Case.Name).ToUtf8();
        EXPECT_EQ(Variable->GetInt(), Case.Default) << FString(Case.Name).ToUtf8();
        const int32 Saved = Variable->GetInt();
        EXPECT_TRUE(Variable->Set(0, ECVF_SetByCode));
        EXPECT_EQ(Variable->GetInt(), 0);
        Variable->Set(Saved, ECVF_SetByCode);
    }
}
} // namespace
