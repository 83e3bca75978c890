// The screens' registrations for what the content queue fetched: a part that
// nobody takes drops its downloads without a word, so the game must fill all.
#include "content/DownloadReceivers.h"

#include <gtest/gtest.h>

namespace zorbel {
namespace {

TEST(DownloadReceivers, TheGameTakesEveryPartOnceAndRefusesASecondTaker) {
    const DownloadReceivers& receivers = DownloadReceivers::Registered();
    EXPECT_TRUE(receivers.version_answered);
    EXPECT_TRUE(receivers.gave_up);
    EXPECT_TRUE(receivers.base_video_version);
    EXPECT_TRUE(receivers.base_video_arrived);
    EXPECT_TRUE(receivers.result_files);
    EXPECT_TRUE(receivers.draw_shiny);
    EXPECT_TRUE(receivers.result_received);
    EXPECT_TRUE(receivers.result_abandoned);
    EXPECT_TRUE(receivers.opponent_files);
    EXPECT_TRUE(receivers.opponent_received);
    EXPECT_TRUE(receivers.journal_picture);

    const auto before = receivers.gave_up;
    EXPECT_FALSE(DownloadReceivers::Register(&DownloadReceivers::gave_up, +[] {}));
    EXPECT_EQ(receivers.gave_up, before);
}

}  // namespace
}  // namespace zorbel
