/*
 * Carries a named event from game code to one process-wide device, which stores it, logs it and
 * then broadcasts it to listeners. The by-name entry point filters its input first and drops a
 * rejected post silently, with no log line or return value.
 */
#include "AkGameplayStatics.h"

#include "AkAudioDevice.h"
#include "Engine/Engine.h"
#include "Engine/World.h"

DEFINE_LOG_CATEGORY(LogAkAudio);

namespace
{
bool GDeviceAvailable = true;
} // namespace

FAkAudioDevice* FAkAudioDevice::Get()
{
    // Built on the first call and kept until exit. The flag only hides it, so recorded events and
    // bound listeners survive a spell of unavailability.
    static FAkAudioDevice Device;
    return GDeviceAvailable ? &Device : nullptr;
}

void FAkAudioDevice::SetDeviceAvailable(bool bAvailable)
{
    GDeviceAvailable = bAvailable;
}

void FAkAudioDevice::PostEventAtLocation(const FString& EventName, const FVector& Location, const FRotator& Orientation,
                                         UWorld* World)
{
    FAkPostedEvent Event;
    Event.EventName = EventName;
    Event.Location = Location;
    Event.Orientation = Orientation;
    Event.WorldName = World ? World->GetName() : FString();
    Event.WorldTimeSeconds = World ? World->GetTimeSeconds() : 0.0f;
    // Stored before the broadcast, so a listener reading the list finds this event last.
    PostedEvents.Add(Event);
    UE_LOG(LogAkAudio, Log, TEXT("Posted %s in %s at %s"), *EventName, *Event.WorldName, *Location.ToString());
    OnEventPosted.Broadcast(Event);
}

void UAkGameplayStatics::PostEventAtLocationByName(const FString& EventName, FVector Location, FRotator Orientation,
                                                   UObject* WorldContextObject)
{
    if (EventName.IsEmpty())
    {
        return;
    }
    FAkAudioDevice* const Device = FAkAudioDevice::Get();
    if (!Device)
    {
        return;
    }
    UWorld* const World = WorldContextObject ? WorldContextObject->GetWorld() : nullptr;
    if (!World || World->IsTornDown())
    {
        return;
    }
    Device->PostEventAtLocation(EventName, Location, Orientation, World);
}
