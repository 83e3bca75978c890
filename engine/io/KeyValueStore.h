#pragma once
// The key-value store of a World: ints, floats and strings under UTF-8 keys,
// kept in memory and written whole to prefs.json in the data folder on Save
// (and when the World shuts down). A prefs file that cannot be read is kept
// aside under another name and logged; the store then starts empty, so the
// game runs on its defaults instead of failing to start. A value of another
// kind (a boolean, a list) or out of range (an integer beyond 32 bits) drops
// that key alone, logged, with a copy of the file as it was kept aside.
#include "engine/core/Log.h"
#include "engine/core/Result.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class KeyValueStore {
public:
    static constexpr const char* kFileName = "prefs.json";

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

private:
    using Value = std::variant<int32_t, float, std::string>;

    void Load();
    void KeepAside(const std::string& reason);
    void KeepCopy(const std::string& what);
    std::filesystem::path NextAsidePath() const;
    template <class T>
    const T* Find(std::string_view key) const;
    void Put(std::string_view key, Value value);

    std::filesystem::path folder_;
    std::filesystem::path file_;
    EngineLog& log_;
    std::map<std::string, Value, std::less<>> values_;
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
