// The arena's player character with its rifle and medkit. The rifle's fire asks the server to shoot; the
// server traces the shot from the character's view, spends a round, applies recoil and damage, and a kill
// starts the victim again. The owning player is shown ammunition and health and hears fire and jumps.
#include "ArenaMatch.h"
#include "KestovarContent.h"

#include "AkGameplayStatics.h"
#include "CollisionQueryParams.h"
#include "Engine/Engine.h"
#include "Engine/World.h"
#include "EquipmentBase.h"
#include "KVCameraComponent.h"
#include "KestovarCharacterBase.h"
#include "UObject/ContentClass.h"
#include "WeaponBase2.h"

namespace KestovarContent
{
namespace
{

// On-screen message keys: each replaces its previous message.
constexpr int32 AmmoMessageKey = 101;
constexpr int32 HealthMessageKey = 102;
constexpr int32 MedkitMessageKey = 103;
constexpr float MessageSeconds = 5.0f;

const TCHAR* const FireEvent = TEXT("Play_Rifle_Fire");
const TCHAR* const JumpEvent = TEXT("Play_Jump");

// Finds the character through the weapon's owner. No weapon, no owner or an owner of another class
// all give null, and both users allow for it: the fire handler returns, and ShowToOwner shows
// nothing.
AKestovarCharacterBase* CarrierOf(const AActor* Weapon)
{
    return Weapon ? Cast<AKestovarCharacterBase>(Weapon->GetOwner()) : nullptr;
}

// Shows the text only on the machine that controls the pawn, so the same handler may run on the
// server or for another player's copy without a message there. A null pawn is accepted, which lets
// callers pass the result of a cast directly.
void ShowToOwner(const APawn* Pawn, int32 Key, const FString& Text)
{
    if (GEngine && Pawn && Pawn->IsLocallyControlled())
    {
        GEngine->AddOnScreenDebugMessage(Key, MessageSeconds, FColor::White, Text);
    }
}

// Keeps to the same local-control rule as ShowToOwner. The sound is placed where the pawn stands
// at the moment of the call.
void PostToOwner(APawn* Pawn, const TCHAR* Event)
{
    if (Pawn && Pawn->IsLocallyControlled())
    {
        UAkGameplayStatics::PostEventAtLocationByName(Event, Pawn->GetActorLocation(), Pawn->GetActorRotation(), Pawn);
    }
}

// The server's body of the fire call: the shot goes from the character's camera along its control rotation.
void FireOnServer(AKestovarCharacterBase* Shooter)
{
    AWeaponBase2* const Weapon = Shooter ? Shooter->GetWeaponActor() : nullptr;
    UWorld* const World = Shooter ? Shooter->GetWorld() : nullptr;
    // A null shooter leaves Weapon and World null, so the test stops before it reads
    // Shooter->Health. Rounds and health are judged here, on the server's own copies, whatever the
    // firing player's machine has already shown or played.
    if (!Weapon || !World || Weapon->AmmoCount <= 0 || Shooter->Health <= 0.0f)
    {
        return;
    }
    // The round is spent before the trace, so a miss costs as much as a hit. From a full clip of
    // 30 the first shot leaves 29.
    Weapon->SetAmmoCount(Weapon->AmmoCount - 1);

    const FVector Start =
        Shooter->FirstPersonCamera ? Shooter->FirstPersonCamera->GetComponentLocation() : Shooter->GetActorLocation();
    // Vector() has length one, so the trace is exactly RifleRange long: 10000 units, or 100 metres
    // at the engine's usual centimetre scale.
    const FVector End = Start + Shooter->GetControlRotation().Vector() * RifleRange;
    FCollisionQueryParams Params;
    // The trace begins inside or close to the shooter's own body. Without these two exclusions it
    // could stop at the shooter or the rifle and never reach a target.
    Params.AddIgnoredActor(Shooter);
    Params.AddIgnoredActor(Weapon);
    FHitResult Hit;
    const bool bHit = World->LineTraceSingleByChannel(Hit, Start, End, ECC_Visibility, Params);
    // Recoil follows the trace, so it cannot bend the shot that caused it. It is applied for a
    // miss too, because the test for a victim comes later.
    Shooter->ApplyRecoil(Weapon->RecoilForce);

    AKestovarCharacterBase* const Victim = bHit ? Cast<AKestovarCharacterBase>(Hit.GetActor()) : nullptr;
    // A wall or any other actor casts to null and ends the shot here. A character already at zero
    // health is passed over as well, so one death is not reported twice.
    if (!Victim || Victim->Health <= 0.0f)
    {
        return;
    }
    // Health stops at zero. With 25 damage against 100 health the steps are 75, 50, 25 and 0, so
    // the fourth hit kills.
    Victim->SetHealth(FMath::Max(Victim->Health - RifleDamage, 0.0f));
    // Must follow SetHealth, because the damage record reads the victim's health as what remains
    // after the hit.
    ReportDamage(Shooter, Victim, RifleDamage);
    if (Victim->Health <= 0.0f)
    {
        // Comes last because ReportKill destroys the victim; nothing may use Victim after this
        // call.
        ReportKill(Shooter, Victim);
    }
}

} // namespace

// Makes the class first, then gives it defaults and function bodies. Null means that the class
// could not be made, and RegisterContentClasses then makes no character or game mode either.
UClass* MakeRifleClass()
{
    UClass* const Class = CreateContentClass(RiflePath, AWeaponBase2::StaticClass());
    if (!Class)
    {
        return nullptr;
    }
    SetContentDefault(Class, TEXT("ClipSize"), RifleClipSize);
    SetContentDefault(Class, TEXT("RecoilForce"), RifleRecoilForce);
    SetContentDefault(Class, TEXT("ReloadTime"), 1.5f);
    ImplementContentFunction(Class, TEXT("GetWeaponName"),
                             [](FContentCall& Call) { Call.SetReturn(FString(TEXT("Rifle"))); });
    ImplementContentFunction(Class, TEXT("OnFirePressed"),
                             [](FContentCall& Call)
                             {
                                 AKestovarCharacterBase* const Carrier = CarrierOf(Call.GetObjectAs<AActor>());
                                 if (!Carrier)
                                 {
                                     return;
                                 }
                                 // The sound does not wait for the server's answer, so the player
                                 // hears the shot without network delay.
                                 PostToOwner(Carrier, FireEvent);
                                 // ServerFireRifle is added to the character class at run time and
                                 // has no C++ member to call, so it is looked up by name. A
                                 // carrier whose class lacks it fires nothing. The function takes
                                 // no parameters, hence the null parameter block.
                                 if (UFunction* const Fire = Carrier->FindFunction(TEXT("ServerFireRifle")))
                                 {
                                     Carrier->ProcessEvent(Fire, nullptr);
                                 }
                             });
    ImplementContentFunction(
        Class, TEXT("K2_OnAmmoCountSet"),
        [](FContentCall& Call)
        {
            AWeaponBase2* const Weapon = Call.GetObjectAs<AWeaponBase2>();
            // The count comes from the call's own Value and the clip size from the weapon, so 29
            // rounds left of 30 reads "Rifle: 29/30".
            ShowToOwner(CarrierOf(Weapon), AmmoMessageKey,
                        FString::Printf(TEXT("Rifle: %d/%d"), Call.Get<int32>(TEXT("Value")), Weapon->ClipSize));
        });
    ImplementContentFunction(Class, TEXT("Reload"),
                             [](FContentCall& Call)
                             {
                                 AWeaponBase2* const Weapon = Call.GetObjectAs<AWeaponBase2>();
                                 // Only the side with authority changes the count. The clip is
                                 // filled to its full size whatever was left in it, and no reserve
                                 // of rounds is drawn on.
                                 if (Weapon->HasAuthority())
                                 {
                                     Weapon->SetAmmoCount(Weapon->ClipSize);
                                 }
                             });
    return Class;
}

UClass* MakeMedkitClass()
{
    UClass* const Class = CreateContentClass(MedkitPath, UEquipmentBase::StaticClass());
    if (!Class)
    {
        return nullptr;
    }
    ImplementContentFunction(Class, TEXT("OnUse"),
                             [](FContentCall& Call)
                             {
                                 const UEquipmentBase* const Medkit = Call.GetObjectAs<UEquipmentBase>();
                                 // An owner that is not a pawn casts to null, and then no message
                                 // is shown.
                                 ShowToOwner(Cast<APawn>(Medkit->GetOwner()), MedkitMessageKey,
                                             FString(TEXT("Medkit: used")));
                             });
    return Class;
}

// Both classes must exist already, since they become the defaults that decide what each new
// character carries.
UClass* MakeCharacterClass(UClass* RifleClass, UClass* MedkitClass)
{
    UClass* const Class = CreateContentClass(CharacterPath, AKestovarCharacterBase::StaticClass());
    if (!Class)
    {
        return nullptr;
    }
    SetContentDefault(Class, TEXT("WeaponClass"), TSubclassOf<AWeaponBase2>(RifleClass));
    SetContentDefault(Class, TEXT("EquipmentClass"), TSubclassOf<UEquipmentBase>(MedkitClass));
    SetContentDefault(Class, TEXT("Health"), CharacterMaxHealth);
    SetContentDefault(Class, TEXT("MaxHealth"), CharacterMaxHealth);
    // The flags make this a reliable server call: made by the owning client, its body runs on the
    // server. It carries no parameters, so FireOnServer works out the aim, the target and the
    // damage from server state alone.
    AddContentFunction(Class, TEXT("ServerFireRifle"), FUNC_Net | FUNC_NetServer | FUNC_NetReliable, {},
                       [](FContentCall& Call) { FireOnServer(Call.GetObjectAs<AKestovarCharacterBase>()); });
    ImplementContentFunction(Class, TEXT("OnFire_Pressed"),
                             [](FContentCall& Call)
                             {
                                 AKestovarCharacterBase* const Character = Call.GetObjectAs<AKestovarCharacterBase>();
                                 // True only while the character is alive. FireOnServer tests
                                 // health again, because this answer may be given on the player's
                                 // machine, where health can lag behind the server.
                                 Call.SetReturn(Character->Health > 0.0f);
                             });
    ImplementContentFunction(Class, TEXT("K2_OnHealthSet"),
                             [](FContentCall& Call)
                             {
                                 ShowToOwner(Call.GetObjectAs<APawn>(), HealthMessageKey,
                                             FString::Printf(TEXT("Health: %.0f"), Call.Get<float>(TEXT("Value"))));
                             });
    ImplementContentFunction(Class, TEXT("OnJumped"),
                             [](FContentCall& Call)
                             {
                                 PostToOwner(Call.GetObjectAs<APawn>(), JumpEvent);
                                 // Hands the call on to the native body of OnJumped, so the sound
                                 // is added to that behaviour and does not replace it.
                                 Call.CallNativeDefault();
                             });
    return Class;
}

} // namespace KestovarContent
