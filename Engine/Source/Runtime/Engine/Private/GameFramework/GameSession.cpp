/*
 * Keeps the limits and the player list that decide whether another login fits in the game.
 * InitOptions takes the limits from URL options, ApproveLogin turns the answer of AtCapacity into
 * a refusal text or an empty string, and RegisterPlayer and UnregisterPlayer maintain the weak
 * list that AtCapacity counts. Approval registers nobody, so the count rises only once
 * RegisterPlayer runs. The match handlers log each phase and track whether a match is running.
 */
#include "GameFramework/GameSession.h"

#include "GameFramework/PlayerController.h"
#include "Kismet/GameplayStatics.h"
#include "MatchLog.h"

DEFINE_LOG_CATEGORY(LogGameSession);

namespace
{

// A player limit from the URL options: a whole number in range, or the current value with a log line.
int32 ReadLimitOption(const FString& Options, const TCHAR* Key, int32 Current)
{
    if (!UGameplayStatics::HasOption(Options, Key))
    {
        return Current;
    }
    const FString Text = UGameplayStatics::ParseOption(Options, Key);
    // -1 lies outside the accepted range, so text that cannot be read as a number takes the same
    // path as a negative one. With a current limit of 16, "MaxPlayers=-3" logs a warning and keeps
    // 16, while "MaxPlayers=0" is accepted.
    constexpr int32 Unset = -1;
    const int32 Value = UGameplayStatics::GetIntOption(Options, Key, Unset);
    if (Value < 0 || Value > AGameSession::MaxPlayersLimit)
    {
        UE_LOG(LogGameSession, Warning, TEXT("Option %s=%s is not a whole number from 0 to %d; keeping %d"), Key, *Text,
               AGameSession::MaxPlayersLimit, Current);
        return Current;
    }
    return Value;
}

} // namespace

AGameSession::AGameSession()
{
    SessionName = FName(TEXT("GameSession"));
}

void AGameSession::InitOptions(const FString& Options)
{
    MaxPlayers = ReadLimitOption(Options, TEXT("MaxPlayers"), MaxPlayers);
    MaxSpectators = ReadLimitOption(Options, TEXT("MaxSpectators"), MaxSpectators);
}

FString AGameSession::ApproveLogin(const FString& Options)
{
    const bool bSpectator = UGameplayStatics::GetIntOption(Options, TEXT("SpectatorOnly"), 0) == 1;
    if (AtCapacity(bSpectator))
    {
        return FString(TEXT("Server full."));
    }
    return FString();
}

bool AGameSession::AtCapacity(bool bSpectator) const
{
    // A game played alone admits its own player whatever the limits say.
    if (GetNetMode() == NM_Standalone)
    {
        return false;
    }
    if (bSpectator)
    {
        return MaxSpectators <= 0;
    }
    // The login being judged is not in the list yet, hence >=: with a limit of 8, seven registered
    // players leave room for one more and eight do not.
    return GetNumRegisteredPlayers() >= MaxPlayers;
}

void AGameSession::RegisterPlayer(APlayerController* NewPlayer)
{
    if (!NewPlayer)
    {
        return;
    }
    // A controller that is already listed is not added again, so one player cannot take two places
    // in the count.
    for (const TWeakObjectPtr<APlayerController>& Entry : RegisteredPlayers)
    {
        if (Entry.Get() == NewPlayer)
        {
            return;
        }
    }
    RegisteredPlayers.Add(NewPlayer);
}

void AGameSession::UnregisterPlayer(const APlayerController* ExitingPlayer)
{
    // The same sweep drops entries whose controller is gone, so stale weak pointers do not pile up
    // in the list.
    RegisteredPlayers.RemoveAll([ExitingPlayer](const TWeakObjectPtr<APlayerController>& Entry)
                                { return !Entry.IsValid() || Entry.Get() == ExitingPlayer; });
}

int32 AGameSession::GetNumRegisteredPlayers() const
{
    int32 Count = 0;
    for (const TWeakObjectPtr<APlayerController>& Entry : RegisteredPlayers)
    {
        Count += Entry.IsValid() ? 1 : 0;
    }
    return Count;
}

void AGameSession::HandleMatchIsWaitingToStart()
{
    UE_LOG(LogGameSession, Log, TEXT("Session %s: match is waiting to start"), *SessionName.ToString());
}

void AGameSession::HandleMatchHasStarted()
{
    bMatchStarted = true;
    ++NumMatchStartsHandled;
    UE_LOG(LogGameSession, Log, TEXT("Session %s: match has started"), *SessionName.ToString());
}

void AGameSession::HandleMatchHasEnded()
{
    bMatchStarted = false;
    UE_LOG(LogGameSession, Log, TEXT("Session %s: match has ended"), *SessionName.ToString());
}

bool AGameSession::HandleStartMatchRequest()
{
    return false;
}
