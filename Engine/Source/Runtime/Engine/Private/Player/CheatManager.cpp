/*
 * Console cheats for the player whose controller is this object's outer: taking no damage, flying,
 * ghosting, walking, and jumping to a given place. Each one looks up the controller first and does
 * nothing without it. Fly, Ghost and Walk share RunCharacterCheat, which decides whether the body
 * must also run on this machine. BugItGoString reads a location and rotation from text and passes
 * them to BugItGo, which does the moving; text that cannot be read in full moves nobody.
 */
#include "GameFramework/CheatManager.h"

#include "GameFramework/Character.h"
#include "GameFramework/PawnMovementComponent.h"
#include "GameFramework/PlayerController.h"
#include "Misc/Parse.h"
#include "Player/PlayerLog.h"

UCheatManager::UCheatManager() = default;

void UCheatManager::InitCheatManager() {}

APlayerController* UCheatManager::GetOuterAPlayerController() const
{
    // Null when the outer is some other kind of object, which is why the callers test the result.
    return Cast<APlayerController>(GetOuter());
}

void UCheatManager::God()
{
    APlayerController* const Controller = GetOuterAPlayerController();
    if (!Controller)
    {
        return;
    }
    APawn* const Pawn = Controller->GetPawn();
    if (!Pawn)
    {
        Controller->ClientMessage(TEXT("No APawn* possessed"));
        return;
    }
    // The flag flips on each call and sits on the pawn, not on the player, so a different pawn has
    // its own setting.
    if (Pawn->bCanBeDamaged)
    {
        Pawn->bCanBeDamaged = false;
        Controller->ClientMessage(TEXT("God mode on"));
    }
    else
    {
        Pawn->bCanBeDamaged = true;
        Controller->ClientMessage(TEXT("God Mode off"));
    }
}

namespace
{

// The client call reaches the player who controls the character; a copy nobody controls here gets the body
// directly, so the machine running the cheat sees it take effect too.
template <typename ClientCall, typename DirectCall>
void RunCharacterCheat(ACharacter* Character, ClientCall&& Call, DirectCall&& Direct)
{
    Call(Character);
    // The client call can run game code that destroys the character, so it is checked again before
    // the body runs. A locally controlled character is left out, or the cheat would be applied to
    // it twice.
    if (IsValid(Character) && !Character->IsLocallyControlled())
    {
        Direct(Character);
    }
}

} // namespace

void UCheatManager::Fly()
{
    APlayerController* const Controller = GetOuterAPlayerController();
    ACharacter* const Character = Controller ? Cast<ACharacter>(Controller->GetPawn()) : nullptr;
    // Covers a missing controller, no pawn, a pawn that is not a character, and a character being
    // destroyed. Past this test Controller cannot be null, since Character came from it.
    if (!IsValid(Character))
    {
        return;
    }
    Controller->ClientMessage(TEXT("You feel much lighter"));
    // The first lambda makes the client call, which may travel to another machine; the second runs
    // the implementation here.
    RunCharacterCheat(
        Character, [](ACharacter* C) { C->ClientCheatFly(); },
        [](ACharacter* C) { C->ClientCheatFly_Implementation(); });
}

void UCheatManager::Ghost()
{
    APlayerController* const Controller = GetOuterAPlayerController();
    ACharacter* const Character = Controller ? Cast<ACharacter>(Controller->GetPawn()) : nullptr;
    if (!IsValid(Character))
    {
        return;
    }
    Controller->ClientMessage(TEXT("You feel ethereal"));
    RunCharacterCheat(
        Character, [](ACharacter* C) { C->ClientCheatGhost(); },
        [](ACharacter* C) { C->ClientCheatGhost_Implementation(); });
}

void UCheatManager::Walk()
{
    APlayerController* const Controller = GetOuterAPlayerController();
    ACharacter* const Character = Controller ? Cast<ACharacter>(Controller->GetPawn()) : nullptr;
    if (!IsValid(Character))
    {
        return;
    }
    RunCharacterCheat(
        Character, [](ACharacter* C) { C->ClientCheatWalk(); },
        [](ACharacter* C) { C->ClientCheatWalk_Implementation(); });
}

// Moving the player -----------------------------------------------------------------------------------------------

namespace
{

bool ParseThreeNumbers(const FString& Text, float& OutA, float& OutB, float& OutC)
{
    TArray<FString> Parts;
    // Empty parts are kept rather than skipped, so "1,,2,3" yields four parts and is refused
    // instead of being read as 1, 2, 3.
    Text.ParseIntoArray(Parts, TEXT(","), false);
    if (Parts.Num() != 3)
    {
        return false;
    }
    // Numbers are collected here first and the outputs written only once all three are good, so
    // "1,2,x" leaves the caller's values unchanged.
    float Values[3] = {};
    for (int32 Index = 0; Index < 3; ++Index)
    {
        // The strict reading: a whole, finite number and nothing else.
        if (!FParse::Number(*Parts[Index].TrimStartAndEnd(), Values[Index]))
        {
            return false;
        }
    }
    OutA = Values[0];
    OutB = Values[1];
    OutC = Values[2];
    return true;
}

} // namespace

bool UCheatManager::ParseVectorText(const FString& Text, FVector& OutVector)
{
    FVector Parsed;
    if (!ParseThreeNumbers(Text, Parsed.X, Parsed.Y, Parsed.Z))
    {
        return false;
    }
    OutVector = Parsed;
    return true;
}

bool UCheatManager::ParseRotatorText(const FString& Text, FRotator& OutRotator)
{
    FRotator Parsed;
    // The order is pitch, yaw, roll, so "0,90,0" is a yaw of 90.
    if (!ParseThreeNumbers(Text, Parsed.Pitch, Parsed.Yaw, Parsed.Roll))
    {
        return false;
    }
    OutRotator = Parsed;
    return true;
}

void UCheatManager::BugItGoString(const FString& TheLocation, const FString& TheRotation)
{
    APlayerController* const Controller = GetOuterAPlayerController();
    if (!Controller)
    {
        return;
    }
    APawn* const Pawn = Controller->GetPawn();

    // An empty text keeps what the player has now.
    FVector Location = Pawn ? Pawn->GetActorLocation() : Controller->GetActorLocation();
    // Trimmed first, so text made up of blanks counts as empty and keeps the current location. The
    // warning still prints the text as it was typed.
    const FString LocationText = TheLocation.TrimStartAndEnd();
    if (!LocationText.IsEmpty() && !ParseVectorText(LocationText, Location))
    {
        UE_LOG(LogCheatManager, Warning,
               TEXT("BugItGoString: the location '%s' is not three finite numbers separated by commas; nobody is "
                    "moved"),
               *TheLocation);
        return;
    }
    FRotator Rotation = Controller->GetControlRotation();
    const FString RotationText = TheRotation.TrimStartAndEnd();
    // Both texts are read before anything moves, so a good location with a bad rotation changes
    // nothing.
    if (!RotationText.IsEmpty() && !ParseRotatorText(RotationText, Rotation))
    {
        UE_LOG(LogCheatManager, Warning,
               TEXT("BugItGoString: the rotation '%s' is not three finite numbers separated by commas; nobody is "
                    "moved"),
               *TheRotation);
        return;
    }
    BugItGo(Location.X, Location.Y, Location.Z, Rotation.Pitch, Rotation.Yaw, Rotation.Roll);
}

void UCheatManager::BugItGo(float X, float Y, float Z, float Pitch, float Yaw, float Roll)
{
    APlayerController* const Controller = GetOuterAPlayerController();
    if (!Controller)
    {
        return;
    }
    const FVector Location(X, Y, Z);
    const FRotator Rotation(Pitch, Yaw, Roll);
    // Checked here as well because BugItGo can be called directly with numbers, without going
    // through the text parsing.
    if (Location.ContainsNaN() || Rotation.ContainsNaN())
    {
        UE_LOG(LogCheatManager, Warning, TEXT("BugItGo: a place that is not finite; nobody is moved"));
        return;
    }
    UE_LOG(LogCheatManager, Log, TEXT("BugItGo to: %s %s"), *Location.ToString(), *Rotation.ToString());
    if (APawn* const Pawn = Controller->GetPawn())
    {
        Pawn->TeleportTo(Location, Rotation);
        // Turns the body on the axes this pawn takes from its controller, without waiting for a
        // later update to do it.
        Pawn->FaceRotation(Rotation, 0.0f);
        if (UPawnMovementComponent* const Movement = Pawn->GetMovementComponent())
        {
            // Without this the speed from before the jump would carry on at the new place.
            Movement->StopMovementImmediately();
        }
    }
    // Outside the pawn branch, so a player with no pawn still has the view turned, although
    // nothing is moved.
    Controller->SetControlRotation(Rotation);
}
