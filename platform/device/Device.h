// Screen density. The game draws a 1080 x 1920 phone screen whatever the window, so the density
// defaults to that of a phone of this resolution rather than the desktop monitor's; the app may
// set another.
#pragma once

namespace engine {

class Device {
public:
    static constexpr float DEFAULT_DPI = 420;

    Device() = delete;

    static float dpi() { return s_dpi; }
    // Values <= 0 put the default back.
    static void SetDpi(float dotsPerInch) { s_dpi = dotsPerInch > 0 ? dotsPerInch : DEFAULT_DPI; }

private:
    static inline float s_dpi = DEFAULT_DPI;
};

}  // namespace engine
