// The process's recorder as the programs get it: present without being asked for, and a recording still
// running when the loop shuts down is a finished replay afterwards.
#include "GameInstanceFixture.h"

#include "Engine/DemoNetDriver.h"
#include "Engine/GameInstance.h"
#include "Misc/FileHelper.h"

#include <cstring>

namespace
{
using KvLaunchTest::ToUtf8;

class ReplayShutdownTest : public FStandaloneGame
{
};

TEST_F(ReplayShutdownTest, AnOrderlyShutdownFinishesTheRecording)
{
    ASSERT_NE(StartStandalone(TEXT("Arena"), TEXT("[Map]\n")), nullptr) << ToUtf8(LastError);
    Instance->GetGameInstance()->StartRecordingReplay(TEXT("%m_shutdown"), TEXT("Shutdown"));
    UDemoNetDriver* const Recorder = GetWorld()->GetDemoNetDriver();
    ASSERT_NE(Recorder, nullptr);
    EXPECT_TRUE(Recorder->IsRecording());
    const FString Path = Recorder->GetDemoPath();
    EXPECT_EQ(Path, Root + TEXT("Saved/Demos/Arena_shutdown.kvreplay"));
    Step(30);

    Loop.Exit();

    // A finished replay ends with its trailer chunk (kind 5, 24 bytes), whose first field is the total time.
    TArray<uint8> Bytes;
    ASSERT_TRUE(FFileHelper::LoadFileToArray(Bytes, *Path));
    constexpr int32 TrailerChunkBytes = 12 + 24;
    ASSERT_GT(Bytes.Num(), TrailerChunkBytes);
    const uint8* const Trailer = Bytes.GetData() + Bytes.Num() - TrailerChunkBytes;
    EXPECT_EQ(Trailer[0], 5);
    EXPECT_EQ(Trailer[4], 24);
    double TotalSeconds = 0.0;
    std::memcpy(&TotalSeconds, Trailer + 12, sizeof(TotalSeconds));
    EXPECT_NEAR(TotalSeconds, 1.0, 1e-4);
}
} // namespace
