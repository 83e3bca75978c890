/*
 * Setters store a value, mark the layout stale and queue the text with its World's UiSystem;
 * Layout later measures the markup and keeps the result. The link lookups and BlockOrigin read
 * that kept result, so after a change they describe the old words until Layout has run.
 * GetPreferredValues measures afresh and leaves the kept layout alone.
 */
#include "engine/ui/Text.h"

#include "engine/core/ReadableChanges.h"
#include "engine/assets/JsonFormats.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/ServiceHost.h"
#include "engine/ui/UiSystem.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Text);

void Text::Reflect(TypeBuilder<Text>& type) {
    // Writes by name go through the setters, so they too mark the layout stale and count as a
    // readable change.
    type.Property("text", &Text::text, &Text::SetText)
        .Property("fontSize", &Text::fontSize, &Text::SetFontSize)
        .Property("alignment", &Text::alignment, &Text::SetAlignment)
        .Property("enableWordWrapping", &Text::enableWordWrapping, &Text::SetEnableWordWrapping)
        .Property("richText", &Text::richText, &Text::SetRichText)
        .Method("SetText", &Text::SetText);
}

void Text::SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    if (!clock) {
        Changed();
        return;
    }
    // A clock tick is counted apart from other changes, but its new words still need measuring, so
    // the layout steps of Changed are repeated here.
    ReadableChanges::NoteClock();
    dirty_ = true;
    QueueLayout();
}

void Text::SetFontSize(float size) {
    if (size == font_size_) return;
    font_size_ = size;
    Changed();
}

void Text::SetAlignment(TextAnchor alignment) {
    alignment_ = alignment;
    Changed();
}

void Text::SetEnableWordWrapping(bool wrap) {
    wrap_ = wrap;
    Changed();
}

void Text::SetRichText(bool rich) {
    rich_text_ = rich;
    Changed();
}

void Text::Changed() {
    ReadableChanges::Note();
    dirty_ = true;
    QueueLayout();
}

void Text::QueueLayout() {
    // A text that does not show is queued again when it begins to (OnEnable).
    if (layout_queued_ || !isActiveAndEnabled() || gameObject().isTemplate()) return;
    // Without a UI there is no layout pass; the UI queues every showing text when it is made.
    if (UiSystem* ui = ServiceHost::Find<UiSystem>(gameObject().world())) {
        // Stays false when there is no UI, so a later call can still queue the text; once true,
        // further changes add no second entry.
        layout_queued_ = true;
        ui->QueueLayout(*this);
    }
}

// LayoutText takes markup, so with rich text off the tags are escaped and measured as plain
// characters.
std::string Text::Markup(const std::string& text) const { return rich_text_ ? text : EscapeRichText(text); }

std::string Text::GetParsedText() const { return rich_text_ ? StripRichText(text_) : text_; }

std::string Text::GetReadText() const { return rich_text_ ? ReadRichText(text_) : text_; }

TextLayoutOptions Text::Options(float wrap_width) const {
    TextLayoutOptions options;
    options.font_size = font_size_;
    options.wrap_width = wrap_width;
    // The anchors run row by row, three to a row: MiddleRight is 5, so 5 % 3 = 2 gives the right
    // column and 5 / 3 = 1 the middle row.
    const int column = static_cast<int>(alignment_) % 3;
    options.alignment = column == 0 ? HorizontalAlignment::Left
                      : column == 1 ? HorizontalAlignment::Center
                                    : HorizontalAlignment::Right;
    return options;
}

glm::vec2 Text::GetPreferredValues(const std::string& text, float width) const {
    const TextLayout layout = LayoutText(Markup(text), Options(width));
    return {layout.width, layout.height};
}

void Text::Layout() {
    const float width = rectTransform().rect().width;
    if (!dirty_ && width == laid_out_width_) return;
    const std::string markup = Markup(text_);
    layout_ = LayoutText(markup, Options(wrap_ ? width : 0));
    // Wrapped lines hide the natural width, so it takes a second, unwrapped measurement.
    preferred_width_ = wrap_ ? LayoutText(markup, Options(0)).width : layout_.width;
    laid_out_width_ = width;
    dirty_ = false;
}

glm::vec2 Text::BlockOrigin() const {
    // Lines sit within the wrap width (or the block's own width), the block against the anchored edge.
    const Rect r = const_cast<Text*>(this)->rectTransform().rect();
    const int column = static_cast<int>(alignment_) % 3, row = static_cast<int>(alignment_) / 3;
    const float block_width = wrap_ ? r.width : layout_.width;
    const float left = column == 0 ? r.x : column == 1 ? r.x + (r.width - block_width) / 2 : r.x + r.width - block_width;
    // The rect's y grows upwards. With r.y = -50, height 100 and a block 40 high, the middle row
    // gives -50 + 140 / 2 = 20, so the block spans 20 to -20.
    const float top = row == 0 ? r.y + r.height : row == 1 ? r.y + (r.height + layout_.height) / 2 : r.y + layout_.height;
    return {left, top};
}

std::optional<std::string> Text::FindIntersectingLink(glm::vec2 screen_point, const Camera* camera) const {
    const RectTransform& rect = const_cast<Text*>(this)->rectTransform();
    auto local = RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, screen_point, camera);
    if (!local) return std::nullopt;
    const glm::vec2 origin = BlockOrigin();
    // Layout coordinates start at the block's top-left and grow downwards, hence the flipped y.
    return layout_.LinkAt(local->x - origin.x, origin.y - local->y);
}

std::vector<Text::LinkSpot> Text::LinkSpots() const {
    std::vector<LinkSpot> spots(layout_.text.links.size());
    for (size_t index = 0; index < spots.size(); ++index) spots[index].id = layout_.text.links[index].id;
    for (const RichTextRun& run : layout_.text.runs) {
        // One link may span several runs, so their texts are joined in order.
        if (run.link >= 0) spots[static_cast<size_t>(run.link)].text += run.text;
    }
    const glm::vec2 origin = BlockOrigin();
    std::vector<bool> placed(spots.size(), false);
    for (const GlyphBox& box : layout_.glyphs) {
        // Only a link's first glyph places it; a link without glyphs keeps the point (0, 0).
        if (box.link < 0 || placed[static_cast<size_t>(box.link)]) continue;
        placed[static_cast<size_t>(box.link)] = true;
        spots[static_cast<size_t>(box.link)].local_point = {origin.x + box.x + box.width / 2,
                                                            origin.y - box.y - box.height / 2};
    }
    return spots;
}

}  // namespace engine
