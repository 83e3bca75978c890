/*
 * Keeps the layout in step with the screen size. Init lays everything out once and lets Update
 * start comparing sizes; a changed size runs the named routines first and the registered followers
 * after them. Separately, the static getters turn the current aspect ratio into positions and
 * scales by piecewise linear interpolation.
 */
#include "framework/ScreenResolutionUtils.h"

#include "engine/core/Log.h"
#include "engine/text/Numbers.h"
#include "engine/ui/Screen.h"
#include "framework/DebugCanvasLines.h"

#include <string>
#include <string_view>
#include <vector>

namespace zorbel {
namespace {

// Without a DebugCanvasLines instance the routines are skipped, yet the followers are still told.
void Run(std::initializer_list<std::string_view> routines) {
    if (auto* lines = DebugCanvasLines::Instance.get()) lines->RunReArrangers(routines);
}

// Filled at start-up, before any World runs; only read afterwards.
std::vector<SizeFollower>& SizeFollowers() {
    // Created on first use, so it exists whichever source file's start-up registration runs first.
    static std::vector<SizeFollower> followers;
    return followers;
}

}  // namespace

bool RegisterSizeFollower(SizeFollower follow) {
    SizeFollowers().push_back(follow);
    return true;
}

bool ScreenResolutionUtils::is_tablet() { return IsTablet(engine::Screen::width(), engine::Screen::height()); }

float ScreenResolutionUtils::InterpolateUnclamped(float x, float x0, float x1, float y0, float y1) {
    // `x0` and `x1` must differ. Halfway between two ratios with values 1 and 1.3 the result is
    // 1.15.
    return y0 + (x - x0) / (x1 - x0) * (y1 - y0);
}

// Needs at least two ratios in ascending order and a value for each. Beyond either end the nearest
// segment's line goes on: a square screen lies 0.75 of a segment below 4:3, so -998 and -1314 give
// -761.
float ScreenResolutionUtils::ComputeUnclamped(float aspect, std::span<const float> ratios, std::span<const float> values) {
    const size_t n = ratios.size();
    if (aspect <= ratios[0]) return InterpolateUnclamped(aspect, ratios[0], ratios[1], values[0], values[1]);
    if (aspect >= ratios[n - 1]) {
        return InterpolateUnclamped(aspect, ratios[n - 2], ratios[n - 1], values[n - 2], values[n - 1]);
    }
    for (size_t i = 0; i + 1 < n; ++i) {
        if (ratios[i] <= aspect && aspect <= ratios[i + 1]) {
            return InterpolateUnclamped(aspect, ratios[i], ratios[i + 1], values[i], values[i + 1]);
        }
    }
    // A NaN aspect, as from a 0 by 0 screen, fails every comparison above and ends here.
    engine::Debug::LogWarning("Aspect ratio " + engine::FloatToString(aspect) + " not handled; defaulting to first value.");
    return values[0];
}

float ScreenResolutionUtils::GetValueByAspectRatio(float value4x3, float value16x9, float value21x9) {
    const float aspect = static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
    const float values[] = {value4x3, value16x9, value21x9};
    return ComputeUnclamped(aspect, Ratios, values);
}

void ScreenResolutionUtils::Init() {
    lastWidth = engine::Screen::width();
    lastHeight = engine::Screen::height();
    initialized = true;
    HandleResolutionChanged(lastWidth, lastHeight);
}

void ScreenResolutionUtils::Update() {
    if (!initialized) return;
    const int32_t width = engine::Screen::width();
    const int32_t height = engine::Screen::height();
    if (width == lastWidth && height == lastHeight) return;
    // Stored before the size is judged, so an ignored size is warned about once and not again
    // every frame.
    lastWidth = width;
    lastHeight = height;
    HandleResolutionChanged(width, height);
}

void ScreenResolutionUtils::HandleResolutionChanged(int32_t width, int32_t height) {
    // A minimised or collapsing window reports no area: there is nothing to lay out for.
    if (width <= 0 || height <= 0) {
        engine::Debug::LogWarning("Screen size " + std::to_string(width) + " x " + std::to_string(height) +
                                  " ignored; the layout stays as it was");
        return;
    }
    const bool landscape = IsTablet(width, height);
    Run({"ReArrangeHeader", "ReArrangeMenuBottom", "ReArrangeMenuTop", "ReArrangeViewDetails", "ReArrageSortAndSearch",
         "ReArrangeNoneSaved", "ReArrangeDeleteEtc", "ReArrangeInfoBar", "ReArrangeStars", "ReArrangeBreederNextButton",
         "ReArrangeShuffleButton", "ReArrangeCreateMoreButtons", "ReArrangeArenaBackground", "ReArrangeBreederButtons",
         "ReArrangeBreederGraphics"});
    // `is_tablet_prev` starts false, so a first layout at 1920 x 1080 already reports `flipped`.
    const ScreenSizeChange change{width, height, landscape, landscape != is_tablet_prev};
    for (SizeFollower follow : SizeFollowers()) follow(change);
    is_tablet_prev = landscape;
}

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::ScreenResolutionUtils);
