/*
 * Converts between UTF-8 and UTF-16 and between bytes and Base64, without any shared state. The
 * UTF-8 readers pull one code point at a time through NextCodePoint, which replaces broken input
 * and moves the index on, and hand it to AppendUtf16 or AppendUtf8. Broken text therefore never
 * stops a text conversion, whereas Base64Decode gives up on the first symbol that does not fit.
 */
#include "sdk/services/TextEncoding.h"

#include <array>
#include <cstdint>

namespace NimbrelFoundation::Util {

namespace {

constexpr char16_t REPLACEMENT = 0xFFFD;
constexpr char BASE64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Writes one to four bytes by the size of `cp`: 0xE9 takes two, 0xC0 | 3 = 0xC3 and 0x80 | 0x29 =
// 0xA9. It does not check for surrogates or values above 0x10FFFF; its callers replace those
// first.
void AppendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

void AppendUtf16(std::u16string& out, std::uint32_t cp) {
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
        return;
    }
    // Above 0xFFFF the value is split into two 10-bit halves: 0x1F600 leaves 0xF600, which gives
    // 0xD83D and 0xDE00.
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
}

// Decodes one code point at `i`; a broken sequence yields U+FFFD and consumes its first byte and the
// continuation bytes that belong to it.
std::uint32_t NextCodePoint(std::string_view text, std::size_t& i) {
    // The cast matters where char is signed: a byte such as 0xE2 would otherwise be negative and
    // pass the ASCII test below.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    int length = 0;
    std::uint32_t cp = 0;
    std::uint32_t minimum = 0;
    // The lead bytes 0xC0 and 0xC1 are left out because they could only start overlong forms of
    // ASCII, and those above 0xF4 because they would exceed U+10FFFF. They fall to the last
    // branch, as does a stray continuation byte.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, cp = lead & 0x1F, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, cp = lead & 0x0F, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, cp = lead & 0x07, minimum = 0x10000;
    } else {
        ++i;
        return REPLACEMENT;
    }
    std::size_t k = i + 1;
    for (int n = 1; n < length; ++n, ++k) {
        if (k >= text.size() || (byte(k) & 0xC0) != 0x80) {
            // The byte that broke the sequence is not consumed, so it is read afresh next time: E2
            // 82 41 gives U+FFFD and then "A".
            i = k;
            return REPLACEMENT;
        }
        cp = (cp << 6) | (byte(k) & 0x3F);
    }
    i = k;
    // Well-formed bytes can still name a forbidden value: E0 80 80 decodes to 0, below the
    // three-byte minimum of 0x800, and ED A0 80 decodes to the surrogate 0xD800.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return REPLACEMENT;
    return cp;
}

// Gives -1 for anything outside the alphabet, "=" included, so padding in a wrong place is refused
// like any other bad symbol.
int Base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

std::u16string TextEncoding::Utf8ToUtf16(std::string_view text) {
    std::u16string out;
    // Enough for any input, since no sequence yields more units than it has bytes; four bytes give
    // at most two units.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) AppendUtf16(out, NextCodePoint(text, i));
    return out;
}

std::string TextEncoding::Utf16ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            AppendUtf8(
                out, 0x10000 + ((static_cast<std::uint32_t>(unit) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            // Steps over the low half, which was used up with the high one.
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            AppendUtf8(out, REPLACEMENT);
        } else {
            AppendUtf8(out, unit);
        }
    }
    return out;
}

std::string TextEncoding::SanitizeUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) AppendUtf8(out, NextCodePoint(text, i));
    return out;
}

std::string TextEncoding::Base64Encode(std::string_view bytes) {
    std::string out;
    // Rounds up to whole groups of three: 4 bytes give 6 / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t n = (static_cast<unsigned char>(bytes[i]) << 16) |
                                (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                                static_cast<unsigned char>(bytes[i + 2]);
        out.push_back(BASE64[(n >> 18) & 63]);
        out.push_back(BASE64[(n >> 12) & 63]);
        out.push_back(BASE64[(n >> 6) & 63]);
        out.push_back(BASE64[n & 63]);
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        // The missing bytes count as zero bits: the single byte "A" (0x41) gives n = 0x410000,
        // sextets 16 and 16, and so "QQ==".
        std::uint32_t n = static_cast<unsigned char>(bytes[i]) << 16;
        if (rest == 2) n |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        out.push_back(BASE64[(n >> 18) & 63]);
        out.push_back(BASE64[(n >> 12) & 63]);
        out.push_back(rest == 2 ? BASE64[(n >> 6) & 63] : '=');
        out.push_back('=');
    }
    return out;
}

std::optional<std::string> TextEncoding::Base64Decode(std::string_view text) {
    std::string symbols;
    symbols.reserve(text.size());
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') symbols.push_back(c);
    // Empty or all-blank text passes this test and decodes to an empty string, not to nothing.
    if (symbols.size() % 4 != 0) return std::nullopt;
    std::string out;
    out.reserve(symbols.size() / 4 * 3);
    for (std::size_t i = 0; i < symbols.size(); i += 4) {
        const bool last = i + 4 == symbols.size();
        int padding = 0;
        std::array<int, 4> values{};
        for (int k = 0; k < 4; ++k) {
            const char c = symbols[i + static_cast<std::size_t>(k)];
            // Padding is accepted only as the third or fourth symbol of the last group.
            if (c == '=' && last && k >= 2) {
                ++padding;
                values[static_cast<std::size_t>(k)] = 0;
                continue;
            }
            // Once one "=" was seen, the rest of the group must be padding too, so "QQ=A" is
            // refused.
            if (padding > 0) return std::nullopt;
            const int value = Base64Value(c);
            if (value < 0) return std::nullopt;
            values[static_cast<std::size_t>(k)] = value;
        }
        const std::uint32_t n =
            (static_cast<std::uint32_t>(values[0]) << 18) | (static_cast<std::uint32_t>(values[1]) << 12) |
            (static_cast<std::uint32_t>(values[2]) << 6) | static_cast<std::uint32_t>(values[3]);
        out.push_back(static_cast<char>((n >> 16) & 0xFF));
        // Each "=" stands for one byte less: "QQ==" yields only 0x41.
        if (padding < 2) out.push_back(static_cast<char>((n >> 8) & 0xFF));
        if (padding < 1) out.push_back(static_cast<char>(n & 0xFF));
    }
    return out;
}

}  // namespace NimbrelFoundation::Util
