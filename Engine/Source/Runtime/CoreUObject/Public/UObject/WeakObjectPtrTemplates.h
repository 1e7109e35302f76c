// The typed weak object reference; delegates bind handlers through it so a handler never runs on an object
// that is gone.
#pragma once

#include "UObject/Object.h"
#include "UObject/WeakObjectPtr.h"
#include "UObject/WeakObjectPtrTemplatesFwd.h"

#include <type_traits>

// Wraps one FWeakObjectPtr and adds T at compile time: values go in as UObject pointers and come
// back out of Get through a static_cast. The templated conversions accept a U only where U*
// converts to T*, which is what keeps that cast valid.
template <class T>
struct TWeakObjectPtr
{
    TWeakObjectPtr() = default;
    TWeakObjectPtr(std::nullptr_t) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> TWeakObjectPtr(U* Object) : Weak(ToObject(static_cast<T*>(Object))) {}
    // Copies index and serial number without resolving the object, so a stale source yields an
    // equally stale copy.
    template <class U>
    requires std::is_convertible_v<U*, T*> TWeakObjectPtr(const TWeakObjectPtr<U>& Other) : Weak(Other.GetWeakPtr()) {}

    template <class U>
    requires std::is_convertible_v<U*, T*> TWeakObjectPtr& operator=(U* Object)
    {
        Weak = ToObject(static_cast<T*>(Object));
        return *this;
    }

    T* Get(bool bEvenIfPendingKill = false) const { return static_cast<T*>(Weak.Get(bEvenIfPendingKill)); }
    T* operator->() const { return Get(); }
    // Get returns null once the object is gone, so test IsValid first.
    T& operator*() const { return *Get(); }
    bool IsValid(bool bEvenIfPendingKill = false) const { return Weak.IsValid(bEvenIfPendingKill); }
    bool IsStale(bool bEvenIfPendingKill = false) const { return Weak.IsStale(bEvenIfPendingKill); }
    explicit operator bool() const { return IsValid(); }
    void Reset() { Weak.Reset(); }

    const FWeakObjectPtr& GetWeakPtr() const { return Weak; }

    template <class U>
    friend bool operator==(const TWeakObjectPtr& A, const TWeakObjectPtr<U>& B)
    {
        return A.GetWeakPtr() == B.GetWeakPtr();
    }
    // Tests validity, not identity: a stale pointer with index 5 and serial 9 equals nullptr, yet
    // differs from a default-made pointer (0, 0) under the comparison above.
    friend bool operator==(const TWeakObjectPtr& A, std::nullptr_t) { return !A.IsValid(); }
    template <class U>
    requires std::is_convertible_v<U*, const T*> || std::is_convertible_v<T*, const U*>
    friend bool operator==(const TWeakObjectPtr& A, const U* B) { return A.Get() == B; }

private:
    static const UObject* ToObject(const T* Object) { return Object; }

    FWeakObjectPtr Weak;
};

template <class T>
uint32 GetTypeHash(const TWeakObjectPtr<T>& Ptr)
{
    // Hashes index and serial, the same pair == compares, so a key's hash stays unchanged after
    // its object dies.
    return GetTypeHash(Ptr.GetWeakPtr());
}

template <class T>
TWeakObjectPtr<T> MakeWeakObjectPtr(T* Object)
{
    return TWeakObjectPtr<T>(Object);
}
