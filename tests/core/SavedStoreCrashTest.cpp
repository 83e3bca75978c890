// A crash test of the saved creature store: a child process saves creatures
// one after another and is killed at random moments, again and again. After
// every kill the store must read back whole, with every creature whose save
// had completed (the child reported it saved) before the kill.
//
// The child is this test program run again with ZORBEL_SAVING_CHILD set,
// which does the saving loop before it gets to any test. CI runs a short form; ZORBEL_CRASH_KILLS sets
// how many kills a longer run makes.
#include "core/SavedCreatureStore.h"

#include "core/SavedCreatureFiles.h"
#include "engine/io/Files.h"
#include "tests/core/SavedCreatureFixtures.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

extern char** environ;

namespace zorbel {
namespace {

namespace fs = std::filesystem;

constexpr const char* kChildVariable = "ZORBEL_SAVING_CHILD";

std::string VideoOf(const std::string& name) { return "the video of " + name; }

// The child: start as the game does (leftover temporary files swept, the index
// loaded), then save creature after creature, saying "SAVED id name" after
// each, until killed. It runs before the test program's main and never
// reaches the tests.
[[noreturn]] void RunSavingChild(const fs::path& data) {
    (void)engine::RemoveLeftoverTemporaryFiles(data);
    SavedCreatureStore store = fixtures::MakeStore(data);
    store.LoadAllQuickFacts();
    if (::write(STDOUT_FILENO, "READY\n", 6) != 6) _exit(3);
    const fs::path video = data / "temp_result_video.mp4";
    for (int n = 0;; ++n) {
        const std::string name = "pid " + std::to_string(getpid()) + " creature " + std::to_string(n);
        if (!engine::WriteFileAtomic(video, VideoOf(name))) _exit(3);
        auto id = store.SaveNewCreature(fixtures::SmallPicture(), fixtures::SavedCreatureStats({.name = name}), video);
        if (!id) {
            std::fprintf(stderr, "saving child: %s\n", id.error().message.c_str());
            _exit(3);
        }
        const std::string line = "SAVED " + std::to_string(*id) + " " + name + "\n";
        if (::write(STDOUT_FILENO, line.data(), line.size()) != static_cast<ssize_t>(line.size())) _exit(3);
    }
}

const bool kIsSavingChild = [] {
    if (const char* data = std::getenv(kChildVariable)) RunSavingChild(data);
    return false;
}();

class Child {
public:
    Child(const fs::path& data) {
        int fds[2];
        EXPECT_EQ(::pipe2(fds, O_CLOEXEC), 0);
        out_ = fds[0];
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        const std::string variable = std::string(kChildVariable) + "=" + data.string();
        std::vector<std::string> env = {variable};
        for (char** e = environ; *e; ++e) env.emplace_back(*e);
        std::vector<char*> envp;
        for (auto& entry : env) envp.push_back(entry.data());
        envp.push_back(nullptr);
        std::string program = fs::read_symlink("/proc/self/exe").string();
        char* argv[] = {program.data(), nullptr};
        EXPECT_EQ(posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, envp.data()), 0);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
    }
    ~Child() {
        Kill();
        ::close(out_);
    }

    // Reads what the child says until `deadline`, or until it says it has
    // started when `until_ready`; each whole "SAVED" line is one completed save.
    void ReadUntil(std::chrono::steady_clock::time_point deadline, std::map<int32_t, std::string>& saved,
                   bool until_ready = false) {
        while (!(until_ready && ready_)) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return;
            pollfd ready{out_, POLLIN, 0};
            if (::poll(&ready, 1, static_cast<int>(left.count())) <= 0) continue;
            char buffer[4096];
            const ssize_t n = ::read(out_, buffer, sizeof buffer);
            if (n <= 0) return;  // the child ended: its failure shows on stderr
            pending_.append(buffer, static_cast<size_t>(n));
            for (size_t end; (end = pending_.find('\n')) != std::string::npos; pending_.erase(0, end + 1)) {
                const std::string line = pending_.substr(0, end);
                if (line == "READY") ready_ = true;
                if (!line.starts_with("SAVED ")) continue;
                const size_t space = line.find(' ', 6);
                saved[std::stoi(line.substr(6, space - 6))] = line.substr(space + 1);
            }
        }
    }

    void Kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = 0;
    }

private:
    pid_t pid_ = 0;
    int out_ = -1;
    std::string pending_;
    bool ready_ = false;
};

// What the game would find at its next start. Returns how many records had
// to be given their index entry back (kills between a record and its entry).
int ExpectWholeStore(const fs::path& data, const std::map<int32_t, std::string>& saved) {
    EXPECT_TRUE(engine::RemoveLeftoverTemporaryFiles(data));
    std::vector<std::string> log;
    SavedCreatureStore store = fixtures::MakeStore(data, &log);
    store.LoadAllQuickFacts();
    for (const std::string& line : log) {
        // A record whose save had not finished may come back through its record; nothing else is said.
        EXPECT_TRUE(line.ends_with("rebuilt from its record")) << line;
    }
    for (const auto& [id, name] : saved) {
        SCOPED_TRACE(name);
        const animal_quick_facts* facts = store.loaded_quick_facts_.Find(id);
        EXPECT_TRUE(facts && facts->animal_Name == name) << id;
        EXPECT_EQ(store.LoadSavedAnimal(std::to_string(id)).stats.Get("Name"), name);
        EXPECT_EQ(engine::ReadAllText(store.VideoPath(id)).value(), VideoOf(name));
    }
    const std::vector<int32_t> records = ListSavedCreatureIds(store.saved_animals_folder()).value();
    for (int32_t id : records) {
        EXPECT_NE(store.LoadSavedAnimal(std::to_string(id)).save_id, -1) << "record " << id << " is whole";
    }
    for (const fs::path& folder : {store.saved_animals_folder(), store.saved_videos_folder(), data}) {
        const std::vector<std::string> names = engine::ListFiles(folder).value();
        for (const std::string& name : names) {
            EXPECT_EQ(name.find(".tmp-"), std::string::npos) << name;
        }
    }
    return static_cast<int>(log.size());
}

TEST(SavedStoreCrash, KilledMidSaveTheStoreKeepsEverySavedCreature) {
    const char* kills_setting = std::getenv("ZORBEL_CRASH_KILLS");
    const int kills = kills_setting ? std::atoi(kills_setting) : 12;
    engine::testing::TempFolder folder;
    const fs::path data = folder.path() / "data";
    fixtures::MakeStore(data);
    std::mt19937 random(std::random_device{}());
    std::map<int32_t, std::string> saved;
    int unfinished = 0;
    // Until one save at least has completed: a slow build (the sanitizers)
    // may need more kills than the planned ones for that.
    for (int kill = 0; (kill < kills || (saved.empty() && kill < 4 * kills)) && !::testing::Test::HasFailure();
         ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        Child child(data);
        // Every third kill comes during the start-up; the others anywhere up
        // to the third or fourth save after it.
        if (kill % 3 != 0) child.ReadUntil(std::chrono::steady_clock::now() + std::chrono::seconds(60), saved, true);
        const auto moment = std::chrono::microseconds(std::uniform_int_distribution<int>(0, 60'000)(random));
        child.ReadUntil(std::chrono::steady_clock::now() + moment, saved);
        child.Kill();
        unfinished += ExpectWholeStore(data, saved);
    }
    RecordProperty("creatures_saved", static_cast<int>(saved.size()));
    RecordProperty("records_given_their_entry_back", unfinished);
    EXPECT_FALSE(saved.empty()) << "no save completed: the kills came too early to test anything";
}

}  // namespace
}  // namespace zorbel
