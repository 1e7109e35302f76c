// FTimerManager, the timers of a world or game instance: callbacks that run once or repeatedly after a
// delay, ticked with the world's frame. Timers bound to an object hold it weakly and never run once it is gone.
#pragma once

#include "CoreMinimal.h"
#include "Engine/EngineTypes.h"
#include "UObject/Object.h"
#include "UObject/WeakObjectPtrTemplates.h"

// The callback of a timer: a native delegate, which may also call a reflected function by name.
class ENGINE_API FTimerDelegate : public TDelegate<void()>
{
public:
    FTimerDelegate() = default;
    FTimerDelegate(const TDelegate<void()>& Other) : TDelegate<void()>(Other) {}

    // Calls the object's reflected function of that name through ProcessEvent, with a zero-filled parameter
    // record. Bound weakly; a function the object does not have is logged when the timer fires.
    static FTimerDelegate CreateUFunction(UObject* InObject, const FName& InFunctionName);
    void BindUFunction(UObject* InObject, const FName& InFunctionName)
    {
        *this = CreateUFunction(InObject, InFunctionName);
    }
};

class ENGINE_API FTimerManager
{
public:
    FTimerManager();
    ~FTimerManager();
    FTimerManager(const FTimerManager&) = delete;
    FTimerManager& operator=(const FTimerManager&) = delete;

    // Starts a timer and fills InOutHandle, replacing the timer the handle named. It first fires after
    // InFirstDelay seconds (InRate when the delay is negative), then every InRate seconds if it loops. A rate
    // of zero or below clears the handle's timer instead.
    template <class UserClass>
    void SetTimer(FTimerHandle& InOutHandle, UserClass* InObj, void (UserClass::*InTimerMethod)(), float InRate,
                  bool InbLoop = false, float InFirstDelay = -1.0f)
    {
        InternalSetTimer(InOutHandle, FTimerDelegate::CreateUObject(InObj, InTimerMethod), InObj, InRate, InbLoop,
                         InFirstDelay);
    }
    template <class UserClass>
    void SetTimer(FTimerHandle& InOutHandle, UserClass* InObj, void (UserClass::*InTimerMethod)() const, float InRate,
                  bool InbLoop = false, float InFirstDelay = -1.0f)
    {
        InternalSetTimer(InOutHandle, FTimerDelegate::CreateUObject(InObj, InTimerMethod), InObj, InRate, InbLoop,
                         InFirstDelay);
    }
    void SetTimer(FTimerHandle& InOutHandle, const FTimerDelegate& InDelegate, float InRate, bool InbLoop,
                  float InFirstDelay = -1.0f);
    void SetTimer(FTimerHandle& InOutHandle, TFunction<void()>&& Callback, float InRate, bool InbLoop,
                  float InFirstDelay = -1.0f);
    // Runs the delegate at the start of the next tick.
    FTimerHandle SetTimerForNextTick(const FTimerDelegate& InDelegate);

    // Stops the handle's timer if there is one, and always leaves the handle unset.
    void ClearTimer(FTimerHandle& InHandle);
    // Stops every timer bound to the object.
    void ClearAllTimersForObject(const void* Object);

    void PauseTimer(FTimerHandle InHandle);
    void UnPauseTimer(FTimerHandle InHandle);

    // A timer that runs while the world is paused (for the controls of a paused game).
    void SetTimerTicksWhilePaused(FTimerHandle InHandle, bool bTicksWhilePaused);

    // The handle names a timer that is waiting to fire and not paused.
    bool IsTimerActive(FTimerHandle InHandle) const;
    bool IsTimerPaused(FTimerHandle InHandle) const;
    // Waiting, paused or about to fire this tick.
    bool TimerExists(FTimerHandle InHandle) const;
    // Seconds until it fires next; -1 when the handle names no timer.
    float GetTimerRemaining(FTimerHandle InHandle) const;
    float GetTimerElapsed(FTimerHandle InHandle) const;
    float GetTimerRate(FTimerHandle InHandle) const;
    int32 GetNumTimers() const;

    // Advances the timers by DeltaTime and runs those that are due, in the order they fall due. A looping
    // timer that fell behind runs once for each interval it missed. While paused, only timers marked to run
    // while paused advance.
    void Tick(float DeltaTime, bool bWorldPaused = false);

private:
    struct FTimerData;

    void InternalSetTimer(FTimerHandle& InOutHandle, FTimerDelegate&& InDelegate, const void* InObject, float InRate,
                          bool InbLoop, float InFirstDelay);
    FTimerData* FindTimer(FTimerHandle InHandle);
    const FTimerData* FindTimer(FTimerHandle InHandle) const;
    void RemoveTimer(FTimerHandle InHandle);

    TArray<TUniquePtr<FTimerData>> Timers;
    uint64 LastAssignedHandle = 0;
    // Timer time of this manager (sums of the deltas it was ticked with).
    double InternalTime = 0.0;
    bool bInTick = false;
};
