// Creature record encode and decode against a plain copy of the same bytes.
// Goal: both at least half as fast as memcpy for a 60 KB picture.
#include "core/CreatureRecord.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The fixed-length texts come to 2625 bytes (600 of facts, five grades of 85, four moves of 400),
// so the 61440-byte picture makes up most of the record.
zorbel::CreatureStats TypicalStats() {
    zorbel::CreatureStats stats;
    // The two escapes are one UTF-8 letter; the r after them is no hex digit, so it ends the
    // second escape.
    stats.Set("Name", "Bl\xC3\xB6rpus the Magnificent");
    stats.Set("Stars", "12");
    stats.Set("Facts", std::string(600, 'f'));
    for (const char* grade : {"Strength", "Speed", "Intelligence", "Beauty", "Mystical"})
        stats.Set(grade, "A+ (" + std::string(80, 'e') + ")");
    for (const char* skill : {"Vitality", "Attack", "Defense", "Accuracy", "Dodge", "Luck"}) stats.Set(skill, "57");
    for (int move = 0; move < 4; ++move) stats.Set("Move" + std::to_string(move), std::string(400, 'm'));
    stats.Set("seeds", "1A2B, 3C4D, 5E6F");
    stats.Set("level", "1");
    return stats;
}

const std::vector<uint8_t>& Picture() {
    static const std::vector<uint8_t> picture = [] {
        std::vector<uint8_t> bytes(60 * 1024);
        // The cast keeps the low byte, so i = 9 gives 279 - 256 = 23, and the pattern repeats
        // every 256 bytes.
        for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 31);
        return bytes;
    }();
    return picture;
}

// Encoded once, on the first call, and then shared by reference, so callers must not depend on a
// fresh copy.
const std::vector<uint8_t>& Record() {
    static const std::vector<uint8_t> record = zorbel::CreatureToBytes(Picture(), TypicalStats()).value();
    return record;
}

void BM_MemcpyRecordBytes(benchmark::State& state) {
    const std::vector<uint8_t>& record = Record();
    for (auto _ : state) {
        // Allocating and zero-filling the vector is timed along with the copy.
        std::vector<uint8_t> copy(record.size());
        std::memcpy(copy.data(), record.data(), record.size());
        benchmark::DoNotOptimize(copy.data());
        // Together with the escaped pointer above, this makes the copied bytes count as used;
        // otherwise the compiler could drop the memcpy.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * record.size()));
}

void BM_CreatureToBytes(benchmark::State& state) {
    zorbel::CreatureStats stats = TypicalStats();
    for (auto _ : state) {
        auto bytes = zorbel::CreatureToBytes(Picture(), stats);
        benchmark::DoNotOptimize(bytes);
    }
    // Counts encoded record bytes, not picture bytes, so the rate compares directly with the other
    // two benchmarks.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Record().size()));
}

void BM_ReadCreatureRecord(benchmark::State& state) {
    const std::vector<uint8_t>& record = Record();
    for (auto _ : state) {
        auto read = zorbel::ReadCreatureRecord(record);
        benchmark::DoNotOptimize(read);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * record.size()));
}

BENCHMARK(BM_MemcpyRecordBytes);
BENCHMARK(BM_CreatureToBytes);
BENCHMARK(BM_ReadCreatureRecord);

}  // namespace
