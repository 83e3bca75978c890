/*
 * Fills or clears the children a slot already has, finding each by its path at every call. A child
 * or component that is absent is skipped and the rest is still drawn. Both functions write the
 * same children, so a slot can be redrawn or emptied without a reset in between, except that the
 * star changes only when the caller asks for it.
 */
#include "core/OfferSlotGraphics.h"

#include "core/NoAnimalPicture.h"
#include "engine/graphics/Material.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScreenReading.h"
#include "engine/ui/Text.h"
#include "framework/AnimatedXPBar.h"
#include "framework/ShinyLook.h"

namespace zorbel {
namespace {

template <class T>
T* ChildComponent(engine::GameObject& object, const char* path) {
    engine::GameObject* child = object.Find(path);
    return child ? child->GetComponent<T>() : nullptr;
}

void SetChildActive(engine::GameObject& object, const char* path, bool active) {
    if (engine::GameObject* child = object.Find(path)) child->SetActive(active);
}

}  // namespace

void DrawOfferSlot(engine::GameObject& slot, const OfferSlotLook& look) {
    if (auto* picture = ChildComponent<engine::Image>(slot, "Animate/Animal_Img")) {
        picture->sprite = look.picture;
        const auto shiny = ShinyToMaterial(look.shiny_str, false);
        // The slot gets its own copy of the material, so a change made through this picture does
        // not reach the one ShinyToMaterial returned. No shiny material means null, which also
        // clears an earlier creature's.
        picture->material = shiny ? std::make_shared<engine::Material>(*shiny) : nullptr;
    }
    engine::ScreenReading& reading = engine::ScreenReading::On(slot);
    reading.label = look.name;
    reading.line = true;
    SetChildActive(slot, "Level Bar", look.show_level_bar);
    if (look.show_level_bar) {
        if (auto* text = ChildComponent<engine::Text>(slot, "Level Bar/Text")) text->SetText("Lvl " + std::to_string(look.level));
        engine::GameObject* bar = slot.Find("Level Bar/xp bar");
        // The bar may sit under "Level Bar" or directly under the slot.
        if (!bar) bar = slot.Find("xp bar");
        if (auto* xp = bar ? bar->GetComponent<AnimatedXPBar>() : nullptr) {
            // The bar is set to 0 of next_level_exp first, because AddXp then adds curr_exp on top
            // of that start.
            xp->SetInitialExp(0, look.next_level_exp, nullptr, nullptr);
            xp->AddXp(look.curr_exp);
        }
    }
    // Without a count the star is left as it was, not hidden.
    if (look.stars) {
        SetChildActive(slot, "Star", true);
        if (auto* text = ChildComponent<engine::Text>(slot, "Star/Text")) text->SetText(std::to_string(*look.stars));
    }
}

void MakeOfferSlotEmpty(engine::GameObject& slot, bool hide_star) {
    if (auto* picture = ChildComponent<engine::Image>(slot, "Animate/Animal_Img")) {
        picture->sprite = NoAnimalPicture();
        picture->material = nullptr;
    }
    // GetComponent rather than On: a slot without a reading has no label to clear.
    if (auto* reading = slot.GetComponent<engine::ScreenReading>()) reading->label = std::string();
    SetChildActive(slot, "Level Bar", false);
    if (hide_star) SetChildActive(slot, "Star", false);
}

}  // namespace zorbel
