// Native delegates: a single-cast TDelegate and a multicast TMulticastDelegate, bound to lambdas, functions,
// plain objects or engine objects. Bindings to engine objects hold them weakly and are skipped once the object
// is gone.
#pragma once

#include "Containers/UnrealString.h"
#include "Delegates/IDelegateInstance.h"
#include "HAL/Platform.h"
#include "Misc/AssertionMacros.h"
#include "UObject/WeakObjectPtrTemplatesFwd.h"

#include <functional>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

// Each bound callable is wrapped in one shared binding record, which holds a type-erased call, an
// optional liveness test and the bound object's address. A TDelegate holds at most one such
// record, while a TMulticastDelegate keeps a list of them, each with its own handle. Both copy the
// shared pointer before calling, so a handler may rebind, unbind or remove itself while it runs.
// The multicast only flags removed entries while a broadcast is running and erases them when the
// outermost one ends. No lock is taken here, so use from several threads needs outside
// synchronisation.
template <typename FuncType>
class TDelegate;

// Only the void(...) form is defined further down, so a multicast signature with a return type
// does not compile: several handlers would have no single result to give back.
template <typename FuncType>
class TMulticastDelegate;

namespace KvDelegateDetail
{
// The type-erased record behind every delegate. It is filled in by the Make functions and then
// shared as const between all copies of a delegate.
template <typename RetType, typename... ParamTypes>
struct TBinding
{
    // The call operator of std::function is const, so this can run through a pointer to a const
    // binding even though the stored lambdas are mutable. State that a functor changes in itself
    // is therefore seen by every delegate sharing the binding. The functor and its payload must be
    // copyable, as std::function requires.
    std::function<RetType(ParamTypes...)> Invoke;
    // Empty for bindings that are always safe to call.
    std::function<bool()> IsAlive;
    // The bound object's address, for RemoveAll and IsBoundToObject; null for lambdas and functions.
    const void* UserObject = nullptr;

    // With no IsAlive the answer is true. A raw binding therefore counts as callable whatever has
    // happened to its object.
    bool IsSafeToExecute() const { return !IsAlive || IsAlive(); }
};

// Copying this pointer shares the binding rather than cloning it, so copying a delegate never
// copies the functor or its payload.
template <typename RetType, typename... ParamTypes>
using TBindingPtr = std::shared_ptr<const TBinding<RetType, ParamTypes...>>;

// Callers spell out RetType and ParamTypes. The ParamTypes pack takes all the remaining explicit
// arguments, so FunctorType and VarTypes have to be deduced from the call.
template <typename RetType, typename... ParamTypes, typename FunctorType, typename... VarTypes>
TBindingPtr<RetType, ParamTypes...> MakeFunctor(const void* UserObject, FunctorType&& Functor, VarTypes&&... Vars)
{
    auto Binding = std::make_shared<TBinding<RetType, ParamTypes...>>();
    Binding->UserObject = UserObject;
    // make_tuple stores decayed copies of the extra arguments, so they outlive the binding call; a
    // std::ref is kept as a reference. The lambda is mutable because the functor and payload are
    // handed on as non-const lvalues.
    Binding->Invoke = [Func = std::forward<FunctorType>(Functor),
                       Payload =
                           std::make_tuple(std::forward<VarTypes>(Vars)...)](ParamTypes... Params) mutable -> RetType
    {
        // Call parameters come first and payload values last: a void(int32) delegate bound with
        // payload 2.5f and executed with 7 calls Func(7, 2.5f). The payload is passed as lvalues,
        // not moved, so the binding can be invoked again.
        return std::apply([&](auto&... Stored) -> RetType
                          { return std::invoke(Func, std::forward<ParamTypes>(Params)..., Stored...); },
                          Payload);
    };
    return Binding;
}

// Keeps a bare pointer and sets no liveness test, so whoever binds must unbind or remove the
// binding before the object is destroyed.
template <typename RetType, typename... ParamTypes, typename UserClass, typename MethodType, typename... VarTypes>
TBindingPtr<RetType, ParamTypes...> MakeRaw(UserClass* Object, MethodType Method, VarTypes&&... Vars)
{
    auto Binding = std::make_shared<TBinding<RetType, ParamTypes...>>();
    // The address is that of the pointer as passed in. Under multiple inheritance a base pointer
    // to the same object can differ, so later lookups by object should use the same pointer type.
    Binding->UserObject = Object;
    Binding->Invoke = [Object, Method, Payload = std::make_tuple(std::forward<VarTypes>(Vars)...)](
                          ParamTypes... Params) mutable -> RetType
    {
        // std::invoke takes the member pointer, then the object, then the arguments, so the method
        // sees the call parameters followed by the payload.
        return std::apply([&](auto&... Stored) -> RetType
                          { return std::invoke(Method, Object, std::forward<ParamTypes>(Params)..., Stored...); },
                          Payload);
    };
    return Binding;
}

// UserClass is a template parameter, so TWeakObjectPtr is only completed where an engine-object binding is made,
// which is code that has the object model in view.
template <typename RetType, typename... ParamTypes, typename UserClass, typename MethodType, typename... VarTypes>
TBindingPtr<RetType, ParamTypes...> MakeUObject(UserClass* Object, MethodType Method, VarTypes&&... Vars)
{
    using MutableClass = std::remove_const_t<UserClass>;
    // The weak pointer is always made over the non-const class, so const and non-const objects
    // share one path; the method is then called through a non-const pointer.
    TWeakObjectPtr<MutableClass> Weak(const_cast<MutableClass*>(Object));
    auto Binding = std::make_shared<TBinding<RetType, ParamTypes...>>();
    Binding->UserObject = Object;
    // The lambda owns a copy of the weak pointer and asks it afresh on every test, so the answer
    // changes as soon as the weak pointer stops resolving.
    Binding->IsAlive = [Weak]() { return Weak.Get() != nullptr; };
    Binding->Invoke = [Weak, Method, Payload = std::make_tuple(std::forward<VarTypes>(Vars)...)](
                          ParamTypes... Params) mutable -> RetType
    {
        // Resolved once, so the check and the call below use the same pointer.
        MutableClass* Target = Weak.Get();
        // Execute, ExecuteIfBound and Broadcast test IsSafeToExecute first; this check covers an
        // Invoke made without that test.
        checkf(Target != nullptr, TEXT("A delegate bound to an engine object was executed after the object was gone"));
        return std::apply([&](auto&... Stored) -> RetType
                          { return std::invoke(Method, Target, std::forward<ParamTypes>(Params)..., Stored...); },
                          Payload);
    };
    return Binding;
}

// The object only decides whether the functor may run and is not passed to it. A functor that
// needs the object must capture it.
template <typename RetType, typename... ParamTypes, typename UserClass, typename FunctorType, typename... VarTypes>
TBindingPtr<RetType, ParamTypes...> MakeWeakLambda(UserClass* Object, FunctorType&& Functor, VarTypes&&... Vars)
{
    using MutableClass = std::remove_const_t<UserClass>;
    TWeakObjectPtr<MutableClass> Weak(const_cast<MutableClass*>(Object));
    // Passing Object as the user object lets RemoveAll and IsBoundToObject find this binding,
    // unlike a plain lambda.
    auto Binding = MakeFunctor<RetType, ParamTypes...>(Object, std::forward<FunctorType>(Functor),
                                                       std::forward<VarTypes>(Vars)...);
    // Casting const away is well defined here because MakeFunctor created the record as non-const,
    // and nobody else holds it yet. The liveness test has to be set before the binding is returned
    // and shared.
    auto Mutable = std::const_pointer_cast<TBinding<RetType, ParamTypes...>>(Binding);
    Mutable->IsAlive = [Weak]() { return Weak.Get() != nullptr; };
    return Binding;
}

} // namespace KvDelegateDetail

// A copy shares the binding and carries the same handle. Rebinding or unbinding one copy leaves
// the others as they were.
template <typename RetType, typename... ParamTypes>
class TDelegate<RetType(ParamTypes...)>
{
    using FBindingPtr = KvDelegateDetail::TBindingPtr<RetType, ParamTypes...>;

public:
    TDelegate() = default;

    template <typename FunctorType, typename... VarTypes>
    static TDelegate CreateLambda(FunctorType&& Functor, VarTypes&&... Vars)
    {
        // The null user object means that IsBoundToObject and RemoveAll never match a lambda.
        return TDelegate(KvDelegateDetail::MakeFunctor<RetType, ParamTypes...>(
            nullptr, std::forward<FunctorType>(Functor), std::forward<VarTypes>(Vars)...));
    }

    template <typename UserClass, typename MethodType, typename... VarTypes>
    static TDelegate CreateRaw(UserClass* Object, MethodType Method, VarTypes&&... Vars)
    {
        return TDelegate(
            KvDelegateDetail::MakeRaw<RetType, ParamTypes...>(Object, Method, std::forward<VarTypes>(Vars)...));
    }

    template <typename FunctionType, typename... VarTypes>
    static TDelegate CreateStatic(FunctionType Function, VarTypes&&... Vars)
    {
        // A function pointer is just another functor, so it takes the lambda path, also without a
        // user object.
        return TDelegate(
            KvDelegateDetail::MakeFunctor<RetType, ParamTypes...>(nullptr, Function, std::forward<VarTypes>(Vars)...));
    }

    template <typename UserClass, typename MethodType, typename... VarTypes>
    static TDelegate CreateUObject(UserClass* Object, MethodType Method, VarTypes&&... Vars)
    {
        return TDelegate(
            KvDelegateDetail::MakeUObject<RetType, ParamTypes...>(Object, Method, std::forward<VarTypes>(Vars)...));
    }

    template <typename UserClass, typename FunctorType, typename... VarTypes>
    static TDelegate CreateWeakLambda(UserClass* Object, FunctorType&& Functor, VarTypes&&... Vars)
    {
        return TDelegate(KvDelegateDetail::MakeWeakLambda<RetType, ParamTypes...>(
            Object, std::forward<FunctorType>(Functor), std::forward<VarTypes>(Vars)...));
    }

    // Like the other Bind methods, this assigns a newly created delegate, so any earlier binding
    // is released and the handle changes.
    template <typename FunctorType, typename... VarTypes>
    void BindLambda(FunctorType&& Functor, VarTypes&&... Vars)
    {
        *this = CreateLambda(std::forward<FunctorType>(Functor), std::forward<VarTypes>(Vars)...);
    }

    template <typename UserClass, typename MethodType, typename... VarTypes>
    void BindRaw(UserClass* Object, MethodType Method, VarTypes&&... Vars)
    {
        *this = CreateRaw(Object, Method, std::forward<VarTypes>(Vars)...);
    }

    template <typename FunctionType, typename... VarTypes>
    void BindStatic(FunctionType Function, VarTypes&&... Vars)
    {
        *this = CreateStatic(Function, std::forward<VarTypes>(Vars)...);
    }

    template <typename UserClass, typename MethodType, typename... VarTypes>
    void BindUObject(UserClass* Object, MethodType Method, VarTypes&&... Vars)
    {
        *this = CreateUObject(Object, Method, std::forward<VarTypes>(Vars)...);
    }

    template <typename UserClass, typename FunctorType, typename... VarTypes>
    void BindWeakLambda(UserClass* Object, FunctorType&& Functor, VarTypes&&... Vars)
    {
        *this = CreateWeakLambda(Object, std::forward<FunctorType>(Functor), std::forward<VarTypes>(Vars)...);
    }

    // False for an engine-object binding whose object is gone.
    bool IsBound() const { return Binding != nullptr && Binding->IsSafeToExecute(); }
    // Compares addresses without testing liveness, so a binding whose object is gone still
    // matches. The null test keeps a null argument from matching lambdas and functions, whose user
    // object is null.
    bool IsBoundToObject(const void* UserObject) const
    {
        return Binding != nullptr && UserObject != nullptr && Binding->UserObject == UserObject;
    }

    // Gives up this delegate's share only. Copies, and multicast delegates it was added to, stay
    // bound.
    void Unbind()
    {
        Binding.reset();
        Handle.Reset();
    }

    // Adding this delegate to a multicast generates a separate handle there, so use the one
    // returned by Add, not this one, to remove it.
    FDelegateHandle GetHandle() const { return Handle; }

    // Executing an unbound delegate is a programming error and stops the process with a clear message.
    RetType Execute(ParamTypes... Params) const
    {
        // Keeps the binding alive even if the call rebinds or unbinds this delegate.
        const FBindingPtr Current = Binding;
        checkf(Current != nullptr && Current->IsSafeToExecute(), TEXT("Execute called on an unbound delegate"));
        // Forwarding moves by-value parameters on into the binding and keeps reference parameters
        // as references.
        return Current->Invoke(std::forward<ParamTypes>(Params)...);
    }

    // Limited to void signatures, since an unbound delegate would have no value to return.
    bool ExecuteIfBound(ParamTypes... Params) const requires std::is_void_v<RetType>
    {
        const FBindingPtr Current = Binding;
        if (Current == nullptr || !Current->IsSafeToExecute())
        {
            return false;
        }
        Current->Invoke(std::forward<ParamTypes>(Params)...);
        return true;
    }

private:
    // Lets the multicast's Add read the private Binding and share it.
    template <typename>
    friend class TMulticastDelegate;

    FBindingPtr Binding;
    FDelegateHandle Handle;

    // Private, so a bound delegate comes only from the Create functions or from copying or moving
    // one. Each creation generates a new handle.
    explicit TDelegate(FBindingPtr InBinding)
        : Binding(std::move(InBinding)), Handle(FDelegateHandle::GenerateNewHandle)
    {
    }
};

template <typename... ParamTypes>
class TMulticastDelegate<void(ParamTypes...)>
{
    using FBindingPtr = KvDelegateDetail::TBindingPtr<void, ParamTypes...>;

public:
    using FDelegate = TDelegate<void(ParamTypes...)>;

    TMulticastDelegate() = default;
    // A copy takes the bindings but none of an ongoing broadcast's state.
    TMulticastDelegate(const TMulticastDelegate& Other) : Entries(Other.LiveEntries()) {}
    // Copied entries keep their handles, so a handle obtained from Other also removes the matching
    // entry here.
    TMulticastDelegate& operator=(const TMulticastDelegate& Other)
    {
        // Without this test, self-assignment during a broadcast would flag every current handler
        // as removed and skip those still to run.
        if (this != &Other)
        {
            std::vector<FEntry> Copy = Other.LiveEntries();
            ReplaceEntries(std::move(Copy));
        }
        return *this;
    }

    // An unbound delegate is ignored and gives an unset handle.
    FDelegateHandle Add(const FDelegate& Delegate)
    {
        // Only a missing binding is refused. A delegate whose engine object is already gone is
        // still added, then dropped by the next broadcast that reaches it.
        if (Delegate.Binding == nullptr)
        {
            return FDelegateHandle();
        }
        // Shares the binding under a fresh handle, so adding the same delegate twice makes two
        // entries and two calls per broadcast.
        return AddBinding(Delegate.Binding);
    }

    template <typename FunctorType, typename... VarTypes>
    FDelegateHandle AddLambda(FunctorType&& Functor, VarTypes&&... Vars)
    {
        return AddBinding(KvDelegateDetail::MakeFunctor<void, ParamTypes...>(
            nullptr, std::forward<FunctorType>(Functor), std::forward<VarTypes>(Vars)...));
    }

    // Call Remove or RemoveAll before the object is destroyed; nothing here notices that it has
    // gone.
    template <typename UserClass, typename MethodType, typename... VarTypes>
    FDelegateHandle AddRaw(UserClass* Object, MethodType Method, VarTypes&&... Vars)
    {
        return AddBinding(
            KvDelegateDetail::MakeRaw<void, ParamTypes...>(Object, Method, std::forward<VarTypes>(Vars)...));
    }

    template <typename FunctionType, typename... VarTypes>
    FDelegateHandle AddStatic(FunctionType Function, VarTypes&&... Vars)
    {
        return AddBinding(
            KvDelegateDetail::MakeFunctor<void, ParamTypes...>(nullptr, Function, std::forward<VarTypes>(Vars)...));
    }

    template <typename UserClass, typename MethodType, typename... VarTypes>
    FDelegateHandle AddUObject(UserClass* Object, MethodType Method, VarTypes&&... Vars)
    {
        return AddBinding(
            KvDelegateDetail::MakeUObject<void, ParamTypes...>(Object, Method, std::forward<VarTypes>(Vars)...));
    }

    template <typename UserClass, typename FunctorType, typename... VarTypes>
    FDelegateHandle AddWeakLambda(UserClass* Object, FunctorType&& Functor, VarTypes&&... Vars)
    {
        return AddBinding(KvDelegateDetail::MakeWeakLambda<void, ParamTypes...>(
            Object, std::forward<FunctorType>(Functor), std::forward<VarTypes>(Vars)...));
    }

    // Returns whether a binding was removed. Safe during a broadcast: the removed handler is not called again.
    bool Remove(FDelegateHandle Handle)
    {
        if (!Handle.IsValid())
        {
            return false;
        }
        for (FEntry& Entry : Entries)
        {
            // Skipping flagged entries makes a second Remove with the same handle return false,
            // even while the entry is still waiting to be erased.
            if (!Entry.bRemoved && Entry.Handle == Handle)
            {
                MarkRemoved(Entry);
                // This may replace the vector, which leaves Entry dangling, so the loop must end
                // here.
                CompactIfIdle();
                return true;
            }
        }
        return false;
    }

    // Removes every binding to the object; returns how many went.
    int32 RemoveAll(const void* UserObject)
    {
        // Lambdas and functions have a null user object, so a null argument would otherwise remove
        // all of them.
        if (UserObject == nullptr)
        {
            return 0;
        }
        int32 Removed = 0;
        for (FEntry& Entry : Entries)
        {
            if (!Entry.bRemoved && Entry.Binding->UserObject == UserObject)
            {
                MarkRemoved(Entry);
                ++Removed;
            }
        }
        // Compaction waits until the loop is over because it replaces the vector being walked.
        CompactIfIdle();
        return Removed;
    }

    // During a broadcast this only flags the entries, so the handlers still to come are skipped
    // and the storage is freed when the broadcast ends.
    void Clear()
    {
        for (FEntry& Entry : Entries)
        {
            MarkRemoved(Entry);
        }
        CompactIfIdle();
    }

    // True while any binding remains whose object (if it has one) still exists.
    bool IsBound() const
    {
        for (const FEntry& Entry : Entries)
        {
            if (!Entry.bRemoved && Entry.Binding->IsSafeToExecute())
            {
                return true;
            }
        }
        return false;
    }

    bool IsBoundToObject(const void* UserObject) const
    {
        for (const FEntry& Entry : Entries)
        {
            if (!Entry.bRemoved && UserObject != nullptr && Entry.Binding->UserObject == UserObject)
            {
                return true;
            }
        }
        return false;
    }

    // Calls the handlers in the order they were added. Handlers added during the broadcast wait for the next
    // one; handlers removed during it are not called. Bindings whose object is gone are skipped and dropped.
    void Broadcast(ParamTypes... Params) const
    {
        // A counter rather than a flag, because a handler may broadcast again: the depth goes to 2
        // and back to 1, and entries are erased only once it reaches 0.
        ++BroadcastDepth;
        // Fixing the count keeps new handlers out of this round. With 3 entries, a handler that
        // adds a fourth grows the list to 4, yet the loop still ends after index 2.
        const SIZE_T Count = Entries.size();
        for (SIZE_T Index = 0; Index < Count; ++Index)
        {
            if (Entries[Index].bRemoved)
            {
                continue;
            }
            // A copy, not a reference: the handler may add entries and reallocate the vector, and
            // its captures must stay alive until it returns.
            const FBindingPtr Binding = Entries[Index].Binding;
            if (!Binding->IsSafeToExecute())
            {
                MarkRemoved(Entries[Index]);
                continue;
            }
            // The parameters are passed as lvalues instead of forwarded, because moving them into
            // the first handler would leave nothing for the next.
            Binding->Invoke(Params...);
        }
        // Must come before the compaction, which does nothing while the depth is above zero.
        --BroadcastDepth;
        CompactIfIdle();
    }

private:
    struct FEntry
    {
        FBindingPtr Binding;
        FDelegateHandle Handle;
        bool bRemoved = false;
    };

    // Mutable so that a const broadcast can drop bindings of destroyed objects.
    mutable std::vector<FEntry> Entries;
    mutable int32 BroadcastDepth = 0;
    // Set when an entry is flagged, so a broadcast that removed nothing does not rebuild the list.
    mutable bool bHasRemoved = false;

    FDelegateHandle AddBinding(FBindingPtr Binding)
    {
        FEntry Entry;
        Entry.Binding = std::move(Binding);
        Entry.Handle = FDelegateHandle(FDelegateHandle::GenerateNewHandle);
        // Copied out before Entry is moved into the vector.
        const FDelegateHandle Handle = Entry.Handle;
        // Appending keeps the call order equal to the order of adding. It may reallocate, which is
        // why Broadcast works by index.
        Entries.push_back(std::move(Entry));
        return Handle;
    }

    // The binding itself stays in the entry, so whatever a removed handler captured lives on until
    // compaction.
    void MarkRemoved(FEntry& Entry) const
    {
        Entry.bRemoved = true;
        bHasRemoved = true;
    }

    // Removed entries are only erased outside a broadcast, so the broadcast's indexes stay valid.
    void CompactIfIdle() const
    {
        if (BroadcastDepth > 0 || !bHasRemoved)
        {
            return;
        }
        std::vector<FEntry> Kept;
        Kept.reserve(Entries.size());
        for (FEntry& Entry : Entries)
        {
            if (!Entry.bRemoved)
            {
                // Moving keeps the surviving entries in order with their handles unchanged. The
                // flagged ones stay behind with their bindings and are destroyed with the old
                // vector.
                Kept.push_back(std::move(Entry));
            }
        }
        // Swap first: destroying a binding may run a lambda capture's destructor that touches this delegate.
        std::vector<FEntry> Old = std::exchange(Entries, std::move(Kept));
        // Runs before Old is destroyed at the end of the scope. If a capture's destructor then
        // removes another handler, the flag it sets is not wiped out here.
        bHasRemoved = false;
    }

    // Copies share their bindings with this delegate and keep their handles; entries waiting to be
    // erased are left out.
    std::vector<FEntry> LiveEntries() const
    {
        std::vector<FEntry> Result;
        for (const FEntry& Entry : Entries)
        {
            if (!Entry.bRemoved)
            {
                Result.push_back(Entry);
            }
        }
        return Result;
    }

    void ReplaceEntries(std::vector<FEntry>&& NewEntries)
    {
        // The running broadcast still indexes this vector, so it cannot be swapped. With 2 old
        // entries and 3 new ones the list becomes 5: the old two are flagged, and the new three
        // lie beyond the broadcast's count and wait for the next one.
        if (BroadcastDepth > 0)
        {
            for (FEntry& Entry : Entries)
            {
                MarkRemoved(Entry);
            }
            for (FEntry& Entry : NewEntries)
            {
                Entries.push_back(std::move(Entry));
            }
            return;
        }
        // As in CompactIfIdle, the old bindings are destroyed only after the new list is in place.
        std::vector<FEntry> Old = std::exchange(Entries, std::move(NewEntries));
        bHasRemoved = false;
    }
};

// An event is a multicast delegate that, in the engine, only its owner broadcasts; here the two are the same.
template <typename OwnerType, typename FuncType>
class TEvent : public TMulticastDelegate<FuncType>
{
};

// These macros declare aliases, not new types, so two names with the same signature are
// interchangeable. The leading colons pick the global template even inside a namespace or class.
#define DECLARE_DELEGATE(DelegateName) using DelegateName = ::TDelegate<void()>;
#define DECLARE_DELEGATE_OneParam(DelegateName, Param1Type) using DelegateName = ::TDelegate<void(Param1Type)>;
#define DECLARE_DELEGATE_TwoParams(DelegateName, Param1Type, Param2Type)                                               \
    using DelegateName = ::TDelegate<void(Param1Type, Param2Type)>;
#define DECLARE_DELEGATE_ThreeParams(DelegateName, Param1Type, Param2Type, Param3Type)                                 \
    using DelegateName = ::TDelegate<void(Param1Type, Param2Type, Param3Type)>;
#define DECLARE_DELEGATE_FourParams(DelegateName, Param1Type, Param2Type, Param3Type, Param4Type)                      \
    using DelegateName = ::TDelegate<void(Param1Type, Param2Type, Param3Type, Param4Type)>;
#define DECLARE_DELEGATE_FiveParams(DelegateName, Param1Type, Param2Type, Param3Type, Param4Type, Param5Type)          \
    using DelegateName = ::TDelegate<void(Param1Type, Param2Type, Param3Type, Param4Type, Param5Type)>;

// Delegates with a non-void return value have no ExecuteIfBound, so test IsBound before calling
// Execute.
#define DECLARE_DELEGATE_RetVal(RetValType, DelegateName) using DelegateName = ::TDelegate<RetValType()>;
#define DECLARE_DELEGATE_RetVal_OneParam(RetValType, DelegateName, Param1Type)                                         \
    using DelegateName = ::TDelegate<RetValType(Param1Type)>;
#define DECLARE_DELEGATE_RetVal_TwoParams(RetValType, DelegateName, Param1Type, Param2Type)                            \
    using DelegateName = ::TDelegate<RetValType(Param1Type, Param2Type)>;
#define DECLARE_DELEGATE_RetVal_ThreeParams(RetValType, DelegateName, Param1Type, Param2Type, Param3Type)              \
    using DelegateName = ::TDelegate<RetValType(Param1Type, Param2Type, Param3Type)>;
#define DECLARE_DELEGATE_RetVal_FourParams(RetValType, DelegateName, Param1Type, Param2Type, Param3Type, Param4Type)   \
    using DelegateName = ::TDelegate<RetValType(Param1Type, Param2Type, Param3Type, Param4Type)>;

// The preprocessor splits arguments at commas, so a parameter type such as a two-argument template
// needs an alias of its own first.
#define DECLARE_MULTICAST_DELEGATE(DelegateName) using DelegateName = ::TMulticastDelegate<void()>;
#define DECLARE_MULTICAST_DELEGATE_OneParam(DelegateName, Param1Type)                                                  \
    using DelegateName = ::TMulticastDelegate<void(Param1Type)>;
#define DECLARE_MULTICAST_DELEGATE_TwoParams(DelegateName, Param1Type, Param2Type)                                     \
    using DelegateName = ::TMulticastDelegate<void(Param1Type, Param2Type)>;
#define DECLARE_MULTICAST_DELEGATE_ThreeParams(DelegateName, Param1Type, Param2Type, Param3Type)                       \
    using DelegateName = ::TMulticastDelegate<void(Param1Type, Param2Type, Param3Type)>;
#define DECLARE_MULTICAST_DELEGATE_FourParams(DelegateName, Param1Type, Param2Type, Param3Type, Param4Type)            \
    using DelegateName = ::TMulticastDelegate<void(Param1Type, Param2Type, Param3Type, Param4Type)>;
#define DECLARE_MULTICAST_DELEGATE_FiveParams(DelegateName, Param1Type, Param2Type, Param3Type, Param4Type,            \
                                              Param5Type)                                                              \
    using DelegateName = ::TMulticastDelegate<void(Param1Type, Param2Type, Param3Type, Param4Type, Param5Type)>;

// OwningType only tells event types apart and may still be incomplete, so a class can declare an
// event naming itself as owner.
#define DECLARE_EVENT(OwningType, EventName) using EventName = ::TEvent<OwningType, void()>;
#define DECLARE_EVENT_OneParam(OwningType, EventName, Param1Type)                                                      \
    using EventName = ::TEvent<OwningType, void(Param1Type)>;
#define DECLARE_EVENT_TwoParams(OwningType, EventName, Param1Type, Param2Type)                                         \
    using EventName = ::TEvent<OwningType, void(Param1Type, Param2Type)>;
