// The engine's growable array: contiguous elements, int32 indexes, random-access raw-pointer iteration.
#pragma once

#include "HAL/Platform.h"
#include "Misc/AssertionMacros.h"
#include "Templates/TypeHash.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

enum
{
    INDEX_NONE = -1
};

// Tag for constructors that leave memory uninitialised or zeroed, as the engine spells it.
enum EForceInit
{
    ForceInit,
    ForceInitToZero
};

enum ENoInit
{
    NoInit
};

namespace KvArrayDetail
{
[[noreturn]] void IndexOutOfBounds(int32 Index, int32 Num);
[[noreturn]] void SizeOverflow(int64 Requested);
[[noreturn]] void NegativeCount(int64 Count);
} // namespace KvArrayDetail

template <typename T>
class TArray
{
public:
    using ElementType = T;
    using SizeType = int32;
    using iterator = T*;
    using const_iterator = const T*;
    using value_type = T;

    TArray() = default;

    TArray(std::initializer_list<T> Init) { Append(Init.begin(), static_cast<int32>(Init.size())); }

    TArray(const T* Ptr, int32 Count) { Append(Ptr, Count); }

    TArray(const TArray& Other) { Append(Other.GetData(), Other.Num()); }

    TArray(TArray&& Other) noexcept
        : Data(std::exchange(Other.Data, nullptr)), ArrayNum(std::exchange(Other.ArrayNum, 0)),
          ArrayMax(std::exchange(Other.ArrayMax, 0))
    {
    }

    ~TArray()
    {
        DestroyRange(0, ArrayNum);
        Deallocate(Data);
    }

    TArray& operator=(const TArray& Other)
    {
        if (this != &Other)
        {
            TArray Copy(Other);
            Swap(Copy);
        }
        return *this;
    }

    TArray& operator=(TArray&& Other) noexcept
    {
        if (this != &Other)
        {
            TArray Moved(std::move(Other));
            Swap(Moved);
        }
        return *this;
    }

    TArray& operator=(std::initializer_list<T> Init)
    {
        TArray Copy(Init);
        Swap(Copy);
        return *this;
    }

    void Swap(TArray& Other) noexcept
    {
        std::swap(Data, Other.Data);
        std::swap(ArrayNum, Other.ArrayNum);
        std::swap(ArrayMax, Other.ArrayMax);
    }

    int32 Num() const { return ArrayNum; }
    int32 Max() const { return ArrayMax; }
    int32 GetSlack() const { return ArrayMax - ArrayNum; }
    bool IsEmpty() const { return ArrayNum == 0; }
    bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < ArrayNum; }
    SIZE_T GetAllocatedSize() const { return static_cast<SIZE_T>(ArrayMax) * sizeof(T); }
    static constexpr SIZE_T GetTypeSize() { return sizeof(T); }

    T* GetData() { return Data; }
    const T* GetData() const { return Data; }

    T& operator[](int32 Index)
    {
        RangeCheck(Index);
        return Data[Index];
    }

    const T& operator[](int32 Index) const
    {
        RangeCheck(Index);
        return Data[Index];
    }

    T& Last(int32 IndexFromTheEnd = 0) { return (*this)[ArrayNum - IndexFromTheEnd - 1]; }
    const T& Last(int32 IndexFromTheEnd = 0) const { return (*this)[ArrayNum - IndexFromTheEnd - 1]; }
    T& Top() { return Last(); }
    const T& Top() const { return Last(); }

    // Removes the last element and returns it by value.
    T Pop(bool bAllowShrinking = true)
    {
        RangeCheck(0);
        T Result(std::move(Data[ArrayNum - 1]));
        RemoveAt(ArrayNum - 1, 1, bAllowShrinking);
        return Result;
    }

    void Push(const T& Item) { Add(Item); }
    void Push(T&& Item) { Add(std::move(Item)); }

    // The argument may be an element of this array: it is constructed into place before the old storage goes.
    template <typename... ArgTypes>
    int32 Emplace(ArgTypes&&... Args)
    {
        const int32 Index = ArrayNum;
        if (ArrayNum == ArrayMax)
        {
            const int32 NewMax = GrowCapacity(ArrayNum + 1);
            T* NewData = Allocate(NewMax);
            ::new (static_cast<void*>(NewData + Index)) T(std::forward<ArgTypes>(Args)...);
            RelocateTo(NewData);
            ArrayMax = NewMax;
        }
        else
        {
            ::new (static_cast<void*>(Data + Index)) T(std::forward<ArgTypes>(Args)...);
        }
        ++ArrayNum;
        return Index;
    }

    template <typename... ArgTypes>
    T& Emplace_GetRef(ArgTypes&&... Args)
    {
        // The index is taken first: the call may move the storage that Data points at.
        const int32 Index = Emplace(std::forward<ArgTypes>(Args)...);
        return Data[Index];
    }

    int32 Add(const T& Item) { return Emplace(Item); }
    int32 Add(T&& Item) { return Emplace(std::move(Item)); }
    T& Add_GetRef(const T& Item) { return Emplace_GetRef(Item); }
    T& Add_GetRef(T&& Item) { return Emplace_GetRef(std::move(Item)); }

    // Returns the index of the equal element already present, or of the one added.
    int32 AddUnique(const T& Item)
    {
        const int32 Existing = Find(Item);
        return Existing != INDEX_NONE ? Existing : Add(Item);
    }

    int32 AddUnique(T&& Item)
    {
        const int32 Existing = Find(Item);
        return Existing != INDEX_NONE ? Existing : Add(std::move(Item));
    }

    // Returns the index of the first new element.
    int32 AddDefaulted(int32 Count = 1)
    {
        const int32 Index = ArrayNum;
        AddValueInitialized(Count);
        return Index;
    }

    T& AddDefaulted_GetRef()
    {
        const int32 Index = AddDefaulted(1);
        return Data[Index];
    }

    // The new elements are value-initialised, which zeroes every scalar member.
    int32 AddZeroed(int32 Count = 1)
    {
        const int32 Index = ArrayNum;
        AddValueInitialized(Count);
        return Index;
    }

    T& AddZeroed_GetRef()
    {
        const int32 Index = AddZeroed(1);
        return Data[Index];
    }

    int32 AddUninitialized(int32 Count = 1) requires std::is_trivially_default_constructible_v<T>
    {
        const int32 Index = ArrayNum;
        ReserveForAdd(Count);
        ArrayNum += Count;
        return Index;
    }

    int32 Insert(const T& Item, int32 Index)
    {
        T Copy(Item);
        return Insert(std::move(Copy), Index);
    }

    int32 Insert(T&& Item, int32 Index)
    {
        InsertCheck(Index);
        T Moved(std::move(Item));
        Emplace(std::move(Moved));
        std::rotate(Data + Index, Data + ArrayNum - 1, Data + ArrayNum);
        return Index;
    }

    int32 Insert(const TArray& Items, int32 Index)
    {
        InsertCheck(Index);
        TArray Copy(Items);
        const int32 OldNum = ArrayNum;
        Append(std::move(Copy));
        std::rotate(Data + Index, Data + OldNum, Data + ArrayNum);
        return Index;
    }

    int32 Insert(std::initializer_list<T> Items, int32 Index) { return Insert(TArray(Items), Index); }

    int32 InsertDefaulted(int32 Index, int32 Count = 1)
    {
        InsertCheck(Index);
        const int32 OldNum = ArrayNum;
        AddValueInitialized(Count);
        std::rotate(Data + Index, Data + OldNum, Data + ArrayNum);
        return Index;
    }

    int32 InsertZeroed(int32 Index, int32 Count = 1) { return InsertDefaulted(Index, Count); }

    void Append(const T* Ptr, int32 Count)
    {
        if (Count < 0) [[unlikely]]
        {
            KvArrayDetail::NegativeCount(Count);
        }
        if (Count == 0)
        {
            return;
        }
        if (ArrayNum + static_cast<int64>(Count) > ArrayMax)
        {
            // The source may lie inside this array, so copy before the old storage is released.
            const int32 NewMax = GrowCapacity(ArrayNum + static_cast<int64>(Count));
            T* NewData = Allocate(NewMax);
            std::uninitialized_copy(Ptr, Ptr + Count, NewData + ArrayNum);
            RelocateTo(NewData);
            ArrayMax = NewMax;
        }
        else
        {
            std::uninitialized_copy(Ptr, Ptr + Count, Data + ArrayNum);
        }
        ArrayNum += Count;
    }

    void Append(const TArray& Other) { Append(Other.GetData(), Other.Num()); }

    void Append(TArray&& Other)
    {
        if (this == &Other)
        {
            TArray Copy(Other);
            Append(std::move(Copy));
            return;
        }
        if (ArrayNum == 0)
        {
            *this = std::move(Other);
            return;
        }
        ReserveForAdd(Other.ArrayNum);
        std::uninitialized_move(Other.Data, Other.Data + Other.ArrayNum, Data + ArrayNum);
        ArrayNum += Other.ArrayNum;
        Other.Empty();
    }

    void Append(std::initializer_list<T> Items) { Append(Items.begin(), static_cast<int32>(Items.size())); }

    TArray& operator+=(const TArray& Other)
    {
        Append(Other);
        return *this;
    }

    TArray& operator+=(TArray&& Other)
    {
        Append(std::move(Other));
        return *this;
    }

    TArray& operator+=(std::initializer_list<T> Items)
    {
        Append(Items);
        return *this;
    }

    void RemoveAt(int32 Index, int32 Count = 1, bool bAllowShrinking = true)
    {
        if (Count <= 0)
        {
            return;
        }
        if (Index < 0 || Count > ArrayNum - Index)
        {
            KvArrayDetail::IndexOutOfBounds(Index < 0 ? Index : Index + Count - 1, ArrayNum);
        }
        std::move(Data + Index + Count, Data + ArrayNum, Data + Index);
        DestroyRange(ArrayNum - Count, ArrayNum);
        ArrayNum -= Count;
        if (bAllowShrinking)
        {
            ShrinkIfSparse();
        }
    }

    // Fills the hole with the last element: cheaper, but changes the order.
    void RemoveAtSwap(int32 Index, int32 Count = 1, bool bAllowShrinking = true)
    {
        if (Count <= 0)
        {
            return;
        }
        if (Index < 0 || Count > ArrayNum - Index)
        {
            KvArrayDetail::IndexOutOfBounds(Index < 0 ? Index : Index + Count - 1, ArrayNum);
        }
        const int32 TailStart = std::max(Index + Count, ArrayNum - Count);
        std::move(Data + TailStart, Data + ArrayNum, Data + Index);
        DestroyRange(ArrayNum - Count, ArrayNum);
        ArrayNum -= Count;
        if (bAllowShrinking)
        {
            ShrinkIfSparse();
        }
    }

    // Removes every element that satisfies the predicate, keeping the order of the rest; returns how many went.
    template <typename PredicateType>
    int32 RemoveAll(PredicateType&& Predicate)
    {
        T* NewEnd = std::remove_if(Data, Data + ArrayNum, [&Predicate](const T& Item) { return Predicate(Item); });
        const int32 Removed = static_cast<int32>((Data + ArrayNum) - NewEnd);
        DestroyRange(ArrayNum - Removed, ArrayNum);
        ArrayNum -= Removed;
        return Removed;
    }

    template <typename PredicateType>
    int32 RemoveAllSwap(PredicateType&& Predicate, bool bAllowShrinking = true)
    {
        const int32 Removed = RemoveAll(std::forward<PredicateType>(Predicate));
        if (bAllowShrinking)
        {
            ShrinkIfSparse();
        }
        return Removed;
    }

    // Removes every element equal to Item; returns how many went.
    template <typename KeyType>
    int32 Remove(const KeyType& Item)
    {
        // Item may be an element of this array, which moving elements would overwrite.
        const T Key(Item);
        return RemoveAll([&Key](const T& Element) { return Element == Key; });
    }

    template <typename KeyType>
    int32 RemoveSingle(const KeyType& Item)
    {
        const int32 Index = Find(Item);
        if (Index == INDEX_NONE)
        {
            return 0;
        }
        RemoveAt(Index, 1, false);
        return 1;
    }

    template <typename KeyType>
    int32 RemoveSwap(const KeyType& Item)
    {
        return Remove(Item);
    }

    template <typename KeyType>
    int32 RemoveSingleSwap(const KeyType& Item)
    {
        const int32 Index = Find(Item);
        if (Index == INDEX_NONE)
        {
            return 0;
        }
        RemoveAtSwap(Index, 1, false);
        return 1;
    }

    template <typename KeyType>
    int32 Find(const KeyType& Item) const
    {
        for (int32 Index = 0; Index < ArrayNum; ++Index)
        {
            if (Data[Index] == Item)
            {
                return Index;
            }
        }
        return INDEX_NONE;
    }

    bool Find(const T& Item, int32& OutIndex) const
    {
        OutIndex = Find(Item);
        return OutIndex != INDEX_NONE;
    }

    template <typename KeyType>
    int32 FindLast(const KeyType& Item) const
    {
        for (int32 Index = ArrayNum - 1; Index >= 0; --Index)
        {
            if (Data[Index] == Item)
            {
                return Index;
            }
        }
        return INDEX_NONE;
    }

    template <typename KeyType>
    int32 IndexOfByKey(const KeyType& Key) const
    {
        return Find(Key);
    }

    template <typename PredicateType>
    int32 IndexOfByPredicate(PredicateType&& Predicate) const
    {
        for (int32 Index = 0; Index < ArrayNum; ++Index)
        {
            if (Predicate(Data[Index]))
            {
                return Index;
            }
        }
        return INDEX_NONE;
    }

    template <typename PredicateType>
    int32 FindLastByPredicate(PredicateType&& Predicate) const
    {
        for (int32 Index = ArrayNum - 1; Index >= 0; --Index)
        {
            if (Predicate(Data[Index]))
            {
                return Index;
            }
        }
        return INDEX_NONE;
    }

    template <typename KeyType>
    T* FindByKey(const KeyType& Key)
    {
        const int32 Index = Find(Key);
        return Index == INDEX_NONE ? nullptr : Data + Index;
    }

    template <typename KeyType>
    const T* FindByKey(const KeyType& Key) const
    {
        const int32 Index = Find(Key);
        return Index == INDEX_NONE ? nullptr : Data + Index;
    }

    template <typename PredicateType>
    T* FindByPredicate(PredicateType&& Predicate)
    {
        const int32 Index = IndexOfByPredicate(std::forward<PredicateType>(Predicate));
        return Index == INDEX_NONE ? nullptr : Data + Index;
    }

    template <typename PredicateType>
    const T* FindByPredicate(PredicateType&& Predicate) const
    {
        const int32 Index = IndexOfByPredicate(std::forward<PredicateType>(Predicate));
        return Index == INDEX_NONE ? nullptr : Data + Index;
    }

    template <typename KeyType>
    bool Contains(const KeyType& Item) const
    {
        return Find(Item) != INDEX_NONE;
    }

    template <typename PredicateType>
    bool ContainsByPredicate(PredicateType&& Predicate) const
    {
        return IndexOfByPredicate(std::forward<PredicateType>(Predicate)) != INDEX_NONE;
    }

    template <typename PredicateType>
    TArray FilterByPredicate(PredicateType&& Predicate) const
    {
        TArray Result;
        for (const T& Item : *this)
        {
            if (Predicate(Item))
            {
                Result.Add(Item);
            }
        }
        return Result;
    }

    // Destroys the elements; keeps room for Slack of them.
    void Empty(int32 Slack = 0)
    {
        DestroyRange(0, ArrayNum);
        ArrayNum = 0;
        if (ArrayMax != Slack)
        {
            Deallocate(Data);
            Data = Slack > 0 ? Allocate(Slack) : nullptr;
            ArrayMax = Slack > 0 ? Slack : 0;
        }
    }

    // Destroys the elements but keeps the storage, growing it to NewSize if needed.
    void Reset(int32 NewSize = 0)
    {
        DestroyRange(0, ArrayNum);
        ArrayNum = 0;
        if (NewSize > ArrayMax)
        {
            Reserve(NewSize);
        }
    }

    void Reserve(int32 Number)
    {
        if (Number > ArrayMax)
        {
            Reallocate(Number);
        }
    }

    void Shrink()
    {
        if (ArrayMax != ArrayNum)
        {
            Reallocate(ArrayNum);
        }
    }

    // New elements are value-initialised.
    void SetNum(int32 NewNum, bool bAllowShrinking = true)
    {
        if (NewNum < 0) [[unlikely]]
        {
            KvArrayDetail::NegativeCount(NewNum);
        }
        if (NewNum > ArrayNum)
        {
            AddValueInitialized(NewNum - ArrayNum);
        }
        else if (NewNum < ArrayNum)
        {
            RemoveAt(NewNum, ArrayNum - NewNum, bAllowShrinking);
        }
    }

    void SetNumZeroed(int32 NewNum, bool bAllowShrinking = true) { SetNum(NewNum, bAllowShrinking); }

    void SetNumUninitialized(int32 NewNum,
                             bool bAllowShrinking = true) requires std::is_trivially_default_constructible_v<T>
    {
        if (NewNum > ArrayNum)
        {
            AddUninitialized(NewNum - ArrayNum);
        }
        else
        {
            SetNum(NewNum, bAllowShrinking);
        }
    }

    // Replaces the contents with Count copies of Element.
    void Init(const T& Element, int32 Count)
    {
        const T Copy(Element);
        Empty(Count);
        for (int32 Index = 0; Index < Count; ++Index)
        {
            Add(Copy);
        }
    }

    void Sort() { std::sort(begin(), end()); }

    template <typename PredicateType>
    void Sort(PredicateType&& Predicate)
    {
        std::sort(begin(), end(), [&Predicate](const T& A, const T& B) { return Predicate(A, B); });
    }

    void StableSort() { std::stable_sort(begin(), end()); }

    template <typename PredicateType>
    void StableSort(PredicateType&& Predicate)
    {
        std::stable_sort(begin(), end(), [&Predicate](const T& A, const T& B) { return Predicate(A, B); });
    }

    void SwapMemory(int32 A, int32 B)
    {
        RangeCheck(A);
        RangeCheck(B);
        std::swap(Data[A], Data[B]);
    }

    T* begin() { return Data; }
    T* end() { return Data + ArrayNum; }
    const T* begin() const { return Data; }
    const T* end() const { return Data + ArrayNum; }

    friend bool operator==(const TArray& A, const TArray& B)
    {
        return A.ArrayNum == B.ArrayNum && std::equal(A.begin(), A.end(), B.begin());
    }

private:
    T* Data = nullptr;
    int32 ArrayNum = 0;
    int32 ArrayMax = 0;

    void RangeCheck(int32 Index) const
    {
        if (Index < 0 || Index >= ArrayNum) [[unlikely]]
        {
            KvArrayDetail::IndexOutOfBounds(Index, ArrayNum);
        }
    }

    void InsertCheck(int32 Index) const
    {
        if (Index < 0 || Index > ArrayNum) [[unlikely]]
        {
            KvArrayDetail::IndexOutOfBounds(Index, ArrayNum);
        }
    }

    static T* Allocate(int32 Count)
    {
        if constexpr (alignof(T) > __STDCPP_DEFAULT_NEW_ALIGNMENT__)
        {
            return static_cast<T*>(
                ::operator new(sizeof(T) * static_cast<SIZE_T>(Count), std::align_val_t(alignof(T))));
        }
        else
        {
            return static_cast<T*>(::operator new(sizeof(T) * static_cast<SIZE_T>(Count)));
        }
    }

    static void Deallocate(T* Ptr)
    {
        if (Ptr == nullptr)
        {
            return;
        }
        if constexpr (alignof(T) > __STDCPP_DEFAULT_NEW_ALIGNMENT__)
        {
            ::operator delete(Ptr, std::align_val_t(alignof(T)));
        }
        else
        {
            ::operator delete(Ptr);
        }
    }

    static int32 GrowCapacity(int64 Required)
    {
        constexpr int64 Limit = std::numeric_limits<int32>::max();
        if (Required > Limit) [[unlikely]]
        {
            KvArrayDetail::SizeOverflow(Required);
        }
        const int64 Grown = std::max<int64>(Required, std::max<int64>(4, Required + Required / 2));
        return static_cast<int32>(std::min(Grown, Limit));
    }

    void DestroyRange(int32 From, int32 To)
    {
        if constexpr (!std::is_trivially_destructible_v<T>)
        {
            std::destroy(Data + From, Data + To);
        }
    }

    // Moves the live elements into NewData and releases the old storage.
    void RelocateTo(T* NewData)
    {
        if (Data != nullptr)
        {
            std::uninitialized_move(Data, Data + ArrayNum, NewData);
            DestroyRange(0, ArrayNum);
            Deallocate(Data);
        }
        Data = NewData;
    }

    void Reallocate(int32 NewMax)
    {
        T* NewData = NewMax > 0 ? Allocate(NewMax) : nullptr;
        if (NewData == nullptr)
        {
            Deallocate(Data);
            Data = nullptr;
        }
        else
        {
            RelocateTo(NewData);
        }
        ArrayMax = NewMax;
    }

    void ReserveForAdd(int32 Count)
    {
        if (Count < 0) [[unlikely]]
        {
            KvArrayDetail::NegativeCount(Count);
        }
        if (ArrayNum + static_cast<int64>(Count) > ArrayMax)
        {
            Reallocate(GrowCapacity(ArrayNum + static_cast<int64>(Count)));
        }
    }

    void AddValueInitialized(int32 Count)
    {
        ReserveForAdd(Count);
        for (int32 Index = 0; Index < Count; ++Index)
        {
            ::new (static_cast<void*>(Data + ArrayNum)) T();
            ++ArrayNum;
        }
    }

    void ShrinkIfSparse()
    {
        // Only give memory back when most of it is unused, so add/remove cycles do not reallocate.
        if (ArrayMax > 16 && ArrayNum < ArrayMax / 4)
        {
            Reallocate(ArrayNum);
        }
    }
};

template <typename T>
uint32 GetTypeHash(const TArray<T>& Array)
{
    uint32 Hash = 0;
    for (const T& Item : Array)
    {
        Hash = HashCombine(Hash, GetTypeHash(Item));
    }
    return Hash;
}

template <typename T>
struct TIsTArray
{
    static constexpr bool Value = false;
};

template <typename T>
struct TIsTArray<TArray<T>>
{
    static constexpr bool Value = true;
};
