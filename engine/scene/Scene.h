#pragma once
// Scenes of a World. A scene is built by name from a scene description: a
// builder registered under that name, or else the pluggable source (the asset
// catalogue supplies its JSON scenes through it). Loading a scene destroys
// every object of the active one except those kept by DontDestroyOnLoad.
#include "engine/core/Result.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class World;
struct Lifecycle;

class Scene {
public:
    Scene(std::string name, int handle) : name_(std::move(name)), handle_(handle) {}

    const std::string& name() const { return name_; }
    int handle() const { return handle_; }
    bool isLoaded() const { return loaded_; }
    const std::vector<GameObject*>& rootObjects() const { return roots_; }

private:
    friend class GameObject;
    friend class SceneManager;
    friend struct Lifecycle;
    friend class World;

    std::string name_;
    int handle_;
    bool loaded_ = true;
    std::vector<GameObject*> roots_;
};

// Polled by the caller (a routine's Until, usually): done once the scene is there.
struct SceneLoad {
    std::string name;
    bool isDone = false;
    float progress = 0;
    Status status;
};

class SceneManager {
public:
    // Creates the scene's objects; new objects land in the scene being loaded.
    using Builder = std::function<Status()>;
    // Builds the scene of that name, or fails when it does not know it.
    using Source = std::function<Status(std::string_view name)>;

    explicit SceneManager(World& world);
    ~SceneManager();

    void RegisterScene(std::string name, Builder builder);
    void SetSource(Source source) { source_ = std::move(source); }
    bool Knows(std::string_view name) const;

    // Replaces the active scene at once. An unknown name changes nothing.
    Status LoadScene(std::string_view name);
    // Loads at the start of the next frame; the result's isDone turns true then.
    std::shared_ptr<SceneLoad> LoadSceneAsync(std::string_view name);
    Status ReloadScene();

    Scene& activeScene() { return *active_; }
    Scene& persistentScene() { return *persistent_; }
    Scene& templateScene() { return *templates_; }
    // The roots of the active scene, then those kept through loads: what is on screen.
    std::vector<GameObject*> AllRootObjects() const;

    // Called by the frame loop.
    void RunPendingLoads();
    void ReleaseUnloaded();

private:
    World& world_;
    std::map<std::string, Builder, std::less<>> builders_;
    Source source_;
    int next_handle_ = 1;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* active_ = nullptr;
    Scene* persistent_ = nullptr;
    Scene* templates_ = nullptr;
    std::vector<std::shared_ptr<SceneLoad>> pending_;
};

}  // namespace engine
