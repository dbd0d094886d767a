// The app settings record (resource "NimbrelAppSettings").
#include "fuzz/Fuzz.h"
#include "sdk/services/NimbrelAppSettings.h"

// Reads the input as an app settings record and drops the result; nothing is checked beyond the
// read itself.
INKWARD_FUZZ_TARGET(app_settings,
                    ::fuzz::Seeds{::fuzz::SourceFile("assets/resources/NimbrelAppSettings.json")}) {
    (void)NimbrelFoundation::Config::NimbrelAppSettings::FromJsonText(input, "fuzz-settings.json");
}
