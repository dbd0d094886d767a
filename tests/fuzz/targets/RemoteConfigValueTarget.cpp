// Remote-configuration values read as bool, long and double.
#include <cmath>
#include <string>

#include "fuzz/Fuzz.h"
#include "platform/services/RemoteConfigService.h"

// Reads one text as each of the three types. A double must be finite, a long must survive its own
// text, and a text that reads as a long must also read as a double.
INKWARD_FUZZ_TARGET(remote_config_value,
                    ::fuzz::Seeds{"true", "OFF", "", "42", " -17 ", "+3", "2.5e3", "1e308", "0.1"}) {
    using engine::RemoteConfigValue;
    (void)RemoteConfigValue::ParseBoolean(input);
    const auto number = RemoteConfigValue::ParseDouble(input);
    if (number) FUZZ_CHECK(std::isfinite(*number), "a double that is not finite");
    const auto whole = RemoteConfigValue::ParseLong(input);
    if (!whole) return;
    const auto again = RemoteConfigValue::ParseLong(std::to_string(*whole));
    FUZZ_CHECK(again && *again == *whole, "a long's own text reads back as another");
    FUZZ_CHECK(number.has_value(), "a whole number that does not read as a double");
    constexpr std::int64_t EXACT = std::int64_t{1} << 53;  // doubles hold every whole number below this
    // From 2^53 on a double cannot hold each whole number, 2^53 + 1 becoming 2^53, so exact
    // equality is asked only strictly inside the range.
    if (*whole > -EXACT && *whole < EXACT)
        FUZZ_CHECK(*number == static_cast<double>(*whole), "a whole number read as another double");
}
