#include "services/AdvertsSecondary.h"

namespace zorbel {

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::AdvertsSecondary);
