/*
 * Forwards replay playback to the engine; DemoPlay supplies a null world override and no
 * additional options.
 */
#include "KestovarGameInstanceBase.h"

bool UKestovarGameInstanceBase::PlayReplay(const FString& InName, UWorld* WorldOverride,
                                           const TArray<FString>& AdditionalOptions)
{
    return Super::PlayReplay(InName, WorldOverride, AdditionalOptions);
}

bool UKestovarGameInstanceBase::DemoPlay(FString InName)
{
    return PlayReplay(InName, nullptr, TArray<FString>());
}
