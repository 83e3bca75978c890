#pragma once
// Rich text as pure data: markup parsed into runs of one style, the visible
// text, and the links with their spans. Components (Text, ScreenText) and the
// text metric build on this; nothing here knows about objects or frames.
//
// Tags (names in any case): <b> <i> <u>, <color=#RRGGBB> (any form
// ParseHtmlColor takes, optionally quoted), <size=50> (font units) or
// <size=150%> (of the size in effect), <link="id">, <link=id> or <link> (id
// ""), <sprite="sheet" name="name">, <sprite name="name"> or <sprite=3>, each
// closed by </b>, </color>, </size>, </link> ...; <noparse>...</noparse> shows
// its content as it stands. A tag that is unknown or malformed is not a tag:
// it shows as text. A closing tag without an opening one is dropped.
#include "engine/graphics/Color.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The visible text is a row of glyphs: each character is one glyph, and so
// is each inline sprite.
struct RichTextRun {
    std::string text;  // the characters (empty for a sprite)
    size_t first_glyph = 0;
    size_t glyph_count = 0;

    bool bold = false;
    bool italic = false;
    bool underline = false;
    std::optional<Color> color;  // none: the component's colour
    // Font size: `size` (or, when none, the component's size) times `size_scale`.
    std::optional<float> size;
    float size_scale = 1;
    int link = -1;  // index into RichText::links, -1 outside links

    bool is_sprite = false;
    std::string sprite_sheet;  // "" when the tag names no sheet
    std::string sprite_name;   // "" when the tag gives an index
    int sprite_index = -1;

    float FontSize(float base_size) const { return (size ? *size : base_size) * size_scale; }
};

struct RichTextLink {
    std::string id;
    size_t first_glyph = 0;
    size_t end_glyph = 0;  // one past the last
};

struct RichText {
    std::vector<RichTextRun> runs;
    std::vector<RichTextLink> links;
    std::string visible_text;  // the characters of every run; sprites add none
    size_t glyph_count = 0;
};

RichText ParseRichText(std::string_view markup);

// The visible text: tags removed, sprites removed, noparse content kept.
std::string StripRichText(std::string_view markup);

// The text as a reader of the screen says it: the visible text with each
// inline sprite as its registered reading (none: nothing).
std::string ReadRichText(std::string_view markup);

// What an inline sprite shows, for readers of the screen ("↑" for an arrow,
// "unlock token" for a token's picture). Registered at start-up, as a static
// object beside the code that writes the sprite's tag.
struct SpriteReading {
    SpriteReading(std::string_view sheet, std::string_view name, std::string_view reading);
};

// Makes outside text (a peer's name, a downloaded creature name) show exactly
// as it is when joined into rich text: it is wrapped in <noparse> when it
// holds a "<", and a "</noparse>" inside it is split so it cannot end the
// wrapper early. Text without "<" comes back unchanged.
std::string EscapeRichText(std::string_view text);

}  // namespace engine
