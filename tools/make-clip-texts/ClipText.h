#pragma once
// The crowd prototype plays the battle's move animations from text clips. The
// battle's clips put the attacker at x = -300 and the defender at x = +300 of
// a flat layout; the text clips put the attacker at (0, 0) and the defender
// at (0, 273), with the inner marker nodes' offsets, scale, turn (a
// quaternion), opacity and the projectiles' visibility as they are.
#include <nlohmann/json_fwd.hpp>

#include <string>

namespace zorbel::tools {

// The text of one clip, from the battle's JSON clip. Fails (with `error`) on
// a clip it cannot read.
bool ClipToText(const nlohmann::json& clip, std::string& text, std::string& error);

}  // namespace zorbel::tools
