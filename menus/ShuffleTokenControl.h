#pragma once
// Refresh Tokens: the shuffle button beside the pick grid re-rolls the
// roster at once. Re-rolls are free and unlimited (the badge shows "∞"); the
// stored count only records the grants, which never pay twice.
#include "engine/scene/Component.h"

namespace zorbel {

class ShuffleTokenControl : public engine::Component {
    ENGINE_COMPONENT(ShuffleTokenControl, engine::Component)

public:
    static inline thread_local engine::Ref<ShuffleTokenControl> Instance;
    static constexpr const char* button_window = "Breed - Shuffle Button";

    // The first-run grant of two tokens.
    void Init();
    // On the dad and mom picks once a combination was counted: pays a due easy
    // or medium achievements grant silently, then shows the button.
    void CreateShuffleButton();
    void PressShuffleButton();
    // A new roster now, back on the dad pick with nothing chosen.
    void Shuffle();
    void RedrawShuffleButtonCount(bool recolor);

    static void Reflect(engine::TypeBuilder<ShuffleTokenControl>& type);
};

}  // namespace zorbel
