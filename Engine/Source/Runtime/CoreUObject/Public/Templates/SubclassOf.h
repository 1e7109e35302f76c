// A class reference constrained to a base class. It may hold any class (content sets class references
// through reflection), but reads as none when the class held is not T or derived from it.
#pragma once

#include "UObject/Class.h"

template <class T>
class TSubclassOf
{
public:
    TSubclassOf() = default;
    TSubclassOf(UClass* From) : Class(From) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> TSubclassOf(const TSubclassOf<U>& From) : Class(*From) {}

    TSubclassOf& operator=(UClass* From)
    {
        Class = From;
        return *this;
    }

    UClass* Get() const { return Class && Class->IsChildOf(T::StaticClass()) ? Class : nullptr; }
    UClass* operator*() const { return Get(); }
    UClass* operator->() const { return Get(); }
    operator UClass*() const { return Get(); }

    // The default object of the class, as T; null when the class reads as none.
    T* GetDefaultObject() const
    {
        UClass* const Valid = Get();
        return Valid ? static_cast<T*>(Valid->GetDefaultObject()) : nullptr;
    }

    // The class exactly as stored, even when it reads as none.
    UClass* GetRaw() const { return Class; }

private:
    // The only member: a class property of this type reads and writes it as a UClass*.
    UClass* Class = nullptr;
};

static_assert(sizeof(TSubclassOf<UObject>) == sizeof(UClass*));
