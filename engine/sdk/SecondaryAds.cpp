/*
 * Plays a scripted second ads SDK whose listeners travel with each call instead of being stored. A
 * start, load or show is recorded, takes its scripted outcome at once and reports it to its own
 * listener through Answer. Metadata entries are kept in call order and get no answer.
 */
#include "engine/sdk/SecondaryAds.h"

namespace engine {

void RecordedSecondaryAds::SetMetaData(const ConsentMetaData& entry) {
    // Group "gdpr", key "consent" and value "true" are recorded as "gdpr.consent=true".
    Record("SetMetaData", entry.group + "." + entry.key + "=" + entry.value);
    metadata_.push_back(entry);
}

void RecordedSecondaryAds::Initialize(const std::string& game_id, bool test_mode, SecondaryInitListener listener) {
    Record("Initialize");
    game_id_ = game_id;
    test_mode_ = test_mode;
    // The failure is copied now, so changing the script before the answer runs does not alter this
    // start.
    Answer([this, listener = std::move(listener), failure = initialize_failure] {
        if (failure) {
            if (listener.failed) listener.failed(*failure);
            return;
        }
        initialized_ = true;
        if (listener.complete) listener.complete();
    });
}

void RecordedSecondaryAds::Load(const std::string& placement, SecondaryLoadListener listener) {
    Record("Load", placement);
    std::optional<SdkFailure> failure;
    if (!load_outcomes.empty()) {
        failure = load_outcomes.front();
        load_outcomes.pop_front();
    }
    Answer([placement, listener = std::move(listener), failure] {
        if (failure) {
            if (listener.failed) listener.failed(placement, *failure);
        } else if (listener.loaded) {
            listener.loaded(placement);
        }
    });
}

void RecordedSecondaryAds::Show(const std::string& placement, SecondaryShowListener listener) {
    Record("Show", placement);
    // A show beyond the script keeps this default: it starts and then completes.
    ShowOutcome outcome;
    if (!show_outcomes.empty()) {
        outcome = show_outcomes.front();
        show_outcomes.pop_front();
    }
    Answer([this, placement, listener = std::move(listener), outcome] {
        if (outcome.starts && listener.start) listener.start(placement);
        // The end of the show is a second answer, queued after start was reported. It comes even
        // when the script suppresses start, so a show can fail without having started.
        Answer([placement, listener, outcome] {
            if (outcome.failure) {
                if (listener.failure) listener.failure(placement, *outcome.failure);
            } else if (listener.complete) {
                listener.complete(placement, ShowCompletionState::completed);
            }
        });
    });
}

}  // namespace engine
