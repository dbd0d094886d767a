// Version numbers of two to four dot-separated non-negative whole numbers
// (major.minor[.build[.revision]]), compared part by part as numbers; a missing trailing part is
// lower than any present one, so 1.0 < 1.0.0.
#pragma once

#include <array>
#include <compare>
#include <optional>
#include <string_view>

namespace NimbrelFoundation::Util {

class AppVersion {
public:
    // Spaces around the text are allowed; nothing for any other text.
    static std::optional<AppVersion> Parse(std::string_view text);

    friend auto operator<=>(const AppVersion&, const AppVersion&) = default;

private:
    // -1 marks a missing part.
    std::array<long long, 4> _parts{-1, -1, -1, -1};
};

}  // namespace NimbrelFoundation::Util
