/*
 * Implements the native side of the reflection test classes, with bodies small enough that a test
 * can predict every result. Ordinary functions compute a value or leave a mark in a counter or
 * member, which shows whether a call made by name reached the native code. On the net object a
 * remote call first asks for the call space; from there it is logged in Sent, or passes its
 * validation and lands in Received or a counter.
 */
#include "ReflectionTestObject.h"

#include "Net/UnrealNetwork.h"
#include "ReflectionTestClasses.h"
#include "ReflectionTestNetObject.h"

#include <algorithm>

UReflectionTestObject::UReflectionTestObject() = default;

void UReflectionTestObject::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
    Super::GetLifetimeReplicatedProps(OutLifetimeProps);
    DOREPLIFETIME(UReflectionTestObject, Ammo);
    // The condition keeps bFiring from the owning connection, while Ammo above goes out
    // unconditionally.
    DOREPLIFETIME_CONDITION(UReflectionTestObject, bFiring, COND_SkipOwner);
}

void UReflectionTestObject::SetHealth(float Value)
{
    // SetHealth, Trace and Print raise this counter; the other bodies don't, so expected totals
    // depend on which functions a test calls.
    ++NativeCalls;
    Health = Value;
}

int32 UReflectionTestObject::GetClipSize() const
{
    return ClipSize;
}

bool UReflectionTestObject::Trace(int32 Seed, FReflectionTestRecord& OutRecord)
{
    ++NativeCalls;
    // The record is filled whatever the sign of Seed: 3 gives Count 30 and true, while 0 gives
    // Count 0, the same label and false.
    OutRecord.Count = Seed * 10;
    OutRecord.Label = FString(TEXT("traced"));
    return Seed > 0;
}

void UReflectionTestObject::Print(const FReflectionTestRecord& Event)
{
    ++NativeCalls;
    LastPrinted = Event.Label;
}

TArray<FReflectionTestRecord> UReflectionTestObject::SortByCount(TArray<FReflectionTestRecord> Unsorted)
{
    // Sorts the by-value copy, so the caller's array keeps its order. Records with equal Count may
    // change places, as std::sort isn't stable.
    std::sort(Unsorted.begin(), Unsorted.end(),
              [](const FReflectionTestRecord& A, const FReflectionTestRecord& B) { return A.Count < B.Count; });
    return Unsorted;
}

int32 UReflectionTestObject::Twice(int32 Value)
{
    return Value * 2;
}

FString UReflectionTestObject::Greet(const FString& Name)
{
    return FString(TEXT("Hello ")) + Name;
}

void UReflectionTestObject::OnRep_Ammo()
{
    ++RepNotifyCalls;
}

bool UReflectionTestObject::CanShoot_Implementation() const
{
    return Ammo > 0;
}

FString UReflectionTestObject::Describe_Implementation(int32 Level)
{
    return FString(TEXT("native ")) + FString::FromInt(Level);
}

void UReflectionTestObject::Cheat(int32 Amount)
{
    CheatAmount = Amount;
}

void UReflectionTestObject::ProtectedCall()
{
    ++ProtectedCount;
}

bool UReflectionTestObject::PrivateCall(const FString& InName)
{
    // Label is overwritten before the check, so an empty name clears it and returns false.
    Label = InName;
    return !InName.IsEmpty();
}

UReflectionTestLegacy::UReflectionTestLegacy(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
    ConstructedWith = 42;
}

int32 UReflectionTestNetObject::GetFunctionCallspace(UFunction* Function, FFrame* /*Stack*/)
{
    // Logged before the answer is given, so a call that is absorbed still appears in AskedAbout.
    AskedAbout.Add(Function->GetName());
    return Callspace;
}

bool UReflectionTestNetObject::CallRemoteFunction(UFunction* Function, void* /*Parms*/, FOutParmRec* /*OutParms*/,
                                                  FFrame* /*Stack*/)
{
    // Keeps only the name; the parameters are dropped, and true reports the call as handled.
    Sent.Add(Function->GetName());
    return true;
}

bool UReflectionTestNetObject::ServerSetCount_Validate(int32 NewCount)
{
    // Either condition alone refuses the call. The flag lets a test reject a count that is valid
    // in itself, such as 3.
    return bAcceptServerCalls && NewCount >= 0;
}

void UReflectionTestNetObject::ServerSetCount_Implementation(int32 NewCount)
{
    Count = NewCount;
    Received.Add(FString(TEXT("ServerSetCount")));
}

void UReflectionTestNetObject::ClientNotify_Implementation(const FString& Message)
{
    Received.Add(Message);
}

void UReflectionTestNetObject::MulticastPing_Implementation(FVector /*Where*/)
{
    Received.Add(FString(TEXT("MulticastPing")));
}

bool UReflectionTestNetObject::ServerPrivate_Validate()
{
    return true;
}

void UReflectionTestNetObject::ServerPrivate_Implementation()
{
    ++PrivateCalls;
}
