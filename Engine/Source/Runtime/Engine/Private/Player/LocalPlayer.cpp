/*
 * Keeps the two-way link between a player and its controller, and passes a local player's console
 * commands on. Each side points at the other, so both pointers have to change together;
 * SwitchController does this when a controller is given, and PlayerRemoved when the player goes.
 */
#include "Engine/LocalPlayer.h"

#include "Engine/GameInstance.h"
#include "Engine/Player.h"
#include "Engine/World.h"
#include "GameFramework/PlayerController.h"
#include "HAL/IConsoleManager.h"

UPlayer::UPlayer() = default;

APlayerController* UPlayer::GetPlayerController(const UWorld* InWorld) const
{
    // A null InWorld accepts the controller whatever world it is in.
    if (!PlayerController || (InWorld && PlayerController->GetWorld() != InWorld))
    {
        return nullptr;
    }
    return PlayerController;
}

void UPlayer::SwitchController(APlayerController* PC)
{
    // The old controller's pointer is cleared only while it still names this player; a controller
    // already handed to another player keeps that link.
    if (PlayerController && PlayerController != PC && PlayerController->Player == this)
    {
        PlayerController->Player = nullptr;
    }
    PlayerController = PC;
    if (PC)
    {
        PC->Player = this;
    }
}

ULocalPlayer::ULocalPlayer() = default;

UWorld* ULocalPlayer::GetWorld() const
{
    if (PlayerController)
    {
        return PlayerController->GetWorld();
    }
    return OwningGameInstance ? OwningGameInstance->GetWorld() : nullptr;
}

void ULocalPlayer::PlayerAdded(UGameViewportClient* InViewportClient, int32 InControllerId)
{
    ViewportClient = InViewportClient;
    ControllerId = InControllerId;
}

void ULocalPlayer::PlayerRemoved()
{
    if (PlayerController && PlayerController->Player == this)
    {
        PlayerController->Player = nullptr;
    }
    PlayerController = nullptr;
    ViewportClient = nullptr;
}

bool ULocalPlayer::Exec(UWorld* InWorld, const TCHAR* Cmd, FOutputDevice& Ar)
{
    // The controller's objects come first; the console manager sees only what none of them took.
    if (PlayerController && PlayerController->ProcessConsoleExec(Cmd, Ar, PlayerController))
    {
        return true;
    }
    return IConsoleManager::Get().ProcessUserConsoleInput(Cmd, Ar, InWorld);
}
