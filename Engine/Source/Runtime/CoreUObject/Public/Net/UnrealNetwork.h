// The replication list macros used in GetLifetimeReplicatedProps; they find each property by name at run time.
#pragma once

#include "UObject/Class.h"
#include "UObject/CoreNet.h"
#include "UObject/UnrealType.h"

// Names a member, failing to compile when the class has no member of that name.
#define GET_MEMBER_NAME_CHECKED(ClassName, MemberName) ((void)sizeof(&ClassName::MemberName), FName(TEXT(#MemberName)))
#define GET_MEMBER_NAME_STRING_CHECKED(ClassName, MemberName)                                                          \
    ((void)sizeof(&ClassName::MemberName), FString(TEXT(#MemberName)))

#define DOREPLIFETIME_CONDITION_NOTIFY(c, v, cond, rncond)                                                             \
    {                                                                                                                  \
        UProperty* const ReplicatedProperty =                                                                          \
            GetReplicatedProperty(StaticClass(), c::StaticClass(), GET_MEMBER_NAME_CHECKED(c, v));                     \
        OutLifetimeProps.AddUnique(FLifetimeProperty(ReplicatedProperty->RepIndex, cond, rncond));                     \
    }

#define DOREPLIFETIME_CONDITION(c, v, cond) DOREPLIFETIME_CONDITION_NOTIFY(c, v, cond, REPNOTIFY_OnChanged)
#define DOREPLIFETIME(c, v) DOREPLIFETIME_CONDITION(c, v, COND_None)
