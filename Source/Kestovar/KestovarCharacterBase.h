// AKestovarCharacterBase, the player character's native base: first-person camera and arms drawn through a
// scene capture, the weapon carried as a child actor, optional equipment, health, recoil, input, and the
// events through which content implements firing, reloading, jumping effects and health display.
#pragma once

#include "CoreMinimal.h"
#include "Engine/EngineTypes.h"
#include "GameFramework/Character.h"
#include "Templates/SubclassOf.h"

#include "KestovarCharacterBase.generated.h"

class AWeaponBase2;
class FViewport;
class UChildActorComponent;
class UEquipmentBase;
class UInputComponent;
class UKVCameraComponent;
class USceneCaptureComponent2D;
class USkeletalMeshComponent;

UCLASS(Blueprintable)
class KESTOVAR_API AKestovarCharacterBase : public ACharacter
{
    GENERATED_BODY()

public:
    AKestovarCharacterBase(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

    // The last wall test's result; refreshed from the const CanWalljump, hence mutable.
    mutable FHitResult WalljumpHit;

    UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
    UKVCameraComponent* FirstPersonCamera;

    // Carries the weapon while the character is locally controlled.
    UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
    USkeletalMeshComponent* FPArmsMesh;

    // Its child actor is the weapon actor.
    UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Replicated)
    UChildActorComponent* Weapon;

    // Draws the first-person layer with the camera's projection.
    UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
    USceneCaptureComponent2D* SceneCaptureComponent2D;

    FDelegateHandle ViewportResizedHandle;

    FRotator InitialMeshRotation;

    // Puts the weapon mesh's grip point, not its origin, on the character's grip socket.
    FTransform WeaponGripOffset;

    // How fast the body mesh turns back to its initial rotation while moving; 0 turns that off.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    float MeshRotationRecenterRate;

    UPROPERTY(BlueprintReadOnly, Replicated, Transient)
    UEquipmentBase* Equipment;

    UPROPERTY(EditAnywhere, BlueprintReadOnly, Replicated, ExposeOnSpawn)
    TSubclassOf<AWeaponBase2> WeaponClass;

    UPROPERTY(EditAnywhere, BlueprintReadOnly, Replicated, ExposeOnSpawn)
    TSubclassOf<UEquipmentBase> EquipmentClass;

    UPROPERTY(EditAnywhere, BlueprintReadWrite, ReplicatedUsing = OnRep_Health)
    float Health;

    // For content only.
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    float MaxHealth;

    // Content binds to this spelling.
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    float MouseSensitivty;

    // Reflected functions ---------------------------------------------------------------------------------------

    UFUNCTION(Server, Reliable, WithValidation)
    void AddMeshRotation_Server(FRotator DeltaRotation);

    // An impulse against the view direction, changing the velocity whatever the character's mass.
    UFUNCTION(BlueprintCallable)
    void ApplyRecoil(float RecoilForce);

    UFUNCTION(BlueprintNativeEvent, BlueprintCallable, BlueprintPure)
    bool CanReload();

    UFUNCTION(BlueprintNativeEvent, BlueprintCallable, BlueprintPure)
    bool CanShoot();

    UFUNCTION(BlueprintNativeEvent, BlueprintCallable, BlueprintPure)
    bool CanWalljump() const;

    // The movement input the latest movement update consumed, not the input still pending.
    UFUNCTION(BlueprintCallable, BlueprintPure)
    FVector GetControlInputVector();

    UFUNCTION(BlueprintImplementableEvent)
    void K2_OnHealthSet(float Value);

    UFUNCTION(BlueprintImplementableEvent)
    bool OnFire_Pressed();

    UFUNCTION(BlueprintImplementableEvent)
    bool OnFire_Released();

    UFUNCTION(BlueprintImplementableEvent)
    void OnGroundjump();

    UFUNCTION(BlueprintNativeEvent)
    void OnReload();

    // Raised by the older weapon component when its ammunition changes; not a replication notification.
    UFUNCTION(BlueprintImplementableEvent)
    void OnRep_AmmoCount();

    UFUNCTION()
    void OnRep_Health();

    UFUNCTION(BlueprintImplementableEvent)
    void OnWalljump();

    // Re-attaches the weapon meshes to the grip sockets for this machine's view of the character.
    UFUNCTION(NetMulticast, Reliable)
    void PositionWeapon();

    // No clamping and no authority test; raises K2_OnHealthSet on the calling machine.
    UFUNCTION(BlueprintCallable)
    void SetHealth(float Value);

    UFUNCTION(NetMulticast, Reliable)
    void SetMeshRotation_Multicast(FRotator NewRotation);

    UFUNCTION(Exec, BlueprintImplementableEvent)
    void TestCommand();

    UFUNCTION(BlueprintCallable)
    bool WalljumpTest(FHitResult& OutHit);

    // Virtual operations ----------------------------------------------------------------------------------------

    virtual bool CanReload_Implementation();
    virtual bool CanShoot_Implementation();
    virtual bool CanWalljump_Implementation() const;
    virtual bool AddMeshRotation_Server_Validate(FRotator DeltaRotation);
    virtual void AddMeshRotation_Server_Implementation(FRotator DeltaRotation);
    virtual void SetMeshRotation_Multicast_Implementation(FRotator NewRotation);

    void OnReload_Implementation();
    void PositionWeapon_Implementation();

    void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;
    void Tick(float DeltaSeconds) override;
    void PostInitializeComponents() override;
    void Destroyed() override;
    void PossessedBy(AController* NewController) override;
    void SetupPlayerInputComponent(UInputComponent* PlayerInputComponent) override;
    void Jump() override;
    bool CanJumpInternal_Implementation() const override;
    void CheckJumpInput(float DeltaTime) override;
    void ClientCheatWalk_Implementation() override;
    void ClientCheatFly_Implementation() override;
    void ClientCheatGhost_Implementation() override;

    // Input handlers --------------------------------------------------------------------------------------------

    void JumpReleased();
    void FirePressed();
    void FireReleased();
    void ReloadPressed();
    void EquipmentPressed();
    void MoveForward(float Value);
    void MoveRight(float Value);
    void MoveUp(float Value);
    void Turn(float Value);
    void LookUp(float Value);

    // Turns the body mesh against a turn of the view.
    void AddMeshYawInput(float Value);

    // The handler of the engine's viewport-resized event: whichever viewport changed, the game viewport's
    // size is the one used.
    void UpdateSceneCaptureProjection(FViewport* Viewport, uint32 Value);

    // The carried weapon actor, or null when the child actor is missing or of another class.
    AWeaponBase2* GetWeaponActor() const;

protected:
    void BeginPlay() override;

private:
    // The capture renders with the projection of the camera's view; with bUseViewportAspectRatio the game
    // viewport's aspect ratio replaces the camera's where the viewport reports a usable size.
    void UpdateProjection(bool bUseViewportAspectRatio);

    // The eight capsule sweeps of the wall test; the first blocking hit ends them.
    bool SweepForWall(FHitResult& OutHit) const;

    // Turns the body mesh back toward its initial rotation in proportion to the speed.
    void RecenterMesh();

    // Applies a change of the body mesh's relative rotation on this machine and sends it to the server.
    void ChangeMeshRotation(const FRotator& Delta);

    // Takes WeaponGripOffset from the weapon mesh's grip point.
    void TakeWeaponGripOffset(const AWeaponBase2& WeaponActor);

    // On a client the weapon actor usually arrives after the begin of play; its grip offset is then taken at
    // the first weapon placement that finds it.
    bool bWeaponGripOffsetPending = false;
};
