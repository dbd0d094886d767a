// The game screen as code reads it: its size in pixels (origin at the bottom left, like pointer
// positions) and its density. The render module sets it from its backend.
#pragma once

namespace engine {

class Screen {
public:
    Screen() = delete;

    // The reference screen the game is laid out for: a portrait phone.
    static constexpr int REFERENCE_WIDTH = 1080;
    static constexpr int REFERENCE_HEIGHT = 1920;
    // Density of a typical 1080 x 1920 phone, used when no display reports one.
    static constexpr float DEFAULT_DPI = 420.0f;

    static int width() { return s_width; }
    static int height() { return s_height; }
    static float dpi() { return s_dpi; }
    static float aspect() {
        return s_height > 0 ? static_cast<float>(s_width) / static_cast<float>(s_height) : 1.0f;
    }

    // Values below one pixel are raised to one.
    static void SetResolution(int width, int height);
    static void SetDpi(float dpi);

private:
    static inline int s_width = REFERENCE_WIDTH;
    static inline int s_height = REFERENCE_HEIGHT;
    static inline float s_dpi = DEFAULT_DPI;
};

}  // namespace engine
