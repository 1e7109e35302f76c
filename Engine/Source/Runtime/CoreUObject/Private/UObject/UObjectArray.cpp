/*
 * Keeps the table of objects with a hash from name to object, and runs the low-level half of
 * object construction. ConstructInPlace takes a slot in the table, pushes an initializer on a
 * per-thread stack and leaves a pending record for the UObjectBase constructor, which copies its
 * index, class, name and outer from it. Table slots are reused, so an index identifies an object
 * only together with its serial number or a pointer comparison. Name lookups go through the hash,
 * which has to be kept in step with the current name of each object.
 */
#include "UObject/ObjectSystem.h"
#include "UObject/Package.h"

#include <cstring>
#include <new>

DEFINE_LOG_CATEGORY(LogUObject);

FUObjectArray& FUObjectArray::Get()
{
    // Function-local: objects may be made from static initialisers of any translation unit. Never destroyed:
    // objects still alive at exit stay reachable for as long as the process runs.
    static FUObjectArray* Instance = new FUObjectArray();
    return *Instance;
}

int32 FUObjectArray::Register(UObject* Object, FName Name, int32 AllocSize, int32 AllocAlignment)
{
    int32 Index;
    if (!FreeSlots.empty())
    {
        // The slot freed last is reused first; the table grows only when no free slot is left.
        Index = FreeSlots.back();
        FreeSlots.pop_back();
    }
    else
    {
        Index = Num();
        Items.emplace_back();
    }
    FObjectItem& Item = Items[static_cast<size_t>(Index)];
    Item.Object = Object;
    // A reused slot gets a new serial number, so an index and serial remembered for the old object
    // do not match the new one.
    Item.SerialNumber = NextSerialNumber++;
    Item.Flags = EInternalObjectFlags::Constructing;
    Item.CreationOrder = NextCreationOrder++;
    Item.AllocSize = AllocSize;
    Item.AllocAlignment = AllocAlignment;
    // The name is passed in and not read from the object, because Register runs before the
    // constructor has set it.
    NameHash.emplace(Name.GetComparisonIndex(), Object);
    return Index;
}

// The object must still be readable here, since its name is needed to find the hash entry. Call
// this once per slot: the index is pushed on the free list even if the slot is already empty, and
// a second push would give two later objects the same index.
void FUObjectArray::Unregister(int32 Index)
{
    FObjectItem& Item = Items[static_cast<size_t>(Index)];
    if (Item.Object)
    {
        UnhashObject(Item.Object);
    }
    Item = FObjectItem();
    FreeSlots.push_back(Index);
}

FObjectItem* FUObjectArray::GetItem(int32 Index)
{
    if (Index < 0 || Index >= Num())
    {
        return nullptr;
    }
    FObjectItem& Item = Items[static_cast<size_t>(Index)];
    return Item.Object ? &Item : nullptr;
}

void FUObjectArray::HashObject(UObject* Object)
{
    NameHash.emplace(Object->GetFName().GetComparisonIndex(), Object);
}

// Looks under the object's current name, so a rename has to unhash before the name changes and
// hash again afterwards. Several objects can share a key, hence the search for the exact pointer.
void FUObjectArray::UnhashObject(UObject* Object)
{
    auto Range = NameHash.equal_range(Object->GetFName().GetComparisonIndex());
    for (auto It = Range.first; It != Range.second; ++It)
    {
        if (It->second == Object)
        {
            NameHash.erase(It);
            // Erasing invalidates the iterator, so the loop must not go on.
            return;
        }
    }
}

namespace
{
bool ClassMatches(const UObject* Object, const UClass* Class, bool bExactClass)
{
    // No class means no filter, which callers use to ask whether a name is taken at all.
    if (!Class)
    {
        return true;
    }
    return bExactClass ? Object->GetClass() == Class : Object->IsA(Class);
}
} // namespace

// The hash key is the name alone, so objects of that name in other outers turn up here as well and
// are filtered out by the outer test. A null Outer finds top-level objects.
UObject* FUObjectArray::FindInOuter(const UObject* Outer, FName Name, const UClass* Class, bool bExactClass) const
{
    auto Range = NameHash.equal_range(Name.GetComparisonIndex());
    for (auto It = Range.first; It != Range.second; ++It)
    {
        UObject* Candidate = It->second;
        if (Candidate->GetOuter() == Outer && ClassMatches(Candidate, Class, bExactClass))
        {
            return Candidate;
        }
    }
    return nullptr;
}

void FUObjectArray::FindInAnyPackage(FName Name, const UClass* Class, bool bExactClass, TArray<UObject*>& Results) const
{
    auto Range = NameHash.equal_range(Name.GetComparisonIndex());
    for (auto It = Range.first; It != Range.second; ++It)
    {
        UObject* Candidate = It->second;
        UObject* Outer = Candidate->GetOuter();
        // Accepts only objects directly inside a top-level package: for /Game/A.B:C, B is found by
        // its name but C is not, because the outer of C is B.
        if (Outer && !Outer->GetOuter() && Outer->IsA(UPackage::StaticClass()) &&
            ClassMatches(Candidate, Class, bExactClass))
        {
            Results.Add(Candidate);
        }
    }
}

// ------------------------------------------------------------------------------------------------------------

namespace
{
// The initializers of the objects under construction, innermost last.
thread_local FObjectInitializer* GTopInitializer = nullptr;
} // namespace

void* FObjectSystem::AllocateObjectMemory(int32 Size, int32 Alignment)
{
    // Alignment is raised to at least 16: a request for 8 gives 16, one for 64 stays 64.
    // FreeObjectMemory must work out the same value, because aligned delete has to be given the
    // alignment used by the matching new.
    const size_t Align = static_cast<size_t>(Alignment < 16 ? 16 : Alignment);
    void* Memory = ::operator new(static_cast<size_t>(Size), std::align_val_t(Align));
    // Members that the constructors leave alone therefore start out as zero.
    std::memset(Memory, 0, static_cast<size_t>(Size));
    return Memory;
}

void FObjectSystem::FreeObjectMemory(void* Memory, int32 /*Size*/, int32 Alignment)
{
    // The unsized form: clang declares the sized one only with -fsized-deallocation.
    const size_t Align = static_cast<size_t>(Alignment < 16 ? 16 : Alignment);
    ::operator delete(Memory, std::align_val_t(Align));
}

FObjectInitializer* FObjectSystem::GetTopInitializer()
{
    return GTopInitializer;
}

FObjectInitializer::FObjectInitializer(UObject* InObj, UClass* InClass, UObject* InArchetype)
    : Obj(InObj), Class(InClass), Archetype(InArchetype)
{
}

FObjectInitializer& FObjectInitializer::Get()
{
    FObjectInitializer* Top = GTopInitializer;
    checkf(Top, TEXT("FObjectInitializer::Get() is only valid while an object is being constructed"));
    return *Top;
}

void* KVGetObjectInitializerMemory(const FObjectInitializer& ObjectInitializer)
{
    return ObjectInitializer.GetObj();
}

void KVReportAbstractConstruction(const FObjectInitializer& ObjectInitializer)
{
    FMsg::LogfFatal(LogUObject.GetCategoryName(), TEXT("Cannot construct an object of the abstract C++ class %s"),
                    *ObjectInitializer.GetClass()->CppName);
}

namespace
{
// What UObjectBase's constructor reads: set just before the constructor chain starts.
struct FPendingConstruction
{
    UObject* Object = nullptr;
    UClass* Class = nullptr;
    UObject* Outer = nullptr;
    FName Name;
    EObjectFlags Flags = RF_NoFlags;
    int32 Index = -1;
};
thread_local FPendingConstruction GPendingConstruction;
} // namespace

// Returns a heap-allocated initializer that outlives the constructor call. The caller hands it on
// to PostConstructInit, which deletes it.
FObjectInitializer* FObjectSystem::ConstructInPlace(void* Memory, int32 AllocSize, int32 AllocAlignment, UClass* Class,
                                                    UObject* Outer, FName Name, EObjectFlags Flags, UObject* Archetype,
                                                    void (*Constructor)(const FObjectInitializer&))
{
    UObject* const Object = static_cast<UObject*>(Memory);
    const int32 Index = FUObjectArray::Get().Register(Object, Name, AllocSize, AllocAlignment);

    FObjectInitializer* Initializer = new FObjectInitializer(Object, Class, Archetype);
    // The Parent links form the stack: while a subobject is constructed inside its owner's
    // constructor, the subobject's initializer is on top, and the owner's comes back when it is
    // done.
    Initializer->Parent = GTopInitializer;
    GTopInitializer = Initializer;

    // Saved and restored so that a nested construction leaves the outer record as it found it,
    // even if it runs before the outer base constructor has read that record.
    const FPendingConstruction Saved = GPendingConstruction;
    GPendingConstruction = {Object, Class, Outer, Name, Flags, Index};
    Constructor(*Initializer);
    GPendingConstruction = Saved;

    GTopInitializer = Initializer->Parent;
    // Has to follow the constructor, which sets the index this call uses to find the slot.
    ClearInternal(Object, EInternalObjectFlags::Constructing);
    return Initializer;
}

bool FObjectSystem::IsInternal(const UObjectBase* Object, EInternalObjectFlags Flags)
{
    const FObjectItem* Item = FUObjectArray::Get().GetItem(Object->GetUniqueID());
    // The pointer is compared as well, because after reuse the slot may belong to another object.
    return Item && Item->Object == Object && Item->Has(Flags);
}

void FObjectSystem::SetInternal(const UObjectBase* Object, EInternalObjectFlags Flags)
{
    if (FObjectItem* Item = FUObjectArray::Get().GetItem(Object->GetUniqueID()))
    {
        Item->Flags |= Flags;
    }
}

void FObjectSystem::ClearInternal(const UObjectBase* Object, EInternalObjectFlags Flags)
{
    if (FObjectItem* Item = FUObjectArray::Get().GetItem(Object->GetUniqueID()))
    {
        Item->Flags &= ~Flags;
    }
}

// ------------------------------------------------------------------------------------------------------------

UObjectBase::UObjectBase()
{
    const FPendingConstruction& Pending = GPendingConstruction;
    // An object made on the stack or with plain new has an address that differs from the pending
    // one and ends here. The test relies on the UObjectBase part lying at the very start of the
    // allocated block.
    if (Pending.Object != static_cast<void*>(this))
    {
        UE_LOG(LogUObject, Fatal, TEXT("Objects are made with NewObject, never constructed directly"));
    }
    ObjectFlags = Pending.Flags;
    InternalIndex = Pending.Index;
    ClassPrivate = Pending.Class;
    NamePrivate = Pending.Name;
    OuterPrivate = Pending.Outer;
    // Nested constructions (default subobjects) set their own pending state; this one is consumed.
    GPendingConstruction.Object = nullptr;
}

UObjectBase::~UObjectBase() = default;

bool UObjectBase::IsValidLowLevel() const
{
    // Reads the index from the object itself, so the memory must still be accessible.
    const FObjectItem* Item = FUObjectArray::Get().GetItem(InternalIndex);
    return Item && Item->Object == static_cast<const void*>(this);
}
