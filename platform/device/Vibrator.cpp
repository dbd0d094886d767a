// Vibrations turned into view shakes.
#include "platform/device/Vibrator.h"

namespace engine {

// Ignored durations are not counted. The hook takes seconds, so 400 ms arrives as 0.4.
void Vibrator::Vibrate(long long milliseconds) {
    if (milliseconds <= 0) return;
    ++s_vibrations;
    s_lastMilliseconds = milliseconds;
    if (s_shake) s_shake(static_cast<float>(static_cast<double>(milliseconds) / 1000.0), SHAKE_MAGNITUDE);
}

// Counted even when no hook is set or no shake is running.
void Vibrator::Cancel() {
    ++s_cancels;
    if (s_shake) s_shake(0, 0);
}

}  // namespace engine
