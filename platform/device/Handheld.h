// The short, fixed vibration of the familiar engine's handheld facade, on top of Vibrator.
#pragma once

namespace engine {

class Handheld {
public:
    static constexpr long long VIBRATE_MILLISECONDS = 400;

    Handheld() = delete;

    static void Vibrate();
};

}  // namespace engine
