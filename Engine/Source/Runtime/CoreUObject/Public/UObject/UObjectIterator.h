// Iterates the live objects of a class: a snapshot taken when the iterator is made, so objects created or
// destroyed meanwhile do not disturb it.
#pragma once

#include "UObject/Class.h"

// Both types call GetObjectsOfClass once, in the constructor, and from then on only walk the array
// it filled. TObjectIterator is a cursor the caller tests and advances by hand, while TObjectRange
// supplies begin and end for a range-based for loop. By default class default objects are left out
// and derived classes are included.
template <class T>
class TObjectIterator
{
public:
    explicit TObjectIterator(EObjectFlags AdditionalExclusionFlags = RF_ClassDefaultObject,
                             bool bIncludeDerivedClasses = true)
    {
        GetObjectsOfClass(T::StaticClass(), Objects, bIncludeDerivedClasses, AdditionalExclusionFlags);
    }

    explicit operator bool() const { return Index < Objects.Num(); }
    bool operator!() const { return !static_cast<bool>(*this); }
    TObjectIterator& operator++()
    {
        ++Index;
        return *this;
    }
    // Index is not tested here, so check the iterator's bool first; at Index == Num() there is no
    // element to read.
    T* operator*() const { return static_cast<T*>(Objects[Index]); }
    T* operator->() const { return **this; }

private:
    TArray<UObject*> Objects;
    int32 Index = 0;
};

template <class T>
class TObjectRange
{
public:
    explicit TObjectRange(EObjectFlags AdditionalExclusionFlags = RF_ClassDefaultObject,
                          bool bIncludeDerivedClasses = true)
    {
        TArray<UObject*> Found;
        GetObjectsOfClass(T::StaticClass(), Found, bIncludeDerivedClasses, AdditionalExclusionFlags);
        for (UObject* Object : Found)
        {
            Objects.Add(static_cast<T*>(Object));
        }
    }
    T* const* begin() const { return Objects.GetData(); }
    T* const* end() const { return Objects.GetData() + Objects.Num(); }

private:
    TArray<T*> Objects;
};
