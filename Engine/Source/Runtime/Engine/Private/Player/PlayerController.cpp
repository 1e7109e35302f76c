/*
 * Turns a local player's input into a view rotation each tick, and looks after the link to the
 * player, the stack of input components, the cheat manager and the latest client messages.
 * TickActor calls PlayerTick, which runs the input stack and then UpdateRotation; the look input
 * added in between gathers in RotationInput and is used up there. PlayerInput is created when
 * SetPlayer receives a local player, and until then InputKey and InputAxis return false.
 */
#include "GameFramework/PlayerController.h"

#include "Components/InputComponent.h"
#include "Engine/LocalPlayer.h"
#include "Engine/Player.h"
#include "Engine/World.h"
#include "GameFramework/CheatManager.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerInput.h"
#include "Misc/ConfigCacheIni.h"
#include "Player/PlayerLog.h"

namespace
{
// Where the look scales live in the Input family.
const TCHAR* const LookScaleSection = TEXT("/Script/Engine.PlayerInput");
constexpr int32 MaxKeptClientMessages = 64;
} // namespace

APlayerController::APlayerController()
{
    bIsPlayerController = true;
    bReplicates = true;
    PrimaryActorTick.bCanEverTick = true;
    // TickActor has a branch of its own for a paused game, which would not be reached if ticking
    // stopped with the pause.
    PrimaryActorTick.bTickEvenWhenPaused = true;
    CheatClass = UCheatManager::StaticClass();
}

// The player ------------------------------------------------------------------------------------------------------

void APlayerController::SetPlayer(UPlayer* InPlayer)
{
    // The former player's pointer is cleared only if it still names this controller, as that
    // player may have been switched to another one already.
    if (Player && Player != InPlayer && Player->PlayerController == this)
    {
        Player->PlayerController = nullptr;
    }
    Player = InPlayer;
    if (!InPlayer)
    {
        return;
    }
    // This also detaches the controller the player had before. SwitchController writes the Player
    // fields directly instead of calling SetPlayer, so the two do not call each other in a loop.
    InPlayer->SwitchController(this);
    if (Cast<ULocalPlayer>(InPlayer))
    {
        InitInputSystem();
    }
    else if (HasAuthority() && GetNetMode() != NM_Standalone)
    {
        // A player joined over the network sends its own input and movement; this machine only follows.
        SetRemoteRoleForBackwardsCompat(ROLE_AutonomousProxy);
    }
}

ULocalPlayer* APlayerController::GetLocalPlayer() const
{
    return Cast<ULocalPlayer>(Player);
}

// The player object decides first: a local player means true, another kind of player false, and so
// does a dedicated server. The network roles count only while no player is set.
bool APlayerController::IsLocalPlayerController() const
{
    if (Cast<ULocalPlayer>(Player))
    {
        return true;
    }
    if (GetNetMode() == NM_DedicatedServer || Player)
    {
        return false;
    }
    // Not tied to a player yet: the roles say where it is controlled from.
    return AController::IsLocalController();
}

// Both questions have one answer for a player controller. IsLocalPlayerController names the
// AController version explicitly, because an unqualified call would come back to this override and
// recurse without end.
bool APlayerController::IsLocalController() const
{
    return IsLocalPlayerController();
}

// Input -------------------------------------------------------------------------------------------------------------

void APlayerController::InitInputSystem()
{
    // A repeated call keeps the existing object but loads the mappings and look scales again.
    if (!PlayerInput)
    {
        PlayerInput = NewObject<UPlayerInput>(this, UPlayerInput::StaticClass(), FName(TEXT("PlayerInput")));
    }
    if (PlayerInput)
    {
        PlayerInput->LoadMappingsFromConfig();
    }
    SetupInputComponent();
    if (GConfig)
    {
        GConfig->GetFloat(LookScaleSection, TEXT("InputYawScale"), InputYawScale, GInputIni);
        GConfig->GetFloat(LookScaleSection, TEXT("InputPitchScale"), InputPitchScale, GInputIni);
        GConfig->GetFloat(LookScaleSection, TEXT("InputRollScale"), InputRollScale, GInputIni);
    }
}

void APlayerController::SetupInputComponent()
{
    // Created once, so running InitInputSystem again does not register a second component.
    if (!InputComponent)
    {
        InputComponent =
            NewObject<UInputComponent>(this, UInputComponent::StaticClass(), FName(TEXT("PC_InputComponent0")));
        if (InputComponent)
        {
            InputComponent->RegisterComponent();
        }
    }
}

void APlayerController::BuildInputStack(TArray<UInputComponent*>& InputStack)
{
    // Filled from bottom to top: the pawn's component, the controller's own, then the pushed ones
    // in their priority order. Pushed components that are gone are skipped here and leave
    // CurrentInputStack at the next push or pop.
    InputStack.Reset();
    if (APawn* const ControlledPawn = GetPawn())
    {
        if (IsValid(ControlledPawn->InputComponent))
        {
            InputStack.Add(ControlledPawn->InputComponent);
        }
    }
    if (IsValid(InputComponent))
    {
        InputStack.Add(InputComponent);
    }
    for (const TWeakObjectPtr<UInputComponent>& Entry : CurrentInputStack)
    {
        UInputComponent* const Pushed = Entry.Get();
        if (IsValid(Pushed))
        {
            InputStack.Add(Pushed);
        }
    }
}

void APlayerController::PushInputComponent(UInputComponent* Input)
{
    if (!IsValid(Input))
    {
        return;
    }
    // Taking it out first makes a second push move the component to its new place instead of
    // listing it twice. It also drops entries whose component is gone.
    PopInputComponent(Input);
    // Kept in priority order, later pushes above earlier ones of the same priority.
    int32 Index = CurrentInputStack.Num();
    // Walks down from the top past higher priorities. With priorities 0, 5, 5 in the stack, a push
    // of 1 passes both fives and lands at index 1, while a push of 5 stops at once and goes on
    // top.
    while (Index > 0)
    {
        const UInputComponent* const Below = CurrentInputStack[Index - 1].Get();
        if (Below && Below->Priority <= Input->Priority)
        {
            break;
        }
        --Index;
    }
    CurrentInputStack.Insert(TWeakObjectPtr<UInputComponent>(Input), Index);
}

bool APlayerController::PopInputComponent(UInputComponent* Input)
{
    bool bWasPushed = false;
    CurrentInputStack.RemoveAll(
        [Input, &bWasPushed](const TWeakObjectPtr<UInputComponent>& Entry)
        {
            bWasPushed = bWasPushed || Entry.Get() == Input;
            // Entries whose component no longer exists go in the same pass.
            return !Entry.IsValid() || Entry.Get() == Input;
        });
    return bWasPushed;
}

bool APlayerController::InputKey(FKey Key, EInputEvent EventType, float AmountDepressed, bool bGamepad)
{
    return PlayerInput && PlayerInput->InputKey(Key, EventType, AmountDepressed, bGamepad);
}

bool APlayerController::InputAxis(FKey Key, float Delta, float DeltaTime, int32 NumSamples, bool bGamepad)
{
    return PlayerInput && PlayerInput->InputAxis(Key, Delta, DeltaTime, NumSamples, bGamepad);
}

void APlayerController::AddYawInput(float Val)
{
    // Values add up over the frame until UpdateRotation takes them. One NaN would spoil the whole
    // sum, so it is dropped here; pitch and roll follow the same rule.
    if (FMath::IsFinite(Val) && !IsLookInputIgnored())
    {
        RotationInput.Yaw += Val * InputYawScale;
    }
}

void APlayerController::AddPitchInput(float Val)
{
    if (FMath::IsFinite(Val) && !IsLookInputIgnored())
    {
        RotationInput.Pitch += Val * InputPitchScale;
    }
}

void APlayerController::AddRollInput(float Val)
{
    if (FMath::IsFinite(Val) && !IsLookInputIgnored())
    {
        RotationInput.Roll += Val * InputRollScale;
    }
}

void APlayerController::UpdateRotation(float DeltaTime)
{
    FRotator ViewRotation = GetControlRotation();
    // Finite inputs can still overflow once scaled and summed; such a turn is dropped as a whole.
    const FRotator Delta = RotationInput.ContainsNaN() ? FRotator::ZeroRotator : RotationInput;
    // Cleared as soon as it is read, so that each input turns the view once.
    RotationInput = FRotator::ZeroRotator;
    // The pitch is limited before it wraps, so a large turn down stops at the lower limit rather than coming
    // round to the upper one. Angles are kept in [0, 360).
    const float Pitch = FRotator::NormalizeAxis(ViewRotation.Pitch) + Delta.Pitch;
    // With a lower limit of -90, for example, a stored pitch of 280 is read as -80; a turn of -30
    // makes -110, which is held at -90 and stored as 270.
    ViewRotation.Pitch = FRotator::ClampAxis(FMath::Clamp(Pitch, ViewPitchMin, ViewPitchMax));
    ViewRotation.Yaw = FRotator::ClampAxis(ViewRotation.Yaw + Delta.Yaw);
    ViewRotation.Roll = FRotator::ClampAxis(ViewRotation.Roll + Delta.Roll);
    SetControlRotation(ViewRotation);
    if (APawn* const ControlledPawn = GetPawn())
    {
        ControlledPawn->FaceRotation(ViewRotation, DeltaTime);
    }
}

void APlayerController::PlayerTick(float DeltaTime)
{
    // Input runs before the rotation, so look input from this frame turns the view in this frame.
    if (PlayerInput)
    {
        TArray<UInputComponent*> InputStack;
        BuildInputStack(InputStack);
        PlayerInput->ProcessInputStack(InputStack, DeltaTime, false);
    }
    UpdateRotation(DeltaTime);
}

void APlayerController::TickActor(float DeltaTime, ELevelTick TickType, FActorTickFunction& ThisTickFunction)
{
    if (IsPendingKillPending())
    {
        return;
    }
    // While paused, local input is still processed, with the last argument true where PlayerTick
    // passes false. Tick is called directly and the base TickActor is left out.
    if (TickType == LEVELTICK_PauseTick && !bShouldPerformFullTickWhenPaused)
    {
        if (PlayerInput && IsLocalPlayerController())
        {
            TArray<UInputComponent*> InputStack;
            BuildInputStack(InputStack);
            PlayerInput->ProcessInputStack(InputStack, DeltaTime, true);
        }
        // Look input gathered during the pause is thrown away; otherwise the view would jump by
        // the whole sum when play resumes.
        RotationInput = FRotator::ZeroRotator;
        Tick(DeltaTime);
        return;
    }
    // Only the machine the player sits at processes input and turns the view here; elsewhere just
    // the base tick below runs.
    if (IsLocalPlayerController())
    {
        PlayerTick(DeltaTime);
    }
    Super::TickActor(DeltaTime, TickType, ThisTickFunction);
}

// Messages ------------------------------------------------------------------------------------------------------------

void APlayerController::ClientMessage_Implementation(const FString& S, FName Type, float MsgLifeTime)
{
    UE_LOG(LogPlayerController, Log, TEXT("ClientMessage: %s"), *S);
    // The oldest message makes room, so the list stays at 64 once it is full.
    if (ClientMessages.Num() >= MaxKeptClientMessages)
    {
        ClientMessages.RemoveAt(0);
    }
    FClientMessage& Message = ClientMessages.AddDefaulted_GetRef();
    Message.Text = S;
    Message.Type = Type;
    Message.LifeTimeSeconds = MsgLifeTime;
}

// Cheats --------------------------------------------------------------------------------------------------------------

void APlayerController::AddCheats(bool bForce)
{
    if (CheatManager)
    {
        return;
    }
    UWorld* const World = GetWorld();
    AGameModeBase* const GameMode = World ? World->GetAuthGameMode() : nullptr;
    // With a game mode, its AllowCheats decides. Without one, as on a network client, cheats are
    // allowed only in standalone play. bForce passes over both tests.
    const bool bAllowed = bForce || (GameMode ? GameMode->AllowCheats(this) : GetNetMode() == NM_Standalone);
    if (!bAllowed)
    {
        return;
    }
    UClass* const Class = CheatClass.Get() ? CheatClass.Get() : UCheatManager::StaticClass();
    CheatManager = NewObject<UCheatManager>(this, Class);
    if (CheatManager)
    {
        CheatManager->InitCheatManager();
    }
}

void APlayerController::EnableCheats()
{
#if !UE_BUILD_SHIPPING
    // Outside shipping builds the request is forced; a shipping build still asks the rule in
    // AddCheats.
    AddCheats(true);
#else
    AddCheats(false);
#endif
}

// Life cycle
// ------------------------------------------------------------------------------------------------------------

void APlayerController::PostInitializeComponents()
{
    Super::PostInitializeComponents();
    // The player state is made before AddCheats, so that it is already there when the game mode is
    // asked about cheats for this controller.
    if (IsValid(this) && GetNetMode() != NM_Client)
    {
        InitPlayerState();
    }
    AddCheats();
}

void APlayerController::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
    CurrentInputStack.Reset();
    Super::EndPlay(EndPlayReason);
}

void APlayerController::Destroyed()
{
    // The pawn is dealt with before the base class runs, because AController::Destroyed would
    // merely release it, and the case of a departed player needs it destroyed.
    if (APawn* const ControlledPawn = GetPawn())
    {
        if (!Player && HasAuthority() && GetNetMode() != NM_Standalone)
        {
            // The player has left the game: nobody will come back for the pawn.
            ControlledPawn->Destroy();
        }
        else
        {
            // With a player still attached, in standalone play or without authority, the pawn is
            // let go and lives on.
            UnPossess();
        }
    }
    // A player that has moved to another controller keeps its new pointer.
    if (Player && Player->PlayerController == this)
    {
        Player->PlayerController = nullptr;
    }
    Super::Destroyed();
}
