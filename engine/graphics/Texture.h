#pragma once
// What every texture shares, so that a material property or a raw image can
// hold a picture or a render target alike.
#include <atomic>
#include <cstdint>
#include <string>

namespace engine {

enum class FilterMode { Point, Bilinear };
enum class TextureWrapMode { Clamp, Repeat };

class Texture {
public:
    virtual ~Texture() { --live_; }
    virtual int width() const = 0;
    virtual int height() const = 0;

    std::string name;
    FilterMode filter_mode = FilterMode::Bilinear;
    TextureWrapMode wrap_mode = TextureWrapMode::Repeat;

    // Textures alive in the process, for tests that look for leaks.
    static int64_t live_count() { return live_.load(); }

protected:
    Texture() { ++live_; }
    Texture(const Texture& other) : name(other.name), filter_mode(other.filter_mode), wrap_mode(other.wrap_mode) {
        ++live_;
    }
    Texture& operator=(const Texture&) = default;

private:
    static inline std::atomic<int64_t> live_{0};
};

}  // namespace engine
