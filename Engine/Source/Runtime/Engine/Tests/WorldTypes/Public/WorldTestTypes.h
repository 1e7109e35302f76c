// Actors and components for the world tests: each records what happens to it in one shared, ordered log so a
// test can check the order of construction, initialisation, play, ticks and destruction.
#pragma once

#include "Components/ActorComponent.h"
#include "Components/CapsuleComponent.h"
#include "Components/ChildActorComponent.h"
#include "Components/SceneComponent.h"
#include "Components/SkeletalMeshComponent.h"
#include "GameFramework/Actor.h"
#include "UnrealClient.h"

#include "WorldTestTypes.generated.h"

// The shared log: "<object name>:<event>" entries in the order they happened.
TArray<FString>& WorldTestLog();
void RecordWorldTestEvent(const UObject* Object, const TCHAR* Event);

UCLASS()
class UTickRecorderComponent : public UActorComponent
{
    GENERATED_BODY()

public:
    UTickRecorderComponent();

    int32 TickCount = 0;
    float LastDeltaTime = 0.0f;

    void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;
    void InitializeComponent() override;
    void BeginPlay() override;
    void EndPlay(const EEndPlayReason::Type EndPlayReason) override;
};

UCLASS()
class ALifecycleActor : public AActor
{
    GENERATED_BODY()

public:
    ALifecycleActor();

    // Set between a deferred spawn and its end; PostInitializeComponents records what it saw.
    UPROPERTY(EditAnywhere, BlueprintReadWrite, meta = (ExposeOnSpawn = "true"))
    int32 SpawnValue = 0;

    UPROPERTY(VisibleAnywhere)
    UTickRecorderComponent* Recorder = nullptr;

    int32 TickCount = 0;
    float LastDeltaSeconds = 0.0f;
    int32 SpawnValueAtPostInitialize = -1;
    EEndPlayReason::Type LastEndPlayReason = EEndPlayReason::Quit;
    bool bEndPlayed = false;

    void PostActorCreated() override;
    void PostInitializeComponents() override;
    void BeginPlay() override;
    void Tick(float DeltaSeconds) override;
    void EndPlay(const EEndPlayReason::Type EndPlayReason) override;
    void Destroyed() override;
};

// Ticks even while its world is paused.
UCLASS()
class APauseTickingActor : public ALifecycleActor
{
    GENERATED_BODY()

public:
    APauseTickingActor();
};

// Replicated, so that a machine without authority makes none of it for a child actor component.
UCLASS()
class AReplicatedTestActor : public ALifecycleActor
{
    GENERATED_BODY()

public:
    AReplicatedTestActor();
};

UCLASS()
class ATimerTargetActor : public AActor
{
    GENERATED_BODY()

public:
    int32 NativeCalls = 0;
    int32 ReflectedCalls = 0;

    void CountNative() { ++NativeCalls; }

    UFUNCTION()
    void CountReflected();
};

// A mesh root with a scene component below it, and a child actor component, for attachment tests.
UCLASS()
class AAttachmentTestActor : public AActor
{
    GENERATED_BODY()

public:
    AAttachmentTestActor();

    UPROPERTY(VisibleAnywhere)
    USkeletalMeshComponent* Mesh = nullptr;

    UPROPERTY(VisibleAnywhere)
    USceneComponent* Holder = nullptr;

    UPROPERTY(VisibleAnywhere)
    UChildActorComponent* Child = nullptr;
};

// A capsule root that blocks like a character's, for spawn collision tests.
UCLASS()
class ACapsuleTestActor : public AActor
{
    GENERATED_BODY()

public:
    ACapsuleTestActor();

    UPROPERTY(VisibleAnywhere)
    UCapsuleComponent* Capsule = nullptr;
};

// Listens to the global viewport-resized event through a weak binding.
UCLASS()
class UViewportListener : public UObject
{
    GENERATED_BODY()

public:
    int32 ResizeCount = 0;
    FIntPoint LastSize;

    void OnViewportResized(FViewport* Viewport, uint32 Flags);
};
