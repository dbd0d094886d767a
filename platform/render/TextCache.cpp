// Fonts, text rasterisation and the texture cache.
#include "platform/render/TextCache.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <filesystem>

#include "platform/engine/Log.h"

namespace engine {

namespace {
// Keeps rendered strings so that a text in one style is rasterised once and then reused while it
// stays in use. Acquire tries the caller's handle first, then the key from KeyOf, and calls Render
// when both miss; Render takes its typeface from Font, which opens a weight on first use. EndFrame
// advances the frame counter that Acquire stamps on entries and now and then passes stale ones to
// Release. Slots in _entries are reused, so a generation number tells whether a handle still means
// the text it was given for.
constexpr const char* SYSTEM_FONT_DIR = "/usr/share/fonts/truetype/dejavu/";
}

TextCache::TextCache(SDL_Renderer* renderer, std::string assetsDir)
    : _renderer(renderer), _assetsDir(std::move(assetsDir)) {
    if (TTF_Init() == 0) {
        _ttfStarted = true;
    } else {
        Log::Errorf("Text cannot be drawn: SDL_ttf did not start ({})", TTF_GetError());
    }
}

TextCache::~TextCache() {
    // The cache must be destroyed before its renderer, because destroying an SDL renderer frees
    // its textures as well.
    for (Entry& e : _entries) {
        if (e.texture.texture) SDL_DestroyTexture(e.texture.texture);
        if (e.texture.surface) SDL_FreeSurface(e.texture.surface);
    }
    // Fonts have to be closed while SDL_ttf is still running, so this comes before TTF_Quit.
    for (TTF_Font*& f : _fonts)
        if (f) TTF_CloseFont(f);
    if (_ttfStarted) TTF_Quit();
}

std::string TextCache::FindFontFile(const std::string& assetsDir, bool bold) {
    const char* file = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
    std::error_code ec;
    if (!assetsDir.empty()) {
        std::string local = assetsDir + "/fonts/" + file;
        if (std::filesystem::exists(local, ec)) return local;
    }
    std::string system = std::string(SYSTEM_FONT_DIR) + file;
    if (std::filesystem::exists(system, ec)) return system;
    return {};
}

TTF_Font* TextCache::Font(bool bold) {
    const int i = bold ? 1 : 0;
    // After a failed attempt this returns null straight away, so a missing font is searched for
    // and logged once per weight, not for every text.
    if (_fonts[i] || _fontTried[i] || !_ttfStarted) return _fonts[i];
    _fontTried[i] = true;
    const std::string path = FindFontFile(_assetsDir, bold);
    if (path.empty()) {
        Log::Errorf("Text cannot be drawn: no {} font (install fonts-dejavu-core or add assets/fonts/)",
                    bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
        return nullptr;
    }
    _fonts[i] = TTF_OpenFont(path.c_str(), 32);
    if (!_fonts[i]) {
        Log::Errorf("Font '{}' could not be opened: {}", path, TTF_GetError());
        return nullptr;
    }
    TTF_SetFontHinting(_fonts[i], TTF_HINTING_LIGHT);
    TTF_SetFontKerning(_fonts[i], 1);
    return _fonts[i];
}

std::string TextCache::KeyOf(std::string_view text, const TextStyle& style) {
    std::string key;
    key.reserve(text.size() + 24);
    key += std::to_string(style.pixelSize);
    key += style.bold ? 'b' : 'r';
    key += std::to_string(style.wrapWidth);
    key += static_cast<char>('0' + static_cast<int>(style.lineAlign));
    key += std::to_string(style.outline);
    key += '\x1f';
    key += text;
    return key;
}

bool TextCache::Render(Entry& e) {
    TTF_Font* font = Font(e.style.bold);
    if (!font || e.text.empty()) return false;
    // One font object serves every size and outline of its weight, so both are set again for each
    // render; a size below 1 becomes 1.
    TTF_SetFontSize(font, std::max(1, e.style.pixelSize));
    TTF_SetFontOutline(font, std::max(0, e.style.outline));
    int align = TTF_WRAPPED_ALIGN_CENTER;
    if (e.style.lineAlign == TextLineAlign::Left) align = TTF_WRAPPED_ALIGN_LEFT;
    if (e.style.lineAlign == TextLineAlign::Right) align = TTF_WRAPPED_ALIGN_RIGHT;
    TTF_SetFontWrappedAlign(font, align);
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(
        font, e.text.c_str(), white, static_cast<Uint32>(std::max(0, e.style.wrapWidth)));
    TTF_SetFontOutline(font, 0);
    if (!surface) {
        Log::Warningf("Text '{}' could not be rendered: {}", e.text, TTF_GetError());
        return false;
    }
    if (!_renderer) {
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(surface);
        if (!argb) return false;
        e.texture = {nullptr, argb, argb->w, argb->h};
        ++_renderCount;
        return true;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(_renderer, surface);
    // The size has to be read before the surface is freed.
    e.texture = {texture, nullptr, surface->w, surface->h};
    SDL_FreeSurface(surface);
    if (!texture) return false;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    ++_renderCount;
    return true;
}

const TextTexture* TextCache::Acquire(Handle& handle, std::string_view text, const TextStyle& style) {
    if (text.empty()) return nullptr;
    if (handle.slot < _entries.size()) {
        Entry& e = _entries[handle.slot];
        // The generation test turns away a handle whose slot was released and then given to
        // another text. A fresh handle has slot UINT32_MAX and already fails the range test above.
        if (e.live && e.generation == handle.generation && e.style == style && e.text == text) {
            e.lastUsed = _frame;
            return e.texture.texture || e.texture.surface ? &e.texture : nullptr;
        }
    }
    std::string key = KeyOf(text, style);
    auto it = _lookup.find(key);
    if (it == _lookup.end()) {
        uint32_t slot;
        if (!_free.empty()) {
            slot = _free.back();
            _free.pop_back();
        } else {
            slot = static_cast<uint32_t>(_entries.size());
            _entries.emplace_back();
        }
        Entry& e = _entries[slot];
        e.text.assign(text);
        e.style = style;
        e.live = true;
        e.texture = {};
        // The result is not checked: a failed render still gets its entry, so the same text is not
        // tried again until that entry has been evicted.
        Render(e);
        it = _lookup.emplace(std::move(key), slot).first;
    }
    Entry& e = _entries[it->second];
    e.lastUsed = _frame;
    handle = {it->second, e.generation};
    return e.texture.texture || e.texture.surface ? &e.texture : nullptr;
}

// Raising the generation makes the handles to this slot stale. The caller has to remove the
// _lookup entry itself, as EndFrame does through its iterator.
void TextCache::Release(uint32_t slot) {
    Entry& e = _entries[slot];
    if (e.texture.texture) SDL_DestroyTexture(e.texture.texture);
    if (e.texture.surface) SDL_FreeSurface(e.texture.surface);
    e.texture = {};
    e.live = false;
    ++e.generation;
    e.text.clear();
    _free.push_back(slot);
}

void TextCache::EndFrame() {
    ++_frame;
    // The sweep runs every 60 frames. A text last used in frame 10 is 290 frames old at frame 300
    // and stays; at frame 360 it is 350 old and goes.
    if (_frame % 60 != 0) return;
    for (auto it = _lookup.begin(); it != _lookup.end();) {
        if (_frame - _entries[it->second].lastUsed > EVICT_AFTER_FRAMES) {
            Release(it->second);
            it = _lookup.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
