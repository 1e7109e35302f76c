// The game viewport client's audio events on focus changes: "Mute_Master_Audio_Bus" on each loss,
// "UnMute_Master_Audio_Bus" on each gain, posted in the client's world and nowhere without one.
#include "KestovarTestFixture.h"

#include "AkAudioDevice.h"
#include "Engine/Engine.h"
#include "KVGameViewportClient.h"
#include "UObject/Package.h"
#include "UnrealClient.h"

#include <string>
#include <vector>

namespace
{

// Gives each test a fresh client tied to the fixture's world, with a viewport and an empty event
// log, so a test can compare the whole log instead of a difference.
class GameViewportClientTest : public FKestovarTest
{
protected:
    void SetUp() override
    {
        FKestovarTest::SetUp();
        ASSERT_NE(GEngine, nullptr);
        // The device switch and the event log belong to the audio device, not to this fixture, so
        // both are put into a known state before a client exists.
        FAkAudioDevice::SetDeviceAvailable(true);
        FAkAudioDevice::Get()->ClearPostedEvents();
        // The engine is the outer because the class is declared within UEngine, which the
        // reflection test below checks through ClassWithin; an outer of another kind would not be
        // accepted.
        ViewportClient = NewObject<UKVGameViewportClient>(GEngine);
        ViewportClient->SetWorld(World());
        ViewportClient->CreateHeadlessViewport(1280, 720);
    }

    void TearDown() override
    {
        ViewportClient->DestroyHeadlessViewport();
        FAkAudioDevice::Get()->ClearPostedEvents();
        FKestovarTest::TearDown();
    }

    static std::vector<std::string> PostedNames()
    {
        std::vector<std::string> Names;
        for (const FAkPostedEvent& Event : FAkAudioDevice::Get()->GetPostedEvents())
        {
            Names.push_back(Event.EventName.ToUtf8());
        }
        return Names;
    }

    UKVGameViewportClient* ViewportClient = nullptr;
};

// Focus is fed to one client in order, and Posted is the complete log expected afterwards, repeats
// included.
struct FFocusCase
{
    const char* Name;
    std::vector<bool> Focus;
    std::vector<std::string> Posted;
};

TEST_F(GameViewportClientTest, IsReflectedWithWhatItInheritsFromTheEnginesClient)
{
    UClass* const Class = UKVGameViewportClient::StaticClass();
    EXPECT_EQ(FindObject<UClass>(FindPackage(nullptr, TEXT("/Script/Kestovar")), TEXT("KVGameViewportClient")), Class);
    EXPECT_EQ(Class->GetSuperClass(), UGameViewportClient::StaticClass());
    EXPECT_TRUE(Class->HasAllClassFlags(CLASS_Transient));
    EXPECT_FALSE(Class->HasAnyClassFlags(CLASS_Abstract));
    EXPECT_EQ(Class->ClassWithin, UEngine::StaticClass());
    EXPECT_EQ(Class->ClassConfigName.ToString().ToUtf8(), "Engine");
}

TEST_F(GameViewportClientTest, EveryFocusChangePostsItsEvent)
{
    const std::string Mute = "Mute_Master_Audio_Bus";
    const std::string UnMute = "UnMute_Master_Audio_Bus";
    // Two losses in a row expect two mutes, and a gain with no earlier loss still expects its
    // unmute: the client must not filter by the last focus state.
    const FFocusCase Cases[] = {
        {"LossThenGain", {false, true}, {Mute, UnMute}},
        {"LossTwice", {false, false}, {Mute, Mute}},
        {"GainWithoutLoss", {true}, {UnMute}},
        {"AltTabbing", {false, true, false, true}, {Mute, UnMute, Mute, UnMute}},
    };
    for (const FFocusCase& Case : Cases)
    {
        FAkAudioDevice::Get()->ClearPostedEvents();
        for (bool bFocus : Case.Focus)
        {
            ViewportClient->SetViewportFocus(bFocus);
        }
        EXPECT_EQ(PostedNames(), Case.Posted) << Case.Name;
    }
}

TEST_F(GameViewportClientTest, EventsArePostedAtTheOriginOfTheClientsWorld)
{
    ViewportClient->SetViewportFocus(false);
    // Stops the test on an empty log, since the next line takes a reference to element 0.
    ASSERT_EQ(FAkAudioDevice::Get()->GetPostedEvents().Num(), 1);
    const FAkPostedEvent& Event = FAkAudioDevice::Get()->GetPostedEvents()[0];
    EXPECT_EQ(Event.WorldName, World()->GetName());
    EXPECT_EQ(Event.Location, FVector::ZeroVector);
    EXPECT_EQ(Event.Orientation, FRotator::ZeroRotator);
}

TEST_F(GameViewportClientTest, WithoutAWorldOrAudioDeviceNothingIsPosted)
{
    // Between levels the client has no world: a loss posted there is missed while the later gain is heard.
    ViewportClient->SetWorld(nullptr);
    ViewportClient->SetViewportFocus(false);
    EXPECT_TRUE(PostedNames().empty());
    // The world is back before the gain, so exactly one name in the log shows that the earlier
    // loss was dropped and not queued until a world was set.
    ViewportClient->SetWorld(World());
    ViewportClient->SetViewportFocus(true);
    EXPECT_EQ(PostedNames(), std::vector<std::string>{"UnMute_Master_Audio_Bus"});

    FAkAudioDevice::Get()->ClearPostedEvents();
    FAkAudioDevice::SetDeviceAvailable(false);
    ViewportClient->SetViewportFocus(false);
    // Switched back on before the log is read, and so that the unavailable device does not carry
    // over into a later test.
    FAkAudioDevice::SetDeviceAvailable(true);
    EXPECT_TRUE(PostedNames().empty());
}

} // namespace
