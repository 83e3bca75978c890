/*
 * Turns markup into styled runs in one pass, and builds stripping, spoken reading and escaping on
 * that result. The parser cuts its input at "<": what ParseTag and Open or Close accept changes
 * the style state or adds a sprite, and what they refuse goes to AppendText as plain characters.
 * Each new run takes its style from that state, and glyph positions come from one running count
 * that runs and links share. Sprite readings sit in a table filled by SpriteReading objects, which
 * ReadRichText consults for sprite runs.
 */
#include "engine/ui/RichText.h"

#include "engine/text/Numbers.h"
#include "engine/text/Text.h"
#include "engine/text/Utf8.h"

#include <algorithm>
#include <map>
#include <utility>

namespace engine {
namespace {

constexpr std::string_view kNoparseEnd = "</noparse>";

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Only A to Z change, so the bytes of multi-byte UTF-8 characters pass through intact.
std::string LowerAscii(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](char c) { return LowerAscii(c); });
    return out;
}

// `word` must already be in lower case, since only the characters of `text` are folded before
// comparing.
size_t FindIgnoringAsciiCase(std::string_view text, std::string_view word, size_t from) {
    for (size_t i = from; i + word.size() <= text.size(); ++i) {
        bool match = true;
        for (size_t k = 0; k < word.size() && match; ++k) match = LowerAscii(text[i + k]) == word[k];
        if (match) return i;
    }
    return std::string_view::npos;
}

// One tag's text between "<" and ">": a name, an optional "=value" and
// optional attributes name="value". Values may be quoted.
struct Tag {
    bool closing = false;
    std::string name;
    std::optional<std::string> value;
    std::vector<std::pair<std::string, std::string>> attributes;
};

bool IsNameChar(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Leaves `at` just past the value, closing quote included. A quoted value with no closing quote
// gives nullopt. An unquoted one stops at a space or a quote, so for a"b it returns a and leaves
// `at` on the quote, which ParseTag then refuses.
std::optional<std::string> ReadValue(std::string_view text, size_t& at) {
    if (at < text.size() && text[at] == '"') {
        size_t end = text.find('"', at + 1);
        if (end == std::string_view::npos) return std::nullopt;
        std::string value(text.substr(at + 1, end - at - 1));
        at = end + 1;
        return value;
    }
    size_t end = at;
    while (end < text.size() && text[end] != ' ' && text[end] != '"') ++end;
    std::string value(text.substr(at, end - at));
    at = end;
    return value;
}

// Checks form only; whether the name and its values mean anything is decided by Open and Close.
// Nullopt makes the caller show the whole tag as text.
std::optional<Tag> ParseTag(std::string_view text) {
    Tag tag;
    size_t at = 0;
    if (at < text.size() && text[at] == '/') {
        tag.closing = true;
        ++at;
    }
    size_t name_end = at;
    while (name_end < text.size() && IsNameChar(text[name_end])) ++name_end;
    if (name_end == at) return std::nullopt;
    // Names are folded here so that later comparisons can use lower case literals; values keep
    // their case.
    tag.name = LowerAscii(text.substr(at, name_end - at));
    at = name_end;
    // A closing tag ends right after its name, so "</b >" is not a tag.
    if (tag.closing) return at == text.size() ? std::optional<Tag>(tag) : std::nullopt;
    if (at < text.size() && text[at] == '=') {
        ++at;
        tag.value = ReadValue(text, at);
        if (!tag.value) return std::nullopt;
    }
    while (at < text.size()) {
        // Attributes need a space before them, while trailing spaces alone are accepted, so "<b >"
        // still opens bold.
        if (text[at] != ' ') return std::nullopt;
        while (at < text.size() && text[at] == ' ') ++at;
        if (at == text.size()) break;
        size_t attribute_end = at;
        while (attribute_end < text.size() && IsNameChar(text[attribute_end])) ++attribute_end;
        if (attribute_end == at || attribute_end >= text.size() || text[attribute_end] != '=') return std::nullopt;
        std::string attribute = LowerAscii(text.substr(at, attribute_end - at));
        at = attribute_end + 1;
        auto value = ReadValue(text, at);
        if (!value) return std::nullopt;
        tag.attributes.emplace_back(std::move(attribute), std::move(*value));
    }
    return tag;
}

struct SizeState {
    std::optional<float> size;
    float scale = 1;
};

// Good for one Parse call: the style state is not reset and the result is moved out at the end.
class Parser {
public:
    RichText Parse(std::string_view markup) {
        size_t i = 0;
        while (i < markup.size()) {
            if (noparse_) {
                // Within noparse only its closer is looked for, so other tags stay as characters,
                // though the style in effect still applies. Without a closer the rest of the
                // markup is shown as it stands.
                size_t end = FindIgnoringAsciiCase(markup, kNoparseEnd, i);
                AppendText(markup.substr(i, end == std::string_view::npos ? std::string_view::npos : end - i));
                if (end == std::string_view::npos) break;
                noparse_ = false;
                i = end + kNoparseEnd.size();
                continue;
            }
            if (markup[i] == '<') {
                size_t close = markup.find('>', i + 1);
                size_t next_open = markup.find('<', i + 1);
                // Another "<" before the ">" means this one opens no tag. In "1 < 2 <b>x" the
                // first "<" is text and the second still opens bold. It follows that a value
                // cannot hold "<" or ">", even in quotes.
                if (close != std::string_view::npos && (next_open == std::string_view::npos || next_open > close) &&
                    ApplyTag(markup.substr(i + 1, close - i - 1))) {
                    i = close + 1;
                    continue;
                }
            }
            // Plain text up to the next possible tag.
            size_t end = markup.find('<', i + 1);
            // The search starts after position i, so a refused "<" is consumed as text and the
            // loop moves forward.
            AppendText(markup.substr(i, end == std::string_view::npos ? std::string_view::npos : end - i));
            i = end == std::string_view::npos ? markup.size() : end;
        }
        // Links never closed run to the end of the text.
        for (int index : link_stack_) result_.links[static_cast<size_t>(index)].end_glyph = result_.glyph_count;
        return std::move(result_);
    }

private:
    RichTextRun StyledRun() const {
        RichTextRun run;
        run.first_glyph = result_.glyph_count;
        run.bold = bold_ > 0;
        run.italic = italic_ > 0;
        run.underline = underline_ > 0;
        if (!colors_.empty()) run.color = colors_.back();
        const SizeState size = sizes_.empty() ? SizeState{} : sizes_.back();
        run.size = size.size;
        run.size_scale = size.scale;
        run.link = link_stack_.empty() ? -1 : link_stack_.back();
        return run;
    }

    // Compares style alone, leaving out text, position and sprite fields, so that AppendText can
    // tell whether the last run may grow.
    static bool SameStyle(const RichTextRun& a, const RichTextRun& b) {
        return a.bold == b.bold && a.italic == b.italic && a.underline == b.underline && a.color == b.color &&
               a.size == b.size && a.size_scale == b.size_scale && a.link == b.link;
    }

    void AppendText(std::string_view text) {
        if (text.empty()) return;
        RichTextRun style = StyledRun();
        // Text of an unchanged style joins the last run, so "a<b></b>c" gives one run "ac". A
        // sprite's run never takes text, as it stands for exactly one glyph.
        if (result_.runs.empty() || result_.runs.back().is_sprite || !SameStyle(result_.runs.back(), style)) {
            result_.runs.push_back(std::move(style));
        }
        size_t glyphs = 0;
        // Counts code points rather than bytes: "é" in two bytes adds one glyph.
        for (size_t i = 0; i < text.size(); i += DecodeUtf8(text, i).length) ++glyphs;
        RichTextRun& run = result_.runs.back();
        run.text.append(text);
        run.glyph_count += glyphs;
        result_.visible_text.append(text);
        result_.glyph_count += glyphs;
    }

    bool ApplyTag(std::string_view text) {
        auto tag = ParseTag(text);
        if (!tag) return false;
        return tag->closing ? Close(tag->name) : Open(*tag);
    }

    // Returns false before touching any state, which lets the caller show the tag as text without
    // undoing anything.
    bool Open(const Tag& tag) {
        // On/off tags and noparse take no value or attributes, so "<b=1>" shows as text.
        const bool plain = !tag.value && tag.attributes.empty();
        if (plain) {
            if (int* depth = Flag(tag.name)) {
                ++*depth;
                return true;
            }
            if (tag.name == "noparse") {
                noparse_ = true;
                return true;
            }
        }
        if (tag.name == "color" && tag.value && tag.attributes.empty()) {
            auto color = ParseHtmlColor(*tag.value);
            if (!color) return false;
            colors_.push_back(*color);
            return true;
        }
        if (tag.name == "size" && tag.value && tag.attributes.empty()) return OpenSize(*tag.value);
        if (tag.name == "link" && tag.attributes.empty()) {
            // The end is provisional until the closer or the end of the markup sets it. Links may
            // nest: in "<link=a>x<link=b>y</link>z</link>" a spans glyphs 0 to 3 and b spans 1 to
            // 2, ends excluded, while the run for y carries only b.
            result_.links.push_back({tag.value.value_or(""), result_.glyph_count, result_.glyph_count});
            link_stack_.push_back(static_cast<int>(result_.links.size() - 1));
            return true;
        }
        if (tag.name == "sprite") return AddSprite(tag);
        return false;
    }

    // Percentages multiply and a plain number starts afresh. Size 50 with 150% inside gives {50,
    // 1.5}, a font size of 75; a further 200% gives {50, 3}, or 150; a plain 20 inside that gives
    // {20, 1}.
    bool OpenSize(std::string_view value) {
        SizeState state = sizes_.empty() ? SizeState{} : sizes_.back();
        const bool percent = !value.empty() && value.back() == '%';
        auto number = ParseFloat(percent ? value.substr(0, value.size() - 1) : value);
        if (!number || *number < 0) return false;
        if (percent) {
            state.scale *= *number / 100;
        } else {
            state = {*number, 1};
        }
        // The whole combined state is pushed, so closing a size brings back the outer one without
        // any division.
        sizes_.push_back(state);
        return true;
    }

    // The run is built aside and added only once the tag proves valid. It carries the style and
    // link in effect, so a sprite can be part of a link.
    bool AddSprite(const Tag& tag) {
        RichTextRun run = StyledRun();
        run.is_sprite = true;
        for (const auto& [name, value] : tag.attributes) {
            if (name != "name") return false;
            run.sprite_name = value;
        }
        if (tag.value) {
            auto index = ParseInt32(*tag.value);
            // <sprite=3> picks by index; <sprite="sheet" name="x"> names a sheet.
            if (index && tag.attributes.empty()) {
                run.sprite_index = *index;
            } else if (!tag.attributes.empty()) {
                // With a name attribute the value is a sheet even when it is a number.
                run.sprite_sheet = *tag.value;
            } else {
                return false;
            }
        } else if (tag.attributes.empty()) {
            return false;
        }
        run.glyph_count = 1;
        result_.runs.push_back(std::move(run));
        // Sprites advance the glyph count but add nothing to visible_text, so a glyph index is not
        // a character index into that string.
        ++result_.glyph_count;
        return true;
    }

    // Each style has its own counter or stack, so overlapping tags work: in "<b><i>x</b>y</i>" y
    // is italic only.
    bool Close(const std::string& name) {
        // A closer with nothing open is swallowed, as tags are invisible.
        if (int* depth = Flag(name)) {
            *depth = std::max(*depth - 1, 0);
            return true;
        }
        // Parse consumes the closer of an open noparse itself, so one arriving here has no opener.
        if (name == "noparse") return true;
        if (name == "color") {
            PopBack(colors_);
            return true;
        }
        if (name == "size") {
            PopBack(sizes_);
            return true;
        }
        if (name == "link") {
            if (!link_stack_.empty()) {
                result_.links[static_cast<size_t>(link_stack_.back())].end_glyph = result_.glyph_count;
                link_stack_.pop_back();
            }
            return true;
        }
        return false;
    }

    // The nesting depth of an on/off style tag, or nullptr for other names.
    int* Flag(const std::string& name) {
        if (name == "b") return &bold_;
        if (name == "i") return &italic_;
        if (name == "u") return &underline_;
        return nullptr;
    }

    template <class T>
    static void PopBack(std::vector<T>& stack) {
        if (!stack.empty()) stack.pop_back();
    }

    RichText result_;
    // Depths rather than switches: in "<b><b>x</b>y</b>" y is still bold.
    int bold_ = 0, italic_ = 0, underline_ = 0;
    bool noparse_ = false;
    std::vector<Color> colors_;
    std::vector<SizeState> sizes_;
    // Holds indexes, not pointers, because result_.links may reallocate as links are added.
    std::vector<int> link_stack_;
};

}  // namespace

RichText ParseRichText(std::string_view markup) { return Parser().Parse(markup); }

std::string StripRichText(std::string_view markup) { return ParseRichText(markup).visible_text; }

namespace {

// Filled before main by the static SpriteReading objects, read-only after.
std::map<std::pair<std::string, std::string>, std::string>& SpriteReadings() {
    // Created on first use, so SpriteReading objects in other source files can register whatever
    // order statics are initialised in.
    static std::map<std::pair<std::string, std::string>, std::string> readings;
    return readings;
}

}  // namespace

SpriteReading::SpriteReading(std::string_view sheet, std::string_view name, std::string_view reading) {
    // Registering the same sheet and name again replaces the earlier reading.
    SpriteReadings()[{std::string(sheet), std::string(name)}] = std::string(reading);
}

namespace {

// A reading that starts with a letter is words ("refresh token"); one that
// does not is a symbol (an arrow).
bool ReadsAsWords(std::string_view reading) {
    return !reading.empty() && IsWordCharacter(DecodeUtf8(reading, 0).code_point);
}

// A picture read as words ("refresh token") would run into the words beside it
// ("Tokens!refresh tokenrefresh token"); a symbol (an arrow) keeps its place.
void AppendApart(std::string& read, std::string_view words) {
    if (!read.empty() && read.back() != ' ') read += ' ';
    read.append(words);
}

}  // namespace

std::string ReadRichText(std::string_view markup) {
    std::string read;
    bool after_words = false;
    for (const RichTextRun& run : ParseRichText(markup).runs) {
        if (!run.is_sprite) {
            // The space after a worded sprite is decided only here, once the following text is
            // known. With "token" registered for the sprite, "Get", sprite, sprite, "now" reads
            // "Get token token now".
            if (after_words && !run.text.empty() && run.text.front() != ' ') read += ' ';
            read += run.text;
            after_words = false;
            continue;
        }
        const auto& readings = SpriteReadings();
        auto found = readings.find({run.sprite_sheet, run.sprite_name});
        // An unregistered sprite leaves after_words alone, so text after it is still kept apart
        // from earlier words.
        if (found == readings.end()) continue;
        after_words = ReadsAsWords(found->second);
        if (after_words) {
            AppendApart(read, found->second);
        } else {
            read += found->second;
        }
    }
    return read;
}

// For "a</noparse>b" the result is "<noparse>a<</noparse><noparse>/noparse>b</noparse>": the first
// wrapper shows "a<", the second "/noparse>b". The copied part comes from the input, so its letter
// case survives.
std::string EscapeRichText(std::string_view text) {
    if (text.find('<') == std::string_view::npos) return std::string(text);
    std::string out = "<noparse>";
    size_t from = 0;
    for (size_t at; (at = FindIgnoringAsciiCase(text, kNoparseEnd, from)) != std::string_view::npos;) {
        // "<" ends this wrapper's text; a new wrapper shows the rest of the tag.
        out.append(text.substr(from, at - from));
        out += "<</noparse><noparse>";
        out.append(text.substr(at + 1, kNoparseEnd.size() - 1));
        from = at + kNoparseEnd.size();
    }
    out.append(text.substr(from));
    out += "</noparse>";
    return out;
}

}  // namespace engine
