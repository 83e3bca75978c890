#pragma once
// One sparkle image stepping through its frame set, a frame every second
// fixed step, optionally taking the next colour of the sparkle palette after
// each pass through the frames. The palette is the arena's search colours,
// which the arena registers from its own file (ZORBEL_SPARKLE_PALETTE below).
#include "engine/graphics/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace zorbel {

class AnimatedSparkle : public engine::Component {
    ENGINE_COMPONENT(AnimatedSparkle, engine::Component)

public:
    enum class animation_type : int32_t { menu_sparkle = 0, stat_special_ability = 1 };

    static constexpr int32_t advance_every_X_frames = 2;

    engine::Ref<engine::Image> img;
    animation_type animation_type_ = animation_type::menu_sparkle;
    // The frame to start on; -1 starts on a random one.
    int32_t override_frame = -1;
    bool randomize_color = false;

    std::vector<std::shared_ptr<const engine::Sprite>> frames;
    int32_t curr_frame = 0;
    int32_t advance = 0;
    int32_t color_id = 0;

    void ResetFrame();

    static void Reflect(engine::TypeBuilder<AnimatedSparkle>& type);

protected:
    void Start() override;
    void FixedUpdate() override;

private:
    void TakePaletteColor();
    // Logged once per sparkle, so an empty set does not flood the log.
    bool reported_ = false;
};

// The colours the sparkles cycle through; empty while there are none.
using SparklePalette = std::span<const engine::Color> (*)();
// Done at start-up by ZORBEL_SPARKLE_PALETTE; one palette, a second is refused (false).
bool RegisterSparklePalette(SparklePalette palette);

}  // namespace zorbel

// In the .cpp of the component that holds the palette, outside any namespace.
#define ZORBEL_SPARKLE_PALETTE(Function)                                                                    \
    namespace {                                                                                             \
    [[maybe_unused]] const bool ENGINE_DETAIL_CONCAT(zorbel_sparkle_palette_, __COUNTER__) =                \
        ::zorbel::RegisterSparklePalette(Function);                                                         \
    }
