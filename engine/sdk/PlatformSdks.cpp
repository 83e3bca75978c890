#include "engine/sdk/PlatformSdks.h"

#include "engine/core/World.h"
#include "engine/ui/ServiceHost.h"

namespace engine {

PlatformSdks::PlatformSdks(World& world)
    : mediation(std::make_shared<RecordedMediationAds>(world)),
      secondary(std::make_shared<RecordedSecondaryAds>(world)),
      review(std::make_shared<RecordedStoreReview>(world)) {}

PlatformSdks& PlatformSdks::Of(World& world) { return ServiceHost::Get<PlatformSdks>(world); }

PlatformSdks& PlatformSdks::Current() { return Of(World::Current()); }

}  // namespace engine
