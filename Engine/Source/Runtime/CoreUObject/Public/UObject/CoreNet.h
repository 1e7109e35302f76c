// Replication bookkeeping shared by the object model and the networking layer: the lifetime replication
// list entries, their conditions, and the report of a remote call whose validation failed.
#pragma once

#include "Containers/Array.h"
#include "CoreTypes.h"
#include "Templates/Function.h"
#include "UObject/NameTypes.h"

class UClass;
class UObject;
class UProperty;

// When a replicated property is sent.
enum ELifetimeCondition : uint8
{
    COND_None = 0,
    COND_InitialOnly = 1,
    COND_OwnerOnly = 2,
    COND_SkipOwner = 3,
    COND_SimulatedOnly = 4,
    COND_AutonomousOnly = 5,
    COND_SimulatedOrPhysics = 6,
    COND_InitialOrOwner = 7,
    COND_Custom = 8,
    COND_ReplayOrOwner = 9,
    COND_ReplayOnly = 10,
    COND_SimulatedOnlyNoReplay = 11,
    COND_SimulatedOrPhysicsNoReplay = 12,
    COND_SkipReplay = 13,
    COND_Max = 14,
};

// When a client's notification runs: when the arriving value differs from its own, or on every arrival.
enum ELifetimeRepNotifyCondition : uint8
{
    REPNOTIFY_OnChanged = 0,
    REPNOTIFY_Always = 1,
};

struct FLifetimeProperty
{
    // The property's index in its class's ClassReps.
    uint16 RepIndex = 0;
    ELifetimeCondition Condition = COND_None;
    ELifetimeRepNotifyCondition RepNotifyCondition = REPNOTIFY_OnChanged;

    FLifetimeProperty() = default;
    explicit FLifetimeProperty(int32 InRepIndex, ELifetimeCondition InCondition = COND_None,
                               ELifetimeRepNotifyCondition InRepNotifyCondition = REPNOTIFY_OnChanged)
        : RepIndex(static_cast<uint16>(InRepIndex)), Condition(InCondition), RepNotifyCondition(InRepNotifyCondition)
    {
    }

    // One entry per property: entries compare by index alone.
    friend bool operator==(const FLifetimeProperty& A, const FLifetimeProperty& B) { return A.RepIndex == B.RepIndex; }
};

// The replicated property PropertyName declared by (or inherited into) Class; fatal, naming the class and the
// property, when it is not reflected or not marked Replicated.
UProperty* GetReplicatedProperty(const UClass* CallingClass, const UClass* PropClass, const FName& PropertyName);

// Reports a remote call whose validation refused it. Reason is "<Name>_Validate". The handler in place is
// called; by default the failure is logged as an error.
void RPC_ValidateFailed(const TCHAR* Reason);

using FRemoteCallValidationFailedHandler = TFunction<void(const TCHAR* Reason)>;
// Installs a handler (the networking layer closes the sending connection); returns the one it replaces. An
// empty handler restores the default.
FRemoteCallValidationFailedHandler SetRemoteCallValidationFailedHandler(FRemoteCallValidationFailedHandler Handler);
