// The search for a generated opponent: for each of its three creatures
// either a random pair downloaded from the content host, checked (its
// picture against its seeds, its stats against what a battle needs) and kept
// in the opponent cache, or a creature from that cache; its name, its levels
// shaped after the player's, and who moves first. The search always ends: a
// slot whose download fails its checks asks for another pair a few times,
// then takes a cached creature, and only then gives up with a message.
#include "multiplayer/ArenaControl.h"

#include "battle/rules/BattleHandOver.h"
#include "content/ContentControl.h"
#include "content/DownloadReceivers.h"
#include "core/BreedControl.h"
#include "core/CreatureRecord.h"
#include "core/MenuNavigation.h"
#include "core/VersionCheckControl.h"
#include "engine/core/Log.h"
#include "engine/io/KeyValueStore.h"
#include "engine/scene/GameObject.h"
#include "engine/text/Numbers.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/AnimatedSparkle.h"
#include "framework/DebugCanvasLines.h"
#include "framework/GradientController.h"
#include "framework/LogError.h"
#include "framework/PopupController.h"
#include "framework/ResourceControl.h"
#include "framework/TranslationControl.h"
#include "framework/WindowControl.h"

namespace zorbel {
namespace {


// Without a ContentControl the path comes back empty. Each cache function below tests for that, so
// the cache then simply behaves as if it held nothing: counting gives 0, loading gives no
// creature, and saving returns without writing.
std::filesystem::path CacheFolder() {
    const ContentControl* content = ContentControl::Instance.get();
    return content ? content->new_data_saver_folder : std::filesystem::path();
}

// Used for log lines only, and numbered from 0 like the slots themselves, so the first opponent
// reads "Enemy0" in the log.
std::string SlotName(int32_t slot) { return "Enemy" + std::to_string(slot); }

}  // namespace

// ---- The search ---------------------------------------------------------------

void ArenaControl::DelayedStartSearch(float delay_until_start_search) {
    // At most one delayed start is pending: a second call stops the first routine and its wait
    // begins again, so two presses in a row do not lead to two searches.
    StopRoutine(search_routine_);
    search_routine_ = StartRoutine(DelayedStartSearchRoutine(delay_until_start_search));
}

engine::Routine ArenaControl::DelayedStartSearchRoutine(float delay) {
    co_await engine::Wait(delay);
    DestroyRemainingBattleElements();
    HideFighterSelectEntirely();
    ContentControl* content = ContentControl::Instance.get();
    VersionCheckControl* versions = VersionCheckControl::Instance.get();
    if (content && versions && content->needs_to_check_version) {
        // The answer to the version check may come after the arena is gone, so each callback looks
        // the arena up again through Instance instead of capturing this. The first callback goes
        // on to the normal search, the second falls back to opponents already in the cache.
        versions->CheckVersion([] { if (ArenaControl* arena = Instance.get()) arena->EnterSearchScreenNormally(); },
                          [] { if (ArenaControl* arena = Instance.get()) arena->TryEnterOfflineBattle(); });
    } else {
        EnterSearchScreenNormally();
    }
}

void ArenaControl::EnterSearchScreenNormally() {
    // The flag has to be up before the slots are requested, because GotAllEnemyData and
    // TryEndSearch both return at once while it is down, and a file delivered early would then be
    // dropped.
    searching_ = true;
    RequestAllEnemies();
    CreateSearchWindows();
}

void ArenaControl::CreateSearchWindows() {
    WindowControl* windows = WindowControl::Instance.get();
    if (windows == nullptr) return;
    windows->CreateWindow(kSearchWindow, WindowControl::window_positioning::right_before_popup);
    if (DebugCanvasLines* lines = DebugCanvasLines::Instance.get()) {
        lines->OverwriteTopPositionAndMiddleHeight(100, -1);
        lines->ReArrange("ReArrangeArenaSearching");
    }
    if (engine::GameObject* window = windows->GetWindow(kSearchWindow).get()) {
        if (engine::GameObject* text = window->Find("Window/Text")) {
            if (auto* label = text->GetComponent<engine::Text>()) label->SetText(TranslatedArena("Preparing Match"));
        }
        StartSparkles(*window, {"Window/Circles/Circle_L", "Window/Circles/Circle_M", "Window/Circles/Circle_R"});
    }
    // A search lasts at least the drawn time, between 2 and 3.5 seconds, even if the cache fills
    // all three slots at once. With a draw of 2.4 seconds and the last file after 6, the timer's
    // TryEndSearch finds an open slot and returns; the call made for that last file ends the
    // search.
    StartRoutine(WaitForMatch(draws->Uniform(2, 3.5f)));
}

void ArenaControl::StartSparkles(engine::GameObject& window, const std::array<const char*, 3>& paths) {
    // Staggered start frames, so that the three never flash together.
    constexpr std::array<int32_t, 3> kFrames = {4, 2, 0};
    // Paths and start frames are matched by index: the left circle starts at frame 4, the middle
    // one at 2, the right one at 0. A circle that is missing from the window is skipped and the
    // others still start.
    for (size_t i = 0; i < paths.size(); ++i) {
        engine::GameObject* circle = window.Find(paths[i]);
        if (circle == nullptr) continue;
        if (auto* sparkle = circle->GetComponent<AnimatedSparkle>()) sparkle->override_frame = kFrames[i];
        // front() on an empty list is undefined behaviour, so without any configured colour the
        // image keeps the one it has.
        if (auto* image = circle->GetComponent<engine::Image>(); image && !search_sparkle_cols.empty()) {
            image->color = search_sparkle_cols.front();
        }
    }
}

engine::Routine ArenaControl::WaitForMatch(float find_match_time) {
    co_await engine::Wait(find_match_time);
    min_search_time_elapsed = true;
    TryEndSearch();
}

// Called whenever one of the conditions may have become true: the shortest time has passed, or a
// slot was filled. Whichever comes last gets through, and the earlier calls return without effect,
// so an extra call does no harm.
void ArenaControl::TryEndSearch() {
    if (!searching_ || !min_search_time_elapsed) return;
    for (const enemy_slot& slot : received_enemy) {
        if (!slot.got_all_data) return;
    }
    // Lowered before the battle begins, so that a late file or a second call finds the search
    // closed and cannot begin the same battle twice.
    searching_ = false;
    if (!BeginBotBattle("")) {
        // The refusal's popup says why; the arena screen follows.
        if (WindowControl* windows = WindowControl::Instance.get()) windows->DestroyWindow(kSearchWindow);
        ResetVariablesPart1(false);
        DelayedReturnToArenaScreen(0.8f);
    }
}

void ArenaControl::AbandonSearch() {
    // Lowered before the downloads are cancelled: a file that is still handed over afterwards
    // stops at the searching_ test in GotAllEnemyData and cannot start a retry.
    searching_ = false;
    if (ContentControl* content = ContentControl::Instance.get()) content->CancelEnemyDownloads();
    if (WindowControl* windows = WindowControl::Instance.get()) windows->DestroyWindow(kSearchWindow);
    if (PopupController* popups = PopupController::Instance.get()) {
        popups->ShowPopupOkay(TranslatedArena("QUICK MATCH"),
                              TranslatedArena("No opponent could be found right now. Please try again!"),
                              PopupController::popup_color::lt_grey, nullptr, "OKAY");
    }
    ResetVariablesPart1(false);
    DelayedReturnToArenaScreen(0.8f);
}

// ---- The three slots ----------------------------------------------------------

void ArenaControl::RequestAllEnemies() {
    engine::Debug::Log("RequestAllEnemies()");
    // Measured before the deletion, since the same answer serves twice. A full cache gives up one
    // random file, which frees a name for SaveDataSaver to use for a new download, and CachedSlots
    // is still told that the cache was full when it picks the slots to load from it.
    const bool cache_full = NumDataSavers() >= max_data_savers;
    if (cache_full) DeleteRandomDataSaver();
    const std::array<bool, 3> cached = CachedSlots(cache_full, *draws);
    for (int32_t slot = 0; slot < 3; ++slot) ProcessEnemy(slot, cached[slot]);
}

void ArenaControl::ProcessEnemy(int32_t slot, bool load_data_saver) {
    const ContentControl* content = ContentControl::Instance.get();
    // A slot that is filled, or whose files are still on their way, is left alone, so repeating
    // the request neither replaces a finished creature nor starts a second download for the same
    // slot.
    if (received_enemy[slot].got_all_data || (content && content->EnemySlotAwaiting(slot))) return;
    if (load_data_saver) {
        engine::Debug::Log("Attempting to load " + SlotName(slot) + " from DataSaver");
        // When the cache yields nothing usable, control falls through to the download below, so a
        // slot marked as cached can still be filled.
        if (FillSlotFromCache(slot)) return;
    }
    DownloadEnemySlot(slot);
}

void ArenaControl::DownloadEnemySlot(int32_t slot) {
    engine::Debug::Log("Downloading " + SlotName(slot));
    ContentControl* content = ContentControl::Instance.get();
    const std::optional<animal_pair> pair = GetRandomAnimalPair();
    // With no pair to draw or no ContentControl, another attempt would end the same way. The slot
    // therefore goes straight to the cache without using up its remaining downloads, and the
    // search is abandoned if that fails too.
    if (!pair || content == nullptr) {
        LogError("ERROR: no pair of animals can be drawn for " + SlotName(slot));
        if (FillSlotFromCache(slot)) TryEndSearch();
        else AbandonSearch();
        return;
    }
    // Counted when the request is made, not when it succeeds, because RetryEnemySlot compares this
    // number with max_opponent_downloads to decide when to stop asking.
    ++received_enemy[slot].downloads;
    content->DownloadEnemy(slot, pair->animal_a, pair->animal_b);
}

std::optional<ArenaControl::animal_pair> ArenaControl::GetRandomAnimalPair() {
    const BreedControl* breed = BreedControl::Instance.get();
    ResourceControl* resources = ResourceControl::Instance.get();
    if (breed == nullptr || resources == nullptr) return std::nullopt;
    std::vector<std::string> catalogue;
    for (const LiveAnimal& animal : breed->all_live_animals_quick_lookup) catalogue.push_back(animal.animal_name);
    // DrawAnimalPair makes the choice; this method only supplies the animal names and a way to
    // read each animal's "Crosses" file. The reader returns no value for a missing file, which
    // keeps that case apart from a file that exists but has no lines.
    return DrawAnimalPair(
        std::move(catalogue),
        [resources](const std::string& animal) -> std::optional<std::vector<std::string>> {
            bool exists = false;
            std::vector<std::string> lines = resources->GetTextFileLines("Crosses/" + animal + ".txt", exists);
            if (!exists) return std::nullopt;
            return lines;
        },
        *draws);
}

void ArenaControl::GotAllEnemyData(int32_t slot) {
    // The files of a search given up, or of a slot already filled, change nothing.
    enemy_slot& received = received_enemy.at(slot);
    // This also covers a slot filled from the cache in the meantime: the creature already chosen
    // stays, and the late download is neither checked nor saved.
    if (!searching_ || received.got_all_data) return;
    const std::string check = ContentControl::GetMiddleTwoBytesAsHexString(&received.sprite_bytes);
    std::string problem;
    // The checks form a chain and the first failure names the problem. The presence of "seeds" is
    // tested first because ExtractSeeds reads the stats next, and the battle check comes last,
    // once the picture is known to match and to have decoded.
    if (!received.stats.Contains("seeds")) {
        problem = "its stats have no seeds";
    } else if (const std::string expected = ContentControl::ExtractSeeds(received.stats, 1); check != expected) {
        // The setting affects only this extra log line. A mismatch rejects the creature whether or
        // not the line is written.
        if (ContentControl::show_seed) {
            engine::Debug::Log("DANGER! middle_bytes != seed (" + check + " != " + expected + ") for enemy" +
                               std::to_string(slot) + " mini_image");
        }
        problem = "its picture does not match its seed";
    } else if (received.sprite_ == nullptr) {
        problem = "its picture does not decode";
    } else if (engine::Status fit = CheckCreatureForBattle(received.stats, 1); !fit) {
        problem = "it cannot fight: " + fit.error().message;
    }
    if (!problem.empty()) {
        LogError("ERROR: the downloaded " + SlotName(slot) + " (" + received.stats.Get("animal_a") + " x " +
                 received.stats.Get("animal_b") + ") is not used: " + problem);
        // The retry runs inside the handover of the rejected files, so a new download for this
        // slot may already be requested when this method returns.
        RetryEnemySlot(slot);
        return;
    }
    // The creature is stored before got_all_data is raised, since TryEndSearch takes that flag
    // alone as proof that the slot can fight.
    EnemyData(slot) = AnimalImageStatsPair(received.sprite_, received.stats, received.sprite_bytes, -1);
    received.got_all_data = true;
    // Only a download that passed all the checks gets here. A failed save is just logged, and the
    // slot still counts as filled for this match.
    SaveDataSaver(EnemyData(slot));
    TryEndSearch();
}

void ArenaControl::RetryEnemySlot(int32_t slot) {
    // With a limit of 3 and a count starting at 0, the first request makes it 1. Two failures
    // bring it to 2 and then 3; after the third failure 3 < 3 is false and the cache is tried
    // instead.
    if (received_enemy[slot].downloads < max_opponent_downloads) return DownloadEnemySlot(slot);
    if (FillSlotFromCache(slot)) return TryEndSearch();
    AbandonSearch();
}

bool ArenaControl::FillSlotFromCache(int32_t slot) {
    // A cached file that cannot be used is deleted by the load, so each try has one file fewer.
    for (int32_t tries = 0; tries < max_data_savers && NumDataSavers() > 0; ++tries) {
        // Only the slot is filled here; the search is not ended. Callers that complete a running
        // search call TryEndSearch themselves, while the offline path begins its battle directly.
        if (std::optional<AnimalImageStatsPair> creature = TryLoadRandomDataSaver()) {
            EnemyData(slot) = std::move(*creature);
            received_enemy[slot].got_all_data = true;
            return true;
        }
    }
    return false;
}

// ---- The opponent cache --------------------------------------------------------

int32_t ArenaControl::NumDataSavers() {
    // Every listed file counts, whatever its name. A missing folder or a failed listing gives 0,
    // so callers see an empty cache: nothing is deleted and no load is tried.
    const std::filesystem::path folder = CacheFolder();
    if (folder.empty() || !engine::DirectoryExists(folder)) return 0;
    auto files = engine::ListFiles(folder);
    if (!files) {
        LogError(files.error().message);
        return 0;
    }
    return static_cast<int32_t>(files->size());
}

void ArenaControl::DeleteRandomDataSaver() {
    const std::filesystem::path folder = CacheFolder();
    if (folder.empty() || !engine::DirectoryExists(folder)) return;
    auto files = engine::ListFiles(folder);
    if (!files) return LogError(files.error().message);
    if (files->empty()) return;
    // The draw is an index from 0 up to one below the file count, which is why an empty list has
    // to return before this line.
    const std::string& victim = (*files)[draws->Below(static_cast<int32_t>(files->size()))];
    if (engine::Status deleted = engine::DeleteFile(folder / victim); !deleted) return LogError(deleted.error().message);
    engine::Debug::Log("Deleted Random Data Saver");
}

std::optional<AnimalImageStatsPair> ArenaControl::TryLoadRandomDataSaver() {
    const std::filesystem::path folder = CacheFolder();
    if (folder.empty() || !engine::DirectoryExists(folder)) return std::nullopt;
    auto files = engine::ListFiles(folder);
    if (!files) {
        LogError(files.error().message);
        return std::nullopt;
    }
    if (files->empty()) return std::nullopt;
    const std::filesystem::path file = folder / (*files)[draws->Below(static_cast<int32_t>(files->size()))];
    std::string problem;
    auto bytes = engine::ReadAllBytes(file);
    if (!bytes) {
        LogError(bytes.error().message);
        return std::nullopt;
    }
    auto creature = BytesToCreatureSynchronous(*bytes, -1);
    if (!creature) problem = creature.error().message;
    else if (engine::Status fit = CheckCreatureForBattle(creature->stats, 1); !fit) problem = fit.error().message;
    if (problem.empty()) return std::move(*creature);
    // A cached creature that cannot fight never will: it leaves the cache.
    LogError("ERROR: the cached opponent " + file.filename().string() + " is deleted: " + problem);
    (void)engine::DeleteFile(file);
    return std::nullopt;
}

void ArenaControl::SaveDataSaver(const AnimalImageStatsPair& creature) {
    const std::filesystem::path folder = CacheFolder();
    if (folder.empty()) return;
    auto record = CreatureToBytes(creature.mini_image_bytes, creature.stats);
    if (!record) return LogError(record.error().message);
    // The first free name is used, so gaps left by deletions are filled again: with creature_0 and
    // creature_2 present, the new file becomes creature_1. If every name is taken, the creature is
    // not kept, and no existing file is overwritten.
    for (int32_t i = 0; i < max_data_savers; ++i) {
        const std::filesystem::path file = folder / ("creature_" + std::to_string(i) + ".bytes");
        if (engine::FileExists(file)) continue;
        if (engine::Status written = engine::WriteFileAtomic(file, *record); !written) LogError(written.error().message);
        // One attempt only: a write that fails is logged, and no further name is tried.
        return;
    }
}

// ---- Name, levels, first move --------------------------------------------------

std::string ArenaControl::GetRandUsername() {
    const std::string file = DrawUsernameFile(engine::PlayerPrefs::GetString("lang"), *draws);
    ResourceControl* resources = ResourceControl::Instance.get();
    if (resources == nullptr) return "???";
    bool exists = false;
    const std::vector<std::string> lines = resources->GetTextFileLines("Languages/" + file + ".txt", exists);
    return exists ? DrawUsername(lines, *draws) : "???";
}

void ArenaControl::CalcEnemyLevels() {
    std::array<int32_t, 3> levels{};
    for (int32_t slot = 0; slot < 3; ++slot) {
        // A level that is not a number counts as 1, so fighters with 7, an unreadable value and 12
        // are passed on as 7, 1 and 12.
        levels[slot] = engine::ParseInt32(AllyData(slot).stats.Get("level")).value_or(1);
    }
    // The zorbel:: prefix is needed: inside the class the plain name would find this member
    // function and hide the free one that does the calculation.
    const EnemyLevels shaped = zorbel::CalcEnemyLevels(engine::PlayerPrefs::GetInt("player_level", 1), levels, *draws);
    enemy_player_level = shaped.enemy_player_level;
    enemy_levels = shaped.levels;
}

bool ArenaControl::CalcYouGoFirst() {
    // The count is read before it is raised, so the very first battle is judged with 0 while 1 is
    // stored. Each call counts as a battle, so it must be made once per match.
    const int32_t total_battles = engine::PlayerPrefs::GetInt("total_battles", 0);
    engine::PlayerPrefs::SetInt("total_battles", total_battles + 1);
    return zorbel::CalcYouGoFirst(total_battles, *draws);
}

// ---- Without the content host --------------------------------------------------

void ArenaControl::TryEnterOfflineBattle() {
    // Only three creatures from the cache make an offline match; nothing is downloaded.
    bool filled = true;
    // The loop stops at the first slot that cannot be filled, since two creatures are no use
    // without the third. Slots that already hold a creature keep it.
    for (int32_t slot = 0; slot < 3 && filled; ++slot) {
        filled = received_enemy[slot].got_all_data || FillSlotFromCache(slot);
    }
    if (filled && BeginBotBattle("Bot")) return;
    if (!filled) {
        if (PopupController* popups = PopupController::Instance.get()) {
            popups->ShowPopupOkay(TranslatedArena("QUICK MATCH"),
                                  TranslatedArena("Could not connect right now, and there are not enough opponents "
                                                  "on this device to play offline. Please try again later!"),
                                  PopupController::popup_color::lt_grey, nullptr, "OKAY");
        }
    }
    // Reached both when creatures are missing and when BeginBotBattle refuses. Only the first case
    // shows a popup here.
    ResetVariablesPart1(false);
    if (GradientController* gradients = GradientController::Instance.get()) gradients->SetTargetGradientMenu();
    GoBackToMenu(0);
}

namespace {

// The content queue fills a slot as its files come in, then hands it over for its checks.
std::optional<CreatureFiles> OpponentSlotFiles(int32_t slot) {
    ArenaControl* arena = ArenaControl::Instance.get();
    // No arena means no slot to hand out, so the result is empty. A slot number out of range is
    // not covered by this: at() throws for it.
    if (!arena) return std::nullopt;
    ArenaControl::enemy_slot& received = arena->received_enemy.at(slot);
    return CreatureFiles{received.sprite_, received.sprite_bytes, received.stats, received.translation_text_raw};
}

void OpponentSlotReceived(int32_t slot) {
    if (ArenaControl* arena = ArenaControl::Instance.get()) arena->GotAllEnemyData(slot);
}

}  // namespace

}  // namespace zorbel

// Both functions sit in an unnamed namespace and nothing else here calls them, so these two
// registrations are what connects them to the download code.
ZORBEL_TAKES_DOWNLOADS(opponent_files, &zorbel::OpponentSlotFiles);
ZORBEL_TAKES_DOWNLOADS(opponent_received, &zorbel::OpponentSlotReceived);
