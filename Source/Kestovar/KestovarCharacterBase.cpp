/*
 * Runs a first-person character: it builds the components, spawns the weapon and equipment from
 * their classes, and then in each tick places the weapon, turns the body mesh back and refreshes
 * the capture's projection. BeginPlay has to record the initial mesh rotation and the grip offset
 * before ticking starts, because the yaw limit, the recentring and the weapon placement measure
 * from them. Changes of the mesh heading go through ChangeMeshRotation to the server, which sends
 * the resulting heading to all machines. A pressed jump tries the ground jump first and then a
 * wall-jump, whose sweeps leave their result in WalljumpHit.
 */
#include "KestovarCharacterBase.h"

#include "Camera/CameraTypes.h"
#include "CollisionQueryParams.h"
#include "CollisionShape.h"
#include "Components/CapsuleComponent.h"
#include "Components/ChildActorComponent.h"
#include "Components/InputComponent.h"
#include "Components/SceneCaptureComponent2D.h"
#include "Components/SkeletalMeshComponent.h"
#include "Engine/Engine.h"
#include "Engine/GameViewportClient.h"
#include "Engine/World.h"
#include "EquipmentBase.h"
#include "KVCameraComponent.h"
#include "KVCharacterMovementComponent.h"
#include "Kismet/GameplayStatics.h"
#include "Net/UnrealNetwork.h"
#include "Templates/Casts.h"
#include "UnrealClient.h"
#include "WeaponBase2.h"

namespace
{
const FName GripPointSocketName(TEXT("GripPoint"));

// The inverse of the grip point's transform within the weapon mesh: attaching the mesh with it puts the grip
// point on the socket the mesh is attached to.
FTransform GripPointInverse(const AWeaponBase2& WeaponActor)
{
    const USkeletalMeshComponent* const WeaponMesh = WeaponActor.GetWeaponMesh();
    // Component space makes the result independent of where the mesh is attached at the moment.
    // With an unrotated, unscaled grip point at (10, 0, 0) the inverse moves the mesh by (-10, 0,
    // 0), which brings that point to the socket's origin.
    return WeaponMesh ? WeaponMesh->GetSocketTransform(GripPointSocketName, RTS_Component).Inverse()
                      : FTransform::Identity;
}
} // namespace

// The movement component's class has to be replaced here, before the parent creates it; the wall
// sweep and the wall-jump cast to this class and do nothing with another one.
AKestovarCharacterBase::AKestovarCharacterBase(const FObjectInitializer& ObjectInitializer)
    : Super(ObjectInitializer.SetDefaultSubobjectClass<UKVCharacterMovementComponent>(
          ACharacter::CharacterMovementComponentName))
{
    WalljumpHit = FHitResult();
    ViewportResizedHandle.Reset();
    InitialMeshRotation = FRotator::ZeroRotator;
    WeaponGripOffset = FTransform::Identity;
    MeshRotationRecenterRate = 0.0f;
    Equipment = nullptr;
    WeaponClass = nullptr;
    EquipmentClass = nullptr;

    // Without ticking, the weapon placement, the recentring and the projection would stop
    // following the character after BeginPlay.
    PrimaryActorTick.bCanEverTick = true;
    bReplicates = true;
    bReplicateMovement = true;

    Health = 100.0f;
    MaxHealth = 100.0f;
    MouseSensitivty = 1.0f;

    // The second value is a half-height, so the capsule is 192 units tall.
    GetCapsuleComponent()->SetCapsuleSize(55.0f, 96.0f, true);
    // The owner sees the arms in place of the body; FPArmsMesh has the opposite setting, so other
    // players see only the body.
    GetMesh()->bOwnerNoSee = true;

    FirstPersonCamera = CreateDefaultSubobject<UKVCameraComponent>(TEXT("FirstPersonCamera"));
    FirstPersonCamera->SetupAttachment(GetCapsuleComponent());
    FirstPersonCamera->SetRelativeLocation(FVector(-40.0f, 0.0f, 65.0f));
    // The capture hangs from the camera and the arms from the capture, so turning the camera with
    // the control rotation carries both along, pitch included.
    FirstPersonCamera->bUsePawnControlRotation = true;
    FirstPersonCamera->SetIsReplicated(true);

    SceneCaptureComponent2D = CreateDefaultSubobject<USceneCaptureComponent2D>(TEXT("SceneCaptureComponent2D"));
    SceneCaptureComponent2D->SetupAttachment(FirstPersonCamera);
    SceneCaptureComponent2D->SetRelativeLocation(FVector::ZeroVector);
    // Makes the capture read CustomProjectionMatrix, which UpdateProjection fills; otherwise it
    // would render with its own field of view.
    SceneCaptureComponent2D->bUseCustomProjectionMatrix = true;

    FPArmsMesh = CreateDefaultSubobject<USkeletalMeshComponent>(TEXT("FPArmsMesh"));
    FPArmsMesh->SetupAttachment(SceneCaptureComponent2D);
    FPArmsMesh->SetRelativeLocation(FVector::ZeroVector);
    FPArmsMesh->bOnlyOwnerSee = true;

    UCharacterMovementComponent* const Movement = GetCharacterMovement();
    // Together with the gravity scale this sets the jump height: at the engine's default gravity
    // of 980, 800 * 800 / (2 * 1.6 * 980) is about 204 units.
    Movement->JumpZVelocity = 800.0f;
    Movement->AirControl = 0.85f;
    Movement->GravityScale = 1.6f;
    Movement->MaxAcceleration = 2000.0f;
    // The setter also updates the matching floor normal limit, cos 45 or about 0.71, which the
    // floor checks compare with; writing the angle alone would leave the two out of step.
    Movement->SetWalkableFloorAngle(45.0f);
    Movement->bEnablePhysicsInteraction = false;
    // RecenterMesh divides by this speed too, so changing it also changes how fast the body mesh
    // turns back.
    Movement->MaxWalkSpeed = 725.0f;

    Weapon = CreateDefaultSubobject<UChildActorComponent>(TEXT("Weapon"));
    Weapon->SetupAttachment(GetCapsuleComponent());
    Weapon->SetRelativeLocation(FVector::ZeroVector);
    Weapon->SetRelativeScale3D(FVector(0.5f, 0.5f, 0.5f));
    Weapon->SetIsReplicated(true);
}

// Life cycle ------------------------------------------------------------------------------------------------------

void AKestovarCharacterBase::PostInitializeComponents()
{
    Super::PostInitializeComponents();

    // An unset class becomes null, and then no child actor is spawned: GetWeaponActor returns null
    // and its callers skip the weapon.
    UClass* const ChildClass =
        WeaponClass && WeaponClass->IsChildOf(AWeaponBase2::StaticClass()) ? WeaponClass.Get() : nullptr;
    // The class has to be set before CreateChildActor, which spawns from it.
    Weapon->SetChildActorClass(ChildClass);
    Weapon->CreateChildActor();

    if (EquipmentClass && EquipmentClass->IsChildOf(UEquipmentBase::StaticClass()))
    {
        // The character is the outer and so the component's owner; a component made at run time
        // takes part in the world only once it is registered.
        Equipment = NewObject<UEquipmentBase>(this, EquipmentClass.Get(), FName(TEXT("Equipment")));
        AddOwnedComponent(Equipment);
        Equipment->RegisterComponent();
        Equipment->SetIsReplicated(true);
    }

    // WeaponGripOffset is still the identity here; BeginPlay takes the real offset and places the
    // weapon again.
    PositionWeapon();
    // Until the first tick or a viewport resize, the projection uses the camera's own aspect
    // ratio.
    UpdateProjection(false);
}

void AKestovarCharacterBase::BeginPlay()
{
    Super::BeginPlay();

    // Has to be read before anything turns the mesh, as it is the centre of the yaw limit and the
    // heading RecenterMesh returns to.
    InitialMeshRotation = GetMesh()->RelativeRotation;

    // Comes before PositionWeapon, which applies the offset to the weapon of a locally controlled
    // character.
    if (const AWeaponBase2* const WeaponActor = GetWeaponActor())
    {
        TakeWeaponGripOffset(*WeaponActor);
    }
    else
    {
        bWeaponGripOffsetPending = true;
    }

    PositionWeapon();
    UpdateProjection(false);

    // The event is static and outlives the character, so the handle is kept for Destroyed to
    // remove the binding.
    ViewportResizedHandle =
        FViewport::ViewportResizedEvent.AddUObject(this, &AKestovarCharacterBase::UpdateSceneCaptureProjection);
}

void AKestovarCharacterBase::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    // The mesh and socket depend on who controls the character, so repeating the placement picks
    // up a change of control as well as a weapon actor that arrives late.
    PositionWeapon();
    RecenterMesh();
    UpdateProjection(true);
}

void AKestovarCharacterBase::Destroyed()
{
    Super::Destroyed();
    // The handle is set in BeginPlay, so a character destroyed before that has no binding to
    // remove.
    if (ViewportResizedHandle.IsValid())
    {
        FViewport::ViewportResizedEvent.Remove(ViewportResizedHandle);
        ViewportResizedHandle.Reset();
    }
}

void AKestovarCharacterBase::PossessedBy(AController* NewController)
{
    Super::PossessedBy(NewController);
}

void AKestovarCharacterBase::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
    Super::GetLifetimeReplicatedProps(OutLifetimeProps);
    DOREPLIFETIME(AKestovarCharacterBase, Equipment);
    DOREPLIFETIME(AKestovarCharacterBase, Health);
    DOREPLIFETIME(AKestovarCharacterBase, WeaponClass);
    DOREPLIFETIME(AKestovarCharacterBase, EquipmentClass);
}

// Health, recoil, movement input ------------------------------------------------------------------------------

void AKestovarCharacterBase::SetHealth(float Value)
{
    Health = Value;
    // The replication notification is not called on the machine that assigns the value, so the
    // event is raised here; clients raise it from OnRep_Health when the value reaches them.
    K2_OnHealthSet(Value);
}

void AKestovarCharacterBase::OnRep_Health()
{
    // The engine has already written the new value to Health when it calls this.
    K2_OnHealthSet(Health);
}

void AKestovarCharacterBase::ApplyRecoil(float RecoilForce)
{
    // Pitch counts as well: looking along +X, a force of 500 adds (-500, 0, 0) to the velocity,
    // and looking straight down pushes the character up.
    FVector Direction = -GetControlRotation().Vector();
    Direction.Normalize(1e-8f);
    GetCharacterMovement()->AddImpulse(Direction * RecoilForce, true);
}

FVector AKestovarCharacterBase::GetControlInputVector()
{
    return GetLastMovementInputVector();
}

// Native-event defaults ----------------------------------------------------------------------------------------

bool AKestovarCharacterBase::CanReload_Implementation()
{
    return true;
}

bool AKestovarCharacterBase::CanShoot_Implementation()
{
    return true;
}

// An empty default lets ReloadPressed raise the event whether or not content implements it.
void AKestovarCharacterBase::OnReload_Implementation() {}

// Jumping ------------------------------------------------------------------------------------------------------

void AKestovarCharacterBase::Jump()
{
    Super::Jump();
}

bool AKestovarCharacterBase::CanJumpInternal_Implementation() const
{
    return Super::CanJumpInternal_Implementation();
}

// Replaces the engine's body instead of extending it, so the jump count, the hold time and the
// OnJumped call have to be kept up here.
void AKestovarCharacterBase::CheckJumpInput(float DeltaTime)
{
    (void)DeltaTime;
    UCharacterMovementComponent* const Movement = GetCharacterMovement();
    if (!Movement || !bPressedJump)
    {
        return;
    }
    // Walking off a ledge uses up the first jump.
    if (JumpCurrentCount == 0 && Movement->IsFalling())
    {
        // With a JumpMaxCount of 1, stepping off a ledge raises the count from 0 to 1, so CanJump
        // refuses a jump in the air; a wall-jump can still follow and makes the count 2.
        ++JumpCurrentCount;
    }
    bool bDidJump = CanJump() && Movement->DoJump(bClientUpdating);
    // The ground jump refuses a falling character; a wall next to it gives the wall-jump instead.
    if (!bDidJump)
    {
        UKVCharacterMovementComponent* const WalljumpMovement = Cast<UKVCharacterMovementComponent>(Movement);
        // CanWalljump is evaluated first, so the native version's sweep has filled WalljumpHit
        // before Walljump runs. The bClientUpdating flag tells the movement component that a
        // client is replaying saved moves.
        bDidJump = CanWalljump() && WalljumpMovement && WalljumpMovement->Walljump(bClientUpdating);
    }
    // A held jump can succeed in several updates in a row; only the first one counts, restarts the
    // hold time and raises OnJumped.
    if (bDidJump && !bWasJumping)
    {
        ++JumpCurrentCount;
        JumpForceTimeRemaining = GetJumpMaxHoldTime();
        OnJumped();
    }
    // A refused attempt stores false, so the next success counts as a new jump.
    bWasJumping = bDidJump;
}

bool AKestovarCharacterBase::CanWalljump_Implementation() const
{
    const UCharacterMovementComponent* const Movement = GetCharacterMovement();
    // The sweep comes last, so on the ground none is made and WalljumpHit keeps its earlier
    // contents.
    return Movement && Movement->IsFalling() && SweepForWall(WalljumpHit);
}

bool AKestovarCharacterBase::WalljumpTest(FHitResult& OutHit)
{
    // Unlike CanWalljump, this also tests a character standing on the ground, and it writes to the
    // caller's result instead of WalljumpHit.
    return SweepForWall(OutHit);
}

bool AKestovarCharacterBase::SweepForWall(FHitResult& OutHit) const
{
    const UKVCharacterMovementComponent* const Movement = Cast<UKVCharacterMovementComponent>(GetCharacterMovement());
    const UWorld* const World = GetWorld();
    if (!Movement || !World)
    {
        // Clears the result so that a caller does not go on with a hit from an earlier test.
        OutHit = FHitResult();
        return false;
    }

    // MakeCapsule takes the second value as a half-height: 50 from the getter gives a capsule 100
    // units tall.
    const FCollisionShape Capsule =
        FCollisionShape::MakeCapsule(Movement->GetWalljumpCapsuleRadius(), Movement->GetWalljumpCapsuleHeight());
    // Ignoring this actor keeps the sweeps, which start inside the character, from hitting its own
    // capsule; the true asks for complex collision.
    const FCollisionQueryParams Params(NAME_None, true, this);
    // A reach of 40 sweeps 40 units along each axis and about 57 along the diagonals.
    const float Reach = Movement->GetWalljumpTwiddleFactor();
    const FVector Forward = GetActorForwardVector() * Reach;
    const FVector Right = GetActorRightVector() * Reach;
    // Straight ahead, behind and to either side first, then the diagonals, which are not shortened.
    const FVector Offsets[] = {Forward,         -Forward,         Right,           -Right, Forward + Right,
                               Forward - Right, -Forward + Right, -Forward - Right};
    // The order settles which wall wins when several are in reach: one ahead is reported before
    // one behind or beside the character.
    for (const FVector& Offset : Offsets)
    {
        const FVector Start = GetActorLocation();
        // The identity rotation keeps the capsule upright whatever the actor's rotation, and
        // anything that blocks the WorldStatic channel counts as a wall.
        if (World->SweepSingleByChannel(OutHit, Start, Start + Offset, FQuat::Identity, ECC_WorldStatic, Capsule,
                                        Params))
        {
            return true;
        }
    }
    return false;
}

// Body-mesh heading ----------------------------------------------------------------------------------------------

bool AKestovarCharacterBase::AddMeshRotation_Server_Validate(FRotator DeltaRotation)
{
    (void)DeltaRotation;
    return true;
}

void AKestovarCharacterBase::AddMeshRotation_Server_Implementation(FRotator DeltaRotation)
{
    USkeletalMeshComponent* const BodyMesh = GetMesh();
    if (!BodyMesh)
    {
        return;
    }
    // The change is added to the server's own heading, and what goes out is the resulting heading.
    // A client that has already turned its mesh in ChangeMeshRotation is therefore set to that
    // heading, not turned a second time.
    BodyMesh->SetRelativeRotation(BodyMesh->RelativeRotation + DeltaRotation, false, nullptr, ETeleportType::None);
    // Every machine takes the rotation in its normalised form, read back through the relative transform.
    SetMeshRotation_Multicast(BodyMesh->GetRelativeTransform().Rotator());
}

void AKestovarCharacterBase::SetMeshRotation_Multicast_Implementation(FRotator NewRotation)
{
    USkeletalMeshComponent* const BodyMesh = GetMesh();
    if (!BodyMesh)
    {
        return;
    }
    // On the server this only rewrites the heading just set; on clients it replaces whatever
    // heading they had.
    BodyMesh->SetRelativeRotation(NewRotation, false, nullptr, ETeleportType::None);
    // The smoothing of network copies returns the mesh to its base offset, which must carry the new heading.
    CacheInitialMeshOffset(BaseTranslationOffset, NewRotation);
}

void AKestovarCharacterBase::AddMeshYawInput(float Value)
{
    const USkeletalMeshComponent* const BodyMesh = GetMesh();
    if (!BodyMesh)
    {
        return;
    }
    // The mesh turns against the view, so it keeps its heading in the world, up to 90 degrees either side of
    // its initial yaw; beyond that the capsule carries it along.
    const float Relative = BodyMesh->RelativeRotation.Yaw - InitialMeshRotation.Yaw;
    // With the mesh at 80 degrees, a Value of -20 asks for 100 and is held at 90, so the change
    // sent is 10; a Value of 20 gives 60 and a change of -20.
    const float Clamped = FMath::ClampAngle(Relative - Value, -90.0f, 90.0f);
    ChangeMeshRotation(FRotator(0.0f, Clamped - Relative, 0.0f));
}

void AKestovarCharacterBase::RecenterMesh()
{
    const USkeletalMeshComponent* const BodyMesh = GetMesh();
    if (!BodyMesh)
    {
        return;
    }
    // The mesh turns back in proportion to the speed, MaxWalkSpeed counting as full speed. Without a positive
    // full speed (or with a rate that is not finite) it is not turned, though the server still hears of it.
    const UCharacterMovementComponent* const Movement = GetCharacterMovement();
    // A missing movement component counts as no full speed, which skips the division below.
    const float FullSpeed = Movement ? Movement->MaxWalkSpeed : 0.0f;
    float Scale = 0.0f;
    if (FullSpeed > 0.0f)
    {
        // The minus sign turns the mesh against its deviation. At full speed, with a frame of 1/60
        // second and a rate of 6, the scale is -0.1: a mesh 30 degrees off turns back by 3, at
        // half speed by 1.5, and at rest not at all.
        Scale = -(GetVelocity().Size() / FullSpeed) * UGameplayStatics::GetWorldDeltaSeconds(this) *
                MeshRotationRecenterRate;
    }
    // A scale that is not finite would spoil the mesh rotation here and, through the server, on
    // the other machines.
    if (!FMath::IsFinite(Scale))
    {
        Scale = 0.0f;
    }
    // Each axis goes back the short way round.
    const FRotator Difference = (BodyMesh->RelativeRotation - InitialMeshRotation).GetNormalized();
    // From an initial yaw of -170, a mesh yaw of 170 differs by 340, normalised to -20; a scale of
    // -0.1 then turns it by +2, across 180 and not back through 0.
    ChangeMeshRotation(Difference * Scale);
}

void AKestovarCharacterBase::ChangeMeshRotation(const FRotator& Delta)
{
    // With authority the server call runs here at once and makes the change itself; making it here as well
    // would turn the mesh twice as far, past the 90-degree limit.
    USkeletalMeshComponent* const BodyMesh = GetMesh();
    // A client turns its copy at once, without waiting for the server's answer.
    if (BodyMesh && GetLocalRole() != ROLE_Authority)
    {
        BodyMesh->SetRelativeRotation(BodyMesh->RelativeRotation + Delta, false, nullptr, ETeleportType::None);
    }
    // The engine drops this call on a client that does not own the character, which leaves only
    // the local turn there; for the owner, the multicast later replaces the local heading with the
    // server's.
    AddMeshRotation_Server(Delta);
}

// Cheat movement modes -------------------------------------------------------------------------------------------

// The engine's bodies are not called: the character's own make the movement cheats work in every build. Each sets
// the collision, then, with a movement component, cheat flying and the movement mode.

namespace
{
void ApplyCheatMovement(ACharacter& Character, bool bCollision, bool bCheatFlying, EMovementMode MovementMode)
{
    Character.SetActorEnableCollision(bCollision);
    if (UCharacterMovementComponent* const Movement = Character.GetCharacterMovement())
    {
        Movement->bCheatFlying = bCheatFlying;
        Movement->SetMovementMode(MovementMode, 0);
    }
}
} // namespace

void AKestovarCharacterBase::ClientCheatWalk_Implementation()
{
    // Falling rather than walking, so a character left in mid-air drops and starts walking when it
    // lands.
    ApplyCheatMovement(*this, true, false, MOVE_Falling);
}

void AKestovarCharacterBase::ClientCheatFly_Implementation()
{
    ApplyCheatMovement(*this, true, true, MOVE_Flying);
}

void AKestovarCharacterBase::ClientCheatGhost_Implementation()
{
    // Differs from flying only in the collision, which stays off until one of the other two modes
    // turns it on again.
    ApplyCheatMovement(*this, false, true, MOVE_Flying);
}

// Input -----------------------------------------------------------------------------------------------------------

void AKestovarCharacterBase::SetupPlayerInputComponent(UInputComponent* PlayerInputComponent)
{
    Super::SetupPlayerInputComponent(PlayerInputComponent);
    if (!PlayerInputComponent)
    {
        return;
    }
    // The names have to match the project's input mappings, or the handlers are not called. Jump
    // is bound through a pointer to a virtual method, so a subclass's override is reached.
    PlayerInputComponent->BindAction(FName(TEXT("Jump")), IE_Pressed, this, &AKestovarCharacterBase::Jump);
    PlayerInputComponent->BindAction(FName(TEXT("Jump")), IE_Released, this, &AKestovarCharacterBase::JumpReleased);
    PlayerInputComponent->BindAction(FName(TEXT("Fire")), IE_Pressed, this, &AKestovarCharacterBase::FirePressed);
    PlayerInputComponent->BindAction(FName(TEXT("Fire")), IE_Released, this, &AKestovarCharacterBase::FireReleased);
    PlayerInputComponent->BindAction(FName(TEXT("Reload")), IE_Pressed, this, &AKestovarCharacterBase::ReloadPressed);
    PlayerInputComponent->BindAction(FName(TEXT("Equipment")), IE_Pressed, this,
                                     &AKestovarCharacterBase::EquipmentPressed);
    // Axis handlers run every frame, also with a value of 0, which adds no input.
    PlayerInputComponent->BindAxis(FName(TEXT("MoveForward")), this, &AKestovarCharacterBase::MoveForward);
    PlayerInputComponent->BindAxis(FName(TEXT("MoveRight")), this, &AKestovarCharacterBase::MoveRight);
    PlayerInputComponent->BindAxis(FName(TEXT("Turn")), this, &AKestovarCharacterBase::Turn);
    PlayerInputComponent->BindAxis(FName(TEXT("LookUp")), this, &AKestovarCharacterBase::LookUp);
    PlayerInputComponent->BindAxis(FName(TEXT("MoveUp")), this, &AKestovarCharacterBase::MoveUp);
}

void AKestovarCharacterBase::JumpReleased()
{
    // Not through the virtual: a native subclass's StopJumping is not reached from the release.
    ACharacter::StopJumping();
}

void AKestovarCharacterBase::FirePressed()
{
    // Content hears of the press before the weapon does, and the event's bool result does not
    // affect the call to the weapon.
    OnFire_Pressed();
    if (AWeaponBase2* const WeaponActor = GetWeaponActor())
    {
        WeaponActor->OnFirePressed();
    }
}

void AKestovarCharacterBase::FireReleased()
{
    OnFire_Released();
    if (AWeaponBase2* const WeaponActor = GetWeaponActor())
    {
        WeaponActor->OnFireReleased();
    }
}

void AKestovarCharacterBase::ReloadPressed()
{
    OnReload();
    if (AWeaponBase2* const WeaponActor = GetWeaponActor())
    {
        WeaponActor->Reload();
    }
}

void AKestovarCharacterBase::EquipmentPressed()
{
    // Equipment is null when no equipment class was set, and the key then does nothing.
    if (Equipment)
    {
        Equipment->OnUse();
    }
}

void AKestovarCharacterBase::MoveForward(float Value)
{
    // Using only the yaw keeps the input level, so looking up or down does not weaken it. At a yaw
    // of 90, forward (1, 0, 0) becomes (0, 1, 0).
    const FRotator Heading(0.0f, GetControlRotation().Yaw, 0.0f);
    AddMovementInput(Heading.RotateVector(FVector(1.0f, 0.0f, 0.0f)), Value, false);
}

void AKestovarCharacterBase::MoveRight(float Value)
{
    const FRotator Heading(0.0f, GetControlRotation().Yaw, 0.0f);
    AddMovementInput(Heading.RotateVector(FVector(0.0f, 1.0f, 0.0f)), Value, false);
}

void AKestovarCharacterBase::MoveUp(float Value)
{
    // Up is the world's axis, not the view's. The engine's walking and falling modes discard
    // vertical input, so it takes effect in modes such as flying.
    AddMovementInput(FVector(0.0f, 0.0f, 1.0f), Value, false);
}

void AKestovarCharacterBase::Turn(float Value)
{
    AddControllerYawInput(Value * MouseSensitivty);
}

void AKestovarCharacterBase::LookUp(float Value)
{
    AddControllerPitchInput(Value * MouseSensitivty);
}

// Weapon attachment ------------------------------------------------------------------------------------------------

AWeaponBase2* AKestovarCharacterBase::GetWeaponActor() const
{
    return Weapon ? Cast<AWeaponBase2>(Weapon->GetChildActor()) : nullptr;
}

void AKestovarCharacterBase::TakeWeaponGripOffset(const AWeaponBase2& WeaponActor)
{
    WeaponGripOffset = GripPointInverse(WeaponActor);
    bWeaponGripOffsetPending = false;
}

void AKestovarCharacterBase::PositionWeapon_Implementation()
{
    USkeletalMeshComponent* Target = GetMesh();
    const TCHAR* Suffix = TEXT("_TP");
    const bool bLocallyControlled = IsLocallyControlled();
    if (bLocallyControlled)
    {
        Target = FPArmsMesh;
        // A player with authority, as in standalone play or on a listen server, uses the "_FP_2"
        // sockets; a client's own character uses "_FP".
        Suffix = GetLocalRole() == ROLE_Authority ? TEXT("_FP_2") : TEXT("_FP");
    }

    AWeaponBase2* const WeaponActor = GetWeaponActor();
    if (!WeaponActor)
    {
        return;
    }
    if (bWeaponGripOffsetPending)
    {
        TakeWeaponGripOffset(*WeaponActor);
    }

    // A weapon named "Rifle" seen by another player gives "Rifle_TP_GripPoint"; renaming a weapon
    // or a socket means changing both.
    const FName SocketName(*(WeaponActor->GetWeaponName() + Suffix + TEXT("_GripPoint")));
    // The local view uses the stored offset, while the other views measure the grip point again at
    // each placement.
    const FTransform Relative = bLocallyControlled ? WeaponGripOffset : GripPointInverse(*WeaponActor);
    // KeepRelative preserves the relative transform set just before each attachment; a snapping
    // rule would discard the grip offset.
    const FAttachmentTransformRules Rules(EAttachmentRule::KeepRelative, false);

    if (USkeletalMeshComponent* const WeaponMesh = WeaponActor->GetWeaponMesh())
    {
        WeaponMesh->SetRelativeTransform(Relative, false, nullptr, ETeleportType::None);
        WeaponMesh->AttachToComponent(Target, Rules, SocketName);
    }
    // The shadow mesh stays on the body mesh even in the local view but uses the same socket name,
    // so the body mesh needs the first-person socket names too.
    if (USkeletalMeshComponent* const ShadowMesh = WeaponActor->GetShadowCastingMesh())
    {
        ShadowMesh->SetRelativeTransform(Relative, false, nullptr, ETeleportType::None);
        ShadowMesh->AttachToComponent(GetMesh(), Rules, SocketName);
    }
}

// View projection ------------------------------------------------------------------------------------------------

void AKestovarCharacterBase::UpdateSceneCaptureProjection(FViewport* Viewport, uint32 Value)
{
    (void)Viewport;
    (void)Value;
    UpdateProjection(true);
}

void AKestovarCharacterBase::UpdateProjection(bool bUseViewportAspectRatio)
{
    FMinimalViewInfo View;
    // Starting from the camera's view gives the capture the same field of view as the camera.
    FirstPersonCamera->GetCameraView(0.0f, View);

    // A dedicated server has no game viewport, so the camera's aspect ratio stays in use there.
    if (bUseViewportAspectRatio && GEngine && GEngine->GameViewport && GEngine->GameViewport->Viewport)
    {
        FVector2D Size(0.0f, 0.0f);
        GEngine->GameViewport->GetViewportSize(Size);
        // A minimised window reports no width or height; the camera's own aspect ratio is the better guess.
        if (Size.X > 0.0f && Size.Y > 0.0f)
        {
            // A 1920 by 1080 viewport gives about 1.78.
            View.AspectRatio = Size.X / Size.Y;
        }
    }

    // The matrix has to be computed after the aspect ratio is replaced, or the first-person layer
    // would be stretched against the screen.
    SceneCaptureComponent2D->CustomProjectionMatrix = View.CalculateProjectionMatrix();
}
