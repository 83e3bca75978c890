#include "core/MenuNavigation.h"

namespace zorbel {
namespace {

// Set at start-up, before any World runs; only read afterwards.
MenuLookup& RegisteredLookup() {
    static MenuLookup lookup = nullptr;
    return lookup;
}

}  // namespace

bool RegisterMenu(MenuLookup lookup) {
    if (RegisteredLookup()) return false;
    RegisteredLookup() = lookup;
    return true;
}

MenuNavigation* Menu() {
    const MenuLookup lookup = RegisteredLookup();
    return lookup ? lookup() : nullptr;
}

void GoBackToMenu(float delay) {
    if (MenuNavigation* menu = Menu()) menu->DelayedReturnToMenu(delay);
}

}  // namespace zorbel
