// Trades between two game processes, each in a network namespace of its own
// that the test makes (joined by a bridge in a third):
// - a trade of one creature for three, with 20 % of the datagrams dropped on
//   input in both, ends with every creature on exactly one device;
// - the same trade with one side killed (SIGKILL) at each step of the
//   transfer and the commit, then started again, loses no creature and puts
//   none on the wrong side. A side's offer ends on both devices only where no
//   device can know better: its owner was cut off after the friend had kept
//   it but before the friend's acknowledgement came in. Each step runs once per side on a
//   clean link; one step (all with ZORBEL_TRADE_KILL_LOSSY=all) runs at 20 %
//   loss. The runs go side by side, each in namespaces of its own
//   (ZORBEL_TRADE_KILL_PARALLEL at once, all of them by default: a device
//   mostly waits on the real clock and the network);
// - one for one and three for three with creatures of a saved one's size,
//   clean and at 20 % loss, timed from the devices' logs: the figures are
//   printed, and only a bound no working channel comes near is checked.
//
// A step is a line of a device's log: the killed side dies inside the call
// that writes its own line, and on the friend's line the test kills it.
// A creature is known across devices by its name, since a trade renumbers it.
//
// Needs root, ip and nft; skipped otherwise, failed under CI.
//
// Each device is this program run again as the test TradeChild.DISABLED_Device,
// told its part through the environment: a real-time game that trades on its
// own and writes the creatures it ends with to a file.
#include "multiplayer/TradeControl.h"

#include "engine/core/World.h"
#include "multiplayer/TradePendingStore.h"
#include "tests/support/TestWorld.h"
#include "tests/two_devices/LanNamespaces.h"
#include "tests/two_devices/TradeDevices.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <thread>

extern char** environ;

namespace zorbel::testing {
namespace {

namespace fs = std::filesystem;

constexpr uint16_t kHostPort = 10664;
constexpr uint16_t kJoinerPort = 10665;

std::string Env(const char* name, const std::string& fallback = "") {
    const char* value = std::getenv(name);
    return value ? value : fallback;
}

// The log lines the steps are known by.
constexpr const char* kKept = "Trade: kept the received creatures on disk";
constexpr const char* kCommitted = "Trade: committed";
constexpr const char* kFirstAck = "Trade: received \"TransferAck\"";  // whichever slot comes first

// ---------------------------------------------------------------- one device

// Plays one side of the trade from inside the game's frames, then quits.
class TradeChild {
public:
    TradeChild()
        : host_(Env("ZT_ROLE") == "host"),
          restart_only_(Env("ZT_MODE") == "restart"),
          offer_(std::stoi(Env("ZT_OFFER", "1"))),
          saved_(std::stoi(Env("ZT_SAVED", "2"))),
          friend_offer_(std::stoi(Env("ZT_FRIEND_OFFER", "3"))),
          video_bytes_(std::stoul(Env("ZT_VIDEO_BYTES", "1000"))) {}

    void Frame() {
        const double now = engine::World::Current().clock().realtimeSinceStartup();
        if (now > 150) return Finish();
        switch (step_) {
            case step::starting:
                if (!GameWorld::StartUpComplete()) return;
                if (restart_only_) return Finish();
                Connect();
                step_ = step::offering;
                at_ = now + 2;
                return;
            case step::offering:
                if (now < at_) return;
                for (int32_t id : OwnIds()) TapAddRemove(id);
                step_ = step::finalizing;
                at_ = now + 1;
                return;
            case step::finalizing:
                if (now < at_ || Trade().NumOtherShowing() != friend_offer_) return;
                Trade().PressFinalizeOffer();
                step_ = step::accepting;
                return;
            case step::accepting:
                if (!Trade().in_confirmation_screen) return;
                Trade().PressYesOnConfirmationWindow();
                step_ = step::transferring;
                return;
            case step::transferring:
                if (Trade().committed_round == Trade().round) {
                    // The friend committed before it sent its TransferComplete; its
                    // success popup waits for this side's: stay a moment before leaving.
                    step_ = step::committed;
                    at_ = now + 2;
                } else if (const std::string header = PopupHeader();
                           header == "TRADE ENDED" || header == "TRADE FAILED" || header == "SUCCESS!") {
                    // SUCCESS! before the friend's TransferComplete: it left after
                    // this side committed, and the trade is over here too.
                    Finish();
                }
                return;
            case step::committed:
                if (now < at_) return;
                Trade().PressNoOnTradeAgain();
                step_ = step::leaving;
                at_ = now + 2;
                return;
            case step::leaving:
                if (now >= at_) Finish();
                return;
        }
    }

private:
    enum class step { starting, offering, finalizing, accepting, transferring, committed, leaving };

    static TradeControl& Trade() { return *TradeControl::Instance; }

    std::vector<int32_t> OwnIds() {
        std::vector<int32_t> ids;
        for (const auto& [key, id] : SavedCreatureKeys()) ids.push_back(id);
        if (ids.empty()) {
            const std::string prefix = host_ ? "Host" : "Joiner";
            for (int i = 0; i < saved_; ++i) {
                ids.push_back(SaveTradeCreature(
                    MakeTradeCreature(prefix + std::to_string(i), (host_ ? 0 : 10) + i, "", video_bytes_)));
            }
        }
        ids.resize(static_cast<size_t>(offer_));
        return ids;
    }

    void Connect() {
        const uint32_t own = *engine::Ipv4Endpoint::ParseAddress(Env("ZT_OWN"));
        const uint32_t peer = *engine::Ipv4Endpoint::ParseAddress(Env("ZT_PEER"));
        auto socket = engine::UdpSocket::Open({.bind = {own, host_ ? kHostPort : kJoinerPort}});
        if (!socket) {
            std::cerr << "no socket: " << socket.error().message << std::endl;
            std::_Exit(3);
        }
        LobbyControl& lobby = *LobbyControl::Instance;
        lobby.is_host = host_;
        lobby.join_succeeded = true;
        lobby.other_player_name = host_ ? "Joiner" : "Host";
        TradeControl* trade = TradeControl::Instance.get();
        lobby.on_receive_data = [trade](PacketCollection& body) { trade->ProcessReceiveData(body); };
        lobby.on_opponent_left = [trade] { trade->OnOpponentLeft(); };
        engine::UdpSocket& channel_socket = *socket.value();
        (host_ ? lobby.host_listen : lobby.client_connect) = std::move(socket).value();
        UdpUtilities::Instance->StartSendReceiveGameData(channel_socket, {peer, host_ ? kJoinerPort : kHostPort});
        trade->OnConnected();
    }

    void Finish() {
        std::ofstream out(Env("ZT_RESULT"));
        for (const auto& [key, id] : SavedCreatureKeys()) out << key << "\n";
        // Creatures still waiting on disk count for this device: the next start saves them.
        out << (TradePendingStore(engine::World::Current().dataFolder()).HasPending() ? "pending\n" : "");
        out.close();
        engine::World::Current().Quit();
    }

    bool host_;
    bool restart_only_;
    int offer_, saved_, friend_offer_;
    size_t video_bytes_;
    step step_ = step::starting;
    double at_ = 0;
};

// Milliseconds on the machine's monotonic clock, the same in every process.
double MonotonicMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Every line of the device's log goes to ZT_LOG as it is written, and with the
// time it was written to ZT_LOG.timed; the device dies inside the write of the
// ZT_DIE_NTH-th line holding ZT_DIE_AT.
void WatchLog(engine::EngineLog& log) {
    static std::mutex mutex;
    static std::ofstream out(Env("ZT_LOG"), std::ios::app);
    static std::ofstream timed(Env("ZT_LOG") + ".timed", std::ios::app);
    static const std::string die_at = Env("ZT_DIE_AT");
    static int left = std::stoi(Env("ZT_DIE_NTH", "1"));
    log.AddListener([](engine::LogLevel, const std::string& message) {
        std::lock_guard lock(mutex);
        timed << std::fixed << MonotonicMs() << " " << message << std::endl;
        out << message << std::endl;
        if (!die_at.empty() && message.find(die_at) != std::string::npos && --left == 0) raise(SIGKILL);
    });
}

TEST(TradeChild, DISABLED_Device) {
    if (Env("ZT_ROLE").empty()) GTEST_SKIP() << "run by TradeNamespaces";
    GameWorld game([](engine::WorldOptions& options) {
        options.simulated_clock = false;
        options.thread = engine::WorldThread::Own;
        options.data_folder = Env("ZT_DATA") + "/data";
        options.cache_folder = Env("ZT_DATA") + "/cache";
    });
    WatchLog(game.world().log());
    TradeChild child;
    game.world().Invoke([&] { game.world().AddFrameHook(engine::FramePhase::Update, [&] { child.Frame(); }); });
    game.LoadGame();
    game.world().RunUntilQuit();
}

// ---------------------------------------------------------------- the namespaces

struct Side {
    std::string role;
    int saved;
    int offer;
    fs::path folder;
    pid_t pid = -1;
    fs::path Log() const { return folder / "log.txt"; }
};

// Starts the device in its namespace. posix_spawn, since other runs' threads
// are live: a forked child of a threaded process may not allocate.
pid_t Spawn(const LanNamespaces& lan, const Side& side, const Side& other, const std::vector<std::string>& extra_env,
            const std::string& log_name) {
    const int index = side.role == "host" ? 1 : 2;
    std::vector<std::string> env = {"ZT_ROLE=" + side.role,
                                    "ZT_DATA=" + side.folder.string(),
                                    "ZT_RESULT=" + (side.folder / "result.txt").string(),
                                    "ZT_LOG=" + (side.folder / log_name).string(),
                                    "ZT_OWN=" + LanNamespaces::Address(index),
                                    "ZT_PEER=" + LanNamespaces::Address(3 - index),
                                    "ZT_SAVED=" + std::to_string(side.saved),
                                    "ZT_OFFER=" + std::to_string(side.offer),
                                    "ZT_FRIEND_OFFER=" + std::to_string(other.offer)};
    env.insert(env.end(), extra_env.begin(), extra_env.end());
    for (char** entry = environ; *entry; ++entry) {
        if (std::strncmp(*entry, "ZT_", 3) != 0) env.emplace_back(*entry);
    }
    std::vector<char*> envp;
    for (std::string& entry : env) envp.push_back(entry.data());
    envp.push_back(nullptr);

    std::string self = fs::read_symlink("/proc/self/exe").string();
    std::string ns = lan.Host(index);
    std::vector<std::string> words = {"ip", "netns", "exec", ns, self, "--gtest_filter=TradeChild.DISABLED_Device",
                                      "--gtest_also_run_disabled_tests"};
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    const std::string out = (side.folder / "child.log").string();
    posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    pid_t pid = -1;
    if (posix_spawnp(&pid, "ip", &files, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&files);
    return pid;
}

int Wait(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

std::vector<std::string> Lines(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string ReadAll(const fs::path& file) {
    std::stringstream text;
    if (std::ifstream in(file); in) text << in.rdbuf();
    return text.str();
}

size_t Count(const std::string& text, const std::string& line) {
    size_t n = 0;
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++n;
    return n;
}

// One side of a one-for-three trade: the host offers its first of two, the
// joiner its first three of four.
const std::vector<std::string> kHostOffer = {"Host0"}, kJoinerOffer = {"Joiner0", "Joiner1", "Joiner2"};
const std::vector<std::string> kHostKept = {"Host1"}, kJoinerKept = {"Joiner3"};

// What each side saves and offers, and the size of its creatures' videos.
struct TradeShape {
    int host_saved = 2, host_offer = 1;
    int joiner_saved = 4, joiner_offer = 3;
    size_t video_bytes = 1000;
};

// How a trade ended: each creature's name with the devices it is on ("h", "j" or both).
struct TradeEnd {
    std::map<std::string, std::string> seen;
    std::string host_log, joiner_log;  // of the first run of each side
    std::string host_timed_log, joiner_timed_log;  // the same with each line's time
    bool killed = false;
    std::vector<std::string> problems;
};

// A step of the trade, as the log of one side shows it.
struct KillStep {
    const char* name;
    bool friends_line;  // the line is the friend's: the test kills the side once it is written
    const char* line;
};

// Each message sent (it has not left yet) and its arrival at the friend, each
// received, the writes of the pending creatures, the commit (the given ones
// listed, then the received saved and the given deleted) and the success.
const KillStep kSteps[] = {
    {"sent its creatures", false, "Trade: sent \"TransferCreature\" 2"},
    {"its creatures arrived", true, "Trade: received \"TransferCreature\" 2"},
    {"received the friend's first creature", false, "Trade: received \"TransferCreature\" 0"},
    {"received the friend's last creature", false, "Trade: received \"TransferCreature\" 2"},
    {"kept the friend's creatures", false, kKept},
    {"the friend kept its creatures", true, kKept},
    {"sent its acknowledgements", false, "Trade: sent \"TransferAck\" 2"},
    {"its acknowledgements arrived", true, kFirstAck},
    {"received the friend's first acknowledgement", false, kFirstAck},
    {"listed its given creatures", false, kCommitted},
    {"saved the received and deleted the given", false, "Trade: deleted the given creatures"},
    {"the friend committed", true, kCommitted},
    {"sent TransferComplete", false, "Trade: sent \"TransferComplete\""},
    {"its TransferComplete arrived", true, "Trade: received \"TransferComplete\""},
    {"received the friend's TransferComplete", false, "Trade: received \"TransferComplete\""},
    {"showed the success", false, "Trade: complete on both devices"},
    {"the friend showed the success", true, "Trade: complete on both devices"},
};

struct KillRun {
    const KillStep* step = nullptr;  // none: nobody is killed
    bool kill_host = false;
    std::string Name() const {
        return step ? std::string(kill_host ? "host" : "joiner") + " killed: " + step->name : "nobody killed";
    }
};

// Runs one trade in namespaces of its own (`instance` keeps them apart from
// other runs'), with the run's side killed at its step and started again.
TradeEnd TradeOnce(int loss_percent, int instance, const KillRun& run, const TradeShape& shape = {}) {
    TradeEnd end;
    LanNamespaces lan(loss_percent, instance);
    if (!lan.ok()) {
        end.problems.push_back("the namespaces cannot be made");
        return end;
    }
    engine::testing::TempFolder folder;
    Side host{"host", shape.host_saved, shape.host_offer, folder.path() / "host"};
    Side joiner{"joiner", shape.joiner_saved, shape.joiner_offer, folder.path() / "joiner"};
    fs::create_directories(host.folder);
    fs::create_directories(joiner.folder);
    Side& victim = run.kill_host ? host : joiner;
    Side& survivor = run.kill_host ? joiner : host;
    const std::vector<std::string> env = {"ZT_VIDEO_BYTES=" + std::to_string(shape.video_bytes)};
    std::vector<std::string> die = env;
    if (run.step && !run.step->friends_line) die.push_back(std::string("ZT_DIE_AT=") + run.step->line);
    host.pid = Spawn(lan, host, joiner, &victim == &host ? die : env, "log.txt");
    joiner.pid = Spawn(lan, joiner, host, &victim == &joiner ? die : env, "log.txt");

    // Both play to their end; on the friend's line the victim is killed.
    int victim_status = 0;
    bool victim_running = true, survivor_running = true;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(240);
    while (victim_running || survivor_running) {
        int status = 0;
        if (victim_running && waitpid(victim.pid, &status, WNOHANG) == victim.pid) {
            victim_running = false;
            victim_status = status;
        }
        if (survivor_running && waitpid(survivor.pid, &status, WNOHANG) == survivor.pid) survivor_running = false;
        if (victim_running && run.step && run.step->friends_line && Count(ReadAll(survivor.Log()), run.step->line) > 0) {
            kill(victim.pid, SIGKILL);
        }
        if (std::chrono::steady_clock::now() > deadline && end.problems.empty()) {
            end.problems.push_back("the trade did not end");
            for (const Side* side : {&host, &joiner}) kill(side->pid, SIGKILL);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    end.host_log = ReadAll(host.Log());
    end.joiner_log = ReadAll(joiner.Log());
    end.host_timed_log = ReadAll(host.Log().string() + ".timed");
    end.joiner_timed_log = ReadAll(joiner.Log().string() + ".timed");
    end.killed = WIFSIGNALED(victim_status) && WTERMSIG(victim_status) == SIGKILL;
    if (end.killed) {
        // The killed side starts again: what it kept on disk is saved now.
        victim.pid = Spawn(lan, victim, survivor, {"ZT_MODE=restart", env[0]}, "restart_log.txt");
        if (const int status = Wait(victim.pid); !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            end.problems.push_back(victim.role + " did not start again");
        }
    }
    for (const Side* side : {&host, &joiner}) {
        const auto lines = Lines(side->folder / "result.txt");
        if (lines.empty()) end.problems.push_back(side->role + " wrote no result: " + ReadAll(side->folder / "child.log"));
        for (const std::string& line : lines) {
            if (line == "pending") end.problems.push_back(side->role + " still holds pending creatures");
            if (line != "pending") end.seen[line.substr(0, line.find('|'))] += side->role.substr(0, 1);
        }
    }
    return end;
}

// Runs every trade, `parallel` at a time.
std::vector<TradeEnd> TradeAll(int loss_percent, const std::vector<KillRun>& runs) {
    const int parallel = std::max(1, std::stoi(Env("ZORBEL_TRADE_KILL_PARALLEL", std::to_string(runs.size()))));
    std::vector<TradeEnd> ends(runs.size());
    std::atomic<size_t> next{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < parallel; ++w) {
        workers.emplace_back([&, w] {
            for (size_t i; (i = next++) < runs.size();) ends[i] = TradeOnce(loss_percent, w + 1, runs[i]);
        });
    }
    for (std::thread& worker : workers) worker.join();
    return ends;
}

// ---------------------------------------------------------------- outcomes

// Where a group of one side's creatures ended.
std::string Fate(const TradeEnd& end, const std::vector<std::string>& names, const std::string& home,
                 const std::string& away) {
    std::set<std::string> fates;
    for (const std::string& name : names) {
        const std::string at = end.seen.contains(name) ? end.seen.at(name) : "";
        fates.insert(at.empty() ? "lost" : at.size() == 2 ? "both" : at == home ? "stayed" : at == away ? "moved" : "?");
    }
    return fates.size() == 1 ? *fates.begin() : "split";
}

// The run's outcome, as counted; a fault names what went wrong.
struct Outcome {
    std::string name;
    std::string fault;
};

Outcome Judge(const TradeEnd& end) {
    const std::string host = Fate(end, kHostOffer, "h", "j"), joiner = Fate(end, kJoinerOffer, "j", "h");
    for (const std::string* fate : {&host, &joiner}) {
        if (*fate == "lost") return {"lost", "a creature is on neither device"};
        if (*fate == "split" || *fate == "?") return {"wrong side", "an offer did not move as one"};
    }
    if (Fate(end, kHostKept, "h", "j") != "stayed" || Fate(end, kJoinerKept, "j", "h") != "stayed") {
        return {"wrong side", "a creature that was not offered moved"};
    }
    // A commit on one side means it kept the friend's creatures: they cannot have stayed.
    if ((host == "moved" && joiner == "stayed") || (host == "stayed" && joiner == "moved")) {
        return {"wrong side", "one offer moved and the other stayed"};
    }
    // On both devices only when the friend had kept it and its owner was cut
    // off before the friend's first acknowledgement came in: no line of the
    // owner's log shows one, or the owner died writing that line.
    const auto cut_off = [](const std::string& owner_log, const std::string& friend_log) {
        const size_t ack = owner_log.find(kFirstAck);
        const bool acted_on_ack = ack != std::string::npos && owner_log.find('\n', ack) + 1 < owner_log.size();
        return !acted_on_ack && Count(friend_log, kKept) > 0;
    };
    if (host == "both" && !cut_off(end.host_log, end.joiner_log)) return {"on both", "the host's offer is on both devices"};
    if (joiner == "both" && !cut_off(end.joiner_log, end.host_log)) return {"on both", "the joiner's offer is on both devices"};
    if (host == "moved" && joiner == "moved") return {"swapped", ""};
    if (host == "stayed" && joiner == "stayed") return {"nothing moved", ""};
    if (host == "both" && joiner == "both") return {"both offers on both devices (owners cut off)", ""};
    return {std::string(host == "both" ? "the host's" : "the joiner's") + " offer on both devices (owner cut off)", ""};
}

// Checks every run and prints the count of each outcome.
void ExpectNoFault(const std::vector<KillRun>& runs, const std::vector<TradeEnd>& ends, int loss_percent) {
    std::map<std::string, int> counts;
    for (size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(runs[i].Name());
        for (const std::string& problem : ends[i].problems) ADD_FAILURE() << problem;
        if (runs[i].step) {
            EXPECT_TRUE(ends[i].killed) << "the step never came";
        }
        const Outcome outcome = Judge(ends[i]);
        ++counts[outcome.name];
        if (!outcome.fault.empty()) {
            std::string where;
            for (const auto& [name, at] : ends[i].seen) where += " " + name + ":" + at;
            ADD_FAILURE() << outcome.fault << " (" << where << " )\nhost:\n" << ends[i].host_log << "\njoiner:\n"
                          << ends[i].joiner_log;
        }
    }
    std::cout << runs.size() << " trades at " << loss_percent << " % loss:";
    for (const auto& [name, count] : counts) std::cout << " " << name << " " << count << ";";
    std::cout << std::endl;
}

std::vector<KillRun> EveryStepOnEachSide() {
    std::vector<KillRun> runs;
    for (const KillStep& step : kSteps) {
        for (bool kill_host : {true, false}) runs.push_back({&step, kill_host});
    }
    return runs;
}

class TradeNamespaces : public ::testing::Test {
protected:
    void SetUp() override { ZORBEL_REQUIRE_NAMESPACES(true); }
};

TEST_F(TradeNamespaces, OneForThreeUnderLossEndsWithEveryCreatureOnExactlyOneDevice) {
    const TradeEnd end = TradeOnce(20, 0, {});
    for (const std::string& problem : end.problems) ADD_FAILURE() << problem;
    // Each side offers its first creatures by name.
    const std::map<std::string, std::string> expected = {{"Host0", "j"},    {"Host1", "h"},    {"Joiner0", "h"},
                                                         {"Joiner1", "h"}, {"Joiner2", "h"}, {"Joiner3", "j"}};
    EXPECT_EQ(end.seen, expected);
}

TEST_F(TradeNamespaces, ASideKilledAtAnyStepOfTheCommitLosesNoCreature) {
    const auto runs = EveryStepOnEachSide();
    ExpectNoFault(runs, TradeAll(0, runs), 0);
}

TEST_F(TradeNamespaces, ASideKilledAtAStepUnderLossLosesNoCreature) {
    auto runs = EveryStepOnEachSide();
    if (Env("ZORBEL_TRADE_KILL_LOSSY") != "all") {
        std::mt19937 random(static_cast<uint32_t>(getpid()));
        runs = {runs[std::uniform_int_distribution<size_t>(0, runs.size() - 1)(random)]};
    }
    ExpectNoFault(runs, TradeAll(20, runs), 20);
}

// ---------------------------------------------------------------- speed

// The time of the first line holding `line` in a timed log.
std::optional<double> LineTime(const std::string& timed_log, const std::string& line) {
    std::istringstream in(timed_log);
    for (std::string entry; std::getline(in, entry);) {
        const size_t space = entry.find(' ');
        if (space != std::string::npos && entry.find(line, space) != std::string::npos) {
            return std::stod(entry.substr(0, space));
        }
    }
    return std::nullopt;
}

// The later of the two sides' times of a line, in seconds; none when a side lacks it.
std::optional<double> Slower(const TradeEnd& end, const std::string& line) {
    const auto host = LineTime(end.host_timed_log, line), joiner = LineTime(end.joiner_timed_log, line);
    if (!host || !joiner) return std::nullopt;
    return std::max(*host, *joiner) / 1000;
}

// From the second YES to the commit and to the success popup of the slower
// side, against the channel's ceiling of 4 datagrams of 1015 bytes 50 times a
// second, for creatures of a saved one's size. Printed; only the trade's
// outcome and a bound far above any working channel are checked.
TEST_F(TradeNamespaces, TradeSpeedIsReportedCleanAndUnderLoss) {
    constexpr size_t video_bytes = 200000;
    constexpr double ceiling_bytes_per_second = 4.0 * 1015 * 50;
    const struct Case {
        int creatures;
        int loss_percent;
    } cases[] = {{1, 0}, {1, 20}, {3, 0}, {3, 20}};
    std::vector<TradeEnd> ends(std::size(cases));
    std::vector<std::thread> runs;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const TradeShape shape{cases[i].creatures + 1, cases[i].creatures, cases[i].creatures + 1, cases[i].creatures,
                               video_bytes};
        runs.emplace_back([&, i, shape] { ends[i] = TradeOnce(cases[i].loss_percent, static_cast<int>(i) + 1, {}, shape); });
    }
    for (std::thread& run : runs) run.join();
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const TradeEnd& end = ends[i];
        SCOPED_TRACE(std::to_string(c.creatures) + " for " + std::to_string(c.creatures) + " at " +
                     std::to_string(c.loss_percent) + " %");
        for (const std::string& problem : end.problems) ADD_FAILURE() << problem;
        std::map<std::string, std::string> expected;
        size_t each_way = 0;
        for (int n = 0; n <= c.creatures; ++n) {
            const bool offered = n < c.creatures;
            expected["Host" + std::to_string(n)] = offered ? "j" : "h";
            expected["Joiner" + std::to_string(n)] = offered ? "h" : "j";
            if (!offered) continue;
            const TradeFixtureCreature creature = MakeTradeCreature("Host" + std::to_string(n), n, "", video_bytes);
            each_way += creature.picture.size() + creature.video.size();
        }
        EXPECT_EQ(end.seen, expected);
        const auto yes = Slower(end, "Trade: sent \"AcceptTrade\"");
        const auto committed = Slower(end, kCommitted);
        const auto success = Slower(end, "Trade: complete on both devices");
        ASSERT_TRUE(yes && committed && success);
        const auto ratio = [&](double seconds) { return static_cast<double>(each_way) / seconds / ceiling_bytes_per_second; };
        std::cout << c.creatures << " for " << c.creatures << " at " << c.loss_percent << " % loss, " << each_way / 1000
                  << " kB each way: committed after " << *committed - *yes << " s (" << ratio(*committed - *yes)
                  << " of the ceiling), success after " << *success - *yes << " s (" << ratio(*success - *yes) << ")"
                  << std::endl;
        EXPECT_LT(*success - *yes, 60);
    }
}

}  // namespace
}  // namespace zorbel::testing
