#pragma once
// One row of the join list: its button asks the lobby to join the device it shows.
#include "engine/scene/Component.h"

#include <cstdint>

namespace zorbel {

class JoinFriendsNib final : public engine::Component {
    ENGINE_COMPONENT(JoinFriendsNib, engine::Component)
public:
    // The row's place in LobbyControl::joinable_players.
    int32_t index = -1;

    void OnClick();

    static void Reflect(engine::TypeBuilder<JoinFriendsNib>& type) {
        type.Field("index", &JoinFriendsNib::index).Method("OnClick", &JoinFriendsNib::OnClick);
    }
};

}  // namespace zorbel
