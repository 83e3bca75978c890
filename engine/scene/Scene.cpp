/*
 * Keeps the scenes of a World and replaces the active one by name. LoadScene destroys the old
 * roots, makes a new empty scene active and lets the registered builder, or else the source, fill
 * it. LoadSceneAsync only queues a name, which RunPendingLoads later passes to LoadScene. A
 * replaced scene stays allocated until its root list is empty and ReleaseUnloaded drops it.
 */
#include "engine/scene/Scene.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/GameObject.h"

#include <algorithm>

namespace engine {

// These scenes take handles 1, 2 and 3, so the first one loaded gets 4.
SceneManager::SceneManager(World& world) : world_(world) {
    auto make = [&](std::string name) {
        scenes_.push_back(std::make_unique<Scene>(std::move(name), next_handle_++));
        return scenes_.back().get();
    };
    persistent_ = make("DontDestroyOnLoad");
    templates_ = make("Templates");
    active_ = make("Untitled");
}

SceneManager::~SceneManager() = default;

void SceneManager::RegisterScene(std::string name, Builder builder) { builders_[std::move(name)] = std::move(builder); }

// With a source set, every name counts as known: the source is asked only when the scene is
// loaded.
bool SceneManager::Knows(std::string_view name) const { return builders_.count(name) > 0 || static_cast<bool>(source_); }

Status SceneManager::LoadScene(std::string_view name) {
    auto registered = builders_.find(name);
    if (registered == builders_.end() && !source_) {
        Status error = Error{"Scene '" + std::string(name) + "' couldn't be loaded: it is not in the scene list"};
        world_.log().Write(LogLevel::Error, error.error().message);
        return error;
    }
    // Everything of the old scene dies at once; memory goes at the end of the frame.
    Scene* old = active_;
    // A copy, so the loop does not depend on what Destroy does to the scene's own list.
    const std::vector<GameObject*> roots = old->roots_;
    for (GameObject* root : roots) Destroy(*root);
    old->loaded_ = false;

    scenes_.push_back(std::make_unique<Scene>(std::string(name), next_handle_++));
    active_ = scenes_.back().get();

    Status status;
    {
        World::AwakeBatch batch(world_);
        try {
            if (registered != builders_.end()) {
                if (registered->second) status = registered->second();
            } else {
                status = source_(name);
            }
        } catch (const std::exception& e) {
            status = Error{e.what()};
        }
    }
    if (!status) world_.log().Write(LogLevel::Error, "Scene '" + std::string(name) + "' couldn't be loaded: " + status.error().message);
    return status;
}

std::shared_ptr<SceneLoad> SceneManager::LoadSceneAsync(std::string_view name) {
    auto load = std::make_shared<SceneLoad>();
    load->name = std::string(name);
    pending_.push_back(load);
    return load;
}

std::vector<GameObject*> SceneManager::AllRootObjects() const {
    std::vector<GameObject*> roots = active_->roots_;
    roots.insert(roots.end(), persistent_->roots_.begin(), persistent_->roots_.end());
    return roots;
}

// The name is copied because LoadScene takes a view, which must outlast the scene that owns the
// string.
Status SceneManager::ReloadScene() { return LoadScene(std::string(active_->name())); }

void SceneManager::RunPendingLoads() {
    std::vector<std::shared_ptr<SceneLoad>> loads;
    // Emptied first, so a load requested while these run waits for the next call.
    loads.swap(pending_);
    for (auto& load : loads) {
        load->status = LoadScene(load->name);
        load->progress = 1;
        // Also set when the load failed; the status tells the two apart.
        load->isDone = true;
    }
}

void SceneManager::ReleaseUnloaded() {
    // The persistent and template scenes are never marked unloaded, so they stay.
    std::erase_if(scenes_, [&](const std::unique_ptr<Scene>& scene) {
        return !scene->loaded_ && scene->roots_.empty() && scene.get() != active_;
    });
}

}  // namespace engine
