// The platform's fixed-size integer and character types, and the TEXT literal.
#pragma once

#include <cstddef>
#include <cstdint>

using uint8 = std::uint8_t;
using uint16 = std::uint16_t;
using uint32 = std::uint32_t;
using uint64 = std::uint64_t;
using int8 = std::int8_t;
using int16 = std::int16_t;
using int32 = std::int32_t;
using int64 = std::int64_t;

using ANSICHAR = char;
using UTF8CHAR = char;
// Engine text is UTF-16 in memory on every platform.
using TCHAR = char16_t;
using UTF16CHAR = char16_t;
using UTF32CHAR = char32_t;

using SIZE_T = std::size_t;
using SSIZE_T = std::ptrdiff_t;
using PTRINT = std::intptr_t;
using UPTRINT = std::uintptr_t;

#define KV_TEXT_PASTE(x) u##x
#define TEXT(x) KV_TEXT_PASTE(x)

#define FORCEINLINE inline
#define FORCENOINLINE __attribute__((noinline))

#define PLATFORM_LINUX 1
#define PLATFORM_WINDOWS 0

// Shipping keeps no on-screen debug messages and empty client cheat bodies;
// the programs build as development unless told otherwise.
#ifndef UE_BUILD_SHIPPING
#define UE_BUILD_SHIPPING 0
#endif
