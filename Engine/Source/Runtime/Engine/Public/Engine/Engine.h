// UEngine, the engine object every instance of a process shares (GEngine): the game viewport client, the
// on-screen debug messages and the services that look up worlds.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"

#include "Engine.generated.h"

class UGameViewportClient;
class UWorld;

enum class EGetWorldErrorMode
{
    ReturnNull,
    LogAndReturnNull,
    Assert,
};

// An on-screen debug message as the engine keeps it until its time is up.
struct FOnScreenDebugMessage
{
    int32 Key = -1;
    FString Text;
    FColor DisplayColor;
    float TimeToDisplay = 0.0f;
    float CurrentTimeDisplayed = 0.0f;
    FVector2D TextScale = FVector2D(1.0f, 1.0f);
};

UCLASS(Transient, Config = Engine)
class ENGINE_API UEngine : public UObject
{
    GENERATED_BODY()

public:
    UEngine();

    // The game's viewport client; none on a dedicated server.
    UPROPERTY(Transient)
    UGameViewportClient* GameViewport = nullptr;

    // Key -1 always adds a message; any other key replaces the message that has it. Newer messages go on top
    // unless told otherwise. Kept only in builds that keep debug messages (not in shipping builds).
    void AddOnScreenDebugMessage(int32 Key, float TimeToDisplay, FColor DisplayColor, const FString& DebugMessage,
                                 bool bNewerOnTop = true, const FVector2D& TextScale = FVector2D(1.0f, 1.0f));
    void RemoveOnScreenDebugMessage(int32 Key);
    void ClearOnScreenDebugMessages() { OnScreenMessages.Empty(); }
    // Top to bottom, as they would be drawn.
    const TArray<FOnScreenDebugMessage>& GetOnScreenDebugMessages() const { return OnScreenMessages; }
    // One line per message, top to bottom, for programs that print what a player would see.
    TArray<FString> GetOnScreenDebugMessageLines() const;
    // Ages the messages by the frame's time and drops those whose time is up; the main loop calls it once
    // per frame.
    void TickOnScreenDebugMessages(float DeltaSeconds);
    // Raised for every message added, for programs that print them as they come.
    DECLARE_MULTICAST_DELEGATE_OneParam(FOnScreenDebugMessageAdded, const FOnScreenDebugMessage&);
    FOnScreenDebugMessageAdded OnScreenDebugMessageAdded;

    // Returns when the world has no pending level streaming, which is at once: the layer streams no levels.
    void BlockTillLevelStreamingCompleted(UWorld* InWorld);

    // The world of a context object: a world is its own, anything else asks GetWorld().
    UWorld* GetWorldFromContextObject(const UObject* Object,
                                      EGetWorldErrorMode ErrorMode = EGetWorldErrorMode::ReturnNull) const;
    UWorld* GetWorldFromContextObjectChecked(const UObject* Object) const
    {
        return GetWorldFromContextObject(Object, EGetWorldErrorMode::Assert);
    }

    // The engine object of the process, made and kept alive on first use.
    static UEngine* GetOrCreateGlobalEngine(UClass* EngineClass = nullptr);
    static void DestroyGlobalEngine();

    // Forgets the process's engine object when it is this one, so GEngine never names a destroyed object.
    virtual void BeginDestroy() override;

private:
    TArray<FOnScreenDebugMessage> OnScreenMessages;
};

extern ENGINE_API UEngine* GEngine;
