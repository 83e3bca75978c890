/*
 * Shows one fighter of a battle, as a card and as a figure on the stage, and keeps both in step
 * with the rules state it holds in generic_combatant. LoadAnimal parses the moves, sets the
 * pictures and calls Init, which builds that state together with the callbacks it reports through.
 * From then on the rules call back into the view to redraw the health bar, float splats, tint,
 * emit particles and sort the effect icons. Hits are drawn on the object DisplayTarget picks,
 * while clocks and traps go to the original figure. The health bar and the sorting of icons do
 * nothing until Init has succeeded.
 */
#include "battle/Ally.h"

#include "battle/BattleController.h"
#include "battle/BattleSharedView.h"
#include "battle/BattleText.h"
#include "battle/Battle3DController.h"
#include "battle/BillboardCreature.h"
#include "battle/TempAudioControl.h"
#include "engine/animation/Animation.h"
#include "engine/graphics/Material.h"
#include "engine/text/Text.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RichText.h"
#include "engine/ui/ScreenReading.h"
#include "framework/ShinyLook.h"
#include "framework/TranslationControl.h"

#include <algorithm>
#include <array>

namespace zorbel {
namespace {

using render_style = BattleSharedView::particle_render_style;

// The effect icons fill a grid four wide, one step apart both ways, from a corner at (-38.8,
// -40.8). The columns land at x = -38.8, -13.0, 12.8 and 38.6.
constexpr float kIconStep = 25.8f;
constexpr float kIconLeft = -38.8f;
constexpr float kIconBottom = -40.8f;
constexpr int kIconColumns = 4;

// The rules call the view through these; once the view is gone they do nothing.
class ViewCallbacks : public CombatantCallbacks {
public:
    explicit ViewCallbacks(Ally& view) : view_(&view) {}
    void FunctionRedrawHealthbar() override { Call([](Ally& v) { v.RedrawHealthbar(); }); }
    void FunctionShowSplat(int32_t hp_change, bool crit) override {
        Call([&](Ally& v) { v.DrawSplat(hp_change, crit); });
    }
    void FunctionChangeColor(const engine::Color& colour) override { Call([&](Ally& v) { v.ChangeColor(colour); }); }
    void FunctionRedrawIndicators() override { Call([](Ally& v) { v.ResortEffectIndicators(); }); }
    void FunctionShowParticles(bool create, const MoveData& move, const std::string& effect) override {
        Call([&](Ally& v) { v.ParticlesEtc_(create, move, effect); });
    }
    void FunctionShowTickTock(const MoveData& move, const std::string& effect, bool on_expire) override {
        Call([&](Ally& v) { v.ShowTickTock_(move, effect, on_expire); });
    }
    void FunctionShowTrap(const MoveData& move, const std::string& effect, bool on_activated) override {
        Call([&](Ally& v) { v.ShowTrapSetup_(move, effect, on_activated); });
    }
    void FunctionShowMissDodge(BattleShared::hit_miss_dodge result) override {
        Call([&](Ally& v) { v.ShowMissDodgeEtc(result); });
    }

private:
    // Each override comes through here, so the check that the view still exists is made in one
    // place. The lambda runs before the callback returns, which is why the overrides may capture
    // their arguments by reference.
    template <class F>
    void Call(F&& show) {
        if (Ally* view = view_.get()) show(*view);
    }
    // A Ref and not a plain pointer: the rules state is held by shared_ptr, so another holder can
    // keep it, and these callbacks with it, after the card has been destroyed.
    engine::Ref<Ally> view_;
};

// The rules state and the callbacks it points at live and die together.
struct CombatantWithView {
    explicit CombatantWithView(Ally& view) : callbacks(view) {}
    // Declared before the combatant so that it is destroyed after it: the pointer handed to the
    // combatant's Init stays valid through the combatant's own destructor.
    ViewCallbacks callbacks;
    GenericCombatant combatant;
};

// Gives nullptr both when the path leads nowhere and when the object there has no Text; the
// callers then leave the wording out and carry on.
engine::Text* TextUnder(engine::GameObject& splat, const char* path) {
    engine::GameObject* found = splat.Find(path);
    return found ? found->GetComponent<engine::Text>() : nullptr;
}

// Any other result gives an empty text. "Reflect" is looked up in mixed case and put in capitals
// after translation, so that it matches the other words.
std::string MissText(BattleShared::hit_miss_dodge result) {
    switch (result) {
        case BattleShared::hit_miss_dodge::miss: return TranslatedArena("MISS");
        case BattleShared::hit_miss_dodge::dodge: return TranslatedArena("DODGE");
        case BattleShared::hit_miss_dodge::failed: return TranslatedArena("FAILED");
        case BattleShared::hit_miss_dodge::reflect: return engine::ToUpper(TranslatedArena("Reflect"));
        default: return {};
    }
}

// The turns an effect in force still lasts; 0 for a trap, which waits for its moment.
int32_t TurnsLeft(const LastingEffect& effect) {
    // The two styles that run turn by turn count the applications they have left, while a
    // countdown keeps its turns in a field of its own.
    switch (effect.style) {
        case LastingEffect::lasting_effect_style::reapply_every_turn:
        case LastingEffect::lasting_effect_style::exist_but_dont_reapply: return effect.APL_RPT_applications_remaining;
        case LastingEffect::lasting_effect_style::countdown: return effect.APL_DLY_turns_til_expire;
        default: return 0;
    }
}

// An effect icon shows the move's symbol alone; its label says what a player
// learns from it: the move that placed it, what it changes and how long it lasts.
std::string EffectLabel(const LastingEffect& effect) {
    // Without move data, or with a move that has no "Name", the effect's own name stands in.
    const std::string* move = effect.move_data ? effect.move_data->Find("Name") : nullptr;
    std::string label = engine::EscapeRichText(move ? *move : effect.effect_name);
    if (const BattleController* battle = BattleController::Instance.get(); battle && effect.move_data) {
        // One move can place several changes under the same effect name, and each adds its text
        // after a space. Empty texts are passed over so that they leave no double spaces, and
        // without a BattleController the label goes straight on to the turns.
        for (const SubEffect& tag : BattleShared::SubEffectsOf(*effect.move_data, effect.effect_name)) {
            if (const std::string change = battle->EffectTagText(tag, effect); !change.empty()) label += " " + change;
        }
    }
    const int32_t turns = TurnsLeft(effect);
    // A move named "Sting" with the change text "-5 HP" reads "[Sting -5 HP, 2 turns]" with two
    // turns left, "[Sting -5 HP, 1 turn]" with one, and "[Sting -5 HP]" with none.
    if (turns > 0) label += ", " + std::to_string(turns) + (turns == 1 ? " turn" : " turns");
    return "[" + label + "]";
}

// The alpha goes to the CanvasGroup; an icon without one is only scaled.
void SetIconLook(engine::GameObject& icon, float scale, float alpha) {
    icon.transform().SetLocalScale(glm::vec3(scale));
    if (auto* group = icon.GetComponent<engine::CanvasGroup>()) group->alpha = alpha;
}

}  // namespace

// Bound by name are the card's flags, its id, the references to its parts and the click handler.
// What a battle fills in, such as the moves, generic_combatant and indicator_objects, is not in
// the list.
void Ally::Reflect(engine::TypeBuilder<Ally>& type) {
    type.Field("is_enemy", &Ally::is_enemy)
        .Field("round_end_icon", &Ally::round_end_icon)
        .Field("ally_id", &Ally::ally_id)
        .Field("scaler", &Ally::scaler)
        .Field("relative_to_position_marker", &Ally::relative_to_position_marker)
        .Field("intro_and_mods", &Ally::intro_and_mods)
        .Field("color_overlay", &Ally::color_overlay)
        .Field("healthbar", &Ally::healthbar)
        .Field("healthbar_green", &Ally::healthbar_green)
        .Field("healthbar_number", &Ally::healthbar_number)
        .Field("level_number", &Ally::level_number)
        .Field("animal_image", &Ally::animal_image)
        .Field("animal_color_image", &Ally::animal_color_image)
        .Field("effect_indicators_parent", &Ally::effect_indicators_parent)
        .Method("Clicked", &Ally::Clicked);
}

engine::Result<MoveText> Ally::ParseMoveLines(const std::vector<std::string>& move_lines) {
    // The namespace must be spelled out: a bare ParseMoveLines would find this member first and
    // call itself without end.
    return zorbel::ParseMoveLines(move_lines);
}

// The name and all four moves are checked before anything on the card is written, so an error in
// them leaves the card as it was.
engine::Status Ally::LoadAnimal(const AnimalImageStatsPair& pair, int32_t level,
                                const std::vector<std::string>& move_1_lines, const std::vector<std::string>& move_2_lines,
                                const std::vector<std::string>& move_3_lines, const std::vector<std::string>& move_4_lines) {
    const std::string* name = pair.stats.Find("Name");
    if (name == nullptr) return engine::Error{"the creature has no \"Name\""};
    std::array<MoveData, 4> moves;
    const std::array<const std::vector<std::string>*, 4> lines = {&move_1_lines, &move_2_lines, &move_3_lines,
                                                                  &move_4_lines};
    for (size_t slot = 0; slot < moves.size(); ++slot) {
        auto parsed = ParseMoveLines(*lines[slot]);
        // The message counts slots from 0: a mistake in move_2_lines is reported as "Move1: ...".
        if (!parsed) return engine::Error{"Move" + std::to_string(slot) + ": " + parsed.error().message};
        moves[slot] = std::make_shared<const MoveText>(std::move(*parsed));
    }
    const std::string shiny_str = pair.stats.Get("Shiny");

    // Must be measured before Init, because the RedrawHealthbar call in there scales the bar by
    // this width.
    healthbar_start_width = healthbar_green ? healthbar_green->rectTransform().rect().width : 0;
    if (engine::Image* picture = animal_image.get()) {
        picture->sprite = pair.image_sprite;
        const auto shiny = ShinyToMaterial(shiny_str, false);
        // The picture gets a copy, so that changing its material leaves the one ShinyToMaterial
        // returned untouched. When that returns none, any material from an earlier creature is
        // cleared.
        picture->material = shiny ? std::make_shared<engine::Material>(*shiny) : nullptr;
    }
    if (engine::Image* colour_picture = animal_color_image.get()) colour_picture->sprite = pair.image_sprite;
    // Kept as it came, markup and all; ShowLevel escapes it when it builds the text, and so has to
    // run after this.
    animal_name = *name;
    move_1_data = moves[0];
    move_2_data = moves[1];
    move_3_data = moves[2];
    move_4_data = moves[3];
    ZORBEL_TRY(Init(level, pair.stats, shiny_str));
    ShowLevel(level);
    return {};
}

// Changes the card's text only; the level the rules work with is the one passed to Init.
void Ally::ShowLevel(int32_t level) {
    // The name comes from the content host or a friend's device: its tags must not reach the card's markup.
    if (level_number) {
        level_number->SetText(engine::EscapeRichText(animal_name) + " \n<color=#ffffff>Lvl " + std::to_string(level) +
                              "</color>");
    }
}

engine::Status Ally::Init(int32_t level, const CreatureStats& stats_, const std::string& shiny_str) {
    auto holder = std::make_shared<CombatantWithView>(*this);
    // The combatant is given the address of the callbacks inside the same heap object, so the
    // address holds as long as the combatant does. The second argument is the side: 1 for an
    // enemy, 0 for an ally. On failure the holder is dropped and an earlier generic_combatant
    // stays in place.
    if (engine::Status made = holder->combatant.Init(level, is_enemy ? 1 : 0, stats_, &holder->callbacks, shiny_str);
        !made) {
        return made;
    }
    // This pointer aims at the combatant but shares ownership of the whole holder, so whoever
    // keeps the rules state also keeps the callbacks it calls.
    generic_combatant = std::shared_ptr<GenericCombatant>(holder, &holder->combatant);
    // Asked for here because generic_combatant did not yet point at the new state while the
    // combatant's Init ran, so a redraw requested in there could not have shown it.
    RedrawHealthbar();
    return {};
}

// Ids count from 0 and the members from 1, so id 2 gives move_3_data. The result is null for an id
// outside 0 to 3 and for a move not loaded yet.
MoveData Ally::GetMoveDataById(int32_t id) const {
    switch (id) {
        case 0: return move_1_data;
        case 1: return move_2_data;
        case 2: return move_3_data;
        case 3: return move_4_data;
        default: return nullptr;
    }
}

// Only passes the tap on; whether this fighter may be picked is not decided here.
void Ally::Clicked() {
    if (round_end_icon) return;
    if (BattleController* battle = BattleController::Instance.get()) battle->OnClickTarget(this);
}

// Only the third and fourth moves have a cooldown. Each counter stops at 0.
void Ally::DecreaseCooldowns() {
    if (third_move_cooldown_ > 0) --third_move_cooldown_;
    if (fourth_move_cooldown_ > 0) --fourth_move_cooldown_;
}

// The division is done in whole numbers before the cast, so k = 5 is column 1, row 1, at (-13.0,
// -15.0). A new row starts at k = 4, one step up in y.
glm::vec2 Ally::EffectIconPosition(size_t k) {
    const auto column = static_cast<float>(k % kIconColumns);
    const auto row = static_cast<float>(k / kIconColumns);
    return {column * kIconStep + kIconLeft, row * kIconStep + kIconBottom};
}

// The second test is for a clone that has been destroyed while its entry is still in the list.
// Only the first clone is considered, and the result is null when there is no original either, so
// callers must check it.
engine::GameObject* Ally::DisplayTarget() const {
    if (!model_3d_clones.empty() && model_3d_clones.front()) return model_3d_clones.front().get();
    return model_3d_og.get();
}

// The figure is made transparent rather than inactive or destroyed, so model_3d_og can still serve
// as the place for markers while a clone acts.
void Ally::HideOriginal() {
    if (auto* figure = model_3d_og ? model_3d_og->GetComponent<BillboardCreature>() : nullptr) figure->SetUpmostAlpha(0);
}

void Ally::ShowOriginal() {
    if (auto* figure = model_3d_og ? model_3d_og->GetComponent<BillboardCreature>() : nullptr) figure->SetUpmostAlpha(1);
}

// A dead fighter keeps the card overlay, which carries the tint Die gave it; the figure's own
// overlay is reset either way. A card without a rules state counts as living.
void Ally::ResetOverlay() {
    const bool dead = generic_combatant && generic_combatant->dead;
    if (!dead && color_overlay) {
        // Stopped before the alpha is set, so that a running fade does not write over it.
        if (auto* animation = color_overlay->GetComponent<engine::Animation>()) animation->Stop();
        if (auto* group = color_overlay->GetComponent<engine::CanvasGroup>()) group->alpha = 0;
        color_overlay->SetActive(false);
    }
    if (auto* figure = model_3d_og ? model_3d_og->GetComponent<BillboardCreature>() : nullptr) figure->ResetOverlay();
}

// The index is a place in lasting_effects_added, counting effects that have no icon too. One that
// matches no effect, such as -1, dims every icon in force.
void Ally::HighlightOneEffectIndicator(int32_t index) {
    if (!generic_combatant) return;
    const auto& effects = generic_combatant->lasting_effects_added;
    for (size_t i = 0; i < effects.size(); ++i) {
        auto found = indicator_objects.find(effects[i]);
        if (found == indicator_objects.end() || !found->second) continue;
        const bool chosen = static_cast<int32_t>(i) == index;
        SetIconLook(*found->second, chosen ? 1.1f : 0.9f, chosen ? 1.0f : 0.333f);
    }
}

// Undoes HighlightOneEffectIndicator, putting the scale back as well as the opacity.
void Ally::ResetOpacityOfEffectIndicators() {
    if (!generic_combatant) return;
    for (const auto& effect : generic_combatant->lasting_effects_added) {
        auto found = indicator_objects.find(effect);
        if (found != indicator_objects.end() && found->second) SetIconLook(*found->second, 1, 1);
    }
}

// The lookup creates an empty entry for a new effect. A different icon already held for the effect
// is destroyed, or it would stay on the card with nothing pointing at it; recording the same icon
// again keeps it.
void Ally::RecordEffectIndicator(const std::shared_ptr<const LastingEffect>& effect, engine::GameObject& icon) {
    auto& recorded = indicator_objects[effect];
    if (recorded && recorded.get() != &icon) engine::Destroy(recorded);
    recorded = &icon;
    RelabelEffectIndicators();
}

// The labels carry the turns left, so they go stale as effects run down. This rewrites all of them
// from the current values, passing over icons that are gone.
void Ally::RelabelEffectIndicators() {
    for (const auto& [effect, icon] : indicator_objects) {
        if (engine::Text* label = icon ? TextUnder(*icon, "Label") : nullptr) label->SetText(EffectLabel(*effect));
    }
}

// An ally with ally_id 2 gets order 3 and an enemy with the same id gets 13. Allies stay ahead of
// enemies as long as the ids are below 10.
void Ally::Awake() {
    // The card is one line of the battle's print, allies first, whatever the
    // stage's depth sorting does to the rows; its bar reads as HP over maximum.
    engine::ScreenReading& card = engine::ScreenReading::On(gameObject());
    card.line = true;
    // The round-over's cards only show the fighters: no tap picks them.
    if (round_end_icon) card.numbered = false;
    else card.order = 1 + ally_id + (is_enemy ? 10 : 0);
    // The picture pulses while the fighter can be picked; the card's place
    // and its texts, all the screen reader reads, stay put.
    if (scaler) scaler->transform().SetDecorative(true);
    // The fill handed to the screen reading is the parent of the green image: RedrawHealthbar
    // shrinks that clipping rectangle with the HP, not the image itself.
    engine::GameObject* fill = healthbar_green ? healthbar_green->gameObject().parent() : nullptr;
    if (healthbar && fill) {
        engine::ScreenReading& bar = engine::ScreenReading::On(*healthbar);
        bar.label = "HP";
        bar.fill = fill;
    }
}

void Ally::RedrawHealthbar() {
    if (!generic_combatant) return;
    const GenericCombatant& rules = *generic_combatant;
    if (healthbar_number) healthbar_number->SetText(std::to_string(rules.curr_hp));
    // An empty bar shows no maximum for the print to read from it.
    if (auto* bar = healthbar ? healthbar->GetComponent<engine::ScreenReading>() : nullptr) bar->maximum = rules.start_hp;
    engine::Image* green = healthbar_green.get();
    engine::GameObject* clip = green ? green->gameObject().parent() : nullptr;
    // The number and the maximum are already up to date here; only the drawn bar needs the
    // clipping rectangle.
    if (clip == nullptr || clip->rectTransform() == nullptr) return;
    const float w = healthbar_start_width;
    // A starting HP of 0 gives an empty bar instead of a division by zero.
    const float f = rules.start_hp == 0 ? 0.0f : static_cast<float>(rules.curr_hp) / static_cast<float>(rules.start_hp);
    engine::RectTransform& clip_rect = *clip->rectTransform();
    // Shifts the centre so that the left edge holds still, given a centred pivot. With w = 200 and
    // 30 of 120 HP, f is 0.25, x is -75 and the width is 50, so the clip runs from -100 to -50.
    const float x = f * w * 0.5f - w * 0.5f;
    clip_rect.SetLocalPosition({x, 0, 0});
    clip_rect.SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, f * w);
    clip_rect.SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, green->rectTransform().rect().height);
    // The fill stays put while its clipping rectangle shrinks towards the left edge.
    green->rectTransform().SetLocalPosition({-x, 0, 0});
}

// The target is looked up afresh for each event, so a splat follows a switch between original and
// clone. With neither there, the event goes undrawn.
void Ally::DrawSplat(int32_t hp_change, bool contains_crit) {
    if (engine::GameObject* target = DisplayTarget()) ApplySplat(hp_change, contains_crit, *target);
}

void Ally::ChangeColor(const engine::Color& colour) {
    if (engine::GameObject* target = DisplayTarget()) ApplyColor(colour, *target);
}

void Ally::ParticlesEtc_(bool create_particles, const MoveData& move_data, const std::string& effect_name) {
    engine::GameObject* target = DisplayTarget();
    if (target && move_data) ApplyParticles(create_particles, *move_data, effect_name, *target);
}

void Ally::ShowMissDodgeEtc(BattleShared::hit_miss_dodge result) {
    if (engine::GameObject* target = DisplayTarget()) ApplyMissDodge(result, *target);
}

// The copy hangs in the stage's splat folder, not under the fighter, so it stays where the fighter
// stood at the hit. Without a stage it has no parent, and without a template the result is nullptr
// and callers draw nothing.
engine::GameObject* Ally::CreateSplat(const std::shared_ptr<const engine::ObjectTemplate>& splat, engine::GameObject& obj) {
    const Battle3DController* stage = Battle3DController::Instance.get();
    if (!splat || splat->root() == nullptr) return nullptr;
    engine::GameObject& copy = engine::Instantiate(*splat->root(), stage ? stage->hitSplatsFolder.get() : nullptr);
    copy.transform().SetPosition(obj.transform().position());
    copy.transform().SetLocalScale({1, 1, 1});
    copy.SetName("hit splat");
    // It floats over the fighter, and reads on the fighter's line.
    engine::ScreenReading::On(copy).readsWith = &gameObject();
    return &copy;
}

void Ally::ApplySplat(int32_t hp_change, bool contains_crit, engine::GameObject& obj) {
    const BattleController* battle = BattleController::Instance.get();
    if (battle == nullptr) return;
    // Healing is drawn with the ordinary splat even when the change contains a crit.
    const bool crit = hp_change < 0 && contains_crit;
    engine::GameObject* splat = CreateSplat(crit ? battle->template_crit_splat_3d : battle->template_ouch_splat_3d, obj);
    if (splat == nullptr) return;
    if (engine::Text* text = TextUnder(*splat, "scale_down/Text")) {
        // A change of -12 reads "12", 8 reads "+8" and 0 reads "+0". The value is widened before
        // the sign is turned because the lowest int32_t has no positive counterpart in 32 bits.
        text->SetText(hp_change < 0 ? std::to_string(-static_cast<int64_t>(hp_change)) : "+" + std::to_string(hp_change));
    }
    // A crit splat keeps its own colours.
    if (crit) return;
    engine::GameObject* background = splat->Find("scale_down/BG");
    if (auto* image = background ? background->GetComponent<engine::Image>() : nullptr) {
        // A change of 0 takes the colour of a gain, in line with its plus sign.
        image->color = hp_change < 0 ? battle->blood_splat_dec_hp : battle->blood_splat_inc_hp;
    }
}

void Ally::ApplyColor(const engine::Color& colour, engine::GameObject& obj) {
    if (auto* figure = obj.GetComponent<BillboardCreature>()) figure->ChangeColor(colour);
}

void Ally::ApplyMissDodge(BattleShared::hit_miss_dodge result, engine::GameObject& obj) {
    const BattleController* battle = BattleController::Instance.get();
    engine::GameObject* label = battle ? CreateSplat(battle->template_miss_splat_3d, obj) : nullptr;
    if (label == nullptr) return;
    if (engine::Text* text = TextUnder(*label, "scale_down/Text")) text->SetText(MissText(result));
}

void Ally::ApplyParticles(bool create_particles, const MoveText& move_data, const std::string& effect_name,
                          engine::GameObject& obj) {
    const auto symbol = BattleController::GetParticleSymbolFromMove(move_data, effect_name, true);
    engine::Color colour = BattleController::GetParticleColorFromMove(move_data, effect_name, true);
    const auto emitter = BattleController::GetParticleEmissionStyleFromMove(move_data, effect_name, true);
    const std::string sound = BattleController::GetParticleSoundFromMove(move_data, effect_name, true);
    // Particles in a clear colour could not be seen, so opaque red takes its place.
    if (colour == engine::Color::clear()) colour = engine::Color(1, 0, 0, 1);
    BattleSharedView* shared = BattleSharedView::Instance.get();
    if (create_particles && shared) {
        shared->CreateParticles(&obj, true, symbol, colour, emitter, render_style::image_components);
    }
    TempAudioControl* audio = TempAudioControl::Instance.get();
    // The sound does not depend on create_particles: a call that asks for no particles can still
    // be heard. It is skipped when the audio control reports another effect at this moment, and
    // the timer is reset even if the move names no sound.
    if (audio && audio->NoOtherEffectsPlayedThisMoment()) {
        if (!sound.empty()) audio->PlaySfx(sound, 1);
        audio->ResetSfxTimer();
    }
}

// A null move shows no clock and plays no sound. The clock looks the same for a running and an
// expired effect; the sound tells them apart.
void Ally::ShowTickTock_(const MoveData& move_data, const std::string& effect_name, bool on_expire) {
    if (move_data) ShowMarker(*move_data, effect_name, "clock", on_expire ? "time_up" : "tick_tock");
}

void Ally::ShowTrapSetup_(const MoveData& move_data, const std::string& effect_name, bool on_activated) {
    if (move_data) ShowMarker(*move_data, effect_name, "bear_trap", on_activated ? "spring_trap" : "set_trap");
}

// Symbol and emission style are fixed by the marker, and only the colour comes from the move. The
// sound plays even when there is no figure to put the marker on.
void Ally::ShowMarker(const MoveText& move_data, const std::string& effect_name, const char* symbol, const char* sound) {
    // Markers belong to the fighter, not to the clone of a move.
    BattleSharedView* shared = BattleSharedView::Instance.get();
    if (shared && model_3d_og) {
        shared->CreateParticles(model_3d_og.get(), true, shared->GetParticleSymbolByName(symbol),
                                BattleController::GetParticleColorFromMove(move_data, effect_name, true),
                                shared->GetParticleEmissionStyleByName("EmitOneLarge"), render_style::image_components);
    }
    TempAudioControl* audio = TempAudioControl::Instance.get();
    if (audio && audio->NoOtherEffectsPlayedThisMoment()) {
        audio->PlaySfx(sound, 1);
        audio->ResetSfxTimer();
    }
}

// Works in two passes: icons whose effect is no longer in force are destroyed, then the rest are
// moved to their effect's place in the list. When the first of two effects lapses, the second
// one's icon slides from x = -13.0 to -38.8.
void Ally::ResortEffectIndicators() {
    if (!generic_combatant) return;
    const auto& effects = generic_combatant->lasting_effects_added;
    for (auto& [effect, icon] : indicator_objects) {
        // A plain pointer, not the structured binding: clang before 16 cannot capture those.
        const auto* held = effect.get();
        // Effects are compared by identity, so two with the same name keep separate icons.
        const bool in_force = std::any_of(effects.begin(), effects.end(),
                                          [held](const auto& listed) { return listed.get() == held; });
        // The entry itself stays in the map, which is why the other methods test the icon before
        // they use it.
        if (!in_force && icon) engine::Destroy(icon);
    }
    // An effect without an icon still uses up its place k, leaving a gap in the grid.
    for (size_t k = 0; k < effects.size(); ++k) {
        auto found = indicator_objects.find(effects[k]);
        if (found == indicator_objects.end() || !found->second) continue;
        const glm::vec2 at = EffectIconPosition(k);
        found->second->transform().SetLocalPosition({at.x, at.y, 0});
    }
}

void Ally::Die() {
    if (generic_combatant) generic_combatant->Die();
    // The death tint says it; a fallen fighter is no target a player picks.
    engine::ScreenReading& card = engine::ScreenReading::On(gameObject());
    card.mark = "dead";
    card.numbered = false;
    // Destroyed before the map is cleared, since the map holds the references used to reach them.
    for (auto& [effect, icon] : indicator_objects) {
        if (icon) engine::Destroy(icon);
    }
    indicator_objects.clear();
    if (auto* animation = GetComponent<engine::Animation>()) {
        animation->Stop();
        animation->Play("AllyDie");
    }
    const BattleController* battle = BattleController::Instance.get();
    // Grey stands in when there is no battle to supply the side's colour. The same tint goes to
    // the card's overlay and to the figure.
    const engine::Color tint = battle ? (is_enemy ? battle->col_die_enemy : battle->col_die_ally) : engine::Color(0.5f, 0.5f, 0.5f, 1);
    engine::GameObject* overlay = color_overlay.get();
    if (auto* image = overlay ? overlay->GetComponent<engine::Image>() : nullptr) image->color = tint;
    engine::GameObject* figure = model_3d_og.get();
    // The card is finished by this point; what follows concerns only the figure on the stage.
    if (figure == nullptr) return;
    if (auto* animation = figure->GetComponent<engine::Animation>()) {
        animation->Stop();
        animation->Play("AllyDie3D");
    }
    if (auto* billboard = figure->GetComponent<BillboardCreature>(); billboard && billboard->img) {
        // The tint is a material property, so a picture without a material is given one to carry
        // it.
        if (!billboard->img->material) billboard->img->material = std::make_shared<engine::Material>();
        billboard->img->material->SetColor("_ColorifyColor", tint);
    }
}

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::Ally);
