#pragma once
// Stands between the game and the asset store: starts it and tells start-up
// when it answers; loads button pictures, reward icons, sounds and music for a
// named consumer (an image or an audio source), sharing one load per key and
// releasing an asset some time after no live consumer uses it; and offers
// blocking loads for templates, sprites, clips and text files.
#include "engine/core/WorldLocal.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/AssetTypes.h"
#include "engine/graphics/Sprite.h"
#include "engine/media/AudioClip.h"
#include "engine/media/AudioSource.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zorbel {

class ResourceControl : public engine::Component {
    ENGINE_COMPONENT(ResourceControl, engine::Component)

public:
    static inline thread_local engine::Ref<ResourceControl> Instance;
    // Set once the asset store answered; the hub clears it when it is created.
    static inline engine::WorldLocal<bool> assets_ready{false};

    static constexpr std::string_view probe_key = "Assets/Images/ButtonGraphics/alpaca.png";
    // The grid picture of an animal of the catalogue.
    static std::string ButtonSpriteKey(const std::string& animal_name) {
        return "Assets/Images/ButtonGraphics/" + animal_name + ".png";
    }
    // A special animal's reward picture: "dragon", "dragon 2" or "dragon 3".
    static std::string RewardSpriteKey(const std::string& picture) { return "Assets/Images/RewardIcons/" + picture + ".png"; }
    // A sound effect played by its name.
    static std::string SoundKey(const std::string& sound_name) { return "Assets/SFX_loadable/" + sound_name + ".mp3"; }

    enum class sprite_type { button_sprite = 0, reward_sprite = 1, test = 2 };

    // A kind of asset's running or finished loads by key, and the key each
    // consumer was last handed.
    template <class Asset, class Consumer>
    struct LoadMaps {
        std::map<std::string, engine::AssetHandle<Asset>, std::less<>> loaded_or_midLoad;
        std::unordered_map<engine::Ref<Consumer>, std::string> consumers;
    };

    // Receives the probe sprite (a hidden image of the hub).
    engine::Ref<engine::Image> null_image;
    engine::Ref<engine::GameObject> null_consumer;

    LoadMaps<engine::Sprite, engine::Image> sprites;
    LoadMaps<engine::AudioClip, engine::AudioSource> sfx;

    void Init();

    // Asynchronous loads for a consumer: the effect happens when the asset is there.
    // A grid picture goes to `on_loaded`, which finds the cell that shows its animal then (cells are recycled).
    using SpriteLoaded = std::function<void(std::shared_ptr<const engine::Sprite>)>;
    void AssignButtonSprite(const std::string& animal_name, engine::Ref<engine::Image> assign_to, SpriteLoaded on_loaded);
    void AssignRewardSprite(const std::string& animal_name, engine::Ref<engine::Image> assign_to);
    void LoadAndAssignSprite(const std::string& sprite_path, sprite_type type, engine::Ref<engine::Image> assign_to,
                             SpriteLoaded on_loaded = {});
    // `on_load_failed` runs when the clip cannot be loaded.
    void PlaySound(const std::string& sound_name, engine::Ref<engine::AudioSource> source, float volume, float delay,
                   float pitch, std::function<void()> on_load_failed = {});
    void PlayMusic(const std::string& song_name, engine::Ref<engine::AudioSource> source);
    void LoadAndPlaySfx(const std::string& audioclip_path, engine::Ref<engine::AudioSource> source, float volume,
                        float delay, float pitch, std::function<void()> on_load_failed = {});

    // Blocking loads. The store keeps no hold on the result; the caller's
    // pointer keeps the asset alive for as long as it is used.
    std::shared_ptr<const engine::ObjectTemplate> GetWindowTemplate(const std::string& name);
    std::shared_ptr<const engine::ObjectTemplate> GetColorSchemeTemplate(const std::string& name);
    std::shared_ptr<const engine::ObjectTemplate> LoadTemplateSynchronously(const std::string& file_name);
    std::shared_ptr<const engine::Sprite> LoadSpriteSynchronously(const std::string& file_name);
    std::shared_ptr<const engine::AudioClip> LoadAudioClipSynchronously(const std::string& file_name);
    std::vector<std::string> GetTextFileLines(const std::string& file_name, bool& file_exists);
    bool ValidSynchronousPath(const std::string& file_name);

    // One release pass over a kind: forgets destroyed consumers, then releases
    // every finished load no consumer records. Loads still running stay.
    template <class Asset, class Consumer>
    void GenericDeloadUnused(LoadMaps<Asset, Consumer>& maps);

    // Splits a whole text file into lines at "\n", "\r" and "\r\n", keeping
    // every piece, so "a\r\nb\n" gives "a", "", "b" and "".
    static std::vector<std::string> SplitTextFileLines(std::string_view text);

    static void Reflect(engine::TypeBuilder<ResourceControl>& type);

private:
    template <class Asset, class Consumer>
    void GenericTryLoad(LoadMaps<Asset, Consumer>& maps, const std::string& key, engine::Ref<Consumer> consumer,
                        std::function<void(std::shared_ptr<const Asset>)> on_asset_ready,
                        std::function<void()> on_load_failed = {});
    std::shared_ptr<const engine::ObjectTemplate> TemplateOrEmpty(const std::string& key, const std::string& name,
                                                                  const char* what);
    engine::Routine InitializeAssetSystem();
    engine::Routine DeloadResourcesPeriodically();
};

}  // namespace zorbel
