/*
 * Carries the login streak from session to session in the stored preferences and turns it into
 * popups and tokens. IncrementRewardsStreak must run first, because the rewards popup and the
 * payout both derive their token from the count it saves. The welcome-back gift is independent of
 * the streak and rests on the session count and a flag of its own.
 */
#include "core/LoginStreakControl.h"

#include "core/LoginStreak.h"
#include "core/RewardTokens.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/io/KeyValueStore.h"
#include "engine/text/Text.h"
#include "framework/AudioControl.h"
#include "framework/LogError.h"
#include "framework/PopupController.h"
#include "framework/SavePrefs.h"
#include "framework/TranslationControl.h"

namespace zorbel {
namespace {

constexpr const char* kLastLoginKey = "LastLoginDateKey";
constexpr const char* kDaysInARowKey = "days_in_a_row";

}  // namespace

void LoginStreakControl::IncrementRewardsStreak() {
    auto& prefs = engine::Prefs();
    std::optional<std::string> stored;
    // A missing key stays nullopt, so a first start is not logged as an unreadable date.
    if (prefs.HasKey(kLastLoginKey)) stored = prefs.GetString(kLastLoginKey);
    const StreakDay day = AdvanceLoginStreak(stored, prefs.GetInt(kDaysInARowKey, 0), engine::Time::UtcNowDateTime());
    if (!day.problem.empty()) LogError("ERROR: " + day.problem);
    prefs.SetString(kLastLoginKey, day.last_login);
    prefs.SetInt(kDaysInARowKey, day.days_in_a_row);
    // A crash later in this session must not count the day again.
    SavePrefs("the login streak");
}

bool LoginStreakControl::TryShowRewardsStreakPopup() {
    const auto token = StreakTokenFor(engine::Prefs().GetInt(kDaysInARowKey, 0));
    // The flag is only read here; paying is left to TryUnlockRewardsStreakToken, which passes on
    // the same flag.
    if (!token || engine::Prefs().GetInt(token->flag, 0) == 1) return false;
    auto* popups = PopupController::Instance.get();
    if (!popups) return false;
    PlaySfx("reveal3", 1, 0.85f);
    std::string body = TranslatedRewards("You played for NUM_DAYS days in a row! Congrats!");
    // The number goes in after translation, so a translated text has to keep NUM_DAYS as it is.
    engine::ReplaceAll(body, "NUM_DAYS", "<b>" + std::string(token->shown_days) + "</b>");
    body += "\n\n" + TranslatedRewards("You have received 1 Unlock Token!") + " " + PopupController::GetRewardTokenEmoji();
    popups->ShowPopupOkay(TranslatedRewards("UNLOCK TOKEN"), body, PopupController::popup_color::blue, nullptr, "OKAY");
    return true;
}

bool LoginStreakControl::TryShowShuffleStreakPopup() {
    auto& prefs = engine::Prefs();
    // SetupComplete raises n_sessions after this check, so the first session reads 0 and is
    // refused, while the second reads 1 and gets the gift.
    if (prefs.GetInt("got_2_sessions_token", 0) != 0 || prefs.GetInt("n_sessions", 0) <= 0) return false;
    // Flag and tokens are written before the popup is looked up, so the gift is given even when no
    // popup can be shown.
    prefs.SetInt("got_2_sessions_token", 1);
    AddRefreshTokens(2);
    if (auto* audio = AudioControl::Instance.get()) audio->PlaySfxPopup();
    if (auto* popups = PopupController::Instance.get()) {
        const std::string icon = PopupController::GetShuffleTokenEmoji();
        popups->ShowPopupOkay(TranslatedRewards("REFRESH TOKENS"),
                              TranslatedRewards("Welcome back! You have received 2 free Refresh Tokens!") + " " + icon + icon,
                              PopupController::popup_color::blue, nullptr, "OKAY");
    }
    return true;
}

void LoginStreakControl::TryUnlockRewardsStreakToken() {
    // Paid whether or not its popup had the start-up slot.
    if (const auto token = StreakTokenFor(engine::Prefs().GetInt(kDaysInARowKey, 0))) PayUnlockTokenOnce(token->flag);
}

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::LoginStreakControl);
