// UActorComponent, a piece of behaviour an actor owns: registered with the actor's world it takes part in
// the begin and end of play, ticks after its actor, and may replicate with it.
#pragma once

#include "CoreMinimal.h"
#include "Engine/EngineBaseTypes.h"
#include "Engine/EngineTypes.h"
#include "Templates/Casts.h"
#include "UObject/Object.h"

#include "ActorComponent.generated.h"

class AActor;
class UWorld;
struct FLifetimeProperty;

UCLASS(Abstract, DefaultToInstanced, BlueprintType, Config = Engine)
class ENGINE_API UActorComponent : public UObject
{
    GENERATED_BODY()

public:
    UActorComponent();

    // Set bCanEverTick in the constructor for TickComponent to run; ticks start at the begin of play.
    FActorComponentTickFunction PrimaryComponentTick;

    // Made active when registered.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool bAutoActivate = false;

    // InitializeComponent runs for components that ask for it, before their owner's PostInitializeComponents
    // (or at registration when the owner is already initialised).
    bool bWantsInitializeComponent = false;

    // The actor this component belongs to: its outer actor.
    AActor* GetOwner() const { return OwnerPrivate; }
    template <class T>
    T* GetOwner() const
    {
        return Cast<T>(OwnerPrivate);
    }
    UWorld* GetWorld() const override;

    // Registration -------------------------------------------------------------------------------------------

    // Registers with the owner's world: from then on it begins play with its owner (at once when the owner
    // already has), ticks and, when marked replicated, replicates. Without an owner in a world it does nothing.
    void RegisterComponent();
    void RegisterComponentWithWorld(UWorld* InWorld);
    void UnregisterComponent();
    bool IsRegistered() const { return bRegistered; }
    // Unregisters, leaves the owner's components and is marked for destruction.
    virtual void DestroyComponent(bool bPromoteChildren = false);
    bool IsBeingDestroyed() const { return bIsBeingDestroyed; }

    // Ticking ------------------------------------------------------------------------------------------------

    virtual void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction);
    void SetComponentTickEnabled(bool bEnabled) { PrimaryComponentTick.SetTickFunctionEnable(bEnabled); }
    bool IsComponentTickEnabled() const { return PrimaryComponentTick.IsTickFunctionEnabled(); }
    virtual bool ShouldTickThisFrame(ELevelTick TickType) const;

    // Play ---------------------------------------------------------------------------------------------------

    virtual void InitializeComponent();
    virtual void UninitializeComponent();
    bool HasBeenInitialized() const { return bHasBeenInitialized; }
    virtual void BeginPlay();
    virtual void EndPlay(const EEndPlayReason::Type EndPlayReason);
    bool HasBegunPlay() const { return bHasBegunPlay; }

    // Activation ---------------------------------------------------------------------------------------------

    // Activating turns the tick on, deactivating turns it off.
    virtual void Activate(bool bReset = false);
    virtual void Deactivate();
    void SetActive(bool bNewActive, bool bReset = false);
    bool IsActive() const { return bIsActive; }

    // Replication --------------------------------------------------------------------------------------------

    void SetIsReplicated(bool bShouldReplicate) { bReplicates = bShouldReplicate; }
    bool GetIsReplicated() const { return bReplicates; }
    // The owner's role; authority without an owner.
    ENetRole GetOwnerRole() const;
    ENetMode GetNetMode() const;

    void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;
    // A component's remote calls go where its actor's would.
    int32 GetFunctionCallspace(UFunction* Function, FFrame* Stack) override;
    bool CallRemoteFunction(UFunction* Function, void* Parms, FOutParmRec* OutParms, FFrame* Stack) override;

    UFUNCTION()
    void OnRep_IsActive();

    void PostInitProperties() override;

    // For the actor and the world: the start and stop of this component's tick with its owner's play.
    void RegisterComponentTickFunctions(bool bRegister);

protected:
    // What registration and unregistration do for this kind of component (collision shapes, child actors).
    virtual void OnRegister();
    virtual void OnUnregister();

    UPROPERTY(Replicated, EditDefaultsOnly, BlueprintReadOnly)
    bool bReplicates = false;

    UPROPERTY(ReplicatedUsing = OnRep_IsActive)
    bool bIsActive = false;

private:
    AActor* OwnerPrivate = nullptr;
    bool bRegistered = false;
    bool bHasBeenInitialized = false;
    bool bHasBegunPlay = false;
    bool bIsBeingDestroyed = false;
};
