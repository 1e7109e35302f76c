/*
 * Carries character movement between the movement code and the net driver. Outgoing moves,
 * acknowledgements and corrections become a kind byte followed by a payload, sent over the
 * character's connection. FCharacterNetMovement keeps one attachment per networked character,
 * joining it to a connection, a channel and either a client or a server side. Messages coming in
 * reach HandleMessage through the handler that Get registers, which finds the attachment and
 * passes the decoded content to its side. AttachIfNetworked has to have made the attachment first,
 * or the message is dropped.
 */
#include "Net/Movement/NetDriverMovement.h"

#include "Engine/NetConnection.h"
#include "Engine/NetDriver.h"
#include "Engine/World.h"
#include "GameFramework/Character.h"
#include "Net/Movement/NetMovementLog.h"
#include "Net/NetByteStream.h"

namespace
{

// The first byte of every movement message says what follows.
enum class EMovementMessage : uint8
{
    // Moves go from the owning client to the server; Ack and Correction come back. HandleMessage
    // takes each kind only on an attachment that has the matching side.
    Moves = 1,
    Ack = 2,
    Correction = 3,
};

constexpr int32 MaxMessageBytes = 1024;

} // namespace

// Both are held weakly, so the channel may outlast them: once either is gone, sending does
// nothing.
FNetConnectionMovementChannel::FNetConnectionMovementChannel(UNetConnection& InConnection, AActor& InActor)
    : Connection(&InConnection), Actor(&InActor)
{
}

void FNetConnectionMovementChannel::SendMoves(const FNetMovePacket& Packet)
{
    UNetConnection* const Live = Connection.Get();
    AActor* const Target = Actor.Get();
    if (!Live || !Target)
    {
        return;
    }
    FNetByteWriter Writer(MaxMessageBytes);
    Writer.WriteUInt8(static_cast<uint8>(EMovementMessage::Moves));
    NetMovement::WriteMovePacket(Writer, Packet);
    // A packet that did not fit into MaxMessageBytes is not sent at all. Its moves stay in the
    // client's saved list, so they are not forgotten.
    if (!Writer.IsError())
    {
        Live->SendMovementMessage(Target, Writer.GetBytes());
    }
}

void FNetConnectionMovementChannel::SendAck(float TimeStamp)
{
    UNetConnection* const Live = Connection.Get();
    AActor* const Target = Actor.Get();
    if (!Live || !Target)
    {
        return;
    }
    // A lost acknowledgement needs no repeat: a later one makes the client drop every saved move
    // up to its own stamp.
    FNetByteWriter Writer(8);
    Writer.WriteUInt8(static_cast<uint8>(EMovementMessage::Ack));
    Writer.WriteFloat(TimeStamp);
    Live->SendMovementMessage(Target, Writer.GetBytes());
}

void FNetConnectionMovementChannel::SendCorrection(const FNetMoveCorrection& Correction)
{
    UNetConnection* const Live = Connection.Get();
    AActor* const Target = Actor.Get();
    if (!Live || !Target)
    {
        return;
    }
    FNetByteWriter Writer(64);
    Writer.WriteUInt8(static_cast<uint8>(EMovementMessage::Correction));
    NetMovement::WriteCorrection(Writer, Correction);
    Live->SendMovementCorrection(Target, Writer.GetBytes());
}

FCharacterNetMovement& FCharacterNetMovement::Get()
{
    // Never destroyed: at exit the object system may already be gone, and the attachments' weak pointers with it.
    static FCharacterNetMovement& Instance = *new FCharacterNetMovement();
    // The initializer of a static runs once, so the handler is registered on the first call only.
    // Instance is initialized before it and, being static, needs no capture in the inner lambda.
    static const bool bRegistered = []()
    {
        UNetDriver::RegisterMovementHandler(ACharacter::StaticClass(), [](UNetConnection* From, AActor* Actor,
                                                                          const TArray<uint8>& Bytes, bool bReliable)
                                            { Instance.HandleMessage(From, Actor, Bytes, bReliable); });
        return true;
    }();
    (void)bRegistered;
    return Instance;
}

void FCharacterNetMovement::PruneDestroyed()
{
    // Walking backwards keeps the indexes still to be visited right when RemoveAt closes the gap.
    for (int32 Index = Attachments.Num() - 1; Index >= 0; --Index)
    {
        // A character that is marked for destruction but still in memory counts as present here;
        // HandleMessage is stricter and refuses messages for it.
        if (!Attachments[Index]->Character.IsValid(true))
        {
            Attachments.RemoveAt(Index);
        }
    }
}

FCharacterNetMovement::FAttachment* FCharacterNetMovement::Find(const AActor* Actor)
{
    for (int32 Index = 0; Index < Attachments.Num(); ++Index)
    {
        // Key is only compared as an address, which works even when the character it came from is
        // gone.
        if (Attachments[Index]->Key != Actor)
        {
            continue;
        }
        // A character made where a destroyed one lived is not the one attached.
        if (!Attachments[Index]->Character.IsValid(true))
        {
            // Pruning changes the array being walked, so the function returns straight away
            // instead of continuing the loop.
            PruneDestroyed();
            return nullptr;
        }
        return Attachments[Index].Get();
    }
    return nullptr;
}

FCharacterNetMovement::FAttachment& FCharacterNetMovement::Add(ACharacter& Character, UNetConnection& Connection)
{
    PruneDestroyed();
    // Removing an earlier attachment first keeps it to one per character, which Find relies on
    // when it returns the first match.
    Detach(Character);
    TUniquePtr<FAttachment> Attachment = MakeUnique<FAttachment>();
    Attachment->Character = &Character;
    Attachment->Key = &Character;
    Attachment->Connection = &Connection;
    Attachment->Channel = MakeUnique<FNetConnectionMovementChannel>(Connection, Character);
    // Time is counted from the moment of attaching. Otherwise the first packet would credit the
    // server's side with the driver's whole running time.
    Attachment->LastElapsedTime = Connection.Driver ? Connection.Driver->GetElapsedTime() : 0.0;
    // The attachment lives on the heap and only its pointer moves into the array, so this
    // reference stays good after the Add and when the array grows.
    FAttachment& Result = *Attachment;
    Attachments.Add(std::move(Attachment));
    return Result;
}

FNetClientMovement* FCharacterNetMovement::AttachClient(ACharacter& Character, UNetConnection& ServerConnection)
{
    UCharacterMovementComponent* const Movement = Character.GetCharacterMovement();
    if (!Movement)
    {
        return nullptr;
    }
    FAttachment& Attachment = Add(Character, ServerConnection);
    // The constructor installs the new object as the component's move handler, so the component's
    // moves go through it from here on.
    Attachment.Client = MakeUnique<FNetClientMovement>(*Movement, *Attachment.Channel);
    return Attachment.Client.Get();
}

FNetServerMovement* FCharacterNetMovement::AttachServer(ACharacter& Character, UNetConnection& OwningConnection)
{
    UCharacterMovementComponent* const Movement = Character.GetCharacterMovement();
    if (!Movement)
    {
        return nullptr;
    }
    FAttachment& Attachment = Add(Character, OwningConnection);
    Attachment.Server = MakeUnique<FNetServerMovement>(*Movement, *Attachment.Channel);
    return Attachment.Server.Get();
}

void FCharacterNetMovement::Detach(const ACharacter& Character)
{
    for (int32 Index = Attachments.Num() - 1; Index >= 0; --Index)
    {
        if (Attachments[Index]->Key == &Character)
        {
            Attachments.RemoveAt(Index);
        }
    }
}

bool FCharacterNetMovement::AttachIfNetworked(ACharacter& Character)
{
    UWorld* const World = Character.GetWorld();
    UNetDriver* const Driver = World ? World->GetNetDriver() : nullptr;
    if (!Driver)
    {
        return false;
    }
    // The side follows from role and driver together: an autonomous proxy on a client driver
    // attaches to the server connection, an authoritative character on a server driver to its
    // owner's connection. Any other combination leaves Wanted null.
    const bool bClientSide = Character.GetLocalRole() == ROLE_AutonomousProxy && !Driver->IsServer();
    UNetConnection* Wanted = nullptr;
    if (bClientSide)
    {
        Wanted = Driver->ServerConnection;
    }
    else if (Character.GetLocalRole() == ROLE_Authority && Driver->IsServer())
    {
        Wanted = Driver->GetOwningConnection(&Character);
    }
    // An attachment over another connection belonged to an earlier owner: the new one starts afresh.
    if (const FAttachment* const Existing = Find(&Character))
    {
        // With no connection wanted, an existing attachment is kept, and the result only tells
        // whether its connection is still alive. With a different one wanted, control falls
        // through to the attach calls, where Add removes the old attachment.
        if (!Wanted || Existing->Connection.Get() == Wanted)
        {
            return Existing->Connection.IsValid();
        }
    }
    if (!Wanted)
    {
        return false;
    }
    if (bClientSide)
    {
        return AttachClient(Character, *Wanted) != nullptr;
    }
    return AttachServer(Character, *Wanted) != nullptr;
}

void FCharacterNetMovement::Reset()
{
    Attachments.Reset();
    NumDroppedMessages = 0;
}

void FCharacterNetMovement::HandleMessage(UNetConnection* From, AActor* Actor, const TArray<uint8>& Bytes,
                                          bool bReliable)
{
    (void)bReliable;
    FAttachment* const Attachment = Find(Actor);
    // A message counts only when it comes over the connection the character is attached to, so one
    // client cannot move another's character.
    if (!Attachment || !Attachment->Character.IsValid() || Attachment->Connection.Get() != From)
    {
        ++NumDroppedMessages;
        return;
    }
    FNetByteReader Reader(Bytes);
    const uint8 Kind = Reader.ReadUInt8();
    bool bDecoded = false;
    if (Kind == static_cast<uint8>(EMovementMessage::Moves) && Attachment->Server)
    {
        FNetMovePacket Packet;
        // Bytes left over after the packet make the whole message malformed, and none of its moves
        // are applied.
        bDecoded = NetMovement::ReadMovePacket(Reader, Packet) && Reader.AtEnd();
        if (bDecoded)
        {
            // The server's side spends no more time on moves than the driver has really ticked.
            if (From && From->Driver)
            {
                const double Elapsed = From->Driver->GetElapsedTime();
                // The time has to be handed over before ServerMove uses it. If the driver stood at
                // 10.00 s at the last packet and stands at 10.05 s now, the server's side gets
                // 0.05 s; a second packet in the same driver tick adds nothing. A malformed packet
                // leaves LastElapsedTime alone, so that time goes to the next good one.
                Attachment->Server->Tick(static_cast<float>(Elapsed - Attachment->LastElapsedTime));
                Attachment->LastElapsedTime = Elapsed;
            }
            Attachment->Server->ServerMove(Packet);
        }
    }
    else if (Kind == static_cast<uint8>(EMovementMessage::Ack) && Attachment->Client)
    {
        const float TimeStamp = Reader.ReadFloat();
        bDecoded = !Reader.IsError() && Reader.AtEnd() && FMath::IsFinite(TimeStamp);
        if (bDecoded)
        {
            Attachment->Client->ClientAckGoodMove(TimeStamp);
        }
    }
    else if (Kind == static_cast<uint8>(EMovementMessage::Correction) && Attachment->Client)
    {
        FNetMoveCorrection Correction;
        bDecoded = NetMovement::ReadCorrection(Reader, Correction) && Reader.AtEnd();
        if (bDecoded)
        {
            Attachment->Client->ClientAdjustPosition(Correction);
        }
    }
    if (!bDecoded)
    {
        // Warnings are thinned out: one is logged when the count of dropped messages is 0, 64, 128
        // and so on. The count includes the messages dropped silently above.
        if (NumDroppedMessages % 64 == 0)
        {
            UE_LOG(LogNetMovement, Warning, TEXT("Dropped a malformed movement message for %s"),
                   *Attachment->Character->GetName());
        }
        ++NumDroppedMessages;
    }
}
