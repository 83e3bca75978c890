/*
 * Scales a picture by drawing it into an offscreen target and reading the pixels back into a new
 * texture. The target is shared between calls and replaced only when the requested size differs.
 */
#include "framework/TextureScaling.h"

namespace zorbel {

void TextureScaling::EnsureRenderTexture(int width, int height) {
    std::shared_ptr<engine::RenderTexture>& target = reusableRT.get();
    if (target && target->width() == width && target->height() == height) return;
    target = std::make_shared<engine::RenderTexture>(width, height, engine::RenderTextureFormat::ARGB32);
    target->filter_mode = engine::FilterMode::Bilinear;
    target->wrap_mode = engine::TextureWrapMode::Clamp;
}

engine::Result<std::shared_ptr<engine::Texture2D>> TextureScaling::ResizeTexture2D(
    const engine::Texture2D& sourceTexture, int width, int height) {
    EnsureRenderTexture(width, height);
    // Valid only after EnsureRenderTexture, which fills the slot.
    engine::RenderTexture& target = *reusableRT.get();
    target.BlitBilinearClamped(sourceTexture);
    engine::RenderTexture* previous = engine::RenderTexture::GetActive();
    // ReadPixels takes its pixels from the active target, so ours is active just for the read;
    // restoring before the error check covers both outcomes.
    engine::RenderTexture::SetActive(&target);
    auto picture = std::make_shared<engine::Texture2D>(width, height);
    const engine::Status read = picture->ReadPixels(0, 0, width, height);
    engine::RenderTexture::SetActive(previous);
    if (!read) return engine::Error{"cannot read the scaled picture back: " + read.error().message};
    picture->Apply();
    return picture;
}

}  // namespace zorbel
