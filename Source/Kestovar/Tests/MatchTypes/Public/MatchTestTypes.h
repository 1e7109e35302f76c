// Helpers of the game module's match tests: a cheat manager that records every BugItGoString call it gets
// before doing what the engine's does.
#pragma once

#include "GameFramework/CheatManager.h"

#include "MatchTestTypes.generated.h"

UCLASS()
class URecordingCheatManager : public UCheatManager
{
    GENERATED_BODY()

public:
    struct FBugItCall
    {
        FString Controller;
        FString Location;
        FString Rotation;
    };

    // Every call made to any recording cheat manager, in order, with the name of its controller.
    static TArray<FBugItCall>& Calls();

    void BugItGoString(const FString& TheLocation, const FString& TheRotation) override;
};
