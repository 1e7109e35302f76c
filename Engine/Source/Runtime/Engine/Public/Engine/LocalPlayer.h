// ULocalPlayer, a player sitting at this machine: the player controller it plays through and the viewport
// client it looks through. A game instance has one per local player.
#pragma once

#include "CoreMinimal.h"
#include "Engine/Player.h"

#include "LocalPlayer.generated.h"

class UGameInstance;
class UGameViewportClient;

UCLASS(Config = Engine, Transient)
class ENGINE_API ULocalPlayer : public UPlayer
{
    GENERATED_BODY()

public:
    ULocalPlayer();

    // The viewport client this player looks through; none in a program without a viewport.
    UPROPERTY(Transient)
    UGameViewportClient* ViewportClient = nullptr;

    // Which local player this is (0 for the first).
    int32 GetControllerId() const { return ControllerId; }
    void SetControllerId(int32 NewControllerId) { ControllerId = NewControllerId; }

    UGameInstance* GetGameInstance() const { return OwningGameInstance; }
    void SetGameInstance(UGameInstance* InGameInstance) { OwningGameInstance = InGameInstance; }
    UWorld* GetWorld() const override;

    // The game instance has taken the player on, looking through InViewportClient (may be none).
    virtual void PlayerAdded(UGameViewportClient* InViewportClient, int32 InControllerId);
    // The player leaves the game instance: its controller no longer has a player.
    virtual void PlayerRemoved();

    // Runs a console command through the player's controller; false when the player has none.
    virtual bool Exec(UWorld* InWorld, const TCHAR* Cmd, FOutputDevice& Ar);

private:
    int32 ControllerId = 0;

    UPROPERTY(Transient)
    UGameInstance* OwningGameInstance = nullptr;
};
