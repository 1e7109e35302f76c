// How raised events and remote calls run: content implementations, native defaults, validation and the call
// space a networked object reports.
#include "ObjectModelTestFixture.h"
#include "UObject/CoreNet.h"

namespace
{
// Checks which code runs when an event or a remote call is raised on an object: a content
// implementation, the native default, a remote send, or nothing. Tests build a content class on
// UTestHolder, attach functions to it and create an object from it. They then call the C++ event,
// or fill a parameter record and pass it to ProcessEvent or InvokeFunctionLocally. Outcomes are
// read from return values and from counters on the holder, such as Pings and RemoteCalls.
class ProcessEventTest : public FObjectModelTest
{
protected:
    // Makes a content class derived from UTestHolder, runs Setup on it if one is given, and
    // creates the object afterwards, so the class has its functions before its first instance
    // exists. ContentPath builds the path from Name and the running test's name, so use a
    // different Name for each class within one test. The object is not rooted.
    UTestHolder* MakeContentHolder(const TCHAR* Name, TFunction<void(UClass*)> Setup = nullptr)
    {
        UClass* Content = CreateContentClass(*ContentPath(Name), UTestHolder::StaticClass());
        if (Setup)
        {
            Setup(Content);
        }
        return Cast<UTestHolder>(NewObject<UObject>(GetTransientPackage(), Content));
    }
};

TEST_F(ProcessEventTest, ImplementableEventWithoutImplementationReturnsZero)
{
    UTestHolder* Holder = NewObject<UTestHolder>();
    EXPECT_EQ(Holder->K2_Compute(21), 0);
    // A plain native object and one of a content class that implements nothing behave alike: the
    // call is no error and gives the zero value.
    EXPECT_EQ(MakeContentHolder(TEXT("BP_Empty"))->K2_Compute(21), 0);
}

TEST_F(ProcessEventTest, ImplementableEventRunsTheContentImplementation)
{
    UObject* Seen = nullptr;
    UTestHolder* Holder = MakeContentHolder(
        TEXT("BP_Compute"),
        [&Seen](UClass* Content)
        {
            // ASSERT_TRUE returns from the function it stands in, which has to return void. A
            // failure here leaves this lambda alone, and the holder is still created.
            ASSERT_TRUE(ImplementContentFunction(Content, TEXT("K2_Compute"),
                                                 [&Seen](FContentCall& Call)
                                                 {
                                                     Seen = Call.GetObject();
                                                     // 21 * 2 = 42. The parameter is fetched by its
                                                     // declared name.
                                                     Call.SetReturn(Call.Get<int32>(TEXT("Value")) * 2);
                                                 }));
        });
    ASSERT_NE(Holder, nullptr);
    EXPECT_EQ(Holder->K2_Compute(21), 42);
    // Shows that the implementation was handed the object the call was made on.
    EXPECT_EQ(Seen, Holder);
}

struct FNativeEventCase
{
    const char* Label;
    // 0: no override, 1: override, 2: override that calls the default and adds to it.
    int32 Override;
    const TCHAR* Expected;
};

class NativeEventTest : public ProcessEventTest, public ::testing::WithParamInterface<FNativeEventCase>
{
};

TEST_P(NativeEventTest, RunsDefaultOverrideOrBoth)
{
    const FNativeEventCase& Case = GetParam();
    UTestHolder* Holder =
        MakeContentHolder(TEXT("BP_Describe"),
                          [&Case](UClass* Content)
                          {
                              // The class is still a content class, only without this function, so
                              // Describe falls back to the native default.
                              if (Case.Override == 0)
                              {
                                  return;
                              }
                              // Captured by value below, because the stored function runs after
                              // this lambda has returned and its locals are gone.
                              const bool bCallDefault = Case.Override == 2;
                              ImplementContentFunction(Content, TEXT("Describe"),
                                                       [bCallDefault](FContentCall& Call)
                                                       {
                                                           FString Result =
                                                               Call.Get<FString>(TEXT("Prefix")) + TEXT("content");
                                                           if (bCallDefault)
                                                           {
                                                               // The default leaves its result in the call's return
                                                               // value, where GetReturn picks it up: "it:native",
                                                               // then "+content" appended. The text built before it
                                                               // is dropped.
                                                               EXPECT_TRUE(Call.CallNativeDefault());
                                                               Result = Call.GetReturn<FString>() + TEXT("+content");
                                                           }
                                                           // Replaces what the native default left as the
                                                           // return value.
                                                           Call.SetReturn(Result);
                                                       });
                          });
    ASSERT_NE(Holder, nullptr);
    EXPECT_EQ(Holder->Describe(TEXT("it:")), FString(Case.Expected));
}

INSTANTIATE_TEST_SUITE_P(Kinds, NativeEventTest,
                         ::testing::Values(FNativeEventCase{"Default", 0, TEXT("it:native")},
                                           FNativeEventCase{"Override", 1, TEXT("it:content")},
                                           FNativeEventCase{"OverrideCallingDefault", 2, TEXT("it:native+content")}),
                         [](const ::testing::TestParamInfo<FNativeEventCase>& Info)
                         { return std::string(Info.param.Label); });

TEST_F(ProcessEventTest, DerivedContentWinsAndCanCallItsParent)
{
    UClass* Parent = CreateContentClass(*ContentPath(TEXT("BP_Parent")), UTestHolder::StaticClass());
    ImplementContentFunction(Parent, TEXT("K2_Compute"), [](FContentCall& Call) { Call.SetReturn(10); });
    // Child and Untouched are siblings on the same parent, so the test also shows that an
    // implementation added to one does not reach the other.
    UClass* Child = CreateContentClass(*ContentPath(TEXT("BP_Child")), Parent);
    UClass* Untouched = CreateContentClass(*ContentPath(TEXT("BP_Untouched")), Parent);
    ImplementContentFunction(Child, TEXT("K2_Compute"),
                             [](FContentCall& Call)
                             {
                                 // The parent's function leaves 10 as the return value, and adding
                                 // 1 gives the 11 expected below.
                                 EXPECT_TRUE(Call.CallParent());
                                 Call.SetReturn(Call.GetReturn<int32>() + 1);
                             });
    EXPECT_EQ(Cast<UTestHolder>(NewObject<UObject>(GetTransientPackage(), Child))->K2_Compute(0), 11);
    // Without an implementation of its own, the class uses the nearest one above it.
    EXPECT_EQ(Cast<UTestHolder>(NewObject<UObject>(GetTransientPackage(), Untouched))->K2_Compute(0), 10);
}

TEST_F(ProcessEventTest, ContentCannotImplementWhatIsNotAnEvent)
{
    FLogCapture Log;
    UClass* Content = CreateContentClass(*ContentPath(TEXT("BP_Bad")), UTestHolder::StaticClass());
    // Three different refusals: OnRep_Health exists but is not an event, NoSuchFunction does not
    // exist, and K2_Compute is an event but the class passed in is native and not content.
    EXPECT_FALSE(ImplementContentFunction(Content, TEXT("OnRep_Health"), [](FContentCall&) {}));
    EXPECT_FALSE(ImplementContentFunction(Content, TEXT("NoSuchFunction"), [](FContentCall&) {}));
    EXPECT_FALSE(ImplementContentFunction(UTestHolder::StaticClass(), TEXT("K2_Compute"), [](FContentCall&) {}));
}

TEST_F(ProcessEventTest, FailedValidationStopsTheBodyAndReportsTheValidation)
{
    TArray<FString> Reports;
    // The setter gives back the handler it replaces, which is kept so that it can be put back
    // further down.
    const FRemoteCallValidationFailedHandler Previous =
        SetRemoteCallValidationFailedHandler([&Reports](const TCHAR* Reason) { Reports.Add(Reason); });
    UTestHolder* Holder = NewObject<UTestHolder>();
    Holder->ServerSetTuning(-1);
    EXPECT_EQ(Holder->ValidatedBodies, 0);
    // Tuning keeps its starting value of 5, since -1 fails the validation before the body can
    // store it.
    EXPECT_EQ(Holder->Tuning, 5);
    ASSERT_EQ(Reports.Num(), 1);
    // The report names the validation function, not the call that was made.
    EXPECT_EQ(Reports[0], FString(TEXT("ServerSetTuning_Validate")));
    // A failed validation does not block later calls on the same object: 9 passes and is stored.
    Holder->ServerSetTuning(9);
    EXPECT_EQ(Holder->ValidatedBodies, 1);
    EXPECT_EQ(Holder->Tuning, 9);
    SetRemoteCallValidationFailedHandler(Previous);

    FLogCapture Log;
    // With the previous handler in place again, the same kind of failure is found in the log.
    Holder->ServerSetTuning(-2);
    EXPECT_TRUE(Log.Contains(TEXT("ServerSetTuning_Validate")));
}

struct FCallspaceCase
{
    const char* Label;
    int32 Callspace;
    // How often one call is handed on to the remote side; the next field is how often its body
    // runs here.
    int32 ExpectedRemote;
    int32 ExpectedLocal;
};

class CallspaceTest : public ProcessEventTest, public ::testing::WithParamInterface<FCallspaceCase>
{
};

TEST_P(CallspaceTest, RoutesRemoteCallsByTheObjectsCallspace)
{
    const FCallspaceCase& Case = GetParam();
    UTestHolder* Holder = NewObject<UTestHolder>();
    Holder->Callspace = Case.Callspace;
    // The call is made once per case, so the expected counts are 0 or 1.
    Holder->MulticastPing();
    EXPECT_EQ(Holder->RemoteCalls, Case.ExpectedRemote);
    EXPECT_EQ(Holder->Pings, Case.ExpectedLocal);
    // A function without FUNC_Net never asks.
    Holder->Describe(TEXT(""));
    // The count from the ping above must not grow, even in the cases whose callspace includes
    // Remote.
    EXPECT_EQ(Holder->RemoteCalls, Case.ExpectedRemote);
}

// Local and Remote are flags that can be combined, and the last row does both: one send and one
// local run. Absorbed does neither, so the call disappears without an error.
INSTANTIATE_TEST_SUITE_P(Callspaces, CallspaceTest,
                         ::testing::Values(FCallspaceCase{"Local", FunctionCallspace::Local, 0, 1},
                                           FCallspaceCase{"Remote", FunctionCallspace::Remote, 1, 0},
                                           FCallspaceCase{"Absorbed", FunctionCallspace::Absorbed, 0, 0},
                                           FCallspaceCase{"MulticastOnServer",
                                                          FunctionCallspace::Local | FunctionCallspace::Remote, 1, 1}),
                         [](const ::testing::TestParamInfo<FCallspaceCase>& Info)
                         { return std::string(Info.param.Label); });

TEST_F(ProcessEventTest, CallsArrivedFromTheNetworkRunWithoutAskingAgain)
{
    UTestHolder* Holder = NewObject<UTestHolder>();
    // An ordinary call would be sent away under this callspace. InvokeFunctionLocally skips the
    // question, so a call that has arrived is not sent on again.
    Holder->Callspace = FunctionCallspace::Remote;
    // The function has no parameters, so it needs no record.
    Holder->InvokeFunctionLocally(Holder->FindFunctionChecked(TEXT("MulticastPing")), nullptr);
    EXPECT_EQ(Holder->Pings, 1);
    EXPECT_EQ(Holder->RemoteCalls, 0);
    // Validation still applies to a server call run this way.
    FLogCapture Log;
    // A parameter record laid out for this one function. It has to be filled by name before its
    // memory is handed over.
    FParmsOnScope Parms(Holder->FindFunctionChecked(TEXT("ServerSetTuning")));
    Parms.Set(TEXT("NewTuning"), -3);
    Holder->InvokeFunctionLocally(Holder->FindFunctionChecked(TEXT("ServerSetTuning")), Parms.GetParms());
    // -3 fails the validation, so skipping the callspace does not skip the check.
    EXPECT_EQ(Holder->ValidatedBodies, 0);
}

TEST_F(ProcessEventTest, ContentFunctionsOfTheirOwnRunThroughProcessEvent)
{
    UClass* Content = CreateContentClass(*ContentPath(TEXT("BP_Own")), UTestHolder::StaticClass());
    UFunction* Sum = AddContentFunction(
        Content, TEXT("SumAndName"), FUNC_BlueprintCallable,
        {ContentParam<int32>(TEXT("A")), ContentParam<float>(TEXT("B")), ContentParam<FVector>(TEXT("Where")),
         ContentParam<TArray<FTestInner>>(TEXT("Items")), ContentReturn<FString>()},
        [](FContentCall& Call)
        {
            // 2 + 0.5 + 1 + 2 = 5.5, the last 2 being the number of items. The parameters are of
            // different kinds and sizes, so a wrong offset in the record would spoil the sum.
            const float Total = static_cast<float>(Call.Get<int32>(TEXT("A"))) + Call.Get<float>(TEXT("B")) +
                                Call.Get<FVector>(TEXT("Where")).Z + Call.Get<TArray<FTestInner>>(TEXT("Items")).Num();
            Call.SetReturn(FString::Printf(TEXT("%.1f"), Total));
        });
    ASSERT_NE(Sum, nullptr);
    // Four parameters and the return value, which is counted too.
    EXPECT_EQ(Sum->NumParms, 5);
    EXPECT_NE(Sum->GetReturnProperty(), nullptr);
    // A second function of the same name is refused with null, and the first stays in place, as
    // the lookup below shows.
    EXPECT_EQ(AddContentFunction(Content, TEXT("SumAndName"), FUNC_None, {}, nullptr), nullptr);

    UObject* Object = NewObject<UObject>(GetTransientPackage(), Content);
    UFunction* Found = Object->FindFunctionChecked(TEXT("SumAndName"));
    EXPECT_EQ(Found, Sum);
    FParmsOnScope Parms(Found);
    Parms.Set(TEXT("A"), 2);
    Parms.Set(TEXT("B"), 0.5f);
    Parms.Set(TEXT("Where"), FVector(0.f, 0.f, 1.f));
    Parms.Set(TEXT("Items"), TArray<FTestInner>{FTestInner(), FTestInner()});
    Object->ProcessEvent(Found, Parms.GetParms());
    // The return value lies in the same record as the parameters and is read from there after the
    // call.
    EXPECT_EQ(Parms.GetReturn<FString>(), FString(TEXT("5.5")));
}

TEST_F(ProcessEventTest, ContentRemoteCallsAskTheCallspace)
{
    UClass* Content = CreateContentClass(*ContentPath(TEXT("BP_Remote")), UTestHolder::StaticClass());
    int32 Runs = 0;
    // The content function is given its network flags directly, so ProcessEvent treats it like a
    // native remote call.
    UFunction* Call = AddContentFunction(Content, TEXT("ServerPoke"), FUNC_Net | FUNC_NetServer | FUNC_NetReliable,
                                         {ContentParam<int32>(TEXT("Amount"))},
                                         [&Runs](FContentCall& Call) { Runs += Call.Get<int32>(TEXT("Amount")); });
    UTestHolder* Holder = Cast<UTestHolder>(NewObject<UObject>(GetTransientPackage(), Content));
    FParmsOnScope Parms(Call);
    Parms.Set(TEXT("Amount"), 3);
    Holder->Callspace = FunctionCallspace::Remote;
    // The body must not run here: the call is counted as sent and Runs stays 0.
    Holder->ProcessEvent(Call, Parms.GetParms());
    EXPECT_EQ(Runs, 0);
    EXPECT_EQ(Holder->RemoteCalls, 1);
    Holder->Callspace = FunctionCallspace::Local;
    Holder->ProcessEvent(Call, Parms.GetParms());
    // One run with an Amount of 3. If the remote call had run here as well, the sum would be 6.
    EXPECT_EQ(Runs, 3);
}

TEST_F(ProcessEventTest, FunctionsAreReachableByNameWithoutARecord)
{
    UTestHolder* Holder = NewObject<UTestHolder>();
    UFunction* Notify = Holder->FindFunction(TEXT("OnRep_Health"));
    ASSERT_NE(Notify, nullptr);
    // Null is enough for a function without parameters.
    Holder->ProcessEvent(Notify, nullptr);
    EXPECT_EQ(Holder->HealthNotifications, 1);
    // A function with parameters gets an empty record of its own.
    Holder->ProcessEvent(Holder->FindFunction(TEXT("ServerSetTuning")), nullptr);
    // The parameter in the empty record is zero, so the call replaces the starting value of 5 with
    // 0; zero passes the validation.
    EXPECT_EQ(Holder->Tuning, 0);
    // FindFunction answers an unknown name with null, so callers that are not sure of the name
    // have to check.
    EXPECT_EQ(Holder->FindFunction(TEXT("NoSuchFunction")), nullptr);
}

TEST_F(ProcessEventTest, ParameterFlagsAndRecordLayout)
{
    UFunction* Describe = UTestHolder::StaticClass()->FindFunctionByName(TEXT("Describe"));
    ASSERT_NE(Describe, nullptr);
    // Native and event at once: there is a C++ default, and content may replace it.
    EXPECT_TRUE(Describe->HasAllFunctionFlags(FUNC_Native | FUNC_Event | FUNC_BlueprintEvent));
    // Prefix and the return value.
    ASSERT_EQ(Describe->NumParms, 2);
    UProperty* Prefix = Describe->GetOwnProperties()[0];
    EXPECT_EQ(Prefix->GetName(), FString(TEXT("Prefix")));
    // A const reference parameter carries the out flag too, so that flag alone does not mean that
    // the function writes to it.
    EXPECT_TRUE(Prefix->HasAllPropertyFlags(CPF_Parm | CPF_ConstParm | CPF_ReferenceParm | CPF_OutParm));
    UProperty* Result = Describe->GetReturnProperty();
    ASSERT_NE(Result, nullptr);
    EXPECT_EQ(Result->GetName(), FString(TEXT("ReturnValue")));
    // The function stores the offset as well, so the return value can be found in a record without
    // searching the properties.
    EXPECT_EQ(Describe->ReturnValueOffset, Result->GetOffset_ForInternal());

    UFunction* Server = UTestHolder::StaticClass()->FindFunctionByName(TEXT("ServerSetTuning"));
    // The validate flag goes with ServerSetTuning_Validate, which the validation test above sees
    // failing.
    EXPECT_TRUE(Server->HasAllFunctionFlags(FUNC_Net | FUNC_NetServer | FUNC_NetReliable | FUNC_NetValidate));
    UFunction* Ping = UTestHolder::StaticClass()->FindFunctionByName(TEXT("MulticastPing"));
    EXPECT_TRUE(Ping->HasAllFunctionFlags(FUNC_Net | FUNC_NetMulticast));
    // The multicast is unreliable, in contrast to the server call checked just before it.
    EXPECT_FALSE(Ping->HasAnyFunctionFlags(FUNC_NetReliable));
}
} // namespace
