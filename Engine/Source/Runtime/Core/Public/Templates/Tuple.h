// A key and a value, as the engine's maps hand them out.
#pragma once

#include "Templates/TypeHash.h"

#include <utility>

// Holds a key and a value as plain public members, compared key first and then value; MakeTuple
// deduces both types.
template <typename KeyType, typename ValueType>
struct TPair
{
    KeyType Key;
    ValueType Value;

    TPair() = default;
    template <typename K, typename V>
    TPair(K&& InKey, V&& InValue) : Key(std::forward<K>(InKey)), Value(std::forward<V>(InValue))
    {
    }

    friend bool operator==(const TPair& A, const TPair& B) = default;
};

// Decaying the types makes the pair store values rather than references to the arguments.
template <typename KeyType, typename ValueType>
TPair<std::decay_t<KeyType>, std::decay_t<ValueType>> MakeTuple(KeyType&& Key, ValueType&& Value)
{
    return {std::forward<KeyType>(Key), std::forward<ValueType>(Value)};
}
