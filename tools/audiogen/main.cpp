// Renders every game sound clip and writes it as a WAV file into the folder given (assets/audio by default).
#include "Clips.h"
#include "SampleBuffer.h"
#include "WavWriter.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

// Walks a fixed table that pairs an output file name with the function rendering it, and writes
// each result to the target folder. The folder is created first; then each clip is rendered, saved
// and summarised on stdout before the next one starts, so a single clip is held at a time.
struct ClipEntry {
    const char* fileName;
    audiogen::SampleBuffer (*render)();
};

// The size is written out, so it has to change with the list: too many entries do not compile,
// while too few leave null pointers that the loop in main would use and call.
constexpr std::array<ClipEntry, 8> CLIPS{ {
    { "music.wav", audiogen::RenderMusic },
    { "win.wav", audiogen::RenderWin },
    { "lose.wav", audiogen::RenderLose },
    { "click.wav", audiogen::RenderClick },
    { "bomb.wav", audiogen::RenderBomb },
    { "shot.wav", audiogen::RenderShot },
    { "death.wav", audiogen::RenderDeath },
    { "draw.wav", audiogen::RenderDraw },
} };

} // namespace

int main(int argc, char** argv)
{
    // Exit code 2 means wrong usage; 1 means that a folder or file could not be written.
    if (argc > 2) {
        std::fprintf(stderr, "usage: %s [output-folder]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argc == 2 ? argv[1] : "assets/audio";
    std::error_code error;
    // The error_code form reports a failure here instead of throwing. A folder that already exists
    // is no error.
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "cannot create %s: %s\n", folder.string().c_str(), error.message().c_str());
        return 1;
    }

    for (const ClipEntry& entry : CLIPS) {
        const audiogen::SampleBuffer clip = entry.render();
        const std::string path = (folder / entry.fileName).string();
        // The first failure ends the run; clips written before it stay on disk.
        if (!audiogen::WavWriter::Write(path, clip)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("%-10s %5d Hz %7.3f s  peak %6.2f dBFS\n", entry.fileName, clip.SampleRate(), clip.Seconds(),
                    static_cast<double>(audiogen::GainToDb(clip.Peak())));
    }
    return 0;
}
