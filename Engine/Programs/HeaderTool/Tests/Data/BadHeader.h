// A header the header tool must refuse: its server call has no validation.
#pragma once

#include "UObject/Object.h"

#include "BadHeader.generated.h"

UCLASS()
class UBadHeader : public UObject
{
    GENERATED_BODY()

public:
    UFUNCTION(Server, Reliable)
    void ServerDoSomething();
};
