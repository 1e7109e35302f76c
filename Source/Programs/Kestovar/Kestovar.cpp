// Kestovar: the game client. Joins a server (or plays a map alone) with a headless viewport, plays a script
// of timed input and the console commands typed on standard input, and prints what its player is shown:
// client messages, on-screen debug messages, posted audio events and the viewport's size.
#include "AkAudioDevice.h"
#include "CoreMinimal.h"
#include "Engine/Engine.h"
#include "Engine/GameViewportClient.h"
#include "Engine/NetDriver.h"
#include "Engine/World.h"
#include "GameFramework/PlayerController.h"
#include "InputScript.h"
#include "LaunchEngineLoop.h"
#include "Misc/OutputDeviceFile.h"
#include "Misc/OutputDeviceRedirector.h"
#include "ProgramCommandLine.h"

#include <cerrno>
#include <cstdio>
#include <poll.h>
#include <string>
#include <unistd.h>

namespace
{

using KestovarProgram::PrintLine;

// Lines typed on standard input, read without blocking the frame. A line longer than the limit is split.
class FStandardInputLines
{
public:
    // The next whole line, if one has arrived.
    bool Next(FString& OutLine)
    {
        // Stops reading as soon as one newline is pending, so input that comes faster than it is
        // used stays in the pipe for later calls.
        while (!bClosed && Pending.find('\n') == std::string::npos && Pending.size() < MaxLineBytes)
        {
            // A timeout of 0 makes poll return at once, which keeps the frame from waiting on the
            // keyboard. POLLHUP is accepted too, because a closed pipe may report only that, and
            // the read that follows is what finds the end of input.
            pollfd Poll{STDIN_FILENO, POLLIN, 0};
            if (::poll(&Poll, 1, 0) <= 0 || !(Poll.revents & (POLLIN | POLLHUP)))
            {
                break;
            }
            char Buffer[512];
            const ssize_t Count = ::read(STDIN_FILENO, Buffer, sizeof(Buffer));
            if (Count <= 0)
            {
                // A signal can interrupt the read before any byte arrives. That is no end of
                // input, so the loop polls again and leaves bClosed alone.
                if (Count < 0 && errno == EINTR)
                {
                    continue;
                }
                bClosed = true;
                break;
            }
            Pending.append(Buffer, static_cast<size_t>(Count));
        }
        size_t End = Pending.find('\n');
        if (End == std::string::npos)
        {
            // Without a newline there is normally no line yet, and the bytes wait in Pending for a
            // later frame. Once the input has closed, what is left counts as the last line: "quit"
            // sent without a newline is still returned, with End at 4.
            if (Pending.size() < MaxLineBytes && !(bClosed && !Pending.empty()))
            {
                return false;
            }
            End = std::min(Pending.size(), MaxLineBytes);
        }
        // Trimming also drops the '\r' of a "\r\n" ending. A blank line comes back as true with an
        // empty OutLine, so callers must tell it apart from no line at all.
        OutLine = FString::FromUtf8(std::string_view(Pending).substr(0, End)).TrimStartAndEnd();
        Pending.erase(0, std::min(Pending.size(), End + 1));
        return true;
    }

private:
    // Reading stops once this many bytes are pending. The check comes before a read of up to 512
    // bytes, so Pending can grow to 4095 + 512 = 4607 bytes.
    static constexpr size_t MaxLineBytes = 4096;
    // Bytes read but not yet returned. One read may bring several lines or half of one, so this
    // carries over from frame to frame.
    std::string Pending;
    // Set at end of input or on a read error and not cleared again. It ends the reading, while
    // lines already pending are still handed out.
    bool bClosed = false;
};

// Gives the word printed for a step's kind. Console leaves the switch and shares the last return,
// so every value yields a valid string.
const TCHAR* StepKindName(EInputScriptStepKind Kind)
{
    switch (Kind)
    {
    case EInputScriptStepKind::Axis:
        return TEXT("axis");
    case EInputScriptStepKind::Press:
        return TEXT("press");
    case EInputScriptStepKind::Release:
        return TEXT("release");
    case EInputScriptStepKind::Console:
        break;
    }
    return TEXT("console");
}

// Splits the output so that each line gets its own prefix; a reader can then sort the program's
// output line by line.
void PrintConsoleOutput(const FString& Output)
{
    TArray<FString> Lines;
    Output.ParseIntoArrayLines(Lines);
    for (const FString& Line : Lines)
    {
        PrintLine(FString(TEXT("Console: ")) + Line);
    }
}

} // namespace

int main(int argc, char** argv)
{
    const TArray<FString> Args = KestovarProgram::GetArguments(argc, argv);
    FClientProgramOptions Options;
    FString Error;
    // A false result has two meanings. With an empty Error the usage goes to standard output and
    // the exit code is 0; with a text it is a bad command line, reported on standard error with
    // code 2.
    if (!KestovarProgram::ParseClientCommandLine(Args, Options, Error))
    {
        if (Error.IsEmpty())
        {
            std::fputs(KestovarProgram::GetClientUsage().ToUtf8().c_str(), stdout);
            return 0;
        }
        std::fprintf(stderr, "Kestovar: %s\n%s", Error.ToUtf8().c_str(),
                     KestovarProgram::GetClientUsage().ToUtf8().c_str());
        return 2;
    }
    // Stays null when no script is given, which the frame callback tests before each use.
    TUniquePtr<FInputScriptPlayer> Script;
    if (!Options.ScriptFile.IsEmpty())
    {
        FInputScript Parsed;
        // The script is read before the engine starts, so a missing or malformed file ends the
        // program with the same code 2 as a bad option, with nothing to shut down.
        if (!FInputScript::LoadFile(Options.ScriptFile, Parsed, Error))
        {
            std::fprintf(stderr, "Kestovar: %s\n", Error.ToUtf8().c_str());
            return 2;
        }
        Script = MakeUnique<FInputScriptPlayer>(std::move(Parsed));
    }

    FEngineLoop Loop;
    if (!Loop.PreInit(*KestovarProgram::MakeEngineCommandLine(Args), &Error))
    {
        std::fprintf(stderr, "Kestovar: %s\n", Error.ToUtf8().c_str());
        return 1;
    }
    FOutputDeviceFile LogFile(*Options.LogFile);
    // GLog is given the address of a local, so the device has to be removed again before main
    // returns.
    GLog->AddOutputDevice(&LogFile);
    FEngineLoop::InstallExitSignalHandlers();
    Loop.SetTickRate(Options.TickRate);

    const bool bJoining = !Options.ServerAddress.IsEmpty();
    const FString Login = FString(TEXT("?Name=")) + Options.PlayerName;
    FInstanceSettings Settings;
    Settings.NetMode = bJoining ? NM_Client : NM_Standalone;
    Settings.ServerAddress = Options.ServerAddress;
    Settings.LoginOptions = Login;
    // The login options are joined to the URL only for a named map played alone: "Arena" and Ann
    // give "Arena?Name=Ann". An empty URL stays empty rather than becoming options without a map.
    Settings.MapURL = bJoining || Options.MapURL.IsEmpty() ? Options.MapURL : Options.MapURL + Login;
    Settings.ViewportSizeX = Options.ViewportSizeX;
    Settings.ViewportSizeY = Options.ViewportSizeY;
    Settings.Name = FString(TEXT("Client"));

    // What the player is shown, as it comes.
    FDelegateHandle ScreenHandle = GEngine->OnScreenDebugMessageAdded.AddLambda(
        [](const FOnScreenDebugMessage& Message) { PrintLine(FString(TEXT("Screen: ")) + Message.Text); });
    // Both listeners are added before Loop.Init, so messages and sounds raised while the map
    // starts are printed too. The handle keeps its default value if there is no audio device.
    FDelegateHandle AudioHandle;
    if (FAkAudioDevice* const Audio = FAkAudioDevice::Get())
    {
        AudioHandle = Audio->OnEventPosted.AddLambda(
            [](const FAkPostedEvent& Event)
            { PrintLine(FString::Printf(TEXT("Audio: %s at %s"), *Event.EventName, *Event.Location.ToString())); });
    }

    FEngineInstance* const Instance = Loop.Init(Settings, &Error);
    int ExitCode = 0;
    // A failed start sets the exit code and falls through, so the listeners, the engine and the
    // log device are still taken down below.
    if (!Instance)
    {
        std::fprintf(stderr, "Kestovar: cannot start: %s\n", Error.ToUtf8().c_str());
        ExitCode = 1;
    }
    else
    {
        PrintLine(bJoining ? FString::Printf(TEXT("Joining %s as %s"), *Options.ServerAddress, *Options.PlayerName)
                           : FString::Printf(TEXT("Playing alone as %s"), *Options.PlayerName));
        FStandardInputLines Input;
        // Starts at zero so that the first real size differs and is printed; after that only
        // changes are.
        FVector2D ShownSize(0.0f, 0.0f);
        // Set when the first local controller appears and kept from then on. It makes the "Joined
        // map" line appear once and tells a refused connection from a later disconnect.
        bool bJoined = false;
        bool bScriptDone = false;
        // The callback holds references to the locals above, which outlive the run. Within a frame
        // it looks at the connection first, then the viewport, the join, the messages, the script
        // and last the typed lines.
        Loop.Run(Options.RunSeconds,
                 [&](float DeltaSeconds)
                 {
                     FString Reason;
                     if (Instance->HasClientConnectionEnded(&Reason))
                     {
                         // An end before any join is a failure: it goes to standard error and sets
                         // exit code 1, which also holds back the final "Stopped" line. After a
                         // join it is an ordinary end and the code stays 0.
                         if (!bJoined)
                         {
                             std::fprintf(stderr, "Kestovar: cannot connect to %s: %s\n",
                                          Options.ServerAddress.ToUtf8().c_str(), Reason.ToUtf8().c_str());
                             ExitCode = 1;
                         }
                         else
                         {
                             PrintLine(FString(TEXT("Disconnected: ")) + Reason);
                         }
                         FEngineLoop::RequestExit();
                         return;
                     }
                     if (UGameViewportClient* const Viewport = Instance->GetViewportClient())
                     {
                         FVector2D Size;
                         Viewport->GetViewportSize(Size);
                         if (Size != ShownSize)
                         {
                             ShownSize = Size;
                             PrintLine(FString::Printf(TEXT("Viewport: %.0fx%.0f"), Size.X, Size.Y));
                         }
                     }
                     APlayerController* const Controller = Instance->GetFirstLocalPlayerController();
                     if (Controller && !bJoined)
                     {
                         bJoined = true;
                         PrintLine(FString::Printf(TEXT("Joined map %s"), *Instance->GetWorld()->GetMapName()));
                     }
                     if (Controller)
                     {
                         for (const FClientMessage& Message : Controller->GetClientMessages())
                         {
                             PrintLine(FString(TEXT("Message: ")) + Message.Text);
                         }
                         // Cleared right after printing, or the same messages would be printed
                         // again on the next frame.
                         Controller->ClearClientMessages();
                     }
                     // The script's clock starts when the player first has a pawn to drive.
                     if (Script && !bScriptDone && Controller &&
                         (Controller->GetPawn() || Script->GetElapsedSeconds() > 0.0))
                     {
                         // Once some time has elapsed the pawn is no longer asked for, so the
                         // script's clock runs on while the player is dead and the later steps
                         // keep their times.
                         Script->Advance(DeltaSeconds, Controller,
                                         [](const FInputScriptStep& Step, const FString& Output)
                                         {
                                             // A console step shows its command, the others their
                                             // name and value: "2.0 axis MoveForward 1" prints
                                             // "Script: 2.00 axis MoveForward 1". The temporary
                                             // string behind the last argument lives until the
                                             // whole statement ends, so its pointer stays valid
                                             // for the call.
                                             PrintLine(FString::Printf(
                                                 TEXT("Script: %.2f %s %s"), Step.TimeSeconds, StepKindName(Step.Kind),
                                                 Step.Kind == EInputScriptStepKind::Console
                                                     ? *Step.Command
                                                     : *FString::Printf(TEXT("%s %g"), *Step.Name.ToString(),
                                                                        static_cast<double>(Step.AxisValue))));
                                             PrintConsoleOutput(Output);
                                         });
                         if (Script->IsFinished())
                         {
                             // Ends the calls to Advance and keeps the line from repeating. The
                             // client itself plays on until its time is up, the connection ends or
                             // it is told to quit.
                             bScriptDone = true;
                             PrintLine(FString(TEXT("Script: done")));
                         }
                     }
                     FString Line;
                     // Takes all the lines that have arrived, so pasted commands run in one frame
                     // and in the order typed.
                     while (Input.Next(Line))
                     {
                         if (Line.IsEmpty())
                         {
                             continue;
                         }
                         // Tested before the controller, so the user can leave while the client is
                         // still connecting. Lines typed after it are not run in this frame.
                         if (Line.Equals(TEXT("quit"), ESearchCase::IgnoreCase) ||
                             Line.Equals(TEXT("exit"), ESearchCase::IgnoreCase))
                         {
                             FEngineLoop::RequestExit();
                             return;
                         }
                         // The line is answered and dropped, not kept for when the player arrives.
                         if (!Controller)
                         {
                             PrintLine(FString(TEXT("Console: no player yet: ")) + Line);
                             continue;
                         }
                         PrintConsoleOutput(Controller->ConsoleCommand(Line));
                     }
                 });
        // The listeners are still attached here, so what is raised during the shutdown is printed
        // as well.
        Loop.ShutdownInstance(Instance);
    }
    if (GEngine)
    {
        GEngine->OnScreenDebugMessageAdded.Remove(ScreenHandle);
    }
    if (FAkAudioDevice* const Audio = FAkAudioDevice::Get())
    {
        Audio->OnEventPosted.Remove(AudioHandle);
    }
    Loop.Exit();
    // Removed after Loop.Exit, so the log file also takes what the engine logs while it exits.
    GLog->RemoveOutputDevice(&LogFile);
    if (ExitCode == 0)
    {
        PrintLine(FString(TEXT("Stopped")));
    }
    return ExitCode;
}
