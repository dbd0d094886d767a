// Whole numbers in stored texts.
#include <charconv>

#include "fuzz/Fuzz.h"
#include "platform/services/DateTime.h"

INKWARD_FUZZ_TARGET(int64_text,
                    ::fuzz::Seeds{"0", "-1", "9223372036854775807", "-9223372036854775808", "00042"}) {
    const auto value = engine::ParseInt64(input);
    // The same reading the standard library gives for "an optional minus and digits".
    std::int64_t expected = 0;
    const auto [end, ec] = std::from_chars(input.data(), input.data() + input.size(), expected);
    const bool valid =
        ec == std::errc() && end == input.data() + input.size() && !input.empty() && input.front() != '+';
    FUZZ_CHECK(value.has_value() == valid,
               std::string("accepted and refused disagree on \"") + std::string(input.substr(0, 60)) + "\"");
    if (value) FUZZ_CHECK(*value == expected, "a number read as another");
}
