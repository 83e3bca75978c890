/*
 * Turns rich text into positioned glyph boxes and finds the link under a point. LayoutText
 * flattens the runs into one row of glyphs, cuts the row into lines, measures them, and places the
 * boxes last, because alignment may need the widest line. Line spans are indices into that row, so
 * its length and order must stay fixed after flattening; breaking a line only sets the width of
 * the space it broke at to zero.
 */
#include "engine/ui/TextMetric.h"

#include "engine/text/Utf8.h"

#include <algorithm>

namespace engine {
namespace {

struct Glyph {
    GlyphBox box;
    float size = 0;
    bool is_space = false;
    bool is_break = false;
};

std::vector<Glyph> Glyphs(const RichText& text, float base_size) {
    std::vector<Glyph> glyphs;
    glyphs.reserve(text.glyph_count);
    for (size_t r = 0; r < text.runs.size(); ++r) {
        const RichTextRun& run = text.runs[r];
        // Size, run and link hold for the whole run, so one Glyph is reused and only its
        // per-character fields are rewritten. A sprite is one glyph that keeps character 0.
        Glyph glyph;
        glyph.size = run.FontSize(base_size);
        glyph.box.run = static_cast<int>(r);
        glyph.box.link = run.link;
        if (run.is_sprite) {
            glyph.box.glyph = glyphs.size();
            glyph.box.width = kSpriteAdvance * glyph.size;
            glyphs.push_back(glyph);
            continue;
        }
        for (size_t i = 0; i < run.text.size();) {
            const Utf8Char c = DecodeUtf8(run.text, i);
            i += c.length;
            glyph.box.glyph = glyphs.size();
            // An invalid sequence still yields a glyph, the replacement character U+FFFD, and
            // takes up room like any other.
            glyph.box.character = c.code_point == kInvalidUtf8 ? 0xFFFD : c.code_point;
            glyph.is_break = c.code_point == '\n';
            glyph.is_space = c.code_point == ' ';
            glyph.box.width = glyph.is_break ? 0 : kAdvance * glyph.size;
            glyphs.push_back(glyph);
        }
    }
    return glyphs;
}

struct LineSpan {
    size_t begin = 0, end = 0;       // glyphs [begin, end)
    size_t dropped = SIZE_MAX;       // the space the line broke at, if any
    float ending_size = 0;           // for an empty line: the size of the break before it
};

float WidthOf(const std::vector<Glyph>& glyphs, const LineSpan& line) {
    float width = 0;
    for (size_t i = line.begin; i < line.end; ++i) {
        if (i != line.dropped) width += glyphs[i].box.width;
    }
    return width;
}

std::vector<LineSpan> BreakLines(std::vector<Glyph>& glyphs, float wrap_width) {
    std::vector<LineSpan> lines;
    if (glyphs.empty()) return lines;
    LineSpan line;
    float x = 0;
    size_t last_space = SIZE_MAX;
    for (size_t i = 0; i < glyphs.size(); ++i) {
        Glyph& g = glyphs[i];
        if (g.is_break) {
            line.end = i + 1;
            lines.push_back(line);
            // The break belongs to the line it ends. Its size is handed on so that an empty line
            // still has a height: after a final break at size 20 the last line is 24 high.
            line = LineSpan{i + 1, i + 1, SIZE_MAX, g.size};
            x = 0;
            last_space = SIZE_MAX;
            continue;
        }
        // Greedy wrap, going back to the latest space. With width 50 and advances of 10, "aaa bbb"
        // reaches x = 50 after the first b; the second b would make 60, so the line ends at the
        // space with width 30, and x restarts at 10 for the b already passed. A space never
        // triggers a break itself, and without an earlier space on the line the word runs on past
        // the width.
        if (wrap_width > 0 && !g.is_space && x + g.box.width > wrap_width && last_space != SIZE_MAX) {
            line.end = last_space + 1;
            line.dropped = last_space;
            glyphs[last_space].box.width = 0;
            lines.push_back(line);
            line = LineSpan{last_space + 1, last_space + 1, SIZE_MAX, glyphs[last_space].size};
            x = 0;
            for (size_t k = line.begin; k < i; ++k) x += glyphs[k].box.width;
            last_space = SIZE_MAX;
        }
        x += g.box.width;
        if (g.is_space) last_space = i;
    }
    // The last line, empty only after a final line break.
    line.end = glyphs.size();
    lines.push_back(line);
    return lines;
}

float AlignmentShare(HorizontalAlignment alignment) {
    switch (alignment) {
        case HorizontalAlignment::Center: return 0.5f;
        case HorizontalAlignment::Right: return 1.0f;
        case HorizontalAlignment::Left: break;
    }
    return 0;
}

}  // namespace

TextLayout LayoutText(std::string_view markup, const TextLayoutOptions& options) {
    return LayoutText(ParseRichText(markup), options);
}

TextLayout LayoutText(RichText text, const TextLayoutOptions& options) {
    TextLayout layout;
    std::vector<Glyph> glyphs = Glyphs(text, options.font_size);
    const std::vector<LineSpan> spans = BreakLines(glyphs, options.wrap_width);

    float y = 0;
    for (const LineSpan& span : spans) {
        float largest = span.begin == span.end ? span.ending_size : 0;
        for (size_t i = span.begin; i < span.end; ++i) largest = std::max(largest, glyphs[i].size);
        TextLine line{y, WidthOf(glyphs, span), kLineHeight * largest};
        layout.width = std::max(layout.width, line.width);
        layout.lines.push_back(line);
        y += line.height;
    }
    layout.height = y;

    const float box_width = options.wrap_width > 0 ? options.wrap_width : layout.width;
    const float share = AlignmentShare(options.alignment);
    for (size_t l = 0; l < spans.size(); ++l) {
        const TextLine& line = layout.lines[l];
        // A line wider than the box gets a negative offset: 120 in a box of 100 starts at -10 when
        // centred and at -20 when right-aligned.
        float x = (box_width - line.width) * share;
        for (size_t i = spans[l].begin; i < spans[l].end; ++i) {
            GlyphBox box = glyphs[i].box;
            box.line = static_cast<int>(l);
            box.x = x;
            box.y = line.y;
            box.height = line.height;
            x += box.width;
            layout.glyphs.push_back(box);
        }
    }
    layout.text = std::move(text);
    return layout;
}

std::optional<std::string> TextLayout::LinkAt(float x, float y) const {
    for (const GlyphBox& box : glyphs) {
        // The box edges are half-open, so a point on the border of two neighbours belongs to the
        // later one, and zero-width boxes, such as line breaks and the spaces lines broke at, are
        // never hit.
        if (box.link < 0) continue;
        if (x >= box.x && x < box.x + box.width && y >= box.y && y < box.y + box.height) {
            return text.links[static_cast<size_t>(box.link)].id;
        }
    }
    return std::nullopt;
}

}  // namespace engine
