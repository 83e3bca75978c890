#pragma once
// Platform services of the persistent object: the Wi-Fi multicast lock that
// the lobby takes before it broadcasts (phones drop broadcasts without it).
#include "engine/scene/Component.h"

namespace zorbel {

class PersistentContent : public engine::Component {
    ENGINE_COMPONENT(PersistentContent, engine::Component)

public:
    static inline thread_local engine::Ref<PersistentContent> Instance;

    // Nothing to set up yet; start-up calls it once the asset system answers.
    void Init();
    // Takes the multicast lock on Android unless it is held; once taken it is
    // held until the process ends.
    void TryGetMulticastLock();

private:
    bool _multicastLock = false;
};

}  // namespace zorbel
