/*
 * Covers the global engine object: on-screen debug messages, finding the world of an object,
 * render target resources, and how the global behaves across a shutdown of the object system. The
 * messages live on GEngine and not in a world, so the fixture clears them around each test. The
 * last test uses no fixture, because it tears down the object system that a fixture's world would
 * depend on.
 */
#include "World/WorldFixture.h"
#include "WorldTestTypes.h"

#include "Engine/TextureRenderTarget2D.h"
#include "UObject/Package.h"

namespace
{
class EngineObjectTest : public FWorldFixture
{
protected:
    void SetUp() override
    {
        FWorldFixture::SetUp();
        ASSERT_NE(GEngine, nullptr);
        GEngine->ClearOnScreenDebugMessages();
    }
    void TearDown() override
    {
        GEngine->ClearOnScreenDebugMessages();
        FWorldFixture::TearDown();
    }

    // Joins the lines from top to bottom, so "c|b|a" means c is shown first.
    static std::string Lines() { return FString::Join(GEngine->GetOnScreenDebugMessageLines(), TEXT("|")).ToUtf8(); }
};

// Three messages, a, b and c, are added in turn with these keys; Expected is the joined text of
// what remains.
struct FMessageCase
{
    const char* Name;
    int32 Keys[3];
    bool bNewerOnTop;
    const char* Expected;
};

TEST_F(EngineObjectTest, OnScreenMessagesAddReplaceAndStack)
{
    // Key -1 adds a line each time, while any other key replaces the line that holds it. With 7,
    // 7, -1, b replaces a and c goes on top: "c|b". With 1, 2, 1, the stack is "b|a" until c takes
    // a's place without moving up: "b|c".
    const FMessageCase Cases[] = {
        {"UnkeyedNewerOnTop", {-1, -1, -1}, true, "c|b|a"},
        {"UnkeyedNewerBelow", {-1, -1, -1}, false, "a|b|c"},
        {"SameKeyReplaces", {7, 7, -1}, true, "c|b"},
        {"DifferentKeysStack", {1, 2, 1}, true, "b|c"},
    };
    const TCHAR* const Texts[3] = {TEXT("a"), TEXT("b"), TEXT("c")};
    for (const FMessageCase& Case : Cases)
    {
        GEngine->ClearOnScreenDebugMessages();
        for (int32 Index = 0; Index < 3; ++Index)
        {
            GEngine->AddOnScreenDebugMessage(Case.Keys[Index], 5.0f, FColor(0, 255, 0, 255), FString(Texts[Index]),
                                             Case.bNewerOnTop);
        }
        EXPECT_EQ(Lines(), Case.Expected) << Case.Name;
    }
}

TEST_F(EngineObjectTest, OnScreenMessagesKeepTheirSettingsAndExpire)
{
    GEngine->AddOnScreenDebugMessage(-1, 1.0f, FColor(0, 255, 0, 255), FString(TEXT("short")));
    GEngine->AddOnScreenDebugMessage(-1, 5.0f, FColor(255, 0, 0, 255), FString(TEXT("long")), true,
                                     FVector2D(2.0f, 2.0f));
    // Index 0 is the newest message here. The reference points into the engine's list, so it is
    // read before the ticks below remove entries.
    const FOnScreenDebugMessage& Top = GEngine->GetOnScreenDebugMessages()[0];
    EXPECT_EQ(Top.DisplayColor, FColor(255, 0, 0, 255));
    EXPECT_EQ(Top.TextScale, FVector2D(2.0f, 2.0f));
    EXPECT_FLOAT_EQ(Top.TimeToDisplay, 5.0f);

    GEngine->TickOnScreenDebugMessages(0.5f);
    EXPECT_EQ(Lines(), "long|short");
    // The two ticks add up to the full second of "short", which goes once its time is used up;
    // "long" has 4 of its 5 seconds left.
    GEngine->TickOnScreenDebugMessages(0.5f);
    EXPECT_EQ(Lines(), "long");
    GEngine->TickOnScreenDebugMessages(10.0f);
    EXPECT_EQ(Lines(), "");
}

TEST_F(EngineObjectTest, WorldsOfContextObjects)
{
    AActor* const Actor = TestWorld.Spawn<ALifecycleActor>();
    EXPECT_EQ(GEngine->GetWorldFromContextObject(Actor), World());
    EXPECT_EQ(GEngine->GetWorldFromContextObject(World()), World());
    EXPECT_EQ(GEngine->GetWorldFromContextObject(Actor->GetRootComponent()), World());
    // Null and an object outside any world both give null instead of failing.
    EXPECT_EQ(GEngine->GetWorldFromContextObject(nullptr), nullptr);
    EXPECT_EQ(GEngine->GetWorldFromContextObject(GetTransientPackage()), nullptr);
    GEngine->BlockTillLevelStreamingCompleted(World());
    EXPECT_EQ(UEngine::GetOrCreateGlobalEngine(), GEngine) << "one engine object for every world";
}

TEST_F(EngineObjectTest, RenderTargetStartsAtTheEngineDefaultsAndResizes)
{
    UTextureRenderTarget2D* const Target = NewObject<UTextureRenderTarget2D>(GetTransientPackage());
    EXPECT_EQ(Target->SizeX, 1);
    EXPECT_EQ(Target->SizeY, 1);
    EXPECT_EQ(Target->ClearColor, FLinearColor(0.0f, 1.0f, 0.0f, 1.0f));

    Target->ClearColor = FLinearColor(0.0f, 0.0f, 0.0f, 0.0f);
    // The clear colour is set first because this update clears with the colour the target holds at
    // the time.
    Target->UpdateResourceImmediate(true);
    EXPECT_EQ(Target->GetResourceUpdateCount(), 1);
    EXPECT_TRUE(Target->WasLastUpdateCleared());
    EXPECT_EQ(Target->GetLastClearedColor(), FLinearColor(0.0f, 0.0f, 0.0f, 0.0f));

    Target->ResizeTarget(1920, 1080);
    EXPECT_EQ(Target->SizeX, 1920);
    EXPECT_EQ(Target->SizeY, 1080);
    EXPECT_EQ(Target->GetResourceUpdateCount(), 2);
    Target->ResizeTarget(1920, 1080);
    // Resizing to the current size leaves the resource alone, so the count stays at 2.
    EXPECT_EQ(Target->GetResourceUpdateCount(), 2) << "no change, no update";
    Target->ResizeTarget(0, 0);
    // A size of zero is raised to 1, so the target keeps a valid extent.
    EXPECT_EQ(Target->SizeX, 1);
}
} // namespace

// Tests and programs shut the object system down and start again; the global must not outlive its object.
TEST(EngineGlobalTest, ShuttingTheObjectSystemDownForgetsTheEngine)
{
    UEngine* const First = UEngine::GetOrCreateGlobalEngine();
    ASSERT_EQ(GEngine, First);
    // First points to a destroyed object from here on, so the new engine is compared with GEngine
    // and never with First, whose address could be used again.
    ShutdownObjectSystem();
    EXPECT_EQ(GEngine, nullptr);
    UEngine* const Second = UEngine::GetOrCreateGlobalEngine();
    ASSERT_NE(Second, nullptr);
    EXPECT_EQ(GEngine, Second);
}
