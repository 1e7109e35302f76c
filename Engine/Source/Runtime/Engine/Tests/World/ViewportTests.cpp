/*
 * Tests viewport size and focus: the global resize event, the game viewport client that holds a
 * viewport, and the passing of focus changes to a client. Listeners are bound to an event shared
 * by all viewports, so the fixture keeps their handles and unbinds them after each test. Sizes are
 * read back both through the event and through the client.
 */
#include "World/WorldFixture.h"
#include "WorldTestTypes.h"

#include "Engine/GameViewportClient.h"
#include "UObject/Package.h"
#include "UnrealClient.h"

namespace
{
// A viewport client that counts focus changes.
class FFocusCounter : public FViewportClient
{
public:
    void ReceivedFocus(FViewport*) override { ++Received; }
    void LostFocus(FViewport*) override { ++Lost; }
    int32 Received = 0;
    int32 Lost = 0;
};

class ViewportTest : public FWorldFixture
{
protected:
    // The event is static and outlives the test, so a binding left here would carry over into
    // later ones. Unbinding comes before the base TearDown, which destroys the world and collects
    // garbage. A test may have removed a handle already, so Remove is also given handles that are
    // no longer bound.
    void TearDown() override
    {
        for (const FDelegateHandle& Handle : Handles)
        {
            FViewport::ViewportResizedEvent.Remove(Handle);
        }
        FWorldFixture::TearDown();
    }

    // Makes a listener that hears resizes of any viewport and notes its handle for TearDown.
    UViewportListener* NewListener()
    {
        UViewportListener* const Listener = NewObject<UViewportListener>();
        Handles.Add(FViewport::ViewportResizedEvent.AddUObject(Listener, &UViewportListener::OnViewportResized));
        return Listener;
    }

    TArray<FDelegateHandle> Handles;
};

TEST_F(ViewportTest, ResizeRaisesTheGlobalEventOncePerChange)
{
    UViewportListener* const Listener = NewListener();
    FViewport Viewport(nullptr, 640, 480);
    Viewport.SetSize(1920, 1080);
    // The listener was bound before the viewport was built, so a count of 1 also shows that
    // construction raises no event.
    EXPECT_EQ(Listener->ResizeCount, 1);
    EXPECT_EQ(Listener->LastSize, FIntPoint(1920, 1080));
    Viewport.SetSize(1920, 1080);
    EXPECT_EQ(Listener->ResizeCount, 1) << "the same size again is no resize";
    Viewport.SetSize(-5, 1024);
    // A negative width becomes 0, while the height is taken as given.
    EXPECT_EQ(Listener->LastSize, FIntPoint(0, 1024));
}

TEST_F(ViewportTest, WeaklyBoundHandlerIsNotCalledOnceItsObjectIsGone)
{
    UViewportListener* const Gone = NewListener();
    // Made second, so its handle is the last one in the array, which the removal further down
    // relies on.
    UViewportListener* const Staying = NewListener();
    // Marked but not yet collected, so its counter can still be read below.
    Gone->MarkPendingKill();
    FViewport Viewport(nullptr, 100, 100);
    Viewport.SetSize(200, 200);
    EXPECT_EQ(Gone->ResizeCount, 0);
    EXPECT_EQ(Staying->ResizeCount, 1);

    // Removing by handle ends the calls.
    FViewport::ViewportResizedEvent.Remove(Handles.Last());
    Viewport.SetSize(300, 300);
    EXPECT_EQ(Staying->ResizeCount, 1);
}

TEST_F(ViewportTest, GameViewportClientReportsItsSizeOnlyWithAViewport)
{
    UGameViewportClient* const Client = NewObject<UGameViewportClient>(GEngine, UGameViewportClient::StaticClass());
    ASSERT_NE(Client, nullptr);
    // Values no viewport would report, so an untouched argument can be told from a written one.
    FVector2D Size(-1.0f, -1.0f);
    Client->GetViewportSize(Size);
    EXPECT_EQ(Size, FVector2D(-1.0f, -1.0f)) << "left alone without a viewport";
    EXPECT_EQ(Client->GetWorld(), nullptr);

    UViewportListener* const Listener = NewListener();
    Client->CreateHeadlessViewport(1280, 720);
    Client->GetViewportSize(Size);
    EXPECT_EQ(Size, FVector2D(1280.0f, 720.0f));
    Client->SetViewportSize(1280, 1024);
    // The listener was there before the headless viewport was created, so only the size change
    // raised the event.
    EXPECT_EQ(Listener->ResizeCount, 1);
    Client->GetViewportSize(Size);
    EXPECT_EQ(Size, FVector2D(1280.0f, 1024.0f));

    Client->Init(World(), nullptr);
    EXPECT_EQ(Client->GetWorld(), World());
    Client->DestroyHeadlessViewport();
    // Set to a new marker, as the old size would hide whether the call wrote anything.
    Size = FVector2D(7.0f, 7.0f);
    Client->GetViewportSize(Size);
    EXPECT_EQ(Size, FVector2D(7.0f, 7.0f));
}

TEST_F(ViewportTest, ViewportClientIsMadeOnlyInsideTheEngine)
{
    // The class accepts only an engine as its outer, so creation in the transient package gives
    // null.
    EXPECT_EQ(NewObject<UGameViewportClient>(GetTransientPackage(), UGameViewportClient::StaticClass()), nullptr);
}

TEST_F(ViewportTest, EveryFocusChangeReachesTheClient)
{
    // Declared before the viewport that points to it, so it is destroyed after it.
    FFocusCounter Counter;
    FViewport Viewport(&Counter, 10, 10);
    Viewport.SetFocus(false);
    Viewport.SetFocus(false);
    Viewport.SetFocus(true);
    // The repeated loss is passed on as well; unlike a resize, focus is not compared with the
    // state before.
    EXPECT_EQ(Counter.Lost, 2);
    EXPECT_EQ(Counter.Received, 1);
    EXPECT_TRUE(Viewport.HasFocus());
}
} // namespace
