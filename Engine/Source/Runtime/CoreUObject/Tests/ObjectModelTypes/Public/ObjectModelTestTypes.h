// Test types for the object model: a holder with every kind of reference, a default subobject, configuration
// properties, replicated state and each function kind, plus a few classes with class specifiers.
#pragma once

#include "Templates/SubclassOf.h"
#include "UObject/NoExportTypes.h"
#include "UObject/Object.h"
#include "UObject/WeakObjectPtrTemplates.h"

#include "ObjectModelTestTypes.generated.h"

UENUM()
enum class ETestMode : uint8
{
    Idle,
    Busy = 3,
};

USTRUCT()
struct FTestInner
{
    GENERATED_BODY()

    UPROPERTY()
    UObject* Ref = nullptr;

    UPROPERTY()
    int32 Count = 0;
};

UCLASS(DefaultToInstanced)
class UTestComponent : public UObject
{
    GENERATED_BODY()

public:
    // Reaches its initializer through FObjectInitializer::Get(), as a constructor without parameters does.
    UTestComponent();

    // Not reflected.
    bool bConstructedThroughInitializer = false;

    UPROPERTY()
    int32 Level = 0;

    UPROPERTY()
    FString Label;
};

UCLASS()
class UTestSpecialComponent : public UTestComponent
{
    GENERATED_BODY()
};

UCLASS(Config = Game)
class UTestHolder : public UObject
{
    GENERATED_BODY()

public:
    UTestHolder(const FObjectInitializer& ObjectInitializer);

    UPROPERTY()
    UTestComponent* Part = nullptr;

    UPROPERTY()
    UObject* Strong = nullptr;

    UPROPERTY()
    TArray<UObject*> Many;

    UPROPERTY()
    FTestInner Inner;

    UPROPERTY()
    TArray<FTestInner> Inners;

    UPROPERTY()
    TWeakObjectPtr<UObject> Weak;

    UPROPERTY(Config)
    int32 Tuning = 5;

    UPROPERTY(Config)
    FString Motto;

    UPROPERTY()
    TSubclassOf<UTestComponent> PartClass;

    UPROPERTY()
    ETestMode Mode = ETestMode::Idle;

    UPROPERTY()
    FVector Where;

    UPROPERTY(ReplicatedUsing = OnRep_Health)
    int32 Health = 0;

    UPROPERTY(Replicated)
    bool bArmed = false;

    // Not reflected: kept alive through AddReferencedObjects.
    UObject* Hidden = nullptr;
    // Not reflected: what the tests steer and observe.
    int32 Callspace = 2;
    int32 RemoteCalls = 0;
    int32 ValidatedBodies = 0;
    int32 Pings = 0;
    int32 HealthNotifications = 0;
    bool bPostInitSawDefaults = false;

    static int32 DestroyedCount;

    static void AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector);
    void PostInitProperties() override;
    void BeginDestroy() override;
    int32 GetFunctionCallspace(UFunction* Function, FFrame* Stack) override;
    bool CallRemoteFunction(UFunction* Function, void* Parms, FOutParmRec* OutParms, FFrame* Stack) override;

    UFUNCTION(BlueprintImplementableEvent)
    int32 K2_Compute(int32 Value);

    UFUNCTION(BlueprintNativeEvent)
    FString Describe(const FString& Prefix);

    UFUNCTION(Server, Reliable, WithValidation)
    void ServerSetTuning(int32 NewTuning);

    UFUNCTION(NetMulticast, Unreliable)
    void MulticastPing();

    UFUNCTION()
    void OnRep_Health();
};

UCLASS()
class UTestHolderDerived : public UTestHolder
{
    GENERATED_BODY()

public:
    UTestHolderDerived(const FObjectInitializer& ObjectInitializer);
};

UCLASS(Abstract)
class UTestAbstract : public UObject
{
    GENERATED_BODY()
};

UCLASS(Within = TestHolder)
class UTestWithin : public UObject
{
    GENERATED_BODY()
};

UCLASS()
class UTestReplicatedList : public UObject
{
    GENERATED_BODY()

public:
    UPROPERTY(Replicated)
    int32 Counter = 0;

    // Replicated is missing on purpose.
    UPROPERTY()
    int32 Plain = 0;

    // Which member the replication list names; the tests steer it.
    static int32 Mode;
};
