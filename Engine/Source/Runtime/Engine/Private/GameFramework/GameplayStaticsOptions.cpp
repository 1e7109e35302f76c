// URL options of UGameplayStatics: "?Key=Value" pairs as a map's URL or a login carries them.
#include "Kismet/GameplayStatics.h"

#include "Misc/Parse.h"

namespace
{

// Calls Visit(Key, Value) for each option in order until it returns true. Only text after a '?' is an
// option, so a URL's map part ("Arena?Name=Ann") is passed over; empty options ("??") are skipped.
template <typename VisitorType>
void ForEachOption(const FString& Options, VisitorType&& Visit)
{
    const int32 Length = Options.Len();
    int32 Index = 0;
    while (Index < Length && Options[Index] != TEXT('?'))
    {
        ++Index;
    }
    while (Index < Length)
    {
        const int32 Start = Index + 1;
        int32 End = Start;
        while (End < Length && Options[End] != TEXT('?'))
        {
            ++End;
        }
        if (End > Start)
        {
            const FString Pair = Options.Mid(Start, End - Start);
            int32 Equals = INDEX_NONE;
            FString Key = Pair;
            FString Value;
            if (Pair.FindChar(TEXT('='), Equals))
            {
                Key = Pair.Left(Equals);
                Value = Pair.Mid(Equals + 1);
            }
            if (Visit(Key, Value))
            {
                return;
            }
        }
        Index = End;
    }
}

} // namespace

FString UGameplayStatics::ParseOption(FString Options, const FString& Key)
{
    FString Result;
    ForEachOption(Options,
                  [&Key, &Result](const FString& PairKey, const FString& PairValue)
                  {
                      if (!PairKey.Equals(Key, ESearchCase::IgnoreCase))
                      {
                          return false;
                      }
                      Result = PairValue;
                      return true;
                  });
    return Result;
}

bool UGameplayStatics::HasOption(FString Options, const FString& InKey)
{
    bool bFound = false;
    ForEachOption(Options,
                  [&InKey, &bFound](const FString& PairKey, const FString&)
                  {
                      bFound = PairKey.Equals(InKey, ESearchCase::IgnoreCase);
                      return bFound;
                  });
    return bFound;
}

int32 UGameplayStatics::GetIntOption(const FString& Options, const FString& Key, int32 DefaultValue)
{
    if (!HasOption(Options, Key))
    {
        return DefaultValue;
    }
    int32 Value = DefaultValue;
    return FParse::Number(*ParseOption(Options, Key), Value) ? Value : DefaultValue;
}
