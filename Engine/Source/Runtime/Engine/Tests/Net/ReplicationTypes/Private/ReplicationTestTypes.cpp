/*
 * Declares which fields of the replication test objects are sent, and under which condition, and
 * supplies the bodies behind their notifications and remote calls. Each GetLifetimeReplicatedProps
 * lets its parent fill the list first and then appends its own fields. The notification bodies
 * share one recorder that turns the object's state at that moment into a line of Calls. The remote
 * call bodies do nothing and their validators accept any arguments.
 */
#include "ReplicationTestTypes.h"

#include "Net/UnrealNetwork.h"

URepTestValues::URepTestValues(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
    // Gives every instance its own part, so Part is set from construction on while Target and
    // Unlisted start out null.
    Part = ObjectInitializer.CreateDefaultSubobject<URepTestPart>(this, TEXT("Part"));
}

// Every Replicated field except Unlisted appears here without a condition. A new field needs a
// line here as well, because the UPROPERTY specifier alone does not put it on the list.
void URepTestValues::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
    Super::GetLifetimeReplicatedProps(OutLifetimeProps);
    DOREPLIFETIME(URepTestValues, bFlag);
    DOREPLIFETIME(URepTestValues, Byte);
    DOREPLIFETIME(URepTestValues, Int);
    DOREPLIFETIME(URepTestValues, Long);
    DOREPLIFETIME(URepTestValues, Unsigned);
    DOREPLIFETIME(URepTestValues, Float);
    DOREPLIFETIME(URepTestValues, Double);
    DOREPLIFETIME(URepTestValues, Text);
    DOREPLIFETIME(URepTestValues, Name);
    DOREPLIFETIME(URepTestValues, Mode);
    DOREPLIFETIME(URepTestValues, Wide);
    DOREPLIFETIME(URepTestValues, Legacy);
    DOREPLIFETIME(URepTestValues, Location);
    DOREPLIFETIME(URepTestValues, Rotation);
    DOREPLIFETIME(URepTestValues, Transform);
    DOREPLIFETIME(URepTestValues, Duration);
    DOREPLIFETIME(URepTestValues, Record);
    DOREPLIFETIME(URepTestValues, Derived);
    DOREPLIFETIME(URepTestValues, Samples);
    DOREPLIFETIME(URepTestValues, Records);
    DOREPLIFETIME(URepTestValues, Opaques);
    DOREPLIFETIME(URepTestValues, Target);
    DOREPLIFETIME(URepTestValues, PartClass);
    DOREPLIFETIME(URepTestValues, Part);
    DOREPLIFETIME(URepTestValues, Watched);
}

void URepTestConditions::SetAll(int32 Value)
{
    // One value goes into all ten fields, so only the conditions can decide which of them are
    // sent.
    Always = InitialOnly = OwnerOnly = SkipOwner = SimulatedOnly = AutonomousOnly = InitialOrOwner = ReplayOrOwner =
        SkipReplay = Custom = Value;
}

void URepTestConditions::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
    Super::GetLifetimeReplicatedProps(OutLifetimeProps);
    DOREPLIFETIME(URepTestConditions, Always);
    // Each field is paired with the condition of the same name, so the name of a field that
    // arrives tells which condition let it through.
    DOREPLIFETIME_CONDITION(URepTestConditions, InitialOnly, COND_InitialOnly);
    DOREPLIFETIME_CONDITION(URepTestConditions, OwnerOnly, COND_OwnerOnly);
    DOREPLIFETIME_CONDITION(URepTestConditions, SkipOwner, COND_SkipOwner);
    DOREPLIFETIME_CONDITION(URepTestConditions, SimulatedOnly, COND_SimulatedOnly);
    DOREPLIFETIME_CONDITION(URepTestConditions, AutonomousOnly, COND_AutonomousOnly);
    DOREPLIFETIME_CONDITION(URepTestConditions, InitialOrOwner, COND_InitialOrOwner);
    DOREPLIFETIME_CONDITION(URepTestConditions, ReplayOrOwner, COND_ReplayOrOwner);
    DOREPLIFETIME_CONDITION(URepTestConditions, SkipReplay, COND_SkipReplay);
    DOREPLIFETIME_CONDITION(URepTestConditions, Custom, COND_Custom);
}

void URepTestNotifies::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
    Super::GetLifetimeReplicatedProps(OutLifetimeProps);
    DOREPLIFETIME(URepTestNotifies, Health);
    // REPNOTIFY_Always runs OnRep_Ammo even when the arriving value equals the current one.
    // COND_None is spelled out because this macro takes a condition before the notify mode.
    DOREPLIFETIME_CONDITION_NOTIFY(URepTestNotifies, Ammo, COND_None, REPNOTIFY_Always);
    DOREPLIFETIME(URepTestNotifies, Quiet);
    DOREPLIFETIME(URepTestNotifies, Mode);
    DOREPLIFETIME(URepTestNotifies, Label);
}

void URepTestNotifies::Record(const TCHAR* Notification)
{
    // Reads all five fields at the time of the call, so a line shows which values were already in
    // place. Health 5, Ammo 3, Quiet 1, Mode Walking and an empty Label give "OnRep_Health
    // Health=5 Ammo=3 Quiet=1 Mode=2 Label=".
    Calls.Add(FString::Printf(TEXT("%s Health=%d Ammo=%d Quiet=%d Mode=%d Label=%s"), Notification, Health, Ammo, Quiet,
                              static_cast<int32>(Mode), *Label));
}

void URepTestNotifies::OnRep_Health()
{
    Record(TEXT("OnRep_Health"));
}

void URepTestNotifies::OnRep_Ammo()
{
    Record(TEXT("OnRep_Ammo"));
}

void URepTestNotifies::OnRep_Mode(ERepTestMode PreviousMode)
{
    // The line holds both modes: the previous one in the notification's name and the new one after
    // "Mode=". The temporary string lives until Record returns, so the pointer stays valid.
    Record(*FString::Printf(TEXT("OnRep_Mode(%d)"), static_cast<int32>(PreviousMode)));
}

void URepTestNotifies::OnRep_Label()
{
    Record(TEXT("OnRep_Label"));
}

bool URepTestCalls::ServerAim_Validate(FRotator, int32, const FString&)
{
    return true;
}

void URepTestCalls::ServerAim_Implementation(FRotator, int32, const FString&) {}

bool URepTestCalls::ServerPlace_Validate(const FRepTestRecord&, const TArray<float>&, double)
{
    return true;
}

void URepTestCalls::ServerPlace_Implementation(const FRepTestRecord&, const TArray<float>&, double) {}

void URepTestCalls::ClientShow_Implementation(FVector, float, const FString&) {}

void URepTestCalls::MulticastMark_Implementation(UObject*, TSubclassOf<URepTestPart>, ERepTestMode, FName) {}

bool URepTestCalls::Query(int32 Key, int32& OutCount, FString& OutText)
{
    // Echoes Key, so a caller can check both out parameters and the result: Key 4 gives OutCount
    // 4, OutText "queried" and true.
    OutCount = Key;
    OutText = FString(TEXT("queried"));
    return true;
}
