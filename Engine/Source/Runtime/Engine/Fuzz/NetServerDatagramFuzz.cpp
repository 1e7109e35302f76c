// Feeds arbitrary datagrams to a server endpoint: from a stranger, and from the address of a client that
// holds a live connection, so both the handshake and the connected paths are reached.
#include "Logging/LogMacros.h"
#include "Net/LoopbackNetwork.h"
#include "Net/NetClientEndpoint.h"
#include "Net/NetLog.h"
#include "Net/NetServerEndpoint.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    UE_SET_LOG_VERBOSITY(LogNet, Error);
    FLoopbackNetwork Network;
    TUniquePtr<FLoopbackEndpoint> ServerSocket = Network.CreateEndpoint(FNetAddress::IPv4Loopback(7777));
    TUniquePtr<FLoopbackEndpoint> ClientSocket = Network.CreateEndpoint(FNetAddress::IPv4Loopback(0));
    TUniquePtr<FLoopbackEndpoint> Stranger = Network.CreateEndpoint(FNetAddress::IPv4(10, 0, 0, 1, 1));
    {
        FNetServerEndpoint Server;
        Server.Listen(*ServerSocket);
        FNetClientEndpoint Client(*ClientSocket);
        Client.Connect(ServerSocket->GetLocalAddress(), 0.0);
        for (int32 Step = 1; Step <= 10 && Client.GetState() != ENetConnectionState::Connected; ++Step)
        {
            Network.AdvanceTime(0.02);
            Server.Tick(Network.GetTime());
            Client.Tick(Network.GetTime());
        }

        // The input is a sequence of datagrams, each a length byte pair then its bytes; the top bit of the
        // first length byte picks the sender.
        size_t Offset = 0;
        while (Offset + 2 <= Size)
        {
            const bool bFromClient = (Data[Offset] & 0x80) != 0;
            const size_t Length = (static_cast<size_t>(Data[Offset] & 0x7F) << 8 | Data[Offset + 1]) % 1300;
            Offset += 2;
            const size_t Take = Length < Size - Offset ? Length : Size - Offset;
            if (Take > 0)
            {
                INetTransport& From = bFromClient ? static_cast<INetTransport&>(*ClientSocket) : *Stranger;
                From.Send(ServerSocket->GetLocalAddress(), Data + Offset, static_cast<int32>(Take));
            }
            Offset += Take;
            Network.AdvanceTime(0.005);
            Server.Tick(Network.GetTime());
        }
        Network.AdvanceTime(0.1);
        Server.Tick(Network.GetTime());
        Client.Tick(Network.GetTime());
    }
    Stranger.Reset();
    ClientSocket.Reset();
    ServerSocket.Reset();
    return 0;
}
