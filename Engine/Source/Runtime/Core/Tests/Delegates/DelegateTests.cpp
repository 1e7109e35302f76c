/*
 * Exercises multicast and single delegates: the kinds of binding, extra payload arguments,
 * removal, copies, and changes made to a delegate while it is running. Handlers record what they
 * receive in arrays or counters, which the tests then compare with the expected order and values.
 * FFakeObject carries a shared alive flag that the TWeakObjectPtr specialisation reads, so a test
 * can make an object count as gone by clearing the flag while its memory stays valid. GStaticCalls
 * is a global, so the test that binds StaticHandler resets it first.
 */
#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "Delegates/Delegate.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
// Stands in for an engine object: a test owns whether it is still alive.
struct FFakeObject
{
    // Held by shared_ptr so that weak references can watch it. It covers both ways of going away:
    // a test sets it to false, or the object is destroyed and the last owner releases it.
    std::shared_ptr<bool> bAlive = std::make_shared<bool>(true);
    TArray<int32> Received;

    void OnValue(int32 Value) { Received.Add(Value); }
    int32 Twice(int32 Value) const { return Value * 2; }
};
} // namespace

// The weak reference the delegates use, specialised for the fake object so the weak paths can be tested
// without the object model.
template <>
struct TWeakObjectPtr<FFakeObject>
{
    // Not owned, and possibly stale once the object is gone, so it should be read through Get.
    FFakeObject* Object = nullptr;
    std::weak_ptr<bool> Alive;

    // Reads the flag from the object, so InObject must not be null.
    TWeakObjectPtr(FFakeObject* InObject) : Object(InObject), Alive(InObject->bAlive) {}
    FFakeObject* Get() const
    {
        // lock returns an empty pointer once the object is destroyed, and the flag is false when a
        // test declared it dead. Either case gives null.
        const std::shared_ptr<bool> Flag = Alive.lock();
        return Flag && *Flag ? Object : nullptr;
    }
};

namespace
{
DECLARE_MULTICAST_DELEGATE_OneParam(FOnValue, int32);
DECLARE_MULTICAST_DELEGATE_TwoParams(FOnResized, const FString&, int32);
// The return type comes first, then the delegate's name, then its parameter type.
DECLARE_DELEGATE_RetVal_OneParam(int32, FTransform, int32);
DECLARE_DELEGATE(FSimple);

// Has no alive flag, so a raw binding to it is valid only while the listener itself exists.
struct FListener
{
    TArray<int32> Received;
    void OnValue(int32 Value) { Received.Add(Value); }
    // Packs both arguments into one number so that a swapped order would show: value 4 with tag 9
    // gives 409, the other way round 904.
    void OnValueWithTag(int32 Value, int32 Tag) { Received.Add(Value * 100 + Tag); }
};

// Sums the values received and does not count calls, so a single broadcast of 3 leaves 3.
int32 GStaticCalls = 0;
void StaticHandler(int32 Value)
{
    GStaticCalls += Value;
}
int32 StaticTwice(int32 Value)
{
    return Value * 2;
}

TEST(DelegateHandle, StartsUnsetAndCompares)
{
    FDelegateHandle Handle;
    EXPECT_FALSE(Handle.IsValid());
    const FDelegateHandle A(FDelegateHandle::GenerateNewHandle);
    const FDelegateHandle B(FDelegateHandle::GenerateNewHandle);
    EXPECT_TRUE(A.IsValid());
    // Each generated handle is distinct, which is what lets Remove pick out a single binding.
    EXPECT_NE(A, B);
    Handle = A;
    EXPECT_EQ(Handle, A);
    Handle.Reset();
    EXPECT_FALSE(Handle.IsValid());
    // After Reset a handle equals a default-constructed one, so all unset handles compare equal.
    EXPECT_EQ(Handle, FDelegateHandle());
}

TEST(MulticastDelegate, EveryBindingKindReceivesTheBroadcast)
{
    FOnValue Event;
    EXPECT_FALSE(Event.IsBound());
    FListener Listener;
    FFakeObject Object;
    TArray<int32> FromLambda;
    // The global keeps its value between tests and repeated runs, so it has to start from zero
    // here.
    GStaticCalls = 0;
    const FDelegateHandle Lambda = Event.AddLambda([&FromLambda](int32 Value) { FromLambda.Add(Value); });
    const FDelegateHandle Raw = Event.AddRaw(&Listener, &FListener::OnValue);
    const FDelegateHandle Static = Event.AddStatic(&StaticHandler);
    const FDelegateHandle UObject = Event.AddUObject(&Object, &FFakeObject::OnValue);
    TArray<int32> FromWeakLambda;
    const FDelegateHandle Weak =
        Event.AddWeakLambda(&Object, [&FromWeakLambda](int32 Value) { FromWeakLambda.Add(Value); });
    for (const FDelegateHandle& Handle : {Lambda, Raw, Static, UObject, Weak})
    {
        EXPECT_TRUE(Handle.IsValid());
    }
    EXPECT_TRUE(Event.IsBound());
    Event.Broadcast(3);
    EXPECT_EQ(FromLambda, TArray<int32>{3});
    EXPECT_EQ(Listener.Received, TArray<int32>{3});
    EXPECT_EQ(GStaticCalls, 3);
    EXPECT_EQ(Object.Received, TArray<int32>{3});
    EXPECT_EQ(FromWeakLambda, TArray<int32>{3});
}

TEST(MulticastDelegate, HandlersRunInTheOrderAdded)
{
    FOnValue Event;
    TArray<int32> Order;
    for (int32 Index = 0; Index < 4; ++Index)
    {
        // Index is captured by value so each handler keeps its own number. A reference would refer
        // to a loop variable that is gone by the time of the broadcast.
        Event.AddLambda([&Order, Index](int32) { Order.Add(Index); });
    }
    Event.Broadcast(0);
    EXPECT_EQ(Order, (TArray<int32>{0, 1, 2, 3}));
}

TEST(MulticastDelegate, RemoveByHandleReportsWhetherItRemoved)
{
    FOnValue Event;
    FListener Listener;
    const FDelegateHandle Handle = Event.AddRaw(&Listener, &FListener::OnValue);
    // Neither an unset handle nor a valid one that was never added here may remove anything, so
    // the real binding is still there for the next call.
    EXPECT_FALSE(Event.Remove(FDelegateHandle()));
    EXPECT_FALSE(Event.Remove(FDelegateHandle(FDelegateHandle::GenerateNewHandle)));
    EXPECT_TRUE(Event.Remove(Handle));
    EXPECT_FALSE(Event.Remove(Handle)) << "a handle removes once";
    Event.Broadcast(1);
    EXPECT_TRUE(Listener.Received.IsEmpty());
    EXPECT_FALSE(Event.IsBound());
}

TEST(MulticastDelegate, RemoveAllDropsEveryBindingOfOneObject)
{
    FOnValue Event;
    FListener First;
    FListener Second;
    Event.AddRaw(&First, &FListener::OnValue);
    Event.AddRaw(&Second, &FListener::OnValue);
    // Binds a second method of the same object, so RemoveAll has to match by object and not by
    // method to reach its count of 2.
    Event.AddRaw(&First, &FListener::OnValueWithTag, 7);
    EXPECT_TRUE(Event.IsBoundToObject(&First));
    EXPECT_EQ(Event.RemoveAll(&First), 2);
    EXPECT_FALSE(Event.IsBoundToObject(&First));
    Event.Broadcast(5);
    EXPECT_TRUE(First.Received.IsEmpty());
    EXPECT_EQ(Second.Received, TArray<int32>{5});
    // Null matches no binding, even though the one to Second is still in the list.
    EXPECT_EQ(Event.RemoveAll(nullptr), 0);
}

TEST(MulticastDelegate, PayloadsFollowTheBroadcastArguments)
{
    FOnValue Event;
    FListener Listener;
    // The payload is stored when binding and passed after the broadcast value, so Broadcast(4)
    // calls the method with 4 and 9.
    Event.AddRaw(&Listener, &FListener::OnValueWithTag, 9);
    int32 Seen = 0;
    Event.AddLambda([&Seen](int32 Value, int32 Extra) { Seen = Value + Extra; }, 1000);
    Event.Broadcast(4);
    EXPECT_EQ(Listener.Received, TArray<int32>{409});
    EXPECT_EQ(Seen, 1004);
}

TEST(MulticastDelegate, HandlerRemovingItselfDuringBroadcast)
{
    FOnValue Event;
    TArray<FString> Calls;
    FDelegateHandle SelfHandle;
    Event.AddLambda([&Calls](int32) { Calls.Add(TEXT("first")); });
    // SelfHandle is captured by reference because it is assigned only after AddLambda returns. A
    // copy would hold the unset handle, and Remove would fail.
    SelfHandle = Event.AddLambda(
        [&Calls, &Event, &SelfHandle](int32)
        {
            Calls.Add(TEXT("self"));
            // The binding is removed while the broadcast is standing on it. The walk must neither
            // stop nor skip its neighbour, so "last" still runs in the same broadcast.
            EXPECT_TRUE(Event.Remove(SelfHandle));
        });
    Event.AddLambda([&Calls](int32) { Calls.Add(TEXT("last")); });
    Event.Broadcast(0);
    EXPECT_EQ(Calls, (TArray<FString>{TEXT("first"), TEXT("self"), TEXT("last")}));
    Calls.Empty();
    Event.Broadcast(0);
    EXPECT_EQ(Calls, (TArray<FString>{TEXT("first"), TEXT("last")}));
}

TEST(MulticastDelegate, HandlerRemovingALaterOneDuringBroadcast)
{
    FOnValue Event;
    TArray<int32> Calls;
    FDelegateHandle Later;
    // Later is still unset at this point. Capturing it by reference lets the handler see the value
    // assigned below.
    Event.AddLambda(
        [&](int32)
        {
            Calls.Add(1);
            Event.Remove(Later);
        });
    Later = Event.AddLambda([&](int32) { Calls.Add(2); });
    Event.Broadcast(0);
    EXPECT_EQ(Calls, TArray<int32>{1}) << "a handler removed during the broadcast is not called";
}

TEST(MulticastDelegate, HandlersAddedDuringBroadcastWaitForTheNextOne)
{
    FOnValue Event;
    int32 AddedCalls = 0;
    int32 Adds = 0;
    Event.AddLambda(
        [&](int32)
        {
            // Enough additions to force the binding list to grow while it is being walked.
            for (int32 Index = 0; Index < 16; ++Index)
            {
                Event.AddLambda([&AddedCalls](int32) { ++AddedCalls; });
                ++Adds;
            }
        });
    Event.Broadcast(0);
    EXPECT_EQ(AddedCalls, 0);
    // The first broadcast only adds 16 handlers. This one calls those 16 and runs the adding
    // handler again, so Adds reaches 32 while AddedCalls stays at 16.
    Event.Broadcast(0);
    EXPECT_EQ(AddedCalls, 16);
    EXPECT_EQ(Adds, 32);
}

TEST(MulticastDelegate, ClearDuringBroadcastStopsTheRest)
{
    FOnValue Event;
    int32 Calls = 0;
    Event.AddLambda(
        [&](int32)
        {
            ++Calls;
            // Empties the list from inside its first handler, so the second binding is not reached
            // and Calls stays at 1.
            Event.Clear();
        });
    Event.AddLambda([&](int32) { ++Calls; });
    Event.Broadcast(0);
    EXPECT_EQ(Calls, 1);
    EXPECT_FALSE(Event.IsBound());
}

TEST(MulticastDelegate, NestedBroadcastFromAHandler)
{
    FOnValue Event;
    TArray<int32> Calls;
    Event.AddLambda(
        [&](int32 Value)
        {
            Calls.Add(Value);
            if (Value > 0)
            {
                // Starts a new broadcast on the same event while the outer one is still running.
                // The value falls by one each time and the check above ends the recursion at 0,
                // giving 2, 1, 0.
                Event.Broadcast(Value - 1);
            }
        });
    Event.Broadcast(2);
    EXPECT_EQ(Calls, (TArray<int32>{2, 1, 0}));
}

TEST(MulticastDelegate, WeakBindingsAreSkippedOnceTheObjectIsGone)
{
    FOnValue Event;
    FFakeObject Object;
    int32 WeakLambdaCalls = 0;
    Event.AddUObject(&Object, &FFakeObject::OnValue);
    Event.AddWeakLambda(&Object, [&WeakLambdaCalls](int32) { ++WeakLambdaCalls; });
    Event.Broadcast(1);
    *Object.bAlive = false;
    // IsBound looks at whether a binding can still be called, not at whether the list has entries.
    EXPECT_FALSE(Event.IsBound()) << "only bindings to a gone object remain";
    Event.Broadcast(2);
    // Reading Object is still valid, because only its flag says it is gone. The 1 came from the
    // broadcast made while it was alive.
    EXPECT_EQ(Object.Received, TArray<int32>{1});
    EXPECT_EQ(WeakLambdaCalls, 1);
}

TEST(MulticastDelegate, ReferenceParametersAreForwarded)
{
    FOnResized Event;
    FString SeenName;
    int32 SeenSize = 0;
    Event.AddLambda(
        [&](const FString& Name, int32 Size)
        {
            SeenName = Name;
            SeenSize = Size;
        });
    // The temporary string lives until the broadcast returns, and the handler copies it into
    // SeenName, so the check afterwards does not read a dead reference.
    Event.Broadcast(FString(TEXT("Viewport")), 1080);
    EXPECT_EQ(SeenName, TEXT("Viewport"));
    EXPECT_EQ(SeenSize, 1080);
}

TEST(MulticastDelegate, CopiesShareNoState)
{
    FOnValue Event;
    int32 Calls = 0;
    const FDelegateHandle Handle = Event.AddLambda([&Calls](int32) { ++Calls; });
    // Taken before the removal, so the copy keeps its own binding under the same handle. Both
    // lambdas refer to the same Calls counter, which the copy's broadcast raises to 1.
    FOnValue Copy = Event;
    EXPECT_TRUE(Event.Remove(Handle));
    Copy.Broadcast(0);
    EXPECT_EQ(Calls, 1);
    EXPECT_TRUE(Copy.Remove(Handle)) << "the copy keeps the binding and its handle";
}

TEST(SingleDelegate, BindKindsExecuteAndReturn)
{
    FTransform Delegate;
    EXPECT_FALSE(Delegate.IsBound());
    Delegate.BindLambda([](int32 Value) { return Value + 1; });
    EXPECT_EQ(Delegate.Execute(1), 2);
    // Binding again replaces the earlier function, with no Unbind needed in between.
    Delegate.BindStatic(&StaticTwice);
    EXPECT_EQ(Delegate.Execute(4), 8);
    FFakeObject Object;
    Delegate.BindUObject(&Object, &FFakeObject::Twice);
    EXPECT_TRUE(Delegate.IsBound());
    EXPECT_TRUE(Delegate.IsBoundToObject(&Object));
    EXPECT_EQ(Delegate.Execute(5), 10);
    *Object.bAlive = false;
    // A single delegate with a weak binding reports unbound as soon as its object is gone. Unbind
    // may still be called on it.
    EXPECT_FALSE(Delegate.IsBound());
    Delegate.Unbind();
    EXPECT_FALSE(Delegate.IsBound());
    const FTransform Created = FTransform::CreateLambda([](int32 Value) { return -Value; });
    EXPECT_EQ(Created.Execute(3), -3);
}

TEST(SingleDelegate, ExecuteIfBoundReportsWhetherItRan)
{
    FSimple Delegate;
    EXPECT_FALSE(Delegate.ExecuteIfBound()) << "an unbound delegate is allowed and does nothing";
    FListener Listener;
    // FSimple passes no arguments of its own, so the payload 12 alone fills the method's
    // parameter.
    FSimple Raw = FSimple::CreateRaw(&Listener, &FListener::OnValue, 12);
    EXPECT_TRUE(Raw.ExecuteIfBound());
    EXPECT_EQ(Listener.Received, TArray<int32>{12});
    FFakeObject Object;
    // The lambda would still work on Object here. It is the cleared flag that keeps it from
    // running.
    FSimple Weak = FSimple::CreateWeakLambda(&Object, [&Object]() { Object.Received.Add(1); });
    *Object.bAlive = false;
    EXPECT_FALSE(Weak.ExecuteIfBound());
    EXPECT_TRUE(Object.Received.IsEmpty());
}

TEST(SingleDelegate, RebindingInsideTheCallIsSafe)
{
    FSimple Delegate;
    TArray<int32> Calls;
    Delegate.BindLambda(
        [&]()
        {
            Calls.Add(1);
            // Replaces the callable whose body is still running. That body goes on to use its
            // captures for the next line, so the old callable must stay alive until it returns.
            // The first Execute records 1 and 3, and the second runs the new lambda and records 2.
            Delegate.BindLambda([&]() { Calls.Add(2); });
            Calls.Add(3);
        });
    Delegate.Execute();
    Delegate.Execute();
    EXPECT_EQ(Calls, (TArray<int32>{1, 3, 2}));
}

TEST(SingleDelegate, MulticastAcceptsASingleDelegate)
{
    FOnValue Event;
    FListener Listener;
    const FDelegateHandle Handle = Event.Add(FOnValue::FDelegate::CreateRaw(&Listener, &FListener::OnValue));
    EXPECT_TRUE(Handle.IsValid());
    // Adding an unbound delegate gives an unset handle, so a caller can tell that nothing was
    // added.
    EXPECT_FALSE(Event.Add(FOnValue::FDelegate()).IsValid());
    Event.Broadcast(6);
    EXPECT_EQ(Listener.Received, TArray<int32>{6});
}

TEST(SingleDelegateDeathTest, ExecutingUnboundStops)
{
    FSimple Delegate;
    // Execute demands a binding and stops the process without one, whereas ExecuteIfBound just
    // returns false.
    EXPECT_DEATH(Delegate.Execute(), "Execute called on an unbound delegate");
}
} // namespace
