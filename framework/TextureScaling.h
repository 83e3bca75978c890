#pragma once
// A picture scaled to a new size, as the journal's thumbnails and the trade's
// previews are made: drawn into one offscreen target per size, kept while the
// size stays, with bilinear sampling and clamped edges whatever the source's
// own filter and wrap say.
#include "engine/core/Result.h"
#include "engine/core/WorldLocal.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Texture2D.h"

#include <memory>

namespace zorbel {

struct TextureScaling {
    // Kept between calls while the size asked for stays the same.
    static inline engine::WorldLocal<std::shared_ptr<engine::RenderTexture>> reusableRT;

    // A new RGBA picture of width x height scaled from the source with
    // bilinear sampling; the caller owns it.
    static engine::Result<std::shared_ptr<engine::Texture2D>> ResizeTexture2D(const engine::Texture2D& sourceTexture,
                                                                              int width, int height);
    static void EnsureRenderTexture(int width, int height);
};

}  // namespace zorbel
