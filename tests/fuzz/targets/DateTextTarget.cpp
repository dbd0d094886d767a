// Dates and times in the general text form (stored dates, server texts).
#include <cstdlib>

#include "fuzz/Fuzz.h"
#include "platform/services/DateTime.h"

// Parses a date, writes it in the general text form and parses that text again.
INKWARD_FUZZ_TARGET(date_text, ::fuzz::Seeds{"12/25/2026 15:04:05", "2026-12-25T15:04:05.1234567",
                                             "1/1/0001 12:00:00 AM", "12/31/9999 11:59:59 PM", "2/29/2024",
                                             "2026-02-28 7:05 pm"}) {
    using engine::DateTime;
    const auto date = DateTime::ParseGeneralText(input);
    if (!date) return;
    const std::string text = date->ToGeneralText();
    const auto again = DateTime::ParseGeneralText(text);
    FUZZ_CHECK(again, "a date's own text does not read back: " + text);
    // The two dates may differ by less than one second, which leaves room for a text form without
    // fractions: 15:04:05.1234567 may come back as 15:04:05.
    FUZZ_CHECK(std::llabs(again->Ticks() - date->Ticks()) < DateTime::TICKS_PER_SECOND,
               "a date's own text reads back as another date: " + text);
}
