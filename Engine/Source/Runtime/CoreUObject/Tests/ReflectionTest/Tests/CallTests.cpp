/*
 * Calls reflected functions by name and through their generated C++ entries, then checks what the
 * native bodies received and returned. A call by name builds a parameter record from the
 * function's own description, fills it by parameter name, passes it to ProcessEvent and reads the
 * results from the same memory. Remote calls go through the net object, whose Callspace setting
 * decides whether the body runs here, the call is sent, both or neither. The fixture swaps the
 * validation failure handler for one that collects reasons and puts the previous one back
 * afterwards.
 */
#include "ReflectionTestFixture.h"

#include "UObject/CoreNet.h"

#include <cstddef>
#include <vector>

namespace
{

// A parameter record laid out by the function's reflected parameters, as content and the console build one.
class FReflectedCall
{
public:
    FReflectedCall(UObject* InObject, const std::string& Name) : Object(InObject)
    {
        Function = Object->FindFunction(FName(FString(Name.c_str())));
        // Fatal assertions can't be used in a constructor, so a failed lookup is recorded and the
        // guard below keeps the null pointer from being used.
        EXPECT_NE(Function, nullptr) << Name;
        if (Function && Function->ParmsSize > 0)
        {
            // Elements of max_align_t give the record alignment enough for ordinary parameter
            // types. The added one covers the remainder: with 16-byte elements, a ParmsSize of 20
            // gives 20 / 16 + 1 = 2 elements, or 32 bytes.
            Storage.resize(static_cast<size_t>(Function->ParmsSize) / sizeof(std::max_align_t) + 1);
            // The memory is raw until here; strings and arrays must be constructed in it before
            // anything is assigned to them.
            Function->InitializeParms(Storage.data());
        }
    }
    ~FReflectedCall()
    {
        if (!Storage.empty())
        {
            // Releases what the strings and arrays in the record own, which the vector knows
            // nothing about. Storage is filled only when Function was found.
            Function->DestroyParms(Storage.data());
        }
    }
    // A copy would duplicate the raw bytes, and both records would then destroy the same strings
    // and arrays.
    FReflectedCall(const FReflectedCall&) = delete;
    FReflectedCall& operator=(const FReflectedCall&) = delete;

    template <typename T>
    T& Param(const char* Name)
    {
        // The result is also found by name, as "ReturnValue". T has to be the parameter's real
        // type, since the bytes are read as T without a conversion.
        UProperty* const Property = Function->FindPropertyByName(FName(Name));
        EXPECT_NE(Property, nullptr) << Name;
        return *Property->ContainerPtrToValuePtr<T>(Storage.data());
    }

    // A function without parameters has no record, so it gets null.
    void Run() { Object->ProcessEvent(Function, Storage.empty() ? nullptr : Storage.data()); }

private:
    UObject* Object;
    UFunction* Function = nullptr;
    std::vector<std::max_align_t> Storage;
};

class CallTest : public ReflectionTest
{
protected:
    void SetUp() override
    {
        ReflectionTest::SetUp();
        Object = NewObject<UReflectionTestObject>();
        Net = NewObject<UReflectionTestNetObject>();
        // The handler captures this fixture, so it must not stay installed once the test has
        // ended; TearDown puts the previous one back.
        Previous = SetRemoteCallValidationFailedHandler([this](const TCHAR* Reason)
                                                        { ValidationFailures.Add(FString(Reason)); });
    }
    void TearDown() override { SetRemoteCallValidationFailedHandler(std::move(Previous)); }

    UReflectionTestObject* Object = nullptr;
    UReflectionTestNetObject* Net = nullptr;
    TArray<FString> ValidationFailures;
    FRemoteCallValidationFailedHandler Previous;
};

TEST_F(CallTest, ThunksUnpackTheRecordAndWriteResultsBack)
{
    {
        FReflectedCall Call(Object, "SetHealth");
        Call.Param<float>("Value") = 42.f;
        Call.Run();
        EXPECT_EQ(Object->Health, 42.f);
    }
    {
        FReflectedCall Call(Object, "Trace");
        Call.Param<int32>("Seed") = 3;
        Call.Run();
        EXPECT_TRUE(Call.Param<bool>("ReturnValue"));
        EXPECT_EQ(Call.Param<FReflectionTestRecord>("OutRecord").Count, 30);
        EXPECT_EQ(Narrow(Call.Param<FReflectionTestRecord>("OutRecord").Label), "traced");
    }
    {
        FReflectedCall Call(Object, "Twice");
        Call.Param<int32>("Value") = 21;
        Call.Run();
        EXPECT_EQ(Call.Param<int32>("ReturnValue"), 42);
    }
    {
        FReflectedCall Call(Object, "SortByCount");
        // Refers to the array inside the record, so the entries added below are what the function
        // receives.
        TArray<FReflectionTestRecord>& Unsorted = Call.Param<TArray<FReflectionTestRecord>>("Unsorted");
        for (int32 Count : {3, 1, 2})
        {
            FReflectionTestRecord Entry;
            Entry.Count = Count;
            Unsorted.Add(Entry);
        }
        Call.Run();
        const TArray<FReflectionTestRecord>& Sorted = Call.Param<TArray<FReflectionTestRecord>>("ReturnValue");
        ASSERT_EQ(Sorted.Num(), 3);
        EXPECT_EQ(Sorted[0].Count, 1);
        EXPECT_EQ(Sorted[2].Count, 3);
    }
    // One each from SetHealth and Trace; Twice and SortByCount don't count their calls.
    EXPECT_EQ(Object->NativeCalls, 2);
}

TEST_F(CallTest, PrivateAndProtectedFunctionsRunThroughReflection)
{
    {
        FReflectedCall Call(Object, "PrivateCall");
        Call.Param<FString>("InName") = FString(TEXT("abc"));
        Call.Run();
        EXPECT_TRUE(Call.Param<bool>("ReturnValue"));
    }
    EXPECT_EQ(Narrow(Object->GetLabel()), "abc");
    // The temporary lives to the end of the statement, long enough for Run. The counter then goes
    // from 3 to 4.
    FReflectedCall(Object, "ProtectedCall").Run();
    EXPECT_EQ(Object->GetProtectedCount(), 4);
}

TEST_F(CallTest, ImplementableEventsWithoutImplementationYieldFalseZeroOrEmpty)
{
    EXPECT_FALSE(Object->OnFire());
    EXPECT_TRUE(Object->GetWeaponName().IsEmpty());
    // The argument 5 must not leak into the result, although both travel in the same record.
    EXPECT_EQ(Object->CountShots(5), 0);
    FReflectionTestRecord Target;
    const FVector Aim = Object->Aim(Target, 2.f);
    EXPECT_EQ(Aim.X, 0.f);
    EXPECT_EQ(Aim.Z, 0.f);
    Object->TestCommand();
    EXPECT_EQ(Object->NativeCalls, 0);
}

TEST_F(CallTest, OutParametersOfAnEventNobodyImplementsKeepTheirValue)
{
    FReflectionTestRecord Target;
    Target.Count = 8;
    Target.Label = FString(TEXT("kept"));
    // The result is reset to false while the out parameter is left alone, so callers can pass in a
    // fallback value.
    EXPECT_FALSE(Object->FindTarget(Target));
    EXPECT_EQ(Target.Count, 8);
    EXPECT_EQ(Narrow(Target.Label), "kept");
}

TEST_F(CallTest, NativeEventsRunTheirDefaultBody)
{
    EXPECT_FALSE(Object->CanShoot());
    Object->Ammo = 2;
    EXPECT_TRUE(Object->CanShoot());
    EXPECT_EQ(Narrow(Object->Describe(3)), "native 3");
}

TEST_F(CallTest, ConsoleCommandsAndNotificationsAreReachableByName)
{
    {
        FReflectedCall Call(Object, "Cheat");
        Call.Param<int32>("Amount") = 7;
        Call.Run();
    }
    EXPECT_EQ(Object->CheatAmount, 7);
    FReflectedCall(Object, "OnRep_Ammo").Run();
    EXPECT_EQ(Object->RepNotifyCalls, 1);
}

struct FCallspaceCase
{
    const char* Name;
    int32 Callspace;
    bool bRunsHere;
    bool bSent;
};

class RemoteCallTest : public CallTest, public testing::WithParamInterface<FCallspaceCase>
{
};

// Where a remote call runs is the object's call-space decision; the generated entry only raises it.
TEST_P(RemoteCallTest, RoutesByCallspace)
{
    const FCallspaceCase& Case = GetParam();
    Net->Callspace = Case.Callspace;
    Net->ServerSetCount(5);
    Net->ClientNotify(FString(TEXT("hello")));
    Net->MulticastPing(FVector(1.f, 2.f, 3.f));

    // One question per call, whatever the answer was.
    EXPECT_EQ(Net->AskedAbout.Num(), 3);
    // A count of 5 passes validation, so only the call space decides whether it is stored.
    EXPECT_EQ(Net->Count, Case.bRunsHere ? 5 : 0);
    EXPECT_EQ(Net->Received.Num(), Case.bRunsHere ? 3 : 0);
    if (Case.bRunsHere)
    {
        // The bodies run in call order, which puts the client message between the server call and
        // the multicast.
        EXPECT_EQ(Narrow(Net->Received[1]), "hello");
    }
    EXPECT_EQ(Net->Sent.Num(), Case.bSent ? 3 : 0);
    EXPECT_EQ(ValidationFailures.Num(), 0);
}

// Local and Remote combine as bits, so "Both" runs the body and sends the call. "Absorbed" does
// neither.
const FCallspaceCase Callspaces[] = {
    {"Local", FunctionCallspace::Local, true, false},
    {"Remote", FunctionCallspace::Remote, false, true},
    {"Absorbed", FunctionCallspace::Absorbed, false, false},
    {"Both", FunctionCallspace::Local | FunctionCallspace::Remote, true, true},
};

// Uses the case name as the test suffix, as in RoutesByCallspace/Absorbed, so names must be unique
// and free of spaces.
INSTANTIATE_TEST_SUITE_P(Callspaces, RemoteCallTest, testing::ValuesIn(Callspaces),
                         [](const testing::TestParamInfo<FCallspaceCase>& Info) { return Info.param.Name; });

TEST_F(CallTest, FailedValidationStopsTheBodyAndIsReportedByName)
{
    Net->ServerSetCount(-1);
    EXPECT_EQ(Net->Count, 0);
    EXPECT_EQ(Net->Received.Num(), 0);
    ASSERT_EQ(ValidationFailures.Num(), 1);
    EXPECT_EQ(Narrow(ValidationFailures[0]), "ServerSetCount_Validate");

    // The count of 3 is acceptable in itself, so this second failure comes from the flag alone.
    Net->bAcceptServerCalls = false;
    Net->ServerSetCount(3);
    EXPECT_EQ(Net->Count, 0);
    EXPECT_EQ(ValidationFailures.Num(), 2);

    Net->bAcceptServerCalls = true;
    Net->ServerSetCount(3);
    EXPECT_EQ(Net->Count, 3);
    // Still 2: a call that passes validation reports nothing.
    EXPECT_EQ(ValidationFailures.Num(), 2);
}

TEST_F(CallTest, PrivateRemoteCallsUseTheGeneratedNativeHalves)
{
    // ServerPrivate is private, so the test goes through the public wrapper. The default call
    // space is Local, which makes the body run here.
    Net->CallPrivateServer();
    EXPECT_EQ(Net->PrivateCalls, 1);
    EXPECT_EQ(Narrow(Net->AskedAbout.Last()), "ServerPrivate");
}

TEST_F(CallTest, LegacyBodyRunsTheObjectInitializerConstructor)
{
    EXPECT_EQ(NewObject<UReflectionTestLegacy>()->ConstructedWith, 42);
}

} // namespace
