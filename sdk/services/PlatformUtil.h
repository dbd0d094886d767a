// Screen facts the ad layer sizes its views by.
#pragma once

namespace NimbrelFoundation::Util {

class PlatformUtil {
public:
    PlatformUtil() = delete;

    // The screen density in dots per inch, truncated to a whole number.
    static int getDpi();
};

}  // namespace NimbrelFoundation::Util
