/*
 * Turns focus changes of the viewport into named audio events. Both handlers go through one
 * helper, which posts at the world origin with the client's current world as context.
 */
#include "KVGameViewportClient.h"

#include "AkGameplayStatics.h"
#include "Engine/World.h"

namespace
{
void PostAudioEvent(const TCHAR* EventName, UObject* WorldContextObject)
{
    UAkGameplayStatics::PostEventAtLocationByName(FString(EventName), FVector::ZeroVector, FRotator::ZeroRotator,
                                                  WorldContextObject);
}
} // namespace

void UKVGameViewportClient::LostFocus(FViewport* InViewport)
{
    (void)InViewport;
    PostAudioEvent(TEXT("Mute_Master_Audio_Bus"), GetWorld());
}

void UKVGameViewportClient::ReceivedFocus(FViewport* InViewport)
{
    (void)InViewport;
    PostAudioEvent(TEXT("UnMute_Master_Audio_Bus"), GetWorld());
}
