// APlayerState, what every machine knows of one player: the name others see, the score and the player's id.
#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Info.h"

#include "PlayerState.generated.h"

UCLASS(NotPlaceable, BlueprintType, Blueprintable)
class ENGINE_API APlayerState : public AInfo
{
    GENERATED_BODY()

public:
    APlayerState();

    // A name for content on this machine; not replicated (the replicated one is behind GetPlayerName).
    UPROPERTY(BlueprintReadOnly)
    FString PlayerName;

    UPROPERTY(Replicated, BlueprintReadOnly)
    float Score = 0.0f;

    UPROPERTY(Replicated, BlueprintReadOnly)
    int32 PlayerId = 0;

    // The replicated name.
    UFUNCTION(BlueprintCallable)
    FString GetPlayerName() const { return PlayerNamePrivate; }

    // The engine body sets the replicated name, raises the notification where a player sits and no
    // replication would raise it (a game played alone, a listen server) and asks for an early network update.
    virtual void SetPlayerName(const FString& S);

    UFUNCTION()
    virtual void OnRep_PlayerName();

    float GetScore() const { return Score; }
    void SetScore(float NewScore) { Score = NewScore; }
    int32 GetPlayerId() const { return PlayerId; }
    void SetPlayerId(int32 NewId) { PlayerId = NewId; }

    // The name before the latest change; kept by OnRep_PlayerName.
    FString GetOldPlayerName() const { return OldNamePrivate; }

    // With authority, the next free player id of the world; the game state lists the player state.
    void PostInitializeComponents() override;
    void Destroyed() override;
    void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;

private:
    UPROPERTY(ReplicatedUsing = OnRep_PlayerName)
    FString PlayerNamePrivate;

    FString OldNamePrivate;
};
