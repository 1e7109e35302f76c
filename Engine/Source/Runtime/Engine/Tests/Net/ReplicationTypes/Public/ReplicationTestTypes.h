// Reflected types for the replication tests: every replicated value type, each condition, each kind of
// notification, and remote calls with the parameter kinds the game passes.
#pragma once

#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "Templates/SubclassOf.h"
#include "UObject/NoExportTypes.h"
#include "UObject/Object.h"
#include "UObject/WeakObjectPtrTemplates.h"

#include "ReplicationTestTypes.generated.h"

// Gaps between the values, so a byte that is in range but no enumerator can be told apart.
UENUM()
enum class ERepTestMode : uint8
{
    Idle,
    Walking = 2,
    Flying = 5,
};

UENUM()
enum class ERepTestWide : int32
{
    Low = -70000,
    Zero = 0,
    High = 70000,
};

UENUM()
enum ERepTestLegacy : uint8
{
    LEGACY_First,
    LEGACY_Second,
    LEGACY_Third,
};

USTRUCT()
struct FRepTestRecord
{
    GENERATED_BODY()

    UPROPERTY()
    FString Label;

    UPROPERTY()
    int32 Count = 0;

    UPROPERTY()
    FVector Where;

    UPROPERTY()
    TArray<int32> Ids;

    UPROPERTY()
    ERepTestMode Mode = ERepTestMode::Idle;

    UPROPERTY()
    UObject* Ref = nullptr;

    // Not reflected: stays behind.
    int32 LocalOnly = 0;
};

USTRUCT()
struct FRepTestDerivedRecord : public FRepTestRecord
{
    GENERATED_BODY()

    UPROPERTY()
    float Weight = 0.0f;
};

// Nothing reflected: its values take no bytes on the wire.
USTRUCT()
struct FRepTestOpaque
{
    GENERATED_BODY()

    int32 Hidden = 0;
};

UCLASS(DefaultToInstanced)
class URepTestPart : public UObject
{
    GENERATED_BODY()

public:
    UPROPERTY()
    int32 Level = 0;
};

UCLASS()
class URepTestSpecialPart : public URepTestPart
{
    GENERATED_BODY()
};

UCLASS()
class URepTestValues : public UObject
{
    GENERATED_BODY()

public:
    URepTestValues(const FObjectInitializer& ObjectInitializer);

    UPROPERTY(Replicated)
    bool bFlag = false;

    UPROPERTY(Replicated)
    uint8 Byte = 0;

    UPROPERTY(Replicated)
    int32 Int = 0;

    UPROPERTY(Replicated)
    int64 Long = 0;

    UPROPERTY(Replicated)
    uint32 Unsigned = 0;

    UPROPERTY(Replicated)
    float Float = 0.0f;

    UPROPERTY(Replicated)
    double Double = 0.0;

    UPROPERTY(Replicated)
    FString Text;

    UPROPERTY(Replicated)
    FName Name;

    UPROPERTY(Replicated)
    ERepTestMode Mode = ERepTestMode::Idle;

    UPROPERTY(Replicated)
    ERepTestWide Wide = ERepTestWide::Zero;

    UPROPERTY(Replicated)
    TEnumAsByte<ERepTestLegacy> Legacy;

    UPROPERTY(Replicated)
    FVector Location;

    UPROPERTY(Replicated)
    FRotator Rotation;

    UPROPERTY(Replicated)
    FTransform Transform;

    UPROPERTY(Replicated)
    FTimespan Duration;

    UPROPERTY(Replicated)
    FRepTestRecord Record;

    UPROPERTY(Replicated)
    FRepTestDerivedRecord Derived;

    UPROPERTY(Replicated)
    TArray<float> Samples;

    UPROPERTY(Replicated)
    TArray<FRepTestRecord> Records;

    UPROPERTY(Replicated)
    TArray<FRepTestOpaque> Opaques;

    UPROPERTY(Replicated)
    UObject* Target = nullptr;

    UPROPERTY(Replicated)
    TSubclassOf<URepTestPart> PartClass;

    UPROPERTY(Replicated)
    URepTestPart* Part = nullptr;

    UPROPERTY(Replicated)
    TWeakObjectPtr<UObject> Watched;

    // Replicated, yet left out of the replication list: the part replicates itself.
    UPROPERTY(Replicated)
    URepTestPart* Unlisted = nullptr;
};

UCLASS()
class URepTestConditions : public UObject
{
    GENERATED_BODY()

public:
    UPROPERTY(Replicated)
    int32 Always = 0;

    UPROPERTY(Replicated)
    int32 InitialOnly = 0;

    UPROPERTY(Replicated)
    int32 OwnerOnly = 0;

    UPROPERTY(Replicated)
    int32 SkipOwner = 0;

    UPROPERTY(Replicated)
    int32 SimulatedOnly = 0;

    UPROPERTY(Replicated)
    int32 AutonomousOnly = 0;

    UPROPERTY(Replicated)
    int32 InitialOrOwner = 0;

    UPROPERTY(Replicated)
    int32 ReplayOrOwner = 0;

    UPROPERTY(Replicated)
    int32 SkipReplay = 0;

    UPROPERTY(Replicated)
    int32 Custom = 0;

    void SetAll(int32 Value);
};

UCLASS()
class URepTestNotifies : public UObject
{
    GENERATED_BODY()

public:
    // Notified when the arriving value differs from the current one.
    UPROPERTY(ReplicatedUsing = OnRep_Health)
    int32 Health = 0;

    // Notified on every arrival.
    UPROPERTY(ReplicatedUsing = OnRep_Ammo)
    int32 Ammo = 0;

    // Never notified.
    UPROPERTY(Replicated)
    int32 Quiet = 0;

    // Notified with the value it held before.
    UPROPERTY(ReplicatedUsing = OnRep_Mode)
    ERepTestMode Mode = ERepTestMode::Idle;

    UPROPERTY(ReplicatedUsing = OnRep_Label)
    FString Label;

    UFUNCTION()
    void OnRep_Health();

    UFUNCTION()
    void OnRep_Ammo();

    UFUNCTION()
    void OnRep_Mode(ERepTestMode PreviousMode);

    UFUNCTION()
    void OnRep_Label();

    // One line per notification, in the order they ran, with every value as it was then.
    TArray<FString> Calls;

private:
    void Record(const TCHAR* Notification);
};

UCLASS()
class URepTestCalls : public UObject
{
    GENERATED_BODY()

public:
    UFUNCTION(Server, Reliable, WithValidation)
    void ServerAim(FRotator Rotation, int32 Times, const FString& Reason);

    UFUNCTION(Server, Reliable, WithValidation)
    void ServerPlace(const FRepTestRecord& Where, const TArray<float>& Weights, double Scale);

    UFUNCTION(Client, Reliable)
    void ClientShow(FVector Where, float Scale, const FString& Message);

    UFUNCTION(NetMulticast, Unreliable)
    void MulticastMark(UObject* Target, TSubclassOf<URepTestPart> Kind, ERepTestMode Mode, FName Tag);

    UFUNCTION(BlueprintCallable)
    bool Query(int32 Key, int32& OutCount, FString& OutText);
};
