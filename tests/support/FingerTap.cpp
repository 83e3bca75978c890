/*
 * Picks a button from one reading of the screen and rules out every obstacle before a pointer
 * event goes in. The checks run in order: layer, duplicate, enabled, then what the hit test finds
 * above it. A failure returns its message with the World unstepped and no input left behind.
 */
#include "tests/support/FingerTap.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/ScreenText.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <string>
#include <vector>

namespace engine::testing {

::testing::AssertionResult TapButton(World& world, std::string_view label) {
    const std::vector<ScreenItem> items = ScreenText::Read();
    // Taken over all items, not only the tappable ones, so a higher layer without a button still
    // covers those below.
    int top = 0;
    for (const ScreenItem& item : items) top = std::max(top, item.layer);
    const ScreenItem* found = nullptr;
    bool under_cover = false;
    for (const ScreenItem* item : ScreenText::Tappable(items)) {
        if (item->text != label) continue;
        if (item->layer < top) {
            // A match on a lower layer is no duplicate: the same label on layers 0 and 1 yields
            // the one on layer 1.
            under_cover = true;
        } else if (found) {
            return ::testing::AssertionFailure() << "two buttons \"" << label << "\" on the screen";
        } else {
            found = item;
        }
    }
    const std::string quoted = "\"" + std::string(label) + "\"";
    if (!found) {
        return ::testing::AssertionFailure() << (under_cover ? quoted + " is under a popup" : "no button " + quoted)
                                             << " on the screen:\n" << ScreenText::Format(items);
    }
    if (!found->interactable) return ::testing::AssertionFailure() << quoted << " is disabled";
    if (const GameObject* above = ScreenText::TapTakenBy(*found)) {
        return ::testing::AssertionFailure() << "a tap on " << quoted << " lands on \"" << above->name() << "\" above it";
    }
    Input& input = UiSystem::Of(world).input();
    input.InjectPointerDown(found->center());
    input.InjectPointerUp(found->center());
    // The bound keeps input that never drains from hanging the test.
    for (int frame = 0; frame < 10 && input.HasPendingEvents(); ++frame) world.Step();
    return ::testing::AssertionSuccess();
}

}  // namespace engine::testing
