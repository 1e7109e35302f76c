#include "Misc/Utf8Conversion.h"

#include "Containers/StringConv.h"

namespace UE::Core::Private
{
bool ToUtf8Strict(std::u16string_view Text, std::string& Out)
{
    for (size_t Index = 0; Index < Text.size(); ++Index)
    {
        const char16_t Unit = Text[Index];
        const bool bHigh = Unit >= 0xD800 && Unit <= 0xDBFF;
        const bool bLow = Unit >= 0xDC00 && Unit <= 0xDFFF;
        if (bHigh && Index + 1 < Text.size() && Text[Index + 1] >= 0xDC00 && Text[Index + 1] <= 0xDFFF)
        {
            ++Index;
            continue;
        }
        // The general encoder writes these as "?", which would name a different file.
        if (Unit == 0 || bHigh || bLow || Unit == 0xFFFE || Unit == 0xFFFF)
        {
            return false;
        }
    }
    Out = FUtf8Conv::Encode(Text);
    return true;
}
} // namespace UE::Core::Private
