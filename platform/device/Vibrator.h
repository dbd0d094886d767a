// The vibrator. A desktop has none: a vibration becomes a short shake of the view, drawn by
// whoever sets the hook (the camera). Main thread only.
#pragma once

#include <functional>

namespace engine {

class Vibrator {
public:
    // How far the view moves, in world units, at the height of a shake.
    static constexpr float SHAKE_MAGNITUDE = 0.05f;
    // Called with the shake's length and size; (0, 0) ends a shake early.
    using ShakeHook = std::function<void(float seconds, float magnitude)>;

    Vibrator() = delete;

    static bool hasVibrator() { return true; }
    // Durations of 0 or less do nothing.
    static void Vibrate(long long milliseconds);
    static void Cancel();
    static void SetShakeHook(ShakeHook hook) { s_shake = std::move(hook); }

    // What was asked for, for tests and headless checks.
    static int vibrationCount() { return s_vibrations; }
    static long long lastMilliseconds() { return s_lastMilliseconds; }
    static int cancelCount() { return s_cancels; }
    static void ClearRecord() {
        s_vibrations = 0;
        s_lastMilliseconds = 0;
        s_cancels = 0;
    }

private:
    static inline ShakeHook s_shake;
    static inline int s_vibrations = 0;
    static inline long long s_lastMilliseconds = 0;
    static inline int s_cancels = 0;
};

}  // namespace engine
