/*
 * Calls StaticType once on each listed component type, so that descriptions can refer to these
 * types by name.
 */
#include "engine/assets/BuiltInComponents.h"

#include "engine/animation/Animation.h"
#include "engine/media/AudioSource.h"
#include "engine/media/VideoPlayer.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Text.h"

namespace engine {

void RegisterBuiltInComponents() {
    // A function-local static is initialised once, even when several threads arrive together, so
    // repeated calls cost next to nothing. A new built-in component type needs its own line in
    // this list.
    static const bool registered = [] {
        Animation::StaticType();
        AudioSource::StaticType();
        VideoPlayer::StaticType();
        Button::StaticType();
        Camera::StaticType();
        Canvas::StaticType();
        CanvasGroup::StaticType();
        Image::StaticType();
        RawImage::StaticType();
        InputField::StaticType();
        Mask::StaticType();
        MeshRenderer::StaticType();
        Text::StaticType();
        return true;
    }();
    (void)registered;
}

}  // namespace engine
