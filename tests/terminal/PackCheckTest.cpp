// The end of a script run: each name the pack lacks is told, unless the game
// does that clip's work without it.
#include "app/zorbel/PackCheck.h"

#include <gtest/gtest.h>

#include <sstream>

namespace zorbel::terminal {
namespace {

using engine::MissingKind;
using engine::MissingName;

TEST(PackCheck, EveryMissingNameFailsTheRunSaveTheClipsTheGameCanDoWithout) {
    std::ostringstream err;
    EXPECT_FALSE(CheckPack({MissingName{MissingKind::clip, "Animal Graphics - Hide White Splash", "Animal Graphics"},
                            MissingName{MissingKind::window, "Assets/WindowTemplates/Popup - Gone.template", ""},
                            MissingName{MissingKind::clip, "Show Infobar", "Infobar"}},
                           err));
    EXPECT_EQ(err.str(),
              "zorbel: the pack has no clip \"Animal Graphics - Hide White Splash\" on \"Animal Graphics\"\n"
              "zorbel: the pack has no window \"Assets/WindowTemplates/Popup - Gone.template\"\n");

    std::ostringstream quiet;
    EXPECT_TRUE(CheckPack({MissingName{MissingKind::clip, "Show Infobar", "Infobar"}}, quiet));
    EXPECT_TRUE(CheckPack({}, quiet));
    EXPECT_EQ(quiet.str(), "");
    // Allowed as a clip only: a sound of that name must ship.
    EXPECT_FALSE(MayBeMissing(MissingName{MissingKind::sound, "Show Infobar", ""}));
}

}  // namespace
}  // namespace zorbel::terminal
