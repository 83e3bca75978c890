#include "content/StatsText.h"

#include "content/Packet.h"
#include "engine/text/Text.h"
#include "engine/text/Utf8.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace zorbel {

namespace {

std::string_view StripLeadingJunk(std::string_view line) {
    size_t at = 0;
    while (at < line.size()) {
        engine::Utf8Char c = engine::DecodeUtf8(line, at);
        if (std::find(LeadingJunk.begin(), LeadingJunk.end(), c.code_point) == LeadingJunk.end()) break;
        at += c.length;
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

    // A key the record would write as the empty text (spaces, LF and tabs
    // only) would pair every later string up shifted by one: drop it here.
    // Other white space is content to the record, and kept.
    void Flush() {
        if (!key_ || Packet::StringNullOrWhitespace(*key_)) return;
        std::string joined;
        for (size_t i = 0; i < lines_.size(); ++i) {
            if (i > 0) joined.push_back('\n');
            joined += lines_[i];
        }
        // Appended in place: a text that repeats one header many times costs
        // time in proportion to its length, not to the square of it.
        if (std::string* old = into_.Find(*key_)) old->append("\n").append(joined);
        else into_.Set(*key_, std::move(joined));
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
        if (engine::IsEmptyOrWhiteSpace(line)) continue;
        line = StripLeadingJunk(line);
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            sections.Header(line.substr(1, line.size() - 2));
        } else {
            sections.Line(line);
        }
    }
    sections.Flush();
}

}  // namespace zorbel
