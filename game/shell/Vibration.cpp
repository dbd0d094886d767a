// The vibrator call of the game; the device module stands in for the phone's vibrator service.
#include "game/shell/Vibration.h"

#include "platform/device/Vibrator.h"

void Vibration::Vibrate(long long milliseconds) {
    engine::Vibrator::Vibrate(milliseconds);
}
