#include "KestovarGameModeBase.h"

#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/World.h"
#include "GameFramework/CheatManager.h"
#include "GameFramework/GameSession.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/WorldSettings.h"
#include "Kismet/GameplayStatics.h"
#include "Misc/DateTime.h"

void AKestovarGameModeBase::HandleMatchHasStarted()
{
    // The parent's body is not called: its last step would record a replay under the bare map name, which a
    // second match on the same map would overwrite.
    UWorld* const World = GetWorld();

    if (GameSession)
    {
        GameSession->HandleMatchHasStarted();
    }

    // Players who joined before the start and have no pawn yet get one now.
    for (FConstPlayerControllerIterator It = World->GetPlayerControllerIterator(); It; ++It)
    {
        APlayerController* const PlayerController = It.Get();
        if (PlayerController && !PlayerController->GetPawn() && PlayerCanRestart(PlayerController))
        {
            RestartPlayer(PlayerController);
        }
    }

    if (GEngine)
    {
        GEngine->BlockTillLevelStreamingCompleted(World);
    }

    World->GetWorldSettings()->NotifyBeginPlay();
    World->GetWorldSettings()->NotifyMatchStarted();

    // "?BugLoc=X,Y,Z?BugRot=P,Y,R" puts every player with cheats at a given place when the match starts.
    const FString BugLocString = UGameplayStatics::ParseOption(OptionsString, TEXT("BugLoc"));
    const FString BugRotString = UGameplayStatics::ParseOption(OptionsString, TEXT("BugRot"));
    if (!BugLocString.IsEmpty() || !BugRotString.IsEmpty())
    {
        for (FConstPlayerControllerIterator It = World->GetPlayerControllerIterator(); It; ++It)
        {
            APlayerController* const PlayerController = It.Get();
            if (PlayerController && PlayerController->CheatManager)
            {
                PlayerController->CheatManager->BugItGoString(BugLocString, BugRotString);
            }
        }
    }

    if (IsHandlingReplays())
    {
        if (UGameInstance* const GameInstance = GetGameInstance())
        {
            // The game instance replaces "%m" by the map's name in the replay name; the friendly name keeps it.
            const FString ReplayName = FString(TEXT("%m_")) + FDateTime::Now().ToIso8601();
            GameInstance->StartRecordingReplay(ReplayName, ReplayName, TArray<FString>());
        }
    }
}
