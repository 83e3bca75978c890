/*
 * Loads sprites, sounds, templates and text files from the asset store, either in the background
 * or at once. Background loads go through GenericTryLoad, which keeps one load per key and records
 * which image or audio source uses it; a routine later releases those that no living consumer
 * uses. Nothing can load before the store exists, so start-up waits for it and then proves it with
 * a test sprite before setting assets_ready. The blocking loads bypass these records and hand a
 * shared pointer straight to the caller.
 */
#include "framework/ResourceControl.h"

#include "engine/core/World.h"
#include "engine/scene/GameObject.h"
#include "engine/text/Numbers.h"
#include "engine/text/Text.h"
#include "framework/AssetContract.h"
#include "framework/LogError.h"

namespace zorbel {
namespace {

// Asked for afresh on each use and never kept, since it can be null early in the start and at
// shut-down. Each caller tests it.
engine::AssetStore* Store() { return engine::AssetStore::Current(); }

}  // namespace

void ResourceControl::Reflect(engine::TypeBuilder<ResourceControl>& type) {
    type.Field("null_image", &ResourceControl::null_image);
}

void ResourceControl::Init() {
    null_consumer = engine::GameObject::Create("null consumer");
    StartRoutine(InitializeAssetSystem());
    StartRoutine(DeloadResourcesPeriodically());
}

// Sends the probe sprite through the ordinary load path and waits until it arrives in null_image.
// If that load fails, the image stays without a sprite and assets_ready is not set.
engine::Routine ResourceControl::InitializeAssetSystem() {
    co_await engine::Until([] { return Store() != nullptr; });
    LoadAndAssignSprite(std::string(probe_key), sprite_type::test, null_image);
    co_await engine::Until([this] { return null_image && null_image->sprite != nullptr; });
    assets_ready = true;
}

// Sprites and sounds are released in separate passes, so the work is spread out. The first sprite
// pass comes after 45 + 5 = 50 and the first sound pass at 55; each then repeats every 55.
engine::Routine ResourceControl::DeloadResourcesPeriodically() {
    co_await engine::Wait(45);
    for (;;) {
        co_await engine::Wait(5);
        GenericDeloadUnused(sprites);
        co_await engine::Wait(5);
        GenericDeloadUnused(sfx);
        co_await engine::Wait(45);
    }
}

// ------------------------------------------------------------ asynchronous loads

template <class Asset, class Consumer>
void ResourceControl::GenericTryLoad(LoadMaps<Asset, Consumer>& maps, const std::string& key,
                                     engine::Ref<Consumer> consumer,
                                     std::function<void(std::shared_ptr<const Asset>)> on_asset_ready,
                                     std::function<void()> on_load_failed) {
    // Without a store the request ends with a log entry, and neither callback runs.
    engine::AssetStore* store = Store();
    if (store == nullptr) {
        LogError("ERROR: no asset store for (" + key + ")");
        return;
    }
    // A key that is loaded or still loading is joined, not loaded again. Two images asking for the
    // same sprite share one entry in the map.
    auto entry = maps.loaded_or_midLoad.find(key);
    if (entry == maps.loaded_or_midLoad.end()) {
        entry = maps.loaded_or_midLoad.emplace(key, store->LoadAssetAsync<Asset>(key)).first;
    }
    // The completion may come after a reload destroyed this controller. The
    // step must not hold the load itself: the load keeps its waiting steps, and
    // a load still running at shut-down would then keep itself alive.
    engine::Ref<ResourceControl> self(this);
    entry->second.OnCompleted([self, &maps, key, consumer, on_asset_ready = std::move(on_asset_ready),
                               on_load_failed = std::move(on_load_failed)](const engine::AssetLoad& load) {
        // This test must come before any use of maps, which is a reference into the controller and
        // dangles once the controller is gone.
        ResourceControl* control = self.get();
        if (control == nullptr) return;
        if (load.status() != engine::AssetStatus::Succeeded) {
            const double now = engine::World::Current().clock().time();
            LogError(engine::DoubleToString(now) + " ... could not load (" + key + ")");
            // Several requests may be waiting on the same failed load. The first to run removes
            // the entry, and a later one may then find none, or a newer load under the same key.
            // Comparing the addresses keeps it from releasing that newer load.
            auto held = maps.loaded_or_midLoad.find(key);
            if (held != maps.loaded_or_midLoad.end() && held->second.shared().get() == &load) {
                if (auto* store_now = Store()) store_now->Release(held->second);
                maps.loaded_or_midLoad.erase(held);
            }
            // Called after the failed entry is gone, so a callback that asks for the key again
            // starts a new load and doesn't join the failed one.
            if (on_load_failed) on_load_failed();
            return;
        }
        if (!consumer.alive()) return;  // the asset waits for the next release pass
        on_asset_ready(load.Get<Asset>());
        // A consumer holds one key at a time. When an image that used A is given B, this
        // overwrites A, and the next release pass drops A unless another consumer still has it.
        maps.consumers[consumer] = key;
    });
}

template <class Asset, class Consumer>
void ResourceControl::GenericDeloadUnused(LoadMaps<Asset, Consumer>& maps) {
    // Records of destroyed consumers go first, or their assets would count as used for good.
    std::erase_if(maps.consumers, [](const auto& record) { return !record.first.alive(); });
    std::vector<std::string> unused;
    for (const auto& entry : maps.loaded_or_midLoad) {
        // A load in progress has no consumer record yet, as that is written on completion. Without
        // this test it would look unused and be released under those waiting for it.
        if (!entry.second.isDone()) continue;
        // A named reference, not the structured binding: clang before 16 cannot capture those.
        const std::string& key = entry.first;
        const bool used = std::any_of(maps.consumers.begin(), maps.consumers.end(),
                                      [&key](const auto& record) { return record.second == key; });
        if (!used) unused.push_back(key);
    }
    // The keys were gathered beforehand because erasing an entry inside the loop over the map
    // would break that loop. The handle is given back to the store before the erase destroys it.
    for (const auto& key : unused) {
        auto entry = maps.loaded_or_midLoad.find(key);
        if (auto* store = Store()) store->Release(entry->second);
        maps.loaded_or_midLoad.erase(entry);
    }
}

// The template's body is in this file only, so these two lines create the versions that code in
// other files can link to.
template void ResourceControl::GenericDeloadUnused(LoadMaps<engine::Sprite, engine::Image>&);
template void ResourceControl::GenericDeloadUnused(LoadMaps<engine::AudioClip, engine::AudioSource>&);

// Doesn't put the sprite on the image: for this type it goes to on_loaded, which decides what to
// do with it. The image still counts as the consumer that keeps the asset loaded.
void ResourceControl::AssignButtonSprite(const std::string& animal_name, engine::Ref<engine::Image> assign_to,
                                         SpriteLoaded on_loaded) {
    LoadAndAssignSprite(ButtonSpriteKey(animal_name), sprite_type::button_sprite, std::move(assign_to),
                        std::move(on_loaded));
}

// The image's object is also switched on when the sprite arrives, so it can stay hidden until
// there is something to show.
void ResourceControl::AssignRewardSprite(const std::string& animal_name, engine::Ref<engine::Image> assign_to) {
    LoadAndAssignSprite(RewardSpriteKey(animal_name), sprite_type::reward_sprite, std::move(assign_to));
}

void ResourceControl::LoadAndAssignSprite(const std::string& sprite_path, sprite_type type,
                                          engine::Ref<engine::Image> assign_to, SpriteLoaded on_loaded) {
    GenericTryLoad<engine::Sprite, engine::Image>(
        sprites, sprite_path, assign_to, [assign_to, type, on_loaded](std::shared_ptr<const engine::Sprite> sprite) {
            // The image is held as a reference that doesn't keep it alive, so it is looked up
            // again when the load completes.
            engine::Image* image = assign_to.get();
            if (image == nullptr) return;
            switch (type) {
                case sprite_type::test:
                    image->sprite = std::move(sprite);
                    break;
                case sprite_type::reward_sprite:
                    image->sprite = std::move(sprite);
                    image->gameObject().SetActive(true);
                    break;
                case sprite_type::button_sprite:
                    // An exception from the callback is logged and goes no further, so
                    // GenericTryLoad still records the image as a consumer.
                    try {
                        if (on_loaded) on_loaded(std::move(sprite));
                    } catch (const std::exception& error) {
                        LogError(error.what());
                    }
                    break;
            }
        });
}

void ResourceControl::PlaySound(const std::string& sound_name, engine::Ref<engine::AudioSource> source, float volume,
                                float delay, float pitch, std::function<void()> on_load_failed) {
    LoadAndPlaySfx(SoundKey(sound_name), std::move(source), volume, delay, pitch,
                   std::move(on_load_failed));
}

void ResourceControl::PlayMusic(const std::string& song_name, engine::Ref<engine::AudioSource> source) {
    // The volume of -1 leaves the source's own volume alone; the music starts without delay and at
    // pitch 1.
    LoadAndPlaySfx("Assets/" + song_name + ".mp3", std::move(source), -1, 0, 1);
}

void ResourceControl::LoadAndPlaySfx(const std::string& audioclip_path, engine::Ref<engine::AudioSource> source,
                                     float volume, float delay, float pitch, std::function<void()> on_load_failed) {
    GenericTryLoad<engine::AudioClip, engine::AudioSource>(
        sfx, audioclip_path, source, [source, volume, delay, pitch](std::shared_ptr<const engine::AudioClip> clip) {
            engine::AudioSource* target = source.get();
            if (target == nullptr) return;
            target->clip = std::move(clip);
            if (volume != -1) target->volume = volume;
            // Set on every play, so a pitch from an earlier sound on the same source doesn't carry
            // over. The volume does carry over when -1 is passed.
            target->pitch = pitch;
            if (delay != 0) {
                target->PlayDelayed(delay);
            } else {
                target->Play();
            }
        },
        std::move(on_load_failed));
}

// ------------------------------------------------------------ blocking loads

namespace {

// A key the pack lacks is the caller's to report; a file that is there and
// does not load is told here, with the reason, so it never reads as missing.
template <class T>
std::shared_ptr<const T> LoadNowOrLog(engine::AssetStore& store, const std::string& key) {
    auto loaded = store.LoadNow<T>(key);
    if (loaded) return *loaded;
    if (store.catalog().Contains(key)) {
        LogError("ERROR - CANNOT LOAD \"" + key + "\": " + loaded.error().message);
    }
    return nullptr;
}

}  // namespace

bool ResourceControl::ValidSynchronousPath(const std::string& file_name) {
    // NUL is the one character no path on this platform can hold; the store
    // refuses the rest of what could leave the pack.
    return !engine::IsEmptyOrWhiteSpace(file_name) && file_name.find('\0') == std::string::npos;
}

// Takes the full key as it stands, unlike the sprite and audio versions below, which add the
// folder and the extension themselves.
std::shared_ptr<const engine::ObjectTemplate> ResourceControl::LoadTemplateSynchronously(const std::string& file_name) {
    engine::AssetStore* store = Store();
    if (!ValidSynchronousPath(file_name) || store == nullptr) return nullptr;
    return LoadNowOrLog<engine::ObjectTemplate>(*store, file_name);
}

// The name comes without folder or extension: "a/b" is loaded from "Assets/a/b.png". Null means a
// bad name, no store, or a file that is missing or doesn't load.
std::shared_ptr<const engine::Sprite> ResourceControl::LoadSpriteSynchronously(const std::string& file_name) {
    engine::AssetStore* store = Store();
    if (!ValidSynchronousPath(file_name) || store == nullptr) return nullptr;
    return LoadNowOrLog<engine::Sprite>(*store, "Assets/" + file_name + ".png");
}

std::shared_ptr<const engine::AudioClip> ResourceControl::LoadAudioClipSynchronously(const std::string& file_name) {
    engine::AssetStore* store = Store();
    if (!ValidSynchronousPath(file_name) || store == nullptr) return nullptr;
    return LoadNowOrLog<engine::AudioClip>(*store, "Assets/" + file_name + ".mp3");
}

// The result is never null: when loading fails, the caller gets an empty template with the
// requested name and can go on. A file that exists but is broken is logged twice, first with the
// reason and then here.
std::shared_ptr<const engine::ObjectTemplate> ResourceControl::TemplateOrEmpty(const std::string& key,
                                                                               const std::string& name,
                                                                               const char* what) {
    if (auto found = LoadTemplateSynchronously(key)) return found;
    LogError(std::string("ERROR - CANNOT LOCATE ") + what + " TEMPLATE (" + name + ")");
    return std::make_shared<const engine::ObjectTemplate>(engine::GameObject::CreateTemplate(name));
}

std::shared_ptr<const engine::ObjectTemplate> ResourceControl::GetWindowTemplate(const std::string& name) {
    return TemplateOrEmpty("Assets/WindowTemplates/" + name + ".template", name, "WINDOW");
}

std::shared_ptr<const engine::ObjectTemplate> ResourceControl::GetColorSchemeTemplate(const std::string& name) {
    return TemplateOrEmpty("Assets/ColorSchemes/" + name + ".template", name, "COLOR SCHEME");
}

// Every \n and every \r ends a line, so "a\r\nb" gives "a", "" and "b", and callers must expect
// empty lines. The rest after the last break is added too, which makes an empty text one empty
// line.
std::vector<std::string> ResourceControl::SplitTextFileLines(std::string_view text) {
    std::vector<std::string> lines;
    std::string line;
    for (char c : text) {
        if (c == '\n' || c == '\r') {
            lines.push_back(std::move(line));
            // A moved-from string may hold anything, so it is cleared before the next line is
            // collected.
            line.clear();
        } else {
            line += c;
        }
    }
    lines.push_back(std::move(line));
    return lines;
}

// The flag tells an absent file from an empty one: absent gives false and no lines, empty gives
// true and one empty line. A file that is present but doesn't load also counts as absent.
std::vector<std::string> ResourceControl::GetTextFileLines(const std::string& file_name, bool& file_exists) {
    file_exists = false;
    engine::AssetStore* store = Store();
    if (store == nullptr) return {};
    // Text files are looked for, not required: a missing translation or
    // crosses list is an empty one.
    const std::string key = "Assets/TextFiles/" + file_name;
    if (!store->catalog().Contains(key)) return {};
    auto loaded = store->LoadNow<engine::TextAsset>(key);
    if (!loaded) return {};
    file_exists = true;
    return SplitTextFileLines((*loaded)->text);
}

ZORBEL_ASSET_CONTRACT(AssetLoader) {
    // Both entries are what InitializeAssetSystem depends on: without the image or the probe
    // sprite its second wait would not end.
    contract.Reference("ResourceControl.null_image", ResourceControl::Instance->null_image);
    contract.Asset(std::string(ResourceControl::probe_key));
}

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::ResourceControl);
