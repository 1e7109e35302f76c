/*
 * Gives each player test a private configuration and builds the objects it plays with. The global
 * GConfig pointer is swapped for an empty cache before the world exists and put back after the
 * world is gone, so no test sees the settings of another. The spawn helpers report a null result
 * as a test failure but still return it, and the geometry helpers turn a wanted surface position
 * into the centre and half size of a box.
 */
#include "Player/PlayerTestFixture.h"

#include <cctype>

namespace KvPlayerTest
{

std::string Narrow(const FString& Text)
{
    return Text.ToUtf8();
}

} // namespace KvPlayerTest

void FPlayerTest::SetUp()
{
    // The swap comes before the world is set up, so that anything reading settings during set-up
    // finds the test's own cache.
    SavedConfig = GConfig;
    GConfig = new FConfigCacheIni();
    FWorldFixture::SetUp();
}

void FPlayerTest::TearDown()
{
    // The reverse order of SetUp: the world goes while the test's cache still exists, and only
    // then is the cache deleted and the saved one restored.
    FWorldFixture::TearDown();
    delete GConfig;
    GConfig = SavedConfig;
}

void FPlayerTest::ResetConfig()
{
    // Deletes only the test's own cache. The one in SavedConfig is not touched.
    delete GConfig;
    GConfig = new FConfigCacheIni();
}

void FPlayerTest::AddInputConfig(const FString& Text)
{
    // A failed ASSERT_TRUE leaves only this helper. The test is marked as failed, but its body
    // goes on after the call.
    ASSERT_TRUE(GConfig->LoadFromText(GInputIni, Text, FString(TEXT("PlayerTestInput.ini"))));
}

ABlockingVolume* FPlayerTest::AddFloor(float TopZ)
{
    // The half height is 50, so a top at 0 needs the centre at -50 and the slab reaches down to
    // -100.
    return TestWorld.AddBox(FVector(0.0f, 0.0f, TopZ - 50.0f), FVector(5000.0f, 5000.0f, 50.0f));
}

ABlockingVolume* FPlayerTest::AddWallFacingMinusX(float FaceX)
{
    // The half thickness is 50: a face at 200 puts the centre at 250 and the back at 300.
    return TestWorld.AddBox(FVector(FaceX + 50.0f, 0.0f, 500.0f), FVector(50.0f, 5000.0f, 1000.0f));
}

ACharacter* FPlayerTest::SpawnCharacter(const FVector& Location, UClass* Class)
{
    ACharacter* const Character = TestWorld.Spawn<ACharacter>(Class ? Class : ACharacter::StaticClass(), Location);
    EXPECT_NE(Character, nullptr);
    return Character;
}

// The height is 88 + 1 = 89 whatever floor was added, so this fits only a floor whose top is at 0.
ACharacter* FPlayerTest::SpawnCharacterOnFloor(float X, float Y, UClass* Class)
{
    // A hair above the floor, so the first walking step finds it.
    return SpawnCharacter(FVector(X, Y, CapsuleHalfHeight + 1.0f), Class);
}

APlayerController* FPlayerTest::SpawnLocalPlayerController(UClass* Class)
{
    APlayerController* const Controller =
        TestWorld.Spawn<APlayerController>(Class ? Class : APlayerController::StaticClass());
    EXPECT_NE(Controller, nullptr);
    if (Controller)
    {
        Controller->SetPlayer(NewObject<ULocalPlayer>());
    }
    return Controller;
}

UClass* FPlayerTest::MakeContentClass(UClass* Parent)
{
    // Works only while a test is running, since there is no current test info otherwise.
    const std::string Test = testing::UnitTest::GetInstance()->current_test_info()->name();
    std::string Name;
    // The counter keeps several classes of one test apart, and characters that are not letters or
    // digits, such as the slash in parameterised test names, become underscores. The cast is
    // needed because isalnum is undefined for negative char values.
    for (char Char : Test + std::to_string(++ClassCount))
    {
        Name += std::isalnum(static_cast<unsigned char>(Char)) ? Char : '_';
    }
    const std::string Path = "/Game/PlayerTests/BP_" + Name + ".BP_" + Name + "_C";
    UClass* const Class = CreateContentClass(*FString::FromUtf8(Path), Parent);
    EXPECT_NE(Class, nullptr) << Path;
    return Class;
}
