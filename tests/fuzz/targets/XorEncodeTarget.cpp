// The runtime data's XOR transform: the text before the first line break is the data, the rest
// the code.
#include "fuzz/Fuzz.h"
#include "sdk/services/NimbrelAppSettingUtils.h"
#include "sdk/services/TextEncoding.h"

// Splits the input into data and code and runs the transform on UTF-16 and on UTF-8 text. In
// UTF-16 a second pass with the same code must undo the first; in UTF-8 only the validity of the
// result is checked.
INKWARD_FUZZ_TARGET(xor_encode, ::fuzz::Seeds{::fuzz::SourceFile("tools/devserver/runtime-data.json") +
                                                  "\nxwj9yd7RuPQ7b6CD",
                                              "{}\nk", "\n", "data only"}) {
    using NimbrelFoundation::Config::NimbrelAppSettingUtils;
    using NimbrelFoundation::Util::TextEncoding;
    const std::size_t cut = std::min(input.find('\n'), input.size());
    const std::string_view data = input.substr(0, cut);
    // Without a line break cut is input.size(), and substr from one past that would throw, so the
    // code is empty. "{}\nk" gives data "{}" and code "k".
    const std::string_view code = cut < input.size() ? input.substr(cut + 1) : std::string_view();
    const std::u16string wide = TextEncoding::Utf8ToUtf16(data), key = TextEncoding::Utf8ToUtf16(code);
    const std::u16string once = NimbrelAppSettingUtils::XorEncodeString(wide, key);
    // An empty code must give an empty text, not the data unchanged.
    FUZZ_CHECK(NimbrelAppSettingUtils::XorEncodeString(once, key) == (key.empty() ? std::u16string() : wide),
               "applying the transform twice does not give the text back");
    const std::string narrow = NimbrelAppSettingUtils::XorEncodeString(data, code);
    FUZZ_CHECK(TextEncoding::SanitizeUtf8(narrow) == narrow, "the transform gave text that is not UTF-8");
}
