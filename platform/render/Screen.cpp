// The screen's size and density.
#include "platform/render/Screen.h"

#include <algorithm>

namespace engine {

void Screen::SetResolution(int width, int height) {
    s_width = std::max(1, width);
    s_height = std::max(1, height);
}

void Screen::SetDpi(float dpi) {
    s_dpi = dpi > 0 ? dpi : DEFAULT_DPI;
}

}  // namespace engine
