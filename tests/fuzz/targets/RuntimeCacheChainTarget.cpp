// The cached runtime data as the app reads it at start-up: Base64, then the XOR transform, then
// the ad-unit document. An input that starts with "=" is the document itself, encoded here the way
// the download is cached; any other input is the stored cache text as it stands.
#include "fuzz/Fuzz.h"
#include "fuzz/FuzzGame.h"
#include "sdk/services/NBLData.h"
#include "sdk/services/NimbrelAppSettingUtils.h"
#include "sdk/services/NimbrelAppSettings.h"
#include "sdk/services/TextEncoding.h"

namespace {
constexpr const char* CODE = "xwj9yd7RuPQ7b6CD";
}

INKWARD_FUZZ_TARGET(runtime_cache_chain,
                    ::fuzz::Seeds{"=" + ::fuzz::SourceFile("tools/devserver/runtime-data.json"),
                                  NimbrelFoundation::Util::TextEncoding::Base64Encode(
                                      NimbrelFoundation::Config::NimbrelAppSettingUtils::XorEncodeString(
                                          ::fuzz::SourceFile("tools/devserver/runtime-data.json"), CODE))}) {
    using namespace NimbrelFoundation;
    fuzz::UseDataFolder();
    const std::string cache =
        !input.empty() && input.front() == '='
            ? Util::TextEncoding::Base64Encode(
                  Config::NimbrelAppSettingUtils::XorEncodeString(input.substr(1), CODE))
            : std::string(input);
    Data::NBLData::SetRuntimeDynamicIDs(cache);
    Config::NimbrelAppSettings settings;
    settings.runtimeCodeAndroid = CODE;
    settings.LoadCachedDynamicID();
}
