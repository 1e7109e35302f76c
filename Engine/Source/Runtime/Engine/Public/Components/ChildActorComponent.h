// UChildActorComponent, a component that holds another actor as part of its owner: it spawns the child
// actor of its class, attached to itself, and destroys it again when unregistered.
#pragma once

#include "Components/SceneComponent.h"
#include "CoreMinimal.h"
#include "Templates/SubclassOf.h"

#include "ChildActorComponent.generated.h"

UCLASS(BlueprintType)
class ENGINE_API UChildActorComponent : public USceneComponent
{
    GENERATED_BODY()

public:
    UChildActorComponent();

    // Only records the class; CreateChildActor makes the actor.
    void SetChildActorClass(TSubclassOf<AActor> InClass) { ChildActorClass = InClass; }
    TSubclassOf<AActor> GetChildActorClass() const { return ChildActorClass; }

    // Destroys the current child actor, then spawns one of the class, owned by this component's owner and
    // attached to this component. With no class, no actor. Where the owner has no authority, no local actor
    // of a replicated class is made: it arrives from the server instead.
    virtual void CreateChildActor();
    void DestroyChildActor();
    AActor* GetChildActor() const { return ChildActor; }

    // The child actor that arrived by replication on a machine without authority.
    void SetChildActorFromReplication(AActor* InChildActor);

    void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;

protected:
    void OnUnregister() override;

private:
    UPROPERTY(EditAnywhere)
    TSubclassOf<AActor> ChildActorClass;

    UPROPERTY(Replicated, BlueprintReadOnly, DuplicateTransient)
    AActor* ChildActor = nullptr;
};
