// Value types of the reflection test module: enumerations of each storage, a structure and a derived
// structure, and package-level dynamic delegates.
#pragma once

#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "Math/Vector.h"
#include "UObject/NameTypes.h"
#include "UObject/ObjectMacros.h"

#include "ReflectionTestTypes.generated.h"

UENUM(BlueprintType)
enum class EReflectionTestMode : uint8
{
    First,
    Second UMETA(DisplayName = "2nd"),
    Fifth = 5,
};

// Named with F like the telemetry enumerations: the name alone does not make a type a structure.
UENUM()
enum class FReflectionTestWideEnum : int32
{
    Negative = -3,
    Big = 100000,
};

UENUM()
enum EReflectionTestLegacy : uint8
{
    RTL_Zero,
    RTL_One,
};

USTRUCT(BlueprintType)
struct REFLECTIONTEST_API FReflectionTestRecord
{
    GENERATED_BODY()

    UPROPERTY(BlueprintReadWrite)
    FString Label;

    UPROPERTY(BlueprintReadWrite)
    int32 Count = 0;

    UPROPERTY(BlueprintReadWrite)
    FVector Where;

    UPROPERTY()
    EReflectionTestMode Mode = EReflectionTestMode::First;

    // Copied with the value but invisible to reflection.
    int32 Unreflected = 0;
};

USTRUCT(BlueprintType)
struct REFLECTIONTEST_API FReflectionTestDerivedRecord : public FReflectionTestRecord
{
    GENERATED_USTRUCT_BODY()

    UPROPERTY(BlueprintReadWrite)
    float Weight = 0.f;

    UPROPERTY()
    TArray<FReflectionTestRecord> Children;

private:
    UPROPERTY()
    int32 Secret = 7;

public:
    int32 GetSecret() const { return Secret; }
};

DECLARE_DYNAMIC_DELEGATE_RetVal(FString, FReflectionTestStringDelegate);
DECLARE_DYNAMIC_DELEGATE_RetVal(float, FReflectionTestfloatDelegate);
DECLARE_DYNAMIC_DELEGATE_OneParam(FReflectionTestCountDelegate, int32, Count);
