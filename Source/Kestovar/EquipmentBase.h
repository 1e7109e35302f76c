// UEquipmentBase, a usable piece of equipment that the player character carries; content derives the actual
// equipment and implements what using it does.
#pragma once

#include "Components/ActorComponent.h"
#include "CoreMinimal.h"

#include "EquipmentBase.generated.h"

UCLASS(Abstract, Blueprintable)
class KESTOVAR_API UEquipmentBase : public UActorComponent
{
    GENERATED_BODY()

public:
    UEquipmentBase();

    // Raised by the character's "Equipment" action.
    UFUNCTION(BlueprintImplementableEvent)
    void OnUse();

protected:
    void BeginPlay() override;

public:
    void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;
};
