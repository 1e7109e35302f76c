// Shared set-up of the player tests: a standalone world with a floor, characters and controllers spawned into
// it, a local player, an input configuration of the test's own, and content classes made per test.
#pragma once

#include "Components/CapsuleComponent.h"
#include "Components/InputComponent.h"
#include "Engine/LocalPlayer.h"
#include "GameFramework/Character.h"
#include "GameFramework/CharacterMovementComponent.h"
#include "GameFramework/CheatManager.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/PlayerInput.h"
#include "Logging/LogCapture.h"
#include "Misc/ConfigCacheIni.h"
#include "UObject/ContentClass.h"
#include "World/WorldFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace KvPlayerTest
{

std::string Narrow(const FString& Text);

// Records what handlers bound to input receive.
struct FInputRecorder
{
    int32 Pressed = 0;
    int32 Released = 0;
    TArray<float> AxisValues;

    void OnPressed() { ++Pressed; }
    void OnReleased() { ++Released; }
    void OnAxis(float Value) { AxisValues.Add(Value); }
};

} // namespace KvPlayerTest

class FPlayerTest : public FWorldFixture
{
protected:
    static constexpr float CapsuleHalfHeight = 88.0f;
    static constexpr float CapsuleRadius = 34.0f;

    void SetUp() override;
    void TearDown() override;

    // Layers text over this test's own Input family (the project's files are not read).
    void AddInputConfig(const FString& Text);
    // Forgets every configuration text given so far.
    void ResetConfig();

    // A floor slab whose top is at TopZ, wide enough for every test.
    ABlockingVolume* AddFloor(float TopZ = 0.0f);
    // A wall whose face towards -X is at FaceX.
    ABlockingVolume* AddWallFacingMinusX(float FaceX);

    // A character standing on the floor at (X, Y) when OnFloor, otherwise with its centre at Location.
    ACharacter* SpawnCharacter(const FVector& Location, UClass* Class = nullptr);
    ACharacter* SpawnCharacterOnFloor(float X = 0.0f, float Y = 0.0f, UClass* Class = nullptr);

    // A player controller with a local player, its input system made from the test's configuration.
    APlayerController* SpawnLocalPlayerController(UClass* Class = nullptr);

    // A content class under a name no other test uses: classes live as long as the program.
    UClass* MakeContentClass(UClass* Parent);

    UCharacterMovementComponent* Movement(ACharacter* Character) const { return Character->GetCharacterMovement(); }

private:
    FConfigCacheIni* SavedConfig = nullptr;
    int32 ClassCount = 0;
};
