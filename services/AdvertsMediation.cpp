#include "services/AdvertsMediation.h"

namespace zorbel {

}  // namespace zorbel

ENGINE_REGISTER_COMPONENT(zorbel::AdvertsMediation);
