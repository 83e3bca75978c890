#include "engine/io/KeyValueStore.h"

#include "engine/core/World.h"
#include "engine/io/Files.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <optional>

namespace engine {

KeyValueStore::KeyValueStore(std::filesystem::path folder, EngineLog& log)
    : folder_(std::move(folder)), file_(folder_ / kFileName), log_(log) {
    Load();
}

namespace {

// What a stored value reads as, or why it cannot be one of the store's kinds.
struct ReadValue {
    std::optional<std::variant<int32_t, float, std::string>> value;
    std::string refusal;  // empty when the value reads or is a null
};

ReadValue ToStoredValue(const nlohmann::json& value) {
    if (value.is_number_unsigned()) {
        // Checked as unsigned: 18446744073709551615 must not read as -1.
        const uint64_t number = value.get<uint64_t>();
        if (number <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return {static_cast<int32_t>(number), {}};
        return {{}, value.dump() + " is beyond 32 bits"};
    }
    if (value.is_number_integer()) {
        const int64_t number = value.get<int64_t>();
        if (number >= std::numeric_limits<int32_t>::min() && number <= std::numeric_limits<int32_t>::max())
            return {static_cast<int32_t>(number), {}};
        return {{}, value.dump() + " is beyond 32 bits"};
    }
    if (value.is_number_float()) {
        const double number = value.get<double>();
        if (std::isfinite(number) && std::fabs(number) <= std::numeric_limits<float>::max())
            return {static_cast<float>(number), {}};
        return {{}, value.dump() + " is beyond a float"};
    }
    if (value.is_string()) return {value.get<std::string>(), {}};
    // JSON has no NaN or infinity: such a float was written as null and reads as missing.
    if (value.is_null()) return {};
    return {{}, std::string("a ") + value.type_name() + " is no int, float or string"};
}

}  // namespace

void KeyValueStore::Load() {
    if (!FileExists(file_)) return;
    Result<std::string> text = ReadAllText(file_);
    if (!text) return KeepAside(text.error().message);
    nlohmann::json root = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded()) return KeepAside("not valid JSON");
    if (!root.is_object()) return KeepAside("not a JSON object");
    std::map<std::string, Value, std::less<>> loaded;
    std::string dropped;
    for (auto& [key, value] : root.items()) {
        ReadValue read = ToStoredValue(value);
        if (read.value) {
            loaded.emplace(key, std::move(*read.value));
        } else if (!read.refusal.empty()) {
            // One odd value costs that setting alone, not every setting.
            dropped += (dropped.empty() ? "\"" : ", \"") + key + "\" (" + read.refusal + ")";
        }
    }
    values_ = std::move(loaded);
    if (!dropped.empty()) KeepCopy("dropped " + dropped);
}

std::filesystem::path KeyValueStore::NextAsidePath() const {
    // Never overwrite an earlier kept copy: each may hold what a player lost.
    for (int n = 1;; ++n) {
        std::filesystem::path aside = folder_ / ("prefs.corrupt-" + std::to_string(n) + ".json");
        if (!FileExists(aside)) return aside;
    }
}

void KeyValueStore::KeepCopy(const std::string& what) {
    const std::filesystem::path aside = NextAsidePath();
    const Status copied = CopyFile(file_, aside);
    // The next Save writes the store without the dropped keys.
    dirty_ = true;
    log_.Write(LogLevel::Error, "The key-value store " + file_.string() + ": " + what + "; " +
                                    (copied ? "the file as it was is kept as " + aside.filename().string()
                                            : "it could not be copied aside (" + copied.error().message + ")"));
}

void KeyValueStore::KeepAside(const std::string& reason) {
    const std::filesystem::path aside = NextAsidePath();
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
