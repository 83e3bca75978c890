/*
 * Forwards a row's tap, with its index, to the lobby if one exists.
 */
#include "multiplayer/JoinFriendsNib.h"

#include "multiplayer/LobbyControl.h"

namespace zorbel {

ENGINE_REGISTER_COMPONENT(JoinFriendsNib);

void JoinFriendsNib::OnClick() {
    if (LobbyControl* lobby = LobbyControl::Instance.get()) lobby->ClickJoinNib(index);
}

}  // namespace zorbel
