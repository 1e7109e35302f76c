// AGameModeBase, the rules of a match on the machine that runs it (a server, or a game played alone): which
// classes a match uses, how players log in, get a name and get a pawn at a start spot, and whether the
// match records replays and allows cheats.
#pragma once

#include "CoreMinimal.h"
#include "Engine/EngineBaseTypes.h"
#include "GameFramework/Info.h"
#include "Templates/SubclassOf.h"

#include "GameModeBase.generated.h"

class AController;
class AGameSession;
class AGameStateBase;
class APawn;
class APlayerController;
class APlayerState;

UCLASS(Config = Game, NotPlaceable, Transient)
class ENGINE_API AGameModeBase : public AInfo
{
    GENERATED_BODY()

public:
    AGameModeBase();

    // Classes of the match ----------------------------------------------------------------------------------

    UPROPERTY(EditAnywhere, NoClear, BlueprintReadOnly)
    TSubclassOf<AGameSession> GameSessionClass;

    UPROPERTY(EditAnywhere, NoClear, BlueprintReadOnly)
    TSubclassOf<AGameStateBase> GameStateClass;

    UPROPERTY(EditAnywhere, NoClear, BlueprintReadOnly)
    TSubclassOf<APlayerController> PlayerControllerClass;

    UPROPERTY(EditAnywhere, NoClear, BlueprintReadOnly)
    TSubclassOf<APlayerState> PlayerStateClass;

    UPROPERTY(EditAnywhere, NoClear, BlueprintReadOnly)
    TSubclassOf<APawn> DefaultPawnClass;

    // The controller of a player who watches a replay.
    UPROPERTY(EditAnywhere, NoClear, BlueprintReadOnly)
    TSubclassOf<APlayerController> ReplaySpectatorPlayerControllerClass;

    // State of the match ----------------------------------------------------------------------------------

    UPROPERTY(Transient, BlueprintReadOnly)
    AGameSession* GameSession = nullptr;

    UPROPERTY(Transient, BlueprintReadOnly)
    AGameStateBase* GameState = nullptr;

    // The URL options the match was started with ("?BugLoc=0,0,100?Name=Ann").
    UPROPERTY(BlueprintReadOnly)
    FString OptionsString;

    // Whether a dedicated server records the match as a replay; read from the Game configuration.
    UPROPERTY(Config)
    bool bHandleDedicatedServerReplays = false;

    // The name of a player who logs in without one.
    UPROPERTY(Config)
    FString DefaultPlayerName;

    // Starting the match -----------------------------------------------------------------------------------

    // Before any actor is initialised: keeps the options and spawns the game session. A problem goes into
    // ErrorMessage (and the match should not go on).
    virtual void InitGame(const FString& MapName, const FString& Options, FString& ErrorMessage);
    // Once the game state exists: hands it the game mode and its class.
    virtual void InitGameState();
    // Called by the world's BeginPlay: begins play for the world through the game state.
    virtual void StartPlay();

    UFUNCTION(BlueprintCallable)
    virtual bool HasMatchStarted() const;

    // Players ----------------------------------------------------------------------------------------------

    // Whether a player with these URL options may join; the reason goes into ErrorMessage when not.
    virtual void PreLogin(const FString& Options, const FString& Address, FString& ErrorMessage);
    // Spawns the player's controller (and, through it, its player state) and names the player from the
    // "Name" option. Returns null with the reason in ErrorMessage when the player may not join. The caller
    // gives the controller its player (local player or connection) and then calls PostLogin. InRemoteRole is
    // the controller's role where its player sits: ROLE_AutonomousProxy for a player on another machine, so the
    // controller is not taken for a local one during its begin of play; ROLE_SimulatedProxy for a local player.
    virtual APlayerController* Login(const FString& Options, FString& ErrorMessage,
                                     ENetRole InRemoteRole = ROLE_SimulatedProxy);
    // The player has joined: registered with the session, given cheats where allowed, and started.
    virtual void PostLogin(APlayerController* NewPlayer);
    // A player leaves (its controller is about to be destroyed).
    virtual void Logout(AController* Exiting);

    // The controller has its remote role before it begins play.
    virtual APlayerController* SpawnPlayerController(ENetRole InRemoteRole, const FVector& SpawnLocation,
                                                     const FRotator& SpawnRotation);
    // Names the new player from the options; returns the reason when the player may not join.
    virtual FString InitNewPlayer(APlayerController* NewPlayerController, const FString& Options);
    virtual void GenericPlayerInitialization(AController* C);

    // Gives the player's state every non-empty name through its SetPlayerName.
    virtual void ChangeName(AController* Controller, const FString& NewName, bool bNameChange);

    // The longest player name kept; a longer one is cut there.
    static constexpr int32 MaxPlayerNameLength = 32;

    // Cheats: every player of a game played alone gets a cheat manager; on a server only while the operator
    // has enabled cheats.
    virtual bool AllowCheats(APlayerController* P);
    void SetServerCheatsEnabled(bool bEnabled) { bServerCheatsEnabled = bEnabled; }
    bool AreServerCheatsEnabled() const { return bServerCheatsEnabled; }

    // The players in the match (player controllers that logged in).
    UFUNCTION(BlueprintCallable)
    virtual int32 GetNumPlayers();

    // Pawns and start spots ----------------------------------------------------------------------------------

    // The engine default: true unless the controller is gone or being destroyed.
    UFUNCTION(BlueprintNativeEvent, BlueprintCallable)
    bool PlayerCanRestart(APlayerController* Player);

    UFUNCTION(BlueprintNativeEvent, BlueprintCallable)
    UClass* GetDefaultPawnClassForController(AController* InController);

    // The start spot for the player: a player start of the map, the least used first (ties in map order,
    // so players spread round-robin), or null when the map has none.
    UFUNCTION(BlueprintNativeEvent, BlueprintCallable)
    AActor* ChoosePlayerStart(AController* Player);

    // The start spot of a player about to be restarted; counts the use of the spot chosen.
    virtual AActor* FindPlayerStart(AController* Player, const FString& IncomingName = FString());

    // Gives the player a pawn of GetDefaultPawnClassForController at its start spot (the origin without one)
    // and possesses it.
    UFUNCTION(BlueprintCallable)
    virtual void RestartPlayer(AController* NewPlayer);

    UFUNCTION(BlueprintCallable)
    virtual void RestartPlayerAtPlayerStart(AController* NewPlayer, AActor* StartSpot);

    virtual void RestartPlayerAtTransform(AController* NewPlayer, const FTransform& SpawnTransform);
    virtual APawn* SpawnDefaultPawnAtTransform(AController* NewPlayer, const FTransform& SpawnTransform);
    virtual void FinishRestartPlayer(AController* NewPlayer, const FRotator& StartRotation);

    // Starts a newly joined player: restarts it when it may be restarted.
    UFUNCTION(BlueprintNativeEvent)
    void HandleStartingNewPlayer(APlayerController* NewPlayer);

    // Content events ----------------------------------------------------------------------------------------

    UFUNCTION(BlueprintImplementableEvent, meta = (DisplayName = "OnPostLogin"))
    void K2_PostLogin(APlayerController* NewPlayer);

    UFUNCTION(BlueprintImplementableEvent, meta = (DisplayName = "OnLogout"))
    void K2_OnLogout(AController* ExitingController);

    UFUNCTION(BlueprintImplementableEvent, meta = (DisplayName = "OnChangeName"))
    void K2_OnChangeName(AController* Other, const FString& NewName, bool bNameChange);

    UFUNCTION(BlueprintImplementableEvent, meta = (DisplayName = "OnRestartPlayer"))
    void K2_OnRestartPlayer(AController* NewPlayer);

    // Replays ------------------------------------------------------------------------------------------------

    // False in a play-in-editor world; otherwise true only when bHandleDedicatedServerReplays is set and the
    // world runs as a dedicated server.
    virtual bool IsHandlingReplays();

    void PreInitializeComponents() override;

    // How often each player start has been handed out by FindPlayerStart.
    int32 GetPlayerStartUseCount(const AActor* StartSpot) const;

protected:
    virtual TSubclassOf<AGameSession> GetGameSessionClass() const;

private:
    struct FStartSpotUse
    {
        TWeakObjectPtr<AActor> StartSpot;
        int32 Uses = 0;
    };
    TArray<FStartSpotUse> StartSpotUses;
    bool bServerCheatsEnabled = false;
};
