// JSON arrays of records as the SDK's JSON helper reads them; what it reads, written back with its
// own writer, reads the same.
#include <map>

#include "fuzz/Fuzz.h"
#include "sdk/services/JsonHelper.h"

namespace {

template <typename T>
void RoundTrip(std::string_view input) {
    using NimbrelFoundation::Util::JsonHelper;
    const auto array = JsonHelper::getJsonArray<T>(input);
    if (!array) return;
    const auto again = JsonHelper::getJsonArray<T>(JsonHelper::arrayToJson(*array));
    FUZZ_CHECK(again && *again == *array, "an array written back reads as another");
}

}  // namespace

INKWARD_FUZZ_TARGET(json_array, ::fuzz::Seeds{"[1, 2, 3]", R"(["a", "b"])", R"([[0.5, 1e300], []])",
                                              R"([{"name": "Inkward", "level": 3}, {}])"}) {
    RoundTrip<int>(input);
    RoundTrip<std::string>(input);
    RoundTrip<std::vector<double>>(input);
    RoundTrip<std::map<std::string, int>>(input);
}
