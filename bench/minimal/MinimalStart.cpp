// The yardstick for the game's start: a minimal SDL program that does what any game of this kind
// does before its first frame, and nothing of the game. With a data folder as its one argument:
// SDL started on the drivers a headless run uses, the UI font opened, the settings file opened in
// WAL mode and one value written, a 1080 x 1920 software target cleared and presented once.
#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <sqlite3.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: inkward_minimal_start DATA_DIR\n");
        return 2;
    }
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 1;
    if (TTF_Init() != 0) return 1;
    TTF_Font* font = TTF_OpenFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 32);

    sqlite3* db = nullptr;
    const std::string file = std::string(argv[1]) + "/settings.db";
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) return 1;
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; "
                 "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
                 "value) WITHOUT ROWID; "
                 "INSERT INTO settings VALUES('started', 1, 1) ON CONFLICT(key) DO UPDATE SET value = value + 1",
                 nullptr, nullptr, nullptr);

    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
    if (!renderer) return 1;
    SDL_SetRenderDrawColor(renderer, 40, 44, 52, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    SDL_PumpEvents();

    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
    sqlite3_close(db);
    if (font) TTF_CloseFont(font);
    TTF_Quit();
    SDL_Quit();
    return 0;
}
