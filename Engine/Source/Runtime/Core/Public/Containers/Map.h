// The engine's hashed map: unique keys, iteration in insertion order (removal keeps the order of the rest),
// pairs handed out with .Key and .Value. Pointers from Find stay valid until the map is next changed.
#pragma once

#include "Containers/Array.h"
#include "Misc/AssertionMacros.h"
#include "Templates/Tuple.h"
#include "Templates/TypeHash.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

namespace KvMapDetail
{
[[noreturn]] void MissingKey();
} // namespace KvMapDetail

template <typename KeyType, typename ValueType>
class TMap
{
public:
    using ElementType = TPair<KeyType, ValueType>;

    TMap() = default;
    TMap(std::initializer_list<ElementType> Init)
    {
        for (const ElementType& Pair : Init)
        {
            Add(Pair.Key, Pair.Value);
        }
    }

    // An existing key keeps its place and takes the new value.
    template <typename K, typename V>
    ValueType& Emplace(K&& Key, V&& Value)
    {
        const auto Found = Index.find(Key);
        if (Found != Index.end())
        {
            Pairs[Found->second].Value = ValueType(std::forward<V>(Value));
            return Pairs[Found->second].Value;
        }
        const int32 NewIndex = Pairs.Emplace(KeyType(std::forward<K>(Key)), ValueType(std::forward<V>(Value)));
        Index.emplace(Pairs[NewIndex].Key, NewIndex);
        return Pairs[NewIndex].Value;
    }

    ValueType& Add(const KeyType& Key, const ValueType& Value) { return Emplace(Key, Value); }
    ValueType& Add(const KeyType& Key, ValueType&& Value) { return Emplace(Key, std::move(Value)); }
    ValueType& Add(KeyType&& Key, const ValueType& Value) { return Emplace(std::move(Key), Value); }
    ValueType& Add(KeyType&& Key, ValueType&& Value) { return Emplace(std::move(Key), std::move(Value)); }
    ValueType& Add(const KeyType& Key) { return Emplace(Key, ValueType()); }

    ValueType* Find(const KeyType& Key)
    {
        const auto Found = Index.find(Key);
        return Found == Index.end() ? nullptr : &Pairs[Found->second].Value;
    }

    const ValueType* Find(const KeyType& Key) const
    {
        const auto Found = Index.find(Key);
        return Found == Index.end() ? nullptr : &Pairs[Found->second].Value;
    }

    // A copy of the value, or a default-constructed one when the key is missing.
    ValueType FindRef(const KeyType& Key) const
    {
        const ValueType* Value = Find(Key);
        return Value != nullptr ? *Value : ValueType();
    }

    ValueType& FindOrAdd(const KeyType& Key)
    {
        ValueType* Value = Find(Key);
        return Value != nullptr ? *Value : Add(Key);
    }

    ValueType& FindOrAdd(const KeyType& Key, const ValueType& Default)
    {
        ValueType* Value = Find(Key);
        return Value != nullptr ? *Value : Add(Key, Default);
    }

    // A missing key is a programming error and stops the process.
    ValueType& FindChecked(const KeyType& Key)
    {
        ValueType* Value = Find(Key);
        if (Value == nullptr)
        {
            KvMapDetail::MissingKey();
        }
        return *Value;
    }

    const ValueType& FindChecked(const KeyType& Key) const
    {
        const ValueType* Value = Find(Key);
        if (Value == nullptr)
        {
            KvMapDetail::MissingKey();
        }
        return *Value;
    }

    ValueType& operator[](const KeyType& Key) { return FindChecked(Key); }
    const ValueType& operator[](const KeyType& Key) const { return FindChecked(Key); }

    const KeyType* FindKey(const ValueType& Value) const
    {
        for (const ElementType& Pair : Pairs)
        {
            if (Pair.Value == Value)
            {
                return &Pair.Key;
            }
        }
        return nullptr;
    }

    bool Contains(const KeyType& Key) const { return Index.find(Key) != Index.end(); }

    // Returns how many pairs were removed (0 or 1).
    int32 Remove(const KeyType& Key)
    {
        const auto Found = Index.find(Key);
        if (Found == Index.end())
        {
            return 0;
        }
        RemoveAtIndex(Found->second);
        return 1;
    }

    bool RemoveAndCopyValue(const KeyType& Key, ValueType& OutValue)
    {
        const auto Found = Index.find(Key);
        if (Found == Index.end())
        {
            return false;
        }
        OutValue = std::move(Pairs[Found->second].Value);
        RemoveAtIndex(Found->second);
        return true;
    }

    ValueType FindAndRemoveChecked(const KeyType& Key)
    {
        ValueType Value = std::move(FindChecked(Key));
        Remove(Key);
        return Value;
    }

    int32 Num() const { return Pairs.Num(); }
    bool IsEmpty() const { return Pairs.IsEmpty(); }

    void Empty(int32 ExpectedNumElements = 0)
    {
        Pairs.Empty(ExpectedNumElements);
        Index.clear();
        Index.reserve(static_cast<SIZE_T>(std::max(ExpectedNumElements, 0)));
    }

    void Reset()
    {
        Pairs.Reset();
        Index.clear();
    }

    void Reserve(int32 Number)
    {
        Pairs.Reserve(Number);
        Index.reserve(static_cast<SIZE_T>(std::max(Number, 0)));
    }

    void Append(const TMap& Other)
    {
        for (const ElementType& Pair : Other)
        {
            Add(Pair.Key, Pair.Value);
        }
    }

    int32 GetKeys(TArray<KeyType>& OutKeys) const
    {
        OutKeys.Reset();
        for (const ElementType& Pair : Pairs)
        {
            OutKeys.Add(Pair.Key);
        }
        return OutKeys.Num();
    }

    void GenerateKeyArray(TArray<KeyType>& OutKeys) const { GetKeys(OutKeys); }

    void GenerateValueArray(TArray<ValueType>& OutValues) const
    {
        OutValues.Reset();
        for (const ElementType& Pair : Pairs)
        {
            OutValues.Add(Pair.Value);
        }
    }

    template <typename PredicateType>
    void KeySort(PredicateType&& Predicate)
    {
        Pairs.StableSort([&Predicate](const ElementType& A, const ElementType& B) { return Predicate(A.Key, B.Key); });
        Reindex(0);
    }

    template <typename PredicateType>
    void ValueSort(PredicateType&& Predicate)
    {
        Pairs.StableSort([&Predicate](const ElementType& A, const ElementType& B)
                         { return Predicate(A.Value, B.Value); });
        Reindex(0);
    }

    // The same keys with equal values, in any order.
    bool OrderIndependentCompareEqual(const TMap& Other) const
    {
        if (Num() != Other.Num())
        {
            return false;
        }
        for (const ElementType& Pair : Pairs)
        {
            const ValueType* OtherValue = Other.Find(Pair.Key);
            if (OtherValue == nullptr || !(*OtherValue == Pair.Value))
            {
                return false;
            }
        }
        return true;
    }

    // Changing a key through iteration is not allowed: the map would no longer find it.
    ElementType* begin() { return Pairs.begin(); }
    ElementType* end() { return Pairs.end(); }
    const ElementType* begin() const { return Pairs.begin(); }
    const ElementType* end() const { return Pairs.end(); }

    template <bool bConst>
    class TBaseIterator
    {
        using MapType = std::conditional_t<bConst, const TMap, TMap>;

    public:
        explicit TBaseIterator(MapType& InMap) : Map(&InMap) {}

        explicit operator bool() const { return Position < Map->Num(); }
        TBaseIterator& operator++()
        {
            if (!bRemovedCurrent)
            {
                ++Position;
            }
            bRemovedCurrent = false;
            return *this;
        }

        const KeyType& Key() const { return Map->Pairs[Position].Key; }
        auto& Value() const { return Map->Pairs[Position].Value; }
        auto& operator*() const { return Map->Pairs[Position]; }
        auto* operator->() const { return &Map->Pairs[Position]; }

        // The iterator then stands before the next pair; ++ moves onto it.
        void RemoveCurrent() requires(!bConst)
        {
            Map->RemoveAtIndex(Position);
            bRemovedCurrent = true;
        }

    private:
        MapType* Map;
        int32 Position = 0;
        bool bRemovedCurrent = false;
    };

    using TIterator = TBaseIterator<false>;
    using TConstIterator = TBaseIterator<true>;

    TIterator CreateIterator() { return TIterator(*this); }
    TConstIterator CreateConstIterator() const { return TConstIterator(*this); }

private:
    TArray<ElementType> Pairs;
    std::unordered_map<KeyType, int32, TDefaultHasher<KeyType>> Index;

    void RemoveAtIndex(int32 Position)
    {
        Index.erase(Pairs[Position].Key);
        Pairs.RemoveAt(Position);
        Reindex(Position);
    }

    void Reindex(int32 From)
    {
        for (int32 Position = From; Position < Pairs.Num(); ++Position)
        {
            Index[Pairs[Position].Key] = Position;
        }
    }
};
