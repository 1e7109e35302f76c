// Feeds arbitrary bytes to the INI parser and the struct-value parser, as configuration and map files
// from outside would reach them.
#include "Containers/StringConv.h"
#include "Misc/ConfigCacheIni.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8* Data, size_t Size)
{
    const std::u16string Text = FUtf8Conv::Decode(std::string_view(reinterpret_cast<const char*>(Data), Size));
    const FString Source(Text.c_str());

    TArray<FConfigError> Errors;
    const TArray<FIniSection> Sections = FIniParser::Parse(Source, FString(TEXT("fuzz.ini")), Errors);
    for (const FIniSection& Section : Sections)
    {
        for (const FIniEntry& Entry : Section.Entries)
        {
            TArray<FStructTextField> Fields;
            FString Error;
            FStructTextParser::Parse(Entry.Value, Fields, Error);
        }
    }

    TArray<FStructTextField> Fields;
    TArray<FString> Elements;
    FString Error;
    FStructTextParser::Parse(Source, Fields, Error);
    FStructTextParser::ParseList(Source, Elements, Error);
    return 0;
}
