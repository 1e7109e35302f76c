// The arena game mode: the match starts once two players have joined and ends when its time limit passes;
// with authority it keeps the match's telemetry log, open from its begin of play to the end of the match.
#include "ArenaMatch.h"
#include "KestovarContent.h"

#include "Engine/World.h"
#include "EquipmentBase.h"
#include "GameFramework/Controller.h"
#include "GameFramework/GameMode.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/PlayerState.h"
#include "HAL/PlatformFileManager.h"
#include "KVCheatManager.h"
#include "KVPlayerControllerBase.h"
#include "KVPlayerStateBase.h"
#include "KestovarCharacterBase.h"
#include "KestovarGameStateBase.h"
#include "Kismet/GameplayStatics.h"
#include "Misc/DateTime.h"
#include "Misc/Paths.h"
#include "ReplaySpectatorControllerBase.h"
#include "TelemetryLog.h"
#include "UObject/ContentClass.h"
#include "WeaponBase2.h"

#include <map>

DEFINE_LOG_CATEGORY_STATIC(LogArena, Log, All);

namespace KestovarContent
{
namespace
{

constexpr float PollIntervalSeconds = 1.0f;

// One match's bookkeeping, kept beside the game mode (content classes add no properties).
struct FArenaMatch
{
    // Tells this match from one of an earlier game mode that had the same address.
    TWeakObjectPtr<AGameModeBase> GameMode;
    // Set only while the log is open and rooted, and null if it failed to open or has been closed.
    // Code that writes a record tests it first, and the match itself runs on without it.
    UTelemetryLog* Log = nullptr;
    // Once the match has ended its log stays closed.
    bool bLogClosed = false;
    // True from BeginRound to EndRound. It decides whether records carry real round times, whether
    // the time limit counts and whether players are polled.
    bool bRoundRunning = false;
    // World time in seconds when the round began; elapsed time and the time limit are both
    // measured from it.
    float RoundStartSeconds = 0.0f;
    // Time gathered by the tick towards the next poll.
    float SecondsSincePoll = 0.0f;
    int32 TimeLimitSeconds = DefaultTimeLimitSeconds;
};

// The map is built at first use. References to its entries stay valid when others are inserted,
// which BeginMatch relies on when it returns one. An entry can outlast its game mode, so look
// matches up through FindMatch, not directly.
std::map<const AGameModeBase*, FArenaMatch>& Matches()
{
    static std::map<const AGameModeBase*, FArenaMatch> Map;
    return Map;
}

// Gives the match only if the entry belongs to this very object. If a new game mode gets the
// address of a destroyed one, the key is found, but the old weak pointer no longer resolves and
// the answer is null. A null game mode finds nothing either, so ReportDamage can pass one on
// without a test.
FArenaMatch* FindMatch(const AGameModeBase* GameMode)
{
    const auto Found = Matches().find(GameMode);
    return Found == Matches().end() || Found->second.GameMode.Get() != GameMode ? nullptr : &Found->second;
}

void OpenLog(AGameModeBase* GameMode, FArenaMatch& Match);

// A timespan counts ticks of 100 nanoseconds, so 1.5 seconds becomes 15,000,000 ticks. The cast
// drops any fraction of a tick.
FTimespan SecondsToTimespan(double Seconds)
{
    return FTimespan(static_cast<int64>(Seconds * static_cast<double>(ETimespan::TicksPerSecond)));
}

// The three times every record starts with.
template <typename TEvent>
TEvent MakeEvent(const AGameModeBase* GameMode, const FArenaMatch& Match, FTelemetryEventType Type)
{
    TEvent Event;
    Event.Timestamp = FDateTime::Now();
    Event.Type = Type;
    const UWorld* const World = GameMode->GetWorld();
    // Outside a round both times are zero, as for a player who connects before the start. With a
    // limit of 600 and a round begun at world time 12, a record made at 102 gets a round time of
    // 90 seconds and a remaining time of 510.
    const double Elapsed = Match.bRoundRunning && World ? World->GetTimeSeconds() - Match.RoundStartSeconds : 0.0;
    Event.RoundTime = SecondsToTimespan(FMath::Max(Elapsed, 0.0));
    // The round ends on the first check after the limit, so elapsed time can pass it slightly; at
    // 600.02 seconds the remaining time is held at zero and does not turn negative.
    Event.RemainingTime =
        SecondsToTimespan(Match.bRoundRunning ? FMath::Max(Match.TimeLimitSeconds - Elapsed, 0.0) : 0.0);
    return Event;
}

// A missing controller or player state gives an empty name, so the record is still written.
FString NameOfController(const AController* Controller)
{
    // The game's player state keeps the name given at login in PlayerName (on the server, where this runs).
    return Controller && Controller->PlayerState ? Controller->PlayerState->PlayerName : FString();
}

// Stands in the world's origin for a missing pawn, as when a player restart has left the
// controller without one.
FVector LocationOf(const APawn* Pawn)
{
    return Pawn ? Pawn->GetActorLocation() : FVector::ZeroVector;
}

// Opens the log and hands it to the match only on success. Failure is reported once in the
// engine's log and leaves Match.Log null; the match then plays without telemetry.
void OpenLog(AGameModeBase* GameMode, FArenaMatch& Match)
{
    if (Match.bLogClosed)
    {
        return;
    }
    UWorld* const World = GameMode->GetWorld();
    const FString MapName = World ? World->GetMapName() : FString(TEXT("Map"));
    const FString Filename = FString(TelemetryFilePrefix) + MapName + TEXT("-") +
                             FDateTime::Now().ToString(TEXT("%Y.%m.%d-%H.%M.%S.%s")) + TEXT(".log");
    // The log makes no folder of its own.
    FPlatformFileManager::Get().GetPlatformFile().CreateDirectoryTree(*FPaths::ProjectSavedDir());
    UTelemetryLog* const Log = NewObject<UTelemetryLog>(GameMode);
    // The name has to be set before InitResources, which opens the file; IsOpen then tells whether
    // that worked. The name is relative to the Saved folder, which is why the messages put that
    // folder in front of it.
    Log->Filename = Filename;
    Log->InitResources();
    if (!Log->IsOpen())
    {
        UE_LOG(LogArena, Error, TEXT("Telemetry log %s%s did not open"), *FPaths::ProjectSavedDir(), *Filename);
        return;
    }
    // Kept from collection while it writes: nothing reflected holds it.
    Log->AddToRoot();
    // Assigned only after the log is open and rooted, so a log pointer that is not null can be
    // written to at once. CloseLog undoes both steps.
    Match.Log = Log;
    UE_LOG(LogArena, Log, TEXT("Telemetry log: %s%s"), *FPaths::ProjectSavedDir(), *Filename);
}

// The game mode's match, begun at the first call: its log opens at the begin of play, or earlier when a player
// joins or starts before it (a game played alone logs its player in while the map loads).
FArenaMatch& BeginMatch(AGameModeBase* GameMode)
{
    // Later calls return the same entry. Login, player restart, begin of play and the start of the
    // match may therefore come in any order without opening a second log.
    if (FArenaMatch* const Existing = FindMatch(GameMode))
    {
        return *Existing;
    }
    FArenaMatch& Match = Matches()[GameMode];
    // FindMatch may have rejected an entry that is still stored under this address, and the index
    // operator returns that old entry. Resetting it keeps the earlier match's closed flag, round
    // state and times out of the new one. The game mode is set afterwards, since the reset clears
    // it.
    Match = FArenaMatch();
    Match.GameMode = GameMode;
    // "TimeLimit=120" gives 120 seconds and no option gives 600. Zero or a negative number is
    // raised to 1, so a round always has some length.
    Match.TimeLimitSeconds = FMath::Max(
        1, UGameplayStatics::GetIntOption(GameMode->OptionsString, TEXT("TimeLimit"), DefaultTimeLimitSeconds));
    OpenLog(GameMode, Match);
    return Match;
}

// Releases the log's resources while the object is still rooted, then lets it be collected. A
// second call finds Log null and does nothing more, so both the state change and the logout
// handler may close it.
void CloseLog(FArenaMatch& Match)
{
    Match.bLogClosed = true;
    if (Match.Log)
    {
        Match.Log->ReleaseResources();
        Match.Log->RemoveFromRoot();
        Match.Log = nullptr;
    }
}

void BeginRound(AGameMode* GameMode, FArenaMatch& Match)
{
    const UWorld* const World = GameMode->GetWorld();
    // The round state is set before the record is made, because MakeEvent reads it: the
    // round-begin record then shows zero elapsed and the full limit remaining. It is set without a
    // log too, since the time limit depends on it.
    Match.bRoundRunning = true;
    Match.RoundStartSeconds = World ? World->GetTimeSeconds() : 0.0f;
    Match.SecondsSincePoll = 0.0f;
    if (Match.Log)
    {
        FTelemetryRoundBeginEvent Event =
            MakeEvent<FTelemetryRoundBeginEvent>(GameMode, Match, FTelemetryEventType::TET_RoundBegin);
        Event.MapName = World ? World->GetMapName() : FString();
        Match.Log->PrintRoundBeginEvent(Event);
    }
}

void EndRound(AGameMode* GameMode, FArenaMatch& Match)
{
    // Several states lead here in turn, for example WaitingPostMatch and later LeavingMap. The
    // running flag lets only the first of them write a round-end record.
    if (Match.bRoundRunning && Match.Log)
    {
        FTelemetryRoundEndEvent Event =
            MakeEvent<FTelemetryRoundEndEvent>(GameMode, Match, FTelemetryEventType::TET_RoundEnd);
        const UWorld* const World = GameMode->GetWorld();
        Event.MapName = World ? World->GetMapName() : FString();
        Match.Log->PrintRoundEndEvent(Event);
    }
    // Cleared after the record is written; cleared earlier, the record would carry zero for both
    // times.
    Match.bRoundRunning = false;
}

// Writes one record for each player controller that has a pawn. Without an open log it returns
// before the loop.
void PollPlayers(AGameModeBase* GameMode, FArenaMatch& Match)
{
    UWorld* const World = GameMode->GetWorld();
    if (!World || !Match.Log)
    {
        return;
    }
    for (FConstPlayerControllerIterator It = World->GetPlayerControllerIterator(); It; ++It)
    {
        APlayerController* const Controller = It.Get();
        APawn* const Pawn = Controller ? Controller->GetPawn() : nullptr;
        // A player without a pawn, such as one waiting to spawn, has no position or velocity to
        // record.
        if (!Pawn)
        {
            continue;
        }
        FTelemetryPollEvent Event = MakeEvent<FTelemetryPollEvent>(GameMode, Match, FTelemetryEventType::TET_Poll);
        Event.Player = NameOfController(Controller);
        Event.PlayerPosition = Pawn->GetActorLocation();
        Event.PlayerVelocity = Pawn->GetVelocity();
        Match.Log->PrintPollEvent(Event);
    }
}

// A standalone game can never gather a second player, so one is enough there; every other net mode
// waits for PlayersToStart.
int32 PlayersNeeded(const AGameModeBase* GameMode)
{
    return GameMode->GetNetMode() == NM_Standalone ? 1 : PlayersToStart;
}

} // namespace

// The game's player controller with the game's cheat manager.
UClass* MakeControllerClass()
{
    UClass* const Class = CreateContentClass(ControllerPath, AKVPlayerControllerBase::StaticClass());
    if (Class)
    {
        SetContentDefault(Class, TEXT("CheatClass"), TSubclassOf<UCheatManager>(UKVCheatManager::StaticClass()));
    }
    return Class;
}

// Sets the match's default classes and replaces the game mode's script events with bodies that
// work on the FArenaMatch found for the calling game mode. All of a match's changing state is kept
// there and not in the class.
UClass* MakeGameModeClass()
{
    UClass* const Class = CreateContentClass(GameModePath, GetGameModeParentClass());
    if (!Class)
    {
        return nullptr;
    }
    // The character class is found by its path, so it has to be made before this runs;
    // RegisterContentClasses keeps to that order. Otherwise the lookup gives null and there is no
    // default pawn.
    SetContentDefault(Class, TEXT("DefaultPawnClass"), TSubclassOf<APawn>(FindObject<UClass>(nullptr, CharacterPath)));
    // The game's own match classes: its game state, player controller (with the game's cheat manager), player
    // state and replay viewer. Recording on the dedicated server comes from the project's Game configuration.
    SetContentDefault(Class, TEXT("GameStateClass"),
                      TSubclassOf<AGameStateBase>(AKestovarGameStateBase::StaticClass()));
    SetContentDefault(Class, TEXT("PlayerControllerClass"), TSubclassOf<APlayerController>(MakeControllerClass()));
    SetContentDefault(Class, TEXT("PlayerStateClass"), TSubclassOf<APlayerState>(AKVPlayerStateBase::StaticClass()));
    SetContentDefault(Class, TEXT("ReplaySpectatorPlayerControllerClass"),
                      TSubclassOf<APlayerController>(AReplaySpectatorControllerBase::StaticClass()));

    ImplementContentFunction(Class, TEXT("ReceiveBeginPlay"),
                             [](FContentCall& Call) { BeginMatch(Call.GetObjectAs<AGameMode>()); });
    ImplementContentFunction(Class, TEXT("ReadyToStartMatch"),
                             [](FContentCall& Call)
                             {
                                 AGameMode* const GameMode = Call.GetObjectAs<AGameMode>();
                                 Call.SetReturn(GameMode->GetNumPlayers() >= PlayersNeeded(GameMode));
                             });
    ImplementContentFunction(Class, TEXT("ReadyToEndMatch"),
                             [](FContentCall& Call)
                             {
                                 AGameMode* const GameMode = Call.GetObjectAs<AGameMode>();
                                 const FArenaMatch* const Match = FindMatch(GameMode);
                                 const UWorld* const World = GameMode->GetWorld();
                                 // Without a running round the answer is false, so waiting for
                                 // players uses up no time. A round begun at world time 12 with a
                                 // limit of 600 is ready to end once world time reaches 612.
                                 Call.SetReturn(Match && Match->bRoundRunning && World &&
                                                World->GetTimeSeconds() - Match->RoundStartSeconds >=
                                                    static_cast<float>(Match->TimeLimitSeconds));
                             });
    ImplementContentFunction(Class, TEXT("K2_OnSetMatchState"),
                             [](FContentCall& Call)
                             {
                                 AGameMode* const GameMode = Call.GetObjectAs<AGameMode>();
                                 const FName State = Call.Get<FName>(TEXT("NewState"));
                                 // Only the start of play may create the match. States that come
                                 // earlier find none if nobody has joined yet, and the handler
                                 // returns without opening a log.
                                 FArenaMatch* const Match =
                                     State == MatchState::InProgress ? &BeginMatch(GameMode) : FindMatch(GameMode);
                                 if (!Match)
                                 {
                                     return;
                                 }
                                 if (State == MatchState::InProgress)
                                 {
                                     BeginRound(GameMode, *Match);
                                 }
                                 else if (State == MatchState::WaitingPostMatch || State == MatchState::LeavingMap ||
                                          State == MatchState::Aborted)
                                 {
                                     // The match's play is over; its log closes once the last player has left
                                     // (or, at the latest, when the log object goes at shutdown).
                                     EndRound(GameMode, *Match);
                                     // With no player left, no logout will follow that could close
                                     // the log, so it is closed here. Otherwise K2_OnLogout closes
                                     // it when the last player goes.
                                     if (GameMode->GetNumPlayers() == 0)
                                     {
                                         CloseLog(*Match);
                                     }
                                 }
                             });
    ImplementContentFunction(Class, TEXT("ReceiveTick"),
                             [](FContentCall& Call)
                             {
                                 AGameMode* const GameMode = Call.GetObjectAs<AGameMode>();
                                 FArenaMatch* const Match = FindMatch(GameMode);
                                 if (!Match || !Match->bRoundRunning)
                                 {
                                     return;
                                 }
                                 Match->SecondsSincePoll += Call.Get<float>(TEXT("DeltaSeconds"));
                                 if (Match->SecondsSincePoll >= PollIntervalSeconds)
                                 {
                                     // Subtracts the interval and does not reset to zero, so the
                                     // remainder counts towards the next poll: 0.95 plus a frame
                                     // of 0.1 gives 1.05, polls, and keeps 0.05. A tick polls once
                                     // at most; after a frame of 3.2 seconds the rest is caught up
                                     // on the following ticks.
                                     Match->SecondsSincePoll -= PollIntervalSeconds;
                                     PollPlayers(GameMode, *Match);
                                 }
                             });
    ImplementContentFunction(Class, TEXT("K2_PostLogin"),
                             [](FContentCall& Call)
                             {
                                 AGameMode* const GameMode = Call.GetObjectAs<AGameMode>();
                                 FArenaMatch* const Match = &BeginMatch(GameMode);
                                 if (!Match->Log)
                                 {
                                     return;
                                 }
                                 FTelemetryPlayerConnectEvent Event = MakeEvent<FTelemetryPlayerConnectEvent>(
                                     GameMode, *Match, FTelemetryEventType::TET_PlayerConnect);
                                 Event.Player = NameOfController(Call.Get<APlayerController*>(TEXT("NewPlayer")));
                                 // The new player is already counted, so the first to join is
                                 // recorded with 1.
                                 Event.ConnectionCount = GameMode->GetNumPlayers();
                                 Match->Log->PrintPlayerConnectEvent(Event);
                             });
    ImplementContentFunction(Class, TEXT("K2_OnLogout"),
                             [](FContentCall& Call)
                             {
                                 AGameMode* const GameMode = Call.GetObjectAs<AGameMode>();
                                 // Looks the match up without creating it: a player's leaving must
                                 // not open a new log.
                                 FArenaMatch* const Match = FindMatch(GameMode);
                                 if (!Match || !Match->Log)
                                 {
                                     return;
                                 }
                                 FTelemetryPlayerDisconnectEvent Event = MakeEvent<FTelemetryPlayerDisconnectEvent>(
                                     GameMode, *Match, FTelemetryEventType::TET_PlayerDisconnect);
                                 Event.Player = NameOfController(Call.Get<AController*>(TEXT("ExitingController")));
                                 // The leaving player is no longer counted, so the last one out is
                                 // recorded with 0.
                                 Event.ConnectionCount = GameMode->GetNumPlayers();
                                 Match->Log->PrintPlayerDisconnectEvent(Event);
                                 // The log closes only after the round is over and everyone has
                                 // left. While the match waits to start, others may still join, so
                                 // it stays open. If the last player leaves during a round it also
                                 // stays open, because the round-end record is still to come; the
                                 // state change then closes it.
                                 if (!Match->bRoundRunning && GameMode->GetMatchState() != MatchState::WaitingToStart &&
                                     GameMode->GetNumPlayers() == 0)
                                 {
                                     CloseLog(*Match);
                                 }
                             });
    ImplementContentFunction(Class, TEXT("K2_OnRestartPlayer"),
                             [](FContentCall& Call)
                             {
                                 AGameMode* const GameMode = Call.GetObjectAs<AGameMode>();
                                 FArenaMatch* const Match = &BeginMatch(GameMode);
                                 AController* const Controller = Call.Get<AController*>(TEXT("NewPlayer"));
                                 // Without a controller there is no player to name, so no spawn is
                                 // recorded.
                                 if (!Match->Log || !Controller)
                                 {
                                     return;
                                 }
                                 // Spawns have no event type of their own.
                                 FTelemetryPlayerSpawnEvent Event = MakeEvent<FTelemetryPlayerSpawnEvent>(
                                     GameMode, *Match, FTelemetryEventType::TET_Poll);
                                 // A missing pawn or one of another class gives null here, and the
                                 // weapon and equipment names are then empty, while the position
                                 // is still taken from whatever pawn there is.
                                 const AKestovarCharacterBase* const Character =
                                     Cast<AKestovarCharacterBase>(Controller->GetPawn());
                                 Event.Player = NameOfController(Controller);
                                 Event.PlayerPosition = LocationOf(Controller->GetPawn());
                                 Event.Weapon = WeaponNameOf(Character);
                                 Event.Equipment = EquipmentNameOf(Character);
                                 Match->Log->PrintPlayerSpawnEvent(Event);
                             });
    return Class;
}

void ReportDamage(AKestovarCharacterBase* Attacker, AKestovarCharacterBase* Victim, float Damage)
{
    UWorld* const World = Victim ? Victim->GetWorld() : nullptr;
    // The game mode exists only on the server, so anywhere else this is null, no match is found
    // and nothing is recorded. A null victim ends the same way, which is why the code below reads
    // Victim->Health without a test.
    AGameModeBase* const GameMode = World ? World->GetAuthGameMode() : nullptr;
    FArenaMatch* const Match = FindMatch(GameMode);
    if (!Match || !Match->Log)
    {
        return;
    }
    FTelemetryDamageEvent Event = MakeEvent<FTelemetryDamageEvent>(GameMode, *Match, FTelemetryEventType::TET_Damage);
    Event.DamagingPlayer = PlayerNameOf(Attacker);
    Event.DamagedPlayer = PlayerNameOf(Victim);
    Event.Weapon = WeaponNameOf(Attacker);
    Event.DamageDealt = Damage;
    Event.DamagingPlayerPosition = LocationOf(Attacker);
    Event.DamagedPlayerPosition = LocationOf(Victim);
    Event.DamagingPlayerHealth = Attacker ? Attacker->Health : 0.0f;
    // Health after the hit: the first shot at a full character records 75 here beside 25 damage
    // dealt.
    Event.DamagedPlayerHealth = Victim->Health;
    Match->Log->PrintDamageEvent(Event);
}

void ReportKill(AKestovarCharacterBase* Attacker, AKestovarCharacterBase* Victim)
{
    UWorld* const World = Victim ? Victim->GetWorld() : nullptr;
    AGameModeBase* const GameMode = World ? World->GetAuthGameMode() : nullptr;
    if (!GameMode)
    {
        return;
    }
    // Only the record depends on the log. The messages and the restart below go ahead without one.
    if (FArenaMatch* const Match = FindMatch(GameMode); Match && Match->Log)
    {
        FTelemetryKillEvent Event = MakeEvent<FTelemetryKillEvent>(GameMode, *Match, FTelemetryEventType::TET_Kill);
        Event.KillingPlayer = PlayerNameOf(Attacker);
        Event.KilledPlayer = PlayerNameOf(Victim);
        Event.Weapon = WeaponNameOf(Attacker);
        Event.Equipment = EquipmentNameOf(Attacker);
        Event.KillingPlayerPosition = LocationOf(Attacker);
        Event.KilledPlayerPosition = LocationOf(Victim);
        Event.KillingPlayerHealth = Attacker ? Attacker->Health : 0.0f;
        Match->Log->PrintKillEvent(Event);
    }
    // Both players are told, then the victim starts again at the least used player start.
    AController* const Controller = Victim->GetController();
    if (APlayerController* const VictimPlayer = Cast<APlayerController>(Controller))
    {
        VictimPlayer->ClientMessage(FString::Printf(TEXT("Killed by %s"), *PlayerNameOf(Attacker)));
    }
    // The attacker may be null or have no player controller, and then only the victim's side is
    // told.
    if (APlayerController* const AttackerPlayer =
            Attacker ? Cast<APlayerController>(Attacker->GetController()) : nullptr)
    {
        AttackerPlayer->ClientMessage(FString::Printf(TEXT("You killed %s"), *PlayerNameOf(Victim)));
    }
    // Destroyed only after the names, positions and controller have been read from it. It also has
    // to go before RestartPlayer, which spawns a new pawn only for a controller that has none.
    Victim->Destroy();
    // A victim that nobody controlled is simply removed, with nobody to start again.
    if (Controller)
    {
        GameMode->RestartPlayer(Controller);
    }
}

// The name is reached through the controller, so a character that has lost its controller has an
// empty name. ReportKill therefore asks for the victim's name before destroying it.
FString PlayerNameOf(const AKestovarCharacterBase* Character)
{
    return Character ? NameOfController(Character->GetController()) : FString();
}

// Asks the weapon itself, so a rifle answers with the name its class was given, "Rifle". No
// character or no weapon gives an empty string.
FString WeaponNameOf(const AKestovarCharacterBase* Character)
{
    AWeaponBase2* const Weapon = Character ? Character->GetWeaponActor() : nullptr;
    return Weapon ? Weapon->GetWeaponName() : FString();
}

// Tests only whether equipment is carried and gives a fixed name, because the medkit is the one
// kind that the arena character is set up with. Another kind would need a name of its own here.
FString EquipmentNameOf(const AKestovarCharacterBase* Character)
{
    return Character && Character->Equipment ? FString(TEXT("Medkit")) : FString();
}

} // namespace KestovarContent
