// KestovarServer: the dedicated server. Hosts the map over UDP, prints one line per join, leave and match state
// change on standard output, and ends in order after its run time or on SIGINT or SIGTERM.
#include "CoreMinimal.h"
#include "Engine/World.h"
#include "GameFramework/GameMode.h"
#include "GameFramework/GameStateBase.h"
#include "GameFramework/PlayerState.h"
#include "LaunchEngineLoop.h"
#include "Misc/OutputDeviceFile.h"
#include "Misc/OutputDeviceRedirector.h"
#include "ProgramCommandLine.h"
#include "UObject/WeakObjectPtrTemplates.h"

#include <cstdio>

namespace
{

using KestovarProgram::PrintLine;

// Prints the players who joined or left and the match state whenever they change.
class FServerReport
{
public:
    // Builds the present list, compares it with the one from the last call in both directions,
    // then keeps it. Without a world or game state the present list is empty, so everyone known is
    // reported as having left.
    void Update(UWorld* World)
    {
        AGameStateBase* const GameState = World ? World->GetGameState() : nullptr;
        TArray<FPlayer> Current;
        if (GameState)
        {
            for (APlayerState* const PlayerState : GameState->PlayerArray)
            {
                if (PlayerState)
                {
                    // A player state whose name setting keeps the name local has it in PlayerName only.
                    const FString Name =
                        PlayerState->GetPlayerName().IsEmpty() ? PlayerState->PlayerName : PlayerState->GetPlayerName();
                    // The name is copied beside the pointer, because the leave line is printed
                    // when the player state may already be gone.
                    Current.Add({PlayerState, Name});
                }
            }
        }
        for (const FPlayer& Player : Current)
        {
            if (!Contains(Players, Player.State.Get()))
            {
                PrintLine(FString::Printf(TEXT("Join: %s"), *Player.Name));
            }
        }
        for (const FPlayer& Player : Players)
        {
            // A destroyed player state reads as null through the weak pointer and counts as left,
            // even though nobody removed it from the list.
            if (!Player.State.IsValid() || !Contains(Current, Player.State.Get()))
            {
                PrintLine(FString::Printf(TEXT("Leave: %s"), *Player.Name));
            }
        }
        // Replaced only after both loops, which need the old list. It also takes over new names: a
        // rename prints nothing, but the later leave line shows the new name.
        Players = Current;

        const AGameMode* const GameMode = World ? Cast<AGameMode>(World->GetAuthGameMode()) : nullptr;
        const FName State = GameMode ? GameMode->GetMatchState() : NAME_None;
        // The state is sampled once per call, so one that comes and goes between two calls is not
        // printed. Without a game mode the last state is kept, so the same state is not announced
        // twice.
        if (GameMode && State != MatchState)
        {
            MatchState = State;
            PrintLine(FString::Printf(TEXT("Match state: %s"), *State.ToString()));
        }
    }

    // Everyone still listed has left with the server.
    void EndAll()
    {
        // Uses only the stored names, since the player states may have gone with the world. The
        // list is emptied afterwards, so a second call prints nothing.
        for (const FPlayer& Player : Players)
        {
            PrintLine(FString::Printf(TEXT("Leave: %s"), *Player.Name));
        }
        Players.Reset();
    }

private:
    struct FPlayer
    {
        // Weak, so the report does not keep a player state alive after the game has dropped it.
        TWeakObjectPtr<APlayerState> State;
        FString Name;
    };

    static bool Contains(const TArray<FPlayer>& List, const APlayerState* State)
    {
        for (const FPlayer& Player : List)
        {
            // A null state matches nothing; otherwise two entries whose states are both gone would
            // pass for the same player.
            if (State && Player.State.Get() == State)
            {
                return true;
            }
        }
        return false;
    }

    TArray<FPlayer> Players;
    FName MatchState = NAME_None;
};

} // namespace

int main(int argc, char** argv)
{
    const TArray<FString> Args = KestovarProgram::GetArguments(argc, argv);
    FServerProgramOptions Options;
    FString Error;
    if (!KestovarProgram::ParseServerCommandLine(Args, Options, Error))
    {
        // An empty Error means that the usage is wanted, not that something is wrong, hence
        // standard output and code 0.
        if (Error.IsEmpty())
        {
            std::fputs(KestovarProgram::GetServerUsage().ToUtf8().c_str(), stdout);
            return 0;
        }
        std::fprintf(stderr, "KestovarServer: %s\n%s", Error.ToUtf8().c_str(),
                     KestovarProgram::GetServerUsage().ToUtf8().c_str());
        return 2;
    }

    FEngineLoop Loop;
    if (!Loop.PreInit(*KestovarProgram::MakeEngineCommandLine(Args), &Error))
    {
        std::fprintf(stderr, "KestovarServer: %s\n", Error.ToUtf8().c_str());
        return 1;
    }
    FOutputDeviceFile LogFile(*Options.LogFile);
    // The device is a local, so it must leave GLog before main returns; that happens after
    // Loop.Exit, to catch the last messages.
    GLog->AddOutputDevice(&LogFile);
    FEngineLoop::InstallExitSignalHandlers();
    Loop.SetTickRate(Options.TickRate);

    FInstanceSettings Settings;
    Settings.NetMode = NM_DedicatedServer;
    Settings.MapURL = Options.MapURL;
    Settings.bEnableCheats = Options.bEnableCheats;
    Settings.ListenPort = Options.Port;
    Settings.Name = FString(TEXT("Server"));
    FEngineInstance* const Instance = Loop.Init(Settings, &Error);
    int ExitCode = 0;
    if (!Instance)
    {
        std::fprintf(stderr, "KestovarServer: cannot start: %s\n", Error.ToUtf8().c_str());
        ExitCode = 1;
    }
    else
    {
        UWorld* const World = Instance->GetWorld();
        // The port comes from the instance, not from the options, so a start with -port=0 shows
        // the one really in use. The end-to-end tests wait for "port " and a number in this line,
        // so a change of wording breaks them.
        PrintLine(FString::Printf(TEXT("Server: map %s, port %d, %.0f ticks per second, cheats %s, log %s"),
                                  World ? *World->GetMapName() : TEXT("?"), Instance->GetListenPort(),
                                  Loop.GetTickRate(), Options.bEnableCheats ? TEXT("on") : TEXT("off"),
                                  *LogFile.GetFilename()));
        FServerReport Report;
        // Asks the instance for its world on every frame instead of holding a pointer from the
        // start.
        Loop.Run(Options.RunSeconds, [&](float) { Report.Update(Instance->GetWorld()); });

        PrintLine(FString(TEXT("Shutting down")));
        // The match ends before the world goes, so its end reaches the clients and the match's records close.
        UWorld* const EndingWorld = Instance->GetWorld();
        if (AGameMode* const GameMode = EndingWorld ? Cast<AGameMode>(EndingWorld->GetAuthGameMode()) : nullptr;
            GameMode && GameMode->IsMatchInProgress())
        {
            GameMode->EndMatch();
        }
        // The run is over, so one frame is ticked by hand after EndMatch. Its length is that of a
        // normal frame: at 30 ticks per second, about 0.033 seconds.
        Loop.Tick(1.0f / Loop.GetTickRate());
        // Called by hand because the run's callback is no longer in use; this prints the state the
        // match ended in while the world still exists.
        Report.Update(Instance->GetWorld());
        Loop.ShutdownInstance(Instance);
        // Comes after the shutdown, when the instance can no longer be asked, and works from the
        // list that the last Update left.
        Report.EndAll();
    }
    Loop.Exit();
    GLog->RemoveOutputDevice(&LogFile);
    if (ExitCode == 0)
    {
        PrintLine(FString(TEXT("Stopped")));
    }
    return ExitCode;
}
