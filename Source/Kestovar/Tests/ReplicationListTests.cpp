/*
 * Checks which properties game classes register for replication by comparing two lists taken from
 * class default objects, one from the game class and one from its engine parent. The parent's
 * entries must come first and in the same order, followed by exactly the named additions.
 * Properties are matched by RepIndex, so the classes must be registered before the lists are
 * gathered.
 */
#include "Components/ActorComponent.h"
#include "GameFramework/Actor.h"
#include "GameFramework/Character.h"
#include "KestovarCharacterBase.h"
#include "UObject/CoreNet.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/UnrealType.h"
#include "WeaponBase.h"
#include "WeaponBase2.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

struct FListCase
{
    const char* Name;
    // Function pointers, so StaticClass runs inside the loop and not while the table is built.
    UClass* (*ClassFunc)();
    UClass* (*ParentFunc)();
    std::vector<const char*> Added;
};

// The game's classes list their own replicated properties after everything the engine parent lists, without a
// condition and notified on change; the character's Weapon component replicates itself and is not listed.
TEST(ReplicationListTest, GameClassesAppendTheirPropertiesToTheParentsList)
{
    ProcessNewlyLoadedUObjects();
    const FListCase Cases[] = {
        {"character",
         &AKestovarCharacterBase::StaticClass,
         &ACharacter::StaticClass,
         {"Equipment", "Health", "WeaponClass", "EquipmentClass"}},
        {"weapon", &AWeaponBase2::StaticClass, &AActor::StaticClass, {"AmmoCount"}},
        {"deprecated weapon component",
         &UDEPRECATED_WeaponBase::StaticClass,
         &UActorComponent::StaticClass,
         {"AmmoCount", "bReloading", "bFiring", "bCycling", "bCharging"}},
    };
    for (const FListCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        TArray<FLifetimeProperty> ParentList;
        Case.ParentFunc()->GetDefaultObject()->GetLifetimeReplicatedProps(ParentList);
        TArray<FLifetimeProperty> List;
        Case.ClassFunc()->GetDefaultObject()->GetLifetimeReplicatedProps(List);

        // Fatal, since the loops below index List on the strength of this count: with four
        // additions, the last one sits at ParentList.Num() + 3.
        ASSERT_EQ(List.Num(), ParentList.Num() + static_cast<int32>(Case.Added.size()));
        for (int32 Index = 0; Index < ParentList.Num(); ++Index)
        {
            EXPECT_EQ(List[Index].RepIndex, ParentList[Index].RepIndex) << Index;
        }
        for (size_t Index = 0; Index < Case.Added.size(); ++Index)
        {
            const FLifetimeProperty& Entry = List[ParentList.Num() + static_cast<int32>(Index)];
            // A misspelt or removed property gives null here and stops the test before RepIndex is
            // read.
            const UProperty* const Property =
                Case.ClassFunc()->FindPropertyByName(FName(FString::FromUtf8(Case.Added[Index])));
            ASSERT_NE(Property, nullptr) << Case.Added[Index];
            EXPECT_EQ(Entry.RepIndex, Property->RepIndex) << Case.Added[Index];
            EXPECT_EQ(Entry.Condition, COND_None) << Case.Added[Index];
            EXPECT_EQ(Entry.RepNotifyCondition, REPNOTIFY_OnChanged) << Case.Added[Index];
        }
        // Classes without a property of this name skip the check.
        if (const UProperty* const Weapon = Case.ClassFunc()->FindPropertyByName(FName(TEXT("Weapon"))))
        {
            for (const FLifetimeProperty& Entry : List)
            {
                EXPECT_NE(Entry.RepIndex, Weapon->RepIndex) << "Weapon is not listed";
            }
        }
    }
}

} // namespace
