#include "engine/io/KeyValueStore.h"

#include "engine/core/World.h"
#include "engine/io/Files.h"
#include "engine/io/FlatJson.h"
#include "engine/io/WriteFaults.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace engine {

KeyValueStore::KeyValueStore(std::filesystem::path folder, EngineLog& log)
    : folder_(std::move(folder)), file_(folder_ / kFileName), last_good_(folder_ / kLastGoodFileName), log_(log) {
    Load();
}

namespace {

// What a stored value reads as, or why it cannot be one of the store's kinds.
struct ReadValue {
    std::optional<std::variant<int32_t, float, std::string>> value;
    std::string refusal;  // empty when the value reads or is a null
};

ReadValue ToStoredValue(FlatJsonValue value) {
    using Kind = FlatJsonValue::Kind;
    switch (value.kind) {
        case Kind::Integer: {
            // However many digits it has: a 20-digit count is no float.
            int32_t number = 0;
            const auto [end, error] = std::from_chars(value.text.data(), value.text.data() + value.text.size(), number);
            if (error == std::errc()) return {number, {}};
            return {{}, value.text + " is beyond 32 bits"};
        }
        case Kind::Number: {
            double number = 0;
            const auto [end, error] = std::from_chars(value.text.data(), value.text.data() + value.text.size(), number);
            if (error == std::errc() && std::fabs(number) <= std::numeric_limits<float>::max())
                return {static_cast<float>(number), {}};
            return {{}, value.text + " is beyond a float"};
        }
        case Kind::String: return {std::move(value.text), {}};
        // JSON has no NaN or infinity: such a float was written as null and reads as missing.
        case Kind::Null: return {};
        case Kind::Boolean: break;
    }
    return {{}, "a boolean is no int, float or string"};
}

std::string SizeInWords(size_t bytes) { return std::to_string(bytes >> 20) + " MiB"; }

}  // namespace

Result<KeyValueStore::Loaded> KeyValueStore::ReadStoreFile(const std::filesystem::path& path) const {
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(path, error);
    if (error) return Error{error.message()};
    // Before a byte is read: a file of hundreds of megabytes would cost gigabytes.
    if (size > kMaxFileSize) return Error{"larger than " + SizeInWords(kMaxFileSize)};
    ZORBEL_TRY_ASSIGN(std::string text, ReadAllText(path));
    if (text.size() > kMaxFileSize) return Error{"larger than " + SizeInWords(kMaxFileSize)};
    Loaded loaded;
    const Status read = ReadFlatJsonObject(text, [&](std::string key, FlatJsonValue value) {
        ReadValue stored = ToStoredValue(std::move(value));
        // A repeated key: the last one written stands, as the JSON readers agree.
        if (stored.value) {
            loaded.values.insert_or_assign(std::move(key), std::move(*stored.value));
            return;
        }
        loaded.values.erase(key);
        // One odd value costs that setting alone, not every setting.
        if (!stored.refusal.empty())
            loaded.dropped += (loaded.dropped.empty() ? "\"" : ", \"") + key + "\" (" + stored.refusal + ")";
    });
    ZORBEL_TRY(read);
    return loaded;
}

void KeyValueStore::Load() {
    if (!FileExists(file_)) return;
    Result<Loaded> loaded = ReadStoreFile(file_);
    if (!loaded) return StartFromLastGoodCopy(loaded.error().message);
    values_ = std::move(loaded->values);
    if (!loaded->dropped.empty()) KeepCopy("dropped " + loaded->dropped);
}

void KeyValueStore::StartFromLastGoodCopy(const std::string& cause) {
    KeepAside(cause);
    Result<Loaded> copy = FileExists(last_good_) ? ReadStoreFile(last_good_) : Result<Loaded>(Error{"there is none"});
    if (copy) {
        values_ = std::move(copy->values);
        recovery_ = Recovery{Recovery::From::LastGoodCopy, cause};
        log_.Write(LogLevel::Error, "The key-value store started from its last good copy " + last_good_.filename().string() +
                                        (copy->dropped.empty() ? "" : ", without " + copy->dropped));
        // prefs.json is written again from the copy at once: the unreadable
        // file is set aside, and a run that ended before its first save would
        // leave the next start with nothing but a copy it never looks at.
        dirty_ = true;
        (void)Save();
        return;
    }
    recovery_ = Recovery{Recovery::From::Nothing, cause};
    log_.Write(LogLevel::Error, "The key-value store has no last good copy to start from (" + copy.error().message +
                                    "); it starts empty and the defaults are used");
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
                                           : "it was kept as " + aside.filename().string()));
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
    // Invalid UTF-8 (a downloaded name, say) is written as U+FFFD rather than failing the save.
    const std::string text = root.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    Status written = text.size() > kMaxFileSize
                         ? Status(Error{"the store is larger than " + SizeInWords(kMaxFileSize) + "; the file on disk is kept"})
                         : CreateDirectories(folder_);
    // Refused for its size, the store is a write that fails like a full disk's.
    if (text.size() > kMaxFileSize) ReportWriteFault(file_, EFBIG);
    // The file first, so that a kill between the two never leaves the newest
    // values in the copy alone; whichever write a disk fault spoils, the other is whole.
    if (written) written = WriteFileAtomic(file_, text);
    if (written) written = WriteFileAtomic(last_good_, text);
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
