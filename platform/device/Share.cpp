// Clipboard sharing through SDL.
#include "platform/device/Share.h"

#include <SDL.h>

#include "platform/engine/Log.h"

namespace engine {

// The text is recorded before the clipboard is tried, so the count includes shares that fail; the
// toast appears only after a successful copy.
void Share::ShareText(const std::string& text) {
    s_lastText = text;
    ++s_count;
    // SDL's clipboard needs the video subsystem.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        Log::Infof("Shared without a clipboard: {}", text);
        return;
    }
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        Log::Warningf("The shared text could not be copied to the clipboard ({})", SDL_GetError());
        return;
    }
    if (s_toast) s_toast(COPIED_TOAST);
}

}  // namespace engine
