/*
 * Checks posting by name from the call through to the device's list and log, the inputs that must
 * post nothing, and the function's reflection data. The device is shared by the whole process, so
 * the fixture resets its availability and its list before each test and restores availability
 * afterwards.
 */
#include "AkAudioDevice.h"
#include "AkGameplayStatics.h"

#include "Engine/World.h"
#include "GameFramework/WorldSettings.h"
#include "Logging/LogCapture.h"
#include "UObject/Package.h"

#include <gtest/gtest.h>

namespace
{
class AkGameplayStaticsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        World = UWorld::CreateWorld(NM_Standalone, FString(TEXT("AudioWorld")));
        FAkAudioDevice::SetDeviceAvailable(true);
        // Must follow the line above, since Get returns null while the device is unavailable.
        FAkAudioDevice::Get()->ClearPostedEvents();
    }
    void TearDown() override
    {
        FAkAudioDevice::SetDeviceAvailable(true);
        World->DestroyWorld();
    }

    // Gives 0 when the device is unavailable, whatever its list holds, so a count means something
    // only while it is available.
    static int32 NumPosted()
    {
        FAkAudioDevice* const Device = FAkAudioDevice::Get();
        return Device ? Device->GetPostedEvents().Num() : 0;
    }

    UWorld* World = nullptr;
};

TEST_F(AkGameplayStaticsTest, PostsTheNamedEventInTheContextObjectsWorld)
{
    FLogCapture Log;
    UAkGameplayStatics::PostEventAtLocationByName(FString(TEXT("Mute_Master_Audio_Bus")), FVector::ZeroVector,
                                                  FRotator::ZeroRotator, World);
    // The world settings object stands in for an ordinary context object that reaches the world
    // through GetWorld. The non-zero location tells this post from the first.
    UAkGameplayStatics::PostEventAtLocationByName(FString(TEXT("Mute_Master_Audio_Bus")), FVector(1.0f, 2.0f, 3.0f),
                                                  FRotator::ZeroRotator, World->GetWorldSettings());
    // An assertion rather than an expectation, because the next line reads index 1.
    ASSERT_EQ(NumPosted(), 2) << "repeated posts are posted again";
    const FAkPostedEvent& Event = FAkAudioDevice::Get()->GetPostedEvents()[1];
    EXPECT_EQ(Event.EventName.ToUtf8(), "Mute_Master_Audio_Bus");
    EXPECT_EQ(Event.WorldName, World->GetName());
    EXPECT_EQ(Event.Location, FVector(1.0f, 2.0f, 3.0f));
    EXPECT_TRUE(Log.Contains(TEXT("Mute_Master_Audio_Bus"), FName(TEXT("LogAkAudio"))));
}

struct FNothingPostedCase
{
    const char* Name;
    const TCHAR* EventName;
    bool bWithWorld;
    bool bDevice;
};

TEST_F(AkGameplayStaticsTest, PostsNothingWithoutANameAWorldOrTheDevice)
{
    const FNothingPostedCase Cases[] = {
        {"EmptyName", TEXT(""), true, true},
        {"NoWorld", TEXT("UnMute_Master_Audio_Bus"), false, true},
        {"NoDevice", TEXT("UnMute_Master_Audio_Bus"), true, false},
    };
    for (const FNothingPostedCase& Case : Cases)
    {
        FAkAudioDevice::SetDeviceAvailable(Case.bDevice);
        // The transient package is a valid object that belongs to no world, so this reaches the
        // world check with a non-null context.
        UObject* const Context = Case.bWithWorld ? static_cast<UObject*>(World) : GetTransientPackage();
        UAkGameplayStatics::PostEventAtLocationByName(FString(Case.EventName), FVector::ZeroVector,
                                                      FRotator::ZeroRotator, Context);
        UAkGameplayStatics::PostEventAtLocationByName(FString(Case.EventName), FVector::ZeroVector,
                                                      FRotator::ZeroRotator, nullptr);
        // Made available again before counting, otherwise NumPosted would give 0 even if something
        // had been posted.
        FAkAudioDevice::SetDeviceAvailable(true);
        EXPECT_EQ(NumPosted(), 0) << Case.Name;
    }
}

TEST_F(AkGameplayStaticsTest, FunctionIsReflectedForContent)
{
    UFunction* const Function =
        UAkGameplayStatics::StaticClass()->FindFunctionByName(FName(TEXT("PostEventAtLocationByName")));
    ASSERT_NE(Function, nullptr);
    EXPECT_TRUE(Function->HasAllFunctionFlags(FUNC_Static | FUNC_BlueprintCallable));
    EXPECT_EQ(UAkGameplayStatics::StaticClass()->GetOutermost()->GetName().ToUtf8(), "/Script/AkAudio");
}
} // namespace
