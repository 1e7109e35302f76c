// APlayerController, the controller of one player: it turns the player's keys into bindings, look input into
// the control rotation, typed console commands into calls of Exec functions, and shows the player messages.
#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Controller.h"
#include "InputCoreTypes.h"
#include "Templates/SubclassOf.h"
#include "UObject/WeakObjectPtrTemplates.h"

#include "PlayerController.generated.h"

class APawn;
class FOutputDevice;
class UCheatManager;
class UInputComponent;
class ULocalPlayer;
class UPlayer;
class UPlayerInput;

// A message shown to the player, as ClientMessage received it.
struct ENGINE_API FClientMessage
{
    FString Text;
    FName Type;
    float LifeTimeSeconds = 0.0f;
};

UCLASS(Config = Game, NotPlaceable, BlueprintType, Blueprintable)
class ENGINE_API APlayerController : public AController
{
    GENERATED_BODY()

public:
    APlayerController();

    // The player this controller belongs to: a local player where the player sits, the player's network
    // connection on a server, none elsewhere.
    UPROPERTY(Transient)
    UPlayer* Player = nullptr;

    // The player's keys and mappings; made with the input system where the player sits.
    UPROPERTY(Transient)
    UPlayerInput* PlayerInput = nullptr;

    // The controller's own bindings, above the pawn's in the input stack.
    UPROPERTY(Transient)
    UInputComponent* InputComponent = nullptr;

    // The cheat commands of this player; none unless cheats are enabled for the player.
    UPROPERTY(Transient, BlueprintReadOnly)
    UCheatManager* CheatManager = nullptr;

    // The class of CheatManager.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSubclassOf<UCheatManager> CheatClass;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    bool bShowMouseCursor = false;

    // Ticks fully while the world is paused, not only its input.
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    bool bShouldPerformFullTickWhenPaused = false;

    // Factors on look input. Configuration: the Input family's "/Script/Engine.PlayerInput" section
    // (InputYawScale=, InputPitchScale=, InputRollScale=), read when the input system is made, wins over
    // these defaults.
    UPROPERTY(Config, EditAnywhere, BlueprintReadWrite)
    float InputYawScale = 2.5f;

    UPROPERTY(Config, EditAnywhere, BlueprintReadWrite)
    float InputPitchScale = -2.5f;

    UPROPERTY(Config, EditAnywhere, BlueprintReadWrite)
    float InputRollScale = 1.0f;

    // Look input gathered this frame, turned into the control rotation by UpdateRotation.
    FRotator RotationInput;

    // The view's pitch stays within these.
    float ViewPitchMin = -89.9f;
    float ViewPitchMax = 89.9f;

    // The player ---------------------------------------------------------------------------------------------

    // Ties the controller to its player; a local player gets its input system, the controller becomes the
    // local player's, and the controller owns its own network messages from then on.
    virtual void SetPlayer(UPlayer* InPlayer);
    UPlayer* GetPlayer() const { return Player; }
    ULocalPlayer* GetLocalPlayer() const;

    // Where the player sits: true for a player of this machine (a standalone game, a listen server's host, a
    // client's own controller), false on a dedicated server and for remote players.
    UFUNCTION(BlueprintCallable)
    bool IsLocalPlayerController() const;
    bool IsLocalController() const override;

    // Input ---------------------------------------------------------------------------------------------------

    // Makes PlayerInput (with the project's mappings) and the controller's input component, and reads the
    // look scales from the configuration.
    virtual void InitInputSystem();
    virtual void SetupInputComponent();

    // The input stack, bottom first: the pawn's input component, then the controller's own and any pushed.
    virtual void BuildInputStack(TArray<UInputComponent*>& InputStack);
    void PushInputComponent(UInputComponent* Input);
    bool PopInputComponent(UInputComponent* Input);

    // A key event for this player; false when there is no input system or the key is unknown.
    virtual bool InputKey(FKey Key, EInputEvent EventType, float AmountDepressed = 1.0f, bool bGamepad = false);
    virtual bool InputAxis(FKey Key, float Delta, float DeltaTime = 0.0f, int32 NumSamples = 1, bool bGamepad = false);

    // Look input, scaled, gathered into RotationInput unless look input is ignored.
    UFUNCTION(BlueprintCallable)
    virtual void AddYawInput(float Val);

    UFUNCTION(BlueprintCallable)
    virtual void AddPitchInput(float Val);

    UFUNCTION(BlueprintCallable)
    virtual void AddRollInput(float Val);

    // Turns the control rotation by the frame's RotationInput (pitch held to the view limits), clears it and
    // has the pawn face the result.
    virtual void UpdateRotation(float DeltaTime);

    // The frame of a player controller: the input stack where the player sits, then the rotation. The world
    // runs controllers before every other actor, so the movement of this frame sees this frame's input.
    virtual void PlayerTick(float DeltaTime);
    // While the world is paused the controller still ticks, but only its input, with the bindings that run
    // while paused, unless bShouldPerformFullTickWhenPaused asks for the whole tick.
    void TickActor(float DeltaTime, ELevelTick TickType, FActorTickFunction& ThisTickFunction) override;

    // Console ------------------------------------------------------------------------------------------------

    // Runs a typed command: the player input, this controller, its pawn and its cheat manager are offered it
    // in that order and the first with an Exec function of that name runs it; then the console variables.
    // Returns what the command printed; an unknown command gives "Command not recognized: <text>".
    UFUNCTION(BlueprintCallable)
    virtual FString ConsoleCommand(const FString& Command, bool bWriteToLog = true);

    // The object part of the routing; false when no object had the command.
    virtual bool ProcessConsoleExec(const TCHAR* Command, FOutputDevice& Ar, UObject* Executor);

    // Messages ------------------------------------------------------------------------------------------------

    // Shows a text to this controller's player.
    UFUNCTION(Reliable, Client)
    void ClientMessage(const FString& S, FName Type = NAME_None, float MsgLifeTime = 0.0f);
    virtual void ClientMessage_Implementation(const FString& S, FName Type, float MsgLifeTime);

    // The messages this player has been shown, oldest first (the last 64).
    const TArray<FClientMessage>& GetClientMessages() const { return ClientMessages; }
    void ClearClientMessages() { ClientMessages.Reset(); }

    // Cheats --------------------------------------------------------------------------------------------------

    // Makes the cheat manager when the game allows cheats for this player (always with bForce).
    virtual void AddCheats(bool bForce = false);

    // Turns cheats on for this player where the game allows it (a game played alone).
    UFUNCTION(Exec)
    virtual void EnableCheats();

    // Life cycle ------------------------------------------------------------------------------------------------

    // The player state and, where the game allows, the cheat manager.
    void PostInitializeComponents() override;
    void EndPlay(const EEndPlayReason::Type EndPlayReason) override;
    // A controller whose player has gone takes its pawn with it; otherwise it lets the pawn go.
    void Destroyed() override;

private:
    // Held weakly: a pushed component that goes away leaves the stack by itself.
    TArray<TWeakObjectPtr<UInputComponent>> CurrentInputStack;
    TArray<FClientMessage> ClientMessages;
};
