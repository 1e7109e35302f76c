// Owning, copyable callables, as the engine spells them.
#pragma once

#include <functional>

template <typename FuncType>
using TFunction = std::function<FuncType>;

// The engine's non-owning reference; owning here costs a copy but keeps every callable valid.
template <typename FuncType>
using TFunctionRef = std::function<FuncType>;
