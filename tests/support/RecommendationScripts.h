#pragma once
// The recommendation as two devices play it in the terminal, for the
// end-to-end scripts over loopback and between two network hosts.
#include <string>

namespace zorbel::testing {

// Both devices: the rewards screen, the offer popup (closed once with its
// OKAY, then opened again), and the join list.
inline constexpr const char* kOpenTheExchange = R"script(expect "MAIN MENU"
tap "UNLOCKS"
expect "Recommend to a friend"
tap "Recommend to a friend"
expect "AND YOUR FRIEND"
tap "OKAY"
expect "Recommend to a friend"
tap "Recommend to a friend"
expect "AND YOUR FRIEND"
tap "SEND/RECEIVE RECOMMENDATION"
)script";

// The host, once joined, says it recommends the game to `joiner`; both are paid.
inline std::string HostRecommends(const std::string& joiner) {
    return "expect \"I am recommending Zorbel to " + joiner + "\"\ntap \"I am recommending Zorbel to " + joiner +
           "\"\nexpect \"Both of you have received 1 Unlock Token!\"\ntap \"OKAY\"\n";
}

// The joiner taps the host's row and waits for its choice; both are paid.
inline std::string JoinerIsRecommendedTo(const std::string& host) {
    return "expect \"" + host + " RECOMMENDATION\"\ntap \"" + host + " RECOMMENDATION\"\nexpect \"Waiting for " + host +
           " to make a decision\"\nexpect \"Both of you have received 1 Unlock Token!\"\ntap \"OKAY\"\n";
}

}  // namespace zorbel::testing
