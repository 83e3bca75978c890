#include "engine/io/KeyValueStore.h"

#include "engine/core/World.h"
#include "engine/io/Files.h"

#include <nlohmann/json.hpp>

#include <limits>

namespace engine {

KeyValueStore::KeyValueStore(std::filesystem::path folder, EngineLog& log)
    : folder_(std::move(folder)), file_(folder_ / kFileName), log_(log) {
    Load();
}

void KeyValueStore::Load() {
    if (!FileExists(file_)) return;
    Result<std::string> text = ReadAllText(file_);
    if (!text) return KeepAside(text.error().message);
    nlohmann::json root = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded()) return KeepAside("not valid JSON");
    if (!root.is_object()) return KeepAside("not a JSON object");
    std::map<std::string, Value, std::less<>> loaded;
    for (auto& [key, value] : root.items()) {
        if (value.is_number_integer() && value.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
            value.get<int64_t>() <= std::numeric_limits<int32_t>::max()) {
            loaded.emplace(key, value.get<int32_t>());
        } else if (value.is_number_float()) {
            loaded.emplace(key, value.get<float>());
        } else if (value.is_string()) {
            loaded.emplace(key, value.get<std::string>());
        } else if (value.is_null()) {
            // JSON has no NaN or infinity: such a float was written as null and reads as missing.
            continue;
        } else {
            return KeepAside("the value of \"" + key + "\" is no int, float or string");
        }
    }
    values_ = std::move(loaded);
}

void KeyValueStore::KeepAside(const std::string& reason) {
    // Never overwrite an earlier kept copy: each may hold what a player lost.
    std::filesystem::path aside;
    for (int n = 1;; ++n) {
        aside = folder_ / ("prefs.corrupt-" + std::to_string(n) + ".json");
        if (!FileExists(aside)) break;
    }
    std::error_code error;
    std::filesystem::rename(file_, aside, error);
    log_.Write(LogLevel::Error, "The key-value store " + file_.string() + " could not be read (" + reason + "); " +
                                    (error ? "it could not be moved aside (" + error.message() + ")"
                                           : "it was kept as " + aside.filename().string()) +
                                    " and the defaults are used");
}

template <class T>
const T* KeyValueStore::Find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : std::get_if<T>(&it->second);
}

void KeyValueStore::Put(std::string_view key, Value value) {
    auto it = values_.find(key);
    if (it == values_.end()) values_.emplace(std::string(key), std::move(value));
    else it->second = std::move(value);
    dirty_ = true;
}

int32_t KeyValueStore::GetInt(std::string_view key, int32_t default_value) const {
    const int32_t* value = Find<int32_t>(key);
    return value ? *value : default_value;
}

float KeyValueStore::GetFloat(std::string_view key, float default_value) const {
    const float* value = Find<float>(key);
    return value ? *value : default_value;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view default_value) const {
    const std::string* value = Find<std::string>(key);
    return value ? *value : std::string(default_value);
}

void KeyValueStore::SetInt(std::string_view key, int32_t value) { Put(key, value); }
void KeyValueStore::SetFloat(std::string_view key, float value) { Put(key, value); }
void KeyValueStore::SetString(std::string_view key, std::string_view value) { Put(key, std::string(value)); }

bool KeyValueStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void KeyValueStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    dirty_ = true;
}

void KeyValueStore::DeleteAll() {
    values_.clear();
    dirty_ = true;
}

Status KeyValueStore::Save() {
    if (!dirty_) return {};
    nlohmann::json root = nlohmann::json::object();
    for (const auto& entry : values_) {
        std::visit([&](const auto& v) { root[entry.first] = v; }, entry.second);
    }
    if (Status made = CreateDirectories(folder_); !made) return made;
    // Invalid UTF-8 (a downloaded name, say) is written as U+FFFD rather than failing the save.
    Status written = WriteFileAtomic(file_, root.dump(2, ' ', false, nlohmann::json::error_handler_t::replace));
    if (!written) {
        log_.Write(LogLevel::Error, "The key-value store could not be saved: " + written.error().message);
        return written;
    }
    dirty_ = false;
    return {};
}

namespace PlayerPrefs {
namespace {
KeyValueStore& Store() { return World::Current().prefs(); }
}  // namespace

int32_t GetInt(std::string_view key, int32_t default_value) { return Store().GetInt(key, default_value); }
float GetFloat(std::string_view key, float default_value) { return Store().GetFloat(key, default_value); }
std::string GetString(std::string_view key, std::string_view default_value) { return Store().GetString(key, default_value); }
void SetInt(std::string_view key, int32_t value) { Store().SetInt(key, value); }
void SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
void SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
bool HasKey(std::string_view key) { return Store().HasKey(key); }
void DeleteKey(std::string_view key) { Store().DeleteKey(key); }
void DeleteAll() { Store().DeleteAll(); }
Status Save() { return Store().Save(); }
}  // namespace PlayerPrefs

}  // namespace engine
