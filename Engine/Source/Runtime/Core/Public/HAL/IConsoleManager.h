// Console variables: named, typed settings that code, configuration, the command line and the
// console can read and change, each write ranked by who made it.
#pragma once

#include "Containers/UnrealString.h"
#include "HAL/Platform.h"

class FOutputDevice;
class UWorld;

enum EConsoleVariableFlags : uint32
{
    ECVF_FlagMask = 0x0000ffff,
    ECVF_Default = 0x0,
    // Recorded for the cheat system; the console manager itself does not restrict it.
    ECVF_Cheat = 0x1,
    // Only the registration's own default is ever taken.
    ECVF_ReadOnly = 0x4,
    // Accepted for source compatibility; every variable lives on the game thread here.
    ECVF_RenderThreadSafe = 0x20,

    // Who set the current value. A write ranked lower than the current value's is refused; the
    // ranks rise in the order listed.
    ECVF_SetByMask = 0xff000000,
    ECVF_SetByConstructor = 0x00000000,
    ECVF_SetByConsoleVariablesIni = 0x06000000,
    ECVF_SetByCommandline = 0x07000000,
    ECVF_SetByCode = 0x08000000,
    ECVF_SetByConsole = 0x09000000,
};

class IConsoleVariable
{
public:
    virtual ~IConsoleVariable() = default;

    // Each write returns whether it was taken; a refused write (lower rank, read-only, or a text
    // that is not a value of the variable's type) is logged and leaves value and rank as they were.
    virtual bool Set(const TCHAR* InValue, EConsoleVariableFlags SetBy = ECVF_SetByCode) = 0;
    virtual bool Set(int32 InValue, EConsoleVariableFlags SetBy = ECVF_SetByCode) = 0;
    virtual bool Set(float InValue, EConsoleVariableFlags SetBy = ECVF_SetByCode) = 0;

    virtual int32 GetInt() const = 0;
    virtual float GetFloat() const = 0;
    virtual bool GetBool() const { return GetInt() != 0; }
    virtual FString GetString() const = 0;

    virtual const TCHAR* GetName() const = 0;
    virtual const TCHAR* GetHelp() const = 0;
    // The flags given at registration together with the rank of the current value.
    virtual EConsoleVariableFlags GetFlags() const = 0;
};

class IConsoleManager
{
public:
    static IConsoleManager& Get();

    virtual ~IConsoleManager() = default;

    // Returns null for an empty name or one with blanks. Registering a name again logs an error and
    // returns the variable already there. A value the configuration gave the name before it was
    // registered is applied at once, with the configuration's rank.
    virtual IConsoleVariable* RegisterConsoleVariable(const TCHAR* Name, int32 DefaultValue, const TCHAR* Help,
                                                      uint32 Flags = ECVF_Default) = 0;
    virtual IConsoleVariable* RegisterConsoleVariable(const TCHAR* Name, float DefaultValue, const TCHAR* Help,
                                                      uint32 Flags = ECVF_Default) = 0;
    virtual IConsoleVariable* RegisterConsoleVariable(const TCHAR* Name, bool DefaultValue, const TCHAR* Help,
                                                      uint32 Flags = ECVF_Default) = 0;
    virtual IConsoleVariable* RegisterConsoleVariable(const TCHAR* Name, const FString& DefaultValue, const TCHAR* Help,
                                                      uint32 Flags = ECVF_Default) = 0;

    // Names compare without regard to case. Null when no variable of that name is registered.
    virtual IConsoleVariable* FindConsoleVariable(const TCHAR* Name) const = 0;

    // Destroys the variable: pointers to it must not be used afterwards.
    virtual bool UnregisterConsoleObject(const TCHAR* Name) = 0;
    virtual bool UnregisterConsoleObject(IConsoleVariable* Variable) = 0;

    // Sets a variable by name, or keeps the value for a variable that is registered later; this is
    // how configuration files and the command line reach variables of modules not yet started.
    virtual bool SetConsoleVariableByName(const TCHAR* Name, const TCHAR* Value, EConsoleVariableFlags SetBy) = 0;

    // "name value" sets a variable with the console's rank, "name" prints its value, "name ?" its
    // help. False when the first word names no variable, so the caller can try its commands.
    virtual bool ProcessUserConsoleInput(const TCHAR* Input, FOutputDevice& Ar, UWorld* InWorld = nullptr) = 0;
};

// Registers a variable for the life of the object; declared at namespace scope it registers during
// static initialisation, before anything can read it.
template <typename T>
class TAutoConsoleVariable
{
public:
    TAutoConsoleVariable(const TCHAR* Name, const T& DefaultValue, const TCHAR* Help, uint32 Flags = ECVF_Default)
    {
        IConsoleManager& Manager = IConsoleManager::Get();
        // A second registration of a name hands back the first one's variable, which stays its owner's.
        bOwner = Manager.FindConsoleVariable(Name) == nullptr;
        Variable = Manager.RegisterConsoleVariable(Name, DefaultValue, Help, Flags);
    }

    ~TAutoConsoleVariable()
    {
        if (Variable && bOwner)
        {
            IConsoleManager::Get().UnregisterConsoleObject(Variable);
        }
    }

    TAutoConsoleVariable(const TAutoConsoleVariable&) = delete;
    TAutoConsoleVariable& operator=(const TAutoConsoleVariable&) = delete;

    IConsoleVariable* AsVariable() const { return Variable; }
    IConsoleVariable* operator->() const { return Variable; }
    IConsoleVariable& operator*() const { return *Variable; }

    T GetValueOnGameThread() const;

private:
    IConsoleVariable* Variable = nullptr;
    bool bOwner = false;
};

template <>
inline int32 TAutoConsoleVariable<int32>::GetValueOnGameThread() const
{
    return Variable ? Variable->GetInt() : 0;
}

template <>
inline float TAutoConsoleVariable<float>::GetValueOnGameThread() const
{
    return Variable ? Variable->GetFloat() : 0.0f;
}

template <>
inline bool TAutoConsoleVariable<bool>::GetValueOnGameThread() const
{
    return Variable ? Variable->GetBool() : false;
}

template <>
inline FString TAutoConsoleVariable<FString>::GetValueOnGameThread() const
{
    return Variable ? Variable->GetString() : FString();
}
