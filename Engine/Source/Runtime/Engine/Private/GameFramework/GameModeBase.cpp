/*
 * Sets up the session and game state of a map and takes players from login to a possessed pawn.
 * InitGame spawns the session, without which Login refuses everyone, and PreInitializeComponents
 * spawns the game state. Login approves the options, spawns a controller and names it; PostLogin
 * then registers the player and, if PlayerCanRestart agrees, restarts it. A restart passes through
 * FindPlayerStart, RestartPlayerAtPlayerStart and RestartPlayerAtTransform, which spawns and
 * possesses a pawn, to FinishRestartPlayer. StartSpotUses counts how often each start was handed
 * out, so that players spread over the starts.
 */
#include "GameFramework/GameModeBase.h"

#include "Engine/GameInstance.h"
#include "Engine/World.h"
#include "GameFramework/CheatManager.h"
#include "GameFramework/GameSession.h"
#include "GameFramework/GameStateBase.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/PlayerStart.h"
#include "GameFramework/PlayerState.h"
#include "GameFramework/WorldSettings.h"
#include "Kismet/GameplayStatics.h"
#include "MatchLog.h"

DEFINE_LOG_CATEGORY(LogGameMode);

namespace
{

// A player name as given in a URL: control characters dropped, blanks at the ends trimmed, cut to the limit.
FString SanitizePlayerName(const FString& Raw)
{
    FString Clean;
    for (int32 Index = 0; Index < Raw.Len(); ++Index)
    {
        const TCHAR Char = Raw[Index];
        if (Char >= 0x20 && Char != 0x7f)
        {
            Clean.AppendChar(Char);
        }
    }
    // Trimmed after the filter, since a dropped character may have shielded a blank at an end, and
    // before the cut, so that outer blanks don't use up the limit.
    Clean.TrimStartAndEndInline();
    if (Clean.Len() > AGameModeBase::MaxPlayerNameLength)
    {
        Clean.LeftInline(AGameModeBase::MaxPlayerNameLength);
    }
    return Clean;
}

FActorSpawnParameters MatchSpawnParameters(APawn* Instigator)
{
    FActorSpawnParameters SpawnInfo;
    SpawnInfo.Instigator = Instigator;
    SpawnInfo.ObjectFlags = RF_Transient;
    return SpawnInfo;
}

} // namespace

AGameModeBase::AGameModeBase()
{
    GameSessionClass = AGameSession::StaticClass();
    GameStateClass = AGameStateBase::StaticClass();
    PlayerControllerClass = APlayerController::StaticClass();
    PlayerStateClass = APlayerState::StaticClass();
    DefaultPawnClass = APawn::StaticClass();
    ReplaySpectatorPlayerControllerClass = APlayerController::StaticClass();
    DefaultPlayerName = FString(TEXT("Player"));
}

void AGameModeBase::PreInitializeComponents()
{
    Super::PreInitializeComponents();

    UWorld* const World = GetWorld();
    if (!World)
    {
        return;
    }
    UClass* StateClass = GameStateClass.Get();
    if (!StateClass)
    {
        UE_LOG(LogGameMode, Warning, TEXT("%s names no game state class; using GameStateBase"), *GetClass()->GetName());
        StateClass = AGameStateBase::StaticClass();
    }
    GameState = World->SpawnActor<AGameStateBase>(StateClass, MatchSpawnParameters(GetInstigator()));
    // The world's game state and the back pointer are set before InitGameState, so its overrides
    // can rely on both. GameState may still be null here if the spawn failed, and InitGameState
    // has to cope with that.
    World->SetGameState(GameState);
    if (GameState)
    {
        GameState->AuthorityGameMode = this;
    }
    InitGameState();
}

TSubclassOf<AGameSession> AGameModeBase::GetGameSessionClass() const
{
    UClass* const SessionClass = GameSessionClass.Get();
    return SessionClass ? SessionClass : AGameSession::StaticClass();
}

void AGameModeBase::InitGame(const FString& MapName, const FString& Options, FString& ErrorMessage)
{
    UWorld* const World = GetWorld();
    // Kept even if the checks below fail. AGameMode reads the BugLoc and BugRot options from it
    // when the match starts.
    OptionsString = Options;
    if (!World)
    {
        ErrorMessage = FString(TEXT("The game mode has no world"));
        return;
    }
    GameSession = World->SpawnActor<AGameSession>(GetGameSessionClass().Get(), MatchSpawnParameters(GetInstigator()));
    if (!GameSession)
    {
        ErrorMessage = FString::Printf(TEXT("Could not spawn the game session for map %s"), *MapName);
        return;
    }
    GameSession->InitOptions(Options);
}

void AGameModeBase::InitGameState()
{
    if (GameState)
    {
        // Clients have no game mode of their own, so the game state carries its class to them.
        GameState->GameModeClass = GetClass();
    }
}

void AGameModeBase::StartPlay()
{
    // The game state, when there is one, takes over begin play. Without one the world settings are
    // told directly, begin play first and match start second, so that actors still start.
    if (GameState)
    {
        GameState->HandleBeginPlay();
        return;
    }
    if (UWorld* const World = GetWorld())
    {
        AWorldSettings* const WorldSettings = World->GetWorldSettings();
        WorldSettings->NotifyBeginPlay();
        WorldSettings->NotifyMatchStarted();
    }
}

bool AGameModeBase::HasMatchStarted() const
{
    return GameState && GameState->HasMatchStarted();
}

void AGameModeBase::PreLogin(const FString& Options, const FString& Address, FString& ErrorMessage)
{
    (void)Address;
    // An empty message lets the player continue. Without a session it stays empty here, and Login
    // is the step that refuses.
    ErrorMessage = GameSession ? GameSession->ApproveLogin(Options) : FString();
}

APlayerController* AGameModeBase::Login(const FString& Options, FString& ErrorMessage, ENetRole InRemoteRole)
{
    if (!GameSession)
    {
        ErrorMessage = FString(TEXT("The match has no game session (InitGame has not run)"));
        return nullptr;
    }
    // Login doesn't depend on PreLogin having run: it asks the session itself, and any text
    // returned stops the login before a controller is spawned.
    ErrorMessage = GameSession->ApproveLogin(Options);
    if (!ErrorMessage.IsEmpty())
    {
        return nullptr;
    }
    APlayerController* const NewPlayerController =
        SpawnPlayerController(InRemoteRole, FVector::ZeroVector, FRotator::ZeroRotator);
    if (!NewPlayerController)
    {
        ErrorMessage =
            FString::Printf(TEXT("Could not spawn a player controller of class %s"),
                            PlayerControllerClass.GetRaw() ? *PlayerControllerClass.GetRaw()->GetName() : TEXT("None"));
        return nullptr;
    }
    ErrorMessage = InitNewPlayer(NewPlayerController, Options);
    if (!ErrorMessage.IsEmpty())
    {
        // The controller is already in the world at this point, so a refused login has to remove
        // it, or it would stay behind without a player.
        NewPlayerController->Destroy();
        return nullptr;
    }
    return NewPlayerController;
}

APlayerController* AGameModeBase::SpawnPlayerController(ENetRole InRemoteRole, const FVector& SpawnLocation,
                                                        const FRotator& SpawnRotation)
{
    UWorld* const World = GetWorld();
    UClass* const ControllerClass = PlayerControllerClass.Get();
    if (!World || !ControllerClass)
    {
        return nullptr;
    }
    FActorSpawnParameters SpawnInfo = MatchSpawnParameters(GetInstigator());
    // Construction is put off so that the remote role is set before FinishSpawning completes the
    // actor; without that call the controller would stay half built.
    SpawnInfo.bDeferConstruction = true;
    APlayerController* const NewPlayerController =
        World->SpawnActor<APlayerController>(ControllerClass, SpawnLocation, SpawnRotation, SpawnInfo);
    if (NewPlayerController)
    {
        if (InRemoteRole == ROLE_AutonomousProxy)
        {
            NewPlayerController->SetRemoteRoleForBackwardsCompat(ROLE_AutonomousProxy);
        }
        NewPlayerController->FinishSpawning(FTransform(SpawnRotation, SpawnLocation));
    }
    return NewPlayerController;
}

FString AGameModeBase::InitNewPlayer(APlayerController* NewPlayerController, const FString& Options)
{
    if (!NewPlayerController)
    {
        return FString(TEXT("No player controller"));
    }
    FString Name = SanitizePlayerName(UGameplayStatics::ParseOption(Options, TEXT("Name")));
    // Tested after cleaning, so a name of blanks or control characters alone also gets a default.
    // Player id 12 gives "Player12" with the constructor's DefaultPlayerName, and a controller
    // without a player state gives "Player0".
    if (Name.IsEmpty())
    {
        const int32 PlayerId = NewPlayerController->PlayerState ? NewPlayerController->PlayerState->GetPlayerId() : 0;
        Name = FString::Printf(TEXT("%s%d"), *DefaultPlayerName, PlayerId);
    }
    ChangeName(NewPlayerController, Name, false);
    return FString();
}

// The order matters to the hooks: K2_PostLogin sees a player who has been through session
// registration but hasn't been given a pawn by this login yet, as that comes last.
void AGameModeBase::PostLogin(APlayerController* NewPlayer)
{
    if (!NewPlayer)
    {
        return;
    }
    GenericPlayerInitialization(NewPlayer);
    if (GameSession)
    {
        GameSession->RegisterPlayer(NewPlayer);
    }
    K2_PostLogin(NewPlayer);
    HandleStartingNewPlayer(NewPlayer);
}

void AGameModeBase::GenericPlayerInitialization(AController* C)
{
    if (APlayerController* const PlayerController = Cast<APlayerController>(C))
    {
        PlayerController->AddCheats();
    }
}

void AGameModeBase::Logout(AController* Exiting)
{
    if (APlayerController* const PlayerController = Cast<APlayerController>(Exiting))
    {
        // Runs before the session drops the player, so the script event can still use the
        // registration. Controllers that aren't player controllers skip both steps.
        K2_OnLogout(PlayerController);
        if (GameSession)
        {
            GameSession->UnregisterPlayer(PlayerController);
        }
    }
}

void AGameModeBase::ChangeName(AController* Controller, const FString& NewName, bool bNameChange)
{
    if (!Controller || NewName.IsEmpty())
    {
        return;
    }
    if (APlayerState* const PlayerState = Controller->PlayerState)
    {
        PlayerState->SetPlayerName(NewName);
    }
    K2_OnChangeName(Controller, NewName, bNameChange);
}

bool AGameModeBase::AllowCheats(APlayerController* P)
{
    (void)P;
    return GetNetMode() == NM_Standalone || bServerCheatsEnabled;
}

int32 AGameModeBase::GetNumPlayers()
{
    int32 Count = 0;
    if (UWorld* const World = GetWorld())
    {
        for (FConstPlayerControllerIterator It = World->GetPlayerControllerIterator(); It; ++It)
        {
            const APlayerController* const PlayerController = It.Get();
            // Controllers without a player state aren't counted: three controllers, one of them
            // without it, give 2. AGameMode answers with its running count instead, which includes
            // bots.
            Count += PlayerController && PlayerController->PlayerState ? 1 : 0;
        }
    }
    return Count;
}

bool AGameModeBase::PlayerCanRestart_Implementation(APlayerController* Player)
{
    return IsValid(Player) && !Player->IsPendingKillPending();
}

UClass* AGameModeBase::GetDefaultPawnClassForController_Implementation(AController* InController)
{
    (void)InController;
    return DefaultPawnClass.Get();
}

AActor* AGameModeBase::ChoosePlayerStart_Implementation(AController* Player)
{
    (void)Player;
    UWorld* const World = GetWorld();
    if (!World)
    {
        return nullptr;
    }
    AActor* BestStart = nullptr;
    int32 BestUses = 0;
    for (AActor* const Actor : World->GetActors())
    {
        APlayerStart* const Start = Cast<APlayerStart>(Actor);
        if (!Start || Start->IsActorBeingDestroyed())
        {
            continue;
        }
        const int32 Uses = GetPlayerStartUseCount(Start);
        // The strict comparison keeps the first of equally used starts. With two unused starts A
        // and B, successive players get A, B, A, B, because FindPlayerStart adds a use after each
        // choice; with use counts 2, 1, 1 the second start wins.
        if (!BestStart || Uses < BestUses)
        {
            BestStart = Start;
            BestUses = Uses;
        }
    }
    return BestStart;
}

AActor* AGameModeBase::FindPlayerStart(AController* Player, const FString& IncomingName)
{
    AActor* Start = nullptr;
    // A start whose tag matches the given name wins however often it has been used; an unknown
    // name falls back to ChoosePlayerStart.
    if (!IncomingName.IsEmpty())
    {
        if (UWorld* const World = GetWorld())
        {
            const FName IncomingTag(*IncomingName);
            for (AActor* const Actor : World->GetActors())
            {
                APlayerStart* const Candidate = Cast<APlayerStart>(Actor);
                if (Candidate && Candidate->PlayerStartTag == IncomingTag)
                {
                    Start = Candidate;
                    break;
                }
            }
        }
    }
    if (!Start)
    {
        Start = ChoosePlayerStart(Player);
    }
    if (!Start)
    {
        return nullptr;
    }
    // Uses are counted here and not in ChoosePlayerStart, so named starts and those picked by an
    // override count as well, and asking for a choice alone changes nothing.
    for (FStartSpotUse& Use : StartSpotUses)
    {
        if (Use.StartSpot.Get() == Start)
        {
            ++Use.Uses;
            return Start;
        }
    }
    FStartSpotUse& Use = StartSpotUses.AddDefaulted_GetRef();
    Use.StartSpot = Start;
    Use.Uses = 1;
    return Start;
}

int32 AGameModeBase::GetPlayerStartUseCount(const AActor* StartSpot) const
{
    for (const FStartSpotUse& Use : StartSpotUses)
    {
        if (Use.StartSpot.Get() == StartSpot)
        {
            return Use.Uses;
        }
    }
    return 0;
}

void AGameModeBase::RestartPlayer(AController* NewPlayer)
{
    if (!NewPlayer || NewPlayer->IsPendingKillPending())
    {
        return;
    }
    RestartPlayerAtPlayerStart(NewPlayer, FindPlayerStart(NewPlayer));
}

void AGameModeBase::RestartPlayerAtPlayerStart(AController* NewPlayer, AActor* StartSpot)
{
    if (!NewPlayer || NewPlayer->IsPendingKillPending())
    {
        return;
    }
    if (!StartSpot)
    {
        UE_LOG(LogGameMode, Log, TEXT("No player start for %s; starting at the origin"), *NewPlayer->GetName());
        RestartPlayerAtTransform(NewPlayer, FTransform());
        return;
    }
    // Pawns stand upright whatever the start's pitch and roll.
    const FRotator SpawnRotation(0.0f, StartSpot->GetActorRotation().Yaw, 0.0f);
    // A start turned to pitch 10, yaw 90 and roll 5 gives a spawn rotation of 0, 90, 0.
    RestartPlayerAtTransform(NewPlayer, FTransform(SpawnRotation, StartSpot->GetActorLocation()));
}

void AGameModeBase::RestartPlayerAtTransform(AController* NewPlayer, const FTransform& SpawnTransform)
{
    if (!NewPlayer || NewPlayer->IsPendingKillPending())
    {
        return;
    }
    // A player who still has a pawn keeps it: nothing is spawned and Possess is skipped below, but
    // the rest of the restart still runs.
    APawn* Pawn = NewPlayer->GetPawn();
    if (!Pawn)
    {
        Pawn = SpawnDefaultPawnAtTransform(NewPlayer, SpawnTransform);
    }
    if (!Pawn)
    {
        UE_LOG(LogGameMode, Warning, TEXT("%s was given no pawn"), *NewPlayer->GetName());
        return;
    }
    if (NewPlayer->GetPawn() != Pawn)
    {
        NewPlayer->Possess(Pawn);
    }
    FinishRestartPlayer(NewPlayer, SpawnTransform.Rotator());
}

APawn* AGameModeBase::SpawnDefaultPawnAtTransform(AController* NewPlayer, const FTransform& SpawnTransform)
{
    UWorld* const World = GetWorld();
    UClass* const PawnClass = GetDefaultPawnClassForController(NewPlayer);
    if (!World || !PawnClass)
    {
        return nullptr;
    }
    FActorSpawnParameters SpawnInfo = MatchSpawnParameters(GetInstigator());
    // Moves the pawn aside if the start is blocked and spawns it even where no free place is
    // found, so a crowded start doesn't leave the player without a pawn.
    SpawnInfo.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AdjustIfPossibleButAlwaysSpawn;
    // Owned by its player from the start: a remote call the pawn makes while it is spawned already goes to
    // the player's machine as the player's own pawn, before the possession that follows.
    SpawnInfo.Owner = NewPlayer;
    APawn* const Pawn = World->SpawnActor<APawn>(PawnClass, SpawnTransform, SpawnInfo);
    if (!Pawn)
    {
        UE_LOG(LogGameMode, Warning, TEXT("Could not spawn a pawn of class %s"), *PawnClass->GetName());
    }
    return Pawn;
}

void AGameModeBase::FinishRestartPlayer(AController* NewPlayer, const FRotator& StartRotation)
{
    // Possess may not have taken effect, so the pawn is checked before it is used below. NewPlayer
    // itself isn't checked and must not be null.
    if (!NewPlayer->GetPawn())
    {
        UE_LOG(LogGameMode, Warning, TEXT("%s could not possess its pawn"), *NewPlayer->GetName());
        return;
    }
    // The player's own machine faces the start as well: its moves carry its view, which the server takes.
    NewPlayer->ClientSetRotation(NewPlayer->GetPawn()->GetActorRotation(), true);
    // Roll is dropped so the view stays level. The script event comes last, when pawn and view are
    // both set.
    NewPlayer->SetControlRotation(FRotator(StartRotation.Pitch, StartRotation.Yaw, 0.0f));
    K2_OnRestartPlayer(NewPlayer);
}

void AGameModeBase::HandleStartingNewPlayer_Implementation(APlayerController* NewPlayer)
{
    if (PlayerCanRestart(NewPlayer))
    {
        RestartPlayer(NewPlayer);
    }
}

bool AGameModeBase::IsHandlingReplays()
{
    const UWorld* const World = GetWorld();
    // Checked first, so a dedicated server run inside the editor records no replay even with
    // bHandleDedicatedServerReplays set.
    if (World && World->IsPlayInEditor())
    {
        return false;
    }
    return bHandleDedicatedServerReplays && GetNetMode() == NM_DedicatedServer;
}
