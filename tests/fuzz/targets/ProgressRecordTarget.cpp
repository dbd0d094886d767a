// The stored progress record ("ALLDATA").
#include "fuzz/Fuzz.h"
#include "game/core/AllData.h"

// Checks that a refused record comes with an error text and that an accepted one equals itself
// after being written and read again.
INKWARD_FUZZ_TARGET(
    progress_record,
    ::fuzz::Seeds{
        AllData::FirstRun().ToJson(),
        R"({"coin":12,"level":57,"keyLamp":0,"vib":0,"sfx":1,"music":0,"timeStart":12.5,"canShowRate":false,"wasUseFirstBranch":true,"wasFirstGame":false,"wasPassMaxLevel":true,"MAXLEVEL":250})",
        R"({"level":3,"music":1})"}) {
    std::string error;
    const auto data = AllData::FromJson(input, &error);
    if (!data) {
        FUZZ_CHECK(!error.empty(), "a refused record says why");
        return;
    }
    // Compares records, not texts, because the input may leave members out, as the third seed
    // does.
    const auto again = AllData::FromJson(data->ToJson());
    FUZZ_CHECK(again && *again == *data, "a record read back from its own text differs: " + data->ToJson());
}
