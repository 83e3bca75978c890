#pragma once
// The labels that show the player's settings (music, sound effects, language,
// the error log switch) belong to the screen that shows them, which registers
// their redraw from its own file (ZORBEL_REDRAWS_SETTINGS_LABELS below); the
// sound and the language tell it when their settings were read or changed.
#include "engine/scene/Reflection.h"

namespace zorbel {

enum class settings_labels_t {
    sound = 0,  // the music and sound effects switches
    all = 1,    // every label, in a new language
};
using SettingsLabelsRedraw = void (*)(settings_labels_t which);
// Done at start-up by ZORBEL_REDRAWS_SETTINGS_LABELS.
bool RegisterSettingsLabelsRedraw(SettingsLabelsRedraw redraw);
void RedrawSettingsLabels(settings_labels_t which);

}  // namespace zorbel

// In the .cpp of the screen that shows the settings, outside any namespace.
#define ZORBEL_REDRAWS_SETTINGS_LABELS(Function)                                                            \
    namespace {                                                                                             \
    [[maybe_unused]] const bool ENGINE_DETAIL_CONCAT(zorbel_settings_labels_, __COUNTER__) =                \
        ::zorbel::RegisterSettingsLabelsRedraw(Function);                                                   \
    }
