// Real-time waits shared by every routine that pauses for a fixed time; they ignore the time scale.
#pragma once

#include "platform/engine/Routine.h"

namespace NimbrelFoundation::Common {

struct WaitObjects {
    static constexpr engine::WaitForSecondsRealtime WaitForOneSecond{1.0f};
    static constexpr engine::WaitForSecondsRealtime WaitFor45Seconds{45.0f};
};

}  // namespace NimbrelFoundation::Common
