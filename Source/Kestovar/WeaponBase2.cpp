/*
 * Builds the weapon's component tree and keeps its ammunition count. SetAmmoCount raises
 * K2_OnAmmoCountSet where it is called, and OnRep_AmmoCount raises the same event where the count
 * arrives by replication. The fill at the begin of play writes the count without raising it.
 */
#include "WeaponBase2.h"

#include "Components/SceneComponent.h"
#include "Components/SkeletalMeshComponent.h"
#include "Net/UnrealNetwork.h"

AWeaponBase2::AWeaponBase2()
{
    PrimaryActorTick.bCanEverTick = true;
    bReplicates = true;

    USceneComponent* const SceneRoot = CreateDefaultSubobject<USceneComponent>(TEXT("DefaultSceneRoot"));
    SetRootComponent(SceneRoot);

    // Content weapons find the visible mesh by this subobject name.
    WeaponMesh = CreateDefaultSubobject<USkeletalMeshComponent>(TEXT("FPArmsMesh"));
    WeaponMesh->SetupAttachment(SceneRoot);

    ShadowCastingMesh = CreateDefaultSubobject<USkeletalMeshComponent>(TEXT("ShadowCastingMesh"));
    ShadowCastingMesh->SetupAttachment(SceneRoot);

    WeaponMesh->CastShadow = false;
    // A hidden mesh throws no shadow by default; this flag keeps the shadow although the next line
    // hides the mesh.
    ShadowCastingMesh->bCastHiddenShadow = true;
    ShadowCastingMesh->SetVisibility(false, false);
}

void AWeaponBase2::BeginPlay()
{
    Super::BeginPlay();
    if (HasAuthority())
    {
        AmmoCount = ClipSize;
    }
}

void AWeaponBase2::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
}

void AWeaponBase2::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
    Super::GetLifetimeReplicatedProps(OutLifetimeProps);
    DOREPLIFETIME(AWeaponBase2, AmmoCount);
}

void AWeaponBase2::OnRep_AmmoCount()
{
    K2_OnAmmoCountSet(AmmoCount);
}

void AWeaponBase2::SetAmmoCount(int32 value)
{
    AmmoCount = value >= 0 ? value : 0;
    K2_OnAmmoCountSet(AmmoCount);
}

bool AWeaponBase2::CanReload_Implementation()
{
    // A count above the magazine size, which SetAmmoCount permits, also answers false: 40 < 30
    // does not hold.
    return AmmoCount < ClipSize;
}

bool AWeaponBase2::CanShoot_Implementation()
{
    return AmmoCount > 0;
}
