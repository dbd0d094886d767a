/*
 * Reads a dotted version text into numeric slots, giving up on the whole text at the first part
 * that breaks the format.
 */
#include "sdk/services/AppVersion.h"

#include <cctype>
#include <charconv>
#include <limits>

namespace NimbrelFoundation::Util {

std::optional<AppVersion> AppVersion::Parse(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    AppVersion version;
    std::size_t count = 0;
    while (true) {
        const std::size_t dot = text.find('.');
        const std::string_view part = text.substr(0, dot);
        // An empty part catches "", "1." and "1..2"; the count check stops a fifth part before it
        // is written past the array.
        if (part.empty() || count == version._parts.size()) return std::nullopt;
        // from_chars alone would accept "-1", the value that marks a missing part.
        for (char c : part)
            if (c < '0' || c > '9') return std::nullopt;
        int value = 0;
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        if (error != std::errc() || end != part.data() + part.size()) return std::nullopt;
        version._parts[count++] = value;
        if (dot == std::string_view::npos) break;
        text.remove_prefix(dot + 1);
    }
    if (count < 2) return std::nullopt;
    return version;
}

}  // namespace NimbrelFoundation::Util
