// A journal thumbnail is a file of the player's data: a length byte, that
// many filler bytes, then a PNG. Any file must decode as a journal cell
// decodes it, within the thumbnails' own bound on a picture's side, or fail
// and leave the texture as it was.
#include "engine/graphics/Texture2D.h"
#include "fuzz/MaxLength.h"
#include "menus/JournalControl.h"
#include "menus/JournalIndex.h"

#include <cstddef>
#include <cstdint>
#include <span>

// The header, then a picture at the bound stored with little compression.
ZORBEL_FUZZ_MAX_LENGTH(256 + 96 * 1024)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr int limit = zorbel::JournalControl::thumbnail_max_side;
    const auto picture = zorbel::JournalThumbnailPicture(std::span(data, size));
    if (!picture) return 0;
    if (picture->data() < data || picture->data() + picture->size() != data + size) __builtin_trap();
    engine::Texture2D texture(2, 2);
    if (texture.LoadImage(*picture, limit)) {
        if (texture.width() > limit || texture.height() > limit) __builtin_trap();
    } else if (texture.width() != 2 || texture.height() != 2) {
        __builtin_trap();
    }
    return 0;
}
