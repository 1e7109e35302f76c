// The value types shared by actors, components and the world: hit results, collision channels and responses,
// attachment rules, end-of-play reasons, spawn collision handling and the timer handle.
#pragma once

#include "CoreMinimal.h"
#include "Engine/EngineBaseTypes.h"
#include "UObject/NoExportTypes.h"
#include "UObject/ObjectMacros.h"
#include "UObject/WeakObjectPtrTemplates.h"

#include "EngineTypes.generated.h"

class AActor;
class UPrimitiveComponent;

// The channels a query traces on and the object types shapes are of. A shape answers a trace channel with
// its response to that channel.
enum ECollisionChannel : uint8
{
    ECC_WorldStatic,
    ECC_WorldDynamic,
    ECC_Pawn,
    ECC_Visibility,
    ECC_Camera,
    ECC_PhysicsBody,
    ECC_Vehicle,
    ECC_Destructible,
    ECC_MAX,
};

enum ECollisionResponse : uint8
{
    ECR_Ignore,
    ECR_Overlap,
    ECR_Block,
    ECR_MAX,
};

namespace ECollisionEnabled
{
enum Type
{
    NoCollision,
    QueryOnly,
    PhysicsOnly,
    QueryAndPhysics,
};
} // namespace ECollisionEnabled

inline bool CollisionEnabledHasQuery(ECollisionEnabled::Type CollisionEnabled)
{
    return CollisionEnabled == ECollisionEnabled::QueryOnly || CollisionEnabled == ECollisionEnabled::QueryAndPhysics;
}

// One response per channel; a new container blocks everything.
struct FCollisionResponseContainer
{
    ECollisionResponse EnumArray[ECC_MAX];

    FCollisionResponseContainer() { SetAllChannels(ECR_Block); }
    explicit FCollisionResponseContainer(ECollisionResponse DefaultResponse) { SetAllChannels(DefaultResponse); }

    void SetAllChannels(ECollisionResponse NewResponse)
    {
        for (ECollisionResponse& Response : EnumArray)
        {
            Response = NewResponse;
        }
    }
    void SetResponse(ECollisionChannel Channel, ECollisionResponse NewResponse)
    {
        if (Channel < ECC_MAX)
        {
            EnumArray[Channel] = NewResponse;
        }
    }
    ECollisionResponse GetResponse(ECollisionChannel Channel) const
    {
        return Channel < ECC_MAX ? EnumArray[Channel] : ECR_Ignore;
    }

    friend bool operator==(const FCollisionResponseContainer& A, const FCollisionResponseContainer& B)
    {
        for (int32 Index = 0; Index < ECC_MAX; ++Index)
        {
            if (A.EnumArray[Index] != B.EnumArray[Index])
            {
                return false;
            }
        }
        return true;
    }
};

// The record of a collision query: whether and where it hit, and what. A query that hits nothing leaves the
// empty result (everything zero, Time 1) with TraceStart and TraceEnd filled in.
USTRUCT(BlueprintType)
struct ENGINE_API FHitResult
{
    GENERATED_BODY()

    // Hit something that blocks the query.
    UPROPERTY(BlueprintReadOnly)
    bool bBlockingHit = false;

    // The shape started the query already touching what it hit; Time is then 0.
    UPROPERTY(BlueprintReadOnly)
    bool bStartPenetrating = false;

    // Fraction of the way from TraceStart to TraceEnd where the hit happened.
    UPROPERTY(BlueprintReadOnly)
    float Time = 1.0f;

    UPROPERTY(BlueprintReadOnly)
    float Distance = 0.0f;

    // Where the swept shape ends up; for a line trace, the point hit.
    UPROPERTY(BlueprintReadOnly)
    FVector Location;

    UPROPERTY(BlueprintReadOnly)
    FVector ImpactPoint;

    UPROPERTY(BlueprintReadOnly)
    FVector Normal;

    // The hit geometry's surface normal; for a start in contact, the way out along the least penetration.
    UPROPERTY(BlueprintReadOnly)
    FVector ImpactNormal;

    UPROPERTY(BlueprintReadOnly)
    FVector TraceStart;

    UPROPERTY(BlueprintReadOnly)
    FVector TraceEnd;

    UPROPERTY(BlueprintReadOnly)
    float PenetrationDepth = 0.0f;

    UPROPERTY(BlueprintReadOnly)
    int32 Item = 0;

    UPROPERTY(BlueprintReadOnly)
    int32 FaceIndex = 0;

    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<AActor> Actor;

    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<UPrimitiveComponent> Component;

    UPROPERTY(BlueprintReadOnly)
    FName BoneName;

    FHitResult() = default;
    explicit FHitResult(float InTime) : Time(InTime) {}
    FHitResult(const FVector& Start, const FVector& End) : TraceStart(Start), TraceEnd(End) {}

    // Back to the empty result, remembering where the query ran.
    void Init() { *this = FHitResult(); }
    void Init(const FVector& Start, const FVector& End) { *this = FHitResult(Start, End); }
    void Reset(float InTime = 1.0f, bool bPreserveTraceData = true);

    // Null once the actor or component is gone.
    AActor* GetActor() const;
    UPrimitiveComponent* GetComponent() const;

    bool IsValidBlockingHit() const { return bBlockingHit && !bStartPenetrating; }
};

// How a component keeps its place when it is attached.
enum class EAttachmentRule : uint8
{
    // The relative transform held before the attach is kept, now relative to the new parent.
    KeepRelative,
    // The world transform is kept; the relative transform is worked out from it.
    KeepWorld,
    // The component moves onto the parent (or its socket): relative location zero, rotation zero, scale 1.
    SnapToTarget,
};

struct ENGINE_API FAttachmentTransformRules
{
    static const FAttachmentTransformRules KeepRelativeTransform;
    static const FAttachmentTransformRules KeepWorldTransform;
    static const FAttachmentTransformRules SnapToTargetNotIncludingScale;
    static const FAttachmentTransformRules SnapToTargetIncludingScale;

    EAttachmentRule LocationRule;
    EAttachmentRule RotationRule;
    EAttachmentRule ScaleRule;
    bool bWeldSimulatedBodies;

    FAttachmentTransformRules(EAttachmentRule InRule, bool bInWeldSimulatedBodies)
        : LocationRule(InRule), RotationRule(InRule), ScaleRule(InRule), bWeldSimulatedBodies(bInWeldSimulatedBodies)
    {
    }
    FAttachmentTransformRules(EAttachmentRule InLocationRule, EAttachmentRule InRotationRule,
                              EAttachmentRule InScaleRule, bool bInWeldSimulatedBodies)
        : LocationRule(InLocationRule), RotationRule(InRotationRule), ScaleRule(InScaleRule),
          bWeldSimulatedBodies(bInWeldSimulatedBodies)
    {
    }
};

enum class EDetachmentRule : uint8
{
    // The relative transform stays as it is, now relative to the world.
    KeepRelative,
    KeepWorld,
};

struct ENGINE_API FDetachmentTransformRules
{
    static const FDetachmentTransformRules KeepRelativeTransform;
    static const FDetachmentTransformRules KeepWorldTransform;

    EDetachmentRule LocationRule;
    EDetachmentRule RotationRule;
    EDetachmentRule ScaleRule;
    bool bCallModify;

    FDetachmentTransformRules(EDetachmentRule InRule, bool bInCallModify)
        : LocationRule(InRule), RotationRule(InRule), ScaleRule(InRule), bCallModify(bInCallModify)
    {
    }
    FDetachmentTransformRules(EDetachmentRule InLocationRule, EDetachmentRule InRotationRule,
                              EDetachmentRule InScaleRule, bool bInCallModify)
        : LocationRule(InLocationRule), RotationRule(InRotationRule), ScaleRule(InScaleRule), bCallModify(bInCallModify)
    {
    }
};

// What a transform change does to simulated physics; the layer simulates no rigid bodies, so it is recorded
// only for the callers' sake.
enum class ETeleportType : uint8
{
    None,
    TeleportPhysics,
    ResetPhysics,
};

namespace EEndPlayReason
{
enum Type
{
    // The actor or component was destroyed.
    Destroyed,
    LevelTransition,
    EndPlayInEditor,
    RemovedFromWorld,
    // The program is shutting down and the world is torn down.
    Quit,
};
} // namespace EEndPlayReason

// What spawning does when the new actor's collision would overlap blocking geometry. The layer does not
// search for a free spot: the "adjust" forms behave as their "but" half says.
UENUM()
enum class ESpawnActorCollisionHandlingMethod : uint8
{
    // The actor class's own setting, which is AlwaysSpawn unless the class says otherwise.
    Undefined,
    AlwaysSpawn,
    AdjustIfPossibleButAlwaysSpawn,
    AdjustIfPossibleButDontSpawnIfColliding,
    DontSpawnIfColliding,
};

// The space a transform is given in, relative to a component.
enum ERelativeTransformSpace : uint8
{
    RTS_World,
    RTS_Actor,
    RTS_Component,
    RTS_ParentBoneSpace,
};

// Names a timer of a timer manager. Unset until a timer manager fills it; clearing the timer unsets it.
USTRUCT(BlueprintType)
struct ENGINE_API FTimerHandle
{
    GENERATED_BODY()

    FTimerHandle() = default;

    bool IsValid() const { return Handle != 0; }
    void Invalidate() { Handle = 0; }

    friend bool operator==(const FTimerHandle& A, const FTimerHandle& B) { return A.Handle == B.Handle; }
    friend uint32 GetTypeHash(const FTimerHandle& InHandle) { return GetTypeHash(InHandle.Handle); }

    FString ToString() const;

private:
    friend class FTimerManager;

    uint64 Handle = 0;
};
