// UGameViewportClient, the engine object that connects the game's viewport to the engine: its size, its
// focus changes and the world it shows. Headless: the program sets the viewport's size and focus.
#pragma once

#include "CoreMinimal.h"
#include "Templates/UniquePtr.h"
#include "UObject/Object.h"
#include "UnrealClient.h"

#include "GameViewportClient.generated.h"

class UGameInstance;
class UWorld;

UCLASS(Within = Engine, Transient, ConfigSection = Engine)
class ENGINE_API UGameViewportClient : public UObject, public FViewportClient
{
    GENERATED_BODY()

public:
    UGameViewportClient();
    ~UGameViewportClient() override;

    // The game's viewport, or null while there is none.
    FViewport* Viewport = nullptr;

    // The world the viewport shows and the game instance it belongs to.
    virtual void Init(UWorld* InWorld, UGameInstance* InOwningGameInstance);
    void SetWorld(UWorld* InWorld) { World = InWorld; }
    UWorld* GetWorld() const override { return World; }
    UGameInstance* GetGameInstance() const { return GameInstance; }

    // Reports the size in whole pixels only while there is a viewport; otherwise leaves the value alone.
    void GetViewportSize(FVector2D& OutViewportSize) const;

    // Makes the headless viewport (or resizes the one there is), so the program can size it.
    FViewport* CreateHeadlessViewport(int32 InSizeX, int32 InSizeY);
    void DestroyHeadlessViewport();
    // Resizes the viewport, which raises the global viewport-resized event when the size changes.
    void SetViewportSize(int32 InSizeX, int32 InSizeY);
    // Gains or loses keyboard focus; the viewport calls ReceivedFocus or LostFocus.
    void SetViewportFocus(bool bHasFocus);

    // The engine's own bodies do nothing a program can observe.
    void LostFocus(FViewport* InViewport) override;
    void ReceivedFocus(FViewport* InViewport) override;

protected:
    UPROPERTY(Transient)
    UWorld* World = nullptr;

    UPROPERTY(Transient)
    UGameInstance* GameInstance = nullptr;

private:
    TUniquePtr<FViewport> HeadlessViewport;
};
