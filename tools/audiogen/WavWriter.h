// Writes 16-bit PCM RIFF/WAVE files.
#pragma once

#include <string>

namespace audiogen {

class SampleBuffer;

class WavWriter {
public:
    // Mono file; samples are clamped to [-1, 1] and rounded to the nearest step.
    // Returns false when the file cannot be written in full.
    static bool Write(const std::string& path, const SampleBuffer& buffer);
};

} // namespace audiogen
