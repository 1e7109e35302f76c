// The engine's hashed set: unique elements, iteration in insertion order (removal keeps the order of the rest).
#pragma once

#include "Containers/Array.h"
#include "Templates/TypeHash.h"

#include <algorithm>
#include <initializer_list>
#include <unordered_map>
#include <utility>

template <typename ElementType>
class TSet
{
public:
    TSet() = default;
    TSet(std::initializer_list<ElementType> Init)
    {
        for (const ElementType& Element : Init)
        {
            Add(Element);
        }
    }
    explicit TSet(const TArray<ElementType>& Array) { Append(Array); }

    // Returns a pointer to the element in the set; an equal element already present is kept.
    template <typename ArgType>
    ElementType* Emplace(ArgType&& Arg, bool* bIsAlreadyInSet = nullptr)
    {
        ElementType Element(std::forward<ArgType>(Arg));
        const auto Found = Index.find(Element);
        if (bIsAlreadyInSet != nullptr)
        {
            *bIsAlreadyInSet = Found != Index.end();
        }
        if (Found != Index.end())
        {
            return &Elements[Found->second];
        }
        const int32 NewIndex = Elements.Add(std::move(Element));
        Index.emplace(Elements[NewIndex], NewIndex);
        return &Elements[NewIndex];
    }

    ElementType* Add(const ElementType& Element, bool* bIsAlreadyInSet = nullptr)
    {
        return Emplace(Element, bIsAlreadyInSet);
    }
    ElementType* Add(ElementType&& Element, bool* bIsAlreadyInSet = nullptr)
    {
        return Emplace(std::move(Element), bIsAlreadyInSet);
    }

    template <typename RangeType>
    void Append(const RangeType& Range)
    {
        for (const auto& Element : Range)
        {
            Add(Element);
        }
    }

    ElementType* Find(const ElementType& Element)
    {
        const auto Found = Index.find(Element);
        return Found == Index.end() ? nullptr : &Elements[Found->second];
    }

    const ElementType* Find(const ElementType& Element) const
    {
        const auto Found = Index.find(Element);
        return Found == Index.end() ? nullptr : &Elements[Found->second];
    }

    bool Contains(const ElementType& Element) const { return Index.find(Element) != Index.end(); }

    int32 Remove(const ElementType& Element)
    {
        const auto Found = Index.find(Element);
        if (Found == Index.end())
        {
            return 0;
        }
        const int32 Position = Found->second;
        Index.erase(Found);
        Elements.RemoveAt(Position);
        for (int32 Later = Position; Later < Elements.Num(); ++Later)
        {
            Index[Elements[Later]] = Later;
        }
        return 1;
    }

    int32 Num() const { return Elements.Num(); }
    bool IsEmpty() const { return Elements.IsEmpty(); }

    void Empty(int32 ExpectedNumElements = 0)
    {
        Elements.Empty(ExpectedNumElements);
        Index.clear();
    }

    void Reset()
    {
        Elements.Reset();
        Index.clear();
    }

    void Reserve(int32 Number)
    {
        Elements.Reserve(Number);
        Index.reserve(static_cast<SIZE_T>(std::max(Number, 0)));
    }

    TArray<ElementType> Array() const { return Elements; }

    TSet Intersect(const TSet& Other) const
    {
        TSet Result;
        for (const ElementType& Element : Elements)
        {
            if (Other.Contains(Element))
            {
                Result.Add(Element);
            }
        }
        return Result;
    }

    TSet Union(const TSet& Other) const
    {
        TSet Result(*this);
        Result.Append(Other);
        return Result;
    }

    TSet Difference(const TSet& Other) const
    {
        TSet Result;
        for (const ElementType& Element : Elements)
        {
            if (!Other.Contains(Element))
            {
                Result.Add(Element);
            }
        }
        return Result;
    }

    bool Includes(const TSet& Other) const
    {
        return std::all_of(Other.begin(), Other.end(),
                           [this](const ElementType& Element) { return Contains(Element); });
    }

    // Elements must not be changed through iteration: the set would no longer find them.
    const ElementType* begin() const { return Elements.begin(); }
    const ElementType* end() const { return Elements.end(); }

    friend bool operator==(const TSet& A, const TSet& B) { return A.Num() == B.Num() && A.Includes(B); }

private:
    TArray<ElementType> Elements;
    std::unordered_map<ElementType, int32, TDefaultHasher<ElementType>> Index;
};
