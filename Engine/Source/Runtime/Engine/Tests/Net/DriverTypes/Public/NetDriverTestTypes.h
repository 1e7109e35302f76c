// Content stand-ins for the net driver tests: they record what arrived, in order, on the machine they live on.
#pragma once

#include "Components/ActorComponent.h"
#include "Components/ChildActorComponent.h"
#include "GameFramework/Actor.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/Pawn.h"
#include "Templates/Function.h"

#include "NetDriverTestTypes.generated.h"

UCLASS()
class UNetTestComponent : public UActorComponent
{
    GENERATED_BODY()

public:
    UNetTestComponent();

    UPROPERTY(ReplicatedUsing = OnRep_Charge)
    int32 Charge = 0;

    // A reference to another replicated actor, resolved by its network id.
    UPROPERTY(Replicated)
    AActor* Target = nullptr;

    UFUNCTION()
    void OnRep_Charge();

    UFUNCTION(Server, Reliable, WithValidation)
    void ServerUse(int32 Amount);

    int32 NumChargeNotifies = 0;
    TArray<int32> Uses;
};

UCLASS()
class ANetTestActor : public AActor
{
    GENERATED_BODY()

public:
    ANetTestActor();

    UPROPERTY(ReplicatedUsing = OnRep_Score)
    int32 Score = 0;

    UPROPERTY(Replicated)
    int32 OwnerSecret = 0;

    UPROPERTY(Replicated)
    int32 OthersOnly = 0;

    UPROPERTY(Replicated)
    int32 InitialValue = 0;

    // A default subobject marked replicated.
    UPROPERTY(Replicated)
    UNetTestComponent* Gear = nullptr;

    // Made at run time on every machine with the same name.
    UNetTestComponent* Equipment = nullptr;

    UFUNCTION()
    void OnRep_Score();

    UFUNCTION(Server, Reliable, WithValidation)
    void ServerSetScore(int32 NewScore);

    UFUNCTION(Server, Reliable, WithValidation)
    void ServerAim(float Pitch);

    UFUNCTION(Client, Reliable)
    void ClientNotify(int32 Value);

    UFUNCTION(NetMulticast, Reliable)
    void MulticastSequence(int32 Value);

    UFUNCTION(NetMulticast, Unreliable)
    void MulticastPing(int32 Value);

    UFUNCTION(BlueprintCallable, BlueprintAuthorityOnly)
    void AuthorityOnlyTouch();

    void PostInitializeComponents() override;
    void BeginPlay() override;

    // "PostInitializeComponents", "OnRep_Score=<n>", "BeginPlay" in the order they ran.
    TArray<FString> Events;
    TArray<int32> ServerScores;
    TArray<float> ServerPitches;
    TArray<int32> ClientValues;
    TArray<int32> MulticastValues;
    TArray<int32> PingValues;
    int32 ScoreAtBeginPlay = -1;
    int32 NumAuthorityTouches = 0;
};

UCLASS()
class ANetTestChild : public AActor
{
    GENERATED_BODY()

public:
    ANetTestChild();

    UPROPERTY(Replicated)
    int32 Tag = 0;
};

UCLASS()
class ANetTestParent : public AActor
{
    GENERATED_BODY()

public:
    ANetTestParent();

    UPROPERTY()
    UChildActorComponent* ChildSlot = nullptr;
};

// A component whose replicated lines can grow past what one message holds.
UCLASS()
class UNetTestCargoComponent : public UActorComponent
{
    GENERATED_BODY()

public:
    UNetTestCargoComponent();

    UPROPERTY(Replicated)
    TArray<FString> Lines;
};

// An actor with a small replicated counter of its own and a cargo component that may outgrow one message.
UCLASS()
class ANetTestCargoActor : public AActor
{
    GENERATED_BODY()

public:
    ANetTestCargoActor();

    UPROPERTY(Replicated)
    int32 Counter = 0;

    UPROPERTY(Replicated)
    UNetTestCargoComponent* Cargo = nullptr;
};

UCLASS()
class ANetTestPawn : public APawn
{
    GENERATED_BODY()

public:
    ANetTestPawn();
};

UCLASS()
class ANetTestGameMode : public AGameModeBase
{
    GENERATED_BODY()

public:
    ANetTestGameMode();

    void PostLogin(APlayerController* NewPlayer) override;

    // Runs after every login, for tests that act at that moment.
    static TFunction<void(APlayerController*)> OnPostLogin;
};
