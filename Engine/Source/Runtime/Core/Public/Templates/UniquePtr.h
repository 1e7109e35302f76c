// Single-owner pointer with the engine's member names; destroying it destroys the pointee.
#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>

// Wraps std::unique_ptr, which does the actual deleting, so that ownership moves but is never
// copied. A moved-from pointer is left null. Release gives ownership up without destroying
// anything, whereas Reset and assignment destroy the previous pointee.
template <typename T>
class TUniquePtr
{
public:
    TUniquePtr() = default;
    TUniquePtr(std::nullptr_t) {}
    explicit TUniquePtr(T* InPtr) : Ptr(InPtr) {}
    TUniquePtr(TUniquePtr&&) noexcept = default;
    TUniquePtr& operator=(TUniquePtr&&) noexcept = default;
    TUniquePtr(const TUniquePtr&) = delete;
    TUniquePtr& operator=(const TUniquePtr&) = delete;

    // Takes over from a pointer to a convertible type, such as a derived class. The object is
    // later deleted through T*, so T then needs a virtual destructor.
    template <typename U>
    requires std::is_convertible_v<U*, T*> TUniquePtr(TUniquePtr<U>&& Other) : Ptr(Other.Release()) {}

    template <typename U>
    requires std::is_convertible_v<U*, T*> TUniquePtr& operator=(TUniquePtr<U>&& Other)
    {
        Ptr.reset(Other.Release());
        return *this;
    }

    TUniquePtr& operator=(std::nullptr_t)
    {
        Ptr.reset();
        return *this;
    }

    T* Get() const { return Ptr.get(); }
    bool IsValid() const { return Ptr != nullptr; }
    explicit operator bool() const { return Ptr != nullptr; }
    T* operator->() const { return Ptr.get(); }
    T& operator*() const { return *Ptr; }

    // The caller takes ownership of the returned pointer.
    [[nodiscard]] T* Release() { return Ptr.release(); }
    // NewPtr must not be the pointer already held, because the old pointee is deleted after the
    // swap.
    void Reset(T* NewPtr = nullptr) { Ptr.reset(NewPtr); }

    friend bool operator==(const TUniquePtr& A, std::nullptr_t) { return A.Ptr == nullptr; }
    template <typename U>
    friend bool operator==(const TUniquePtr& A, const TUniquePtr<U>& B)
    {
        return A.Get() == B.Get();
    }

private:
    std::unique_ptr<T> Ptr;
};

// Array form, which destroys its elements with delete[] and offers indexing in place of -> and *.
// The length is not stored, so the caller must remember it and keep the index in range.
template <typename T>
class TUniquePtr<T[]>
{
public:
    TUniquePtr() = default;
    TUniquePtr(std::nullptr_t) {}
    explicit TUniquePtr(T* InPtr) : Ptr(InPtr) {}
    TUniquePtr(TUniquePtr&&) noexcept = default;
    TUniquePtr& operator=(TUniquePtr&&) noexcept = default;

    T* Get() const { return Ptr.get(); }
    bool IsValid() const { return Ptr != nullptr; }
    explicit operator bool() const { return Ptr != nullptr; }
    T& operator[](std::size_t Index) const { return Ptr[Index]; }
    [[nodiscard]] T* Release() { return Ptr.release(); }
    void Reset(T* NewPtr = nullptr) { Ptr.reset(NewPtr); }

    friend bool operator==(const TUniquePtr& A, std::nullptr_t) { return A.Ptr == nullptr; }

private:
    std::unique_ptr<T[]> Ptr;
};

template <typename T, typename... ArgTypes>
requires(!std::is_array_v<T>) TUniquePtr<T> MakeUnique(ArgTypes&&... Args)
{
    return TUniquePtr<T>(new T(std::forward<ArgTypes>(Args)...));
}

// Array form: the elements are value-initialised.
template <typename T>
requires std::is_unbounded_array_v<T> TUniquePtr<T> MakeUnique(std::size_t Count)
{
    // T is itself an array type here, so its extent is stripped to get the element type:
    // MakeUnique<int32[]>(4) allocates four int32, all zero.
    return TUniquePtr<T>(new std::remove_extent_t<T>[Count]());
}
