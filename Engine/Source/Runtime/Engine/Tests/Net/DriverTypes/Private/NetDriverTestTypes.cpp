/*
 * Supplies the replicated actors, components, pawn and game mode that the net driver tests spawn
 * and inspect. Constructors switch replication on and create the default subobjects, and the
 * GetLifetimeReplicatedProps overrides list which properties travel and under which condition.
 * Remote call implementations and notifies append to plain arrays and counters that are not
 * replicated, so each machine's copy shows what ran there. A test therefore compares the server's
 * object with a client's replica, not one shared log.
 */
#include "NetDriverTestTypes.h"

#include "Components/SceneComponent.h"
#include "GameFramework/PlayerController.h"
#include "Net/UnrealNetwork.h"

UNetTestComponent::UNetTestComponent()
{
    SetIsReplicated(true);
}

void UNetTestComponent::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
    Super::GetLifetimeReplicatedProps(OutLifetimeProps);
    DOREPLIFETIME(UNetTestComponent, Charge);
    DOREPLIFETIME(UNetTestComponent, Target);
}

void UNetTestComponent::OnRep_Charge()
{
    ++NumChargeNotifies;
}

bool UNetTestComponent::ServerUse_Validate(int32)
{
    return true;
}

void UNetTestComponent::ServerUse_Implementation(int32 Amount)
{
    Uses.Add(Amount);
}

UNetTestCargoComponent::UNetTestCargoComponent()
{
    SetIsReplicated(true);
}

void UNetTestCargoComponent::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
    Super::GetLifetimeReplicatedProps(OutLifetimeProps);
    DOREPLIFETIME(UNetTestCargoComponent, Lines);
}

ANetTestCargoActor::ANetTestCargoActor()
{
    bReplicates = true;
    // Cargo is a replicated component with its own property list, so Counter and Lines are
    // registered by different objects although they belong to one actor.
    Cargo = CreateDefaultSubobject<UNetTestCargoComponent>(FName(TEXT("Cargo")));
}

void ANetTestCargoActor::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
    Super::GetLifetimeReplicatedProps(OutLifetimeProps);
    DOREPLIFETIME(ANetTestCargoActor, Counter);
    DOREPLIFETIME(ANetTestCargoActor, Cargo);
}

ANetTestActor::ANetTestActor()
{
    bReplicates = true;
    Gear = CreateDefaultSubobject<UNetTestComponent>(FName(TEXT("Gear")));
}

void ANetTestActor::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
    Super::GetLifetimeReplicatedProps(OutLifetimeProps);
    DOREPLIFETIME(ANetTestActor, Score);
    // The three conditions split the audience: OwnerSecret goes to the owning connection,
    // OthersOnly to the connections that do not own the actor, and InitialValue just with the
    // first update. A later change to InitialValue therefore stays on the server.
    DOREPLIFETIME_CONDITION(ANetTestActor, OwnerSecret, COND_OwnerOnly);
    DOREPLIFETIME_CONDITION(ANetTestActor, OthersOnly, COND_SkipOwner);
    DOREPLIFETIME_CONDITION(ANetTestActor, InitialValue, COND_InitialOnly);
    DOREPLIFETIME(ANetTestActor, Gear);
}

void ANetTestActor::PostInitializeComponents()
{
    Super::PostInitializeComponents();
    Events.Add(FString(TEXT("PostInitializeComponents")));
    // Equipment is absent from the replicated properties, so each machine creates its own. The
    // fixed name is what lets the copies be matched across machines; changing it on one side would
    // break the pairing.
    Equipment = NewObject<UNetTestComponent>(this, UNetTestComponent::StaticClass(), FName(TEXT("Equipment")));
    Equipment->RegisterComponent();
}

void ANetTestActor::BeginPlay()
{
    Super::BeginPlay();
    Events.Add(FString(TEXT("BeginPlay")));
    // Keeps the score as it stood when play began, so a test can tell whether a replicated value
    // was there by then. It stays at -1 until BeginPlay runs.
    ScoreAtBeginPlay = Score;
}

void ANetTestActor::OnRep_Score()
{
    // The value is part of the entry, so a score of 31 is logged as "OnRep_Score=31" and repeated
    // notifies can be told apart.
    Events.Add(FString::Printf(TEXT("OnRep_Score=%d"), Score));
}

bool ANetTestActor::ServerSetScore_Validate(int32 NewScore)
{
    // Negative scores are refused: -1 fails and 0 passes. This gives the tests an input that fails
    // validation.
    return NewScore >= 0;
}

void ANetTestActor::ServerSetScore_Implementation(int32 NewScore)
{
    ServerScores.Add(NewScore);
    // Score is itself replicated, so an accepted call also reaches the clients as a property
    // change and sets off OnRep_Score there.
    Score = NewScore;
}

bool ANetTestActor::ServerAim_Validate(float)
{
    return true;
}

void ANetTestActor::ServerAim_Implementation(float Pitch)
{
    ServerPitches.Add(Pitch);
}

void ANetTestActor::ClientNotify_Implementation(int32 Value)
{
    ClientValues.Add(Value);
}

void ANetTestActor::MulticastSequence_Implementation(int32 Value)
{
    MulticastValues.Add(Value);
}

void ANetTestActor::MulticastPing_Implementation(int32 Value)
{
    PingValues.Add(Value);
}

void ANetTestActor::AuthorityOnlyTouch()
{
    ++NumAuthorityTouches;
}

ANetTestChild::ANetTestChild()
{
    bReplicates = true;
}

void ANetTestChild::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
    Super::GetLifetimeReplicatedProps(OutLifetimeProps);
    DOREPLIFETIME(ANetTestChild, Tag);
}

ANetTestParent::ANetTestParent()
{
    bReplicates = true;
    ChildSlot = CreateDefaultSubobject<UChildActorComponent>(FName(TEXT("ChildSlot")));
    ChildSlot->SetChildActorClass(ANetTestChild::StaticClass());
    RootComponent = ChildSlot;
}

ANetTestPawn::ANetTestPawn()
{
    bReplicates = true;
    bReplicateMovement = true;
    // Replicated movement describes the root component, so the pawn needs one even though it has
    // nothing to show.
    RootComponent = CreateDefaultSubobject<USceneComponent>(FName(TEXT("Root")));
}

ANetTestGameMode::ANetTestGameMode()
{
    DefaultPawnClass = ANetTestPawn::StaticClass();
    PlayerControllerClass = APlayerController::StaticClass();
}

// Being static, the hook is shared by every game mode in the process and stays set until a test
// clears it.
TFunction<void(APlayerController*)> ANetTestGameMode::OnPostLogin;

void ANetTestGameMode::PostLogin(APlayerController* NewPlayer)
{
    Super::PostLogin(NewPlayer);
    // The hook is empty unless a test has set it, and an empty function must not be called.
    if (OnPostLogin)
    {
        OnPostLogin(NewPlayer);
    }
}
