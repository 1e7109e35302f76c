// FViewport, a drawing surface of a given size (headless: nothing is drawn), with the engine's global
// viewport-resized event, and FViewportClient, what a viewport reports focus changes to.
#pragma once

#include "CoreMinimal.h"

class FViewport;

// What a viewport tells about itself. The default bodies do nothing.
class ENGINE_API FViewportClient
{
public:
    virtual ~FViewportClient() = default;

    virtual void ReceivedFocus(FViewport* /*Viewport*/) {}
    virtual void LostFocus(FViewport* /*Viewport*/) {}
};

class ENGINE_API FViewport
{
public:
    // Raised on the game thread whenever any viewport changes size, with the viewport and a flags value (0).
    DECLARE_MULTICAST_DELEGATE_TwoParams(FOnViewportResized, FViewport*, uint32);
    static FOnViewportResized ViewportResizedEvent;

    explicit FViewport(FViewportClient* InViewportClient = nullptr, int32 InSizeX = 0, int32 InSizeY = 0);
    virtual ~FViewport() = default;
    FViewport(const FViewport&) = delete;
    FViewport& operator=(const FViewport&) = delete;

    FIntPoint GetSizeXY() const { return FIntPoint(SizeX, SizeY); }
    uint32 GetSizeX() const { return static_cast<uint32>(SizeX); }
    uint32 GetSizeY() const { return static_cast<uint32>(SizeY); }
    // Width over height; 1 for a viewport of no height.
    float GetDesiredAspectRatio() const;

    // A change of size raises ViewportResizedEvent; the same size again raises nothing. Negative sizes count
    // as 0.
    void SetSize(int32 InSizeX, int32 InSizeY);

    // Every call tells the client, so a second loss of focus is reported again.
    void SetFocus(bool bInHasFocus);
    bool HasFocus() const { return bHasFocus; }

    FViewportClient* GetClient() const { return ViewportClient; }
    void SetClient(FViewportClient* InViewportClient) { ViewportClient = InViewportClient; }

private:
    FViewportClient* ViewportClient;
    int32 SizeX;
    int32 SizeY;
    bool bHasFocus = true;
};
