// A reference to an object that does not keep it alive and reads as null once the object is gone: the
// object's table index plus the serial number the object got when it was made.
#pragma once

#include "CoreTypes.h"
#include "Templates/TypeHash.h"

class UObject;

struct FWeakObjectPtr
{
    FWeakObjectPtr() = default;
    FWeakObjectPtr(const UObject* Object) { operator=(Object); }

    FWeakObjectPtr& operator=(const UObject* Object);

    // The object, or null when it was destroyed, is being destroyed or (unless asked for) is pending kill.
    UObject* Get(bool bEvenIfPendingKill = false) const;
    bool IsValid(bool bEvenIfPendingKill = false) const { return Get(bEvenIfPendingKill) != nullptr; }
    // True when the pointer was set once and its object has gone since.
    bool IsStale(bool bEvenIfPendingKill = false) const;
    bool IsExplicitlyNull() const { return ObjectSerialNumber == 0; }
    void Reset()
    {
        ObjectIndex = 0;
        ObjectSerialNumber = 0;
    }

    // Pointers compare by the object they were set to, so a stale pointer still differs from null.
    friend bool operator==(const FWeakObjectPtr& A, const FWeakObjectPtr& B)
    {
        return A.ObjectIndex == B.ObjectIndex && A.ObjectSerialNumber == B.ObjectSerialNumber;
    }

    int32 GetObjectIndex() const { return ObjectIndex; }
    int32 GetObjectSerialNumber() const { return ObjectSerialNumber; }

private:
    // Zero in both means null, so a zero-filled pointer is a null pointer.
    int32 ObjectIndex = 0;
    int32 ObjectSerialNumber = 0;
};

inline uint32 GetTypeHash(const FWeakObjectPtr& Ptr)
{
    return GetTypeHash(Ptr.GetObjectIndex()) ^ (GetTypeHash(Ptr.GetObjectSerialNumber()) * 31u);
}
