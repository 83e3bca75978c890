/*
 * Keeps creature entries in a vector, in the order they were added, beside a hash map from id to
 * position, and turns that index into text and back. Methods that add or remove an entry update
 * both containers, since a lookup trusts the stored position. An entry is made either from a
 * creature's stats or by the reader, which walks the lines with one running index and hands
 * finished entries to TryAdd. Lines the reader cannot use are logged, and it goes on at the next
 * header it accepts.
 */
#include "core/QuickFacts.h"

#include "core/SavedCreatureFiles.h"
#include "engine/text/Numbers.h"
#include "engine/text/Text.h"

#include <optional>

namespace zorbel {

// ---------------------------------------------------------------- the map

const animal_quick_facts* QuickFactsIndex::Find(int32_t id) const {
    auto found = position_.find(id);
    // The pointer leads into the vector, so it must not be kept across a Set that appends, a
    // Remove or a clear.
    return found == position_.end() ? nullptr : &entries_[found->second];
}

void QuickFactsIndex::Set(animal_quick_facts facts) {
    if (auto found = position_.find(facts.animal_id); found != position_.end()) {
        entries_[found->second] = std::move(facts);
        return;
    }
    // The size before the push is the index the new entry gets: with three entries stored, the
    // fourth is at 3.
    position_.emplace(facts.animal_id, entries_.size());
    entries_.push_back(std::move(facts));
}

bool QuickFactsIndex::TryAdd(animal_quick_facts facts) {
    if (Contains(facts.animal_id)) return false;
    Set(std::move(facts));
    return true;
}

bool QuickFactsIndex::Remove(int32_t id) {
    auto found = position_.find(id);
    if (found == position_.end()) return false;
    // Erasing moves the later entries down by one, so the map is rebuilt. With ids 5, 7, 9,
    // removing 7 moves 9 from position 2 to 1.
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(found->second));
    position_.clear();
    for (size_t i = 0; i < entries_.size(); ++i) position_.emplace(entries_[i].animal_id, i);
    return true;
}

void QuickFactsIndex::clear() {
    entries_.clear();
    position_.clear();
}

// ---------------------------------------------------------------- fields

namespace {

void Log(const LogLine& log, const std::string& line) {
    if (log) log(line);
}

// The date of a stored text, or `now` when it does not parse in the device's culture.
engine::DateTime DateOf(const std::string& text, const engine::DateTime& now, const std::string& whose, const LogLine& log) {
    if (auto parsed = engine::ParseGeneral(text)) return *parsed;
    Log(log, "ERROR: " + whose + ": the save date \"" + text + "\" does not parse; it is kept as it is");
    return now;
}

std::string OneLine(std::string_view text) {
    std::string line(text);
    for (char& c : line) {
        if (c == '\r' || c == '\n') c = ' ';
    }
    return line;
}

std::optional<int32_t> HeaderId(std::string_view line) {
    line = engine::Trim(line);
    // "[7]" is the shortest header, so "[]" is refused here. For "[42]" the four characters less
    // the two brackets leave "42".
    if (line.size() < 3 || line.front() != '[' || line.back() != ']') return std::nullopt;
    return ParseSavedId(line.substr(1, line.size() - 2));
}

}  // namespace

engine::Result<animal_quick_facts> QuickFactsFromStats(int32_t id, const CreatureStats& stats,
                                                       const engine::DateTime& now, const LogLine& log) {
    // Checking all five keys first is what lets the Find results below be dereferenced without a
    // test.
    for (const char* key : {"Stars", "level", "animal_a", "animal_b", "Name"}) {
        if (!stats.Contains(key)) return engine::Error{std::string("the creature has no \"") + key + "\""};
    }
    animal_quick_facts facts;
    facts.animal_id = id;
    for (auto [key, field] : {std::pair{"Stars", &facts.stars}, std::pair{"level", &facts.level}}) {
        auto number = engine::ParseInt32(*stats.Find(key));
        if (!number) return engine::Error{std::string("the creature's \"") + key + "\" is not a whole number"};
        *field = *number;
    }
    if (const std::string* date = stats.Find("Date Saved")) {
        facts.date_saved_text = *date;
        facts.date_saved = DateOf(*date, now, "creature " + std::to_string(id), log);
    } else {
        facts.date_saved = now;
        facts.date_saved_text = engine::FormatGeneral(now);
    }
    facts.animal_a = *stats.Find("animal_a");
    facts.animal_b = *stats.Find("animal_b");
    facts.animal_Name = *stats.Find("Name");
    return facts;
}

// ---------------------------------------------------------------- the file

std::string WriteQuickFacts(const QuickFactsIndex& index) {
    std::string text;
    for (const animal_quick_facts& facts : index) {
        // The order must match the offsets ReadEntry uses. The empty last string becomes the blank
        // line that closes the entry.
        for (const std::string& line :
             {"[" + std::to_string(facts.animal_id) + "]", std::to_string(facts.stars), OneLine(facts.date_saved_text),
              std::to_string(facts.level), OneLine(facts.animal_a), OneLine(facts.animal_b), OneLine(facts.animal_Name),
              std::string()}) {
            text += line;
            text += '\n';
        }
    }
    return text;
}

namespace {

class QuickFactsReader {
public:
    QuickFactsReader(std::vector<std::string> lines, const engine::DateTime& now, const LogLine& log)
        : lines_(std::move(lines)), now_(now), log_(log) {
        // A UTF-8 byte order mark before the first "[" would make HeaderId refuse that line and
        // cost the first entry.
        if (!lines_.empty() && lines_[0].starts_with("\xEF\xBB\xBF")) lines_[0].erase(0, 3);
    }

    QuickFactsIndex Read() {
        size_t i = 0;
        // Each branch moves i forward by at least one line, so the loop ends on any input.
        while (i < lines_.size()) {
            if (engine::IsEmptyOrWhiteSpace(lines_[i])) {
                ++i;
            } else if (auto id = HeaderId(lines_[i])) {
                i = ReadEntry(i, *id);
            } else {
                Skip(i, "not the start of an entry");
                i = NextHeader(i + 1);
            }
        }
        return std::move(index_);
    }

private:
    static constexpr size_t kEntryLines = 8;

    // Reads the entry whose header is line `at`; returns where the next one may start.
    size_t ReadEntry(size_t at, int32_t id) {
        if (at + kEntryLines - 1 > lines_.size()) return Bad(at, "is cut short");
        const std::string* field = &lines_[at + 1];
        if (at + kEntryLines - 1 < lines_.size() && !engine::IsEmptyOrWhiteSpace(lines_[at + kEntryLines - 1])) {
            return Bad(at, "is longer than an entry");
        }
        auto stars = engine::ParseInt32(field[0]);
        auto level = engine::ParseInt32(field[2]);
        if (!stars) return Bad(at, "has stars that are not a whole number");
        if (!level) return Bad(at, "has a level that is not a whole number");

        animal_quick_facts facts;
        facts.animal_id = id;
        facts.stars = *stars;
        facts.date_saved_text = field[1];
        facts.date_saved = DateOf(field[1], now_, "quick facts [" + std::to_string(id) + "]", log_);
        facts.level = *level;
        facts.animal_a = field[3];
        facts.animal_b = field[4];
        facts.animal_Name = field[5];
        // A duplicate is well formed, so its lines are still consumed and no search for a header
        // is needed.
        if (!index_.TryAdd(std::move(facts))) {
            Log(log_, "ERROR: quick facts line " + std::to_string(at + 1) + ": a second entry for [" +
                          std::to_string(id) + "] is skipped; the first is kept");
        }
        // This can be one past the line count when the closing blank is missing; the loop in Read
        // then simply stops.
        return at + kEntryLines;
    }

    size_t Bad(size_t at, const std::string& why) {
        Skip(at, "the entry " + lines_[at] + " " + why);
        return NextHeader(at + 1);
    }

    void Skip(size_t at, const std::string& why) {
        Log(log_, "ERROR: quick facts line " + std::to_string(at + 1) + ": " + why + "; skipped to the next entry");
    }

    size_t NextHeader(size_t from) const {
        for (size_t i = from; i < lines_.size(); ++i) {
            // Asking for a blank line before the header keeps a name like "[12]" that follows a
            // filled field from being taken for a new entry.
            if (HeaderId(lines_[i]) && (i == 0 || engine::IsEmptyOrWhiteSpace(lines_[i - 1]))) return i;
        }
        return lines_.size();
    }

    std::vector<std::string> lines_;
    engine::DateTime now_;
    // Held by reference, so the caller's log must outlive the reader; ReadQuickFacts uses the
    // reader within a single expression.
    const LogLine& log_;
    QuickFactsIndex index_;
};

}  // namespace

QuickFactsIndex ReadQuickFacts(std::vector<std::string> lines, const engine::DateTime& now, const LogLine& log) {
    return QuickFactsReader(std::move(lines), now, log).Read();
}

}  // namespace zorbel
