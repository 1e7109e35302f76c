// The handle that adding to a delegate returns and removing takes; unset until a registration fills it.
#pragma once

#include "HAL/Platform.h"
#include "Templates/TypeHash.h"

#include <atomic>

class FDelegateHandle
{
public:
    enum EGenerateNewHandleType
    {
        GenerateNewHandle,
    };

    FDelegateHandle() = default;
    explicit FDelegateHandle(EGenerateNewHandleType) : ID(GenerateNewID()) {}

    bool IsValid() const { return ID != 0; }
    void Reset() { ID = 0; }

    friend bool operator==(const FDelegateHandle& A, const FDelegateHandle& B) = default;
    friend uint32 GetTypeHash(const FDelegateHandle& Handle) { return GetTypeHash(Handle.ID); }

private:
    uint64 ID = 0;

    static uint64 GenerateNewID()
    {
        // Unique for the process, never zero; handles outlive the delegates they came from.
        static std::atomic<uint64> NextID{1};
        return NextID.fetch_add(1, std::memory_order_relaxed);
    }
};
