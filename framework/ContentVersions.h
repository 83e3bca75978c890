#pragma once
// The content format this build understands, the one the content host last
// announced, and the current terms: the content queue's version check writes
// them, the terms popup and the debug window show them.
#include "engine/core/WorldLocal.h"

#include <cstdint>

namespace zorbel {

struct ContentVersions {
    static constexpr int32_t ZL_VERSION = 1000;
    static inline engine::WorldLocal<int32_t> recv_zl{-1};
    static inline engine::WorldLocal<int32_t> terms_version{1};
};

}  // namespace zorbel
