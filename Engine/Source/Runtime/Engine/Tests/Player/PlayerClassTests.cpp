/*
 * Checks what the player classes declare and how their fresh instances look, without playing
 * anything. The first test reads the reflection data: it looks up properties and functions by name
 * and compares their flags with tables. The other two spawn a character and a player controller
 * and compare components, names, sizes and default values with fixed expectations. Other code and
 * content can depend on these values, so a failure here points to a changed declaration or
 * constructor rather than to changed movement.
 */
#include "Components/SkeletalMeshComponent.h"
#include "Player/PlayerTestFixture.h"
#include "UObject/Package.h"

namespace
{

TEST(PlayerClassTest, ReplicatedMembersAreDeclaredForTheNetwork)
{
    // This test does not use the world fixture, so it has the native classes registered itself
    // before it searches them for members.
    ProcessNewlyLoadedUObjects();
    // One property and its expected declaration. All Required flags have to be set, no Forbidden
    // flag may be set, and RepNotify has to equal the property's notify function name.
    struct FPropertyCase
    {
        // The function is stored rather than its result, so the class is fetched only when the
        // case runs.
        UClass* (*StaticClassFunc)();
        const TCHAR* Name;
        EPropertyFlags Required;
        EPropertyFlags Forbidden;
        const char* RepNotify;
    };
    // The two player names are a pair: PlayerNamePrivate is replicated and hidden from blueprints,
    // while PlayerName is readable by blueprints and must not be replicated. The input scales come
    // from configuration and stay off the network as well.
    const FPropertyCase Cases[] = {
        {&APlayerState::StaticClass, TEXT("PlayerNamePrivate"),
         CPF_Net | CPF_RepNotify | CPF_NativeAccessSpecifierPrivate, CPF_BlueprintVisible, "OnRep_PlayerName"},
        {&APlayerState::StaticClass, TEXT("PlayerName"),
         CPF_BlueprintVisible | CPF_BlueprintReadOnly | CPF_NativeAccessSpecifierPublic, CPF_Net, ""},
        {&APlayerController::StaticClass, TEXT("InputYawScale"), CPF_Config, CPF_Net, ""},
        {&APlayerController::StaticClass, TEXT("InputPitchScale"), CPF_Config, CPF_Net, ""},
    };
    for (const FPropertyCase& Case : Cases)
    {
        const UProperty* const Property = Case.StaticClassFunc()->FindPropertyByName(FName(Case.Name));
        // A missing property ends the test here, since the checks below dereference the pointer.
        ASSERT_NE(Property, nullptr) << KvPlayerTest::Narrow(FString(Case.Name));
        EXPECT_TRUE(Property->HasAllPropertyFlags(Case.Required)) << KvPlayerTest::Narrow(FString(Case.Name));
        EXPECT_FALSE(Property->HasAnyPropertyFlags(Case.Forbidden)) << KvPlayerTest::Narrow(FString(Case.Name));
        EXPECT_EQ(Property->RepNotifyFunc, FName(Case.RepNotify)) << KvPlayerTest::Narrow(FString(Case.Name));
    }

    struct FFunctionCase
    {
        UClass* (*StaticClassFunc)();
        const TCHAR* Name;
        EFunctionFlags Required;
    };
    // Three groups with different needs: reliable calls that run on the owning client, native
    // events that a blueprint can override, and console commands. Only the listed flags are
    // required, so a function may carry others.
    const FFunctionCase Functions[] = {
        {&ACharacter::StaticClass, TEXT("ClientCheatWalk"), FUNC_Net | FUNC_NetClient | FUNC_NetReliable},
        {&ACharacter::StaticClass, TEXT("ClientCheatFly"), FUNC_Net | FUNC_NetClient | FUNC_NetReliable},
        {&ACharacter::StaticClass, TEXT("ClientCheatGhost"), FUNC_Net | FUNC_NetClient | FUNC_NetReliable},
        {&APlayerController::StaticClass, TEXT("ClientMessage"), FUNC_Net | FUNC_NetClient | FUNC_NetReliable},
        {&ACharacter::StaticClass, TEXT("CanJumpInternal"), FUNC_Native | FUNC_BlueprintEvent | FUNC_Const},
        {&ACharacter::StaticClass, TEXT("OnJumped"), FUNC_Native | FUNC_BlueprintEvent},
        {&UCheatManager::StaticClass, TEXT("BugItGoString"), FUNC_Exec},
        {&UCheatManager::StaticClass, TEXT("God"), FUNC_Exec},
    };
    for (const FFunctionCase& Case : Functions)
    {
        const UFunction* const Function = Case.StaticClassFunc()->FindFunctionByName(FName(Case.Name));
        ASSERT_NE(Function, nullptr) << KvPlayerTest::Narrow(FString(Case.Name));
        EXPECT_TRUE(Function->HasAllFunctionFlags(Case.Required)) << KvPlayerTest::Narrow(FString(Case.Name));
    }
}

TEST_F(FPlayerTest, TheCharacterIsMadeOfItsEngineComponents)
{
    ACharacter* const Character = SpawnCharacter(FVector(0.0f, 0.0f, 500.0f));
    // These have to be assertions, because everything after them dereferences the three
    // components.
    ASSERT_NE(Character->GetCapsuleComponent(), nullptr);
    ASSERT_NE(Character->GetMesh(), nullptr);
    ASSERT_NE(Character->GetCharacterMovement(), nullptr);

    EXPECT_EQ(Character->GetRootComponent(), Character->GetCapsuleComponent());
    EXPECT_EQ(Character->GetCapsuleComponent()->GetFName(), FName(TEXT("CollisionCylinder")));
    EXPECT_EQ(Character->GetMesh()->GetFName(), FName(TEXT("CharacterMesh0")));
    EXPECT_EQ(Character->GetCharacterMovement()->GetFName(), FName(TEXT("CharMoveComp")));
    // The constant and the getter must lead to the same object, so a subobject looked up by the
    // constant is the component that moves the character.
    EXPECT_EQ(Character->GetDefaultSubobjectByName(ACharacter::CharacterMovementComponentName),
              Character->GetCharacterMovement());
    EXPECT_FLOAT_EQ(Character->GetCapsuleComponent()->GetUnscaledCapsuleRadius(), 34.0f);
    EXPECT_FLOAT_EQ(Character->GetCapsuleComponent()->GetUnscaledCapsuleHalfHeight(), 88.0f);
    EXPECT_EQ(Character->GetMesh()->GetAttachParent(), Character->GetCapsuleComponent());

    UCharacterMovementComponent* const CharacterMovement = Character->GetCharacterMovement();
    EXPECT_EQ(CharacterMovement->UpdatedComponent, Character->GetCapsuleComponent()) << "its own, not the template's";
    EXPECT_EQ(CharacterMovement->CharacterOwner, Character);
    EXPECT_EQ(CharacterMovement->GetPawnOwner(), Character);
    EXPECT_EQ(Character->GetMovementComponent(), CharacterMovement);

    // The jump tests build on these two defaults: one jump before landing, and a press that is
    // used up in the first step.
    EXPECT_EQ(Character->JumpMaxCount, 1);
    EXPECT_FLOAT_EQ(Character->JumpMaxHoldTime, 0.0f);
    EXPECT_TRUE(Character->bUseControllerRotationYaw);
    EXPECT_FALSE(Character->bUseControllerRotationPitch);

    // The angle and the Z limit are two forms of one setting, the limit being the cosine of the
    // angle: cos(45°) is about 0.7071.
    CharacterMovement->SetWalkableFloorAngle(45.0f);
    EXPECT_FLOAT_EQ(CharacterMovement->GetWalkableFloorAngle(), 45.0f);
    EXPECT_NEAR(CharacterMovement->GetWalkableFloorZ(), 0.7071f, 1e-4f);
    // Angles above 90 degrees are clamped, so 120 reads back as 90.
    CharacterMovement->SetWalkableFloorAngle(120.0f);
    EXPECT_FLOAT_EQ(CharacterMovement->GetWalkableFloorAngle(), 90.0f);
}

// The controller is spawned directly and never given a player, which is why PlayerInput is still
// null at the end.
TEST_F(FPlayerTest, ThePlayerControllerStartsWithTheEngineDefaults)
{
    APlayerController* const Controller = TestWorld.Spawn<APlayerController>();
    EXPECT_FLOAT_EQ(Controller->InputYawScale, 2.5f);
    EXPECT_FLOAT_EQ(Controller->InputPitchScale, -2.5f);
    EXPECT_FLOAT_EQ(Controller->InputRollScale, 1.0f);
    EXPECT_EQ(Controller->CheatClass.Get(), UCheatManager::StaticClass());
    EXPECT_FALSE(Controller->bShowMouseCursor);
    EXPECT_FALSE(Controller->bShouldPerformFullTickWhenPaused);
    EXPECT_TRUE(Controller->IsPlayerController());
    EXPECT_EQ(Controller->PlayerInput, nullptr) << "made only for a local player";
}

} // namespace
