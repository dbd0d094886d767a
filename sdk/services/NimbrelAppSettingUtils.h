// The runtime data: its XOR transform, its download (polled frame by frame with a time-out in game
// time), and the native ad-unit map inside it.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/engine/Routine.h"
#include "sdk/services/NimbrelAppSettings.h"

namespace NimbrelFoundation::Config {

enum class RuntimeDataOutcome { NotRun, Skipped, Loaded, TimedOut, RequestFailed, NotParsed };

class NimbrelAppSettingUtils {
public:
    NimbrelAppSettingUtils() = delete;

    // Each 16-bit text unit of `data` combined by XOR with the unit of `code` at the same position
    // modulo the code's length; applying it twice with the same code gives `data` back. An empty
    // code gives the empty text.
    static std::u16string XorEncodeString(std::u16string_view data, std::u16string_view code);
    // The same on UTF-8 texts, through their 16-bit units.
    static std::string XorEncodeString(std::string_view data, std::string_view code);

    // Ends at once when the address or the code is empty; otherwise runs FetchRuntimeData.
    static engine::Routine LoadRuntimeData(std::string runtimeUrl, std::string runtimeCode,
                                           float timeoutSeconds);
    // GETs the runtime data, without the helper's headers, and on success applies it to the app
    // settings, stores the load time and caches the still-transformed body in Base64. Each frame adds
    // the game clock's delta to the elapsed time; at `timeoutSeconds` the request is dropped.
    static engine::Routine FetchRuntimeData(std::string url, std::string runtimeCode, float timeoutSeconds);
    // How the last load of this run ended.
    static RuntimeDataOutcome LastLoadOutcome();
    static void ResetForTests();

    // The members of an object whose name and text value are both non-empty; an empty map for
    // anything that is not an object.
    static AdUnitDictionary ParseAdUnitDictionary(const nlohmann::json& nativeAdToken);
};

}  // namespace NimbrelFoundation::Config
