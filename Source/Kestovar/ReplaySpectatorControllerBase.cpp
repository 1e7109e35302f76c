/*
 * Answers a replay viewer's questions about time, path and URL from the world's demo net driver,
 * and pauses, changes the play rate and seeks. The getters, the play rate and the seek start at
 * GetDemoNetDriver and give 0, an empty string or no effect when it finds none. Pausing needs no
 * driver: it goes through two console variables and the world settings' Pauser. A resume writes
 * back what the latest pause saved, so the pause has to come first.
 */
#include "ReplaySpectatorControllerBase.h"

#include "Engine/DemoNetDriver.h"
#include "Engine/World.h"
#include "GameFramework/WorldSettings.h"
#include "HAL/IConsoleManager.h"

namespace
{
const TCHAR* const AntiAliasingVariableName = TEXT("r.DefaultFeature.AntiAliasing");
const TCHAR* const MotionBlurVariableName = TEXT("r.DefaultFeature.MotionBlur");
// FXAA and no motion blur while paused.
constexpr int32 PausedAntiAliasing = 1;
constexpr int32 PausedMotionBlur = 0;
} // namespace

AReplaySpectatorControllerBase::AReplaySpectatorControllerBase()
{
    bShowMouseCursor = true;
    PrimaryActorTick.bTickEvenWhenPaused = true;
    bShouldPerformFullTickWhenPaused = true;
}

UDemoNetDriver* AReplaySpectatorControllerBase::GetDemoNetDriver() const
{
    const UWorld* const World = GetWorld();
    return World ? World->GetDemoNetDriver() : nullptr;
}

float AReplaySpectatorControllerBase::GetCurrentReplayCurrentTimeInSeconds() const
{
    const UDemoNetDriver* const Driver = GetDemoNetDriver();
    return Driver ? Driver->GetDemoCurrentTimeInSeconds() : 0.0f;
}

float AReplaySpectatorControllerBase::GetCurrentReplayTotalTimeInSeconds() const
{
    const UDemoNetDriver* const Driver = GetDemoNetDriver();
    return Driver ? Driver->GetDemoTotalTimeInSeconds() : 0.0f;
}

FString AReplaySpectatorControllerBase::GetCurrentReplayPath() const
{
    const UDemoNetDriver* const Driver = GetDemoNetDriver();
    return Driver ? Driver->GetDemoPath() : FString();
}

FString AReplaySpectatorControllerBase::GetCurrentReplayURL() const
{
    const UDemoNetDriver* const Driver = GetDemoNetDriver();
    return Driver ? Driver->GetDemoURLString() : FString();
}

bool AReplaySpectatorControllerBase::SetCurrentReplayPausedState(bool bDoPause)
{
    const UWorld* const World = GetWorld();
    // With both arguments false the engine returns null instead of stopping the program when there
    // are no settings, hence the null tests below.
    AWorldSettings* const Settings = World ? World->GetWorldSettings(false, false) : nullptr;

    // Looked up once for the program's life and shared by every controller.
    static IConsoleVariable* const AntiAliasing = IConsoleManager::Get().FindConsoleVariable(AntiAliasingVariableName);
    static IConsoleVariable* const MotionBlur = IConsoleManager::Get().FindConsoleVariable(MotionBlurVariableName);

    if (bDoPause)
    {
        // Both values are read before either is replaced, since a resume needs the ones in force
        // before the pause.
        if (AntiAliasing)
        {
            SavedAntiAliasing = AntiAliasing->GetInt();
        }
        if (MotionBlur)
        {
            SavedMotionBlur = MotionBlur->GetInt();
        }
        if (AntiAliasing)
        {
            AntiAliasing->Set(PausedAntiAliasing, ECVF_SetByCode);
        }
        if (MotionBlur)
        {
            MotionBlur->Set(PausedMotionBlur, ECVF_SetByCode);
        }
        if (Settings)
        {
            // The engine counts the world as paused while Pauser is not null, so clearing it on
            // resume is what lets play go on.
            Settings->Pauser = PlayerState;
        }
        return true;
    }

    if (AntiAliasing)
    {
        AntiAliasing->Set(SavedAntiAliasing, ECVF_SetByCode);
    }
    if (MotionBlur)
    {
        MotionBlur->Set(SavedMotionBlur, ECVF_SetByCode);
    }
    if (Settings)
    {
        Settings->Pauser = nullptr;
    }
    return false;
}

void AReplaySpectatorControllerBase::SetCurrentReplayPlayRate(float PlayRate)
{
    if (GetDemoNetDriver())
    {
        // GetWorld() needs no test of its own here, because GetDemoNetDriver finds a driver only
        // through a world.
        if (AWorldSettings* const Settings = GetWorld()->GetWorldSettings(false, false))
        {
            Settings->DemoPlayTimeDilation = PlayRate;
        }
    }
}

void AReplaySpectatorControllerBase::SetCurrentReplayTimeToSeconds(float Seconds)
{
    if (UDemoNetDriver* const Driver = GetDemoNetDriver())
    {
        // The delegate is left unbound, so nothing here is told when the seek ends.
        Driver->GotoTimeInSeconds(Seconds, FOnGotoTimeDelegate());
    }
}
