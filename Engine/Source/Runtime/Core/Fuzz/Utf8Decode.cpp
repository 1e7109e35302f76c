// Round-trips arbitrary bytes through the UTF-8 decoder and encoder: decoding must never read past the
// input, and whatever it yields must encode again.
#include "Containers/StringConv.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8* Data, size_t Size)
{
    const std::u16string Text = FUtf8Conv::Decode(std::string_view(reinterpret_cast<const char*>(Data), Size));
    const std::string Bytes = FUtf8Conv::Encode(Text);
    (void)FUtf8Conv::Decode(Bytes);
    return 0;
}
