#pragma once
// Reads what OpenAL Soft's wave-writer backend records: a RIFF WAVE file of 32-bit float
// frames (plain or extensible format header), mixed down here to one channel.

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace brassvale::test {

struct WaveFile {
    int rate = 0;
    int channels = 0;
    std::vector<float> mono;  // the mean of the channels, frame by frame
    std::string error;        // empty when the file was read
};

inline uint32_t read_le(const std::vector<unsigned char>& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int k = bytes - 1; k >= 0; --k)
        v = v << 8 | b[at + static_cast<size_t>(k)];
    return v;
}

inline WaveFile read_wave(const std::string& path) {
    WaveFile w;
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)),
                                       std::istreambuf_iterator<char>());
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 ||
        std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
        w.error = "not a RIFF WAVE file: " + path;
        return w;
    }
    bool is_float = false;
    int bits = 0;
    size_t at = 12;
    while (at + 8 <= b.size()) {
        const std::string id(b.begin() + static_cast<long>(at),
                             b.begin() + static_cast<long>(at) + 4);
        size_t size = read_le(b, at + 4, 4);
        const size_t body = at + 8;
        if (id == "fmt " && body + 16 <= b.size()) {
            uint32_t format = read_le(b, body, 2);
            w.channels = static_cast<int>(read_le(b, body + 2, 2));
            w.rate = static_cast<int>(read_le(b, body + 4, 4));
            bits = static_cast<int>(read_le(b, body + 14, 2));
            if (format == 0xFFFE && body + 26 <= b.size()) format = read_le(b, body + 24, 2);
            is_float = format == 3;
        } else if (id == "data") {
            // A writer that was not closed cleanly leaves the size at 0: take the rest.
            if (size == 0 || body + size > b.size()) size = b.size() - body;
            if (!is_float || bits != 32 || w.channels < 1) {
                w.error = "expected 32-bit float frames";
                return w;
            }
            const size_t frame = 4 * static_cast<size_t>(w.channels);
            for (size_t f = body; f + frame <= body + size; f += frame) {
                float sum = 0;
                for (int c = 0; c < w.channels; ++c) {
                    float x;
                    std::memcpy(&x, b.data() + f + 4 * static_cast<size_t>(c), 4);
                    sum += x;
                }
                w.mono.push_back(sum / static_cast<float>(w.channels));
            }
            return w;
        }
        at = body + size + (size & 1);
    }
    w.error = "no data chunk";
    return w;
}

}  // namespace brassvale::test
