// AGameSession, the session object of a match on the machine that runs it: how many may join, whether a
// login is approved, and what the session is told as the match goes from waiting to started to ended.
#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Info.h"

#include "GameSession.generated.h"

class APlayerController;

UCLASS(Config = Game, NotPlaceable)
class ENGINE_API AGameSession : public AInfo
{
    GENERATED_BODY()

public:
    AGameSession();

    // The players the session admits; the "MaxPlayers" URL option overrides it for one match.
    UPROPERTY(Config)
    int32 MaxPlayers = 16;

    UPROPERTY(Config)
    int32 MaxSpectators = 2;

    UPROPERTY()
    FName SessionName;

    // Reads the session's URL options ("?MaxPlayers=8"). A value that is not a whole number in
    // [0, MaxPlayersLimit] is refused with a log line and the configured value stays.
    virtual void InitOptions(const FString& Options);

    // The empty text when a player with these URL options may join, otherwise the reason ("Server full.").
    virtual FString ApproveLogin(const FString& Options);
    virtual bool AtCapacity(bool bSpectator) const;

    // Players the session counts, in the order they registered; PostLogin registers, Logout unregisters.
    virtual void RegisterPlayer(APlayerController* NewPlayer);
    virtual void UnregisterPlayer(const APlayerController* ExitingPlayer);
    int32 GetNumRegisteredPlayers() const;

    virtual void HandleMatchIsWaitingToStart();
    virtual void HandleMatchHasStarted();
    virtual void HandleMatchHasEnded();
    // True when the session takes over the start of the match (and starts it later itself).
    virtual bool HandleStartMatchRequest();

    bool IsMatchStartedForSession() const { return bMatchStarted; }
    // How often the session has been told that the match started; once per match start.
    int32 GetNumMatchStartsHandled() const { return NumMatchStartsHandled; }

    static constexpr int32 MaxPlayersLimit = 1024;

private:
    TArray<TWeakObjectPtr<APlayerController>> RegisteredPlayers;
    bool bMatchStarted = false;
    int32 NumMatchStartsHandled = 0;
};
