// A headless run with --screenshot pictures the state the run ended in: the loading screen early
// on, the level once it is up.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "InkwardProcess.h"
#include "support/TempDir.h"

namespace {

using apptest::RunInkward;

// A failed load leaves surface null and both sizes 0. At checks neither the surface nor the
// bounds, so callers must do so first.
struct Picture {
    int width = 0, height = 0;
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface{nullptr, SDL_FreeSurface};
    Uint32 At(int x, int y) const {
        // The pitch counts bytes and may include padding, so the row is found in bytes before the
        // pixels are read as 32-bit values.
        const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
        return reinterpret_cast<const Uint32*>(row)[x];
    }
};

Picture Load(const std::string& file) {
    Picture p;
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) return p;
    // One pixel format for both pictures lets At's raw values be compared directly.
    p.surface.reset(SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0));
    SDL_FreeSurface(loaded);
    if (p.surface) {
        p.width = p.surface->w;
        p.height = p.surface->h;
    }
    return p;
}

// The run's end state, pictured.
Picture Shot(const testsupport::TempDir& folder, const std::string& name, std::vector<std::string> args) {
    const std::string file = folder.File(name + ".png");
    // Each shot gets a data folder of its own, so progress stored by one run cannot change what
    // the other shows.
    args.insert(args.begin(), {"--headless", "--data-dir", folder.File(name + "-data")});
    args.insert(args.end(), {"--screenshot", file});
    std::filesystem::create_directories(folder.File(name));
    const auto run = RunInkward(args, folder.File(name));
    EXPECT_TRUE(run.exited && run.exitCode == 0) << run.err;
    return Load(file);
}

TEST(ScreenshotTest, PicturesTheStateTheRunEndedIn) {
    testsupport::TempDir folder;
    const Picture loading = Shot(folder, "loading", {"--seconds", "0.5"});
    const Picture level = Shot(folder, "level", {"--level", "1", "--seconds", "5"});
    // Stops here if either picture failed to load, before At would read through a null surface.
    ASSERT_TRUE(loading.surface && level.surface);
    EXPECT_EQ(loading.width, 1080);
    EXPECT_EQ(loading.height, 1920);
    // The loop below reads both pictures at the same coordinates, so their sizes must match.
    ASSERT_EQ(level.width, loading.width);
    ASSERT_EQ(level.height, loading.height);

    long differing = 0, unlikeCorner = 0;
    // Every eighth pixel each way: 1080x1920 gives 135 * 240 = 32400 samples, so more than 8100
    // must differ from the loading screen and more than 648 from the corner.
    const long total = static_cast<long>(level.width / 8) * (level.height / 8);
    for (int y = 0; y < level.height; y += 8)
        for (int x = 0; x < level.width; x += 8) {
            differing += level.At(x, y) != loading.At(x, y);
            unlikeCorner += level.At(x, y) != level.At(0, 0);
        }
    EXPECT_GT(differing, total / 4) << "the level's picture should not be the loading screen's";
    EXPECT_GT(unlikeCorner, total / 50) << "the level's picture should show more than its background";
}

}  // namespace
