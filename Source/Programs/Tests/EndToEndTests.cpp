// The real programs end to end: a dedicated server on a free loopback port and two scripted clients play a
// short match over UDP; the test reads their output, the telemetry log and the Saved/Demos folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <netinet/in.h>
#include <regex>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// Handed to posix_spawn, so the programs run with the environment of the test.
extern char** environ;

namespace
{

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Bounds that only a broken program reaches; on a loaded machine every step still takes far less.
constexpr std::chrono::seconds StartTimeout(20);
// Has to exceed the server's run time of 16 seconds and the clients' own limit of 45, or a healthy
// run would be killed.
constexpr std::chrono::seconds RunTimeout(60);

// Binary mode keeps "\r\n" as written, which the telemetry checks depend on. A file that does not
// exist yet reads as empty text, so the loops that wait for output can simply try again.
std::string ReadFile(const fs::path& Path)
{
    std::ifstream File(Path, std::ios::binary);
    std::stringstream Text;
    Text << File.rdbuf();
    return Text.str();
}

// One program started with its standard output and error going to files.
struct FProgram
{
    // Above zero only while there is a child still to be waited for. WaitUntil sets it back to -1,
    // so that a process id the system may reuse is not waited for or killed later.
    pid_t Pid = -1;
    fs::path Out;
    fs::path Err;
    // The raw value from waitpid, not an exit code; ExitedWith takes it apart.
    int Status = -1;

    bool Start(const std::string& Executable, const std::vector<std::string>& Args, const fs::path& Folder,
               const std::string& Name)
    {
        Out = Folder / (Name + ".out");
        Err = Folder / (Name + ".err");
        posix_spawn_file_actions_t Actions;
        posix_spawn_file_actions_init(&Actions);
        // Standard input is empty, so a client meets the end of input at once and gets its
        // commands from its script alone.
        posix_spawn_file_actions_addopen(&Actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&Actions, STDOUT_FILENO, Out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&Actions, STDERR_FILENO, Err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // All owns the argument strings and Argv only points into them. It is filled completely
        // before the pointers are taken, since growing it later would leave them dangling.
        std::vector<std::string> All = {Executable};
        All.insert(All.end(), Args.begin(), Args.end());
        std::vector<char*> Argv;
        for (std::string& Arg : All)
        {
            Argv.push_back(Arg.data());
        }
        // The argument list ends at a null pointer, as posix_spawn requires.
        Argv.push_back(nullptr);
        const int Result = posix_spawn(&Pid, Executable.c_str(), &Actions, nullptr, Argv.data(), environ);
        posix_spawn_file_actions_destroy(&Actions);
        // posix_spawn returns its error number directly, with 0 for success, and does not report
        // through errno.
        return Result == 0;
    }

    // Waits for the exit until the deadline; a program still running then is killed and reported.
    bool WaitUntil(Clock::time_point Deadline)
    {
        // Asks every 20 milliseconds without blocking, so the deadline is kept even if the program
        // hangs. With no child to wait for it returns true at once.
        while (Pid > 0)
        {
            const pid_t Done = ::waitpid(Pid, &Status, WNOHANG);
            if (Done == Pid)
            {
                Pid = -1;
                return true;
            }
            // The kill is followed by a blocking wait, which reaps the child and stores a status
            // that says it died by a signal, so ExitedWith is false for any code.
            if (Clock::now() > Deadline)
            {
                ::kill(Pid, SIGKILL);
                ::waitpid(Pid, &Status, 0);
                Pid = -1;
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }

    // A program ended by a signal has no exit code, so WIFEXITED is asked first.
    bool ExitedWith(int Code) const { return WIFEXITED(Status) && WEXITSTATUS(Status) == Code; }
    std::string Output() const { return ReadFile(Out); }
    std::string Errors() const { return ReadFile(Err); }

    // A failed ASSERT leaves the test early, and this keeps its programs from running on. The
    // object owns its child: a copy of a running one would kill the same process when it is
    // destroyed.
    ~FProgram()
    {
        if (Pid > 0)
        {
            ::kill(Pid, SIGKILL);
            ::waitpid(Pid, nullptr, 0);
        }
    }
};

// A port on 127.0.0.1 where nothing listens: taken from the system, then let go.
int FreeUdpPort()
{
    const int Socket = ::socket(AF_INET, SOCK_DGRAM, 0);
    // Zeroed, so the port is 0, which asks the system to choose a free one; getsockname then reads
    // back which it was.
    sockaddr_in Address{};
    Address.sin_family = AF_INET;
    Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(Socket, reinterpret_cast<sockaddr*>(&Address), sizeof(Address));
    // Goes in as the room available and comes back as the length used, so it must be set before
    // the call.
    socklen_t Size = sizeof(Address);
    ::getsockname(Socket, reinterpret_cast<sockaddr*>(&Address), &Size);
    ::close(Socket);
    return ntohs(Address.sin_port);
}

// Empty parts in the middle are kept, but a separator at the end adds none: "a;;b;" gives "a", ""
// and "b". The record checks count fields on that basis, and empty text gives no parts.
std::vector<std::string> Split(const std::string& Text, char Separator)
{
    std::vector<std::string> Parts;
    std::string Part;
    std::istringstream Stream(Text);
    while (std::getline(Stream, Part, Separator))
    {
        Parts.push_back(Part);
    }
    return Parts;
}

class EndToEndTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp writes the chosen letters over the X's in place, so it needs a string of its own
        // to change, and Folder is taken only afterwards.
        std::string Template = (fs::temp_directory_path() / "kv-e2e-XXXXXX").string();
        ASSERT_NE(::mkdtemp(Template.data()), nullptr);
        Folder = Template;
    }
    void TearDown() override
    {
        // The folder goes only if the test passed; after a failure its path is printed, so the
        // outputs and logs can be read.
        if (!HasFailure())
        {
            fs::remove_all(Folder);
        }
        else
        {
            std::printf("Kept the run's files in %s\n", Folder.c_str());
        }
    }

    // Each program gets a saved folder by name. Separate names keep the clients' files out of the
    // server's folder, where the match test expects exactly one telemetry log.
    std::vector<std::string> Common(const std::string& SavedName) const
    {
        return {"-projectdir=" + std::string(KV_PROJECT_DIR), "-saveddir=" + (Folder / SavedName).string()};
    }

    fs::path Folder;
};

TEST_F(EndToEndTest, AServerAndTwoScriptedClientsPlayAMatch)
{
    // Ann faces Bob across the arena from the first start: five shots, then she runs and jumps.
    std::ofstream(Folder / "ann.txt") << "# Ann's input\n"
                                         "0.5 press Fire\n0.6 release Fire\n"
                                         "0.8 press Fire\n0.9 release Fire\n"
                                         "1.1 press Fire\n1.2 release Fire\n"
                                         "1.4 press Fire\n1.5 release Fire\n"
                                         "1.7 press Fire\n1.8 release Fire\n"
                                         "2.0 axis MoveForward 1\n"
                                         "2.2 press Jump\n2.6 release Jump\n"
                                         "3.4 press Jump\n3.8 release Jump\n"
                                         "4.5 axis MoveForward 0\n";
    // The stream is a temporary, closed at the end of the statement, so the script is fully
    // written before a client starts. Bob gets no movement and stays where Ann aims.
    std::ofstream(Folder / "bob.txt") << "0.2 console r.DefaultFeature.MotionBlur 0\n";

    FProgram Server;
    // The server's 16 seconds decide how long the match lasts. The clients may run for 45, so they
    // should end through the server's shutdown and not by their own limit.
    std::vector<std::string> ServerArgs = {"Arena", "-port=0", "-runtime=16", "-tickrate=30"};
    for (const std::string& Arg : Common("Saved"))
    {
        ServerArgs.push_back(Arg);
    }
    ASSERT_TRUE(Server.Start(KV_SERVER_PROGRAM, ServerArgs, Folder, "server"));
    std::smatch Port;
    const Clock::time_point StartDeadline = Clock::now() + StartTimeout;
    const std::regex PortLine("port ([0-9]+)");
    std::string ServerOut;
    // The text is stored in ServerOut within the condition because Port keeps iterators into it;
    // searching a temporary would leave them dangling.
    while (!std::regex_search(ServerOut = Server.Output(), Port, PortLine) && Clock::now() < StartDeadline)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // A match has two entries, the whole text and the number in brackets. If the wait timed out
    // there are none, and the server's output is shown instead.
    ASSERT_TRUE(Port.size() == 2) << ServerOut << Server.Errors();
    // The number is copied out here, before ServerOut is assigned again below and the iterators in
    // Port lose their text.
    const std::string Address = "127.0.0.1:" + Port[1].str();

    // Indexing the map builds each FProgram in place, so a running one is not copied. Being
    // declared after Server, the clients are also destroyed before it.
    std::map<std::string, FProgram> Clients;
    for (const std::string Name : {"Ann", "Bob"})
    {
        std::vector<std::string> Args = {
            Address,       "-name=" + Name, "-script=" + (Folder / (Name == "Ann" ? "ann.txt" : "bob.txt")).string(),
            "-runtime=45", "-resx=800",     "-resy=600"};
        for (const std::string& Arg : Common("Saved" + Name))
        {
            Args.push_back(Arg);
        }
        ASSERT_TRUE(Clients[Name].Start(KV_CLIENT_PROGRAM, Args, Folder, Name));
    }

    // One deadline for all three programs: the clients get what the server left of the 60 seconds,
    // not 60 seconds each.
    const Clock::time_point RunDeadline = Clock::now() + RunTimeout;
    EXPECT_TRUE(Server.WaitUntil(RunDeadline)) << "the server did not stop";
    for (auto& [Name, Client] : Clients)
    {
        EXPECT_TRUE(Client.WaitUntil(RunDeadline)) << Name << " did not stop";
    }

    // Everyone ended in order.
    ServerOut = Server.Output();
    EXPECT_TRUE(Server.ExitedWith(0)) << ServerOut << Server.Errors();
    for (auto& [Name, Client] : Clients)
    {
        EXPECT_TRUE(Client.ExitedWith(0)) << Name << "\n" << Client.Output() << Client.Errors();
    }
    // Looks for each line anywhere, so the order is not checked. The newline in the text makes
    // sure that the line ends there and nothing follows the name.
    for (const char* Line : {"Join: Ann\n", "Join: Bob\n", "Match state: InProgress\n",
                             "Match state: WaitingPostMatch\n", "Leave: Ann\n", "Leave: Bob\n", "Stopped\n"})
    {
        EXPECT_NE(ServerOut.find(Line), std::string::npos) << Line << "\n" << ServerOut;
    }

    // What Ann was shown: her viewport, her shots and her jump; Bob's console command ran.
    const std::string AnnOut = Clients["Ann"].Output();
    // The rifle starts with 30 rounds, so the first shot shows 29/30 and the fifth 30 - 5 = 25/30.
    // The audio entries have no newline, because the client prints the place of the sound after
    // the name.
    for (const char* Line : {"Viewport: 800x600\n", "Joined map Arena\n", "Audio: Play_Rifle_Fire",
                             "Screen: Rifle: 29/30\n", "Screen: Rifle: 25/30\n", "Audio: Play_Jump", "Script: done\n",
                             "Disconnected: closed by peer: the server shut down\n"})
    {
        EXPECT_NE(AnnOut.find(Line), std::string::npos) << Line << "\n" << AnnOut;
    }
    const std::string BobOut = Clients["Bob"].Output();
    // The script file says 0.2, while the client prints its times with two decimals, hence 0.20.
    EXPECT_NE(BobOut.find("Script: 0.20 console r.DefaultFeature.MotionBlur 0\n"), std::string::npos) << BobOut;
    // The kill is told to both.
    EXPECT_NE(AnnOut.find("Message: You killed Bob\n"), std::string::npos) << AnnOut;
    EXPECT_NE(BobOut.find("Message: Killed by Ann\n"), std::string::npos) << BobOut;

    // The telemetry log: well-formed records of every kind the match produced, and Ann on the move.
    std::vector<fs::path> Logs;
    for (const fs::directory_entry& Entry : fs::directory_iterator(Folder / "Saved"))
    {
        // A search backwards that may start only at position 0 is a test for the prefix, so other
        // files in the folder are passed over.
        if (Entry.path().filename().string().rfind("Telemetry-Arena-", 0) == 0)
        {
            Logs.push_back(Entry.path());
        }
    }
    // One match writes one log. This has to be an ASSERT, because the first entry is used on the
    // next line.
    ASSERT_EQ(Logs.size(), 1u);
    const std::string Telemetry = ReadFile(Logs[0]);
    ASSERT_FALSE(Telemetry.empty());
    EXPECT_EQ(Telemetry.substr(Telemetry.size() - 2), "\r\n");
    // Fields after the three times and the kind; vectors are "X=... Y=... Z=...".
    const std::map<std::string, size_t> FieldsPerKind = {
        {"player-connect", 2}, {"player-disconnect", 2}, {"spawn", 4},     {"tick", 3},          {"damage", 8},
        {"kill", 7},           {"round-begin", 1},       {"round-end", 1}, {"change-loadout", 6}};
    const std::regex Number("-?[0-9]+");
    const std::regex Vector("X=-?[0-9.]+ Y=-?[0-9.]+ Z=-?[0-9.]+");
    std::map<std::string, int> Kinds;
    // Ann's polled positions on the ground plane.
    std::vector<std::pair<float, float>> AnnAt;
    // Record is a copy, as its ending is cut off below. Splitting at '\n' leaves the '\r' on each
    // record, and the final newline adds no empty record.
    for (std::string Record : Split(Telemetry, '\n'))
    {
        ASSERT_FALSE(Record.empty());
        ASSERT_EQ(Record.back(), '\r') << Record;
        Record.pop_back();
        // Every field is closed by ';', the last one too. Split adds no part for that final
        // separator, so the number of parts is the number of fields.
        ASSERT_EQ(Record.back(), ';') << Record;
        const std::vector<std::string> Fields = Split(Record, ';');
        ASSERT_GE(Fields.size(), 4u) << Record;
        for (int Index = 0; Index < 3; ++Index)
        {
            EXPECT_TRUE(std::regex_match(Fields[Index], Number)) << Record;
        }
        const auto Kind = FieldsPerKind.find(Fields[3]);
        // An unknown kind stops the test here, since the iterator is read on the next line.
        ASSERT_NE(Kind, FieldsPerKind.end()) << Record;
        // Three times and the kind come first, then the kind's own fields: a tick has 4 + 3 = 7.
        EXPECT_EQ(Fields.size(), 4 + Kind->second) << Record;
        ++Kinds[Fields[3]];
        if (Fields[3] == "tick" && Fields[4] == "Ann")
        {
            EXPECT_TRUE(std::regex_match(Fields[5], Vector)) << Record;
            float X = 0.0f;
            float Y = 0.0f;
            // Only X and Y are read, so the height gained by Ann's jumps does not count as
            // distance; 2 is the number of values converted.
            ASSERT_EQ(std::sscanf(Fields[5].c_str(), "X=%f Y=%f", &X, &Y), 2) << Record;
            AnnAt.emplace_back(X, Y);
        }
    }
    // A kind that did not occur is created with a count of 0 by the lookup, so it fails as a wrong
    // number.
    EXPECT_EQ(Kinds["player-connect"], 2);
    EXPECT_GE(Kinds["spawn"], 2);
    EXPECT_EQ(Kinds["round-begin"], 1);
    EXPECT_EQ(Kinds["round-end"], 1);
    // Both leave when the server shuts down, after the match has ended.
    EXPECT_EQ(Kinds["player-disconnect"], 2);
    EXPECT_GE(Kinds["tick"], 4);
    // Four hits kill Bob, who starts again.
    EXPECT_EQ(Kinds["damage"], 4);
    EXPECT_EQ(Kinds["kill"], 1);
    // Two first starts and Bob's new one after the kill: 2 + 1 = 3.
    EXPECT_EQ(Kinds["spawn"], 3);
    ASSERT_FALSE(AnnAt.empty());
    float Farthest = 0.0f;
    for (const auto& [X, Y] : AnnAt)
    {
        // Takes the greatest distance from the first recorded position, wherever Ann ends up. From
        // (0, 0) to (180, 240) it is exactly 300, which is not yet enough.
        Farthest = std::max(Farthest, std::hypot(X - AnnAt.front().first, Y - AnnAt.front().second));
    }
    EXPECT_GT(Farthest, 300.0f) << Telemetry;

    // The match's replay: "Arena_" and the local start time, its ':' escaped by the store.
    const std::regex ReplayName(
        "Arena_[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}%003A[0-9]{2}%003A[0-9]{2}\\.[0-9]{3}Z\\.kvreplay");
    std::vector<fs::path> Replays;
    // Iterating over a missing folder would throw. With this test the list just stays empty and
    // the ASSERT below fails with a clear message.
    if (fs::is_directory(Folder / "Saved" / "Demos"))
    {
        for (const fs::directory_entry& Entry : fs::directory_iterator(Folder / "Saved" / "Demos"))
        {
            Replays.push_back(Entry.path());
        }
    }
    ASSERT_EQ(Replays.size(), 1u) << "no replay under Saved/Demos";
    EXPECT_TRUE(std::regex_match(Replays[0].filename().string(), ReplayName)) << Replays[0];
    EXPECT_GT(fs::file_size(Replays[0]), 0u);
}

TEST_F(EndToEndTest, AClientFailsClearlyWhereNoServerListens)
{
    FProgram Client;
    // No -runtime is given, so the client has to give up by itself; the 20 seconds of the wait are
    // the limit.
    std::vector<std::string> Args = {"127.0.0.1:" + std::to_string(FreeUdpPort()), "-name=Ann"};
    for (const std::string& Arg : Common("Saved"))
    {
        Args.push_back(Arg);
    }
    ASSERT_TRUE(Client.Start(KV_CLIENT_PROGRAM, Args, Folder, "client"));
    ASSERT_TRUE(Client.WaitUntil(Clock::now() + StartTimeout)) << "the client kept trying";
    // Code 1 comes from the branch for a connection that ends before any join. The checks below
    // confirm it by the message on standard error and by the absence of a "Joined" line.
    EXPECT_TRUE(Client.ExitedWith(1)) << Client.Output() << Client.Errors();
    EXPECT_NE(Client.Errors().find("Kestovar: cannot connect to 127.0.0.1:"), std::string::npos) << Client.Errors();
    EXPECT_EQ(Client.Output().find("Joined"), std::string::npos);
}

TEST_F(EndToEndTest, TheServerEndsInOrderOnASignal)
{
    for (const int Signal : {SIGINT, SIGTERM})
    {
        // Adds the signal's number to any failure message, because both runs go through the same
        // lines.
        SCOPED_TRACE(Signal);
        FProgram Server;
        // There is no run time, so a normal exit within the deadline can only come from the
        // signal.
        std::vector<std::string> Args = {"Arena", "-port=0"};
        for (const std::string& Arg : Common("Saved" + std::to_string(Signal)))
        {
            Args.push_back(Arg);
        }
        ASSERT_TRUE(Server.Start(KV_SERVER_PROGRAM, Args, Folder, "server" + std::to_string(Signal)));
        const Clock::time_point Deadline = Clock::now() + StartTimeout;
        // The port line is printed after the signal handlers are installed, so once it appears the
        // signal meets the handler and not the system's default action.
        while (Server.Output().find("port ") == std::string::npos && Clock::now() < Deadline)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ASSERT_NE(Server.Output().find("port "), std::string::npos) << Server.Errors();
        ::kill(Server.Pid, Signal);
        ASSERT_TRUE(Server.WaitUntil(Clock::now() + StartTimeout)) << "the server ignored the signal";
        // Exit code 0 is the proof that the signal was handled; a process killed by it would have
        // no exit code.
        EXPECT_TRUE(Server.ExitedWith(0)) << Server.Output() << Server.Errors();
        const std::string Out = Server.Output();
        EXPECT_NE(Out.find("Shutting down\n"), std::string::npos) << Out;
        EXPECT_NE(Out.find("Stopped\n"), std::string::npos) << Out;
    }
}

TEST_F(EndToEndTest, BadCommandLinesGetTheUsage)
{
    struct FCase
    {
        const char* Program;
        std::vector<std::string> Args;
    };
    // Each case has one thing wrong, such as a port above 65535, letters after a number, a second
    // map, or a script that cannot be read. The name with '?' is refused because the client builds
    // "?Name=" plus the name, and a further '?' would start another option.
    const FCase Cases[] = {
        {KV_SERVER_PROGRAM, {"-port=70000"}},
        {KV_SERVER_PROGRAM, {"-port=12x"}},
        {KV_SERVER_PROGRAM, {"-tickrate=0"}},
        {KV_SERVER_PROGRAM, {"-runtime=-1"}},
        {KV_SERVER_PROGRAM, {"../../etc/passwd"}},
        {KV_SERVER_PROGRAM, {"Arena", "Other"}},
        {KV_SERVER_PROGRAM, {"-frobnicate"}},
        {KV_CLIENT_PROGRAM, {"127.0.0.1:0"}},
        {KV_CLIENT_PROGRAM, {"localhost:7777"}},
        {KV_CLIENT_PROGRAM, {"-name=Ann?Game=/Script/Engine.GameMode"}},
        {KV_CLIENT_PROGRAM, {"-resx=0"}},
        {KV_CLIENT_PROGRAM, {"-script"}},
        {KV_CLIENT_PROGRAM, {"-script=/no/such/script.txt"}},
    };
    int Run = 0;
    for (const FCase& Case : Cases)
    {
        FProgram Program;
        // The running number gives every case its own output files, so a failure can be traced to
        // its run. Common's folders are not passed, as these runs should end before the engine
        // starts.
        ASSERT_TRUE(Program.Start(Case.Program, Case.Args, Folder, "run" + std::to_string(++Run)));
        ASSERT_TRUE(Program.WaitUntil(Clock::now() + StartTimeout)) << Case.Args[0];
        // Code 2 stands for bad input, apart from the 1 of a failed start.
        EXPECT_TRUE(Program.ExitedWith(2)) << Case.Args[0] << "\n" << Program.Errors();
        // Asks only for some text, because an unreadable script is reported by a message without
        // the usage.
        EXPECT_FALSE(Program.Errors().empty()) << Case.Args[0];
    }
}

} // namespace
