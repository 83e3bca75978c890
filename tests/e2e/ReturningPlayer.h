#pragma once
// What several end-to-end scripts start from: a player of an earlier session
// on the roster of the two humans, cat and dog, and the way from the menu's
// CREATE through both picks to the fuse screen.
namespace zorbel::testing {

inline constexpr const char* kReturningPlayerPrefs = R"({"n_sessions": 3, "got_2_sessions_token": 1, "terms_accepted": 1,
    "age_gate": "is_adult",
    "prev_roster": "people.txt", "prev_roster_expiry": "12/31/2099 11:00:00 PM"})";

// Picks cat, then dog, and presses NEXT on each.
inline constexpr const char* kCombineCatAndDog = R"(expect "PICK A DAD"
tap "CAT"
expect "NEXT >"
tap "NEXT >"
expect "PICK A MOM"
tap "DOG"
expect "NEXT >"
tap "NEXT >"
)";

}  // namespace zorbel::testing
