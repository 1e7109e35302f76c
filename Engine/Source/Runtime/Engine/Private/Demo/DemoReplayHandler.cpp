// The process's replay handler: recording through the world's demo driver. It registers itself when the Engine
// module is loaded, so every program and test has a recorder without asking for one.

#include "Demo/DemoLog.h"
#include "Engine/DemoNetDriver.h"
#include "Engine/GameInstance.h"
#include "Engine/World.h"

namespace
{
class FDemoReplayHandler final : public IReplayHandler
{
public:
    FDemoReplayHandler()
    {
        if (!UGameInstance::GetReplayHandler())
        {
            UGameInstance::SetReplayHandler(this);
        }
    }

    ~FDemoReplayHandler() override
    {
        if (UGameInstance::GetReplayHandler() == this)
        {
            UGameInstance::SetReplayHandler(nullptr);
        }
    }

    bool StartRecording(UWorld* World, const FString& Name, const TArray<FString>& URLOptions) override
    {
        if (!World)
        {
            return false;
        }
        // One recording per world: a new one ends the one before.
        StopRecording(World);
        UDemoNetDriver* const Driver = NewObject<UDemoNetDriver>(World);
        FString Error;
        if (!Driver->InitRecording(World, Name, URLOptions, Error))
        {
            UE_LOG(LogDemo, Error, TEXT("Replay %s not recorded: %s"), *Name, *Error);
            return false;
        }
        World->DemoNetDriver = Driver;
        return true;
    }

    void StopRecording(UWorld* World) override
    {
        UDemoNetDriver* const Driver = World ? World->GetDemoNetDriver() : nullptr;
        if (!Driver || !Driver->IsRecording())
        {
            return;
        }
        Driver->StopDemo();
        World->DemoNetDriver = nullptr;
    }

    bool StartPlayback(UWorld* /*World*/, const FString& Name, const TArray<FString>& /*URLOptions*/) override
    {
        UE_LOG(LogDemo, Warning, TEXT("Replay %s not played: replay playback is not built yet"), *Name);
        return false;
    }

    bool IsPlayingReplay(const UWorld* World) const override
    {
        const UDemoNetDriver* const Driver = World ? World->GetDemoNetDriver() : nullptr;
        return Driver && Driver->IsPlaying();
    }
};

FDemoReplayHandler GDemoReplayHandler;
} // namespace
