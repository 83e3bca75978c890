#pragma once
// The end of a script run: every name the game looked up and the shipped pack
// lacks (engine/assets/MissingNames) fails the run, unless the game lets that
// name be missing and does its work without it (the short list in PackCheck.cpp).
#include "engine/assets/MissingNames.h"

#include <ostream>
#include <set>

namespace zorbel::terminal {

// True when `name` may be missing from the pack.
bool MayBeMissing(const engine::MissingName& name);

// Writes one "zorbel: the pack has no ..." line for each name that may not be
// missing; false when there was any.
bool CheckPack(const std::set<engine::MissingName>& missing, std::ostream& err);

}  // namespace zorbel::terminal
