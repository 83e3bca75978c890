#include "framework/SettingsLabels.h"

#include <vector>

namespace zorbel {
namespace {

// Filled at start-up, before any World runs; only read afterwards.
std::vector<SettingsLabelsRedraw>& Redraws() {
    static std::vector<SettingsLabelsRedraw> redraws;
    return redraws;
}

}  // namespace

bool RegisterSettingsLabelsRedraw(SettingsLabelsRedraw redraw) {
    Redraws().push_back(redraw);
    return true;
}

void RedrawSettingsLabels(settings_labels_t which) {
    for (SettingsLabelsRedraw redraw : Redraws()) redraw(which);
}

}  // namespace zorbel
