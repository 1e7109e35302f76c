// The event records that content fills for each match event and hands to UTelemetryLog, with the
// enumerations and delegate types that travel with them in "/Script/Telemetry".
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"

#include "TelemetryTypes.generated.h"

// Kept with an F prefix: content assets refer to the enumeration by this name.
UENUM()
enum class FTelemetryEventType : int32
{
    TET_Kill = 0,
    TET_Damage = 1,
    TET_ChangeLoadout = 2,
    TET_PlayerConnect = 3,
    TET_PlayerDisconnect = 4,
    TET_Poll = 5,
    TET_RoundBegin = 6,
    TET_RoundEnd = 7,
};

UENUM()
enum class FTelemetryVariableType : uint8
{
    TVT_FVECTOR = 0,
    TVT_FLOAT = 1,
    TVT_FSTRING = 2,
};

DECLARE_DYNAMIC_DELEGATE_RetVal(FString, FTelemetryFStringDynamicDelegate);
DECLARE_DYNAMIC_DELEGATE_RetVal(float, FTelemetryfloatDynamicDelegate);
DECLARE_DYNAMIC_DELEGATE_RetVal(FVector, FTelemetryFVectorDynamicDelegate);

// Holds the package's type declarations; it has no behaviour of its own.
UCLASS()
class TELEMETRY_API UTelemetryTypes : public UObject
{
    GENERATED_BODY()
};

// The fields every record starts with. The log prints the three times and never reads Type.
USTRUCT()
struct TELEMETRY_API FTelemetryEvent
{
    GENERATED_BODY()

    UPROPERTY(BlueprintReadWrite, Category = "Telemetry")
    FDateTime Timestamp;

    UPROPERTY(BlueprintReadWrite, Category = "Telemetry")
    FTimespan RoundTime;

    UPROPERTY(BlueprintReadWrite, Category = "Telemetry")
    FTimespan RemainingTime;

    UPROPERTY(BlueprintReadWrite, Category = "Telemetry")
    FTelemetryEventType Type = FTelemetryEventType::TET_Kill;
};

USTRUCT(BlueprintType)
struct TELEMETRY_API FTelemetryKillEvent : public FTelemetryEvent
{
    GENERATED_BODY()

    UPROPERTY(BlueprintReadWrite, Category = "Telemetry")
    FString KillingPlayer;

    UPROPERTY(BlueprintReadWrite, Category = "Telemetry")
    FString KilledPlayer;

    UPROPERTY(BlueprintReadWrite, Category = "Telemetry")
    FString Weapon;

    UPROPERTY(BlueprintReadWrite, Category = "Telemetry")
    FString Equipment;

    UPROPERTY(BlueprintReadWrite, Category = "Telemetry")
    FVector KillingPlayerPosition;

    UPROPERTY(BlueprintReadWrite, Category = "Telemetry")
    FVector KilledPlayerPosition;

    UPROPERTY(BlueprintReadWrite, Category = "Telemetry")
    float KillingPlayerHealth = 0.f;
};

USTRUCT(BlueprintType)
struct TELEMETRY_API FTelemetryDamageEvent : public FTelemetryEvent
{
    GENERATED_BODY()

    UPROPERTY(BlueprintReadWrite, Category = "Telemetry")
    FString DamagingPlayer;

    UPROPERTY(BlueprintReadWrite, Category = "Telemetry")
    FString DamagedPlayer;

    UPROPERTY(BlueprintReadWrite, Category = "Telemetry")
    FString Weapon;

    UPROPERTY(BlueprintReadWrite, Category = "Telemetry")
    float DamageDealt = 0.f;

    UPROPERTY(BlueprintReadWrite, Category = "Telemetry")
    FVector DamagingPlayerPosition;

    UPROPERTY(BlueprintReadWrite, Category = "Telemetry")
    FVector DamagedPlayerPosition;

    UPROPERTY(BlueprintReadWrite, Category = "Telemetry")
    float DamagingPlayerHealth = 0.f;

    UPROPERTY(BlueprintReadWrite, Category = "Telemetry")
    float DamagedPlayerHealth = 0.f;
};

USTRUCT(BlueprintType)
struct TELEMETRY_API FTelemetryChangeLoadoutEvent : public FTelemetryEvent
{
    GENERATED_BODY()

    UPROPERTY(BlueprintReadWrite, Category = "Telemetry")
    FString Player;

    UPROPERTY(BlueprintReadWrite, Category = "Telemetry")
    FString NewName;

    UPROPERTY(BlueprintReadWrite, Category = "Telemetry")
    FString OldWeapon;

    UPROPERTY(BlueprintReadWrite, Category = "Telemetry")
    FString NewWeapon;

    UPROPERTY(BlueprintReadWrite, Category = "Telemetry")
    FString OldEquipment;

    UPROPERTY(BlueprintReadWrite, Category = "Telemetry")
    FString NewEquipment;
};

USTRUCT(BlueprintType)
struct TELEMETRY_API FTelemetryPlayerConnectEvent : public FTelemetryEvent
{
    GENERATED_BODY()

    UPROPERTY(BlueprintReadWrite, Category = "Telemetry")
    FString Player;

    UPROPERTY(BlueprintReadWrite, Category = "Telemetry")
    int32 ConnectionCount = 0;
};

USTRUCT(BlueprintType)
struct TELEMETRY_API FTelemetryPlayerDisconnectEvent : public FTelemetryEvent
{
    GENERATED_BODY()

    UPROPERTY(BlueprintReadWrite, Category = "Telemetry")
    FString Player;

    UPROPERTY(BlueprintReadWrite, Category = "Telemetry")
    int32 ConnectionCount = 0;
};

// Spawns have no event type of their own; Type stays whatever content leaves in it.
USTRUCT(BlueprintType)
struct TELEMETRY_API FTelemetryPlayerSpawnEvent : public FTelemetryEvent
{
    GENERATED_BODY()

    UPROPERTY(BlueprintReadWrite, Category = "Telemetry")
    FString Player;

    UPROPERTY(BlueprintReadWrite, Category = "Telemetry")
    FVector PlayerPosition;

    UPROPERTY(BlueprintReadWrite, Category = "Telemetry")
    FString Weapon;

    UPROPERTY(BlueprintReadWrite, Category = "Telemetry")
    FString Equipment;
};

USTRUCT(BlueprintType)
struct TELEMETRY_API FTelemetryPollEvent : public FTelemetryEvent
{
    GENERATED_BODY()

    UPROPERTY(BlueprintReadWrite, Category = "Telemetry")
    FString Player;

    UPROPERTY(BlueprintReadWrite, Category = "Telemetry")
    FVector PlayerPosition;

    UPROPERTY(BlueprintReadWrite, Category = "Telemetry")
    FVector PlayerVelocity;
};

USTRUCT(BlueprintType)
struct TELEMETRY_API FTelemetryRoundBeginEvent : public FTelemetryEvent
{
    GENERATED_BODY()

    UPROPERTY(BlueprintReadWrite, Category = "Telemetry")
    FString MapName;
};

USTRUCT(BlueprintType)
struct TELEMETRY_API FTelemetryRoundEndEvent : public FTelemetryEvent
{
    GENERATED_BODY()

    UPROPERTY(BlueprintReadWrite, Category = "Telemetry")
    FString MapName;
};

// A watched value for periodic logging: the object that owns it, and where to read it. Only Object
// is reflected, so the collector keeps the owner alive; the rest is plain data.
USTRUCT()
struct TELEMETRY_API FTelemetryLogVariable
{
    GENERATED_BODY()

    UPROPERTY(Transient)
    UObject* Object = nullptr;

    FTelemetryVariableType VariableType = FTelemetryVariableType::TVT_FVECTOR;
    const void* ValueAddress = nullptr;
    int32 ValueSize = 0;
};
