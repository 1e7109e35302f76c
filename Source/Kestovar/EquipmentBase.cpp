/*
 * Turns on per-frame ticking for equipment components and hands begin of play and each tick on to
 * the engine's component.
 */
#include "EquipmentBase.h"

UEquipmentBase::UEquipmentBase()
{
    PrimaryComponentTick.bCanEverTick = true;
}

void UEquipmentBase::BeginPlay()
{
    Super::BeginPlay();
}

void UEquipmentBase::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
    Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
}
