#pragma once
// The second ads SDK as the game uses it: consent metadata (a group, a key
// and a text value per entry), a start with its listener, and interstitials
// by placement with load and show listeners. No such SDK runs here: the
// recorded stand-in plays the part, scripted by tests.
#include "engine/sdk/StandIn.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>

namespace engine {

struct ConsentMetaData {
    std::string group;
    std::string key;
    std::string value;

    bool operator==(const ConsentMetaData&) const = default;
};

// Why an SDK call failed: the SDK's error name and its message.
struct SdkFailure {
    std::string error;
    std::string message;
};

enum class ShowCompletionState { completed, skipped, unknown };

struct SecondaryInitListener {
    std::function<void()> complete;
    std::function<void(const SdkFailure&)> failed;
};

struct SecondaryLoadListener {
    std::function<void(const std::string& placement)> loaded;
    std::function<void(const std::string& placement, const SdkFailure&)> failed;
};

struct SecondaryShowListener {
    std::function<void(const std::string& placement, const SdkFailure&)> failure;
    std::function<void(const std::string& placement)> start;
    std::function<void(const std::string& placement)> click;
    std::function<void(const std::string& placement, ShowCompletionState)> complete;
};

class SecondaryAds {
public:
    virtual ~SecondaryAds() = default;

    virtual void SetMetaData(const ConsentMetaData& entry) = 0;
    virtual void Initialize(const std::string& game_id, bool test_mode, SecondaryInitListener listener) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void Load(const std::string& placement, SecondaryLoadListener listener) = 0;
    virtual void Show(const std::string& placement, SecondaryShowListener listener) = 0;
};

class RecordedSecondaryAds : public SecondaryAds, public SdkStandIn {
public:
    explicit RecordedSecondaryAds(World& world) : SdkStandIn(world) {}

    // The script.
    std::optional<SdkFailure> initialize_failure;
    // One outcome per load, in order: nothing for a load that succeeds.
    std::deque<std::optional<SdkFailure>> load_outcomes;
    // One per show: whether it starts, and whether it then fails instead of completing.
    struct ShowOutcome {
        bool starts = true;
        std::optional<SdkFailure> failure;
    };
    std::deque<ShowOutcome> show_outcomes;

    const std::vector<ConsentMetaData>& metadata() const { return metadata_; }
    const std::string& game_id() const { return game_id_; }
    bool test_mode() const { return test_mode_; }

    void SetMetaData(const ConsentMetaData& entry) override;
    void Initialize(const std::string& game_id, bool test_mode, SecondaryInitListener listener) override;
    bool IsInitialized() const override { return initialized_; }
    void Load(const std::string& placement, SecondaryLoadListener listener) override;
    void Show(const std::string& placement, SecondaryShowListener listener) override;

private:
    std::vector<ConsentMetaData> metadata_;
    std::string game_id_;
    bool test_mode_ = false;
    bool initialized_ = false;
};

}  // namespace engine
