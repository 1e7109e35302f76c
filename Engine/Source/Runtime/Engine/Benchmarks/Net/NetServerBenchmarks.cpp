// How long a dedicated server's frame takes, and how much it sends, with many loopback clients each running a
// character that moves by player input.
#include "Support/CharacterMatch.h"

#include "Engine/BlockingVolume.h"
#include "Engine/NetConnection.h"
#include "GameFramework/Character.h"
#include "GameFramework/CharacterMovementComponent.h"
#include "GameFramework/PlayerController.h"
#include "Net/NetConnectionLink.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace
{

// At 30 Hz this second is 30 frames, at 60 Hz it is 60, so the warm-up lasts the same simulated
// time at either rate.
constexpr float WarmupSeconds = 1.0f;
constexpr float MeasuredSeconds = 3.0f;

using namespace BenchmarkMatch;

// Plays one whole match per iteration and times just the server's part of each frame. The
// benchmark's own time also covers starting the match, the warm-up and the clients' ticks, so the
// figures to compare between runs are the counters set at the end.
void BM_ServerFrameWithMovingClients(benchmark::State& State)
{
    const int32 NumClients = static_cast<int32>(State.range(0));
    const int32 TickRate = static_cast<int32>(State.range(1));
    const float DeltaSeconds = 1.0f / static_cast<float>(TickRate);

    for (auto _ : State)
    {
        // A fresh harness for each iteration keeps connections and statistics of one match out of
        // the next. Characters holds plain pointers into the harness's worlds, so they are of use
        // just as long as this harness lives.
        FNetTestHarness Harness(HarnessSettings());
        std::vector<FPlayerCharacter> Characters;
        std::string Error;
        if (!Start(Harness, FString(TEXT("NetBenchArena")), NumClients, DeltaSeconds, Characters, Error))
        {
            // The reason appears in the benchmark's report in place of figures, and the return
            // leaves the loop before any character, possibly null after a failed start, is used.
            State.SkipWithError(Error.c_str());
            return;
        }

        const int32 WarmupFrames = static_cast<int32>(WarmupSeconds * static_cast<float>(TickRate));
        const int32 MeasuredFrames = static_cast<int32>(MeasuredSeconds * static_cast<float>(TickRate));
        std::vector<double> FrameMs;
        FrameMs.reserve(static_cast<size_t>(MeasuredFrames));
        std::vector<FNetConnectionStats> StartStats(static_cast<size_t>(NumClients));
        std::vector<FNetConnectionStats> PreviousStats(static_cast<size_t>(NumClients));
        double MaxDatagramBytes = 0.0;
        int32 MaxBacklogMessages = 0;
        int32 MaxBacklogBytes = 0;

        FVector StartLocation = Characters[0].ServerCharacter->GetActorLocation();
        for (int32 Frame = 0; Frame < WarmupFrames + MeasuredFrames; ++Frame)
        {
            // Warm-up frames run exactly like measured ones but are not recorded. At 30 Hz frames
            // 0 to 29 warm up and frames 30 to 119 are measured.
            const bool bMeasuring = Frame >= WarmupFrames;
            // The baselines are read before the first measured tick, so what that tick sends
            // counts towards the totals. PreviousStats starts equal to StartStats, which makes the
            // first per-frame difference cover one frame and not the whole warm-up.
            if (Frame == WarmupFrames)
            {
                StartLocation = Characters[0].ServerCharacter->GetActorLocation();
                for (int32 Index = 0; Index < NumClients; ++Index)
                {
                    const FNetConnectionLink* const Link =
                        Characters[static_cast<size_t>(Index)].ServerConnection->GetLink();
                    StartStats[static_cast<size_t>(Index)] = Link ? Link->GetStats() : FNetConnectionStats();
                    PreviousStats[static_cast<size_t>(Index)] = StartStats[static_cast<size_t>(Index)];
                }
            }
            AddMovementInput(Characters, Frame, TickRate);

            // The shared network clock moves once per frame, before any world ticks, so the server
            // and its clients run the frame at the same network time.
            Harness.Network().AdvanceTime(DeltaSeconds);
            // Only the server's tick lies between the two clock readings. The clients run in the
            // same process, and ticking them inside this span would charge their work to the
            // server.
            const auto Begin = std::chrono::steady_clock::now();
            TickWorld(Harness.Server(), DeltaSeconds);
            const auto End = std::chrono::steady_clock::now();
            // The clients tick after the server, so what they send in this frame can reach the
            // server's tick in the next frame at the earliest.
            for (int32 Index = 0; Index < NumClients; ++Index)
            {
                TickWorld(Harness.Client(Index), DeltaSeconds);
            }
            if (!bMeasuring)
            {
                continue;
            }
            FrameMs.push_back(std::chrono::duration<double, std::milli>(End - Begin).count());
            for (int32 Index = 0; Index < NumClients; ++Index)
            {
                const FNetConnectionLink* const Link =
                    Characters[static_cast<size_t>(Index)].ServerConnection->GetLink();
                // A connection without a link keeps its last reading in PreviousStats, so the
                // totals still count what it sent up to then.
                if (!Link)
                {
                    continue;
                }
                const FNetConnectionStats& Now = Link->GetStats();
                // This is a reference into PreviousStats, so the assignment at the end of the loop
                // body stores the reading for the next frame and, after the last frame, for the
                // totals.
                FNetConnectionStats& Before = PreviousStats[static_cast<size_t>(Index)];
                const uint64 Packets = Now.PacketsSent - Before.PacketsSent;
                // A frame in which nothing was sent has no datagram size, and the check also keeps
                // the division from dividing by zero.
                if (Packets > 0)
                {
                    // With one datagram per connection per frame this is that datagram's size.
                    MaxDatagramBytes =
                        std::max(MaxDatagramBytes,
                                 static_cast<double>(Now.BytesSent - Before.BytesSent) / static_cast<double>(Packets));
                }
                // The backlog is a level and not a running count, so its peak is taken over
                // readings made once per frame and per connection, without a difference.
                MaxBacklogMessages = std::max(MaxBacklogMessages, Now.BacklogMessages);
                MaxBacklogBytes = std::max(MaxBacklogBytes, Now.BacklogBytes);
                Before = Now;
            }
        }

        uint64 BytesSent = 0;
        uint64 BytesReceived = 0;
        uint64 PacketsSent = 0;
        for (int32 Index = 0; Index < NumClients; ++Index)
        {
            const FNetConnectionStats& Start = StartStats[static_cast<size_t>(Index)];
            const FNetConnectionStats& Last = PreviousStats[static_cast<size_t>(Index)];
            BytesSent += Last.BytesSent - Start.BytesSent;
            BytesReceived += Last.BytesReceived - Start.BytesReceived;
            PacketsSent += Last.PacketsSent - Start.PacketsSent;
        }
        // Simulated seconds, not elapsed ones: 90 frames of 1/30 s or 180 frames of 1/60 s both
        // make 3. The byte rates therefore do not depend on how fast the machine runs the match.
        const double Seconds = static_cast<double>(MeasuredFrames) * static_cast<double>(DeltaSeconds);
        const double Clients = static_cast<double>(NumClients);
        const double MedianMs = Percentile(FrameMs, 0.5);
        const double P99Ms = Percentile(FrameMs, 0.99);
        const double PeriodMs = 1000.0 / static_cast<double>(TickRate);
        const double DownPerClient = static_cast<double>(BytesSent) / Seconds / Clients;
        const double UpPerClient = static_cast<double>(BytesReceived) / Seconds / Clients;
        const double MeanDatagram =
            PacketsSent ? static_cast<double>(BytesSent) / static_cast<double>(PacketsSent) : 0.0;

        // How far one server character went while measured: proof that the input drives the server's moves.
        const double MovedCm = FVector::Dist(StartLocation, Characters[0].ServerCharacter->GetActorLocation());
        State.counters["moved_cm"] = MovedCm;
        // How far the first client's copy of another player's character is from the server's: whether
        // movement reaches the players who only watch it.
        const ACharacter* const Watched =
            Harness.Client(0).FindReplica<ACharacter>(Characters[1].ServerCharacter, Harness.Server());
        // Needs a second client, which the smallest case of 16 provides. A distance cannot be
        // negative, so -1 marks a copy that was not found.
        State.counters["proxy_gap_cm"] =
            Watched ? FVector::Dist(Watched->GetActorLocation(), Characters[1].ServerCharacter->GetActorLocation())
                    : -1.0;
        State.counters["frame_ms_p50"] = MedianMs;
        State.counters["frame_ms_p99"] = P99Ms;
        // The share of the frame's time budget that a slow frame uses: at 60 Hz the period is
        // 16.67 ms, so a p99 of 5 ms gives 0.3.
        State.counters["p99_of_period"] = P99Ms / PeriodMs;
        State.counters["down_Bps_client"] = DownPerClient;
        State.counters["up_Bps_client"] = UpPerClient;
        State.counters["dgram_mean_B"] = MeanDatagram;
        State.counters["dgram_max_B"] = MaxDatagramBytes;
        State.counters["backlog_max_msgs"] = MaxBacklogMessages;
        State.counters["backlog_max_B"] = MaxBacklogBytes;
        std::printf("server %2d clients @ %2d Hz: frame p50 %.3f ms, p99 %.3f ms (%.1f%% of period); per client "
                    "down %.0f B/s, up %.0f B/s; datagram mean %.0f B, max %.0f B; reliable backlog max %d msgs "
                    "/ %d B\n",
                    NumClients, TickRate, MedianMs, P99Ms, 100.0 * P99Ms / PeriodMs, DownPerClient, UpPerClient,
                    MeanDatagram, MaxDatagramBytes, MaxBacklogMessages, MaxBacklogBytes);
        std::fflush(stdout);
    }
}
// Six cases, each client count at each tick rate. The largest count, 64, is also the most players
// HarnessSettings lets in, so a bigger case needs that limit raised too. One iteration is enough
// because it already contains all the measured frames.
BENCHMARK(BM_ServerFrameWithMovingClients)
    ->ArgsProduct({{16, 32, 64}, {30, 60}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
