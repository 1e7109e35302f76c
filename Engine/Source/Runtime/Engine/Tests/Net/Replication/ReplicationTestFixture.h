// The replication tests' fixture: a server and a client side with resolvers playing the net driver's part, and a
// helper that carries one property block from a server object to its client replica.
#pragma once

#include "Containers/Map.h"
#include "Logging/LogCapture.h"
#include "Net/NetByteStream.h"
#include "Net/Replication/NetObjectReference.h"
#include "Net/Replication/NetPropertySerializer.h"
#include "Net/Replication/RepLayout.h"
#include "ReplicationTestTypes.h"
#include "UObject/ContentClass.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

#include <set>

class FTestNetObjectResolver final : public INetObjectResolver
{
public:
    void Register(UObject* Object, uint32 NetId)
    {
        Ids.Add(Object, NetId);
        Objects.Add(NetId, Object);
    }

    uint32 GetNetIdForObject(const UObject* Object) const override { return Ids.FindRef(Object); }
    UObject* GetObjectFromNetId(uint32 NetId) const override { return Objects.FindRef(NetId); }

private:
    TMap<const UObject*, uint32> Ids;
    TMap<uint32, UObject*> Objects;
};

// What one trip of a block did on each side.
struct FRepTransfer
{
    FRepSendResult Send;
    TArray<uint8> Bytes;
    bool bReceived = false;
    FRepReceiveResult Receive;

    // The names of the properties the block carried, for comparing with a table.
    std::set<std::string> SentNames;
};

class FReplicationTest : public ::testing::Test
{
protected:
    void SetUp() override { ProcessNewlyLoadedUObjects(); }
    void TearDown() override { ShutdownObjectSystem(); }

    // A server object and its client replica, known to both sides by NetId.
    template <class T>
    void MakePair(T*& OutServer, T*& OutClient, uint32 NetId = 7)
    {
        OutServer =
            NewObject<T>(GetTransientPackage(), T::StaticClass(), FName(*FString::Printf(TEXT("Server%u"), NetId)));
        OutClient =
            NewObject<T>(GetTransientPackage(), T::StaticClass(), FName(*FString::Printf(TEXT("Client%u"), NetId)));
        ServerIds.Register(OutServer, NetId);
        ClientIds.Register(OutClient, NetId);
    }

    // Sends what changed on Server since Shadow and, when anything was written, applies it to Client and runs
    // its notifications.
    FRepTransfer Replicate(const UObject* Server, FRepShadowState& Shadow, UObject* Client,
                           const FRepSendParams& Params = FRepSendParams(), int32 Capacity = 65536)
    {
        FRepTransfer Transfer;
        const FRepLayout& Layout = Shadow.GetLayout();
        FNetPropertySerializer ServerSide(&ServerIds);
        FNetByteWriter Out(Capacity);
        Transfer.Send = Layout.SendProperties(Server, Shadow, Params, ServerSide, Out);
        Transfer.Bytes = Out.GetBytes();
        if (Transfer.Send.NumWritten == 0)
        {
            return Transfer;
        }
        FNetByteReader In(Transfer.Bytes);
        FNetPropertySerializer ClientSide(&ClientIds);
        Transfer.bReceived = Layout.ReceiveProperties(Client, In, ClientSide, Transfer.Receive);
        EXPECT_TRUE(Transfer.bReceived) << Transfer.Receive.Error.ToUtf8();
        EXPECT_TRUE(In.AtEnd());
        if (Transfer.bReceived)
        {
            Layout.CallRepNotifies(Client, Transfer.Receive);
        }
        for (int32 Handle : Transfer.Receive.AppliedHandles)
        {
            Transfer.SentNames.insert(Layout.GetEntries()[Handle].Property->GetName().ToUtf8());
        }
        return Transfer;
    }

    FTestNetObjectResolver ServerIds;
    FTestNetObjectResolver ClientIds;
    FRepLayoutCache Layouts;
};
