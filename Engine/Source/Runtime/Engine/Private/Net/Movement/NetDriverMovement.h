// Joins characters' networked movement to the net drivers: a character attached on its owning client or on
// the server gets that side of the movement code, and the drivers' movement traffic for characters is decoded
// and handed to it. Messages that do not decode, or come for a character nobody attached, are dropped and
// counted.
#pragma once

#include "Containers/Array.h"
#include "CoreTypes.h"
#include "Net/Movement/NetClientMovement.h"
#include "Net/Movement/NetServerMovement.h"
#include "Templates/UniquePtr.h"
#include "UObject/WeakObjectPtrTemplates.h"

class ACharacter;
class AActor;
class UNetConnection;

// Carries one character's movement messages over a connection of the net driver, in their wire form.
class FNetConnectionMovementChannel final : public INetMovementChannel
{
public:
    FNetConnectionMovementChannel(UNetConnection& InConnection, AActor& InActor);

    void SendMoves(const FNetMovePacket& Packet) override;
    void SendAck(float TimeStamp) override;
    void SendCorrection(const FNetMoveCorrection& Correction) override;

private:
    TWeakObjectPtr<UNetConnection> Connection;
    TWeakObjectPtr<AActor> Actor;
};

class FCharacterNetMovement
{
public:
    // The one set of attached characters; registers the drivers' handler for characters on first use.
    static FCharacterNetMovement& Get();

    // The owning client's side, sending to the server over the client's ServerConnection. Replaces any earlier
    // attachment of the character.
    FNetClientMovement* AttachClient(ACharacter& Character, UNetConnection& ServerConnection);
    // The server's side for a remote player's character, answering over the player's connection.
    FNetServerMovement* AttachServer(ACharacter& Character, UNetConnection& OwningConnection);
    void Detach(const ACharacter& Character);
    // Attaches the side the character's roles call for, when its world has a net driver and the character is
    // this client's own or, on the server, a remote player's: whether its movement now runs over the network.
    bool AttachIfNetworked(ACharacter& Character);
    // Forgets every attachment and the count of dropped messages (characters destroyed with their worlds are
    // also forgotten as they are met).
    void Reset();

    // The drivers' movement traffic for characters. Public so the handler registration can reach it.
    void HandleMessage(UNetConnection* From, AActor* Actor, const TArray<uint8>& Bytes, bool bReliable);

    int32 GetNumDroppedMessages() const { return NumDroppedMessages; }

private:
    struct FAttachment
    {
        TWeakObjectPtr<ACharacter> Character;
        const ACharacter* Key = nullptr;
        TWeakObjectPtr<UNetConnection> Connection;
        TUniquePtr<FNetConnectionMovementChannel> Channel;
        TUniquePtr<FNetClientMovement> Client;
        TUniquePtr<FNetServerMovement> Server;
        // The driver's clock when the server side last caught up with it.
        double LastElapsedTime = 0.0;
    };

    FCharacterNetMovement() = default;
    FAttachment* Find(const AActor* Actor);
    FAttachment& Add(ACharacter& Character, UNetConnection& Connection);
    void PruneDestroyed();

    TArray<TUniquePtr<FAttachment>> Attachments;
    int32 NumDroppedMessages = 0;
};
