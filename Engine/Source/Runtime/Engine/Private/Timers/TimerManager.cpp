/*
 * Counts timers down and calls their delegates when they are due. Both SetTimer forms and
 * SetTimerForNextTick end in InternalSetTimer, which first clears whatever timer the given handle
 * named. Tick works in two passes: it moves all running timers forward and notes the due ones,
 * then sorts these by time and fires them. Callbacks may set, pause or clear timers, so the second
 * pass holds handles and looks each timer up again before every call.
 */
#include "TimerManager.h"

#include "EngineLogs.h"
#include "UObject/Class.h"
#include "UObject/ContentClass.h"

#include <algorithm>
#include <cmath>

// State of one timer. Timers owns it through a unique pointer, so its address survives growth of
// the array, but a pointer to it dies when the timer is removed.
struct FTimerManager::FTimerData
{
    FTimerHandle Handle;
    FTimerDelegate Delegate;
    // Only an identity to compare in ClearAllTimersForObject.
    const void* Object = nullptr;
    float Rate = 0.0f;
    // Seconds until the next firing; at or below zero it is due.
    double Remaining = 0.0;
    bool bLoop = false;
    bool bPaused = false;
    bool bTicksWhilePaused = false;
};

// The function is looked up by name at each firing, not when the delegate is made, so a wrong name
// shows up as a warning when the timer fires. The object is held weakly and is not kept alive by
// its timer.
FTimerDelegate FTimerDelegate::CreateUFunction(UObject* InObject, const FName& InFunctionName)
{
    const TWeakObjectPtr<UObject> Weak(InObject);
    // Binding the lambda to the object lets ClearAllTimersForObject find the timer through its
    // delegate, and lets Tick notice when the object is gone.
    return TDelegate<void()>::CreateWeakLambda(InObject,
                                               [Weak, InFunctionName]()
                                               {
                                                   UObject* const Object = Weak.Get();
                                                   if (!Object)
                                                   {
                                                       return;
                                                   }
                                                   UFunction* const Function = Object->FindFunction(InFunctionName);
                                                   if (!Function)
                                                   {
                                                       UE_LOG(LogTimerManager, Warning,
                                                              TEXT("A timer names the function %s, which %s does not "
                                                                   "have"),
                                                              *InFunctionName.ToString(), *Object->GetFullName());
                                                       return;
                                                   }
                                                   FParmsOnScope Parms(Function);
                                                   Object->ProcessEvent(Function, Parms.GetParms());
                                               });
}

FTimerManager::FTimerManager() = default;

// Defined here, where FTimerData is complete, because deleting the timers through their unique
// pointers needs the full type.
FTimerManager::~FTimerManager() = default;

void FTimerManager::SetTimer(FTimerHandle& InOutHandle, const FTimerDelegate& InDelegate, float InRate, bool InbLoop,
                             float InFirstDelay)
{
    // InternalSetTimer moves from its argument, so a copy is handed over and the caller's delegate
    // stays usable.
    FTimerDelegate Copy = InDelegate;
    InternalSetTimer(InOutHandle, std::move(Copy), nullptr, InRate, InbLoop, InFirstDelay);
}

void FTimerManager::SetTimer(FTimerHandle& InOutHandle, TFunction<void()>&& Callback, float InRate, bool InbLoop,
                             float InFirstDelay)
{
    InternalSetTimer(InOutHandle, FTimerDelegate::CreateLambda(std::move(Callback)), nullptr, InRate, InbLoop,
                     InFirstDelay);
}

FTimerHandle FTimerManager::SetTimerForNextTick(const FTimerDelegate& InDelegate)
{
    FTimerHandle Handle;
    FTimerDelegate Copy = InDelegate;
    // A first delay of 0 makes the timer due at the next Tick, unless a paused world holds it
    // back. The rate of 1 is never waited for; it is there because a rate of 0 would start no
    // timer. Called from a callback, the timer waits for the following Tick, as the due list is
    // already made.
    InternalSetTimer(Handle, std::move(Copy), nullptr, 1.0f, false, 0.0f);
    return Handle;
}

void FTimerManager::InternalSetTimer(FTimerHandle& InOutHandle, FTimerDelegate&& InDelegate, const void* InObject,
                                     float InRate, bool InbLoop, float InFirstDelay)
{
    // Done before the checks, so a refused call still stops the old timer and leaves the handle
    // invalid. Setting a rate of 0 is thus a quiet way to clear a timer.
    ClearTimer(InOutHandle);
    if (!FMath::IsFinite(InRate) || InRate <= 0.0f)
    {
        if (!FMath::IsFinite(InRate))
        {
            UE_LOG(LogTimerManager, Warning, TEXT("A timer rate that is not finite starts no timer"));
        }
        return;
    }
    if (!InDelegate.IsBound())
    {
        UE_LOG(LogTimerManager, Warning, TEXT("A timer without a callback is not started"));
        return;
    }
    auto Timer = TUniquePtr<FTimerData>(new FTimerData());
    // Each timer gets a new number, even when a handle is set again, so an old copy of the handle
    // does not reach the new timer.
    Timer->Handle.Handle = ++LastAssignedHandle;
    Timer->Delegate = std::move(InDelegate);
    Timer->Object = InObject;
    Timer->Rate = InRate;
    Timer->bLoop = InbLoop;
    // A negative or non-finite first delay means a full interval. With a rate of 2, a delay of -1
    // fires first after 2 seconds; a delay of 0.5 fires after 0.5 and, if looping, every 2 seconds
    // from then on.
    Timer->Remaining = (FMath::IsFinite(InFirstDelay) && InFirstDelay >= 0.0f) ? InFirstDelay : InRate;
    InOutHandle = Timer->Handle;
    Timers.Add(std::move(Timer));
}

void FTimerManager::ClearTimer(FTimerHandle& InHandle)
{
    if (InHandle.IsValid())
    {
        RemoveTimer(InHandle);
    }
    InHandle.Invalidate();
}

void FTimerManager::ClearAllTimersForObject(const void* Object)
{
    if (!Object)
    {
        return;
    }
    // A timer belongs to the object if it was stored with it or if its delegate is bound to it;
    // either is enough.
    Timers.RemoveAll([Object](const TUniquePtr<FTimerData>& Timer)
                     { return Timer->Object == Object || Timer->Delegate.IsBoundToObject(Object); });
}

void FTimerManager::RemoveTimer(FTimerHandle InHandle)
{
    Timers.RemoveAll([InHandle](const TUniquePtr<FTimerData>& Timer) { return Timer->Handle == InHandle; });
}

FTimerManager::FTimerData* FTimerManager::FindTimer(FTimerHandle InHandle)
{
    if (!InHandle.IsValid())
    {
        return nullptr;
    }
    for (TUniquePtr<FTimerData>& Timer : Timers)
    {
        if (Timer->Handle == InHandle)
        {
            return Timer.Get();
        }
    }
    return nullptr;
}

const FTimerManager::FTimerData* FTimerManager::FindTimer(FTimerHandle InHandle) const
{
    // Shares the search with the other overload, which changes nothing; the result is const again
    // for the caller.
    return const_cast<FTimerManager*>(this)->FindTimer(InHandle);
}

void FTimerManager::PauseTimer(FTimerHandle InHandle)
{
    if (FTimerData* Timer = FindTimer(InHandle))
    {
        // Remaining is left alone and Tick skips the timer, so it later goes on from where it
        // stopped.
        Timer->bPaused = true;
    }
}

void FTimerManager::UnPauseTimer(FTimerHandle InHandle)
{
    if (FTimerData* Timer = FindTimer(InHandle))
    {
        Timer->bPaused = false;
    }
}

void FTimerManager::SetTimerTicksWhilePaused(FTimerHandle InHandle, bool bTicksWhilePaused)
{
    if (FTimerData* Timer = FindTimer(InHandle))
    {
        Timer->bTicksWhilePaused = bTicksWhilePaused;
    }
}

bool FTimerManager::IsTimerActive(FTimerHandle InHandle) const
{
    const FTimerData* Timer = FindTimer(InHandle);
    return Timer && !Timer->bPaused;
}

bool FTimerManager::IsTimerPaused(FTimerHandle InHandle) const
{
    const FTimerData* Timer = FindTimer(InHandle);
    return Timer && Timer->bPaused;
}

bool FTimerManager::TimerExists(FTimerHandle InHandle) const
{
    return FindTimer(InHandle) != nullptr;
}

float FTimerManager::GetTimerRemaining(FTimerHandle InHandle) const
{
    const FTimerData* Timer = FindTimer(InHandle);
    // -1 tells a missing timer from a due one, which gives 0. Remaining can be below zero when an
    // earlier callback paused a one-shot timer that was already due.
    return Timer ? static_cast<float>(FMath::Max(0.0, Timer->Remaining)) : -1.0f;
}

float FTimerManager::GetTimerElapsed(FTimerHandle InHandle) const
{
    const FTimerData* Timer = FindTimer(InHandle);
    // For a timer waiting out a full interval: a rate of 5 with 3 seconds left gives 2.
    return Timer ? static_cast<float>(Timer->Rate - Timer->Remaining) : -1.0f;
}

float FTimerManager::GetTimerRate(FTimerHandle InHandle) const
{
    const FTimerData* Timer = FindTimer(InHandle);
    return Timer ? Timer->Rate : -1.0f;
}

int32 FTimerManager::GetNumTimers() const
{
    return Timers.Num();
}

void FTimerManager::Tick(float DeltaTime, bool bWorldPaused)
{
    // A callback that calls Tick gets no nested run, which would move the timers forward again in
    // the middle of firing.
    if (bInTick)
    {
        return;
    }
    // A negative or non-finite step counts as no time, but timers already at zero still fire.
    const double Step = (FMath::IsFinite(DeltaTime) && DeltaTime > 0.0f) ? DeltaTime : 0.0;
    InternalTime += Step;
    bInTick = true;

    // One due timer, held by handle because a callback fired earlier in the same tick may have
    // removed it.
    struct FDue
    {
        FTimerHandle Handle;
        // How far into this tick the first firing falls, for the order between timers.
        double When = 0.0;
        // Firings owed in this tick: 1 for a one-shot timer, possibly more for a loop.
        int32 Calls = 0;
        int32 Order = 0;
    };
    TArray<FDue> Due;
    for (int32 Index = 0; Index < Timers.Num(); ++Index)
    {
        FTimerData& Timer = *Timers[Index];
        if (Timer.bPaused || (bWorldPaused && !Timer.bTicksWhilePaused))
        {
            continue;
        }
        // The time left before the step is also the moment within the tick at which the timer
        // comes due: with 0.2 left and a step of 0.5, it fires 0.2 into the tick.
        const double Before = Timer.Remaining;
        Timer.Remaining -= Step;
        if (Timer.Remaining > 0.0)
        {
            continue;
        }
        int32 Calls = 1;
        if (Timer.bLoop)
        {
            // A loop that fell behind runs once for every interval it missed.
            const double Missed = std::floor(-Timer.Remaining / Timer.Rate);
            // With a rate of 1, 0.5 left and a step of 3, Remaining is -2.5: two intervals missed,
            // so three calls, and Remaining ends at 0.5. The cap keeps the conversion to int32 in
            // range when the rate is tiny; time not yet caught up stays in Remaining for later
            // ticks.
            Calls = static_cast<int32>(FMath::Min(Missed, 1.0e6)) + 1;
            Timer.Remaining += static_cast<double>(Calls) * Timer.Rate;
        }
        Due.Add(FDue{Timer.Handle, FMath::Max(0.0, Before), Calls, Index});
    }
    // Stable, so timers due at the same moment fire in the order they were added. All calls of one
    // loop run together at the place of its first.
    std::stable_sort(Due.begin(), Due.end(), [](const FDue& A, const FDue& B) { return A.When < B.When; });

    for (const FDue& Entry : Due)
    {
        for (int32 Call = 0; Call < Entry.Calls; ++Call)
        {
            // Looked up anew for every call, since the previous one may have cleared the timer.
            // One set again on the same handle has a new number and is not found by this entry.
            FTimerData* Timer = FindTimer(Entry.Handle);
            // Pausing from a callback drops the calls still owed to a loop; a due one-shot timer
            // stays and fires after it is unpaused.
            if (!Timer || Timer->bPaused)
            {
                break;
            }
            if (!Timer->Delegate.IsBound())
            {
                // The object it was bound to is gone.
                RemoveTimer(Entry.Handle);
                break;
            }
            // The callback may clear its own timer, which destroys the stored delegate, so a copy
            // is what runs.
            const FTimerDelegate Delegate = Timer->Delegate;
            if (!Timer->bLoop)
            {
                // Removed before the call, so the callback finds its own timer gone and can start
                // a new one on the same handle.
                RemoveTimer(Entry.Handle);
            }
            Delegate.ExecuteIfBound();
        }
    }
    bInTick = false;
}
