// The UTF-8 form of paths handed to the operating system.
#pragma once

#include "HAL/Platform.h"

#include <string>
#include <string_view>

namespace UE::Core::Private
{
// Paths must round-trip exactly, so text with no exact UTF-8 form (an unpaired surrogate, U+FFFE,
// U+FFFF) or with a NUL is refused rather than patched into the name of some other file.
bool ToUtf8Strict(std::u16string_view Text, std::string& Out);

inline std::u16string_view ToView(const TCHAR* Text)
{
    return Text ? std::u16string_view(Text) : std::u16string_view();
}
} // namespace UE::Core::Private
