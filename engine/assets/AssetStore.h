#pragma once
// The asset system of one World: loads from the closed catalogue by exact
// key, asynchronously (completing on a later frame, through the World's
// dispatch queue) or blocking, with a hold count per key. Assets are shared:
// a released asset stays usable for as long as anything still holds a pointer
// to it, so a sprite shown on screen never vanishes under the image. A key a
// load asks for that the pack lacks (or refuses) goes to MissingNames; code
// that looks for an optional asset asks the catalogue first and never does.
#include "engine/assets/AssetCatalog.h"
#include "engine/core/Result.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

class World;

enum class AssetStatus { Running, Succeeded, Failed };

// Turns the bytes of a key into an asset of one type.
using AssetDecoder = std::function<Result<std::shared_ptr<const void>>(const std::string& key, const std::vector<uint8_t>& bytes)>;

// One load of one key, shared by every request for it while it is held.
class AssetLoad {
public:
    AssetLoad(std::string key, std::type_index type) : key_(std::move(key)), type_(type) {}

    const std::string& key() const { return key_; }
    AssetStatus status() const { return status_; }
    bool isDone() const { return status_ != AssetStatus::Running; }
    const std::string& error() const { return error_; }

    // Runs `step` when the load completes, or at once when it has.
    void OnCompleted(std::function<void(const AssetLoad&)> step);

    template <class T>
    std::shared_ptr<const T> Get() const {
        if (status_ != AssetStatus::Succeeded || type_ != typeid(T)) return nullptr;
        return std::static_pointer_cast<const T>(asset_);
    }

private:
    friend class AssetStore;
    void Complete(Result<std::shared_ptr<const void>> result);

    std::string key_;
    std::type_index type_;
    AssetStatus status_ = AssetStatus::Running;
    std::shared_ptr<const void> asset_;
    std::string error_;
    std::vector<std::function<void(const AssetLoad&)>> waiting_;
};

// A hold on a load. Copies share the hold; Release gives it up once.
template <class T>
class AssetHandle {
public:
    AssetHandle() = default;
    explicit AssetHandle(std::shared_ptr<AssetLoad> load) : load_(std::move(load)) {}

    bool valid() const { return load_ != nullptr; }
    const AssetLoad& load() const { return *load_; }
    bool isDone() const { return load_ && load_->isDone(); }
    AssetStatus status() const { return load_ ? load_->status() : AssetStatus::Failed; }
    std::shared_ptr<const T> Result() const { return load_ ? load_->Get<T>() : nullptr; }
    void OnCompleted(std::function<void(const AssetLoad&)> step) const { load_->OnCompleted(std::move(step)); }
    const std::shared_ptr<AssetLoad>& shared() const { return load_; }

private:
    std::shared_ptr<AssetLoad> load_;
};

// What each asset type is made from; specialised in AssetTypes.h.
template <class T>
struct AssetTraits;

// The decoder of an asset type named at run time, or nullptr (AssetTypes.cpp).
const AssetDecoder* FindAssetDecoder(std::type_index type);

class AssetStore {
public:
    AssetStore(World& world, AssetCatalog catalog);
    ~AssetStore();

    // Builds the catalogue of `pack_folder`, makes it the World's asset store
    // and the source of its scenes.
    static Status Install(World& world, const std::filesystem::path& pack_folder);
    // The store of the calling thread's World, or nullptr when none was installed.
    static AssetStore* Current();

    const AssetCatalog& catalog() const { return catalog_; }

    // Completes on a later frame. Each call takes a hold on the key.
    template <class T>
    AssetHandle<T> LoadAssetAsync(std::string_view key) {
        return AssetHandle<T>(Start(key, typeid(T), &AssetTraits<T>::Decode, /*blocking=*/false));
    }
    // Completes before it returns (a running asynchronous load of the key too).
    template <class T>
    AssetHandle<T> LoadAsset(std::string_view key) {
        return AssetHandle<T>(Start(key, typeid(T), &AssetTraits<T>::Decode, /*blocking=*/true));
    }
    // Loads, takes the asset and gives the hold back at once: for callers that
    // keep the asset by pointer (templates, battle sprites and sounds).
    template <class T>
    Result<std::shared_ptr<const T>> LoadNow(std::string_view key) {
        AssetHandle<T> handle = LoadAsset<T>(key);
        auto asset = handle.Result();
        const std::string error = handle.load().error();
        Release(handle);
        if (!asset) return Error{error};
        return asset;
    }

    // The same for a type known only at run time (asset fields of components);
    // an error for a type the pack cannot hold.
    Result<std::shared_ptr<const void>> LoadNow(std::string_view key, std::type_index type);

    // Gives up one hold; the last one drops the store's copy.
    template <class T>
    void Release(const AssetHandle<T>& handle) {
        if (handle.valid()) Release(handle.shared());
    }
    int HoldCount(std::string_view key) const;
    // The raw text of a key (for text files read line by line, settings).
    Result<std::string> ReadText(std::string_view key) const;

private:
    struct Entry {
        std::shared_ptr<AssetLoad> load;
        int holds = 0;
    };
    using EntryKey = std::pair<std::string, std::type_index>;

    std::shared_ptr<AssetLoad> Start(std::string_view key, std::type_index type, const AssetDecoder& decode, bool blocking);
    void Finish(const std::shared_ptr<AssetLoad>& load, const AssetDecoder& decode);
    void Release(const std::shared_ptr<AssetLoad>& load);

    World& world_;
    AssetCatalog catalog_;
    std::map<EntryKey, Entry> entries_;
    // Shared with posted completions, which may outlive the store.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace engine
