#include "framework/BackToMenu.h"

namespace zorbel {
namespace {

// Set at start-up, before any World runs; only read afterwards.
MenuReturn& RegisteredReturn() {
    static MenuReturn back = nullptr;
    return back;
}

}  // namespace

bool RegisterMenuReturn(MenuReturn back) {
    if (RegisteredReturn()) return false;
    RegisteredReturn() = back;
    return true;
}

void GoBackToMenu(float delay) {
    if (const MenuReturn back = RegisteredReturn()) back(delay);
}

}  // namespace zorbel
