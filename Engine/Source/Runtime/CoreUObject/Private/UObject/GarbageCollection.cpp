// Mark and sweep over the object table, and the orderly destruction of everything at shutdown.
#include "UObject/GCObject.h"
#include "UObject/ObjectSystem.h"
#include "UObject/Package.h"
#include "UObject/UnrealType.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace
{
// Holders enter this set on construction and leave it on destruction; CollectGarbage asks each one
// for the objects it keeps alive.
std::unordered_set<FGCObject*>& GetGCObjects()
{
    // Never destroyed: holders that are statics themselves unregister during exit.
    static std::unordered_set<FGCObject*>* Objects = new std::unordered_set<FGCObject*>();
    return *Objects;
}

bool IsPendingKillItem(const UObject* Object)
{
    return FObjectSystem::IsInternal(Object, EInternalObjectFlags::PendingKill);
}

// Marks objects and queues them for MarkFrom to scan. The explicit worklist replaces recursion, so
// a long chain of references does not use up the stack.
class FMarkCollector final : public FReferenceCollector
{
public:
    std::vector<UObject*> Worklist;

    void Mark(UObject* Object)
    {
        FObjectItem* Item = FUObjectArray::Get().GetItem(Object);
        // The table entry must still belong to this very object. One already marked is skipped, so
        // each object is queued once per collection and reference cycles come to an end.
        if (!Item || Item->Object != Object || Item->Has(EInternalObjectFlags::Reachable))
        {
            return;
        }
        Item->Flags |= EInternalObjectFlags::Reachable;
        Worklist.push_back(Object);
    }

    void HandleObjectReference(UObject*& Object, const UObject*) override
    {
        if (!Object)
        {
            return;
        }
        // Object refers to the holder's own pointer, so this clears the reference in place before
        // the target is destroyed. A rooted object stays referenced even when pending kill.
        if (IsPendingKillItem(Object) && !Object->IsRooted())
        {
            Object = nullptr;
            return;
        }
        Mark(Object);
    }
};

// Default subobjects live as long as their owner, referenced or not: the engine finds them by name.
using FSubobjectMap = std::unordered_map<const UObject*, std::vector<UObject*>>;

void MarkFrom(FMarkCollector& Collector, const FSubobjectMap& Subobjects)
{
    while (!Collector.Worklist.empty())
    {
        UObject* Object = Collector.Worklist.back();
        Collector.Worklist.pop_back();

        // An object keeps its outer alive, but an outer does not keep its inner objects alive
        // unless they are default subobjects, handled below.
        if (UObject* Outer = Object->GetOuter())
        {
            Collector.Mark(Outer);
        }
        if (UClass* Class = Object->GetClass())
        {
            Collector.Mark(Class);
            for (UProperty* Property : Class->GetProperties())
            {
                if (Property->ContainsObjectReference())
                {
                    Property->VisitObjectReferences(Property->ContainerPtrToValuePtr(Object),
                                                    [&Collector, Object](UObject*& Reference)
                                                    { Collector.HandleObjectReference(Reference, Object); });
                }
            }
            if (Class->ClassAddReferencedObjects)
            {
                Class->ClassAddReferencedObjects(Object, Collector);
            }
        }
        auto Found = Subobjects.find(Object);
        if (Found != Subobjects.end())
        {
            for (UObject* Subobject : Found->second)
            {
                Collector.Mark(Subobject);
            }
        }
    }
}

// BeginDestroy on all first (newest first), then FinishDestroy, then the memory: objects may still look at
// each other while they shut down.
void DestroyObjects(std::vector<UObject*>& Objects)
{
    // Newest first: creation order 9 comes before 4. The order is read from the object table, so
    // the sort has to happen before DestroyObject unregisters anything.
    std::sort(
        Objects.begin(), Objects.end(),
        [](const UObject* A, const UObject* B)
        { return FUObjectArray::Get().GetItem(A)->CreationOrder > FUObjectArray::Get().GetItem(B)->CreationOrder; });
    for (UObject* Object : Objects)
    {
        Object->ConditionalBeginDestroy();
    }
    for (UObject* Object : Objects)
    {
        Object->ConditionalFinishDestroy();
    }
    for (UObject* Object : Objects)
    {
        FObjectSystem::DestroyObject(Object);
    }
}
} // namespace

void FObjectSystem::DestroyObject(UObject* Object)
{
    FUObjectArray& Array = FUObjectArray::Get();
    FObjectItem* Item = Array.GetItem(Object);
    if (!Item || Item->Object != Object)
    {
        return;
    }
    // The class would be left pointing at freed memory. The comparison spares a class whose
    // current default object is a different one.
    if (Object->HasAnyFlags(RF_ClassDefaultObject) && Object->GetClass() &&
        Object->GetClass()->GetDefaultObject(false) == Object)
    {
        ClearDefaultObject(Object->GetClass());
    }
    if (Object->IsA(UStruct::StaticClass()) || Object->IsA(UEnum::StaticClass()))
    {
        ForgetType(Object);
    }
    // Size and alignment are copied out because Unregister gives up the table entry that Item
    // points to. The unique ID is likewise read before the destructor runs.
    const int32 Size = Item->AllocSize;
    const int32 Alignment = Item->AllocAlignment;
    Array.Unregister(Object->GetUniqueID());
    Object->~UObject();
    FreeObjectMemory(Object, Size, Alignment);
}

FGCObject::FGCObject()
{
    GetGCObjects().insert(this);
}

FGCObject::FGCObject(const FGCObject&)
{
    // A copy is a holder of its own at another address, so it registers itself instead of relying
    // on the source's entry.
    GetGCObjects().insert(this);
}

FGCObject::~FGCObject()
{
    GetGCObjects().erase(this);
}

void CollectGarbage(EObjectFlags KeepFlags)
{
    FUObjectArray& Array = FUObjectArray::Get();
    FMarkCollector Collector;
    FSubobjectMap Subobjects;

    Array.ForEachLive(
        [&](int32, FObjectItem& Item)
        {
            // Marks left from the last collection must be gone before any root is marked, since
            // Mark skips an object that already has the flag. That is why clearing and marking are
            // separate passes.
            Item.Flags &= ~EInternalObjectFlags::Reachable;
            UObject* Object = Item.Object;
            if (Object->HasAnyFlags(RF_DefaultSubObject) && Object->GetOuter())
            {
                Subobjects[Object->GetOuter()].push_back(Object);
            }
        });
    const EObjectFlags RootFlags = RF_Standalone | RF_ClassDefaultObject | KeepFlags;
    Array.ForEachLive(
        [&](int32, FObjectItem& Item)
        {
            UObject* Object = Item.Object;
            // Internal flags root an object even when it is pending kill, while the object flags
            // in RootFlags lose their effect then. Packages and reflection fields, classes
            // included, are roots in any case.
            const bool bRoot = Item.Has(EInternalObjectFlags::RootSet | EInternalObjectFlags::Native |
                                        EInternalObjectFlags::Constructing) ||
                               (!Item.Has(EInternalObjectFlags::PendingKill) && Object->HasAnyFlags(RootFlags)) ||
                               Object->IsA(UPackage::StaticClass()) || Object->IsA(UField::StaticClass());
            if (bRoot)
            {
                Collector.Mark(Object);
            }
        });
    // Holders add to the same worklist as the roots, so they must be asked before MarkFrom drains
    // it.
    for (FGCObject* Holder : GetGCObjects())
    {
        Holder->AddReferencedObjects(Collector);
    }
    MarkFrom(Collector, Subobjects);

    // Gathered first and destroyed after the walk, because destruction unregisters entries from
    // the table being walked.
    std::vector<UObject*> Unreachable;
    Array.ForEachLive(
        [&](int32, FObjectItem& Item)
        {
            if (!Item.Has(EInternalObjectFlags::Reachable))
            {
                Unreachable.push_back(Item.Object);
            }
        });
    DestroyObjects(Unreachable);
}

void ShutdownObjectSystem()
{
    // Everything but the compiled-in types, their packages and the transient package.
    std::vector<UObject*> Doomed;
    FUObjectArray::Get().ForEachLive(
        [&](int32, FObjectItem& Item)
        {
            // Reachability plays no part here: rooted and referenced objects go too, unless they
            // carry the Native flag.
            if (!Item.Has(EInternalObjectFlags::Native))
            {
                Doomed.push_back(Item.Object);
            }
        });
    DestroyObjects(Doomed);
}
