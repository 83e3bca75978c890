#pragma once
// The deterministic text metric: how big rich text is and where each glyph
// sits, as a pure function of the markup, the font size and the wrap width.
// There is no font: every character advances kAdvance x its font size (space
// and wide characters alike), an inline sprite advances kSpriteAdvance x its
// size, and a line is kLineHeight x the largest font size on it. So a text's
// measured size is exact and repeatable on every machine.
//
// Coordinates: the origin is the top-left corner of the text block, x to the
// right, y downwards, in the same units as the font size (canvas units).
#include "engine/ui/RichText.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

inline constexpr float kAdvance = 0.5f;
inline constexpr float kSpriteAdvance = 1.0f;
inline constexpr float kLineHeight = 1.2f;

enum class HorizontalAlignment { Left, Center, Right };

struct TextLayoutOptions {
    float font_size = 36;
    // Lines break at spaces to stay within this width; 0 or less: only at
    // line breaks. A word wider than the width is never split: it takes a
    // line of its own and overflows.
    float wrap_width = 0;
    // Lines are placed within the wrap width (or the widest line without one).
    HorizontalAlignment alignment = HorizontalAlignment::Left;
};

struct GlyphBox {
    size_t glyph = 0;         // index in the row of glyphs (RichText)
    char32_t character = 0;   // 0 for a sprite
    int run = 0;              // index in RichText::runs
    int line = 0;
    int link = -1;            // index in RichText::links, -1 outside links
    float x = 0, y = 0;       // top-left corner
    float width = 0, height = 0;  // the advance and the line's height
};

struct TextLine {
    float y = 0;
    float width = 0;  // without the space it broke at
    float height = 0;
};

struct TextLayout {
    RichText text;
    std::vector<GlyphBox> glyphs;  // every glyph, in order; a line break has a zero-width box
    std::vector<TextLine> lines;
    float width = 0;   // the widest line
    float height = 0;  // all lines; 0 for empty text

    // The id of the link whose glyph box holds the point, or nullopt.
    std::optional<std::string> LinkAt(float x, float y) const;
};

TextLayout LayoutText(std::string_view markup, const TextLayoutOptions& options);
TextLayout LayoutText(RichText text, const TextLayoutOptions& options);

}  // namespace engine
