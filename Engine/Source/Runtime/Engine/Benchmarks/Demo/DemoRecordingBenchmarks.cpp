// What recording a replay costs a dedicated server: the recorder's work per frame and the replay's size per
// minute, for loopback players whose characters move by input and fire (one multicast per shot).
#include "Support/CharacterMatch.h"

#include "Engine/BlockingVolume.h"
#include "Engine/DemoNetDriver.h"
#include "Engine/NetConnection.h"
#include "GameFramework/Character.h"
#include "GameFramework/PlayerController.h"
#include "HAL/PlatformFileManager.h"
#include "NetDriverTestTypes.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace
{
// Plays a scripted match on a dedicated server with loopback clients and reports how long the
// replay recorder works per frame and how large its file grows. After setup the recorder is taken
// off the world and driven by hand: dispatch, world tick, shots, flush, then the clients. Just the
// dispatch and flush are summed as recorder time, while shots are timed separately. The recorder
// is put back on the world before recording stops, and the file size is read after that.
constexpr float RecordedSeconds = 30.0f;
// Each player fires this often, every shot one multicast on its weapon.
constexpr int32 ShotsPerSecond = 10;

using namespace BenchmarkMatch;

void BM_RecordMatch(benchmark::State& State)
{
    const int32 NumPlayers = static_cast<int32>(State.range(0));
    const int32 TickRate = static_cast<int32>(State.range(1));
    const float DeltaSeconds = 1.0f / static_cast<float>(TickRate);
    for (auto _ : State)
    {
        FNetTestHarness Harness(HarnessSettings());
        std::vector<FPlayerCharacter> Players;
        std::string Error;
        if (!Start(Harness, FString(TEXT("DemoBenchArena")), NumPlayers, DeltaSeconds, Players, Error))
        {
            // SkipWithError only marks the run as failed and does not leave the function, so a
            // return has to follow it.
            State.SkipWithError(Error.c_str());
            return;
        }
        UWorld* const ServerWorld = Harness.Server().GetWorld();
        // Each player's weapon, whose shots are its multicasts.
        std::vector<ANetTestActor*> Weapons;
        for (const FPlayerCharacter& Player : Players)
        {
            FActorSpawnParameters Params;
            Params.Owner = Player.ServerCharacter->GetController();
            Weapons.push_back(ServerWorld->SpawnActor<ANetTestActor>(ANetTestActor::StaticClass(),
                                                                     Player.ServerCharacter->GetActorLocation(),
                                                                     FRotator::ZeroRotator, Params));
            if (!Weapons.back())
            {
                State.SkipWithError("could not spawn a weapon");
                return;
            }
        }

        Harness.Server().GameInstance->StartRecordingReplay(TEXT("Bench"), TEXT("Bench"));
        UDemoNetDriver* const Recorder = ServerWorld->GetDemoNetDriver();
        if (!Recorder || !Recorder->IsRecording())
        {
            State.SkipWithError("the recorder did not start");
            return;
        }
        // The recorder is ticked here rather than by the world, so its own work can be timed alone.
        ServerWorld->DemoNetDriver = nullptr;

        // At 30 Hz this is 30 * 30 = 900 frames.
        const int32 Frames = static_cast<int32>(RecordedSeconds * static_cast<float>(TickRate));
        // At 30 Hz a volley falls on every third frame. Integer division rounds the interval down,
        // so 25 Hz would fire every second frame, 12.5 times a second. Below 10 Hz it would give
        // 0, and the lower bound of 1 keeps the modulo below from dividing by zero.
        const int32 FramesPerShot = std::max(1, TickRate / ShotsPerSecond);
        std::vector<double> RecordUs;
        RecordUs.reserve(static_cast<size_t>(Frames));
        std::vector<double> ShotUs;
        int32 Shots = 0;
        for (int32 Frame = 0; Frame < Frames; ++Frame)
        {
            // Input goes in before the world tick so that the characters can use it in the same
            // frame.
            AddMovementInput(Players, Frame, TickRate);
            Harness.Network().AdvanceTime(DeltaSeconds);

            const auto DispatchBegin = std::chrono::steady_clock::now();
            Recorder->TickDispatch(DeltaSeconds);
            const auto DispatchEnd = std::chrono::steady_clock::now();
            ServerWorld->Tick(LEVELTICK_All, DeltaSeconds);
            // Shots land in this frame's recording, as the weapons' multicasts of a frame do.
            ServerWorld->DemoNetDriver = Recorder;
            const auto ShotBegin = std::chrono::steady_clock::now();
            if (Frame % FramesPerShot == 0)
            {
                for (ANetTestActor* const Weapon : Weapons)
                {
                    Weapon->MulticastPing(Shots++);
                }
            }
            const auto ShotEnd = std::chrono::steady_clock::now();
            // Detached again before the next world tick, which would otherwise find the recorder
            // and tick it a second time.
            ServerWorld->DemoNetDriver = nullptr;
            const auto FlushBegin = std::chrono::steady_clock::now();
            // Flushing comes after the world tick and the shots, so the movement and multicasts of
            // this frame are there to be recorded.
            Recorder->TickFlush(DeltaSeconds);
            const auto FlushEnd = std::chrono::steady_clock::now();
            // Just the two recorder intervals are added. The world tick and the shots in between
            // are left out, so the recorder's share of a multicast counts towards the shot time
            // and not here.
            RecordUs.push_back(
                std::chrono::duration<double, std::micro>((DispatchEnd - DispatchBegin) + (FlushEnd - FlushBegin))
                    .count());
            // The same condition as for firing, so frames without shots add no near-zero samples.
            // Each sample is the mean over one volley, which has one shot per player.
            if (Frame % FramesPerShot == 0)
            {
                // Every driver's share: the server's to its clients and the recorder's.
                ShotUs.push_back(std::chrono::duration<double, std::micro>(ShotEnd - ShotBegin).count() /
                                 static_cast<double>(NumPlayers));
            }
            // Clients run after the last clock reading of the frame, so their work does not enter
            // any sample.
            for (int32 Index = 0; Index < NumPlayers; ++Index)
            {
                TickWorld(Harness.Client(Index), DeltaSeconds);
            }
        }
        const double Seconds = Recorder->GetDemoCurrentTimeInSeconds();
        // Puts the world back into the state it had when recording started, before the stop goes
        // through the game instance.
        ServerWorld->DemoNetDriver = Recorder;
        Harness.Server().GameInstance->StopRecordingReplay();
        const FString Path = Recorder->GetDemoPath();
        // Read after the stop, so the size includes whatever closing the replay adds.
        const int64 Bytes = FPlatformFileManager::Get().GetPlatformFile().FileSize(*Path);
        // Rules out a missing or empty file as well as a zero duration, which would be a divisor
        // below.
        if (Bytes <= 0 || Seconds <= 0.0)
        {
            State.SkipWithError("the replay was not written");
            return;
        }
        // For example, 1,048,576 bytes over 30 s is 1024 KiB in half a minute, or 2048 KiB per
        // minute.
        const double KBPerMinute = static_cast<double>(Bytes) / 1024.0 / (Seconds / 60.0);
        const double MeanUs = [&RecordUs]
        {
            double Sum = 0.0;
            for (const double Value : RecordUs)
            {
                Sum += Value;
            }
            return RecordUs.empty() ? 0.0 : Sum / static_cast<double>(RecordUs.size());
        }();
        const double PeriodUs = 1e6 / static_cast<double>(TickRate);
        State.counters["replay_KiB_min"] = KBPerMinute;
        State.counters["record_us_mean"] = MeanUs;
        State.counters["record_us_p50"] = Percentile(RecordUs, 0.5);
        State.counters["record_us_p99"] = Percentile(RecordUs, 0.99);
        State.counters["record_us_max"] = Percentile(RecordUs, 1.0);
        // A fraction of the frame period: at 30 Hz the period is about 33,333 us, so a mean of 333
        // us gives roughly 0.01. The printed line shows the same figure as a percentage.
        State.counters["mean_of_period"] = MeanUs / PeriodUs;
        State.counters["shot_us_p50"] = Percentile(ShotUs, 0.5);
        State.counters["shots"] = Shots;
        std::printf(
            "recording %2d players @ %2d Hz for %.0f s: replay %.1f KiB/min (%lld B); recorder per frame "
            "mean %.1f us, p50 %.1f us, p99 %.1f us, max %.1f us (%.2f%% of the period); %d shots, %.1f us each "
            "to every driver\n",
            NumPlayers, TickRate, Seconds, KBPerMinute, static_cast<long long>(Bytes), MeanUs,
            Percentile(RecordUs, 0.5), Percentile(RecordUs, 0.99), Percentile(RecordUs, 1.0), 100.0 * MeanUs / PeriodUs,
            Shots, Percentile(ShotUs, 0.5));
        // Flushed at once, so the line is not lost in the buffer if a later run ends abruptly.
        std::fflush(stdout);
    }
}
// Sixteen players at 30 Hz. One iteration already holds 900 frames, so the library is kept from
// repeating it. The time it reports itself also covers setup and clients; the recorder's cost is
// in the counters.
BENCHMARK(BM_RecordMatch)->Args({16, 30})->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace
