/*
 * Reads a text of "[key]" lines, each followed by its value lines, into a creature's stats. The
 * text first gets uniform line ends and loses a byte order mark; then each line that is not blank
 * is stripped of leading junk and handed to SectionCollector. The collector holds one open section
 * and writes it when the next header arrives, so a final Flush is needed for the last one. Values
 * are added to what the stats already hold.
 */
#include "core/StatsText.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace zorbel {

namespace {

struct CodePoint {
    char32_t value;  // U+FFFD for a byte that does not start valid UTF-8
    size_t length;   // bytes taken
};

CodePoint DecodeAt(std::string_view text, size_t at) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(at);
    if (lead < 0x80) return {lead, 1};
    // A byte from 0x80 to 0xBF can only continue a character, so as a lead it gets length 0 and is
    // refused below.
    size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || lead > 0xF4 || at + length > text.size()) return {U'\uFFFD', 1};
    // The shift masks off the length bits: 0xE2 with length 3 keeps 0x02, and E2 82 AC then adds
    // up to U+20AC.
    char32_t value = lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return {U'\uFFFD', 1};
        value = (value << 6) | (byte(at + i) & 0x3F);
    }
    static constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
    // Refuses values written in more bytes than needed, such as C0 80 for 0, along with surrogates
    // and values past the Unicode range. Just one byte is consumed, so decoding resumes at the
    // very next one.
    if (value < kShortest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return {U'\uFFFD', 1};
    return {value, length};
}

// The Unicode White_Space set. The zero-width marks (U+200B to U+200F, U+FEFF)
// are not in it, so a line of them counts as content.
bool IsWhiteSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

bool IsBlank(std::string_view text) {
    for (size_t at = 0; at < text.size();) {
        CodePoint cp = DecodeAt(text, at);
        if (!IsWhiteSpace(cp.value)) return false;
        at += cp.length;
    }
    return true;
}

std::string_view StripLeadingJunk(std::string_view line) {
    size_t at = 0;
    while (at < line.size()) {
        CodePoint cp = DecodeAt(line, at);
        if (std::find(LeadingJunk.begin(), LeadingJunk.end(), cp.value) == LeadingJunk.end()) break;
        at += cp.length;
    }
    return line.substr(at);
}

std::string NormaliseLineEnds(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r') {
            out.push_back(text[i]);
            continue;
        }
        out.push_back('\n');
        // "\r\n" becomes one line end and a lone "\r" becomes one too: "a\r\nb\rc" turns into
        // "a\nb\nc".
        if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    }
    return out;
}

class SectionCollector {
public:
    explicit SectionCollector(CreatureStats& into) : into_(into) {}

    void Header(std::string_view key) {
        Flush();
        key_ = std::string(key);
        lines_.clear();
    }

    void Line(std::string_view line) { lines_.emplace_back(line); }

    // A blank key would be written as the empty text in a record, and every
    // string after it would then pair up shifted by one: drop it here.
    void Flush() {
        // Without a key there has been no header yet, so lines ahead of the first header are
        // dropped.
        if (!key_ || IsBlank(*key_)) return;
        std::string joined;
        for (size_t i = 0; i < lines_.size(); ++i) {
            if (i > 0) joined.push_back('\n');
            joined += lines_[i];
        }
        // A key that is already there, from this text or from before, keeps its value and gets the
        // new lines below it: "a" and then "b" gives "a\nb".
        if (const std::string* old = into_.Find(*key_)) joined = *old + "\n" + joined;
        into_.Set(*key_, std::move(joined));
    }

private:
    CreatureStats& into_;
    std::optional<std::string> key_;
    std::vector<std::string> lines_;
};

}  // namespace

void ParseAndInjectStatsString(CreatureStats& injectInto, std::string_view text) {
    if (text.empty()) return;
    std::string normalised = NormaliseLineEnds(text);
    std::string_view rest = normalised;
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (rest.starts_with(kByteOrderMark)) rest.remove_prefix(kByteOrderMark.size());

    SectionCollector sections(injectInto);
    while (!rest.empty()) {
        size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        // Blankness is tested before the junk is stripped, so a line of junk that is not white
        // space still counts, as an empty line.
        if (IsBlank(line)) continue;
        line = StripLeadingJunk(line);
        // The closing bracket must be the very last character: "[Name] " with a space after it is
        // a value line. The size test keeps a lone "[" from passing as a header.
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            sections.Header(line.substr(1, line.size() - 2));
        } else {
            sections.Line(line);
        }
    }
    sections.Flush();
}

}  // namespace zorbel
