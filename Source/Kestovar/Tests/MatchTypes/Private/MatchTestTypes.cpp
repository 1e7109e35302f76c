/*
 * Notes each BugItGoString call in one static array shared by all instances, then runs the
 * engine's version; without an outer controller the recorded name is empty.
 */
#include "MatchTestTypes.h"

#include "GameFramework/PlayerController.h"

TArray<URecordingCheatManager::FBugItCall>& URecordingCheatManager::Calls()
{
    static TArray<FBugItCall> Recorded;
    return Recorded;
}

void URecordingCheatManager::BugItGoString(const FString& TheLocation, const FString& TheRotation)
{
    const APlayerController* const Controller = GetOuterAPlayerController();
    Calls().Add({Controller ? Controller->GetName() : FString(), TheLocation, TheRotation});
    Super::BugItGoString(TheLocation, TheRotation);
}
