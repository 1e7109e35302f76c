/*
 * Assigns the property directly, without calling the parent's SetPlayerName.
 */
#include "KVPlayerStateBase.h"

void AKVPlayerStateBase::SetPlayerName(const FString& Name)
{
    PlayerName = Name;
}
