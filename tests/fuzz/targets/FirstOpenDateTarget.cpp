// The stored first-open date (Unix seconds).
#include "fuzz/Fuzz.h"
#include "sdk/services/NBLData.h"

// Reads the input as a stored date and requires that an accepted one has no negative ticks; a
// refusal passes.
INKWARD_FUZZ_TARGET(first_open_date, ::fuzz::Seeds{"1798212887", "0", "-62135596800", "253402300799", "-1"}) {
    using NimbrelFoundation::Data::NBLData;
    const auto date = NBLData::ParseFirstOpenDate(input);
    if (date) FUZZ_CHECK(date->Ticks() >= 0, "a date before the first day");
}
