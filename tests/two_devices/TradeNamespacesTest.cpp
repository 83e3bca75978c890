// Trades between two game processes, each in a network namespace of its own
// that the test makes (joined by a bridge in a third), with 20 % of the
// datagrams dropped on input in both: a trade of one creature for three ends
// with every creature on exactly one device, and the same trade with one side
// killed at a random moment of the transfer never loses a creature once the
// killed side has started again. A creature is known across devices by its
// name and seeds, since a trade renumbers it.
//
// Needs root, ip and nft; skipped otherwise, failed under CI. ZORBEL_TRADE_KILL_RUNS sets how
// many killed trades run (a few by default, for CI).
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
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>

namespace zorbel::testing {
namespace {

namespace fs = std::filesystem;

constexpr uint16_t kHostPort = 10664;
constexpr uint16_t kJoinerPort = 10665;

std::string Env(const char* name, const std::string& fallback = "") {
    const char* value = std::getenv(name);
    return value ? value : fallback;
}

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
          die_at_event_(std::stoi(Env("ZT_DIE_AT_EVENT", "-1"))),
          die_after_frames_(std::stoi(Env("ZT_DIE_AFTER_FRAMES", "0"))) {}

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
                MaybeDie();
                if (Trade().committed_round == Trade().round) {
                    // The friend's commit needs this side's last messages: stay a while before leaving.
                    step_ = step::committed;
                    at_ = now + 8;
                } else if (PopupHeader() == "TRADE ENDED" || PopupHeader() == "TRADE FAILED") {
                    Finish();
                }
                return;
            case step::committed:
                MaybeDie();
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
                ids.push_back(SaveTradeCreature(MakeTradeCreature(prefix + std::to_string(i), (host_ ? 0 : 10) + i)));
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

    // A crash at the chosen moment: the transfer event and frames after it.
    void MaybeDie() {
        if (die_at_event_ < 0) return;
        const int events = static_cast<int>(Trade().trade_progress / TradeControl::progress_per_event + 0.5f);
        const bool committed = Trade().committed_round == Trade().round;
        if (events < die_at_event_ && !(committed && die_at_event_ > 6)) return;
        if (die_after_frames_-- > 0) return;
        std::cout << "dying at " << events << " events" << std::endl;
        raise(SIGKILL);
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
    int offer_, saved_, friend_offer_, die_at_event_, die_after_frames_;
    step step_ = step::starting;
    double at_ = 0;
};

TEST(TradeChild, DISABLED_Device) {
    if (Env("ZT_ROLE").empty()) GTEST_SKIP() << "run by TradeNamespaces";
    GameWorld game([](engine::WorldOptions& options) {
        options.simulated_clock = false;
        options.thread = engine::WorldThread::Own;
        options.data_folder = Env("ZT_DATA") + "/data";
        options.cache_folder = Env("ZT_DATA") + "/cache";
    });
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
};

pid_t Spawn(const LanNamespaces& lan, const Side& side, const Side& other, std::vector<std::string> extra_env) {
    const int index = side.role == "host" ? 1 : 2;
    std::vector<std::string> env = {"ZT_ROLE=" + side.role,
                                    "ZT_DATA=" + side.folder.string(),
                                    "ZT_RESULT=" + (side.folder / "result.txt").string(),
                                    "ZT_OWN=" + LanNamespaces::Address(index),
                                    "ZT_PEER=" + LanNamespaces::Address(3 - index),
                                    "ZT_SAVED=" + std::to_string(side.saved),
                                    "ZT_OFFER=" + std::to_string(side.offer),
                                    "ZT_FRIEND_OFFER=" + std::to_string(other.offer)};
    env.insert(env.end(), extra_env.begin(), extra_env.end());
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const pid_t pid = fork();
    if (pid == 0) {
        for (const std::string& entry : env) putenv(const_cast<char*>(strdup(entry.c_str())));
        const int quiet = open((side.folder / "child.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(quiet, 1);
        dup2(quiet, 2);
        const std::string ns = lan.Host(index);
        execlp("ip", "ip", "netns", "exec", ns.c_str(), self.c_str(), "--gtest_filter=TradeChild.DISABLED_Device",
               "--gtest_also_run_disabled_tests", static_cast<char*>(nullptr));
        std::_Exit(127);
    }
    return pid;
}

int Wait(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

std::vector<std::string> Result(const Side& side) {
    std::ifstream in(side.folder / "result.txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class TradeNamespaces : public ::testing::Test {
protected:
    void SetUp() override {
        ZORBEL_REQUIRE_NAMESPACES(true);
    }

    // Runs one trade of one creature (of two) for three (of four); each
    // creature's name with the devices it ends on ("h", "j" or both).
    std::map<std::string, std::string> TradeOnce(const LanNamespaces& lan, int die_at_event = -1, int die_after_frames = 0,
                                         bool kill_host = false) {
        engine::testing::TempFolder folder;
        Side host{"host", 2, 1, folder.path() / "host"}, joiner{"joiner", 4, 3, folder.path() / "joiner"};
        fs::create_directories(host.folder);
        fs::create_directories(joiner.folder);
        std::vector<std::string> die = {"ZT_DIE_AT_EVENT=" + std::to_string(die_at_event),
                                        "ZT_DIE_AFTER_FRAMES=" + std::to_string(die_after_frames)};
        Side& victim = kill_host ? host : joiner;
        host.pid = Spawn(lan, host, joiner, &victim == &host ? die : std::vector<std::string>{});
        joiner.pid = Spawn(lan, joiner, host, &victim == &joiner ? die : std::vector<std::string>{});
        const int host_status = Wait(host.pid), joiner_status = Wait(joiner.pid);
        const int victim_status = kill_host ? host_status : joiner_status;
        if (die_at_event >= 0 && WIFSIGNALED(victim_status)) {
            // The killed side starts again: what it kept on disk is saved now.
            victim.pid = Spawn(lan, victim, kill_host ? joiner : host, {"ZT_MODE=restart"});
            EXPECT_EQ(Wait(victim.pid), 0);
        }
        std::map<std::string, std::string> seen;
        for (const Side* side : {&host, &joiner}) {
            const auto lines = Result(*side);
            EXPECT_FALSE(lines.empty()) << side->role << " wrote no result";
            for (const std::string& line : lines) {
                EXPECT_NE(line, "pending") << side->role << " still holds pending creatures";
                if (line != "pending") seen[line.substr(0, line.find('|'))] += side->role.substr(0, 1);
            }
        }
        return seen;
    }
};

TEST_F(TradeNamespaces, OneForThreeUnderLossEndsWithEveryCreatureOnExactlyOneDevice) {
    LanNamespaces lan(20);
    ASSERT_TRUE(lan.ok());
    const auto seen = TradeOnce(lan);
    // Each side offers its first creatures by name.
    const std::map<std::string, std::string> expected = {{"Host0", "j"},    {"Host1", "h"},    {"Joiner0", "h"},
                                                         {"Joiner1", "h"}, {"Joiner2", "h"}, {"Joiner3", "j"}};
    EXPECT_EQ(seen, expected);
}

TEST_F(TradeNamespaces, ASideKilledDuringTheTransferNeverLosesACreature) {
    LanNamespaces lan(20);
    ASSERT_TRUE(lan.ok());
    const int runs = std::stoi(Env("ZORBEL_TRADE_KILL_RUNS", "2"));
    std::mt19937 random(static_cast<uint32_t>(getpid()));
    for (int run = 0; run < runs; ++run) {
        // From the acceptance (0 events) to just after the commit (7).
        const int event = std::uniform_int_distribution<int>(0, 7)(random);
        const int frames = std::uniform_int_distribution<int>(0, 20)(random);
        const bool kill_host = random() % 2 == 0;
        SCOPED_TRACE("run " + std::to_string(run) + ": " + (kill_host ? "host" : "joiner") + " killed at event " +
                     std::to_string(event) + " + " + std::to_string(frames) + " frames");
        const auto seen = TradeOnce(lan, event, frames, kill_host);
        for (const char* creature : {"Host0", "Host1", "Joiner0", "Joiner1", "Joiner2", "Joiner3"}) {
            EXPECT_TRUE(seen.contains(creature)) << creature;
        }
    }
}

}  // namespace
}  // namespace zorbel::testing
