// The daily login streak and the start-up token popups. Until the rewards
// screens exist these answer "nothing to show", so start-up goes on to the
// update reminder.
#include "core/MainController.h"

namespace zorbel {

void MainController::IncrementRewardsStreak() {}

bool MainController::TryShowRewardsStreakPopup() { return false; }

bool MainController::TryShowShuffleStreakPopup() { return false; }

void MainController::TryUnlockRewardsStreakToken() {}

}  // namespace zorbel
