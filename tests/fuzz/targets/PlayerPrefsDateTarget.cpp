// Dates stored by the SDK's preference store in their binary decimal form.
#include "fuzz/Fuzz.h"
#include "platform/services/DateTime.h"
#include "sdk/services/SDKPlayerPrefs.h"

// Checks that a date survives being written and read again. The first two seeds come from the
// clock, so they differ from run to run.
INKWARD_FUZZ_TARGET(player_prefs_date, ::fuzz::Seeds{SDKPlayerPrefs::DateText(engine::DateTime::UtcNow()),
                                                     SDKPlayerPrefs::DateText(engine::DateTime::Now()),
                                                     "-8584033939981675808", "0", "5249150522000000000"}) {
    const auto date = SDKPlayerPrefs::ParseDateText(input);
    if (!date) return;
    const std::string text = SDKPlayerPrefs::DateText(*date);
    const auto again = SDKPlayerPrefs::ParseDateText(text);
    // Compares dates, not texts, so an input that spells the same value differently still passes.
    FUZZ_CHECK(again && *again == *date, "a stored date's own text reads back as another: " + text);
}
