// A server with two clients and a replicated test actor owned by the first client's player.
#pragma once

#include "Engine/NetConnection.h"
#include "GameFramework/PlayerController.h"
#include "Net/NetTestHarness.h"
#include "NetDriverTestTypes.h"

#include <gtest/gtest.h>

#include <string>

class FNetDriverTest : public testing::Test
{
protected:
    explicit FNetDriverTest(const FNetTestHarnessSettings& Settings = FNetTestHarnessSettings()) : Harness(Settings) {}

    void SetUp() override { ASSERT_TRUE(Harness.Create(FString(TEXT("NetYard")), 2)) << Harness.LastError.ToUtf8(); }

    APlayerController* ServerController(int32 Client) const { return Harness.ServerControllerOf(Client); }

    // Spawned on the server, owned by the client's player (none when Owner is INDEX_NONE).
    template <class T = ANetTestActor>
    T* SpawnOnServer(int32 OwnerClient = 0)
    {
        FActorSpawnParameters Params;
        Params.Owner = OwnerClient == INDEX_NONE ? nullptr : ServerController(OwnerClient);
        return Harness.Server().GetWorld()->SpawnActor<T>(Params);
    }

    template <class T>
    T* Replica(int32 Client, const AActor* ServerActor) const
    {
        return const_cast<FNetTestHarness&>(Harness).Client(Client).FindReplica<T>(
            ServerActor, const_cast<FNetTestHarness&>(Harness).Server());
    }

    // Steps until every client has its copy of the server's actor.
    template <class T>
    bool WaitForReplicas(const AActor* ServerActor)
    {
        return Harness.WaitUntil(
            [&]
            {
                for (int32 Client = 0; Client < Harness.NumClients(); ++Client)
                {
                    if (Harness.Client(Client).Driver && !Replica<T>(Client, ServerActor))
                    {
                        return false;
                    }
                }
                return true;
            });
    }

    FNetTestHarness Harness;
};
