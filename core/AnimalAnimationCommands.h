#pragma once
// The handlers the combining screen's authored clips call at their key
// frames, and the staged reveal they lead to: the transition clips hand over
// to the next pick, the fusion clip plays its sounds and shows the generating
// header while the result's files finish downloading (at least 4 s), the
// result clip names the creature and counts its stars up one by one until the
// row locks in with its rarity, and then a shiny creature is congratulated or
// the combination is counted, and the info panel opens. Lives on the picture
// area's object, beside the Animation that plays those clips.
#include "core/StarCountUp.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

namespace zorbel {

class AnimalAnimationCommands : public engine::Component {
    ENGINE_COMPONENT(AnimalAnimationCommands, engine::Component)

public:
    // The least time "GENERATING RESULT" stands before the result may show.
    static constexpr float result_wait_seconds = 4;
    // The reveal's count-up speed; the saved view counts at 0.1.
    static constexpr float reveal_speed = 0.8f;

    // The three result pictures (phone, large, tablet).
    engine::Ref<engine::GameObject> result_animal_img;
    engine::Ref<engine::GameObject> result_animal_img_large;
    engine::Ref<engine::GameObject> result_animal_img_tablet;
    // The star row: its root, the animated row (an Animation and a
    // CanvasGroup), the parent of the created stars, its background, the white
    // flash laid over it at lock-in and the rarity text above it.
    engine::Ref<engine::GameObject> stars_parent;
    engine::Ref<engine::GameObject> stars_anm;
    engine::Ref<engine::GameObject> stars_instance_folder;
    engine::Ref<engine::Image> stars_bg;
    engine::Ref<engine::Image> bg_white;
    engine::Ref<engine::Text> stars_text;
    // The count as words ("5 STARS"), for a player who cannot see the stars.
    engine::Ref<engine::Text> stars_count_text;
    // One star: children "overlay" (an Image) and "sparkles_custom" (a CustomParticleSystem).
    engine::Ref<engine::GameObject> star_template;

    std::vector<engine::Ref<engine::GameObject>> instantiated_stars;
    engine::RoutineHandle animate_stars;
    engine::RoutineHandle make_them_wait;
    // Set when the wait ended before every file of the result had come; the
    // download side then shows the result when the last one arrives.
    bool show_result_on_received = false;

    // --- Clip events.
    void Whoosh();
    void Collide();
    void HideAnimalImages();
    void MomToDadTransitionComplete();
    void MomCancelTransitionComplete();
    void MergeParticlesAppeared();
    void ShowHeaderOnResult();
    void ShowStars();

    engine::Routine MakeThemWait();
    // Ends the wait for a result given up, so it never shows.
    void StopMakeThemWait();
    void DoShowStars(float speed_mod, bool is_saved_screen);
    void StopAnimateStars();
    void DestroyStars();
    // Lays out a row of stars, and its background when there is one.
    static void ArrangeStars(const std::vector<engine::Ref<engine::GameObject>>& stars, engine::Image* bg);
    // The star sparkles go off under every popup and come back when it closes.
    void HideVariousParticles();
    void TryShowVariousParticles();

    static void Reflect(engine::TypeBuilder<AnimalAnimationCommands>& type);

private:
    engine::Routine AnimateStars(float speed_mod, bool is_saved_screen);
    void LockInStars(int32_t n, const StarCountUpPlan& plan);
    void ShowCountText(int32_t n);
    void AfterCountUp();

    bool sparkles_on_ = false;
};

}  // namespace zorbel
