// A class's replication layout (its replicated properties with their conditions and notifications), the
// per-connection shadow state it diffs against, and the cache of layouts a net driver keeps.
#pragma once

#include "Containers/Array.h"
#include "Containers/Map.h"
#include "Containers/UnrealString.h"
#include "Engine/EngineBaseTypes.h"
#include "HAL/Platform.h"
#include "Net/Replication/NetObjectReference.h"
#include "Net/Replication/NetPropertySerializer.h"
#include "Templates/UniquePtr.h"
#include "UObject/CoreNet.h"
#include "UObject/NameTypes.h"
#include "UObject/WeakObjectPtr.h"

class FNetByteReader;
class FNetByteWriter;
class FRepChangedState;
class FRepShadowState;
class UClass;
class UObject;
class UProperty;

// One replicated property of a layout; its position in the layout is its handle on the wire.
struct FRepLayoutEntry
{
    UProperty* Property = nullptr;
    // Its index in the class's ClassReps.
    int32 RepIndex = 0;
    ELifetimeCondition Condition = COND_None;
    ELifetimeRepNotifyCondition RepNotifyCondition = REPNOTIFY_OnChanged;
    // NAME_None when the property has no notification.
    FName RepNotifyFunc;
    // The notification takes the value the property held before the block as its parameter.
    bool bNotifyTakesPreviousValue = false;
};

// What the sending side knows about the connection a block is for.
struct FRepSendParams
{
    // The connection owns the object (a player's controller, its pawn, their components).
    bool bIsOwner = false;
    // The connection records a replay.
    bool bIsReplay = false;
    // The object's role on the receiving machine.
    ENetRole RemoteRole = ROLE_SimulatedProxy;
    // Handles of COND_Custom properties that are switched off for this send; all others are on.
    const TArray<int32>* InactiveCustomHandles = nullptr;
};

struct FRepSendResult
{
    // False when the block did not fit the writer (or object and shadow do not fit this layout); nothing was
    // written and the shadow is unchanged.
    bool bOk = true;
    // Properties written; 0 means no bytes were written at all.
    int32 NumWritten = 0;
};

struct FRepReceiveResult
{
    // Handles applied by the block, in block order.
    TArray<int32> AppliedHandles;
    // Handles whose notification is due, in layout order, each with the value the object held before the
    // block when its notification takes that as its parameter (null otherwise).
    TArray<int32> NotifyHandles;
    TArray<TUniquePtr<FNetPropertyValue>> PreviousValues;
    // Handles whose value holds a reference that names nothing here yet, and those references.
    TArray<int32> PendingHandles;
    TArray<FNetObjectRef> PendingReferences;
    // Why the block was refused; empty when it was applied.
    FString Error;
};

// Immutable once built; shared by every connection that replicates objects of the class.
class FRepLayout
{
public:
    // Built from Class's default object: the engine's entries first, as its GetLifetimeReplicatedProps lists
    // them. Replicated properties the list leaves out do not replicate, without complaint.
    explicit FRepLayout(const UClass* InClass);

    const UClass* GetOwnerClass() const { return OwnerClass; }
    const TArray<FRepLayoutEntry>& GetEntries() const { return Entries; }
    int32 Num() const { return Entries.Num(); }
    // The handle of the property of that name, or INDEX_NONE when it does not replicate.
    int32 FindHandle(FName PropertyName) const;

    // Whether the condition lets the property go in this send.
    static bool IsConditionActive(ELifetimeCondition Condition, const FRepSendParams& Params, bool bIsInitial);

    // Sending side. Compares Object's values with what Shadow says the peer last received and appends to Out
    // the properties that changed and whose condition allows them, updating Shadow. The block is: varint
    // count, then per property its varint handle (ascending) and its value. Nothing at all is written when
    // nothing changed. The first send of a shadow is the initial one; COND_InitialOnly properties go only
    // there. Notifications never run on this side.
    FRepSendResult SendProperties(const UObject* Object, FRepShadowState& Shadow, const FRepSendParams& Params,
                                  FNetPropertySerializer& Serializer, FNetByteWriter& Out) const;

    // The same block built from values written once for every connection (Changes, updated this frame).
    // A shadow that already holds every value changed since it was last brought up to date, under the same
    // owner and role, costs nothing. The ids of the actors that the considered properties refer to are added
    // to OutReferencedIds when given. With bHoldUntilCommit the shadow keeps what the peer had until
    // CommitHeld (the block reached the connection) or DiscardHeld (it did not); Changes must not be updated
    // in between.
    FRepSendResult SendChanges(const FRepChangedState& Changes, FRepShadowState& Shadow, const FRepSendParams& Params,
                               FNetByteWriter& Out, TArray<uint32>* OutReferencedIds = nullptr,
                               bool bHoldUntilCommit = false) const;

    // Receiving side, on clients only. Reads a whole block first and applies it only when all of it is well
    // formed, so a malformed block changes nothing. Notifications are collected, not run: REPNOTIFY_Always
    // ones for every arriving property, REPNOTIFY_OnChanged ones when the arriving value differs from the
    // value the object holds now (which the client may have set itself). False, with OutResult.Error, on a
    // malformed block.
    bool ReceiveProperties(UObject* Object, FNetByteReader& In, FNetPropertySerializer& Serializer,
                           FRepReceiveResult& OutResult) const;

    // Runs the due notifications in layout order, through ProcessEvent on the function of that name (with the
    // previous value when the function takes one). A missing function is logged and skipped.
    void CallRepNotifies(UObject* Object, const FRepReceiveResult& Result) const;

private:
    struct FPendingUpdate
    {
        int32 Handle = 0;
        const TArray<uint8>* Bytes = nullptr;
    };
    // Writes the block of the updates (ascending handles) if it fits and brings the shadow up to date.
    static bool IsSendActive(const FRepLayoutEntry& Entry, int32 Handle, const FRepSendParams& Params, bool bIsInitial);
    static FRepSendResult EmitBlock(FRepShadowState& Shadow, const TArray<FPendingUpdate>& Updates, FNetByteWriter& Out,
                                    uint64 SyncFrame, bool bHold);

    const UClass* OwnerClass = nullptr;
    TArray<FRepLayoutEntry> Entries;
};

// Per object, shared by every connection: each property's value in its network form as of the latest update,
// the frame in which it last changed, and the network ids of the actors it refers to.
class FRepChangedState
{
public:
    explicit FRepChangedState(const FRepLayout& InLayout);

    const FRepLayout& GetLayout() const { return *Layout; }
    // Writes every property of Object once, naming references through Resolver. A value whose bytes differ
    // from the previous update's is stamped with Frame; frames count up from 1.
    void Update(const UObject* Object, const INetObjectResolver& Resolver, uint64 Frame);
    // The newest frame in which any property changed; 0 before the first update.
    uint64 GetLastChangeFrame() const { return LastChangeFrame; }
    uint64 GetUpdateFrame() const { return UpdateFrame; }

private:
    friend class FRepLayout;

    struct FEntry
    {
        TArray<uint8> Bytes;
        TArray<uint32> ReferencedIds;
        // For values whose memory alone decides their network form (numbers, booleans, enumerations, names and
        // structures of those): the memory as of the last write, so an unchanged value is not written again.
        TArray<uint8> Memory;
        bool bMemoryDecides = false;
        // For a plain object reference: the object it held at the last write, and the id that named it then
        // (0 when it went by path or as none). The same object under the same id is the same network form.
        bool bIsReference = false;
        const UObject* Referenced = nullptr;
        uint32 ReferencedNetId = 0;
        uint64 ChangedFrame = 0;
        // False while the value cannot be written; it is then not sent.
        bool bWritten = false;
        // A value that could not be written is reported once, not on every update.
        bool bReportedFailure = false;
    };

    const FRepLayout* Layout;
    TArray<FEntry> Entries;
    uint64 LastChangeFrame = 0;
    uint64 UpdateFrame = 0;
};

// Per object and connection: the bytes of each property as the peer last received them.
class FRepShadowState
{
public:
    explicit FRepShadowState(const FRepLayout& InLayout);

    const FRepLayout& GetLayout() const { return *Layout; }
    // False until the first send.
    bool HasSentInitial() const { return bSentInitial; }
    // Whether the peer has received a value of the property at all.
    bool HasValue(int32 Handle) const { return Entries[Handle].bHasValue; }
    // Forgets what the peer received, so the next send is an initial one again.
    void Reset();
    // Whether the peer holds every value of Changes already, as of a send under the same owner and role:
    // SendChanges would then write nothing.
    bool IsSyncedWith(const FRepChangedState& Changes, const FRepSendParams& Params) const;

    // Whether a held send waits for CommitHeld or DiscardHeld.
    bool HasHeld() const { return bHasHeld; }
    // The held send reached the peer: the shadow takes what it carried.
    void CommitHeld();
    // The held send never left: the shadow stays as the peer last had it.
    void DiscardHeld();

private:
    friend class FRepLayout;

    struct FHeldUpdate
    {
        int32 Handle = 0;
        const TArray<uint8>* Bytes = nullptr;
    };

    struct FEntry
    {
        TArray<uint8> Bytes;
        bool bHasValue = false;
        // A value that could not be written is reported once, not on every send.
        bool bReportedFailure = false;
        // The update frame of the shared values this entry was last compared with (SendChanges).
        uint64 SyncedFrame = 0;
    };

    const FRepLayout* Layout;
    TArray<FEntry> Entries;
    bool bSentInitial = false;
    // The update frame, owner and role of the last SendChanges that went through every active property.
    uint64 SyncedFrame = 0;
    bool bSyncedOwner = false;
    ENetRole SyncedRole = ROLE_None;

    // A send written but not yet known to have reached the connection.
    bool bHasHeld = false;
    bool bHeldSync = false;
    bool bHeldOwner = false;
    ENetRole HeldRole = ROLE_None;
    uint64 HeldFrame = 0;
    TArray<FHeldUpdate> HeldUpdates;
};

// The layouts of the classes a net driver replicates, built on first use. A layout stays valid while the
// cache lives; one whose class was destroyed is built again for the class that takes its place.
class FRepLayoutCache
{
public:
    const FRepLayout& GetLayout(const UClass* Class);
    void Empty() { Layouts.Empty(); }

private:
    struct FCachedLayout
    {
        FWeakObjectPtr Class;
        TUniquePtr<FRepLayout> Layout;
    };
    TMap<const UClass*, FCachedLayout> Layouts;
};
