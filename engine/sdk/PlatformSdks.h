#pragma once
// The SDKs a World's device offers the game, chosen when the World first asks:
// the recorded stand-ins, since no advertising, store or review service is
// reached from this platform. A build for a phone would put the real SDKs
// behind the same interfaces here; tests put scripted stand-ins in before the
// game starts them.
#include "engine/sdk/MediationAds.h"
#include "engine/sdk/SecondaryAds.h"
#include "engine/sdk/StoreReview.h"

#include <memory>

namespace engine {

class World;

class PlatformSdks {
public:
    explicit PlatformSdks(World& world);

    static PlatformSdks& Of(World& world);
    static PlatformSdks& Current();

    std::shared_ptr<MediationAds> mediation;
    std::shared_ptr<SecondaryAds> secondary;
    std::shared_ptr<StoreReview> review;
};

}  // namespace engine
