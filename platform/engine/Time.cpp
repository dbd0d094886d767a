/*
 * Puts the clock back to frame zero at normal speed, with the caller's fixed step length.
 */
#include "platform/engine/Time.h"

namespace engine {

void Time::Reset(float fixedStep) {
    s_deltaTime = s_unscaledDeltaTime = 0;
    s_fixedDeltaTime = fixedStep;
    s_timeScale = 1;
    s_time = s_unscaledTime = s_realtime = s_fixedTime = 0;
    s_frameCount = 0;
    s_inFixedStep = false;
}

}  // namespace engine
