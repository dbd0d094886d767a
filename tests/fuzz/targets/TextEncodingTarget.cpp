// Base64 and UTF-8/UTF-16 conversions of the runtime data and its cache.
#include "fuzz/Fuzz.h"
#include "sdk/services/TextEncoding.h"

// Checks Base64 in both directions, then that the way through UTF-16 repairs broken text just as
// the sanitizer does.
INKWARD_FUZZ_TARGET(text_encoding, ::fuzz::Seeds{"aW5rd2FyZA==", "aW5r\nd2Fy ZA==",
                                                 "\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80", "=", "abc"}) {
    using NimbrelFoundation::Util::TextEncoding;
    if (const auto bytes = TextEncoding::Base64Decode(input)) {
        // Compares bytes, not texts: the second seed holds a line break and a space that encoding
        // again need not give back.
        const auto again = TextEncoding::Base64Decode(TextEncoding::Base64Encode(*bytes));
        FUZZ_CHECK(again && *again == *bytes, "bytes encoded and decoded again differ");
    }
    // Any bytes can be encoded, so this decoding must succeed for every input.
    const auto round = TextEncoding::Base64Decode(TextEncoding::Base64Encode(input));
    FUZZ_CHECK(round && *round == input, "the input encoded and decoded again differs");

    const std::string clean = TextEncoding::SanitizeUtf8(input);
    FUZZ_CHECK(TextEncoding::SanitizeUtf8(clean) == clean, "sanitized text changed when sanitized again");
    // The input may be broken UTF-8, so the result is held against the sanitized text.
    FUZZ_CHECK(TextEncoding::Utf16ToUtf8(TextEncoding::Utf8ToUtf16(input)) == clean,
               "UTF-16 and back differs from the sanitized text");
}
