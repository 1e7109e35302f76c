// The core value types as reflected structures of "/Script/CoreUObject". The declarations under "#if !CPP"
// are mirrors for the header tool only: it generates their registration against the real C++ types below.
#pragma once

#include "CoreTypes.h"
#include "Math/Color.h"
#include "Math/IntPoint.h"
#include "Math/Quat.h"
#include "Math/Rotator.h"
#include "Math/Transform.h"
#include "Math/Vector.h"
#include "Math/Vector2D.h"
#include "Misc/DateTime.h"
#include "Misc/Timespan.h"
#include "UObject/Class.h"
#include "UObject/ObjectMacros.h"

// Gives ten core value types, from FVector to FTimespan, a reflected descriptor although their C++
// definitions come from the included headers. Each explicit specialisation of StaticStruct has to
// be declared before anything uses it for that type, because a later specialisation would clash
// with the already instantiated primary template. TBaseStructure forwards to the same functions,
// and the mirrors in the last block describe the fields behind each descriptor.
template <>
UScriptStruct* StaticStruct<FVector>();
template <>
UScriptStruct* StaticStruct<FVector2D>();
template <>
UScriptStruct* StaticStruct<FRotator>();
template <>
UScriptStruct* StaticStruct<FQuat>();
template <>
UScriptStruct* StaticStruct<FTransform>();
template <>
UScriptStruct* StaticStruct<FLinearColor>();
template <>
UScriptStruct* StaticStruct<FColor>();
template <>
UScriptStruct* StaticStruct<FIntPoint>();
template <>
UScriptStruct* StaticStruct<FDateTime>();
template <>
UScriptStruct* StaticStruct<FTimespan>();

// The engine spells the accessor of the core structures TBaseStructure<T>::Get().
template <typename T>
struct TBaseStructure
{
    // Both spellings yield the same pointer, so the identity test in the structure version of
    // TPropertyTypeTraits::Matches holds whichever one was used.
    static UScriptStruct* Get() { return StaticStruct<T>(); }
};

#if !CPP

// With CPP non-zero the compiler skips this block; otherwise these structs would redefine the
// included types. A field's name and type must agree with the real member, since registration is
// generated from the mirror.
USTRUCT(noexport, BlueprintType)
struct FVector
{
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    float X;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    float Y;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    float Z;
};

USTRUCT(noexport, BlueprintType)
struct FVector2D
{
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    float X;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    float Y;
};

USTRUCT(noexport, BlueprintType)
struct FRotator
{
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    float Pitch;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    float Yaw;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    float Roll;
};

USTRUCT(noexport, BlueprintType)
struct FQuat
{
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    float X;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    float Y;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    float Z;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    float W;
};

// Rotation and Translation are nested reflected structures, so a typed read of Rotation must ask
// for FQuat, not FRotator.
USTRUCT(noexport, BlueprintType)
struct FTransform
{
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FQuat Rotation;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FVector Translation;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FVector Scale3D;
};

USTRUCT(noexport, BlueprintType)
struct FLinearColor
{
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    float R;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    float G;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    float B;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    float A;
};

// Channels run B, G, R, A, whereas FLinearColor runs R, G, B, A, so pair the two by name, not by
// position.
USTRUCT(noexport, BlueprintType)
struct FColor
{
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    uint8 B;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    uint8 G;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    uint8 R;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    uint8 A;
};

USTRUCT(noexport, BlueprintType)
struct FIntPoint
{
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    int32 X;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    int32 Y;
};

USTRUCT(noexport, BlueprintType)
struct FDateTime
{
    // The empty specifier list reflects the field without exposing it to editing or Blueprint
    // access, unlike the fields above.
    UPROPERTY()
    int64 Ticks;
};

USTRUCT(noexport, BlueprintType)
struct FTimespan
{
    UPROPERTY()
    int64 Ticks;
};

#endif
