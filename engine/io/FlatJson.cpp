/*
 * Checks and decodes one flat JSON object in a single forward pass, handing each member to a
 * callback as soon as its value is complete. The parsing methods share one cursor, which moves
 * past what they accept and stays near the fault when they fail, so that the error can give a byte
 * position. Members are delivered before the rest of the text is checked, so a caller that needs
 * all or nothing must discard what it received when an error comes back.
 */
#include "engine/io/FlatJson.h"

#include "engine/text/Utf8.h"

#include <optional>

namespace engine {
namespace {

// Good for one pass: the cursor is never rewound.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    Status Object(const std::function<void(std::string, FlatJsonValue)>& member) {
        // A byte-order mark is no part of the text.
        if (text_.starts_with("\xEF\xBB\xBF")) at_ = 3;
        SkipSpace();
        // Another character at the start gets its own message; a text that ends here falls through
        // to "not valid JSON" instead.
        if (at_ < text_.size() && text_[at_] != '{') return Refuse("not a JSON object");
        if (!Take('{')) return Invalid();
        SkipSpace();
        // The empty object is settled here, so the loop can demand a key after every comma:
        // {"a":1,} fails at byte 7, where String finds '}' instead of a quote.
        if (!Take('}')) {
            for (;;) {
                SkipSpace();
                std::optional<std::string> key = String();
                SkipSpace();
                if (!key || !Take(':')) return Invalid();
                SkipSpace();
                // Tested before Value, which would try the bracket as a number and report plain
                // bad syntax.
                if (at_ < text_.size() && (text_[at_] == '[' || text_[at_] == '{'))
                    return Refuse("a value is nested below the top object");
                std::optional<FlatJsonValue> value = Value();
                if (!value) return Invalid();
                member(std::move(*key), std::move(*value));
                SkipSpace();
                if (Take('}')) break;
                if (!Take(',')) return Invalid();
            }
        }
        SkipSpace();
        // Only white space may follow the closing brace; a second object or stray text fails.
        if (at_ != text_.size()) return Invalid();
        return {};
    }

private:
    Status Refuse(std::string reason) const { return Error{std::move(reason)}; }
    // The position counts bytes from 0 and includes a byte-order mark.
    Status Invalid() const { return Error{"not valid JSON (at byte " + std::to_string(at_) + ")"}; }

    // Leaves the cursor alone on a mismatch, so callers can try one character after another.
    bool Take(char c) {
        if (at_ >= text_.size() || text_[at_] != c) return false;
        ++at_;
        return true;
    }
    // The cursor may stand at the end, where substr gives an empty view, but not beyond it, where
    // substr throws. What follows the word is not looked at: "nullx" reads as null, and Object
    // then refuses the 'x'.
    bool TakeWord(std::string_view word) {
        if (text_.substr(at_, word.size()) != word) return false;
        at_ += word.size();
        return true;
    }
    void SkipSpace() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r'))
            ++at_;
    }
    // Needs at least one digit, so "1." and "1e" fail.
    bool Digits() {
        const size_t start = at_;
        while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') ++at_;
        return at_ > start;
    }

    std::optional<FlatJsonValue> Value() {
        if (TakeWord("null")) return FlatJsonValue{FlatJsonValue::Kind::Null, {}};
        if (TakeWord("true")) return FlatJsonValue{FlatJsonValue::Kind::Boolean, "true"};
        if (TakeWord("false")) return FlatJsonValue{FlatJsonValue::Kind::Boolean, "false"};
        if (at_ < text_.size() && text_[at_] == '"') {
            std::optional<std::string> string = String();
            if (!string) return std::nullopt;
            return FlatJsonValue{FlatJsonValue::Kind::String, std::move(*string)};
        }
        // Whatever starts no other value is tried as a number and fails there if it is none.
        return Number();
    }

    // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
    std::optional<FlatJsonValue> Number() {
        const size_t start = at_;
        Take('-');
        // A leading 0 stands alone: in "012" the number ends after the 0, and Object refuses the
        // '1'. The 1-9 test only peeks, so Digits takes that digit again.
        if (!Take('0') && !(at_ < text_.size() && text_[at_] >= '1' && text_[at_] <= '9' && Digits()))
            return std::nullopt;
        // Decided by the notation, not the value: "1.0" and "1e3" are of kind Number, "-0" is an
        // Integer.
        bool integer = true;
        if (Take('.')) {
            integer = false;
            if (!Digits()) return std::nullopt;
        }
        if (Take('e') || Take('E')) {
            integer = false;
            if (!Take('+')) Take('-');
            if (!Digits()) return std::nullopt;
        }
        return FlatJsonValue{integer ? FlatJsonValue::Kind::Integer : FlatJsonValue::Kind::Number,
                             std::string(text_.substr(start, at_ - start))};
    }

    std::optional<unsigned> Hex4() {
        // Checked once for all four digits, so the loop can index without testing the end.
        if (at_ + 4 > text_.size()) return std::nullopt;
        unsigned value = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = text_[at_++];
            value <<= 4;
            if (c >= '0' && c <= '9') value |= static_cast<unsigned>(c - '0');
            else if (c >= 'a' && c <= 'f') value |= static_cast<unsigned>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') value |= static_cast<unsigned>(c - 'A' + 10);
            else return std::nullopt;
        }
        return value;
    }

    // After "\u": one character, a surrogate pair taken whole; a lone half is no character.
    std::optional<char32_t> Escaped16() {
        // A low half cannot come first, so it is refused at once.
        std::optional<unsigned> unit = Hex4();
        if (!unit || (*unit >= 0xDC00 && *unit <= 0xDFFF)) return std::nullopt;
        // Outside the surrogate range the unit is the character itself.
        if (*unit < 0xD800 || *unit > 0xDBFF) return *unit;
        if (!TakeWord("\\u")) return std::nullopt;
        std::optional<unsigned> low = Hex4();
        if (!low || *low < 0xDC00 || *low > 0xDFFF) return std::nullopt;
        // Each half carries ten bits. For D83D DE00: 0x3D << 10 is 0xF400, plus 0x200 is 0xF600,
        // plus 0x10000 is U+1F600.
        return 0x10000 + ((*unit - 0xD800) << 10) + (*low - 0xDC00);
    }

    // Used for keys and values alike. Returns the decoded text without its quotes, or nothing when
    // the text ends before the closing quote.
    std::optional<std::string> String() {
        if (!Take('"')) return std::nullopt;
        std::string out;
        for (;;) {
            if (at_ >= text_.size()) return std::nullopt;
            // Unsigned, because with a signed char the bytes of non-ASCII characters would be
            // negative and fail the control-character test below.
            const unsigned char c = static_cast<unsigned char>(text_[at_]);
            if (c == '"') {
                ++at_;
                return out;
            }
            // JSON allows control characters in strings only as escapes, so a raw line break is an
            // error.
            if (c < 0x20) return std::nullopt;
            if (c != '\\') {
                // Whole characters are copied, so malformed UTF-8 is refused here and does not
                // reach the callback.
                const Utf8Char character = DecodeUtf8(text_, at_);
                if (character.code_point == kInvalidUtf8) return std::nullopt;
                out.append(text_.substr(at_, character.length));
                at_ += character.length;
                continue;
            }
            ++at_;
            if (at_ >= text_.size()) return std::nullopt;
            // The cursor is already past the escape letter, so Escaped16 starts at the first hex
            // digit.
            switch (text_[at_++]) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case '/': out += '/'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u': {
                    std::optional<char32_t> character = Escaped16();
                    if (!character) return std::nullopt;
                    AppendUtf8(out, *character);
                    break;
                }
                default: return std::nullopt;
            }
        }
    }

    // A view only: the caller's text must outlive the Reader. Keys and values are handed out as
    // strings of their own, so the callback may keep them.
    std::string_view text_;
    size_t at_ = 0;
};

}  // namespace

Status ReadFlatJsonObject(std::string_view text, const std::function<void(std::string, FlatJsonValue)>& member) {
    // The callback runs only during this call.
    return Reader(text).Object(member);
}

}  // namespace engine
