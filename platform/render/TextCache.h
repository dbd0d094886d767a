// Text rasterised by SDL_ttf (DejaVu Sans) into white textures that drawing tints, so a colour
// fade never re-renders. Textures are kept by (text, pixel size, bold, wrap width, alignment,
// outline) and dropped after a few seconds unused; a caller's handle finds its texture again
// without hashing while its text is unchanged.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace engine {

// How lines of wrapped text line up with each other.
enum class TextLineAlign { Left, Center, Right };

struct TextStyle {
    int pixelSize = 32;
    bool bold = false;
    // 0: lines break only at '\n'.
    int wrapWidth = 0;
    TextLineAlign lineAlign = TextLineAlign::Center;
    // Pixels of outline around the glyphs (a separate texture drawn behind the text).
    int outline = 0;
    bool operator==(const TextStyle&) const = default;
};

// A rendered text: a texture of the renderer it was made for, or without a renderer its pixels
// (ARGB8888) for a software target.
struct TextTexture {
    SDL_Texture* texture = nullptr;
    SDL_Surface* surface = nullptr;
    int width = 0;
    int height = 0;
};

class TextCache {
public:
    // Frames a texture may go unused before it is dropped.
    static constexpr long EVICT_AFTER_FRAMES = 300;

    struct Handle {
        uint32_t slot = UINT32_MAX;
        uint32_t generation = 0;
    };

    // `assetsDir` is searched for fonts/DejaVuSans.ttf before the system's DejaVu folder. Without a
    // renderer the texts keep their pixels instead of becoming textures.
    TextCache(SDL_Renderer* renderer, std::string assetsDir);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The texture for the text in this style, or null for empty text or when no font is usable.
    // Valid until the next EndFrame.
    const TextTexture* Acquire(Handle& handle, std::string_view text, const TextStyle& style);
    // Advances the frame counter and drops textures unused for EVICT_AFTER_FRAMES.
    void EndFrame();
    size_t size() const { return _lookup.size(); }
    // Textures created since construction (for checks that unchanged text is not re-rendered).
    long renderCount() const { return _renderCount; }

    static std::string FindFontFile(const std::string& assetsDir, bool bold);

private:
    struct Entry {
        std::string text;
        TextStyle style;
        TextTexture texture;
        long lastUsed = 0;
        uint32_t generation = 1;
        bool live = false;
    };
    static std::string KeyOf(std::string_view text, const TextStyle& style);
    TTF_Font* Font(bool bold);
    bool Render(Entry& e);
    void Release(uint32_t slot);

    SDL_Renderer* _renderer;
    std::string _assetsDir;
    TTF_Font* _fonts[2] = {nullptr, nullptr};
    bool _fontTried[2] = {false, false};
    bool _ttfStarted = false;
    // A deque, so textures handed out stay put while new entries are added.
    std::deque<Entry> _entries;
    std::vector<uint32_t> _free;
    std::unordered_map<std::string, uint32_t> _lookup;
    long _frame = 0;
    long _renderCount = 0;
};

}  // namespace engine
