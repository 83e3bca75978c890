#include "engine/graphics/Png.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// libpng reports errors by longjmp. Every function below that calls setjmp
// holds only plain C data, and the callbacks libpng runs hold none at all, so
// that a jump never skips a C++ destructor; memory that must outlive a jump is
// owned by the caller's guards.

namespace engine {
namespace {

struct ErrorSink {
    char message[200] = "";
};

void OnPngError(png_structp png, png_const_charp message) {
    auto* sink = static_cast<ErrorSink*>(png_get_error_ptr(png));
    std::snprintf(sink->message, sizeof sink->message, "%s", message ? message : "unknown error");
    png_longjmp(png, 1);
}

// Warnings (a bad ancillary chunk's checksum, say) do not stop the picture.
void OnPngWarning(png_structp, png_const_charp) {}

struct ReadSource {
    const uint8_t* data;
    size_t size;
    size_t offset;
};

void ReadFromMemory(png_structp png, png_bytep out, size_t count) {
    auto* source = static_cast<ReadSource*>(png_get_io_ptr(png));
    if (count > source->size - source->offset) png_error(png, "the data ends early");
    std::memcpy(out, source->data + source->offset, count);
    source->offset += count;
}

struct WriteTarget {
    uint8_t* data;
    size_t size;
    size_t capacity;
};

void WriteToMemory(png_structp png, png_bytep in, size_t count) {
    auto* target = static_cast<WriteTarget*>(png_get_io_ptr(png));
    if (count > target->capacity - target->size) {
        size_t capacity = target->capacity * 2 + count + 4096;
        auto* grown = static_cast<uint8_t*>(std::realloc(target->data, capacity));
        if (!grown) png_error(png, "out of memory");
        target->data = grown;
        target->capacity = capacity;
    }
    std::memcpy(target->data + target->size, in, count);
    target->size += count;
}

void FlushMemory(png_structp) {}

// Reads the header and sets up the conversion to 8-bit RGBA.
bool ReadHeader(png_structp png, png_infop info, png_uint_32* width, png_uint_32* height) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_info(png, info);
    *width = png_get_image_width(png, info);
    *height = png_get_image_height(png, info);
    int color_type = png_get_color_type(png, info);
    png_set_expand(png);  // palette to RGB, low-depth grey to 8 bits, tRNS to alpha
    png_set_strip_16(png);
    if (color_type == PNG_COLOR_TYPE_GRAY || color_type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<size_t>(*width) * 4) png_error(png, "unexpected row layout");
    return true;
}

bool ReadRows(png_structp png, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_image(png, rows);
    png_read_end(png, nullptr);
    return true;
}

bool WriteImage(png_structp png, png_infop info, png_uint_32 width, png_uint_32 height, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}

Error PngError(std::string_view what, const ErrorSink& sink) {
    std::string message = "PNG: " + std::string(what);
    if (sink.message[0] != '\0') message += std::string(": ") + sink.message;
    return Error{message};
}

class ReadGuard {
public:
    explicit ReadGuard(ErrorSink* sink)
        : png_(png_create_read_struct(PNG_LIBPNG_VER_STRING, sink, OnPngError, OnPngWarning)),
          info_(png_ ? png_create_info_struct(png_) : nullptr) {}
    ~ReadGuard() { png_destroy_read_struct(png_ ? &png_ : nullptr, info_ ? &info_ : nullptr, nullptr); }
    ReadGuard(const ReadGuard&) = delete;
    ReadGuard& operator=(const ReadGuard&) = delete;
    png_structp png() const { return png_; }
    png_infop info() const { return info_; }

private:
    png_structp png_;
    png_infop info_;
};

class WriteGuard {
public:
    explicit WriteGuard(ErrorSink* sink)
        : png_(png_create_write_struct(PNG_LIBPNG_VER_STRING, sink, OnPngError, OnPngWarning)),
          info_(png_ ? png_create_info_struct(png_) : nullptr) {}
    ~WriteGuard() {
        png_destroy_write_struct(png_ ? &png_ : nullptr, info_ ? &info_ : nullptr);
        std::free(target.data);
    }
    WriteGuard(const WriteGuard&) = delete;
    WriteGuard& operator=(const WriteGuard&) = delete;
    png_structp png() const { return png_; }
    png_infop info() const { return info_; }

    WriteTarget target{nullptr, 0, 0};

private:
    png_structp png_;
    png_infop info_;
};

std::vector<png_bytep> RowPointers(uint8_t* pixels, int width, int height, bool bottom_row_first = false) {
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        const int stored = bottom_row_first ? height - 1 - y : y;
        rows[static_cast<size_t>(y)] = pixels + static_cast<size_t>(stored) * width * 4;
    }
    return rows;
}

// No ancillary chunk the game reads is large: a text or profile chunk that
// inflates to more than this is refused instead of allocated.
constexpr png_alloc_size_t kMaxChunkBytes = 1 << 20;

// Of the ancillary chunks only the transparency (tRNS) changes the pixels the
// game takes. The others are skipped unread: some (eXIf) are allocated at the
// length their header claims before a byte of them is read, so that a few
// dozen bytes could ask for 256 MB, and the chunk limit does not cover them.
void IgnoreAncillaryChunks(png_structp png) {
    static constexpr png_byte kSkipped[] = "bKGD\0cHRM\0eXIf\0gAMA\0hIST\0iCCP\0iTXt\0oFFs\0pCAL\0pHYs\0"
                                           "sBIT\0sCAL\0sPLT\0sRGB\0tEXt\0tIME\0zTXt";
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kSkipped, static_cast<int>(sizeof kSkipped / 5));
}

}  // namespace

bool HasPngSignature(std::span<const uint8_t> data) {
    return data.size() >= 8 && png_sig_cmp(data.data(), 0, 8) == 0;
}

Status DecodePngInto(std::span<const uint8_t> data, int max_side, const PixelTarget& target, bool bottom_row_first) {
    if (!HasPngSignature(data)) return Error{"PNG: not a PNG file (no signature)"};
    max_side = std::clamp(max_side, 1, kMaxPngSide);
    ErrorSink sink;
    ReadGuard guard(&sink);
    if (!guard.info()) return Error{"PNG: cannot start the decoder"};
    ReadSource source{data.data(), data.size(), 0};
    png_set_read_fn(guard.png(), &source, ReadFromMemory);
    // libpng's own limit is the engine's; the caller's is checked below, with
    // its size in the message, before any pixel memory is asked for.
    png_set_user_limits(guard.png(), static_cast<png_uint_32>(kMaxPngSide), static_cast<png_uint_32>(kMaxPngSide));
    png_set_chunk_malloc_max(guard.png(), kMaxChunkBytes);
    IgnoreAncillaryChunks(guard.png());

    png_uint_32 width = 0, height = 0;
    if (!ReadHeader(guard.png(), guard.info(), &width, &height)) return PngError("bad header", sink);
    if (width == 0 || height == 0) return Error{"PNG: empty picture"};
    if (width > static_cast<png_uint_32>(max_side) || height > static_cast<png_uint_32>(max_side)) {
        return Error{"PNG: a picture of " + std::to_string(width) + " x " + std::to_string(height) +
                     " is larger than the " + std::to_string(max_side) + " pixels a side expected here"};
    }

    std::span<uint8_t> pixels = target(static_cast<int>(width), static_cast<int>(height));
    if (pixels.size() != static_cast<size_t>(width) * height * 4) return Error{"PNG: no room for the picture"};
    auto rows = RowPointers(pixels.data(), static_cast<int>(width), static_cast<int>(height), bottom_row_first);
    if (!ReadRows(guard.png(), rows.data())) return PngError("damaged picture data", sink);
    return {};
}

Result<RgbaImage> DecodePng(std::span<const uint8_t> data, int max_side) {
    RgbaImage image;
    Status decoded = DecodePngInto(data, max_side, [&](int width, int height) {
        image.width = width;
        image.height = height;
        image.pixels.resize(static_cast<size_t>(width) * height * 4);
        return std::span<uint8_t>(image.pixels);
    });
    ZORBEL_TRY(decoded);
    return image;
}

Result<std::vector<uint8_t>> EncodePng(const RgbaImage& image) {
    if (image.width <= 0 || image.height <= 0 || image.width > kMaxPngSide || image.height > kMaxPngSide ||
        image.pixels.size() != static_cast<size_t>(image.width) * image.height * 4) {
        return Error{"PNG: the pixels do not match a " + std::to_string(image.width) + "x" +
                     std::to_string(image.height) + " picture"};
    }
    ErrorSink sink;
    WriteGuard guard(&sink);
    if (!guard.info()) return Error{"PNG: cannot start the encoder"};
    png_set_write_fn(guard.png(), &guard.target, WriteToMemory, FlushMemory);
    // libpng only reads the rows; its API just lacks const.
    auto rows = RowPointers(const_cast<uint8_t*>(image.pixels.data()), image.width, image.height);
    if (!WriteImage(guard.png(), guard.info(), static_cast<png_uint_32>(image.width),
                    static_cast<png_uint_32>(image.height), rows.data())) {
        return PngError("cannot encode", sink);
    }
    return std::vector<uint8_t>(guard.target.data, guard.target.data + guard.target.size);
}

}  // namespace engine
