// AGameStateBase, the state of the match that every machine holds: the game mode's class, the players'
// states and whether play has begun. The server's copy is replicated to every client.
#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Info.h"
#include "Templates/SubclassOf.h"

#include "GameStateBase.generated.h"

class AGameModeBase;
class APlayerState;

UCLASS(ConfigSection = Game, NotPlaceable)
class ENGINE_API AGameStateBase : public AInfo
{
    GENERATED_BODY()

public:
    AGameStateBase();

    // The class of the game mode that runs the match, known on clients too.
    UPROPERTY(Transient, BlueprintReadOnly, ReplicatedUsing = OnRep_GameModeClass)
    TSubclassOf<AGameModeBase> GameModeClass;

    // The game mode, on the machine that runs the match only.
    UPROPERTY(Transient, BlueprintReadOnly)
    AGameModeBase* AuthorityGameMode = nullptr;

    // Every player's state in the order the players joined.
    UPROPERTY(Transient, BlueprintReadOnly)
    TArray<APlayerState*> PlayerArray;

    // The server's world time, sent to clients now and then.
    UPROPERTY(Replicated)
    float ReplicatedWorldTimeSeconds = 0.0f;

    // With authority: begins play for the world (through its settings) and records that the match started.
    virtual void HandleBeginPlay();

    UFUNCTION(BlueprintCallable)
    virtual bool HasBegunPlay() const;

    UFUNCTION(BlueprintCallable)
    virtual bool HasMatchStarted() const;

    // A player state joins when it is initialised and leaves when it is destroyed; adding one twice keeps one.
    virtual void AddPlayerState(APlayerState* PlayerState);
    virtual void RemovePlayerState(APlayerState* PlayerState);

    // The server's world time: the world's own on the server, the replicated one on clients.
    UFUNCTION(BlueprintCallable)
    virtual float GetServerWorldTimeSeconds() const;

    UFUNCTION()
    virtual void OnRep_GameModeClass();

    // Without authority, the arrival of the begun-play flag begins play and starts the match locally.
    UFUNCTION()
    virtual void OnRep_ReplicatedHasBegunPlay();

    void PostInitializeComponents() override;
    void Destroyed() override;
    void Tick(float DeltaSeconds) override;
    void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;

    bool GetReplicatedHasBegunPlay() const { return bReplicatedHasBegunPlay; }

protected:
    UPROPERTY(Transient, ReplicatedUsing = OnRep_ReplicatedHasBegunPlay)
    bool bReplicatedHasBegunPlay = false;
};
