// AWeaponBase2, the weapon the player character carries as a child actor: its meshes, its magazine with the
// replicated ammunition count, and the events through which the character's input reaches the content's
// weapon logic.
#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"

#include "WeaponBase2.generated.h"

class USkeletalMeshComponent;

UCLASS(Abstract, Blueprintable)
class KESTOVAR_API AWeaponBase2 : public AActor
{
    GENERATED_BODY()

public:
    AWeaponBase2();

    UPROPERTY(BlueprintReadWrite, ReplicatedUsing = OnRep_AmmoCount)
    int32 AmmoCount;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 ClipSize;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    float ReloadTime;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    float RecoilForce;

    // Answers the content's question; by default the magazine is not full.
    UFUNCTION(BlueprintNativeEvent, BlueprintPure)
    bool CanReload();
    virtual bool CanReload_Implementation();

    // Answers the content's question; by default a round is left.
    UFUNCTION(BlueprintNativeEvent, BlueprintPure)
    bool CanShoot();
    virtual bool CanShoot_Implementation();

    // The weapon's name, from which the character builds its grip socket names; empty without content.
    UFUNCTION(BlueprintImplementableEvent, BlueprintCallable)
    FString GetWeaponName();

    UFUNCTION(BlueprintImplementableEvent)
    void K2_OnAmmoCountSet(int32 Value);

    UFUNCTION(BlueprintImplementableEvent, BlueprintCallable)
    void OnFirePressed();

    UFUNCTION(BlueprintImplementableEvent, BlueprintCallable)
    void OnFireReleased();

    UFUNCTION()
    void OnRep_AmmoCount();

    UFUNCTION(BlueprintImplementableEvent, BlueprintCallable)
    void Reload();

    // A negative value stores 0; there is no upper bound. Raises K2_OnAmmoCountSet on the calling machine.
    UFUNCTION(BlueprintCallable)
    void SetAmmoCount(int32 value);

    USkeletalMeshComponent* GetWeaponMesh() const { return WeaponMesh; }
    USkeletalMeshComponent* GetShadowCastingMesh() const { return ShadowCastingMesh; }

    void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;
    void Tick(float DeltaSeconds) override;

protected:
    // Fills the magazine where the weapon has authority; a client's replica keeps the count that replication
    // brought, which arrives before its begin of play and may already be lower than a full magazine.
    void BeginPlay() override;

    // Carries the socket "GripPoint" the character's hand holds.
    UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
    USkeletalMeshComponent* WeaponMesh;

    // Never drawn; throws the weapon's shadow.
    UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
    USkeletalMeshComponent* ShadowCastingMesh;
};
