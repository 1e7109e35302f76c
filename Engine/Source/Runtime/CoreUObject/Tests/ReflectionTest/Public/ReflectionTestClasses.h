// Classes of the reflection test module that exist for their class specifiers: deprecated, abstract,
// configured, transient, Within, and one written with the legacy body macro.
#pragma once

#include "ReflectionTestObject.h"
#include "UObject/Object.h"

#include "ReflectionTestClasses.generated.h"

UCLASS(Abstract, Deprecated)
class REFLECTIONTEST_API UDEPRECATED_ReflectionTestOld : public UObject
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere)
    int32 OldValue;
};

UCLASS(Abstract)
class REFLECTIONTEST_API UReflectionTestAbstract : public UObject
{
    GENERATED_BODY()
};

UCLASS(Config = Game)
class REFLECTIONTEST_API UReflectionTestConfig : public UObject
{
    GENERATED_BODY()

public:
    UPROPERTY(Config)
    int32 Volume;
};

// Declares no section: it inherits "Game" and the Config marking from its parent.
UCLASS()
class REFLECTIONTEST_API UReflectionTestConfigChild : public UReflectionTestConfig
{
    GENERATED_BODY()
};

UCLASS(Transient, NotPlaceable, Config = Engine)
class REFLECTIONTEST_API UReflectionTestTransient : public UObject
{
    GENERATED_BODY()
};

UCLASS(Within = ReflectionTestObject)
class REFLECTIONTEST_API UReflectionTestWithin : public UObject
{
    GENERATED_BODY()
};

// Declares no Within: it inherits its parent's.
UCLASS()
class REFLECTIONTEST_API UReflectionTestWithinChild : public UReflectionTestWithin
{
    GENERATED_BODY()
};

UCLASS()
class REFLECTIONTEST_API UReflectionTestLegacy : public UObject
{
    GENERATED_UCLASS_BODY()

    UPROPERTY()
    int32 ConstructedWith;
};
