// The shiny draw of each combination and its odds texts.
#include "core/MainController.h"

#include "content/DownloadReceivers.h"
#include "core/ShinyDraw.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/io/KeyValueStore.h"
#include "framework/AudioControl.h"
#include "framework/PopupController.h"
#include "framework/TranslationControl.h"

#include <limits>

namespace zorbel {

void MainController::DetermineShiny(int32_t start_stars) {
    const engine::KeyValueStore& prefs = engine::World::Current().prefs();
    const ShinyDrawCounts counts{prefs.GetInt("total_breeds", 0), prefs.GetInt("when_get_first_shiny", 0),
                                 prefs.GetInt("got_first_shiny", 0)};
    // "got_first_shiny" is stored when the guaranteed golden is shown
    // (ShowResult), so a result that fails on its way does not spend it.
    if (!draw_random) InitDrawRandom();
    shiny_type = DrawShinyKind(counts, start_stars, draw_random);
}

MainController::draw_type MainController::DrawCard(int32_t startStars) {
    if (!draw_random) InitDrawRandom();
    return zorbel::DrawCard(startStars, draw_random);
}

void MainController::InitDrawRandom() {
    // Its own generator, seeded from the engine random so that a seeded run draws the same.
    auto generator = std::make_shared<engine::RandomGenerator>(
        static_cast<uint32_t>(engine::Random::Range(0, std::numeric_limits<int>::max())));
    draw_random = [generator] {
        constexpr int kSteps = 1 << 30;
        return static_cast<double>(generator->Range(0, kSteps)) / kSteps;
    };
}

void MainController::PressViewRarityTable() {
    if (auto* audio = AudioControl::Instance.get()) audio->PlaySfxPopup();
    if (auto* popups = PopupController::Instance.get()) popups->ShowRarityTablePopup();
}

namespace {

// The content queue draws once a result's stars are known, and fetches the video of the kind drawn.
draw_type DrawShinyForResult(int32_t stars) {
    MainController* hub = MainController::Instance.get();
    if (!hub) return draw_type::regular;
    hub->DetermineShiny(stars);
    return hub->shiny_type;
}

}  // namespace

}  // namespace zorbel

ZORBEL_TAKES_DOWNLOADS(draw_shiny, &zorbel::DrawShinyForResult);
