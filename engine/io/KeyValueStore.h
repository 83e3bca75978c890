#pragma once
// The key-value store of a World: ints, floats and strings under UTF-8 keys,
// kept in memory and written whole to prefs.json in the data folder on Save
// (and when the World shuts down), with the same text written whole beside it
// as the last good copy. A prefs file that cannot be read (cut short, larger
// than kMaxFileSize, a value nested below the top object) is kept aside under
// another name and logged; the store then starts from the last good copy, or
// empty when that cannot be read either, so the game runs instead of failing
// to start, and `recovery()` says which. A value of another kind (a boolean)
// or out of range (an integer beyond 32 bits, a number beyond a float) drops
// that key alone, logged, with a copy of the file as it was kept aside.
#include "engine/core/Log.h"
#include "engine/core/Result.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class KeyValueStore {
public:
    static constexpr const char* kFileName = "prefs.json";
    static constexpr const char* kLastGoodFileName = "prefs.last-good.json";
    // Far above what a player's settings and progress take; a larger file is
    // no store's, and is set aside before it is read (a save refuses to write one).
    static constexpr size_t kMaxFileSize = size_t{4} << 20;

    // How the store started when prefs.json was there but could not be read.
    struct Recovery {
        enum class From { LastGoodCopy, Nothing };
        From from = From::Nothing;
        std::string cause;  // "not valid JSON (at byte 12)", "larger than 4 MiB"
    };

    // Reads `folder`/prefs.json if it is there.
    KeyValueStore(std::filesystem::path folder, EngineLog& log);

    // A key stored with another type reads as missing. A float that is not a
    // finite number is kept until the World restarts but not written.
    int32_t GetInt(std::string_view key, int32_t default_value = 0) const;
    float GetFloat(std::string_view key, float default_value = 0) const;
    std::string GetString(std::string_view key, std::string_view default_value = "") const;
    void SetInt(std::string_view key, int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the file when anything changed since the last write.
    Status Save();
    const std::filesystem::path& file() const { return file_; }
    // Set when the file could not be read at the start: the store began from
    // its last good copy or empty. A key dropped alone is only logged.
    const std::optional<Recovery>& recovery() const { return recovery_; }

private:
    using Value = std::variant<int32_t, float, std::string>;
    using Values = std::map<std::string, Value, std::less<>>;
    struct Loaded {
        Values values;
        std::string dropped;  // the keys left out and why, for the log
    };

    void Load();
    Result<Loaded> ReadStoreFile(const std::filesystem::path& path) const;
    void StartFromLastGoodCopy(const std::string& cause);
    void KeepAside(const std::string& reason);
    void KeepCopy(const std::string& what);
    std::filesystem::path NextAsidePath() const;
    template <class T>
    const T* Find(std::string_view key) const;
    void Put(std::string_view key, Value value);

    std::filesystem::path folder_;
    std::filesystem::path file_;
    std::filesystem::path last_good_;
    EngineLog& log_;
    Values values_;
    std::optional<Recovery> recovery_;
    bool dirty_ = false;
};

// The calling thread's World store, in the game's terms.
namespace PlayerPrefs {
int32_t GetInt(std::string_view key, int32_t default_value = 0);
float GetFloat(std::string_view key, float default_value = 0);
std::string GetString(std::string_view key, std::string_view default_value = "");
void SetInt(std::string_view key, int32_t value);
void SetFloat(std::string_view key, float value);
void SetString(std::string_view key, std::string_view value);
bool HasKey(std::string_view key);
void DeleteKey(std::string_view key);
void DeleteAll();
Status Save();
}  // namespace PlayerPrefs

}  // namespace engine
