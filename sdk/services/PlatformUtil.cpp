/*
 * Gives the screen density as an int; 419.9 becomes 419.
 */
#include "sdk/services/PlatformUtil.h"

#include "platform/device/Device.h"

namespace NimbrelFoundation::Util {

int PlatformUtil::getDpi() {
    return static_cast<int>(engine::Device::dpi());
}

}  // namespace NimbrelFoundation::Util
