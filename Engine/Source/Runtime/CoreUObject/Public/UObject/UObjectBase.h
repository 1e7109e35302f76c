// The bookkeeping part of every object: name, outer, class, flags and its slot in the global object table.
#pragma once

#include "CoreTypes.h"
#include "UObject/NameTypes.h"
#include "UObject/ObjectMacros.h"

class UObjectBase
{
public:
    // Takes its name, outer, class and flags from the object initializer of the object under construction; the
    // object system has already entered the object in its table.
    UObjectBase();
    virtual ~UObjectBase();

    UObjectBase(const UObjectBase&) = delete;
    UObjectBase& operator=(const UObjectBase&) = delete;

    FName GetFName() const { return NamePrivate; }
    UClass* GetClass() const { return ClassPrivate; }
    UObject* GetOuter() const { return OuterPrivate; }
    EObjectFlags GetFlags() const { return ObjectFlags; }
    // The object's slot in the global object table; stable for the object's life.
    int32 GetUniqueID() const { return InternalIndex; }

    void SetFlags(EObjectFlags NewFlags) { ObjectFlags = ObjectFlags | NewFlags; }
    void ClearFlags(EObjectFlags FlagsToClear) { ObjectFlags = ObjectFlags & ~FlagsToClear; }
    bool HasAnyFlags(EObjectFlags FlagsToCheck) const { return (ObjectFlags & FlagsToCheck) != 0; }
    bool HasAllFlags(EObjectFlags FlagsToCheck) const { return (ObjectFlags & FlagsToCheck) == FlagsToCheck; }

    // True while this pointer refers to a live object in the table.
    bool IsValidLowLevel() const;

private:
    friend class FUObjectArray;
    friend struct FObjectSystem;

    EObjectFlags ObjectFlags;
    int32 InternalIndex;
    UClass* ClassPrivate;
    FName NamePrivate;
    UObject* OuterPrivate;
};
