// The header is assembled byte by byte so the files are little-endian whatever the host is.
#include "WavWriter.h"

#include "SampleBuffer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <vector>

namespace audiogen {

namespace {

// Encodes a mono buffer as a complete WAV image in memory, then puts it on disk in one write. The
// small Put helpers append to a shared byte vector, so the order of the calls in Write is the file
// layout: RIFF header, format chunk, data header, samples. The sizes in the header are computed
// from the sample count before the first byte is appended.
constexpr std::uint16_t FORMAT_PCM = 1;
constexpr std::uint16_t CHANNELS = 1;
constexpr std::uint16_t BITS_PER_SAMPLE = 16;
constexpr std::uint32_t FMT_CHUNK_SIZE = 16;
// Counts the bytes after the RIFF size field and before the samples: 4 for "WAVE", 8 + 16 for the
// format chunk and 8 for the data chunk's tag and size.
constexpr std::uint32_t HEADER_SIZE_AFTER_RIFF = 36;

// Low byte first: 0x1234 is stored as 34 12.
void Put16(std::vector<char>& out, std::uint16_t value)
{
    out.push_back(static_cast<char>(value & 0xFFu));
    out.push_back(static_cast<char>((value >> 8u) & 0xFFu));
}

void Put32(std::vector<char>& out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<char>((value >> shift) & 0xFFu));
    }
}

// The array reference accepts exactly four characters plus the terminator, so a literal of another
// length does not compile; the terminator is not copied.
void PutTag(std::vector<char>& out, const char (&tag)[5])
{
    out.insert(out.end(), tag, tag + 4);
}

} // namespace

bool WavWriter::Write(const std::string& path, const SampleBuffer& buffer)
{
    const auto& samples = buffer.Samples();
    const std::uint32_t blockAlign = CHANNELS * BITS_PER_SAMPLE / 8;
    const auto dataSize = static_cast<std::uint32_t>(samples.size() * blockAlign);
    const auto sampleRate = static_cast<std::uint32_t>(buffer.SampleRate());

    std::vector<char> out;
    // The extra 8 bytes are the RIFF tag and its size field, which that size itself leaves out.
    out.reserve(HEADER_SIZE_AFTER_RIFF + 8 + dataSize);
    PutTag(out, "RIFF");
    Put32(out, HEADER_SIZE_AFTER_RIFF + dataSize);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, FMT_CHUNK_SIZE);
    Put16(out, FORMAT_PCM);
    Put16(out, CHANNELS);
    Put32(out, sampleRate);
    Put32(out, sampleRate * blockAlign);
    Put16(out, static_cast<std::uint16_t>(blockAlign));
    Put16(out, BITS_PER_SAMPLE);
    PutTag(out, "data");
    Put32(out, dataSize);
    for (const float sample : samples) {
        const float clamped = std::clamp(sample, -1.0f, 1.0f);
        // The scale is the same on both sides, so -1 gives -32767 and -32768 is not produced; 0.5
        // gives 16383.5, which rounds away from zero to 16384.
        const auto value = static_cast<std::int16_t>(std::lround(clamped * 32767.0f));
        Put16(out, static_cast<std::uint16_t>(value));
    }

    // Binary mode keeps a sample byte equal to a newline from being expanded on Windows.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) {
        return false;
    }
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(file);
}

} // namespace audiogen
