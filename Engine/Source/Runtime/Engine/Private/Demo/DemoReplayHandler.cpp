// The process's replay handler: recording and playback through the world's demo driver. It registers itself
// when the Engine module is loaded, so every program and test has a recorder and a player without asking.

#include "Demo/DemoLog.h"
#include "Engine/DemoNetDriver.h"
#include "Engine/GameInstance.h"
#include "Engine/MapFile.h"
#include "Engine/World.h"
#include "Misc/Paths.h"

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

    bool StartPlayback(UWorld* World, const FString& Name, const TArray<FString>& URLOptions) override
    {
        UGameInstance* const GameInstance = World ? World->GetGameInstance() : nullptr;
        if (!GameInstance)
        {
            UE_LOG(LogDemo, Error, TEXT("Replay %s not played: the world has no game instance"), *Name);
            return false;
        }
        // Everything that can refuse the replay is asked before the world is replaced.
        FString MapName;
        FString Error;
        if (!UDemoNetDriver::ReadReplayMapName(Name, MapName, Error))
        {
            UE_LOG(LogDemo, Error, TEXT("Replay %s not played: %s"), *Name, *Error);
            return false;
        }
        if (!FMapFile::IsValidMapName(MapName) || !FPaths::FileExists(FMapFile::GetMapFilePath(MapName)))
        {
            UE_LOG(LogDemo, Error, TEXT("Replay %s not played: its map %s is not here"), *Name, *MapName);
            return false;
        }

        // A world that plays a replay is a client of the recorded match, on the map it was recorded on.
        GameInstance->SetNetMode(NM_Client);
        if (!GameInstance->LoadMap(MapName, Error))
        {
            UE_LOG(LogDemo, Error, TEXT("Replay %s not played: %s"), *Name, *Error);
            return false;
        }
        UWorld* const PlayWorld = GameInstance->GetWorld();
        UDemoNetDriver* const Driver = NewObject<UDemoNetDriver>(PlayWorld);
        PlayWorld->DemoNetDriver = Driver;
        if (!Driver->InitPlayback(PlayWorld, Name, URLOptions, Error))
        {
            PlayWorld->DemoNetDriver = nullptr;
            UE_LOG(LogDemo, Error, TEXT("Replay %s not played: %s"), *Name, *Error);
            return false;
        }
        return true;
    }

    bool IsPlayingReplay(const UWorld* World) const override
    {
        const UDemoNetDriver* const Driver = World ? World->GetDemoNetDriver() : nullptr;
        return Driver && Driver->IsPlaying();
    }
};

FDemoReplayHandler GDemoReplayHandler;
} // namespace
