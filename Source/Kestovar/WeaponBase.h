// UDEPRECATED_WeaponBase, the older component-based weapon, kept so that content made with it still loads: its
// ammunition and magazine, the timing values content reads, the replicated state flags, the shot test, the end
// of a cycle and the remote calls and events that carried shots, charges and reloads.
#pragma once

#include "Components/ActorComponent.h"
#include "CoreMinimal.h"
#include "Engine/EngineTypes.h"

#include "WeaponBase.generated.h"

class AKestovarCharacterBase;
class UMaterial;
class USkeletalMesh;

UENUM(BlueprintType)
enum class EWeaponFireMode : uint8
{
    SemiAuto,
    FullAuto,
    ChargeFire,
};

UCLASS(Abstract, Deprecated)
class KESTOVAR_API UDEPRECATED_WeaponBase : public UActorComponent
{
    GENERATED_BODY()

public:
    UDEPRECATED_WeaponBase();

    UPROPERTY(EditAnywhere, BlueprintReadWrite, ReplicatedUsing = OnRep_AmmoCount)
    int32 AmmoCount;

    // The magazine's capacity, which Reload refills to.
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    int32 ClipSize;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    float ReloadTime;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    float RecoilForce;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    float ReloadDelay;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    EWeaponFireMode WeaponFireMode;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    float CycleTime;

    // A reload is under way; no shot meanwhile.
    UPROPERTY(BlueprintReadOnly, Replicated)
    bool bReloading;

    UPROPERTY(Replicated)
    bool bFiring;

    // Between two shots; no shot meanwhile.
    UPROPERTY(Replicated)
    bool bCycling;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    float ChargeTime;

    // A charge is under way; no shot meanwhile.
    UPROPERTY(Replicated)
    bool bCharging;

    UFUNCTION(Client, Reliable)
    void BeginReload_Client();

    UFUNCTION(Client, Reliable)
    void CallCharacterReload();

    // A round is left and no reload, cycle or charge is under way.
    UFUNCTION(BlueprintCallable, BlueprintPure)
    bool CanShoot() const;

    UFUNCTION()
    void Cycle();

    UFUNCTION(NetMulticast, Unreliable)
    void FinishCharge_Multicast();

    UFUNCTION(NetMulticast, Unreliable)
    void Fire_Multicast(FRotator Direction);

    // Ends a full-automatic cycle and clears its timer.
    UFUNCTION()
    void FullautoCycle();

    UFUNCTION(BlueprintImplementableEvent)
    void OnCharge_Effects(FRotator Direction, bool bIsOwningClient);

    UFUNCTION(BlueprintImplementableEvent)
    void OnChargeEnd_Effects(bool bIsOwningClient);

    UFUNCTION(BlueprintImplementableEvent)
    void OnFire_Effects(FRotator Direction, bool bIsOwningClient);

    // A local event, whatever its name says.
    UFUNCTION(BlueprintImplementableEvent)
    void OnFire_Server(FRotator Direction);

    UFUNCTION(BlueprintImplementableEvent)
    void OnReload_Effects(bool bIsOwningClient);

    UFUNCTION()
    void OnRep_AmmoCount();

    // Refills the magazine and ends the reload.
    UFUNCTION()
    void Reload();

    // A negative value stores 0; there is no upper bound.
    UFUNCTION(BlueprintCallable)
    void SetAmmoCount(int32 value);

    virtual void Fire_Multicast_Implementation(FRotator Direction);
    virtual void BeginReload_Client_Implementation();
    virtual void FinishCharge_Multicast_Implementation();
    virtual void CallCharacterReload_Implementation();

    void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;
    void BeginPlay() override;
    void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;

private:
    // The owning player character; null when the component belongs to an actor of another class, in which case
    // the steps that address the owner are skipped.
    AKestovarCharacterBase* GetCharacter() const;

    // Tells the owner of a changed ammunition count where no network carries it.
    void NotifyOwnerOfAmmoCount();

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    USkeletalMesh* WeaponMesh;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    UMaterial* WeaponMaterial;

    UPROPERTY()
    FTimerHandle ReloadTimerHandle;

    UPROPERTY()
    FTimerHandle CycleTimerHandle;

    UPROPERTY()
    FTimerHandle ChargeTimerHandle;
};
