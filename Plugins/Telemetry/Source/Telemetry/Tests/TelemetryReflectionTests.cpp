// What content sees of the plug-in through reflection: its types by name, their members and flags, and
// the log driven entirely through ProcessEvent as a Blueprint graph would drive it.
#include "TelemetryTestFixture.h"

#include "Templates/Casts.h"
#include "UObject/Class.h"
#include "UObject/ContentClass.h"
#include "UObject/Package.h"
#include "UObject/UnrealType.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace
{
UPackage* TelemetryPackage()
{
    // A null outer makes this a search for a top-level package; the result is null if no such
    // package exists, so the first test asserts on it.
    return FindPackage(nullptr, TEXT("/Script/Telemetry"));
}

// Name is the reflected name without the C++ prefix, for instance TelemetryKillEvent. A type that
// is not found gives null, so callers assert before using the result.
UScriptStruct* FindRecord(const char* Name)
{
    return FindObject<UScriptStruct>(TelemetryPackage(), *FString(Name));
}

// Lists names in the order the iterator yields them, because the tests compare order as well as
// content. With bIncludeSuper set, inherited members are expected ahead of the struct's own.
std::vector<std::string> PropertyNames(const UStruct* Struct, bool bIncludeSuper)
{
    std::vector<std::string> Names;
    for (TFieldIterator<UProperty> It(Struct, bIncludeSuper); It; ++It)
    {
        // The converted text lives only until the end of this statement, so it must be copied into
        // a std::string here and the pointer must not be kept.
        Names.push_back(TCHAR_TO_UTF8(*It->GetName()));
    }
    return Names;
}

std::string ToUtf8(const FString& Text)
{
    return std::string(TCHAR_TO_UTF8(*Text));
}

} // namespace

class FTelemetryReflectionTest : public FTelemetryTestFixture
{
};

TEST_F(FTelemetryReflectionTest, PackageHoldsTheModulesTypes)
{
    UPackage* Package = TelemetryPackage();
    ASSERT_NE(Package, nullptr);
    EXPECT_EQ(FindObject<UClass>(Package, TEXT("TelemetryLog")), UTelemetryLog::StaticClass());
    EXPECT_EQ(FindObject<UClass>(Package, TEXT("TelemetryTypes")), UTelemetryTypes::StaticClass());
    EXPECT_EQ(FindObject<UScriptStruct>(nullptr, TEXT("/Script/Telemetry.TelemetryKillEvent")),
              FTelemetryKillEvent::StaticStruct());
    // Enumerations keep their full C++ name, leading F included, unlike classes and structs, which
    // are found without their prefix.
    EXPECT_EQ(FindObject<UEnum>(Package, TEXT("FTelemetryEventType")), StaticEnum<FTelemetryEventType>());
    EXPECT_EQ(FindObject<UEnum>(Package, TEXT("FTelemetryVariableType")), StaticEnum<FTelemetryVariableType>());
    EXPECT_EQ(FindObject<UClass>(Package, TEXT("UTelemetryLog")), nullptr) << "reflected names drop the prefix";
}

TEST_F(FTelemetryReflectionTest, ClassesDeriveFromObjectWithNoSpecifiers)
{
    for (UClass* Class : {UTelemetryLog::StaticClass(), UTelemetryTypes::StaticClass()})
    {
        SCOPED_TRACE(ToUtf8(Class->GetName()));
        EXPECT_EQ(Class->GetSuperClass(), UObject::StaticClass());
        EXPECT_FALSE(Class->HasAnyClassFlags(CLASS_Abstract | CLASS_Transient | CLASS_Deprecated | CLASS_Config));
        // A null ClassWithin and UObject mean the same thing here: the class may be created inside
        // an object of any type.
        EXPECT_TRUE(Class->ClassWithin == nullptr || Class->ClassWithin == UObject::StaticClass());
    }
}

TEST_F(FTelemetryReflectionTest, TypesHolderHasNoMembers)
{
    UClass* Holder = FindObject<UClass>(TelemetryPackage(), TEXT("TelemetryTypes"));
    ASSERT_NE(Holder, nullptr);
    // Only members declared by the class itself are examined, so what it inherits from UObject
    // does not count.
    EXPECT_TRUE(Holder->GetOwnProperties().IsEmpty());
    EXPECT_TRUE(Holder->GetOwnFunctions().IsEmpty());
}

struct FEnumCase
{
    const char* Enum;
    // Names carry the enumeration's scope, as in FTelemetryEventType::TET_Kill, and stand in index
    // order.
    std::vector<std::pair<const char*, int64>> Enumerators;
};

TEST_F(FTelemetryReflectionTest, EnumerationsHaveTheirNamesAndValues)
{
    const std::vector<FEnumCase> Cases = {
        {"FTelemetryEventType",
         {{"FTelemetryEventType::TET_Kill", 0},
          {"FTelemetryEventType::TET_Damage", 1},
          {"FTelemetryEventType::TET_ChangeLoadout", 2},
          {"FTelemetryEventType::TET_PlayerConnect", 3},
          {"FTelemetryEventType::TET_PlayerDisconnect", 4},
          {"FTelemetryEventType::TET_Poll", 5},
          {"FTelemetryEventType::TET_RoundBegin", 6},
          {"FTelemetryEventType::TET_RoundEnd", 7}}},
        {"FTelemetryVariableType",
         {{"FTelemetryVariableType::TVT_FVECTOR", 0},
          {"FTelemetryVariableType::TVT_FLOAT", 1},
          {"FTelemetryVariableType::TVT_FSTRING", 2}}},
    };
    for (const FEnumCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Enum);
        UEnum* Enum = FindObject<UEnum>(TelemetryPackage(), *FString(Case.Enum));
        ASSERT_NE(Enum, nullptr);
        EXPECT_EQ(Enum->CppForm, EEnumCppForm::EnumClass);
        EXPECT_EQ(Enum->EnumFlags, EEnumFlags::None);
        // An exact count means an additional entry, such as a generated maximum, fails the test.
        // It must be an ASSERT, since the loop below uses the same index on the expected list.
        ASSERT_EQ(Enum->NumEnums(), static_cast<int32>(Case.Enumerators.size()));
        for (int32 Index = 0; Index < Enum->NumEnums(); ++Index)
        {
            EXPECT_EQ(ToUtf8(Enum->GetNameByIndex(Index).ToString()), Case.Enumerators[Index].first);
            EXPECT_EQ(Enum->GetValueByIndex(Index), Case.Enumerators[Index].second);
        }
    }
    // An enum class with no stated underlying type uses int, hence four bytes and a signed value;
    // narrowing it to a byte would change the layout of each event.
    EXPECT_EQ(sizeof(FTelemetryEventType), sizeof(int32));
    EXPECT_TRUE(StaticEnum<FTelemetryEventType>()->IsSigned());
}

struct FRecordShape
{
    const char* Name;
    // Excludes what the record inherits; the test puts the four base members in front to get the
    // complete list.
    std::vector<std::string> OwnProperties;
};

TEST_F(FTelemetryReflectionTest, RecordsDeriveFromTheBaseEventWithTheirMembersInOrder)
{
    const std::vector<FRecordShape> Shapes = {
        {"TelemetryKillEvent",
         {"KillingPlayer", "KilledPlayer", "Weapon", "Equipment", "KillingPlayerPosition", "KilledPlayerPosition",
          "KillingPlayerHealth"}},
        {"TelemetryDamageEvent",
         {"DamagingPlayer", "DamagedPlayer", "Weapon", "DamageDealt", "DamagingPlayerPosition", "DamagedPlayerPosition",
          "DamagingPlayerHealth", "DamagedPlayerHealth"}},
        {"TelemetryChangeLoadoutEvent",
         {"Player", "NewName", "OldWeapon", "NewWeapon", "OldEquipment", "NewEquipment"}},
        {"TelemetryPlayerConnectEvent", {"Player", "ConnectionCount"}},
        {"TelemetryPlayerDisconnectEvent", {"Player", "ConnectionCount"}},
        {"TelemetryPlayerSpawnEvent", {"Player", "PlayerPosition", "Weapon", "Equipment"}},
        {"TelemetryPollEvent", {"Player", "PlayerPosition", "PlayerVelocity"}},
        {"TelemetryRoundBeginEvent", {"MapName"}},
        {"TelemetryRoundEndEvent", {"MapName"}},
    };
    const std::vector<std::string> BaseMembers = {"Timestamp", "RoundTime", "RemainingTime", "Type"};

    UScriptStruct* Base = FindRecord("TelemetryEvent");
    ASSERT_NE(Base, nullptr);
    // The base event is the root of its chain, so the complete list of a record is the base
    // members plus its own and nothing else.
    EXPECT_EQ(Base->GetSuperStruct(), nullptr);
    EXPECT_EQ(PropertyNames(Base, true), BaseMembers);

    for (const FRecordShape& Shape : Shapes)
    {
        SCOPED_TRACE(Shape.Name);
        UScriptStruct* Record = FindRecord(Shape.Name);
        ASSERT_NE(Record, nullptr);
        // Compares the direct parent, so a record that reached the base through an intermediate
        // struct would fail.
        EXPECT_EQ(Record->GetSuperStruct(), Base);
        EXPECT_TRUE(Record->StructFlags & STRUCT_BlueprintType);
        EXPECT_FALSE(Record->StructFlags & (STRUCT_Atomic | STRUCT_Immutable));
        EXPECT_EQ(PropertyNames(Record, false), Shape.OwnProperties);
        std::vector<std::string> All = BaseMembers;
        All.insert(All.end(), Shape.OwnProperties.begin(), Shape.OwnProperties.end());
        EXPECT_EQ(PropertyNames(Record, true), All);

        // The iterator includes inherited members by default, so the flags of Timestamp,
        // RoundTime, RemainingTime and Type are checked for each record too.
        for (TFieldIterator<UProperty> It(Record); It; ++It)
        {
            SCOPED_TRACE(ToUtf8(It->GetName()));
            EXPECT_TRUE(It->HasAnyPropertyFlags(CPF_BlueprintVisible));
            // Visible without the read-only flag means graphs can both read and set the member,
            // and the absence of the edit flag keeps it out of property panels.
            EXPECT_FALSE(It->HasAnyPropertyFlags(CPF_BlueprintReadOnly | CPF_Edit | CPF_Transient | CPF_SaveGame));
            EXPECT_TRUE(It->HasAnyPropertyFlags(CPF_NativeAccessSpecifierPublic));
            EXPECT_EQ(It->ArrayDim, 1);
        }
    }
}

TEST_F(FTelemetryReflectionTest, LogVariableReflectsOnlyATransientObjectReference)
{
    UScriptStruct* Variable = FindRecord("TelemetryLogVariable");
    ASSERT_NE(Variable, nullptr);
    EXPECT_EQ(Variable->GetSuperStruct(), nullptr);
    // Of the struct's members only Object may appear; ValueAddress and ValueSize are invisible to
    // reflection. Being an ASSERT, it also ensures that the property lookup below finds something
    // before it is dereferenced.
    ASSERT_EQ(PropertyNames(Variable, true), std::vector<std::string>{"Object"});
    UProperty* Object = Variable->FindPropertyByName(FName(TEXT("Object")));
    EXPECT_NE(Cast<UObjectProperty>(Object), nullptr);
    EXPECT_TRUE(Object->HasAnyPropertyFlags(CPF_Transient));
    EXPECT_FALSE(Object->HasAnyPropertyFlags(CPF_BlueprintVisible));

    // Reflection cannot show the address and size, so the defaults are checked on a C++ object
    // instead.
    const FTelemetryLogVariable Fresh;
    EXPECT_EQ(Fresh.Object, nullptr);
    EXPECT_EQ(Fresh.ValueAddress, nullptr);
    EXPECT_EQ(Fresh.ValueSize, 0);
}

struct FDelegateCase
{
    // The reflected name of a delegate type is its C++ name without the F, followed by
    // __DelegateSignature.
    const char* Signature;
    UClass* ReturnPropertyClass;
};

TEST_F(FTelemetryReflectionTest, DelegateSignaturesReturnOneValue)
{
    const std::vector<FDelegateCase> Cases = {
        {"TelemetryFStringDynamicDelegate__DelegateSignature", UStrProperty::StaticClass()},
        {"TelemetryfloatDynamicDelegate__DelegateSignature", UFloatProperty::StaticClass()},
        {"TelemetryFVectorDynamicDelegate__DelegateSignature", UStructProperty::StaticClass()},
    };
    for (const FDelegateCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Signature);
        UFunction* Signature = FindObject<UFunction>(TelemetryPackage(), *FString(Case.Signature));
        ASSERT_NE(Signature, nullptr);
        EXPECT_TRUE(Signature->HasAnyFunctionFlags(FUNC_Delegate));
        EXPECT_FALSE(Signature->HasAnyFunctionFlags(FUNC_MulticastDelegate));
        // The package as outer shows that the delegates are declared at file level and do not
        // belong to a class.
        EXPECT_EQ(Signature->GetOuter(), TelemetryPackage());
        // ReturnValue being the only property proves that the delegate takes no arguments.
        ASSERT_EQ(PropertyNames(Signature, true), std::vector<std::string>{"ReturnValue"});
        UProperty* Result = Signature->GetReturnProperty();
        ASSERT_NE(Result, nullptr);
        EXPECT_TRUE(Result->HasAllPropertyFlags(CPF_Parm | CPF_ReturnParm));
        EXPECT_TRUE(Result->IsA(Case.ReturnPropertyClass));
    }
    // UStructProperty alone says only that some struct is returned, so the vector case needs this
    // further look at which one. The chained call has no null check because the loop above has
    // already ended the test if the signature or its return property is absent.
    UStructProperty* VectorResult = Cast<UStructProperty>(
        FindObject<UFunction>(TelemetryPackage(), TEXT("TelemetryFVectorDynamicDelegate__DelegateSignature"))
            ->GetReturnProperty());
    ASSERT_NE(VectorResult, nullptr);
    EXPECT_EQ(VectorResult->Struct, StaticStruct<FVector>());
}

TEST_F(FTelemetryReflectionTest, FilenameIsEditableReadOnlyAndExposedOnSpawn)
{
    UProperty* Filename = UTelemetryLog::StaticClass()->FindPropertyByName(FName(TEXT("Filename")));
    // Cast yields null for a null pointer as well as for a wrong type, so this one line covers a
    // missing property and one that is not a string.
    ASSERT_NE(Cast<UStrProperty>(Filename), nullptr);
    EXPECT_TRUE(Filename->HasAllPropertyFlags(CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly |
                                              CPF_ExposeOnSpawn | CPF_NativeAccessSpecifierPublic));
    // Neither instances nor class defaults may be barred from editing, as a name can be given in
    // both places.
    EXPECT_FALSE(Filename->HasAnyPropertyFlags(CPF_DisableEditOnInstance | CPF_DisableEditOnTemplate | CPF_Transient));
    EXPECT_EQ(ToUtf8(Filename->GetMetaData(TEXT("ExposeOnSpawn"))), "true");
    EXPECT_EQ(PropertyNames(UTelemetryLog::StaticClass(), false), std::vector<std::string>{"Filename"});
}

struct FOperationCase
{
    const char* Name;
    // Null for the two operations without a parameter.
    const char* Record;
};

// Serves two tests: as the expected registration table, and as a script to be called from top to
// bottom. The script works because InitResources comes first and ReleaseResources last, so a new
// entry must keep those at the ends.
const std::vector<FOperationCase>& Operations()
{
    // In the order the class registers them.
    static const std::vector<FOperationCase> Cases = {
        {"InitResources", nullptr},
        {"PrintChangeLoadoutEvent", "TelemetryChangeLoadoutEvent"},
        {"PrintDamageEvent", "TelemetryDamageEvent"},
        {"PrintKillEvent", "TelemetryKillEvent"},
        {"PrintPlayerConnectEvent", "TelemetryPlayerConnectEvent"},
        {"PrintPlayerDisconnectEvent", "TelemetryPlayerDisconnectEvent"},
        {"PrintPlayerSpawnEvent", "TelemetryPlayerSpawnEvent"},
        {"PrintPollEvent", "TelemetryPollEvent"},
        {"PrintRoundBeginEvent", "TelemetryRoundBeginEvent"},
        {"PrintRoundEndEvent", "TelemetryRoundEndEvent"},
        {"ReleaseResources", nullptr},
    };
    return Cases;
}

TEST_F(FTelemetryReflectionTest, LogRegistersElevenCallableOperations)
{
    const TArray<UFunction*>& Functions = UTelemetryLog::StaticClass()->GetOwnFunctions();
    // The counts must agree before the loop starts, since it uses one index for both lists.
    ASSERT_EQ(Functions.Num(), static_cast<int32>(Operations().size()));
    for (int32 Index = 0; Index < Functions.Num(); ++Index)
    {
        const FOperationCase& Case = Operations()[Index];
        SCOPED_TRACE(Case.Name);
        UFunction* Function = Functions[Index];
        EXPECT_EQ(ToUtf8(Function->GetName()), Case.Name);
        EXPECT_TRUE(Function->HasAllFunctionFlags(FUNC_BlueprintCallable | FUNC_Final | FUNC_Native | FUNC_Public));
        EXPECT_FALSE(Function->HasAnyFunctionFlags(FUNC_Static | FUNC_Const | FUNC_Event | FUNC_BlueprintEvent |
                                                   FUNC_NetFuncFlags | FUNC_BlueprintPure));
        EXPECT_EQ(Function->GetReturnProperty(), nullptr);
        if (Case.Record == nullptr)
        {
            EXPECT_EQ(Function->NumParms, 0);
            // Opening and releasing the log is not tied to authority, while the nine print
            // operations below are.
            EXPECT_FALSE(Function->HasAnyFunctionFlags(FUNC_BlueprintAuthorityOnly | FUNC_HasOutParms));
            continue;
        }
        EXPECT_TRUE(Function->HasAllFunctionFlags(FUNC_BlueprintAuthorityOnly | FUNC_HasOutParms));
        ASSERT_EQ(Function->NumParms, 1);
        UStructProperty* Event = Cast<UStructProperty>(Function->FindPropertyByName(FName(TEXT("Event"))));
        ASSERT_NE(Event, nullptr);
        EXPECT_EQ(Event->Struct, FindRecord(Case.Record));
        // Together these flags describe a const reference. Such a parameter counts as an out
        // parameter in reflection, which is why the function carries FUNC_HasOutParms although it
        // hands nothing back.
        EXPECT_TRUE(Event->HasAllPropertyFlags(CPF_Parm | CPF_OutParm | CPF_ReferenceParm | CPF_ConstParm));
        EXPECT_FALSE(Event->HasAnyPropertyFlags(CPF_ReturnParm));
    }
}

TEST_F(FTelemetryReflectionTest, ContentDrivesTheWholeLogThroughProcessEvent)
{
    // As a graph does it: construct with Filename set by name, then call every operation by name with a
    // record the function lays out itself; each record is left at its defaults.
    UTelemetryLog* Log = NewObject<UTelemetryLog>();
    // Filename has to be set before the loop, whose first step is InitResources.
    ASSERT_TRUE(SetPropertyValueByName(Log, TEXT("Filename"), FString(TEXT("content.log"))));

    for (const FOperationCase& Case : Operations())
    {
        SCOPED_TRACE(Case.Name);
        UFunction* Function = Log->FindFunction(FName(*FString(Case.Name)));
        ASSERT_NE(Function, nullptr);
        // Allocates and initialises a parameter block laid out for this function, and cleans it up
        // at the end of each pass.
        FParmsOnScope Parms(Function);
        Log->ProcessEvent(Function, Parms.GetParms());
    }
    // ReleaseResources was the last operation called, so the log must be closed by now and its
    // file can be read.
    EXPECT_FALSE(Log->IsOpen());

    const std::string Header = "-62135596800;0;0;";
    const std::string Zero = "X=0.000 Y=0.000 Z=0.000";
    // The lines follow the order of the operation table, not that of a real match. Each empty text
    // still has its separator: change-loadout has six of them and so ends in seven semicolons, one
    // being for the kind word.
    EXPECT_EQ(ReadSaved("content.log"),
              Record(Header, "change-loadout;;;;;;;") +
                  Record(Header, "damage;;;;0.000000;" + Zero + ";" + Zero + ";0;0;") +
                  Record(Header, "kill;;;;;" + Zero + ";" + Zero + ";0;") + Record(Header, "player-connect;;0;") +
                  Record(Header, "player-disconnect;;0;") + Record(Header, "spawn;;;;" + Zero + ";") +
                  Record(Header, "tick;;" + Zero + ";" + Zero + ";") + Record(Header, "round-begin;;") +
                  Record(Header, "round-end;;"));
}

TEST_F(FTelemetryReflectionTest, ContentPassesFilledRecordsThroughTheParameter)
{
    // The log is opened natively, leaving only the print call to go through reflection.
    UTelemetryLog* Log = MakeLog("filled.log");
    UFunction* PrintKill = Log->FindFunction(FName(TEXT("PrintKillEvent")));
    ASSERT_NE(PrintKill, nullptr);
    UStructProperty* Event = Cast<UStructProperty>(PrintKill->FindPropertyByName(FName(TEXT("Event"))));
    ASSERT_NE(Event, nullptr);

    FParmsOnScope Parms(PrintKill);
    const FTelemetryKillEvent Example = MakeExampleKillEvent();
    // The property supplies the place of the event within the parameter block and the struct type
    // performs the copy. A plain memory copy would leave two events owning the same string
    // buffers.
    Event->Struct->CopyScriptStruct(Event->ContainerPtrToValuePtr(Parms.GetParms()), &Example);
    Log->ProcessEvent(PrintKill, Parms.GetParms());
    Log->ReleaseResources();

    // The same text that a direct C++ call produces for this event, so the route through the
    // parameter block loses nothing.
    EXPECT_EQ(ReadSaved("filled.log"), Record(ExampleHeader, "kill;Red1;Blue2;Rifle;Grenade;X=100.000 Y=-250.500 "
                                                             "Z=90.000;X=350.250 Y=10.000 Z=90.000;38;"));
}

TEST_F(FTelemetryReflectionTest, ContentSubclassCarriesItsFilenameIntoEveryLog)
{
    UClass* MatchLog =
        CreateContentClass(TEXT("/Game/Telemetry/BP_MatchLog.BP_MatchLog_C"), UTelemetryLog::StaticClass());
    ASSERT_NE(MatchLog, nullptr);
    // The default must be changed before the object is created, because a new object takes its
    // initial property values from its class defaults.
    ASSERT_TRUE(SetContentDefault(MatchLog, TEXT("Filename"), FString(TEXT("match.log"))));

    UTelemetryLog* Log = NewObject<UTelemetryLog>(GetTransientPackage(), MatchLog);
    ASSERT_NE(Log, nullptr);
    EXPECT_EQ(Log->Filename, FString(TEXT("match.log")));
    for (const char* Operation : {"InitResources", "PrintRoundEndEvent", "ReleaseResources"})
    {
        // The subclass adds no functions of its own, so the lookup has to find these in the parent
        // class.
        UFunction* Function = Log->FindFunction(FName(*FString(Operation)));
        ASSERT_NE(Function, nullptr) << Operation;
        FParmsOnScope Parms(Function);
        Log->ProcessEvent(Function, Parms.GetParms());
    }
    // A single line under the subclass's file name shows that the inherited default reached the
    // open call, without Filename being set on the object.
    EXPECT_EQ(ReadSaved("match.log"), Record("-62135596800;0;0;", "round-end;;"));
}

TEST_F(FTelemetryReflectionTest, RecordsStartAtZeroThroughTheirReflectedConstructor)
{
    for (const char* Name : {"TelemetryEvent", "TelemetryKillEvent", "TelemetryPlayerSpawnEvent", "TelemetryPollEvent"})
    {
        SCOPED_TRACE(Name);
        UScriptStruct* Struct = FindRecord(Name);
        ASSERT_NE(Struct, nullptr);
        std::unique_ptr<uint8[]> Memory(new uint8[static_cast<size_t>(Struct->GetStructureSize())]);
        // The memory is filled with a non-zero pattern first, so the zeros checked below can only
        // come from InitializeStruct and not from a block that happened to be clear.
        std::fill_n(Memory.get(), Struct->GetStructureSize(), uint8{0xAB});
        Struct->InitializeStruct(Memory.get());
        // The listed types are the base event or derive directly from it, so the base members lie
        // at the start of the block and can be read through this reference.
        const FTelemetryEvent& Base = *reinterpret_cast<const FTelemetryEvent*>(Memory.get());
        EXPECT_EQ(Base.Timestamp.GetTicks(), 0);
        EXPECT_EQ(Base.RoundTime.GetTicks(), 0);
        EXPECT_EQ(Base.RemainingTime.GetTicks(), 0);
        // TET_Kill has the value 0, so a fresh spawn or poll record also starts with this kind;
        // Type does not tell what a record is until someone sets it.
        EXPECT_EQ(Base.Type, FTelemetryEventType::TET_Kill);
        // The unique_ptr frees bytes without running destructors, so the struct must be destroyed
        // first or its strings are never cleaned up. The checks above are EXPECTs, so a failure
        // still reaches this line.
        Struct->DestroyStruct(Memory.get());
    }
}
