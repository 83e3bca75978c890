/*
 * Stages the reveal of a combined creature, from the fusion sounds to the info panel. One routine
 * waits out the least time of the generating header and then either shows the result or leaves a
 * flag for the download side. A second routine creates the stars one by one, locks the row in and,
 * outside the saved view, goes on to the congratulation or the combination count and the panel.
 * The list of created stars and the sparkle flag are shared with the popup watcher at the end,
 * which switches the sparkles off and on.
 */
#include "core/AnimalAnimationCommands.h"

#include "battle/rules/ShinyKind.h"
#include "content/VideoDriverNew.h"
#include "core/BreedControl.h"
#include "core/RestartClip.h"
#include "core/ResultControl.h"
#include "core/ResultEvents.h"
#include "engine/animation/Animation.h"
#include "engine/graphics/Gradient.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/text/Numbers.h"
#include "engine/text/Text.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "framework/AssetContract.h"
#include "framework/AudioControl.h"
#include "framework/ColorSchemeControl.h"
#include "framework/CustomParticleSystem.h"
#include "framework/DebugCanvasLines.h"
#include "framework/PopupController.h"
#include "framework/ResourceControl.h"
#include "framework/ScreenResolutionUtils.h"
#include "framework/TranslationControl.h"

#include <array>

namespace zorbel {

ENGINE_REGISTER_COMPONENT(AnimalAnimationCommands);

void AnimalAnimationCommands::Reflect(engine::TypeBuilder<AnimalAnimationCommands>& type) {
    type.Field("result_animal_img", &AnimalAnimationCommands::result_animal_img)
        .Field("result_animal_img_large", &AnimalAnimationCommands::result_animal_img_large)
        .Field("result_animal_img_tablet", &AnimalAnimationCommands::result_animal_img_tablet)
        .Field("stars_parent", &AnimalAnimationCommands::stars_parent)
        .Field("stars_anm", &AnimalAnimationCommands::stars_anm)
        .Field("stars_instance_folder", &AnimalAnimationCommands::stars_instance_folder)
        .Field("stars_bg", &AnimalAnimationCommands::stars_bg)
        .Field("bg_white", &AnimalAnimationCommands::bg_white)
        .Field("stars_text", &AnimalAnimationCommands::stars_text)
        .Field("stars_count_text", &AnimalAnimationCommands::stars_count_text)
        .Field("star_template", &AnimalAnimationCommands::star_template)
        .Method("Whoosh", &AnimalAnimationCommands::Whoosh)
        .Method("Collide", &AnimalAnimationCommands::Collide)
        .Method("HideAnimalImages", &AnimalAnimationCommands::HideAnimalImages)
        .Method("MomToDadTransitionComplete", &AnimalAnimationCommands::MomToDadTransitionComplete)
        .Method("MomCancelTransitionComplete", &AnimalAnimationCommands::MomCancelTransitionComplete)
        .Method("MergeParticlesAppeared", &AnimalAnimationCommands::MergeParticlesAppeared)
        .Method("ShowHeaderOnResult", &AnimalAnimationCommands::ShowHeaderOnResult)
        .Method("ShowStars", &AnimalAnimationCommands::ShowStars);
}

namespace {

// These names are used both by the code that looks the clips and children up and by the asset
// contract below, so a changed name is checked under its new spelling.
constexpr const char* kLockInStars = "Lock In Stars";
constexpr const char* kShowInfobar = "Show Infobar";
constexpr const char* kStarOverlay = "overlay";
constexpr const char* kStarSparkles = "sparkles_custom";
// The sounds of the fusion and of the reveal.
constexpr std::array<const char*, 6> kSounds = {"Whoosh 03", "collide", "merge1", "star", "achieve_get", "clapping"};

std::string PickedPair(const BreedControl& breed) {
    // The catalogue's names are downloaded: shown as they are, never as markup.
    return engine::EscapeRichText(TranslatedAnimal(breed.dad_animal_selected) + " + " + TranslatedAnimal(breed.mom_animal_selected));
}

// UI objects stand at anchored positions, others at local ones.
void Place(engine::GameObject* object, glm::vec2 at) {
    // Null is accepted so that callers can pass optional scene references straight through.
    if (!object) return;
    if (engine::RectTransform* rect = object->rectTransform()) rect->SetAnchoredPosition(at);
    else object->transform().SetLocalPosition({at.x, at.y, 0});
}

// Reads from the same space that Place writes to, anchored for UI objects and local for others, so
// a position read here can be given back to Place unchanged.
glm::vec2 PlaceOf(const engine::GameObject& object) {
    if (const engine::RectTransform* rect = object.rectTransform()) return rect->anchoredPosition();
    const glm::vec3 at = object.transform().localPosition();
    return {at.x, at.y};
}

engine::Image* ChildImage(engine::GameObject& object, const char* name) {
    engine::GameObject* child = object.Find(name);
    return child ? child->GetComponent<engine::Image>() : nullptr;
}

engine::GameObject* Sparkles(engine::GameObject& star) { return star.Find(kStarSparkles); }

}  // namespace

// ---------------------------------------------------------------------------
// The fusion clip.

void AnimalAnimationCommands::Whoosh() { PlaySfx("Whoosh 03", 1, 0.9f); }

void AnimalAnimationCommands::Collide() {
    PlaySfx("collide", 1, 0.8f);
    PlaySfx("merge1", 1, 1);
}

void AnimalAnimationCommands::HideAnimalImages() {
    // All three layouts' pictures go off, so nothing here needs to know which layout is in use.
    for (const auto* image : {&result_animal_img, &result_animal_img_large, &result_animal_img_tablet}) {
        if (*image) (*image)->SetActive(false);
    }
}

void AnimalAnimationCommands::MomToDadTransitionComplete() {
    if (BreedControl* breed = BreedControl::Instance.get()) breed->MomToDadTransitionComplete();
}

void AnimalAnimationCommands::MomCancelTransitionComplete() {
    if (BreedControl* breed = BreedControl::Instance.get()) breed->MomCancelTransitionComplete();
}

void AnimalAnimationCommands::MergeParticlesAppeared() {
    BreedControl* breed = BreedControl::Instance.get();
    if (!breed) return;
    const engine::Color col = breed->GetHeaderCol(ScreenResolutionUtils::is_tablet()
                                                    ? header_text_col_t::white_header_text
                                                    : header_text_col_t::dark_header_text);
    breed->FullShowHeader(Translated("GENERATING RESULT"), col, PickedPair(*breed));
    if (auto* videos = VideoDriverNew::Instance.get()) {
        videos->StopDadAnimalVideo(true);
        videos->StopMomAnimalVideo(true);
    }
    // A wait still running is ended first, so that only one is alive: two would each reach their
    // end and could show the result twice.
    StopRoutine(make_them_wait);
    make_them_wait = StartRoutine(MakeThemWait());
}

engine::Routine AnimalAnimationCommands::MakeThemWait() {
    co_await engine::Wait(result_wait_seconds);
    // Whichever comes last, this wait or the last file, shows the result.
    ResultControl* result = ResultControl::Instance.get();
    // With the files complete after 2.5 seconds the result shows here at 4; with the last one
    // coming at 6 seconds, the flag is set at 4 and the download side shows it. A missing
    // ResultControl also takes the flag's path.
    if (result && result->all_result_files_received) result->ShowResult();
    else show_result_on_received = true;
}

// Clearing the flag matters as much as stopping the routine: the wait may already be over, and
// then the flag alone would still bring the result up.
void AnimalAnimationCommands::StopMakeThemWait() {
    StopRoutine(make_them_wait);
    show_result_on_received = false;
}

// ---------------------------------------------------------------------------
// The result clip.

void AnimalAnimationCommands::ShowHeaderOnResult() {
    ResultControl* result = ResultControl::Instance.get();
    if (!result) return;
    BreedControl* breed = BreedControl::Instance.get();
    const engine::Color white = breed->GetHeaderCol(header_text_col_t::white_header_text);
    // The name comes from the content host: shown as it is, never as markup.
    breed->SetOverheadText(engine::EscapeRichText(engine::ToUpper(result->GetResultData("Name"))), white);
    breed->SetOverheadSubtext(PickedPair(*breed), white);
    // The clip belongs to the object above the name's text, so the parent is restarted and not the
    // text itself.
    RestartClip(breed->animal_name ? breed->animal_name->gameObject().parent() : nullptr, "Animal Name - Appear");
}

void AnimalAnimationCommands::ShowStars() { DoShowStars(reveal_speed, false); }

// Brings the row back to its starting state by hand, since the lock-in clip may have left it moved
// or faded, and then starts the count. Stars of an earlier count are not removed here:
// DestroyStars has to come first, or the new ones join the old row.
void AnimalAnimationCommands::DoShowStars(float speed_mod, bool is_saved_screen) {
    if (stars_parent) stars_parent->SetActive(true);
    if (engine::GameObject* row = stars_anm.get()) {
        if (auto* animation = row->GetComponent<engine::Animation>()) animation->Stop();
        if (auto* group = row->GetComponent<engine::CanvasGroup>()) group->alpha = 1;
        Place(row, {0, -9});
    }
    if (auto* lines = DebugCanvasLines::Instance.get()) lines->ReArrange("ReArrangeStars");
    // Both routines would add to instantiated_stars if an earlier count kept running beside the
    // new one.
    StopAnimateStars();
    animate_stars = StartRoutine(AnimateStars(speed_mod, is_saved_screen));
}

// Ends the count wherever it stands. The stars created so far stay in the scene and in the list
// until DestroyStars.
void AnimalAnimationCommands::StopAnimateStars() {
    StopRoutine(animate_stars);
    animate_stars = {};
}

// Does not end a running count, which would go on adding stars to the emptied list: call
// StopAnimateStars first when one may be under way.
void AnimalAnimationCommands::DestroyStars() {
    for (const auto& star : instantiated_stars) {
        // A reference can be empty here when its star has already gone with its parent.
        if (star) engine::Destroy(star);
    }
    instantiated_stars.clear();
    sparkles_on_ = false;
}

// The layout is worked out for the whole number of stars, so it must hold at least one position
// for each entry. An entry whose star is gone is skipped but still takes up its place in the row.
void AnimalAnimationCommands::ArrangeStars(const std::vector<engine::Ref<engine::GameObject>>& stars, engine::Image* bg) {
    const StarRowLayout layout = ArrangeStarRow(static_cast<int32_t>(stars.size()));
    for (size_t k = 0; k < stars.size(); ++k) Place(stars[k].get(), layout.stars[k]);
    if (bg) bg->rectTransform().SetSizeDelta(layout.background);
}

engine::Routine AnimalAnimationCommands::AnimateStars(float speed_mod, bool is_saved_screen) {
    Place(stars_bg ? &stars_bg->gameObject() : nullptr, {0, 0});
    // From here to the white flash, the marks of an earlier lock-in are undone: it scales and
    // shifts this folder and shows the texts and the flash.
    if (engine::GameObject* folder = stars_instance_folder.get()) {
        Place(folder, {0, 0});
        folder->transform().SetLocalScale({1, 1, 1});
    }
    for (const auto* text : {&stars_text, &stars_count_text}) {
        if (*text) (*text)->gameObject().SetActive(false);
    }
    if (bg_white) bg_white->gameObject().SetActive(false);
    sparkles_on_ = false;
    const ResultControl* result = ResultControl::Instance.get();
    // A missing ResultControl or a text that is no number counts as 0 stars, and the routine still
    // runs to its end.
    const int32_t n = result ? engine::ParseInt32(result->GetResultData("Stars")).value_or(0) : 0;
    const StarCountUpPlan plan = PlanStarCountUp(n, speed_mod);

    for (const StarStep& step : plan.steps) {
        // Without a template or a folder no star appears, but the sounds and waits keep their
        // timing, so what follows the count still comes.
        if (star_template && stars_instance_folder) {
            engine::GameObject& star = engine::Instantiate(*star_template, stars_instance_folder.get());
            // Active state, rotation and scale are set outright, so a copy does not depend on how
            // the template stands in the scene.
            star.SetActive(true);
            star.transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
            star.transform().SetLocalScale({1, 1, 1});
            if (engine::Image* overlay = ChildImage(star, kStarOverlay)) overlay->color = ColorSchemeControl::Current().stars_count_up_col;
            // The sparkles stay off while counting and come on for the whole row together at
            // lock-in.
            if (engine::GameObject* sparkles = Sparkles(star)) sparkles->SetActive(false);
            instantiated_stars.emplace_back(&star);
        }
        // Every step lays out the whole row again: when the third star arrives, the first two move
        // to their places in a row of three.
        ArrangeStars(instantiated_stars, stars_bg.get());
        Place(stars_anm.get(), {0, step.row_y});
        PlaySfx("star", step.pitch, 0.5f);
        co_await engine::Wait(step.wait);
    }
    co_await engine::Wait(plan.wait_before_lock_in);
    LockInStars(n, plan);
    co_await engine::Wait(plan.wait_after_lock_in);
    // The saved view ends with the locked row: no congratulation, no combination counted and no
    // info panel.
    if (is_saved_screen) co_return;
    AfterCountUp();
}

// Gives the row its final look in one go, without waiting. The background is sized first because
// the rarity text and the white flash both take their measures from it.
void AnimalAnimationCommands::LockInStars(int32_t n, const StarCountUpPlan& plan) {
    PlaySfx("star", plan.lock_in_pitch, 0.5f);
    const StarLockIn& lock = plan.lock_in;
    glm::vec2 bg_size{0, lock.background_height};
    if (stars_bg) {
        Place(&stars_bg->gameObject(), {0, 0});
        // The width stays as the last ArrangeStars set it; only the height changes to the plan's.
        bg_size.x = stars_bg->rectTransform().sizeDelta().x;
        stars_bg->rectTransform().SetSizeDelta(bg_size);
    }
    if (engine::GameObject* folder = stars_instance_folder.get()) {
        folder->transform().SetLocalScale({lock.folder_scale, lock.folder_scale, 1});
        // Only the height is new; the folder keeps its horizontal position.
        Place(folder, {PlaceOf(*folder).x, lock.folder_y});
    }
    if (engine::Text* rarity = stars_text.get()) {
        Place(&rarity->gameObject(), lock.text_position);
        engine::RectTransform& rect = rarity->rectTransform();
        // The text is 100 narrower than the background, so a background 500 wide leaves it 400.
        // Its own height is kept.
        rect.SetSizeDelta({bg_size.x - 100, rect.sizeDelta().y});
        rarity->gameObject().SetActive(true);
        if (const auto name = RarityOf(n)) {
            const std::string english(name->english);
            // Shiny names are looked up in a table of their own. The number is added after the
            // translation, so it is no part of the looked-up text; 7 stars end in " (7)".
            const std::string translated = name->shiny_table ? TranslatedShiny(english) : Translated(english);
            rarity->SetText(translated + " (" + std::to_string(n) + ")");
        }
    }
    ShowCountText(n);
    const ResultControl* result = ResultControl::Instance.get();
    const engine::Color accent = result ? result->result_color_B : engine::Color::white();
    // Each key is a value and its position: one colour throughout, with the opacity rising from 0
    // to 0.8 at two thirds of the way and falling back to 0 at the end.
    const engine::Gradient sparkle_colors({{accent, 0}, {accent, 1}}, {{0, 0}, {0.8f, 0.666f}, {0, 1}});
    for (const auto& star : instantiated_stars) {
        if (!star) continue;
        if (engine::Image* overlay = ChildImage(*star, kStarOverlay)) overlay->color = accent;
        if (engine::GameObject* sparkles = Sparkles(*star)) {
            // The colours are set while the sparkles are still off, so the emitter already has
            // them when its object is switched on.
            if (auto* emitter = sparkles->GetComponent<CustomParticleSystem>()) emitter->color_gradient = sparkle_colors;
            sparkles->SetActive(true);
        }
    }
    // From here on, a closing popup may bring the sparkles back.
    sparkles_on_ = true;
    RestartClip(stars_anm.get(), kLockInStars);
    // The flash copies the background's position and size only now that both are final; taken
    // earlier, it would cover the row as it was during the count.
    if (bg_white && stars_bg) {
        Place(&bg_white->gameObject(), PlaceOf(stars_bg->gameObject()));
        bg_white->rectTransform().SetSizeDelta(stars_bg->rectTransform().sizeDelta());
        bg_white->gameObject().SetActive(true);
    }
}

void AnimalAnimationCommands::ShowCountText(int32_t n) {
    engine::Text* count = stars_count_text.get();
    if (!count) return;
    // Singular and plural are separate texts to translate. Only 1 takes the singular, so 0 reads
    // as "0 STARS" in English.
    count->SetText(std::to_string(n) + " " + Translated(n == 1 ? "STAR" : "STARS"));
    count->gameObject().SetActive(true);
}

// A shiny creature is congratulated and its pair is not counted here; for any other creature the
// pair is counted. Both ways then lead to the info panel.
void AnimalAnimationCommands::AfterCountUp() {
    ResultControl* result = ResultControl::Instance.get();
    if (!result) return;
    const std::string shiny = result->result_data.Get("Shiny");
    if (IsShiny(shiny)) {
        PlaySfx("achieve_get", 1, 1);
        PlaySfx("clapping", 1, 1);
        if (auto* popups = PopupController::Instance.get()) {
            const int32_t stars = engine::ParseInt32(result->GetResultData("Stars")).value_or(0);
            popups->ShowShinyCongratsPopup(shiny, stars, result->result_spr_);
        }
    } else if (const BreedControl* breed = BreedControl::Instance.get()) {
        CountCombination(breed->dad_animal_selected, breed->mom_animal_selected);
    }
    engine::GameObject* panel = result->infobar.get();
    // The panel goes on before the lines are rearranged and its area is drawn, and its clip starts
    // last, over the finished layout.
    if (panel) panel->SetActive(true);
    engine::Animation* clips = panel ? panel->GetComponent<engine::Animation>() : nullptr;
    if (auto* lines = DebugCanvasLines::Instance.get()) {
        lines->OverwriteTopPositionAndMiddleHeight(46, 6.5f);
        lines->ReArrange("ReArrangeInfoBar");
    }
    result->DrawInfoBarArea(false);
    // The other branch serves three cases: no panel, no Animation on it, or no clip of that name.
    // Without it the buttons would never come, as they otherwise wait for the clip's event.
    if (clips && clips->GetClip(kShowInfobar)) {
        clips->Stop();
        clips->Play(kShowInfobar);
    } else {
        // Without the panel's clip its event comes at once.
        result->ShowCreateMoreButtons();
    }
}

// ---------------------------------------------------------------------------
// Sparkles under popups.

void AnimalAnimationCommands::HideVariousParticles() {
    // Leaves sparkles_on_ as it is: the flag tells whether the row has locked in, not whether
    // sparkles are visible now, and TryShowVariousParticles relies on that difference.
    for (const auto& star : instantiated_stars) {
        if (!star) continue;
        if (engine::GameObject* sparkles = Sparkles(*star)) sparkles->SetActive(false);
    }
}

void AnimalAnimationCommands::TryShowVariousParticles() {
    // Before the lock-in the stars have no sparkles to bring back.
    if (!sparkles_on_) return;
    for (const auto& star : instantiated_stars) {
        if (!star) continue;
        if (engine::GameObject* sparkles = Sparkles(*star)) sparkles->SetActive(true);
    }
}

// ---------------------------------------------------------------------------
// What the reveal looks up in the shipped scene and pack.

ZORBEL_ASSET_CONTRACT(ResultReveal) {
    const ResultControl& result = *ResultControl::Instance;
    const BreedControl& breed = *BreedControl::Instance;
    const AnimalAnimationCommands* reveal = breed.animal_animation_commands.get();
    if (!reveal) return;
    contract.Reference("AnimalAnimationCommands.result_animal_img", reveal->result_animal_img);
    contract.Reference("AnimalAnimationCommands.result_animal_img_large", reveal->result_animal_img_large);
    contract.Reference("AnimalAnimationCommands.result_animal_img_tablet", reveal->result_animal_img_tablet);
    contract.Reference("AnimalAnimationCommands.stars_parent", reveal->stars_parent);
    contract.Reference("AnimalAnimationCommands.stars_instance_folder", reveal->stars_instance_folder);
    contract.Reference("AnimalAnimationCommands.stars_bg", reveal->stars_bg);
    contract.Reference("AnimalAnimationCommands.bg_white", reveal->bg_white);
    contract.Reference("AnimalAnimationCommands.stars_text", reveal->stars_text);
    contract.Reference("AnimalAnimationCommands.stars_count_text", reveal->stars_count_text);
    contract.Object("the star row", reveal->stars_anm.get(), {.components = {"CanvasGroup"}, .clips = {kLockInStars}});
    contract.Object("the star template", reveal->star_template.get(),
                    {.children = {{kStarOverlay, "Image"}, {kStarSparkles, "CustomParticleSystem"}}, .components = {"Image"}});
    contract.Object("the info panel", result.infobar.get(), {.clips = {kShowInfobar}});
    // The PlaySfx calls above spell their sounds out themselves, so a sound added to one of them
    // is checked here only once it is in kSounds too.
    for (const char* sound : kSounds) contract.Asset(ResourceControl::SoundKey(sound));
}

namespace {

// The reveal's sparkles never draw over a popup.
void HideSparklesUnderPopups(bool open) {
    // The reveal is reached through BreedControl's reference, and a popup opening while either is
    // absent changes nothing.
    const BreedControl* breed = BreedControl::Instance.get();
    AnimalAnimationCommands* reveal = breed ? breed->animal_animation_commands.get() : nullptr;
    if (!reveal) return;
    // A popup that closes during the count brings nothing back, because the sparkles return only
    // after the lock-in.
    open ? reveal->HideVariousParticles() : reveal->TryShowVariousParticles();
}

}  // namespace

}  // namespace zorbel

// The function sits in an unnamed namespace inside zorbel, so this qualified name reaches it from
// here but not from another source file.
ZORBEL_WATCHES_POPUPS(&zorbel::HideSparklesUnderPopups);
