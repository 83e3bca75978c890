#pragma once
// The timed roster's rules as plain functions, so that the combining screen's
// roster topic (BreedControl_Roster.cpp) stays a thin layer over the scene and
// the store: the queue file of rosters still to come, a roster's animal list,
// the lock rule, the pick rule and the countdown text (a pair's cross order is
// the content's: content/CrossOrder.h).
#include "core/BreederState.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/text/DateTime.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zorbel {

inline constexpr double kRosterHours = 3;
inline constexpr std::string_view kLineupFile = "lineup.txt";

std::vector<std::string> NonBlankLines(const std::vector<std::string>& lines);

// A uniform Fisher-Yates shuffle: from the last position down to 1, swap with
// a position drawn from 0 to i.
void ShuffleMe(std::vector<std::string>& list, engine::RandomGenerator& random);

struct NextRoster {
    std::string roster;               // empty only when both the queue and the list are empty
    std::vector<std::string> errors;  // read and write failures of the queue file, for the error log
};
// Takes the first roster of the queue file and writes the rest back whole.
// An empty (or unreadable) queue is refilled from `all_rosters`, shuffled:
// the first of the shuffled list is taken and the rest written, so every
// roster comes once per cycle.
NextRoster TakeNextRoster(const std::filesystem::path& lineup_file, std::vector<std::string> all_rosters,
                          engine::RandomGenerator& random);

struct RosterAnimals {
    std::vector<std::string> animals;  // file order, "(inanimate)" removed
    bool man_woman_roster = false;     // holds "human man" or "human woman"
};
RosterAnimals ParseRosterAnimals(const std::vector<std::string>& lines);

// An animal can be combined when the roster names it, or when it is a special
// animal the player has unlocked.
bool AnimalIsLocked(std::string_view animal_name, const std::vector<std::string>& roster_animals,
                    const std::function<bool(std::string_view special_animal)>& is_unlocked);

// Who may be taken on the pick `state` (the dad pick or the mom pick; any other
// state refuses no one). The dad is anyone but, on a man and woman roster, the
// woman; the mom is anyone but the dad himself and, on such a roster, the man,
// or the woman after the man: the two humans are never combined. The grid
// leaves out (or hides) whom this refuses, and NEXT refuses them again.
bool MayPick(breeder_state_t state, std::string_view animal_name, bool man_woman_roster,
             std::string_view dad_animal_selected);

// "h:mm:ss", "m:ss" or "s" of the time left; whole days are not shown.
std::string CountdownTimeText(engine::TimeSpan remaining);

}  // namespace zorbel
