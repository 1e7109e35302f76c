// How code outside the reflected properties keeps objects alive: the collector it reports references to, and
// FGCObject, a native holder of object references that the garbage collector asks on every run.
#pragma once

#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "CoreTypes.h"

class UObject;

class FReferenceCollector
{
public:
    virtual ~FReferenceCollector() = default;

    // Marks the object reachable. A reference to an object pending kill is cleared instead.
    virtual void HandleObjectReference(UObject*& Object, const UObject* ReferencingObject) = 0;

    template <class T>
    void AddReferencedObject(T*& Object, const UObject* ReferencingObject = nullptr)
    {
        UObject* Ref = Object;
        HandleObjectReference(Ref, ReferencingObject);
        Object = static_cast<T*>(Ref);
    }
    template <class T>
    void AddReferencedObject(const T*& Object, const UObject* ReferencingObject = nullptr)
    {
        UObject* Ref = const_cast<T*>(Object);
        HandleObjectReference(Ref, ReferencingObject);
        Object = static_cast<const T*>(Ref);
    }
    template <class T>
    void AddReferencedObjects(TArray<T*>& Objects, const UObject* ReferencingObject = nullptr)
    {
        for (T*& Object : Objects)
        {
            AddReferencedObject(Object, ReferencingObject);
        }
    }
};

class FGCObject
{
public:
    FGCObject();
    FGCObject(const FGCObject&);
    FGCObject& operator=(const FGCObject&) { return *this; }
    virtual ~FGCObject();

    virtual void AddReferencedObjects(FReferenceCollector& Collector) = 0;
    virtual FString GetReferencerName() const { return FString(TEXT("FGCObject")); }
};
