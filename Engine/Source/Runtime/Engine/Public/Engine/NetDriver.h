// UNetDriver, what connects a world to other machines: the world hands it the frame's incoming traffic at
// the start of its tick and the outgoing replication at the end.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"

#include "NetDriver.generated.h"

class UWorld;

UCLASS(Transient, Config = Engine)
class ENGINE_API UNetDriver : public UObject
{
    GENERATED_BODY()

public:
    UPROPERTY(Transient)
    UWorld* World = nullptr;

    virtual void SetWorld(UWorld* InWorld) { World = InWorld; }
    // The first step of the world's frame: receives and applies what arrived.
    virtual void TickDispatch(float DeltaSeconds);
    // The last step of the world's frame: sends this frame's changes.
    virtual void TickFlush(float DeltaSeconds);
    virtual bool IsServer() const { return false; }
};
