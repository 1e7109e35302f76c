/*
 * Sets up and drives the loopback match that the benchmarks measure. Start creates the harness,
 * gives each world its floor, spawns and possesses one character per client on the server, then
 * steps the match until each client has found its own copy. The entries it fills link a client's
 * connection, server character and client copy, and AddMovementInput relies on those copies being
 * there, so it may be called only after Start has succeeded. The caller owns the harness and does
 * the ticking, one world at a time, through TickWorld.
 */
#include "Support/CharacterMatch.h"

#include "Engine/BlockingVolume.h"
#include "Engine/NetConnection.h"
#include "GameFramework/Character.h"
#include "GameFramework/PlayerController.h"

#include <algorithm>

namespace BenchmarkMatch
{
namespace
{
// The box reaches 50 units up and down from a centre at z -50, which puts the floor's top at z 0.
// The server and the clients each need one, since a client moves its own character in its own
// world.
void AddFloor(UWorld* World)
{
    if (ABlockingVolume* const Floor =
            World ? World->SpawnActor<ABlockingVolume>(FVector(0.0f, 0.0f, -50.0f), FRotator::ZeroRotator) : nullptr)
    {
        Floor->SetBoxExtent(FVector(20000.0f, 20000.0f, 50.0f));
    }
}
} // namespace

FNetTestHarnessSettings HarnessSettings()
{
    FNetTestHarnessSettings Settings;
    Settings.GameModeClassPath = FString(TEXT("/Script/Engine.GameModeBase?MaxPlayers=64"));
    return Settings;
}

bool Start(FNetTestHarness& Harness, const FString& Map, int32 NumClients, float DeltaSeconds,
           std::vector<FPlayerCharacter>& OutCharacters, std::string& OutError)
{
    if (!Harness.Create(Map, NumClients))
    {
        OutError = Harness.LastError.ToUtf8();
        return false;
    }
    AddFloor(Harness.Server().GetWorld());
    OutCharacters.assign(static_cast<size_t>(NumClients), FPlayerCharacter());
    for (int32 Index = 0; Index < NumClients; ++Index)
    {
        AddFloor(Harness.Client(Index).GetWorld());
        FPlayerCharacter& Entry = OutCharacters[static_cast<size_t>(Index)];
        Entry.ServerConnection = Harness.ServerConnectionOf(Index);
        APlayerController* const Controller =
            Entry.ServerConnection ? Entry.ServerConnection->PlayerController : nullptr;
        if (!Controller)
        {
            OutError = "a client has no controller on the server";
            return false;
        }
        FActorSpawnParameters Params;
        // The controller, and through it the client's connection, owns the character from the
        // moment it spawns.
        Params.Owner = Controller;
        // Spread out so the characters do not stand in each other.
        const FVector Start(static_cast<float>(Index % 8) * 400.0f, static_cast<float>(Index / 8) * 400.0f, 89.0f);
        Entry.ServerCharacter = Harness.Server().GetWorld()->SpawnActor<ACharacter>(ACharacter::StaticClass(), Start,
                                                                                    FRotator::ZeroRotator, Params);
        if (!Entry.ServerCharacter)
        {
            OutError = "could not spawn a character";
            return false;
        }
        Entry.ServerCharacter->SetReplicateMovement(true);
        Controller->Possess(Entry.ServerCharacter);
    }
    const bool bArrived = Harness.WaitUntil(
        [&]
        {
            for (int32 Index = 0; Index < NumClients; ++Index)
            {
                FPlayerCharacter& Entry = OutCharacters[static_cast<size_t>(Index)];
                // Looked up again on each attempt, so when the wait succeeds all the entries come
                // from the same, last pass.
                Entry.ClientCharacter =
                    Harness.Client(Index).FindReplica<ACharacter>(Entry.ServerCharacter, Harness.Server());
                if (!Entry.ClientCharacter)
                {
                    return false;
                }
            }
            return true;
        },
        600, DeltaSeconds);
    if (!bArrived)
    {
        OutError = "not every client received its character";
    }
    return bArrived;
}

void AddMovementInput(std::vector<FPlayerCharacter>& Characters, int32 Frame, int32 TickRate)
{
    // Integer division counts whole seconds: at 30 Hz frames 0 to 29 strafe one way and frames 30
    // to 59 the other. TickRate must not be zero.
    const float Strafe = ((Frame / TickRate) % 2 == 0) ? 1.0f : -1.0f;
    for (FPlayerCharacter& Entry : Characters)
    {
        Entry.ClientCharacter->AddMovementInput(FVector(1.0f, 0.0f, 0.0f), 1.0f);
        Entry.ClientCharacter->AddMovementInput(FVector(0.0f, Strafe, 0.0f), 1.0f);
    }
}

void TickWorld(FNetTestInstance& Instance, float DeltaSeconds)
{
    if (UWorld* const World = Instance.GetWorld())
    {
        World->Tick(LEVELTICK_All, DeltaSeconds);
    }
}

// Takes the values by copy because it sorts them, which leaves the caller's list in frame order.
double Percentile(std::vector<double> Values, double Fraction)
{
    if (Values.empty())
    {
        return 0.0;
    }
    std::sort(Values.begin(), Values.end());
    // The index is cut down to a whole number and held to the last element. With 90 values 0.5
    // picks index 45 and 0.99 picks index 89, the largest; with 180 values 0.99 picks index 178,
    // the second largest.
    return Values[std::min(Values.size() - 1, static_cast<size_t>(Fraction * static_cast<double>(Values.size())))];
}
} // namespace BenchmarkMatch
