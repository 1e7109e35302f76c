// UDemoNetDriver, the driver that records a world's replication stream into a replay or plays one back.
#pragma once

#include "CoreMinimal.h"
#include "Engine/NetDriver.h"

#include "DemoNetDriver.generated.h"

UCLASS(Transient, Config = Engine)
class ENGINE_API UDemoNetDriver : public UNetDriver
{
    GENERATED_BODY()

public:
    // True while the driver plays a replay back (the world's time then follows the replay play rate).
    virtual bool IsPlaying() const { return false; }
    virtual bool IsRecording() const { return false; }
};
