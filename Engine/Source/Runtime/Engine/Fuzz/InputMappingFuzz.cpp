// Feeds arbitrary bytes to the readers of player text that comes from outside: input mappings from the
// configuration and the places a cheat command or a URL option moves a player to.
#include "Containers/StringConv.h"
#include "GameFramework/CheatManager.h"
#include "GameFramework/PlayerInput.h"
#include "Logging/LogMacros.h"
#include "Player/PlayerLog.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8* Data, size_t Size)
{
    UE_SET_LOG_VERBOSITY(LogPlayerInput, Error);
    const std::u16string Decoded = FUtf8Conv::Decode(std::string_view(reinterpret_cast<const char*>(Data), Size));
    const FString Text(Decoded.c_str());

    FString Error;
    FInputActionKeyMapping Action;
    UPlayerInput::ParseActionMapping(Text, Action, Error);
    FInputAxisKeyMapping Axis;
    UPlayerInput::ParseAxisMapping(Text, Axis, Error);
    FVector Location;
    UCheatManager::ParseVectorText(Text, Location);
    FRotator Rotation;
    UCheatManager::ParseRotatorText(Text, Rotation);
    return 0;
}
