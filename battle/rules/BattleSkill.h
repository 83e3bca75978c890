#pragma once
// The six battle skills, in the order of the stats text's skill keys
// (`BattleShared::skill`). Its own header: the tag table names the skill
// each stat tag moves.

namespace zorbel {

enum class battle_skill { vitality, attack, defense, accuracy, dodge, luck };

}  // namespace zorbel
