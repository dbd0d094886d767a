// Small PCM WAV files for audio tests, built in memory: a quiet square wave of a chosen length.
#pragma once

#include <cstdint>
#include <string>

namespace audio_test {

inline void PutLe(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

inline std::string MakeWav(int rate, int channels, int frames) {
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(frames * channels * 2);
    std::string w = "RIFF";
    PutLe(w, 36 + dataBytes, 4);
    w += "WAVEfmt ";
    PutLe(w, 16, 4);
    PutLe(w, 1, 2);  // PCM
    PutLe(w, static_cast<std::uint32_t>(channels), 2);
    PutLe(w, static_cast<std::uint32_t>(rate), 4);
    PutLe(w, static_cast<std::uint32_t>(rate * channels * 2), 4);
    PutLe(w, static_cast<std::uint32_t>(channels * 2), 2);
    PutLe(w, 16, 2);
    w += "data";
    PutLe(w, dataBytes, 4);
    for (int f = 0; f < frames * channels; ++f) PutLe(w, (f / 20) % 2 ? 0x0400u : 0xFC00u, 2);
    return w;
}

}  // namespace audio_test
