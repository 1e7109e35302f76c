/*
 * Keeps a render target at the game viewport's size, turns the character's mesh with the view, and
 * carries cheat commands to the server. BeginPlay creates the target and registers for resize
 * events, OnViewportResized follows later changes, and Destroyed ends the registration. Each cheat
 * command only calls its Server function; the matching _Implementation then does the work on the
 * server.
 */
#include "KVPlayerControllerBase.h"

#include "Engine/Engine.h"
#include "Engine/GameViewportClient.h"
#include "Engine/TextureRenderTarget2D.h"
#include "GameFramework/Character.h"
#include "KVCheatManager.h"
#include "KestovarCharacterBase.h"
#include "Templates/Casts.h"
#include "UObject/Package.h"
#include "UnrealClient.h"

namespace
{
// The game viewport's size, while the engine has a game viewport that has a viewport.
bool GetGameViewportSize(FVector2D& OutSize)
{
    UGameViewportClient* const GameViewport = GEngine ? GEngine->GameViewport : nullptr;
    if (!GameViewport || !GameViewport->Viewport)
    {
        return false;
    }
    GameViewport->GetViewportSize(OutSize);
    return true;
}

void ResizeToViewport(UTextureRenderTarget2D& RenderTarget, const FVector2D& Size)
{
    // Negative sizes become 0 before the cast, because converting a negative float to an unsigned
    // integer is undefined. Fractions are cut off: 1279.9 gives 1279.
    RenderTarget.ResizeTarget(static_cast<uint32>(FMath::Max(0.0f, Size.X)),
                              static_cast<uint32>(FMath::Max(0.0f, Size.Y)));
}
} // namespace

AKVPlayerControllerBase::AKVPlayerControllerBase() : Super()
{
    ViewportResizedHandle.Reset();
    SceneCapture2DRenderTarget = nullptr;
}

void AKVPlayerControllerBase::BeginPlay()
{
    Super::BeginPlay();

    // On a server, the controller of a remote player stops here and its render target stays null.
    if (!IsLocalPlayerController())
    {
        return;
    }

    // The transient package is never saved; the UPROPERTY reference is what keeps the target from
    // being garbage collected.
    SceneCapture2DRenderTarget = NewObject<UTextureRenderTarget2D>(GetTransientPackage());
    SceneCapture2DRenderTarget->ClearColor = FLinearColor(0.0f, 0.0f, 0.0f, 0.0f);
    SceneCapture2DRenderTarget->UpdateResourceImmediate(true);

    // Returning here leaves the handle invalid, which Destroyed checks before it removes anything.
    if (!GEngine || !GEngine->GameViewport)
    {
        return;
    }
    FVector2D ViewportSize;
    const bool bHasSize = GetGameViewportSize(ViewportSize);
    // Registered even when no size could be read, so a viewport that appears later still sizes the
    // target through its first resize event.
    ViewportResizedHandle =
        FViewport::ViewportResizedEvent.AddUObject(this, &AKVPlayerControllerBase::OnViewportResized);
    if (bHasSize)
    {
        ResizeToViewport(*SceneCapture2DRenderTarget, ViewportSize);
    }
}

void AKVPlayerControllerBase::OnViewportResized(FViewport* Viewport, uint32 Flags)
{
    (void)Viewport;
    (void)Flags;
    FVector2D ViewportSize;
    if (SceneCapture2DRenderTarget && GetGameViewportSize(ViewportSize))
    {
        ResizeToViewport(*SceneCapture2DRenderTarget, ViewportSize);
    }
    // Raised after the resize, so content finds the target at its new size, and raised even when
    // there was nothing to resize.
    K2_OnViewportResize();
}

void AKVPlayerControllerBase::Destroyed()
{
    Super::Destroyed();
    if (ViewportResizedHandle.IsValid())
    {
        // The event is a static member of FViewport and outlives this controller, so the
        // registration has to be taken back here.
        FViewport::ViewportResizedEvent.Remove(ViewportResizedHandle);
        ViewportResizedHandle.Reset();
    }
}

void AKVPlayerControllerBase::AddYawInput(float Val)
{
    Super::AddYawInput(Val);
    if (AKestovarCharacterBase* const Character = Cast<AKestovarCharacterBase>(GetPawn()))
    {
        // The mesh turns by what the view turned: nothing while look input is ignored, and nothing for an input
        // that is not a finite number, which the engine's yaw input drops too.
        const bool bTurned = !IsLookInputIgnored() && FMath::IsFinite(Val);
        // The same scale as the engine's yaw input applies: a Val of 0.4 with an InputYawScale of
        // 2.5 passes 1.0. When the view did not turn, the character is still called, with 0.
        Character->AddMeshYawInput(bTurned ? Val * InputYawScale : 0.0f);
    }
}

// Cheat commands -------------------------------------------------------------------------------------------------

void AKVPlayerControllerBase::Walk()
{
    ServerWalk();
}

void AKVPlayerControllerBase::Ghost()
{
    ServerGhost();
}

void AKVPlayerControllerBase::God()
{
    ServerGod();
}

void AKVPlayerControllerBase::TestCheat()
{
    ServerTestCheat();
}

void AKVPlayerControllerBase::Suicide()
{
    ServerSuicide();
}

void AKVPlayerControllerBase::RoundTime(int32 minutes, int32 seconds)
{
    ServerRoundTime(minutes, seconds);
}

// The server accepts every cheat call and acts on the pawn this controller possesses.

bool AKVPlayerControllerBase::ServerGhost_Validate()
{
    return true;
}

void AKVPlayerControllerBase::ServerGhost_Implementation()
{
    APawn* const ControlledPawn = GetPawn();
    if (!ControlledPawn)
    {
        return;
    }
    // Sent before the cast, so a pawn that is not a character gets the message but no change of
    // movement.
    ClientMessage(TEXT("You feel ethereal"));
    if (ACharacter* const Character = Cast<ACharacter>(ControlledPawn))
    {
        Character->ClientCheatGhost();
        // The client call ran at once where the server controls the character itself; a remote player's copy
        // here changes as well.
        if (!Character->IsLocallyControlled())
        {
            Character->ClientCheatGhost_Implementation();
        }
    }
}

bool AKVPlayerControllerBase::ServerGod_Validate()
{
    return true;
}

void AKVPlayerControllerBase::ServerGod_Implementation()
{
    APawn* const ControlledPawn = GetPawn();
    if (!ControlledPawn)
    {
        ClientMessage(TEXT("No APawn* possessed"));
        return;
    }
    // A toggle whose state lives on the pawn, not the controller: a newly possessed pawn brings
    // its own flag.
    if (ControlledPawn->bCanBeDamaged)
    {
        ControlledPawn->bCanBeDamaged = false;
        ClientMessage(TEXT("God mode on"));
    }
    else
    {
        ControlledPawn->bCanBeDamaged = true;
        ClientMessage(TEXT("God Mode off"));
    }
}

bool AKVPlayerControllerBase::ServerRoundTime_Validate(int32 minutes, int32 seconds)
{
    (void)minutes;
    (void)seconds;
    return true;
}

// The arguments of the timespan are days, hours, minutes and seconds, so 1 minute and 90 seconds
// arrive as 2 minutes 30 seconds.
void AKVPlayerControllerBase::ServerRoundTime_Implementation(int32 minutes, int32 seconds)
{
    // No range check and no normalisation: 90 seconds are 90 seconds, negative values count down.
    SetRoundTime(FTimespan(0, 0, minutes, seconds));
}

bool AKVPlayerControllerBase::ServerSuicide_Validate()
{
    return true;
}

void AKVPlayerControllerBase::ServerSuicide_Implementation()
{
    if (APawn* const ControlledPawn = GetPawn())
    {
        // Destroys the pawn directly instead of dealing damage, so god mode does not prevent it.
        ControlledPawn->K2_DestroyActor();
    }
}

bool AKVPlayerControllerBase::ServerTestCheat_Validate()
{
    return true;
}

void AKVPlayerControllerBase::ServerTestCheat_Implementation()
{
    // The cast gives null both without a cheat manager and for one of another class; the command
    // then does nothing.
    if (UKVCheatManager* const KVCheatManager = Cast<UKVCheatManager>(CheatManager))
    {
        KVCheatManager->TestCheat();
    }
}

bool AKVPlayerControllerBase::ServerWalk_Validate()
{
    return true;
}

void AKVPlayerControllerBase::ServerWalk_Implementation()
{
    // One null test covers both having no pawn and having a pawn that is not a character.
    ACharacter* const Character = Cast<ACharacter>(GetPawn());
    if (!Character)
    {
        return;
    }
    Character->ClientCheatWalk();
    if (!Character->IsLocallyControlled())
    {
        // Calling the implementation directly changes the server's copy without another network
        // call. For a locally controlled character ClientCheatWalk has already run here, and this
        // would repeat it.
        Character->ClientCheatWalk_Implementation();
    }
}
