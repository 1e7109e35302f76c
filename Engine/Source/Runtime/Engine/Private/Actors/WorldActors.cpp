/*
 * Sets the defaults of several world-level actors and lets the world settings start play and work
 * out the rate of time. Starting play dispatches to the actors in the world's list and then marks
 * the world as begun, while starting the match just raises a flag on the world. The player start
 * and the blocking volume use their collision shape as the root component, the first with
 * collision off and the second blocking.
 */
#include "Components/BoxComponent.h"
#include "Components/CapsuleComponent.h"
#include "Engine/BlockingVolume.h"
#include "Engine/DemoNetDriver.h"
#include "Engine/World.h"
#include "GameFramework/Info.h"
#include "GameFramework/PlayerStart.h"
#include "GameFramework/WorldSettings.h"
#include "Net/UnrealNetwork.h"

AInfo::AInfo()
{
    bCanBeDamaged = false;
    bReplicateMovement = false;
    bHidden = true;
}

// World settings -------------------------------------------------------------------------------------------------

AWorldSettings::AWorldSettings()
{
    bReplicates = true;
}

void AWorldSettings::NotifyBeginPlay()
{
    UWorld* const World = GetWorld();
    // The flag makes a repeated call do nothing once play has begun.
    if (!World || World->bBegunPlay)
    {
        return;
    }
    // By index: actors spawned by another's BeginPlay join the list and begin play in turn.
    const TArray<AActor*>& Actors = World->GetActors();
    for (int32 Index = 0; Index < Actors.Num(); ++Index)
    {
        if (AActor* Actor = Actors[Index])
        {
            Actor->DispatchBeginPlay();
        }
    }
    // Set after the loop, so this function has not yet marked the world as begun while actors are
    // being dispatched.
    World->bBegunPlay = true;
}

void AWorldSettings::NotifyMatchStarted()
{
    if (UWorld* World = GetWorld())
    {
        World->bMatchStarted = true;
    }
}

float AWorldSettings::GetEffectiveTimeDilation() const
{
    float Dilation = FMath::Max(0.0f, TimeDilation);
    const UWorld* World = GetWorld();
    const UDemoNetDriver* Demo = World ? World->GetDemoNetDriver() : nullptr;
    if (Demo && Demo->IsPlaying())
    {
        // A non-finite demo rate counts as zero and stops time, whereas a non-finite final product
        // falls back to normal speed below. With TimeDilation 2.0 and a demo rate of 0.5 the
        // result is 1.0.
        Dilation *= FMath::IsFinite(DemoPlayTimeDilation) ? FMath::Max(0.0f, DemoPlayTimeDilation) : 0.0f;
    }
    return FMath::IsFinite(Dilation) ? Dilation : 1.0f;
}

void AWorldSettings::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
    Super::GetLifetimeReplicatedProps(OutLifetimeProps);
    DOREPLIFETIME(AWorldSettings, Pauser);
    DOREPLIFETIME(AWorldSettings, DemoPlayTimeDilation);
}

// Player starts --------------------------------------------------------------------------------------------------

APlayerStart::APlayerStart()
{
    CapsuleComponent = CreateDefaultSubobject<UCapsuleComponent>(FName(TEXT("CollisionCapsule")));
    // Radius first, then half-height, which includes the rounded caps: 80 units wide and 184 tall.
    CapsuleComponent->SetCapsuleSize(40.0f, 92.0f);
    CapsuleComponent->SetCollisionEnabled(ECollisionEnabled::NoCollision);
    RootComponent = CapsuleComponent;
}

// Blocking volumes -----------------------------------------------------------------------------------------------

ABlockingVolume::ABlockingVolume()
{
    BoxComponent = CreateDefaultSubobject<UBoxComponent>(FName(TEXT("BoxComponent")));
    BoxComponent->SetCollisionObjectType(ECC_WorldStatic);
    BoxComponent->SetCollisionResponseToAllChannels(ECR_Block);
    BoxComponent->SetCollisionEnabled(ECollisionEnabled::QueryAndPhysics);
    RootComponent = BoxComponent;
}

void ABlockingVolume::SetBoxExtent(const FVector& HalfExtent)
{
    BoxComponent->SetBoxExtent(HalfExtent);
}
