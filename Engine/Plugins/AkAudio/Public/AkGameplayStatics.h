// UAkGameplayStatics, the audio kit's functions for game code and content: posting an audio event by name.
#pragma once

#include "CoreMinimal.h"
#include "Kismet/BlueprintFunctionLibrary.h"

#include "AkGameplayStatics.generated.h"

UCLASS()
class AKAUDIO_API UAkGameplayStatics : public UBlueprintFunctionLibrary
{
    GENERATED_BODY()

public:
    // Posts the named event in the context object's world at the location. Does nothing for an empty name,
    // without the audio device, or when no world is found for the context object.
    UFUNCTION(BlueprintCallable)
    static void PostEventAtLocationByName(const FString& EventName, FVector Location, FRotator Orientation,
                                          UObject* WorldContextObject);
};
