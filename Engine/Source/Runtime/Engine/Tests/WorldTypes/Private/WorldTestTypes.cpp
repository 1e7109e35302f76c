/*
 * Appends one "name:event" entry to a process-wide log from each overridden lifecycle method, so a
 * test can compare the whole sequence. Nothing here empties the log, so a test that needs a fresh
 * sequence must clear it. The component records after calling its base class, while the actor's
 * BeginPlay, EndPlay and Destroyed record before it. As the base actor passes play on to its
 * components, the actor's entry therefore comes ahead of the recorder's.
 */
#include "WorldTestTypes.h"

TArray<FString>& WorldTestLog()
{
    static TArray<FString> Log;
    return Log;
}

// Object is dereferenced, so it must not be null. A tick of the component named Recorder adds
// "Recorder:TickComponent".
void RecordWorldTestEvent(const UObject* Object, const TCHAR* Event)
{
    WorldTestLog().Add(Object->GetName() + TEXT(":") + Event);
}

UTickRecorderComponent::UTickRecorderComponent()
{
    PrimaryComponentTick.bCanEverTick = true;
    // The engine calls InitializeComponent only on components that set this.
    bWantsInitializeComponent = true;
}

void UTickRecorderComponent::TickComponent(float DeltaTime, ELevelTick TickType,
                                           FActorComponentTickFunction* ThisTickFunction)
{
    Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
    ++TickCount;
    LastDeltaTime = DeltaTime;
    RecordWorldTestEvent(this, TEXT("TickComponent"));
}

void UTickRecorderComponent::InitializeComponent()
{
    Super::InitializeComponent();
    RecordWorldTestEvent(this, TEXT("InitializeComponent"));
}

void UTickRecorderComponent::BeginPlay()
{
    Super::BeginPlay();
    RecordWorldTestEvent(this, TEXT("BeginPlay"));
}

void UTickRecorderComponent::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
    Super::EndPlay(EndPlayReason);
    RecordWorldTestEvent(this, TEXT("EndPlay"));
}

ALifecycleActor::ALifecycleActor()
{
    PrimaryActorTick.bCanEverTick = true;
    Recorder = CreateDefaultSubobject<UTickRecorderComponent>(FName(TEXT("Recorder")));
    RootComponent = CreateDefaultSubobject<USceneComponent>(FName(TEXT("Root")));
    // The class default object also runs this constructor, and its entry would appear in the log
    // without any spawn.
    if (!HasAnyFlags(RF_ClassDefaultObject))
    {
        RecordWorldTestEvent(this, TEXT("Construct"));
    }
}

void ALifecycleActor::PostActorCreated()
{
    Super::PostActorCreated();
    RecordWorldTestEvent(this, TEXT("PostActorCreated"));
}

void ALifecycleActor::PostInitializeComponents()
{
    Super::PostInitializeComponents();
    // Copies what was visible at this point: a value of 7 set before a deferred spawn is finished
    // gives 7, while -1 means this method never ran.
    SpawnValueAtPostInitialize = SpawnValue;
    RecordWorldTestEvent(this, TEXT("PostInitializeComponents"));
}

void ALifecycleActor::BeginPlay()
{
    RecordWorldTestEvent(this, TEXT("BeginPlay"));
    Super::BeginPlay();
}

void ALifecycleActor::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    ++TickCount;
    LastDeltaSeconds = DeltaSeconds;
    RecordWorldTestEvent(this, TEXT("Tick"));
}

void ALifecycleActor::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
    RecordWorldTestEvent(this, TEXT("EndPlay"));
    bEndPlayed = true;
    LastEndPlayReason = EndPlayReason;
    Super::EndPlay(EndPlayReason);
}

void ALifecycleActor::Destroyed()
{
    RecordWorldTestEvent(this, TEXT("Destroyed"));
    Super::Destroyed();
}

APauseTickingActor::APauseTickingActor()
{
    PrimaryActorTick.bTickEvenWhenPaused = true;
}

AReplicatedTestActor::AReplicatedTestActor()
{
    bReplicates = true;
}

void ATimerTargetActor::CountReflected()
{
    ++ReflectedCalls;
}

AAttachmentTestActor::AAttachmentTestActor()
{
    Mesh = CreateDefaultSubobject<USkeletalMeshComponent>(FName(TEXT("Mesh")));
    // The mesh becomes the root before the other two components are attached to it.
    RootComponent = Mesh;
    Holder = CreateDefaultSubobject<USceneComponent>(FName(TEXT("Holder")));
    Holder->SetupAttachment(Mesh);
    Child = CreateDefaultSubobject<UChildActorComponent>(FName(TEXT("Child")));
    Child->SetupAttachment(Mesh);
}

ACapsuleTestActor::ACapsuleTestActor()
{
    Capsule = CreateDefaultSubobject<UCapsuleComponent>(FName(TEXT("Capsule")));
    // Radius and half height: the capsule is 68 units wide and 176 tall.
    Capsule->SetCapsuleSize(34.0f, 88.0f);
    Capsule->SetCollisionObjectType(ECC_Pawn);
    RootComponent = Capsule;
}

void UViewportListener::OnViewportResized(FViewport* Viewport, uint32 /*Flags*/)
{
    ++ResizeCount;
    LastSize = Viewport ? Viewport->GetSizeXY() : FIntPoint(0, 0);
}
