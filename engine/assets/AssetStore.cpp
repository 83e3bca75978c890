/*
 * Maps pack keys to files, decodes each once per key and type while it is held, and counts the
 * holds on the shared result. Start finds or makes the entry and takes a hold. Finish reads and
 * decodes, at once for a blocking request and otherwise from the World's dispatch queue, then
 * Complete passes the outcome to the waiting steps. A failure or the last Release drops the entry,
 * while pointers already handed out keep the asset alive.
 */
#include "engine/assets/AssetStore.h"

#include "engine/assets/MissingNames.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/World.h"
#include "engine/io/Files.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ServiceHost.h"

namespace engine {

void AssetLoad::OnCompleted(std::function<void(const AssetLoad&)> step) {
    if (isDone()) {
        step(*this);
        return;
    }
    waiting_.push_back(std::move(step));
}

void AssetLoad::Complete(Result<std::shared_ptr<const void>> result) {
    if (result) {
        status_ = AssetStatus::Succeeded;
        asset_ = std::move(*result);
    } else {
        status_ = AssetStatus::Failed;
        error_ = result.error().message;
    }
    // A step may ask for more loads (and so add waiters to other loads): run a copy.
    auto waiting = std::move(waiting_);
    waiting_.clear();
    // Status and asset are set by now, so OnCompleted called from inside a step runs its own step
    // at once instead of queueing it.
    for (auto& step : waiting) step(*this);
}

AssetStore::AssetStore(World& world, AssetCatalog catalog) : world_(world), catalog_(std::move(catalog)) {}

AssetStore::~AssetStore() = default;

Status AssetStore::Install(World& world, const std::filesystem::path& pack_folder) {
    // The catalogue comes first: when the folder cannot be listed, the World keeps the store and
    // scene source it had.
    ZORBEL_TRY_ASSIGN(auto catalog, AssetCatalog::FromFolder(pack_folder));
    ServiceHost::Set(world, std::make_shared<AssetStore>(world, std::move(catalog)));
    world.scenes().SetSource([&world](std::string_view name) { return LoadSceneFromPack(world, name); });
    return {};
}

AssetStore* AssetStore::Current() {
    World* world = World::TryCurrent();
    return world ? ServiceHost::Find<AssetStore>(*world) : nullptr;
}

std::shared_ptr<AssetLoad> AssetStore::Start(std::string_view key, std::type_index type, const AssetDecoder& decode,
                                             bool blocking) {
    // The type is part of the key, so one picture asked for as Sprite and as Texture2D makes two
    // loads with separate holds.
    EntryKey entry_key{std::string(key), type};
    auto it = entries_.find(entry_key);
    if (it == entries_.end()) {
        auto load = std::make_shared<AssetLoad>(std::string(key), type);
        it = entries_.emplace(entry_key, Entry{load, 0}).first;
        if (!blocking) {
            // The decoder is copied because the reference may name a temporary that dies with the
            // call. `alive` is tested before `this` is touched, and isDone skips a load that a
            // blocking request finished in the meantime.
            world_.dispatch().Post([this, alive = std::weak_ptr<bool>(alive_), load, decode] {
                if (!alive.expired() && !load->isDone()) Finish(load, decode);
            });
        }
    }
    ++it->second.holds;
    std::shared_ptr<AssetLoad> load = it->second.load;
    if (blocking && !load->isDone()) Finish(load, decode);
    return load;
}

void AssetStore::Finish(const std::shared_ptr<AssetLoad>& load, const AssetDecoder& decode) {
    Result<std::shared_ptr<const void>> result = Error{""};
    if (!AssetCatalog::IsAcceptableKey(load->key())) {
        result = Error{"refused asset key \"" + load->key() + "\""};
        MissingNames::ReportKey(load->key());
    } else if (const auto* file = catalog_.Find(load->key()); !file) {
        result = Error{"no asset \"" + load->key() + "\" in the pack"};
        MissingNames::ReportKey(load->key());
    } else if (auto bytes = ReadAllBytes(*file); !bytes) {
        result = Error{bytes.error().message};
    } else {
        result = decode(load->key(), *bytes);
    }
    if (!result) {
        // A failed load is not kept: a later request for the key tries again.
        auto it = entries_.find({load->key(), load->type_});
        // Compared by pointer: this load may have been released while it ran and the key taken by
        // a newer load, which must stay.
        if (it != entries_.end() && it->second.load == load) entries_.erase(it);
    }
    // Comes after the erase, so a step that asks for a failed key again starts a fresh load.
    load->Complete(std::move(result));
}

Result<std::shared_ptr<const void>> AssetStore::LoadNow(std::string_view key, std::type_index type) {
    const AssetDecoder* decode = FindAssetDecoder(type);
    if (!decode) return Error{std::string("the pack holds no assets of type ") + type.name()};
    auto load = Start(key, type, *decode, /*blocking=*/true);
    // The local pointer keeps the load and its asset alive after the hold is gone.
    Release(load);
    if (load->status() != AssetStatus::Succeeded) return Error{load->error()};
    return load->asset_;
}

void AssetStore::Release(const std::shared_ptr<AssetLoad>& load) {
    auto it = entries_.find({load->key(), load->type_});
    if (it == entries_.end() || it->second.load != load) return;  // already dropped (failed, or released)
    if (--it->second.holds <= 0) entries_.erase(it);
}

int AssetStore::HoldCount(std::string_view key) const {
    int holds = 0;
    for (const auto& [entry_key, entry] : entries_) {
        // Sums over types: two holds as Sprite and one as Texture2D give 3.
        if (entry_key.first == key) holds += entry.holds;
    }
    return holds;
}

Result<std::string> AssetStore::ReadText(std::string_view key) const {
    const auto* file = catalog_.Find(key);
    if (!file) return Error{"no asset \"" + std::string(key) + "\" in the pack"};
    return ReadAllText(*file);
}

}  // namespace engine
