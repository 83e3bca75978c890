/*
 * Fits the tag's background to its text once, then destroys the whole tag object after its
 * lifetime.
 */
#include "battle/EffectTextTab.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

namespace zorbel {

void EffectTextTab::Start() { StartRoutine(ResizeBg()); }

engine::Routine EffectTextTab::ResizeBg() {
    // The text's rendered width is read only after the frame has ended, when the text has been
    // laid out.
    co_await engine::EndOfFrame();
    engine::GameObject* label = gameObject().Find("Text");
    engine::GameObject* bg = gameObject().Find("bg");
    auto* text = label ? label->GetComponent<engine::Text>() : nullptr;
    // The 20 extra units leave 10 on each side of a centred text; if a part is absent the resize
    // is skipped, but the tag still expires.
    if (text && bg && bg->rectTransform()) bg->rectTransform()->SetSizeDelta({text->renderedWidth() + 20, 30});
    co_await engine::Wait(kLifetime);
    engine::Destroy(gameObject());
}

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::EffectTextTab);
