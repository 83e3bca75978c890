// The hub's catalogue and timed roster: loading the animal list, the roster
// that changes every three hours from the queue file, the countdown that
// declares it expired, the refresh actions and the lock rule.
#include "core/BreedControl.h"

#include "content/ContentControl.h"
#include "content/DownloadReceivers.h"
#include "core/AnimalCatalogue.h"
#include "core/MenuNavigation.h"
#include "core/RewardTokens.h"
#include "core/Roster.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/KeyValueStore.h"
#include "engine/text/Text.h"
#include "engine/ui/Text.h"
#include "framework/AssetContract.h"
#include "framework/AudioControl.h"
#include "framework/LogError.h"
#include "framework/PopupController.h"
#include "framework/ResourceControl.h"
#include "framework/ScreenResolutionUtils.h"
#include "framework/TranslationControl.h"

#include <algorithm>

namespace zorbel {
namespace {

// Clearing exists first makes a missing ResourceControl look like a missing file. Callers can thus
// tell a file that is absent from one that is merely empty.
std::vector<std::string> TextAssetLines(const std::string& name, bool& exists) {
    exists = false;
    if (auto* resources = ResourceControl::Instance.get()) return resources->GetTextFileLines(name, exists);
    return {};
}

// Gives the form that a rich text colour tag takes, so pure red becomes #FF0000; alpha is dropped.
std::string HtmlColor(const engine::Color& color) { return "#" + engine::ToHtmlStringRGB(color); }

const engine::Color kHeaderGrey{0.18f, 0.18f, 0.18f, 1};

}  // namespace

// A missing file leaves both lists as they were. Lines the parser rejects are logged, and the
// animals it did understand are still used.
void BreedControl::LoadAllAnimals() {
    bool exists = false;
    const auto lines = TextAssetLines("all_animals.txt", exists);
    if (!exists) return;
    Catalogue catalogue = ParseCatalogue(lines);
    for (const std::string& line : catalogue.rejected_lines) LogError("ERROR: catalogue line not understood: " + line);
    // The copy has to come before the move below; in the other order this list would be filled
    // from a moved-from vector.
    all_live_animals = catalogue.animals;
    all_live_animals_quick_lookup = std::move(catalogue.animals);
}

// Searches the list linearly by exact name. The pointer leads into the vector, so it must not be
// kept across LoadAllAnimals, which replaces the contents. A miss is logged and gives null, which
// callers have to test.
const LiveAnimal* BreedControl::GetLiveAnimalByName(const std::string& name) const {
    const auto found = std::find_if(all_live_animals_quick_lookup.begin(), all_live_animals_quick_lookup.end(),
                                    [&](const LiveAnimal& animal) { return animal.animal_name == name; });
    if (found != all_live_animals_quick_lookup.end()) return &*found;
    engine::Debug::LogError("ERROR COULD NOT FIND ANIMAL (NAME=" + name + ")");
    return nullptr;
}

// An expired roster is replaced through LoadNextRoster, which sets the expiry itself. One still
// running needs its stored expiry read back for the countdown before its animals are loaded again
// by name.
void BreedControl::TryLoadNextRoster() {
    if (PrevRosterIsExpired()) return LoadNextRoster();
    ParseExpiryDateTime();
    LoadSpecificRoster(engine::Prefs().GetString("prev_roster", ""));
}

bool BreedControl::PrevRosterIsExpired() {
    const std::string expiry = engine::Prefs().GetString("prev_roster_expiry", "");
    // Nothing stored, as on a first run, counts as expired, so a roster is chosen right away.
    if (expiry.empty()) return true;
    const auto parsed = engine::ParseGeneral(expiry);
    if (!parsed) {
        LogError("ERROR: cannot read the roster expiry '" + expiry + "'");
        // An unreadable expiry also counts as expired, which lets LoadNextRoster overwrite the bad
        // value with a good one.
        return true;
    }
    return *parsed < engine::Time::UtcNowDateTime();
}

void BreedControl::ParseExpiryDateTime() {
    const std::string expiry = engine::Prefs().GetString("prev_roster_expiry", "");
    if (const auto parsed = engine::ParseGeneral(expiry)) {
        next_roster_at = *parsed;
        return;
    }
    // The fallback gives the countdown a full roster period from now instead of leaving an old
    // time in next_roster_at. The stored text is not changed here.
    next_roster_at = engine::Time::UtcNowDateTime().AddHours(kRosterHours);
    LogError("ERROR: cannot read the roster expiry '" + expiry + "'");
}

// Both the stored expiry and the times it is compared with are in UTC, so a change of time zone on
// the device does not lengthen or shorten a roster.
std::string BreedControl::GetNextExpiryString() const {
    return engine::FormatGeneral(engine::Time::UtcNowDateTime().AddHours(kRosterHours));
}

void BreedControl::ShuffleMe(std::vector<std::string>& list) {
    // The qualification is needed: inside the class the plain name finds this member and hides the
    // free function.
    zorbel::ShuffleMe(list, engine::World::Current().random());
}

// Takes the next roster from the queue file, with the full roster list and the random source to
// draw on. Problems found on the way are logged, and the roster returned is used all the same.
void BreedControl::LoadNextRoster() {
    bool exists = false;
    std::vector<std::string> all_rosters = TextAssetLines("all_rosters.txt", exists);
    const auto lineup = engine::World::Current().dataFolder() / kLineupFile;
    NextRoster next = TakeNextRoster(lineup, std::move(all_rosters), engine::World::Current().random());
    for (const std::string& error : next.errors) LogError("ERROR: lineup.txt: " + error);
    // Name and expiry are stored together, so that after a restart TryLoadNextRoster can bring
    // back the same roster for the rest of its time.
    engine::Prefs().SetString("prev_roster", next.roster);
    engine::Prefs().SetString("prev_roster_expiry", GetNextExpiryString());
    // Reads back the text just stored, so the running countdown and a later restart work from the
    // same moment.
    ParseExpiryDateTime();
    LoadSpecificRoster(next.roster);
}

void BreedControl::LoadSpecificRoster(const std::string& roster_to_play) {
    // The old roster is cleared before the file is looked up, so a missing file leaves an empty
    // roster and not the previous animals.
    roster_animals.clear();
    man_woman_roster = false;
    bool exists = false;
    const auto lines = TextAssetLines("Rosters/" + roster_to_play, exists);
    if (!exists) return;
    RosterAnimals roster = ParseRosterAnimals(lines);
    roster_animals = std::move(roster.animals);
    man_woman_roster = roster.man_woman_roster;
}

// Wakes about three times a second to refresh the visible countdowns and to watch for the expiry.
// It ends once the expiry is announced, so RestartCountdown must be called to watch the next
// roster.
engine::Routine BreedControl::UpdateCountdowns() {
    for (;;) {
        co_await engine::Wait(0.333f);
        if (showing_countdown_subtext) RedrawCountdownSubtext();
        if (MenuNavigation* menu = Menu(); menu && menu->IsMenuOpen()) menu->RedrawCountdownText();
        if (check_for_roster_expire && next_roster_at < engine::Time::UtcNowDateTime()) {
            if (auto* content = ContentControl::Instance.get()) {
                content->needs_to_check_version = true;
                content->needs_to_change_roster = true;
            }
            ShowNewAnimalsPopup();
            // Leaving here keeps the announcement to one; a loop that went on would find the same
            // expiry passed and show the popup again at each tick.
            co_return;
        }
    }
}

void BreedControl::RestartCountdown() {
    // Without this stop an earlier loop would run on beside the new one, and both would announce
    // the expiry.
    StopRoutine(update_countdowns);
    update_countdowns = StartRoutine(UpdateCountdowns());
}

// Only the leading words are translated; the remaining time follows in bold, in the colour the
// caller passes as text.
std::string BreedControl::GetCountdownStr(const std::string& color) const {
    const std::string time = CountdownTimeText(next_roster_at - engine::Time::UtcNowDateTime());
    return Translated("Different animals in") + " <b><color=" + color + ">" + time + "</color></b>";
}

void BreedControl::RedrawCountdownSubtext() {
    const PopupController* popups = PopupController::Instance.get();
    // The question marks remain when the popup controller is missing or the state is neither pick,
    // since the colours come from that controller and depend on the side.
    std::string text = "???";
    if (popups && breeder_state == breeder_state_t::pick_a_dad) text = GetCountdownStr(HtmlColor(popups->col_game_blue));
    if (popups && breeder_state == breeder_state_t::pick_a_mom) text = GetCountdownStr(HtmlColor(popups->col_game_purple));
    SetOverheadSubtext(text, ScreenResolutionUtils::is_tablet() ? engine::Color::white() : kHeaderGrey);
    if (animal_name2) animal_name2->clock = true;
}

void BreedControl::ShowCountdownSubtext() {
    // Set so that UpdateCountdowns keeps the text current; the redraw that follows spares the
    // player the wait for its next tick.
    showing_countdown_subtext = true;
    RedrawCountdownSubtext();
}

void BreedControl::HideCountdownSubtext() {
    // If the flag stayed set, the next tick of UpdateCountdowns would write the countdown back
    // over the emptied subtext.
    showing_countdown_subtext = false;
    SetOverheadSubtext("", kHeaderGrey);
}

// The answer depends on the last clicked animal and the roster loaded now, so it can change with
// either one.
bool BreedControl::CurrAnimalIsLocked() const {
    return AnimalIsLocked(prev_clicked_breeder_animal, roster_animals, IsSpecialUnlocked);
}

void BreedControl::ShowNewAnimalsPopup() {
    if (auto* audio = AudioControl::Instance.get()) audio->PlaySfxPopup();
    if (auto* popups = PopupController::Instance.get()) {
        popups->ShowPopupOkay(Translated("New Animals Available!"), Translated("New animals are now available!"),
                              PopupController::popup_color::blue, nullptr, "OKAY");
    }
}

// Loads no roster itself. It moves the stored expiry an hour into the past, so the next
// TryLoadNextRoster picks a new one, and raises the same two flags as a natural expiry. The
// countdown's next_roster_at stays as it was.
void BreedControl::Shuffle() {
    engine::Prefs().SetString("prev_roster_expiry", engine::FormatGeneral(engine::Time::UtcNowDateTime().AddHours(-1)));
    if (auto* content = ContentControl::Instance.get()) {
        content->needs_to_check_version = true;
        content->needs_to_change_roster = true;
    }
    ShowNewAnimalsPopup();
}

void BreedControl::PressMediaRefresh() {
    auto* content = ContentControl::Instance.get();
    // A version check is already due, so the animals are only announced again and the expiry is
    // left alone.
    if (content && content->needs_to_check_version) return ShowNewAnimalsPopup();
    if (auto* popups = PopupController::Instance.get()) {
        popups->ShowPopupProcessing("Refreshing Animals", PopupController::popup_color::green);
    }
    // The expiry becomes the present moment and is read into next_roster_at. A later tick of
    // UpdateCountdowns then finds it passed and, if check_for_roster_expire is set, raises the
    // flags and shows the popup.
    engine::Prefs().SetString("prev_roster_expiry", engine::FormatGeneral(engine::Time::UtcNowDateTime()));
    ParseExpiryDateTime();
}

const std::vector<LiveAnimal>& CatalogueAnimals() {
    // The function returns a reference, so the empty list has to outlive the call for screens that
    // ask while there is no hub.
    static const std::vector<LiveAnimal> kNone;
    const BreedControl* breed = BreedControl::Instance.get();
    return breed ? breed->all_live_animals_quick_lookup : kNone;
}

// The catalogue, the roster list and every roster it names ship with the game.
ZORBEL_ASSET_CONTRACT(Roster) {
    contract.Asset("Assets/TextFiles/all_animals.txt");
    contract.Asset("Assets/TextFiles/all_rosters.txt");
    bool exists = false;
    // The roster files are taken from the list itself, so a roster added to all_rosters.txt comes
    // under the contract without a change here.
    for (const std::string& roster : TextAssetLines("all_rosters.txt", exists)) {
        // A blank line would otherwise ask for the Rosters folder itself as an asset.
        if (!engine::IsEmptyOrWhiteSpace(roster)) contract.Asset("Assets/TextFiles/Rosters/" + roster);
    }
}

namespace {

// The content queue fetches an animal's base video when the catalogue's version is newer than the cached one.
std::optional<int32_t> CatalogueVersionOf(const std::string& animal_name) {
    const BreedControl* breed = BreedControl::Instance.get();
    const LiveAnimal* animal = breed ? breed->GetLiveAnimalByName(animal_name) : nullptr;
    // An animal outside the catalogue yields no version at all, which stays distinct from any
    // number a catalogue entry may carry.
    if (!animal) return std::nullopt;
    return animal->cache_version;
}

// A base video in, or given up, shows the animal if it is still the pick.
void ShowArrivedBaseVideo(const std::string& animal_name) {
    BreedControl* breed = BreedControl::Instance.get();
    if (breed && breed->prev_clicked_breeder_animal == animal_name) breed->ShowPickedAnimal(animal_name, 0);
}

}  // namespace

}  // namespace zorbel

// Both functions are local to this source, so the download code reaches them through these
// pointers: one answers with a version, the other reacts to an arrival.
ZORBEL_TAKES_DOWNLOADS(base_video_version, &zorbel::CatalogueVersionOf);
ZORBEL_TAKES_DOWNLOADS(base_video_arrived, &zorbel::ShowArrivedBaseVideo);
