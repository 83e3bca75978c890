#pragma once
// The journal of every pair the player has made.
// Start-up binds its Instance; the screens that own it fill it in.
#include "engine/io/Files.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class Sprite;
class Texture2D;
}

namespace zorbel {

class JournalControl : public engine::Component {
    ENGINE_COMPONENT(JournalControl, engine::Component)

public:
    static inline thread_local engine::Ref<JournalControl> Instance;

    void Init();
    // Records a pair made; the journal's files come with its screen.
    void AttemptSaveMiniImage(const std::string& animal_a, const std::string& animal_b, const std::string& result_name,
                              int32_t n_stars, std::shared_ptr<engine::Texture2D> full_tex);
    // The full picture of a pair and its shared stats, asked for by the journal's entry view.
    void GotFullResImage(std::shared_ptr<engine::Sprite> picture, const engine::Bytes& picture_bytes,
                         const std::string& shared_text);
};

}  // namespace zorbel
