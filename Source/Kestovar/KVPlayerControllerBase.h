// AKVPlayerControllerBase, the native base of the game's player controller: where its player sits it keeps a
// render target at the game viewport's size for content, it turns the character's body mesh with the yaw
// input, and it offers the cheat console commands, which take effect on the server.
#pragma once

#include "CoreMinimal.h"
#include "GameFramework/PlayerController.h"
#include "Misc/Timespan.h"

#include "KVPlayerControllerBase.generated.h"

class FViewport;
class UTextureRenderTarget2D;

UCLASS(Blueprintable)
class KESTOVAR_API AKVPlayerControllerBase : public APlayerController
{
    GENERATED_BODY()

public:
    AKVPlayerControllerBase();

    // The registration of OnViewportResized on the engine's viewport-resized event, made at the begin of play
    // where the game has a viewport and removed when the controller is destroyed.
    FDelegateHandle ViewportResizedHandle;

    // Made at the begin of play on the machine where the player sits and kept at the game viewport's size;
    // the native code connects it to nothing.
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    UTextureRenderTarget2D* SceneCapture2DRenderTarget;

    // Raised after every viewport resize, never at the begin of play.
    UFUNCTION(BlueprintImplementableEvent)
    void K2_OnViewportResize();

    // Raised on the server by the round-time cheat.
    UFUNCTION(BlueprintImplementableEvent)
    void SetRoundTime(const FTimespan& timespan);

    // Cheat console commands: each asks the server to act.
    UFUNCTION(Exec, BlueprintCallable)
    virtual void Walk();

    UFUNCTION(Exec, BlueprintCallable)
    virtual void Ghost();

    UFUNCTION(Exec, BlueprintCallable)
    virtual void God();

    UFUNCTION(Exec, BlueprintCallable)
    virtual void TestCheat();

    UFUNCTION(Exec, BlueprintCallable)
    virtual void Suicide();

    UFUNCTION(Exec, BlueprintCallable)
    virtual void RoundTime(int32 minutes, int32 seconds);

    // Also turns the possessed character's body mesh against the turn.
    void AddYawInput(float Val) override;

    void Destroyed() override;

    // The handler of the engine's viewport-resized event. Whichever viewport changed, the render target takes
    // the game viewport's size.
    void OnViewportResized(FViewport* Viewport, uint32 Flags);

protected:
    void BeginPlay() override;

private:
    UFUNCTION(Server, Reliable, WithValidation)
    void ServerGhost();
    bool ServerGhost_Validate();
    void ServerGhost_Implementation();

    UFUNCTION(Server, Reliable, WithValidation)
    void ServerGod();
    bool ServerGod_Validate();
    void ServerGod_Implementation();

    UFUNCTION(Server, Reliable, WithValidation)
    void ServerRoundTime(int32 minutes, int32 seconds);
    bool ServerRoundTime_Validate(int32 minutes, int32 seconds);
    void ServerRoundTime_Implementation(int32 minutes, int32 seconds);

    UFUNCTION(Server, Reliable, WithValidation)
    void ServerSuicide();
    bool ServerSuicide_Validate();
    void ServerSuicide_Implementation();

    UFUNCTION(Server, Reliable, WithValidation)
    void ServerTestCheat();
    bool ServerTestCheat_Validate();
    void ServerTestCheat_Implementation();

    UFUNCTION(Server, Reliable, WithValidation)
    void ServerWalk();
    bool ServerWalk_Validate();
    void ServerWalk_Implementation();
};
