// UNetConnection, one peer of a net driver: the server's view of a joined client (and so that client's
// player) or a client's view of its server. It carries the driver's messages over one connection link.
#pragma once

#include "CoreMinimal.h"
#include "Engine/Player.h"

#include "NetConnection.generated.h"

class AActor;
class FNetConnectionLink;
class UNetDriver;

UCLASS(Transient, Config = Engine)
class ENGINE_API UNetConnection : public UPlayer
{
    GENERATED_BODY()

public:
    UNetConnection();

    UPROPERTY(Transient)
    UNetDriver* Driver = nullptr;

    // The options the client joined with ("?Name=Ann"), as the server received them.
    FString RequestOptions;

    // Whether messages can still flow. Virtual, as are the address and SendRaw, so a connection without a network
    // link (a replay's spectator) can take the same messages.
    virtual bool IsOpen() const;
    // Ends the connection, telling the peer; the driver logs the player out at its next tick.
    void Close(const FString& Reason);
    // "127.0.0.1:40001", for log lines.
    virtual FString GetRemoteAddressString() const;
    const FString& GetCloseReason() const { return CloseReason; }

    // Movement traffic for a character: the bytes belong to the movement code, the driver frames them with the
    // actor's network id. The unreliable form carries moves and updates, the reliable one corrections. False
    // when the actor is unknown to the peer or the link refuses the message.
    bool SendMovementMessage(AActor* Actor, const TArray<uint8>& Bytes);
    bool SendMovementCorrection(AActor* Actor, const TArray<uint8>& Bytes);

    // Driver side.
    FNetConnectionLink* GetLink() const { return Link; }
    void SetLink(FNetConnectionLink* InLink) { Link = InLink; }
    virtual bool SendRaw(const TArray<uint8>& Message, bool bReliable);

    // Set once the server logged the client in, or the client was welcomed.
    bool bLoggedIn = false;
    FString CloseReason;

private:
    // Owned by the endpoint; cleared by the driver before the endpoint lets it go.
    FNetConnectionLink* Link = nullptr;
};
