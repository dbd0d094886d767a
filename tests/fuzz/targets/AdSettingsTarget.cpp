// The runtime ad-unit document, as the download or the cache gives it once decoded.
#include "fuzz/Fuzz.h"
#include "sdk/services/NimbrelAppSettings.h"

INKWARD_FUZZ_TARGET(ad_settings, ::fuzz::Seeds{::fuzz::SourceFile("tools/devserver/runtime-data.json")}) {
    NimbrelFoundation::Config::NimbrelAppSettings settings;
    settings.AndroidAdmobBannerIdDynamic = "before";
    if (!settings.ParseAdSettings(input))
        FUZZ_CHECK(settings.AndroidAdmobBannerIdDynamic == "before", "a refused document changed the ids");
}
