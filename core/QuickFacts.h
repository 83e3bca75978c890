#pragma once
// The quick-facts index ("quick_facts2.txt"): the few facts of each saved
// creature that the saved list sorts and searches by, so the list is built
// without opening every record. Eight lines per entry:
//   [id]  stars  date saved  level  animal_a  animal_b  name  (empty line)
// The index repeats what the records hold; the records are the truth, and an
// entry the reader cannot use is rebuilt from its record (SavedCreatureStore).
#include "battle/rules/CreatureStats.h"
#include "engine/core/Result.h"
#include "engine/text/DateTime.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zorbel {

using LogLine = std::function<void(const std::string&)>;

struct animal_quick_facts {
    int32_t animal_id = 0;
    int32_t stars = 0;
    // A wall-clock reading; the moment of reading when the stored text does
    // not parse in the device's culture (the list then sorts it as new).
    engine::DateTime date_saved;
    // The date as it was stored, written back unchanged, so a save date in
    // another culture's form survives a change of the device's culture.
    std::string date_saved_text;
    int32_t level = 0;
    std::string animal_a;
    std::string animal_b;
    std::string animal_Name;

    friend bool operator==(const animal_quick_facts&, const animal_quick_facts&) = default;
};

// The index in memory: entries by id, in the order they were added.
class QuickFactsIndex {
public:
    const animal_quick_facts* Find(int32_t id) const;
    bool Contains(int32_t id) const { return Find(id) != nullptr; }
    // Replaces the entry of that id in its place, or appends it.
    void Set(animal_quick_facts facts);
    // Appends; false, changing nothing, when the id has an entry.
    bool TryAdd(animal_quick_facts facts);
    bool Remove(int32_t id);
    void clear();

    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }
    const std::vector<animal_quick_facts>& entries() const { return entries_; }

private:
    std::vector<animal_quick_facts> entries_;
    std::unordered_map<int32_t, size_t> position_;
};

// The entry a creature's stats give. Fails, naming the key, when "Stars",
// "level", "animal_a", "animal_b" or "Name" is missing or "Stars" or "level"
// is not a whole number. A "Date Saved" that does not parse in the device's
// culture keeps its text and is dated `now` (logged); a missing one is `now`.
engine::Result<animal_quick_facts> QuickFactsFromStats(int32_t id, const CreatureStats& stats,
                                                       const engine::DateTime& now, const LogLine& log);

// The file's text. Line breaks inside a field (names come from the content
// host and from trade peers) are written as spaces, so every entry keeps its
// eight lines.
std::string WriteQuickFacts(const QuickFactsIndex& index);

// Reads an index by position: an entry starts at a line "[N]" (N a whole
// number) at the start of the file or after an empty line, and is the seven
// lines after it, the last of them empty (or the end of the file). A bad
// entry (cut short, a number that does not parse, an eighth line that is not
// empty) is skipped with a log and the reading goes on at the next such "[N]"
// line; of two entries for one id the first is kept, with a log. Dates that do
// not parse keep their text and are dated `now` (logged).
QuickFactsIndex ReadQuickFacts(std::vector<std::string> lines, const engine::DateTime& now, const LogLine& log);

}  // namespace zorbel
