// Version numbers of the store's update check.
#include "fuzz/Fuzz.h"
#include "sdk/services/AppVersion.h"

INKWARD_FUZZ_TARGET(app_version, ::fuzz::Seeds{"1.0", "1.0.0", "10.2.3.4", " 2.1 ", "0.0", "1.2.3.4.5"}) {
    using NimbrelFoundation::Util::AppVersion;
    const auto version = AppVersion::Parse(input);
    if (!version) return;
    const auto reference = AppVersion::Parse("1.0");
    FUZZ_CHECK(*version == *version && (*version < *reference) == (*reference > *version),
               "versions compare unevenly");
}
