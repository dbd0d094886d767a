// Drives the device vibrator; on the desktop the device module's vibrator stand-in records the call.
#pragma once

class Vibration {
public:
    static void Vibrate(long long milliseconds);
};
