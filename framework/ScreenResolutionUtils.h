#pragma once
// Phone or tablet layout, and the side column of the tablet layout. The game
// is laid out for a phone held upright; a screen wider than tall takes the
// tablet layout, whose side column positions and scales are authored for the
// aspect ratios 4:3, 16:9 and 21:9 and interpolated (and extrapolated) in
// between. A per-frame watch re-lays the screens when the screen size changes:
// it runs the re-arranging routines, then tells the screens that registered
// for it (ZORBEL_FOLLOWS_SCREEN_SIZE below) what else the new size changes.
#include "engine/scene/Component.h"

#include <array>
#include <cstdint>
#include <span>

namespace zorbel {

class ScreenResolutionUtils : public engine::Component {
    ENGINE_COMPONENT(ScreenResolutionUtils, engine::Component)

public:
    static inline thread_local engine::Ref<ScreenResolutionUtils> Instance;

    static constexpr std::array<float, 3> Ratios{4.0f / 3.0f, 16.0f / 9.0f, 21.0f / 9.0f};

    bool initialized = false;
    int32_t lastWidth = 0;
    int32_t lastHeight = 0;
    bool is_tablet_prev = false;

    // The screen is wider than tall (a square one is not a tablet).
    static bool is_tablet();
    static bool IsTablet(int32_t width, int32_t height) { return width > height; }

    void Init();

    static float GetValueByAspectRatio(float value4x3, float value16x9, float value21x9);
    static float ComputeUnclamped(float aspect, std::span<const float> ratios, std::span<const float> values);
    static float InterpolateUnclamped(float x, float x0, float x1, float y0, float y1);

    static float GetVideoPlayerX() { return GetValueByAspectRatio(458, 515, 626); }
    static float GetButtonsX() { return GetValueByAspectRatio(-998, -1314, -1601); }
    static float GetButtonsScale() { return GetValueByAspectRatio(1, 1.3f, 1.4f); }
    static float GetMenuCountdownY() { return GetValueByAspectRatio(-1148, -1121, -1121); }
    static float GetMenuCentralButtonsY() { return GetValueByAspectRatio(-780, -612, -612); }
    static float GetBreedButtonsY() { return GetValueByAspectRatio(-709, -599, -552); }
    static float GetSortAndSearchY() { return GetValueByAspectRatio(-333, -123, -40); }
    static float GetInfoBarY() { return GetValueByAspectRatio(-735, -634, -612); }
    static float GetStarsY() { return GetValueByAspectRatio(-338, -121, -71); }
    static float GetShuffleButtonsY() { return GetValueByAspectRatio(-332, -105, -7); }

protected:
    void Update() override;
    // Re-lays the screens for the current screen size.
    virtual void HandleResolutionChanged(int32_t width, int32_t height);
};

// A new screen size, as a screen that follows it is told.
struct ScreenSizeChange {
    int32_t width = 0;
    int32_t height = 0;
    bool tablet = false;
    bool flipped = false;  // the layout kind (phone or tablet) changed with it
};
using SizeFollower = void (*)(const ScreenSizeChange& change);
// Done at start-up by ZORBEL_FOLLOWS_SCREEN_SIZE; followers run after the routines have placed everything.
bool RegisterSizeFollower(SizeFollower follow);

}  // namespace zorbel

// In the .cpp of the screen that follows the screen size, outside any namespace.
#define ZORBEL_FOLLOWS_SCREEN_SIZE(Function)                                                                \
    namespace {                                                                                            \
    [[maybe_unused]] const bool ENGINE_DETAIL_CONCAT(zorbel_size_follower_, __COUNTER__) =                 \
        ::zorbel::RegisterSizeFollower(Function);                                                          \
    }
