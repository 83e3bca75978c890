#include "core/PickScreenButtons.h"

namespace zorbel {
namespace {

// Set at start-up, before any World runs; only read afterwards.
PickScreenButton& RegisteredButton() {
    static PickScreenButton show = nullptr;
    return show;
}

}  // namespace

bool RegisterPickScreenButton(PickScreenButton show) {
    if (RegisteredButton()) return false;
    RegisteredButton() = show;
    return true;
}

void ShowPickScreenButton() {
    if (const PickScreenButton show = RegisteredButton()) show();
}

}  // namespace zorbel
