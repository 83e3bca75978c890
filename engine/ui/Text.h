#pragma once
// A text label with rich-text tags. Its size comes from the deterministic
// metric, computed in the frame's layout pass: sizes read at the end of the
// frame in which the text was set (or later) are exact, and reads before the
// pass see the previous layout, as with a real text renderer. The pass lays
// out only the texts that changed since (their properties or their rect's
// size) and those that have just begun to show.
#include "engine/ui/Graphic.h"
#include "engine/ui/TextMetric.h"

#include <glm/vec2.hpp>

#include <optional>
#include <string>
#include <vector>

namespace engine {

class Camera;

enum class TextAnchor {
    UpperLeft = 0, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

class Text : public Graphic {
    ENGINE_COMPONENT(Text, Graphic)
public:
    const std::string& text() const { return text_; }
    void SetText(std::string text);
    float fontSize() const { return font_size_; }
    void SetFontSize(float size);
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor alignment);
    bool enableWordWrapping() const { return wrap_; }
    void SetEnableWordWrapping(bool wrap);
    bool richText() const { return rich_text_; }
    void SetRichText(bool rich);

    // Set by whoever draws a text that changes with time alone (a countdown, a
    // frame rate): readers of the screen take a change of it for no change,
    // and read its new words alone (ReadableChanges::NoteClock).
    Readable<bool> clock = false;

    // As of the last layout pass. Preferred width: the widest line without
    // wrapping; preferred and rendered height: wrapped at the rect's width.
    float preferredWidth() const { return preferred_width_; }
    float preferredHeight() const { return layout_.height; }
    float renderedWidth() const { return layout_.width; }
    float renderedHeight() const { return layout_.height; }
    int lineCount() const { return static_cast<int>(layout_.lines.size()); }
    const TextLayout& textInfo() const { return layout_; }
    // True when something changed since the last layout pass.
    bool havePropertiesChanged() const { return dirty_; }

    // The text as shown: tags removed.
    std::string GetParsedText() const;
    // The same as a reader of the screen says it: inline sprites as their readings.
    std::string GetReadText() const;
    // The size the text would take wrapped at `width` (0: no wrapping), now.
    glm::vec2 GetPreferredValues(const std::string& text, float width) const;

    // The id of the link under a screen point, using the camera of the press
    // (null on a screen canvas); nullopt when no link lies there.
    std::optional<std::string> FindIntersectingLink(glm::vec2 screen_point, const Camera* camera) const;

    // Each link as of the last layout pass: its id, its shown text and the
    // middle of its first glyph, in the rect's local coordinates.
    struct LinkSpot {
        std::string id;
        std::string text;
        glm::vec2 local_point{0};
    };
    std::vector<LinkSpot> LinkSpots() const;

    // Lays the text out now (the layout pass calls it; ForceMeshUpdate is the game's name).
    void Layout();
    void ForceMeshUpdate() { Layout(); }

    static void Reflect(TypeBuilder<Text>& type);

protected:
    void OnEnable() override { QueueLayout(); }
    void OnRectTransformDimensionsChange() override { QueueLayout(); }

private:
    friend class UiSystem;
    TextLayoutOptions Options(float wrap_width) const;
    // Where the laid-out block's top-left corner lies in the rect, as drawn.
    glm::vec2 BlockOrigin() const;
    std::string Markup(const std::string& text) const;
    void Changed();
    // Asks the World's layout pass to look at this text.
    void QueueLayout();
    bool layout_queued_ = false;

    std::string text_;
    float font_size_ = 36;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool wrap_ = true;
    bool rich_text_ = true;

    bool dirty_ = true;
    float laid_out_width_ = -1;
    TextLayout layout_;
    float preferred_width_ = 0;
};

}  // namespace engine
