/*
 * Keeps the global engine object and its on-screen debug messages, finds worlds from objects, and
 * tracks the size and focus of viewports and the state of render targets. A viewport client can
 * own one headless viewport; its setters go through the Viewport pointer to FViewport, which
 * broadcasts size changes and hands focus changes back to the client. Render targets draw nothing
 * here: an update only counts itself and records the clear.
 */
#include "Engine/Engine.h"
#include "Engine/GameViewportClient.h"
#include "Engine/TextureRenderTarget2D.h"
#include "Engine/World.h"
#include "EngineLogs.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"
#include "UnrealClient.h"

UEngine* GEngine = nullptr;

UEngine::UEngine() = default;

UEngine* UEngine::GetOrCreateGlobalEngine(UClass* EngineClass)
{
    // IsValid also turns down an engine that is pending kill, so a new one takes its place.
    if (IsValid(GEngine))
    {
        return GEngine;
    }
    // Newly loaded classes have to be set up before an object of one can be made.
    ProcessNewlyLoadedUObjects();
    UClass* const Class =
        (EngineClass && EngineClass->IsChildOf(UEngine::StaticClass())) ? EngineClass : UEngine::StaticClass();
    GEngine = NewObject<UEngine>(GetTransientPackage(), Class, FName(TEXT("GameEngine")));
    // A plain global pointer does not hold off garbage collection, so the engine is rooted until
    // DestroyGlobalEngine.
    GEngine->AddToRoot();
    return GEngine;
}

void UEngine::DestroyGlobalEngine()
{
    if (GEngine)
    {
        GEngine->RemoveFromRoot();
        GEngine->MarkPendingKill();
        GEngine = nullptr;
    }
}

void UEngine::BeginDestroy()
{
    Super::BeginDestroy();
    // Covers an engine destroyed by some other route. The comparison keeps the late destruction of
    // an old engine from clearing the pointer to its successor.
    if (GEngine == this)
    {
        GEngine = nullptr;
    }
}

// On-screen debug messages ------------------------------------------------------------------------------------

void UEngine::AddOnScreenDebugMessage(int32 Key, float TimeToDisplay, FColor DisplayColor, const FString& DebugMessage,
                                      bool bNewerOnTop, const FVector2D& TextScale)
{
#if UE_BUILD_SHIPPING
    (void)Key;
    (void)TimeToDisplay;
    (void)DisplayColor;
    (void)DebugMessage;
    (void)bNewerOnTop;
    (void)TextScale;
#else
    FOnScreenDebugMessage Message;
    Message.Key = Key;
    Message.Text = DebugMessage;
    Message.DisplayColor = DisplayColor;
    Message.TimeToDisplay = TimeToDisplay;
    Message.TextScale = TextScale;
    // Key -1 means the message has no identity, so such messages pile up instead of replacing one
    // another.
    if (Key != -1)
    {
        for (FOnScreenDebugMessage& Existing : OnScreenMessages)
        {
            if (Existing.Key == Key)
            {
                // The replacement keeps the old message's place in the list, whatever bNewerOnTop
                // says, and takes its timing from the new message.
                Existing = Message;
                OnScreenDebugMessageAdded.Broadcast(Message);
                return;
            }
        }
    }
    if (bNewerOnTop)
    {
        OnScreenMessages.Insert(Message, 0);
    }
    else
    {
        OnScreenMessages.Add(Message);
    }
    OnScreenDebugMessageAdded.Broadcast(Message);
#endif
}

void UEngine::RemoveOnScreenDebugMessage(int32 Key)
{
    // Passing -1 removes all the messages without an identity at once.
    OnScreenMessages.RemoveAll([Key](const FOnScreenDebugMessage& Message) { return Message.Key == Key; });
}

TArray<FString> UEngine::GetOnScreenDebugMessageLines() const
{
    TArray<FString> Lines;
    for (const FOnScreenDebugMessage& Message : OnScreenMessages)
    {
        Lines.Add(Message.Text);
    }
    return Lines;
}

void UEngine::TickOnScreenDebugMessages(float DeltaSeconds)
{
    // A NaN step would make the displayed time NaN, which never compares as reached, and the
    // message would stay for good. Bad or negative steps count as no time, and the expiry test
    // still runs.
    const float Step = (FMath::IsFinite(DeltaSeconds) && DeltaSeconds > 0.0f) ? DeltaSeconds : 0.0f;
    for (FOnScreenDebugMessage& Message : OnScreenMessages)
    {
        Message.CurrentTimeDisplayed += Step;
    }
    OnScreenMessages.RemoveAll([](const FOnScreenDebugMessage& Message)
                               { return Message.CurrentTimeDisplayed >= Message.TimeToDisplay; });
}

// Worlds ------------------------------------------------------------------------------------------------------------

void UEngine::BlockTillLevelStreamingCompleted(UWorld* /*InWorld*/) {}

UWorld* UEngine::GetWorldFromContextObject(const UObject* Object, EGetWorldErrorMode ErrorMode) const
{
    UWorld* const World = Object ? Object->GetWorld() : nullptr;
    if (!World && ErrorMode != EGetWorldErrorMode::ReturnNull)
    {
        if (ErrorMode == EGetWorldErrorMode::Assert)
        {
            // A Fatal log does not return, so the warning below serves only the mode that logs and
            // returns null.
            UE_LOG(LogEngine, Fatal, TEXT("No world was found for %s"),
                   Object ? *Object->GetFullName() : TEXT("a null object"));
        }
        UE_LOG(LogEngine, Warning, TEXT("No world was found for %s"),
               Object ? *Object->GetFullName() : TEXT("a null object"));
    }
    return World;
}

// Viewports -----------------------------------------------------------------------------------------------------------

FViewport::FOnViewportResized FViewport::ViewportResizedEvent;

FViewport::FViewport(FViewportClient* InViewportClient, int32 InSizeX, int32 InSizeY)
    : ViewportClient(InViewportClient), SizeX(FMath::Max(0, InSizeX)), SizeY(FMath::Max(0, InSizeY))
{
}

// A size of 1920 by 1080 gives about 1.78; a zero height gives 1 instead of dividing by zero.
float FViewport::GetDesiredAspectRatio() const
{
    return SizeY > 0 ? static_cast<float>(SizeX) / static_cast<float>(SizeY) : 1.0f;
}

void FViewport::SetSize(int32 InSizeX, int32 InSizeY)
{
    const int32 NewSizeX = FMath::Max(0, InSizeX);
    const int32 NewSizeY = FMath::Max(0, InSizeY);
    // Compared after clamping, so a width of -5 on a viewport already 0 wide is no change and
    // nothing is broadcast.
    if (NewSizeX == SizeX && NewSizeY == SizeY)
    {
        return;
    }
    SizeX = NewSizeX;
    SizeY = NewSizeY;
    // Sent after both fields are stored, so listeners that ask the viewport read the new size.
    ViewportResizedEvent.Broadcast(this, 0u);
}

void FViewport::SetFocus(bool bInHasFocus)
{
    // There is no test for a change: setting the same focus twice notifies the client twice.
    bHasFocus = bInHasFocus;
    if (ViewportClient)
    {
        if (bInHasFocus)
        {
            ViewportClient->ReceivedFocus(this);
        }
        else
        {
            ViewportClient->LostFocus(this);
        }
    }
}

UGameViewportClient::UGameViewportClient() = default;

UGameViewportClient::~UGameViewportClient() = default;

void UGameViewportClient::Init(UWorld* InWorld, UGameInstance* InOwningGameInstance)
{
    World = InWorld;
    GameInstance = InOwningGameInstance;
}

void UGameViewportClient::GetViewportSize(FVector2D& OutViewportSize) const
{
    // Without a viewport the output is left as it was, so the caller must give it a value first.
    if (Viewport)
    {
        const FIntPoint Size = Viewport->GetSizeXY();
        OutViewportSize = FVector2D(static_cast<float>(Size.X), static_cast<float>(Size.Y));
    }
}

FViewport* UGameViewportClient::CreateHeadlessViewport(int32 InSizeX, int32 InSizeY)
{
    if (!HeadlessViewport)
    {
        HeadlessViewport = TUniquePtr<FViewport>(new FViewport(this, InSizeX, InSizeY));
        Viewport = HeadlessViewport.Get();
    }
    else
    {
        // A second call resizes the existing viewport instead of replacing it, so pointers handed
        // out earlier stay valid.
        HeadlessViewport->SetSize(InSizeX, InSizeY);
    }
    return Viewport;
}

void UGameViewportClient::DestroyHeadlessViewport()
{
    // Cleared before the viewport is freed, so the pointer is not left dangling.
    Viewport = nullptr;
    HeadlessViewport.Reset();
}

void UGameViewportClient::SetViewportSize(int32 InSizeX, int32 InSizeY)
{
    if (Viewport)
    {
        Viewport->SetSize(InSizeX, InSizeY);
    }
}

void UGameViewportClient::SetViewportFocus(bool bHasFocus)
{
    if (Viewport)
    {
        Viewport->SetFocus(bHasFocus);
    }
}

void UGameViewportClient::LostFocus(FViewport* /*InViewport*/) {}

void UGameViewportClient::ReceivedFocus(FViewport* /*InViewport*/) {}

// Render targets
// --------------------------------------------------------------------------------------------------------

UTextureRenderTarget2D::UTextureRenderTarget2D() : ClearColor(0.0f, 1.0f, 0.0f, 1.0f) {}

void UTextureRenderTarget2D::ResizeTarget(uint32 InSizeX, uint32 InSizeY)
{
    // Clamping before the cast keeps the value within int32: 0 becomes 1 and 70000 becomes 65536.
    const int32 NewSizeX = static_cast<int32>(FMath::Clamp<uint32>(InSizeX, 1u, 65536u));
    const int32 NewSizeY = static_cast<int32>(FMath::Clamp<uint32>(InSizeY, 1u, 65536u));
    if (NewSizeX == SizeX && NewSizeY == SizeY)
    {
        return;
    }
    SizeX = NewSizeX;
    SizeY = NewSizeY;
    UpdateResourceImmediate(true);
}

void UTextureRenderTarget2D::UpdateResourceImmediate(bool bClearRenderTarget)
{
    ++ResourceUpdateCount;
    bLastUpdateCleared = bClearRenderTarget;
    // Without a clear, LastClearedColor goes on holding the colour of the last update that did
    // clear.
    if (bClearRenderTarget)
    {
        LastClearedColor = ClearColor;
    }
}
