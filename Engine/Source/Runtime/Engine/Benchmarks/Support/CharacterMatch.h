// A loopback match for the benchmarks: a dedicated server and its clients, a floor in every world, and one
// character per client that the client's player controls and the other machines follow through replicated
// movement, as the game's characters do.
#pragma once

#include "Net/NetTestHarness.h"

#include <string>
#include <vector>

class ACharacter;
class UNetConnection;

namespace BenchmarkMatch
{
struct FPlayerCharacter
{
    UNetConnection* ServerConnection = nullptr;
    ACharacter* ServerCharacter = nullptr;
    // The owning client's copy, which takes the player's input.
    ACharacter* ClientCharacter = nullptr;
};

// Settings for a server that admits up to 64 players (the default session admits 16).
FNetTestHarnessSettings HarnessSettings();

// Starts the match on Map with NumClients clients, then spawns and possesses each client's character and steps
// until every client has its own. False, with the reason, when any of it fails.
bool Start(FNetTestHarness& Harness, const FString& Map, int32 NumClients, float DeltaSeconds,
           std::vector<FPlayerCharacter>& OutCharacters, std::string& OutError);

// Forward all the time, strafing one way then the other every second, so every move changes something.
void AddMovementInput(std::vector<FPlayerCharacter>& Characters, int32 Frame, int32 TickRate);

void TickWorld(FNetTestInstance& Instance, float DeltaSeconds);

// The value at Fraction (0.5 the median, 0.99 the 99th percentile) of the measurements.
double Percentile(std::vector<double> Values, double Fraction);
} // namespace BenchmarkMatch
