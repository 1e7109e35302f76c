// Two simulations of one player's character, a "client" world and a "server" world, joined by an in-memory
// link with latency, jitter and loss that carries the movement messages in their wire form.
#pragma once

#include "Engine/LocalPlayer.h"
#include "GameFramework/Character.h"
#include "GameFramework/CharacterMovementComponent.h"
#include "GameFramework/PlayerController.h"
#include "Net/Movement/NetClientMovement.h"
#include "Net/Movement/NetServerMovement.h"
#include "Templates/UniquePtr.h"
#include "World/WorldFixture.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

struct FMovementLinkSettings
{
    float LatencySeconds = 0.0f;
    // Each message's latency varies by up to this much either way, so unreliable messages may reorder.
    float JitterSeconds = 0.0f;
    // Share of unreliable messages lost, in each direction. Corrections are reliable and never lost.
    float LossRate = 0.0f;
    // Everything from the server to the client is lost (a server that stops answering).
    bool bServerSilent = false;
};

// Delivers what one side sends to the other once the test's clock passes its arrival time.
class FMovementLink final : public INetMovementChannel
{
public:
    FMovementLink(const FMovementLinkSettings& InSettings, uint64 Seed) : Settings(InSettings), Random(Seed) {}

    void Connect(FNetClientMovement* InClient, FNetServerMovement* InServer)
    {
        Client = InClient;
        Server = InServer;
    }

    void SendMoves(const FNetMovePacket& Packet) override;
    void SendAck(float TimeStamp) override;
    void SendCorrection(const FNetMoveCorrection& Correction) override;

    // Advances the clock and delivers everything due, in order of arrival.
    void Advance(float DeltaSeconds);

    int32 GetNumMalformed() const { return NumMalformed; }

private:
    enum class EKind
    {
        Moves,
        Ack,
        Correction
    };
    struct FMessage
    {
        double DeliverAt = 0.0;
        uint64 Sequence = 0;
        EKind Kind = EKind::Moves;
        TArray<uint8> Bytes;
        float AckTimeStamp = 0.0f;
    };

    bool IsLost();
    double ArrivalTime();
    void Queue(FMessage Message);

    FMovementLinkSettings Settings;
    std::mt19937_64 Random;
    FNetClientMovement* Client = nullptr;
    FNetServerMovement* Server = nullptr;
    std::vector<FMessage> InFlight;
    double Now = 0.0;
    double LastReliableArrival = 0.0;
    uint64 NextSequence = 0;
    int32 NumMalformed = 0;
};

class FNetMovementTest : public testing::Test
{
protected:
    static constexpr float Frame = 1.0f / 60.0f;
    static constexpr float HalfHeight = 88.0f;

    void SetUp() override { CreateWorlds(); }
    void TearDown() override { DestroyWorlds(); }

    // Fresh worlds with a floor each, so a test may run several sessions one after another.
    void CreateWorlds();
    void DestroyWorlds();

    // Both worlds with a floor and the player's character standing at the origin; the link joins them.
    void StartSession(const FMovementLinkSettings& LinkSettings = FMovementLinkSettings(), uint64 Seed = 7,
                      const FNetClientMovementSettings& ClientSettings = FNetClientMovementSettings());

    // One frame everywhere: the client's input (held like a key) and jump press, both worlds, the link.
    void Step(const FVector& Input = FVector::ZeroVector, bool bJump = false);
    void StepFor(float Seconds, const FVector& Input = FVector::ZeroVector);

    static ABlockingVolume* AddFloor(FTestWorld& World);
    static ABlockingVolume* AddWallFacingMinusX(FTestWorld& World, float FaceX);

    FTestWorld ServerWorld;
    FTestWorld ClientWorld;
    ACharacter* ServerCharacter = nullptr;
    ACharacter* ClientCharacter = nullptr;
    APlayerController* ServerController = nullptr;
    TUniquePtr<FMovementLink> Link;
    TUniquePtr<FNetClientMovement> Client;
    TUniquePtr<FNetServerMovement> Server;
};
