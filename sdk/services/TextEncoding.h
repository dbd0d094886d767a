// Text conversions the runtime data needs: UTF-8 and UTF-16 (the XOR key works on 16-bit text
// units) and standard Base64 for the stored cache.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace NimbrelFoundation::Util {

class TextEncoding {
public:
    TextEncoding() = delete;

    // Invalid UTF-8 becomes U+FFFD, one per broken sequence.
    static std::u16string Utf8ToUtf16(std::string_view text);
    // An unpaired surrogate becomes U+FFFD.
    static std::string Utf16ToUtf8(std::u16string_view text);
    // The same text, with invalid UTF-8 replaced as above.
    static std::string SanitizeUtf8(std::string_view text);

    static std::string Base64Encode(std::string_view bytes);
    // Standard alphabet with "=" padding; white space is skipped. Nothing for any other text.
    static std::optional<std::string> Base64Decode(std::string_view text);
};

}  // namespace NimbrelFoundation::Util
