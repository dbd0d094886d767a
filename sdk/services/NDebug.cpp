/*
 * Forwards info, warning and error lines unchanged to the engine log, one fixed level per method.
 */
#include "sdk/services/NDebug.h"

#include "platform/engine/Log.h"

namespace NimbrelFoundation::Common {

void NDebug::Log(std::string_view msg) {
    engine::Log::Info(msg);
}

void NDebug::LogWarning(std::string_view msg) {
    engine::Log::Warning(msg);
}

void NDebug::LogError(std::string_view msg) {
    engine::Log::Error(msg);
}

}  // namespace NimbrelFoundation::Common
