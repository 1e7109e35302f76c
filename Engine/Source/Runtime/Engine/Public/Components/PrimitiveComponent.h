// UPrimitiveComponent, a scene component that can be drawn and collided with: its drawing flags, and its
// collision setting, object type and responses, which keep its shape in the world's collision in step.
#pragma once

#include "Components/SceneComponent.h"
#include "CoreMinimal.h"
#include "Engine/EngineTypes.h"

#include "PrimitiveComponent.generated.h"

UCLASS(BlueprintType)
class ENGINE_API UPrimitiveComponent : public USceneComponent
{
    GENERATED_BODY()

public:
    UPrimitiveComponent();

    // Drawing flags. The layer draws nothing; they are kept for the game and its content.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool CastShadow = true;

    // Casts its shadow even while hidden.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool bCastHiddenShadow = false;

    // Hidden from the player who owns the component's actor.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool bOwnerNoSee = false;

    // Seen only by the player who owns the component's actor.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool bOnlyOwnerSee = false;

    void SetCastShadow(bool bNewCastShadow) { CastShadow = bNewCastShadow; }
    void SetOwnerNoSee(bool bNewOwnerNoSee) { bOwnerNoSee = bNewOwnerNoSee; }
    void SetOnlyOwnerSee(bool bNewOnlyOwnerSee) { bOnlyOwnerSee = bNewOnlyOwnerSee; }

    // Collision ---------------------------------------------------------------------------------------------

    void SetCollisionEnabled(ECollisionEnabled::Type NewType);
    ECollisionEnabled::Type GetCollisionEnabled() const { return CollisionEnabled; }
    // Takes part in queries: registered, its setting includes queries and its actor's collision is on.
    bool IsQueryCollisionEnabled() const;

    void SetCollisionObjectType(ECollisionChannel Channel);
    ECollisionChannel GetCollisionObjectType() const { return ObjectType; }

    void SetCollisionResponseToChannel(ECollisionChannel Channel, ECollisionResponse NewResponse);
    void SetCollisionResponseToAllChannels(ECollisionResponse NewResponse);
    ECollisionResponse GetCollisionResponseToChannel(ECollisionChannel Channel) const
    {
        return Responses.GetResponse(Channel);
    }
    const FCollisionResponseContainer& GetCollisionResponseToChannels() const { return Responses; }

    // Brings the component's shape in the world's collision up to date with its transform and settings; runs
    // by itself on registration, moves and setting changes.
    void UpdateCollisionRegistration();

protected:
    void OnRegister() override;
    void OnUnregister() override;
    void OnUpdateTransform(ETeleportType Teleport) override;

private:
    friend class FWorldCollisionScene;

    ECollisionEnabled::Type CollisionEnabled = ECollisionEnabled::QueryAndPhysics;
    ECollisionChannel ObjectType = ECC_WorldStatic;
    FCollisionResponseContainer Responses;
    // The component's shape in its world's collision: the kind (0 none, 1 box, 2 capsule) and its index.
    uint8 CollisionShapeKind = 0;
    int32 CollisionShapeIndex = -1;
    UWorld* CollisionShapeWorld = nullptr;
};
