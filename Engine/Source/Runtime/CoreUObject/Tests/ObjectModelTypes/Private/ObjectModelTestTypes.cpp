/*
 * Gives the object model test types bodies that mostly count or record what was done to them, so a
 * test can read the outcome from plain members afterwards. Construction runs from the initializer
 * through the default subobject to PostInitProperties, and each step leaves a trace. Remote calls
 * consult the holder's call space and are either counted as sent or end in the _Implementation
 * bodies. The static members are shared by all instances and keep their values from one test to
 * the next.
 */
#include "ObjectModelTestTypes.h"

#include "Net/UnrealNetwork.h"
#include "UObject/GCObject.h"

int32 UTestHolder::DestroyedCount = 0;
int32 UTestReplicatedList::Mode = 0;

UTestComponent::UTestComponent()
{
    bConstructedThroughInitializer = FObjectInitializer::Get().GetObj() == this;
}

UTestHolder::UTestHolder(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
    Part = ObjectInitializer.CreateDefaultSubobject<UTestComponent>(this, TEXT("Part"));
    if (Part)
    {
        // Differs from the component's own default of 0, so a Level of 1 shows that this
        // constructor set up the subobject.
        Part->Level = 1;
    }
}

void UTestHolder::AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector)
{
    Super::AddReferencedObjects(InThis, Collector);
    // Hidden is no UPROPERTY, so the collector learns of it only here. The function is static,
    // which is why the instance arrives as InThis.
    Collector.AddReferencedObject(static_cast<UTestHolder*>(InThis)->Hidden, InThis);
}

void UTestHolder::PostInitProperties()
{
    Super::PostInitProperties();
    const UTestHolder* Defaults = GetClass()->GetDefaultObject<UTestHolder>();
    // The default object has nothing to compare with. Any other instance must already carry the
    // default's Tuning at this point.
    bPostInitSawDefaults = Defaults == this || Tuning == Defaults->Tuning;
}

void UTestHolder::BeginDestroy()
{
    Super::BeginDestroy();
    ++DestroyedCount;
}

int32 UTestHolder::GetFunctionCallspace(UFunction*, FFrame*)
{
    return Callspace;
}

bool UTestHolder::CallRemoteFunction(UFunction*, void*, FOutParmRec*, FFrame*)
{
    ++RemoteCalls;
    return true;
}

FString UTestHolder::Describe_Implementation(const FString& Prefix)
{
    return Prefix + TEXT("native");
}

bool UTestHolder::ServerSetTuning_Validate(int32 NewTuning)
{
    return NewTuning >= 0;
}

void UTestHolder::ServerSetTuning_Implementation(int32 NewTuning)
{
    Tuning = NewTuning;
    ++ValidatedBodies;
}

void UTestHolder::MulticastPing_Implementation()
{
    ++Pings;
}

void UTestHolder::OnRep_Health()
{
    ++HealthNotifications;
}

void UTestHolder::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
    Super::GetLifetimeReplicatedProps(OutLifetimeProps);
    DOREPLIFETIME(UTestHolder, Health);
    DOREPLIFETIME_CONDITION(UTestHolder, bArmed, COND_OwnerOnly);
}

// The class override has to be in the initializer before the parent constructor runs, because that
// constructor creates "Part". The name must match exactly.
UTestHolderDerived::UTestHolderDerived(const FObjectInitializer& ObjectInitializer)
    : Super(ObjectInitializer.SetDefaultSubobjectClass<UTestSpecialComponent>(TEXT("Part")))
{
}

void UTestReplicatedList::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
    Super::GetLifetimeReplicatedProps(OutLifetimeProps);
    // Mode 0 lists Counter, and any other value lists Plain, which isn't marked Replicated.
    if (Mode == 0)
    {
        DOREPLIFETIME(UTestReplicatedList, Counter);
    }
    else
    {
        DOREPLIFETIME(UTestReplicatedList, Plain);
    }
}
