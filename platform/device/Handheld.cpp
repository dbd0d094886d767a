// Handheld vibration.
#include "platform/device/Handheld.h"

#include "platform/device/Vibrator.h"

namespace engine {

void Handheld::Vibrate() {
    Vibrator::Vibrate(VIBRATE_MILLISECONDS);
}

}  // namespace engine
