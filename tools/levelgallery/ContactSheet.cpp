/*
 * Lays picture files out as a grid of equal tiles on one sheet and saves it as a PNG. Each picture
 * is loaded, converted to four bytes per pixel and averaged down into its tile, whose place
 * follows from its index alone. A picture that fails to load or convert stops the work before
 * anything is saved, while a missing file just leaves its tile empty.
 */
#include "tools/levelgallery/ContactSheet.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>

namespace levelgallery {

namespace {

// Each tile pixel is the mean of the source pixels it covers: nearest-pixel scaling would drop
// thin lines (the guide line, beams) that a designer looks for.
void ScaleInto(const SDL_Surface* source, SDL_Surface* sheet, const SDL_Rect& tile) {
    // The byte arithmetic below needs both surfaces in RGBA32, which the caller sees to.
    const auto* src = static_cast<const uint8_t*>(source->pixels);
    auto* dst = static_cast<uint8_t*>(sheet->pixels);
    for (int ty = 0; ty < tile.h; ++ty) {
        // Neighbouring tile rows share their bounds, so no source row is skipped: 1000 rows into
        // 300 give 0-3, 3-6, 6-10. The max keeps at least one row when the source is smaller than
        // the tile; otherwise `n` could be 0 and the division would fail.
        const int y0 = ty * source->h / tile.h, y1 = std::max(y0 + 1, (ty + 1) * source->h / tile.h);
        for (int tx = 0; tx < tile.w; ++tx) {
            const int x0 = tx * source->w / tile.w, x1 = std::max(x0 + 1, (tx + 1) * source->w / tile.w);
            unsigned sum[4] = {0, 0, 0, 0};
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x)
                    for (int c = 0; c < 4; ++c) sum[c] += src[y * source->pitch + x * 4 + c];
            const unsigned n = static_cast<unsigned>((y1 - y0) * (x1 - x0));
            uint8_t* out = dst + (tile.y + ty) * sheet->pitch + (tile.x + tx) * 4;
            for (int c = 0; c < 3; ++c) out[c] = static_cast<uint8_t>(sum[c] / n);
            // The tile is opaque whatever the picture's alpha was.
            out[3] = 0xFF;
        }
    }
}

}  // namespace

// Returns false with `error` set on failure. `layout.columns` must be above 0, since it is a
// divisor.
bool WriteContactSheet(const std::vector<std::string>& pictures, const SheetLayout& layout,
                       const std::string& file, std::string& error) {
    const int count = static_cast<int>(pictures.size());
    // Rounds up: 7 pictures in 3 columns give (7 + 2) / 3 = 3 rows.
    const int rows = (count + layout.columns - 1) / layout.columns;
    // One gap before each tile and one after the last: 3 columns of 100 with a gap of 10 make 340.
    const int width = layout.columns * (layout.tileWidth + layout.gap) + layout.gap;
    const int height = rows * (layout.tileHeight + layout.gap) + layout.gap;
    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!sheet) {
        error = std::string("no sheet surface: ") + SDL_GetError();
        return false;
    }
    SDL_FillRect(sheet, nullptr, SDL_MapRGBA(sheet->format, 0x26, 0x24, 0x30, 0xFF));
    bool ok = true;
    for (int i = 0; i < count && ok; ++i) {
        if (!std::filesystem::exists(pictures[static_cast<size_t>(i)])) continue;
        SDL_Surface* picture = IMG_Load(pictures[static_cast<size_t>(i)].c_str());
        if (!picture) {
            error = pictures[static_cast<size_t>(i)] + ": " + IMG_GetError();
            ok = false;
            break;
        }
        // Filled row by row: with 3 columns, picture 4 lands in column 1 of row 1, counting from
        // 0.
        SDL_Rect tile{layout.gap + (i % layout.columns) * (layout.tileWidth + layout.gap),
                      layout.gap + (i / layout.columns) * (layout.tileHeight + layout.gap), layout.tileWidth,
                      layout.tileHeight};
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(picture);
        if (!converted) {
            error = pictures[static_cast<size_t>(i)] + ": cannot be converted: " + SDL_GetError();
            ok = false;
            break;
        }
        ScaleInto(converted, sheet, tile);
        SDL_FreeSurface(converted);
    }
    if (ok && IMG_SavePNG(sheet, file.c_str()) != 0) {
        error = file + ": " + IMG_GetError();
        ok = false;
    }
    // Failures in the loop break instead of returning, so the sheet is freed here on every path.
    SDL_FreeSurface(sheet);
    return ok;
}

}  // namespace levelgallery
