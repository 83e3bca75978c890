#pragma once
// A finger's tap on a button found by its label, as the terminal's "tap"
// gives it: the button as the screen reader reads it, on the layer a finger
// reaches, enabled, with nothing drawn over its middle that would take the
// tap; then the press and the release at its middle, stepped until both have
// landed. Screen tests close or advance their screens through it at least
// once, so that a window whose texts cover its button fails there.
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <string_view>

namespace engine::testing {

::testing::AssertionResult TapButton(World& world, std::string_view label);

}  // namespace engine::testing
