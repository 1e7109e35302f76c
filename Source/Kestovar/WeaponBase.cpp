/*
 * Keeps a weapon component's ammunition and state flags and passes changes on to the character
 * that owns it. A changed count reaches the character's OnRep_AmmoCount directly in a standalone
 * game and through replication otherwise. The flags block shots while they are set; Reload, Cycle
 * and FullautoCycle clear the ones they end. The multicast calls turn a shot or a finished charge
 * into an effects event on each machine that runs them.
 */
#include "WeaponBase.h"

#include "Engine/World.h"
#include "KestovarCharacterBase.h"
#include "Net/UnrealNetwork.h"
#include "TimerManager.h"

UDEPRECATED_WeaponBase::UDEPRECATED_WeaponBase()
{
    bReloading = false;
    bFiring = false;
    bCycling = false;
    bCharging = false;
    PrimaryComponentTick.bCanEverTick = true;
    bReplicates = true;
}

void UDEPRECATED_WeaponBase::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
    Super::GetLifetimeReplicatedProps(OutLifetimeProps);
    // Only the count and the four flags are sent; ClipSize and the timing values are not, so each
    // machine uses its own copy.
    DOREPLIFETIME(UDEPRECATED_WeaponBase, AmmoCount);
    DOREPLIFETIME(UDEPRECATED_WeaponBase, bReloading);
    DOREPLIFETIME(UDEPRECATED_WeaponBase, bFiring);
    DOREPLIFETIME(UDEPRECATED_WeaponBase, bCycling);
    DOREPLIFETIME(UDEPRECATED_WeaponBase, bCharging);
}

void UDEPRECATED_WeaponBase::BeginPlay()
{
    Super::BeginPlay();
}

void UDEPRECATED_WeaponBase::TickComponent(float DeltaTime, ELevelTick TickType,
                                           FActorComponentTickFunction* ThisTickFunction)
{
    Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
}

AKestovarCharacterBase* UDEPRECATED_WeaponBase::GetCharacter() const
{
    return Cast<AKestovarCharacterBase>(GetOwner());
}

void UDEPRECATED_WeaponBase::NotifyOwnerOfAmmoCount()
{
    // With a network (or a replay driver) the clients learn the new count by replication and raise the event
    // from its notification.
    AKestovarCharacterBase* const Character = GetCharacter();
    if (Character && Character->GetNetMode() == NM_Standalone)
    {
        Character->OnRep_AmmoCount();
    }
}

void UDEPRECATED_WeaponBase::OnRep_AmmoCount()
{
    if (AKestovarCharacterBase* const Character = GetCharacter())
    {
        Character->OnRep_AmmoCount();
    }
}

void UDEPRECATED_WeaponBase::SetAmmoCount(int32 value)
{
    AmmoCount = value >= 0 ? value : 0;
    NotifyOwnerOfAmmoCount();
}

void UDEPRECATED_WeaponBase::Reload()
{
    // The flag and the count are both updated before the owner is told, so a handler that asks
    // CanShoot sees the finished reload.
    bReloading = false;
    AmmoCount = ClipSize >= 0 ? ClipSize : 0;
    NotifyOwnerOfAmmoCount();
}

bool UDEPRECATED_WeaponBase::CanShoot() const
{
    // bFiring is not part of the test, so a weapon that is already firing can still answer true.
    return AmmoCount > 0 && !bReloading && !bCycling && !bCharging;
}

void UDEPRECATED_WeaponBase::Cycle()
{
    bCycling = false;
}

void UDEPRECATED_WeaponBase::FullautoCycle()
{
    // Unlike Cycle, this also clears the timer, so a repeating one does not call again.
    bCycling = false;
    if (UWorld* const World = GetWorld())
    {
        World->GetTimerManager().ClearTimer(CycleTimerHandle);
    }
}

void UDEPRECATED_WeaponBase::Fire_Multicast_Implementation(FRotator Direction)
{
    const AKestovarCharacterBase* const Character = GetCharacter();
    // Local control is asked on the machine running the call, so the same shot gives true where
    // the owner is controlled and false elsewhere, or when there is no owning character.
    OnFire_Effects(Direction, Character && Character->IsLocallyControlled());
}

void UDEPRECATED_WeaponBase::FinishCharge_Multicast_Implementation()
{
    const AKestovarCharacterBase* const Character = GetCharacter();
    // The call carries no direction, so each machine uses the control rotation it knows for the
    // character, or zero without one.
    const FRotator Rotation = Character ? Character->GetControlRotation() : FRotator::ZeroRotator;
    OnFire_Effects(Rotation, Character && Character->IsLocallyControlled());
}

void UDEPRECATED_WeaponBase::BeginReload_Client_Implementation()
{
    if (AKestovarCharacterBase* const Character = GetCharacter())
    {
        Character->OnReload();
    }
}

void UDEPRECATED_WeaponBase::CallCharacterReload_Implementation()
{
    if (AKestovarCharacterBase* const Character = GetCharacter())
    {
        Character->ReloadPressed();
    }
}
