// A value that may be absent, with the engine's member names.
#pragma once

#include <optional>
#include <utility>

// Wraps std::optional so that a value and its presence travel together. GetValue, -> and * all go
// through the checked value(), which throws std::bad_optional_access when nothing is set, while
// Get and GetPtrOrNull also cope with the unset state. Two unset optionals compare equal.
template <typename T>
class TOptional
{
public:
    TOptional() = default;
    TOptional(std::nullopt_t) {}
    TOptional(const T& InValue) : Value(InValue) {}
    TOptional(T&& InValue) : Value(std::move(InValue)) {}

    bool IsSet() const { return Value.has_value(); }
    explicit operator bool() const { return Value.has_value(); }

    // Reading an unset optional is a programming error; std::optional reports it.
    T& GetValue() { return Value.value(); }
    const T& GetValue() const { return Value.value(); }
    // Returns a reference in both cases, so a temporary passed as DefaultValue must not be used
    // after the calling expression ends.
    const T& Get(const T& DefaultValue) const { return Value ? *Value : DefaultValue; }
    T* GetPtrOrNull() { return Value ? &*Value : nullptr; }
    const T* GetPtrOrNull() const { return Value ? &*Value : nullptr; }

    T* operator->() { return &Value.value(); }
    const T* operator->() const { return &Value.value(); }
    T& operator*() { return Value.value(); }
    const T& operator*() const { return Value.value(); }

    void Reset() { Value.reset(); }
    template <typename... ArgTypes>
    T& Emplace(ArgTypes&&... Args)
    {
        return Value.emplace(std::forward<ArgTypes>(Args)...);
    }

    friend bool operator==(const TOptional& A, const TOptional& B) { return A.Value == B.Value; }

private:
    std::optional<T> Value;
};
