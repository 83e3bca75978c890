/*
 * Picks the next roster, reads its animals and decides who is locked or may be picked. The
 * functions share no state: files, random generator and unlock test are handed in by the caller.
 * The queue file carries the rosters still to come from one TakeNextRoster call to the next.
 */
#include "core/Roster.h"

#include "core/LiveAnimal.h"

#include "engine/io/Files.h"
#include "engine/text/Text.h"

#include <algorithm>

namespace zorbel {

std::vector<std::string> NonBlankLines(const std::vector<std::string>& lines) {
    std::vector<std::string> kept;
    for (const std::string& line : lines) {
        if (!engine::IsEmptyOrWhiteSpace(line)) kept.push_back(line);
    }
    return kept;
}

void ShuffleMe(std::vector<std::string>& list, engine::RandomGenerator& random) {
    // The test sees i before the decrement and the body after it, so four entries give i = 3, 2,
    // 1. An empty or one-entry list never enters the loop.
    for (size_t i = list.size(); i-- > 1;) {
        const auto j = static_cast<size_t>(random.Range(0, static_cast<int>(i) + 1));
        std::swap(list[i], list[j]);
    }
}

namespace {

std::string JoinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

}  // namespace

NextRoster TakeNextRoster(const std::filesystem::path& lineup_file, std::vector<std::string> all_rosters,
                          engine::RandomGenerator& random) {
    NextRoster next;
    std::vector<std::string> queue;
    if (engine::FileExists(lineup_file)) {
        auto lines = engine::ReadAllLines(lineup_file);
        if (lines) {
            queue = NonBlankLines(*lines);
        } else {
            next.errors.push_back(lines.error().message);
        }
    }
    if (queue.empty()) {
        queue = NonBlankLines(all_rosters);
        ShuffleMe(queue, random);
    }
    if (queue.empty()) return next;
    next.roster = queue.front();
    queue.erase(queue.begin());
    // Written whole: a crash mid-write leaves the old queue, never half of one.
    if (engine::Status written = engine::WriteFileAtomic(lineup_file, JoinLines(queue)); !written) {
        next.errors.push_back(written.error().message);
    }
    return next;
}

RosterAnimals ParseRosterAnimals(const std::vector<std::string>& lines) {
    static constexpr std::string_view kInanimate = "(inanimate)";
    RosterAnimals roster;
    for (std::string line : NonBlankLines(lines)) {
        // Erasing one marker can join the text around it into another, so the
        // search steps back by a marker's length less one each time.
        for (size_t at = line.find(kInanimate); at != std::string::npos;
             at = line.find(kInanimate, at >= kInanimate.size() - 1 ? at - (kInanimate.size() - 1) : 0)) {
            // In "(inani(inanimate)mate)" the marker is found at 6. Erasing it leaves
            // "(inanimate)", and as 6 is less than 10 the search resumes at 0 and removes that
            // too.
            line.erase(at, kInanimate.size());
        }
        if (line == "human man" || line == "human woman") roster.man_woman_roster = true;
        roster.animals.push_back(std::move(line));
    }
    return roster;
}

bool AnimalIsLocked(std::string_view animal_name, const std::vector<std::string>& roster_animals,
                    const std::function<bool(std::string_view)>& is_unlocked) {
    // is_unlocked is asked only about special animals that the roster does not name.
    if (std::find(roster_animals.begin(), roster_animals.end(), animal_name) != roster_animals.end()) return false;
    return !(IsSpecialAnimal(animal_name) && is_unlocked(animal_name));
}

bool MayPick(breeder_state_t state, std::string_view animal_name, bool man_woman_roster,
             std::string_view dad_animal_selected) {
    constexpr std::string_view kMan = "human man", kWoman = "human woman";
    switch (state) {
    case breeder_state_t::pick_a_dad:
        return !(man_woman_roster && animal_name == kWoman);
    case breeder_state_t::pick_a_mom:
        if (animal_name == dad_animal_selected) return false;
        // The woman is refused as mom only after the man; after any other dad she may be picked.
        return !(man_woman_roster && (animal_name == kMan || (animal_name == kWoman && dad_animal_selected == kMan)));
    default:
        return true;
    }
}

std::string CountdownTimeText(engine::TimeSpan remaining) {
    const int h = remaining.Hours();
    const int m = remaining.Minutes();
    const int s = remaining.Seconds();
    const auto two = [](int value) { return (value < 10 ? "0" : "") + std::to_string(value); };
    // Once hours show, minutes show even when zero: 1 h 0 min 7 s gives "1:00:07", 65 s gives
    // "1:05", and no time left gives "0".
    if (h != 0) return std::to_string(h) + ":" + two(m) + ":" + two(s);
    if (m != 0) return std::to_string(m) + ":" + two(s);
    return std::to_string(s);
}

}  // namespace zorbel
