#include "Mp4Writer.h"

#include <functional>
#include <string_view>

namespace zorbel::tools {

namespace {

// Builds one box at a time: the size field is patched in when the box closes,
// so nested boxes are written in the order they appear in the file.
class BoxWriter {
public:
    void U8(uint8_t value) { bytes_.push_back(value); }
    void U16(uint16_t value) {
        U8(uint8_t(value >> 8));
        U8(uint8_t(value));
    }
    void U32(uint32_t value) {
        U16(uint16_t(value >> 16));
        U16(uint16_t(value));
    }
    void Zeros(size_t count) { bytes_.insert(bytes_.end(), count, 0); }
    void Text(std::string_view text) { bytes_.insert(bytes_.end(), text.begin(), text.end()); }

    void Box(std::string_view type, const std::function<void()>& contents) {
        const size_t start = bytes_.size();
        U32(0);
        Text(type);
        contents();
        const auto size = uint32_t(bytes_.size() - start);
        for (int i = 0; i < 4; ++i) bytes_[start + i] = uint8_t(size >> (24 - 8 * i));
    }
    // A full box: a box whose contents start with a version byte and 24 bits of flags.
    void FullBox(std::string_view type, uint8_t version, uint32_t flags, const std::function<void()>& contents) {
        Box(type, [&] {
            U8(version);
            U8(uint8_t(flags >> 16));
            U16(uint16_t(flags));
            contents();
        });
    }

    void UnityMatrix() {
        const uint32_t matrix[9] = {0x00010000, 0, 0, 0, 0x00010000, 0, 0, 0, 0x40000000};
        for (uint32_t value : matrix) U32(value);
    }

    size_t size() const { return bytes_.size(); }
    void PatchU32(size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i) bytes_[at + i] = uint8_t(value >> (24 - 8 * i));
    }
    std::vector<uint8_t> Take() { return std::move(bytes_); }

private:
    std::vector<uint8_t> bytes_;
};

// SplitMix64: a fixed, portable stream, so that the same seed gives the same file everywhere.
uint64_t NextRandom(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

void WriteVideoSampleEntry(BoxWriter& w, const Mp4Description& d) {
    w.Box("hvc1", [&] {
        w.Zeros(6);     // reserved
        w.U16(1);       // data reference index
        w.Zeros(16);    // pre-defined and reserved
        w.U16(uint16_t(d.width));
        w.U16(uint16_t(d.height));
        w.U32(0x00480000);  // 72 dpi across
        w.U32(0x00480000);  // and down
        w.U32(0);
        w.U16(1);       // frames per sample
        w.Zeros(32);    // compressor name
        w.U16(0x0018);  // depth
        w.U16(0xFFFF);  // pre-defined -1
        // An HEVC decoder configuration record with no parameter sets.
        w.Box("hvcC", [&] {
            w.U8(1);           // configuration version
            w.U8(0x01);        // general profile: Main
            w.U32(0x60000000); // profile compatibility
            w.Zeros(6);        // constraint flags
            w.U8(93);          // level 3.1
            w.U16(0xF000);     // min spatial segmentation
            w.U8(0xFC);        // parallelism
            w.U8(0xFD);        // chroma 4:2:0
            w.U8(0xF8);        // luma depth 8
            w.U8(0xF8);        // chroma depth 8
            w.U16(0);          // average frame rate
            w.U8(0x0F);        // length size 4, one temporal layer
            w.U8(0);           // no parameter set arrays
        });
    });
}

}  // namespace

std::vector<uint8_t> WriteMp4(const Mp4Description& d) {
    BoxWriter w;
    w.Box("ftyp", [&] {
        w.Text("isom");
        w.U32(0x200);
        w.Text("isomiso2mp41");
    });
    size_t chunk_offset_field = 0;
    w.Box("moov", [&] {
        w.FullBox("mvhd", 0, 0, [&] {
            w.U32(0), w.U32(0);  // creation and modification times
            w.U32(d.timescale);
            w.U32(d.duration);
            w.U32(0x00010000);   // rate 1.0
            w.U16(0x0100);       // volume 1.0
            w.Zeros(10);
            w.UnityMatrix();
            w.Zeros(24);
            w.U32(2);            // next track id
        });
        w.Box("trak", [&] {
            w.FullBox("tkhd", 0, 3, [&] {  // enabled, in movie
                w.U32(0), w.U32(0);
                w.U32(1);                  // track id
                w.U32(0);
                w.U32(d.duration);
                w.Zeros(8);
                w.U16(0), w.U16(0), w.U16(0), w.U16(0);  // layer, group, volume, reserved
                w.UnityMatrix();
                w.U32(d.width << 16);
                w.U32(d.height << 16);
            });
            w.Box("mdia", [&] {
                w.FullBox("mdhd", 0, 0, [&] {
                    w.U32(0), w.U32(0);
                    w.U32(d.timescale);
                    w.U32(d.duration);
                    w.U16(0x55C4);  // language "und"
                    w.U16(0);
                });
                w.FullBox("hdlr", 0, 0, [&] {
                    w.U32(0);
                    w.Text("vide");
                    w.Zeros(12);
                    w.Text("VideoHandler");
                    w.U8(0);
                });
                w.Box("minf", [&] {
                    w.FullBox("vmhd", 0, 1, [&] { w.Zeros(8); });
                    w.Box("dinf", [&] {
                        w.FullBox("dref", 0, 0, [&] {
                            w.U32(1);
                            w.FullBox("url ", 0, 1, [] {});  // media in this file
                        });
                    });
                    w.Box("stbl", [&] {
                        w.FullBox("stsd", 0, 0, [&] {
                            w.U32(1);
                            WriteVideoSampleEntry(w, d);
                        });
                        w.FullBox("stts", 0, 0, [&] {
                            w.U32(1);
                            w.U32(d.frames);
                            w.U32(d.frames ? d.duration / d.frames : 0);
                        });
                        w.FullBox("stsc", 0, 0, [&] {
                            w.U32(1);
                            w.U32(1), w.U32(d.frames), w.U32(1);
                        });
                        w.FullBox("stsz", 0, 0, [&] {
                            w.U32(d.frame_size);
                            w.U32(d.frames);
                        });
                        w.FullBox("stco", 0, 0, [&] {
                            w.U32(1);
                            chunk_offset_field = w.size();
                            w.U32(0);  // patched below, once the payload's place is known
                        });
                    });
                });
            });
        });
    });
    const size_t payload_start = w.size() + 8;
    w.PatchU32(chunk_offset_field, uint32_t(payload_start));
    w.Box("mdat", [&] {
        uint64_t state = d.payload_seed;
        const size_t payload = size_t(d.frames) * d.frame_size;
        for (size_t i = 0; i < payload; i += 8) {
            const uint64_t value = NextRandom(state);
            for (size_t b = 0; b < 8 && i + b < payload; ++b) w.U8(uint8_t(value >> (8 * b)));
        }
    });
    return w.Take();
}

}  // namespace zorbel::tools
