// FAkAudioDevice, the audio kit's device: here it plays nothing and keeps a list of the events posted to it,
// for the programs that print what a player would hear and for tests.
#pragma once

#include "CoreMinimal.h"

class UWorld;

DECLARE_LOG_CATEGORY_EXTERN(LogAkAudio, Log, All);

struct FAkPostedEvent
{
    FString EventName;
    FVector Location;
    FRotator Orientation;
    // The name of the world the event was posted in.
    FString WorldName;
    // The world's game time when it was posted.
    float WorldTimeSeconds = 0.0f;
};

class AKAUDIO_API FAkAudioDevice
{
public:
    // The device, or null while there is none (the kit then posts nothing).
    static FAkAudioDevice* Get();
    // Programs without sound, and tests, can take the device away and give it back.
    static void SetDeviceAvailable(bool bAvailable);

    // Records and logs the event, raising OnEventPosted.
    void PostEventAtLocation(const FString& EventName, const FVector& Location, const FRotator& Orientation,
                             UWorld* World);

    const TArray<FAkPostedEvent>& GetPostedEvents() const { return PostedEvents; }
    void ClearPostedEvents() { PostedEvents.Empty(); }

    DECLARE_MULTICAST_DELEGATE_OneParam(FOnEventPosted, const FAkPostedEvent&);
    FOnEventPosted OnEventPosted;

private:
    TArray<FAkPostedEvent> PostedEvents;
};
