// Configuration properties loaded into class defaults, and the replication list the macros build.
#include "Misc/ConfigCacheIni.h"
#include "Net/UnrealNetwork.h"
#include "ObjectModelTestFixture.h"

namespace
{
// Checks that values from the configuration cache reach class default objects, and that the
// replication list matches a class's replicated properties. The configuration tests point GConfig
// at a cache of their own and fill it. They then have the defaults read it, either by shutting the
// object system down so that the next GetDefault builds them afresh, or by calling LoadConfig on
// live defaults.
class ConfigTest : public FObjectModelTest
{
protected:
    void SetUp() override
    {
        FObjectModelTest::SetUp();
        Previous = GConfig;
        GConfig = &Cache;
    }
    void TearDown() override
    {
        // Objects go while GConfig still points at Cache; the old pointer is put back before
        // Cache, a member, is destroyed.
        FObjectModelTest::TearDown();
        GConfig = Previous;
    }

    FConfigCacheIni Cache;
    FConfigCacheIni* Previous = nullptr;
};

TEST_F(ConfigTest, DefaultsLoadTheirSectionsParentsFirst)
{
    Cache.LoadFromText(GGameIni,
                       FString(TEXT("[/Script/ObjectModelTestTypes.TestHolder]\n"
                                    "Tuning=11\n"
                                    "Motto=from the parent\n"
                                    "[/Script/ObjectModelTestTypes.TestHolderDerived]\n"
                                    "Tuning=22\n")),
                       FString(TEXT("Test.ini")));
    // Drops defaults built before the text was loaded, so that the GetDefault calls below read
    // Cache.
    ShutdownObjectSystem();

    EXPECT_EQ(GetDefault<UTestHolder>()->Tuning, 11);
    EXPECT_EQ(GetDefault<UTestHolderDerived>()->Tuning, 22);
    // The derived section has no Motto, so the value from the parent's section stays, while its
    // own Tuning replaces 11 with 22.
    EXPECT_EQ(GetDefault<UTestHolderDerived>()->Motto, FString(TEXT("from the parent")));
    // Objects start from their class's defaults.
    EXPECT_EQ(NewObject<UTestHolderDerived>()->Tuning, 22);
}

TEST_F(ConfigTest, ABadValueIsLoggedAndIgnored)
{
    Cache.LoadFromText(GGameIni, FString(TEXT("[/Script/ObjectModelTestTypes.TestHolder]\nTuning=lots\n")),
                       FString(TEXT("Test.ini")));
    FLogCapture Log;
    ShutdownObjectSystem();
    // 5 is the class's own starting value: "lots" leaves it alone and does not turn it into 0.
    EXPECT_EQ(GetDefault<UTestHolder>()->Tuning, 5);
    EXPECT_TRUE(Log.Contains(TEXT("Tuning")));
}

TEST_F(ConfigTest, LoadConfigRereadsAfterTheConfigurationChanged)
{
    UTestHolder* Defaults = GetMutableDefault<UTestHolder>();
    EXPECT_EQ(Defaults->Tuning, 5);
    Cache.SetString(TEXT("/Script/ObjectModelTestTypes.TestHolder"), TEXT("Tuning"), TEXT("8"), GGameIni);
    Defaults->LoadConfig();
    EXPECT_EQ(Defaults->Tuning, 8);
    // Another family's section does not apply.
    Cache.SetString(TEXT("/Script/ObjectModelTestTypes.TestHolder"), TEXT("Tuning"), TEXT("9"), GEngineIni);
    Defaults->LoadConfig();
    EXPECT_EQ(Defaults->Tuning, 8);
}

TEST_F(FObjectModelTest, ReplicationListNamesPropertiesByIndex)
{
    UClass* Class = UTestHolder::StaticClass();
    ASSERT_EQ(Class->ClassReps.Num(), 2);
    EXPECT_EQ(Class->ClassReps[0].Property->GetName(), FString(TEXT("Health")));
    EXPECT_EQ(Class->ClassReps[1].Property->GetName(), FString(TEXT("bArmed")));
    EXPECT_EQ(UTestHolderDerived::StaticClass()->ClassReps.Num(), 2);

    TArray<FLifetimeProperty> Props;
    GetDefault<UTestHolder>()->GetLifetimeReplicatedProps(Props);
    ASSERT_EQ(Props.Num(), 2);
    EXPECT_EQ(Props[0].RepIndex, 0);
    EXPECT_EQ(Props[0].Condition, COND_None);
    EXPECT_EQ(Props[1].RepIndex, 1);
    EXPECT_EQ(Props[1].Condition, COND_OwnerOnly);
    EXPECT_EQ(Props[1].RepNotifyCondition, REPNOTIFY_OnChanged);
}

TEST_F(FObjectModelTest, ReplicationListRefusesAPropertyThatDoesNotReplicate)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The threadsafe style starts this test again in a new process, so Mode must be set before
    // EXPECT_DEATH. It is static and is put back to 0 before the list is built here.
    UTestReplicatedList::Mode = 1;
    EXPECT_DEATH(
        {
            TArray<FLifetimeProperty> Props;
            GetDefault<UTestReplicatedList>()->GetLifetimeReplicatedProps(Props);
        },
        "Plain, which is not marked Replicated");
    UTestReplicatedList::Mode = 0;
    TArray<FLifetimeProperty> Props;
    GetDefault<UTestReplicatedList>()->GetLifetimeReplicatedProps(Props);
    EXPECT_EQ(Props.Num(), 1);
}
} // namespace
