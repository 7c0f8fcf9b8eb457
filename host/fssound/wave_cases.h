// Sound files the stand-in library must load and files it must refuse: the same table for its
// test on Linux and for the check of FSSound.dll under wine.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orva::host::wave_cases {

struct Format {
    uint16_t tag = 1;  // PCM
    uint16_t channels = 1;
    uint32_t rate = 22050;
    uint16_t bits = 16;
    int32_t block_align = -1;  // -1: channels * bits / 8
    int64_t byte_rate = -1;    // -1: rate * block align
    uint32_t fmt_size = 16;
};

inline void put32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>(v >> (8 * i)));
}
inline void put16(std::string& s, uint16_t v) {
    s.push_back(static_cast<char>(v));
    s.push_back(static_cast<char>(v >> 8));
}

inline std::string chunk(const char* id, const std::string& body, int64_t declared = -1) {
    std::string c(id, 4);
    put32(c, static_cast<uint32_t>(declared >= 0 ? declared : static_cast<int64_t>(body.size())));
    c += body;
    if (body.size() % 2 == 1) c.push_back('\0');
    return c;
}

inline std::string fmt_chunk(const Format& f) {
    const uint16_t align = f.block_align >= 0 ? static_cast<uint16_t>(f.block_align) : static_cast<uint16_t>(f.channels * f.bits / 8);
    std::string b;
    put16(b, f.tag);
    put16(b, f.channels);
    put32(b, f.rate);
    put32(b, f.byte_rate >= 0 ? static_cast<uint32_t>(f.byte_rate) : f.rate * align);
    put16(b, align);
    put16(b, f.bits);
    b.resize(f.fmt_size, '\0');
    return chunk("fmt ", b);
}

// A RIFF/WAVE file of the given chunks (the RIFF size counts them all).
inline std::string riff(const std::string& chunks) {
    std::string w = "RIFF";
    put32(w, static_cast<uint32_t>(4 + chunks.size()));
    return w + "WAVE" + chunks;
}

// A quiet tone of `frames` sample frames.
inline std::string samples(uint32_t frames, uint16_t channels = 1) {
    std::string d;
    for (uint32_t i = 0; i < frames * channels; ++i) put16(d, static_cast<uint16_t>((i % 20 < 10) ? 300 : -300));
    return d;
}

// A tenth of a second that the library plays: 22050 Hz mono 16-bit PCM.
inline std::string playable() { return riff(fmt_chunk(Format{}) + chunk("data", samples(2205))); }

struct Case {
    const char* name;  // also the file name, below Sound/
    std::string bytes;
    bool loads;
};

inline std::vector<Case> all() {
    const Format stereo{.channels = 2, .rate = 44100};
    const Format eight_bit{.bits = 8};
    const Format slow{.rate = 11025};
    const Format three{.channels = 3};
    const Format floats{.tag = 3, .bits = 32};
    const Format align{.block_align = 4};
    const Format rate{.byte_rate = 22050};
    const Format short_fmt{.fmt_size = 14};
    const Format extended{.fmt_size = 18};  // a PCM fmt chunk with the 2-byte extension size some writers add
    const std::string fmt = fmt_chunk(Format{});
    const std::string data = chunk("data", samples(2205));
    std::string truncated = riff(fmt + chunk("data", samples(2205), 44100));
    return {
        {"mono_22050.wav", playable(), true},
        {"stereo_44100.wav", riff(fmt_chunk(stereo) + chunk("data", samples(4410, 2), -1)), true},
        {"extended_fmt_and_odd_chunk.wav", riff(fmt_chunk(extended) + chunk("LIST", "INFOx") + data), true},
        {"trailing_bytes.wav", riff(fmt + data) + "junk", true},
        {"eight_bit.wav", riff(fmt_chunk(eight_bit) + chunk("data", std::string(2205, '\x80'))), false},
        {"rate_11025.wav", riff(fmt_chunk(slow) + data), false},
        {"three_channels.wav", riff(fmt_chunk(three) + chunk("data", samples(2205, 3))), false},
        {"float_samples.wav", riff(fmt_chunk(floats) + chunk("data", samples(4410))), false},
        {"wrong_block_align.wav", riff(fmt_chunk(align) + data), false},
        {"wrong_byte_rate.wav", riff(fmt_chunk(rate) + data), false},
        {"short_fmt.wav", riff(fmt_chunk(short_fmt) + data), false},
        {"no_data.wav", riff(fmt), false},
        {"data_before_fmt.wav", riff(data + fmt), false},
        {"empty_data.wav", riff(fmt + chunk("data", "")), false},
        {"half_frame.wav", riff(fmt_chunk(stereo) + chunk("data", samples(3))), false},
        {"data_past_the_end.wav", truncated, false},
        {"riff_past_the_end.wav", riff(fmt + data).substr(0, 60), false},
        {"not_wave.wav", std::string("RIFF\x04\0\0\0AVI ", 12), false},
        {"text.wav", "not a wave file", false},
        {"empty.wav", "", false},
    };
}

}  // namespace orva::host::wave_cases
