// The reflection test module's main class: one property per specifier and type, one function per kind, and
// members in every access section, so tests can check what the generated registration describes.
#pragma once

#include "ReflectionTestTypes.h"
#include "Templates/SubclassOf.h"
#include "UObject/Object.h"
#include "UObject/WeakObjectPtrTemplates.h"

#include "ReflectionTestObject.generated.h"

// A forward declaration is enough for the pointer member below; the full class comes at the end of
// the header.
class UReflectionTestComponent;

UCLASS(Blueprintable, BlueprintType, meta = (ShortTooltip = "Reflection sample"))
class REFLECTIONTEST_API UReflectionTestObject : public UObject
{
    GENERATED_BODY()

public:
    UReflectionTestObject();

    UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Test|Health")
    float Health = 100.f;

    // Has no initialiser, like many members here: tests count on a new object starting out zeroed,
    // for example when CanShoot() must be false before Ammo is set.
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    int32 ClipSize;

    UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
    UReflectionTestComponent* Component;

    UPROPERTY(VisibleDefaultsOnly)
    FString Label;

    // The notification is looked up by name, so OnRep_Ammo has to stay a UFUNCTION with this
    // spelling. The property also needs its entry in GetLifetimeReplicatedProps.
    UPROPERTY(BlueprintReadWrite, ReplicatedUsing = OnRep_Ammo)
    int32 Ammo;

    // The specifier only marks the property; the condition under which it is sent is given in
    // GetLifetimeReplicatedProps.
    UPROPERTY(Replicated)
    bool bFiring;

    UPROPERTY(Transient)
    UObject* Cached;

    UPROPERTY(Config)
    FString ConfigValue;

    // ExposeOnSpawn is written as metadata here and as a bare specifier on Tag below, so both
    // spellings are covered.
    UPROPERTY(EditAnywhere, BlueprintReadOnly, meta = (ExposeOnSpawn = "true"))
    TSubclassOf<UReflectionTestObject> SpawnClass;

    UPROPERTY(EditAnywhere, ExposeOnSpawn, AdvancedDisplay)
    FName Tag;

    UPROPERTY(Instanced)
    UObject* Inner;

    UPROPERTY()
    TArray<FReflectionTestRecord> Records;

    UPROPERTY()
    EReflectionTestMode Mode;

    // Stored as int32, since its values of -3 and 100000 don't fit in a byte.
    UPROPERTY()
    FReflectionTestWideEnum Wide;

    UPROPERTY()
    TWeakObjectPtr<UObject> Weak;

    UPROPERTY()
    UClass* AnyClass;

    UPROPERTY()
    double Precise;

    UPROPERTY()
    int64 Big;

    UPROPERTY()
    uint32 Mask;

    UPROPERTY()
    uint8 Byte;

    UPROPERTY()
    FReflectionTestRecord Record;

    // These accessors let tests read members that C++ access rules hide, to compare with what
    // reflection reaches by name.
    int32 GetProtectedCount() const { return ProtectedCount; }
    float GetPrivateFactor() const { return PrivateFactor; }

    // What the native bodies saw, for the tests.
    int32 NativeCalls = 0;
    int32 RepNotifyCalls = 0;
    // Holds the last amount passed to Cheat, not a running sum.
    int32 CheatAmount = 0;
    FString LastPrinted;

    // ---- Functions of every kind ----

    UFUNCTION(BlueprintCallable, Category = "Test")
    void SetHealth(float Value);

    UFUNCTION(BlueprintPure)
    int32 GetClipSize() const;

    // The non-const reference makes OutRecord an output, so a call hands back two results: the
    // record and the return value.
    UFUNCTION(BlueprintCallable)
    bool Trace(int32 Seed, FReflectionTestRecord& OutRecord);

    // A const reference is an input, in contrast to the plain reference in Trace.
    UFUNCTION(BlueprintCallable, BlueprintAuthorityOnly)
    void Print(const FReflectionTestRecord& Event);

    // Array parameter and array result both live in the parameter record, so each has to be
    // constructed and destroyed there.
    UFUNCTION(BlueprintCallable)
    TArray<FReflectionTestRecord> SortByCount(TArray<FReflectionTestRecord> Unsorted);

    // Static, yet it is still called by name through an object, which it never touches.
    UFUNCTION(BlueprintCallable)
    static int32 Twice(int32 Value = 2);

    UFUNCTION(BlueprintCallable)
    virtual FString Greet(const FString& Name);

    UFUNCTION()
    FString GetLabel() const { return Label; }

    UFUNCTION()
    void OnRep_Ammo();

    // Has no body in the .cpp. The generated entry raises the event, and the result is false
    // unless a content class implements it.
    UFUNCTION(BlueprintImplementableEvent)
    bool OnFire();

    UFUNCTION(BlueprintImplementableEvent, BlueprintCallable)
    FString GetWeaponName();

    UFUNCTION(BlueprintImplementableEvent)
    int32 CountShots(int32 Base);

    UFUNCTION(BlueprintImplementableEvent)
    FVector Aim(const FReflectionTestRecord& Target, float Spread);

    // If nobody implements the event, OutTarget keeps the value the caller passed in.
    UFUNCTION(BlueprintImplementableEvent)
    bool FindTarget(FReflectionTestRecord& OutTarget);

    // Calling CanShoot() lets a content override run; calling CanShoot_Implementation() directly
    // goes straight to the native body.
    UFUNCTION(BlueprintNativeEvent, BlueprintCallable, BlueprintPure)
    bool CanShoot() const;
    // Written out by hand, whereas Describe leaves this declaration to the generated body, so both
    // styles get compiled.
    virtual bool CanShoot_Implementation() const;

    // The generated body declares Describe_Implementation.
    UFUNCTION(BlueprintNativeEvent)
    FString Describe(int32 Level);

    UFUNCTION(Exec)
    void Cheat(int32 Amount);

    UFUNCTION(Exec, BlueprintImplementableEvent)
    void TestCommand();

protected:
    // Starts at 3 so that a single ProtectedCall gives 4, a value that neither a zeroed member nor
    // an untouched one would show.
    UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
    int32 ProtectedCount = 3;

    UFUNCTION(BlueprintCallable)
    void ProtectedCall();

private:
    UPROPERTY(EditAnywhere, AdvancedDisplay)
    float PrivateFactor = 1.f;

    UPROPERTY()
    FVector PrivateWhere;

    // Private to C++ callers only: a lookup by name still finds and runs it.
    UFUNCTION(BlueprintCallable)
    bool PrivateCall(const FString& InName);
};

// References to objects of this class are instanced, as component references are.
UCLASS(DefaultToInstanced, EditInlineNew)
class REFLECTIONTEST_API UReflectionTestComponent : public UObject
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere)
    int32 Level;
};
