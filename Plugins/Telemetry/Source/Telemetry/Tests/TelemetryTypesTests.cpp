// The event records as plain values: what a fresh one holds and what a copy carries.
#include "TelemetryTypes.h"

#include "UObject/Class.h"

#include <gtest/gtest.h>

namespace
{
// Takes the base by reference, so one check serves every record type. TET_Kill is the type a
// record holds until someone sets another.
void ExpectBaseAtDefaults(const FTelemetryEvent& Event)
{
    EXPECT_EQ(Event.Timestamp.GetTicks(), 0);
    EXPECT_EQ(Event.RoundTime.GetTicks(), 0);
    EXPECT_EQ(Event.RemainingTime.GetTicks(), 0);
    EXPECT_EQ(Event.Type, FTelemetryEventType::TET_Kill);
}

void ExpectZero(const FVector& Vector)
{
    EXPECT_EQ(Vector.X, 0.f);
    EXPECT_EQ(Vector.Y, 0.f);
    EXPECT_EQ(Vector.Z, 0.f);
}

// Gives all four base members values other than their defaults, so a copy that drops one of them
// fails ExpectFilledBase. A tick is 100 ns: 752500000 ticks are 75.25 s, and the negative
// remaining time, -224.75 s, shows that the sign is carried too.
template <typename EventType>
void FillBase(EventType& Event)
{
    Event.Timestamp = FDateTime(637185312000000000LL);
    Event.RoundTime = FTimespan(752500000LL);
    Event.RemainingTime = FTimespan(-2247500000LL);
    Event.Type = FTelemetryEventType::TET_RoundEnd;
}

// Repeats the literals of FillBase; the two must be changed together.
void ExpectFilledBase(const FTelemetryEvent& Event)
{
    EXPECT_EQ(Event.Timestamp.GetTicks(), 637185312000000000LL);
    EXPECT_EQ(Event.RoundTime.GetTicks(), 752500000LL);
    EXPECT_EQ(Event.RemainingTime.GetTicks(), -2247500000LL);
    EXPECT_EQ(Event.Type, FTelemetryEventType::TET_RoundEnd);
}
} // namespace

// The named records are declared without an initialiser, so nothing zeroes them from outside: the
// expected values have to come from the types' own constructors or member defaults. A member added
// to a record is covered only once it gets a line here.
TEST(TelemetryRecordDefaults, EveryMemberStartsAtZeroOrEmpty)
{
    ExpectBaseAtDefaults(FTelemetryEvent());

    const FTelemetryKillEvent Kill;
    ExpectBaseAtDefaults(Kill);
    EXPECT_TRUE(Kill.KillingPlayer.IsEmpty());
    EXPECT_TRUE(Kill.KilledPlayer.IsEmpty());
    EXPECT_TRUE(Kill.Weapon.IsEmpty());
    EXPECT_TRUE(Kill.Equipment.IsEmpty());
    ExpectZero(Kill.KillingPlayerPosition);
    ExpectZero(Kill.KilledPlayerPosition);
    EXPECT_EQ(Kill.KillingPlayerHealth, 0.f);

    const FTelemetryDamageEvent Damage;
    ExpectBaseAtDefaults(Damage);
    EXPECT_TRUE(Damage.DamagingPlayer.IsEmpty());
    EXPECT_TRUE(Damage.DamagedPlayer.IsEmpty());
    EXPECT_TRUE(Damage.Weapon.IsEmpty());
    EXPECT_EQ(Damage.DamageDealt, 0.f);
    ExpectZero(Damage.DamagingPlayerPosition);
    ExpectZero(Damage.DamagedPlayerPosition);
    EXPECT_EQ(Damage.DamagingPlayerHealth, 0.f);
    EXPECT_EQ(Damage.DamagedPlayerHealth, 0.f);

    const FTelemetryChangeLoadoutEvent Loadout;
    ExpectBaseAtDefaults(Loadout);
    // Looping over pointers checks the six strings in place, without copying them.
    for (const FString* Text : {&Loadout.Player, &Loadout.NewName, &Loadout.OldWeapon, &Loadout.NewWeapon,
                                &Loadout.OldEquipment, &Loadout.NewEquipment})
    {
        EXPECT_TRUE(Text->IsEmpty());
    }

    const FTelemetryPlayerConnectEvent Connect;
    ExpectBaseAtDefaults(Connect);
    EXPECT_TRUE(Connect.Player.IsEmpty());
    EXPECT_EQ(Connect.ConnectionCount, 0);

    const FTelemetryPlayerDisconnectEvent Disconnect;
    ExpectBaseAtDefaults(Disconnect);
    EXPECT_TRUE(Disconnect.Player.IsEmpty());
    EXPECT_EQ(Disconnect.ConnectionCount, 0);

    // A spawn has no event type of its own and keeps the first one.
    const FTelemetryPlayerSpawnEvent Spawn;
    ExpectBaseAtDefaults(Spawn);
    EXPECT_TRUE(Spawn.Player.IsEmpty());
    ExpectZero(Spawn.PlayerPosition);
    EXPECT_TRUE(Spawn.Weapon.IsEmpty());
    EXPECT_TRUE(Spawn.Equipment.IsEmpty());

    const FTelemetryPollEvent Poll;
    ExpectBaseAtDefaults(Poll);
    EXPECT_TRUE(Poll.Player.IsEmpty());
    ExpectZero(Poll.PlayerPosition);
    ExpectZero(Poll.PlayerVelocity);

    const FTelemetryRoundBeginEvent Begin;
    ExpectBaseAtDefaults(Begin);
    EXPECT_TRUE(Begin.MapName.IsEmpty());

    const FTelemetryRoundEndEvent End;
    ExpectBaseAtDefaults(End);
    EXPECT_TRUE(End.MapName.IsEmpty());
}

// Covers copy construction with the damage record and assignment with the round-end record, since
// a type can get one right and the other wrong.
TEST(TelemetryRecordCopies, CarryInheritedAndOwnMembers)
{
    FTelemetryDamageEvent Original;
    FillBase(Original);
    Original.DamagingPlayer = TEXT("Red1");
    Original.DamageDealt = 12.5f;
    Original.DamagedPlayerPosition = FVector(1.f, 2.f, 3.f);

    const FTelemetryDamageEvent Copy = Original;
    ExpectFilledBase(Copy);
    EXPECT_EQ(Copy.DamagingPlayer, FString(TEXT("Red1")));
    EXPECT_EQ(Copy.DamageDealt, 12.5f);
    EXPECT_EQ(Copy.DamagedPlayerPosition.Z, 3.f);

    // Assigned starts at the defaults, so the filled base found afterwards can only have come from
    // the assignment.
    FTelemetryRoundEndEvent Assigned;
    FTelemetryRoundEndEvent Source;
    FillBase(Source);
    Source.MapName = TEXT("Arena");
    Assigned = Source;
    ExpectFilledBase(Assigned);
    EXPECT_EQ(Assigned.MapName, FString(TEXT("Arena")));

    // The copy owns its text: changing the original afterwards leaves it alone.
    Source.MapName = TEXT("Other");
    EXPECT_EQ(Assigned.MapName, FString(TEXT("Arena")));
}

// Copies by way of the struct's reflection data instead of a C++ copy expression, and expects the
// base members to arrive along with the record's own.
TEST(TelemetryRecordCopies, ReflectedCopyCarriesInheritedMembers)
{
    FTelemetryKillEvent Original;
    FillBase(Original);
    Original.KillingPlayer = TEXT("Red1");
    Original.KillingPlayerHealth = 37.6f;

    FTelemetryKillEvent Copy;
    // The destination comes first. Both arguments are untyped pointers, so the compiler notices
    // neither a swap nor a wrong type, and Copy must already be constructed because its members
    // are assigned to.
    FTelemetryKillEvent::StaticStruct()->CopyScriptStruct(&Copy, &Original);
    ExpectFilledBase(Copy);
    EXPECT_EQ(Copy.KillingPlayer, FString(TEXT("Red1")));
    // 37.6 has no exact float form, yet exact equality holds because a copy does no arithmetic and
    // both sides start from the same literal.
    EXPECT_EQ(Copy.KillingPlayerHealth, 37.6f);
}
