// Shared set-up of the reflection module tests: the queued types are built, and lookups by reflected name.
#pragma once

#include "ReflectionTestClasses.h"
#include "ReflectionTestNetObject.h"
#include "ReflectionTestObject.h"
#include "ReflectionTestTypes.h"
#include "UObject/Class.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/UnrealType.h"

#include <gtest/gtest.h>

#include <string>

// Base of all suites in these tests. The helpers are static and protected, so test bodies can call
// them without qualification.
class ReflectionTest : public testing::Test
{
protected:
    // Runs before each test body, so the lookups below find the queued types already registered.
    void SetUp() override { ProcessNewlyLoadedUObjects(); }

    // The result is a temporary, so a pointer taken with *Text(...) is valid only until the end of
    // the full expression.
    static FString Text(const std::string& Narrow) { return FString(Narrow.c_str()); }

    static UPackage* Package() { return FindPackage(nullptr, TEXT("/Script/ReflectionTest")); }

    static UClass* FindClass(const std::string& ReflectedName)
    {
        return FindObject<UClass>(Package(), *Text(ReflectedName));
    }

    static UFunction* FindFunction(UClass* Class, const std::string& Name)
    {
        return Class->FindFunctionByName(FName(*Text(Name)));
    }

    static UProperty* FindProperty(const UStruct* Struct, const std::string& Name)
    {
        return Struct->FindPropertyByName(FName(*Text(Name)));
    }

    // Keeps the low byte of each character, which is exact for ASCII names only.
    static std::string Narrow(const FString& Value)
    {
        std::string Result;
        for (int32 Index = 0; Index < Value.Len(); ++Index)
        {
            Result += static_cast<char>(Value[Index]);
        }
        return Result;
    }
};
