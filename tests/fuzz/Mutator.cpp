/*
 * Turns seed texts into damaged variants for the fuzzing driver. The constructor collects a
 * dictionary from the seeds' quoted texts and the fixed tables; Mutate then applies a few random
 * edits through MutateOnce and cuts the result to the length limit. Texts are handled as plain
 * bytes, so a mutant need be neither valid JSON nor valid UTF-8. The random choices all draw on
 * one generator, so in the same build the same seed, seed texts and sequence of calls give the
 * same mutants.
 */
#include "fuzz/Mutator.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace fuzz {

namespace {

const char* const NUMBERS[] = {"0",
                               "-0",
                               "1",
                               "-1",
                               "0.5",
                               "1e308",
                               "-1e308",
                               "1e400",
                               "-1e400",
                               "1e-400",
                               "3.4e38",
                               "3.5e38",
                               "1e39",
                               "2147483647",
                               "2147483648",
                               "-2147483649",
                               "4294967296",
                               "9223372036854775807",
                               "9223372036854775808",
                               "-9223372036854775809",
                               "18446744073709551616",
                               "1e30",
                               "100000",
                               "100001",
                               "NaN",
                               "Infinity",
                               "-inf",
                               "0x10",
                               "1.7976931348623157e308",
                               "4.9e-324",
                               "00",
                               "1.",
                               ".5",
                               "+1",
                               "1e",
                               "--1",
                               "99999999999999999999999"};
const char* const TOKENS[] = {"{",       "}",     "[",  "]",  "\"",   ":",  ",",       "null",
                              "true",    "false", "{}", "[]", "\"\"", "\\", "\\u0000", "\\ud800",
                              "\\uDFFF", "\\\"",  " ",  "\n", "\t",   "/",  "-",       "."};
const char* const VALUES[] = {"null",   "true",      "false",   "0",           "-1",
                              "1e308",  "\"\"",      "\"x\"",   "[]",          "{}",
                              "[[[]]]", "{\"\":{}}", "[1,2,3]", "\"\\u0000\"", "1e400"};
// Bytes that are not UTF-8 on their own: a lone continuation byte, a lead byte without its
// continuation, an overlong form, a surrogate, a code point beyond U+10FFFF.
const char* const BROKEN_UTF8[] = {"\x80", "\xC3",    "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80",
                                   "\xFF", "\xE2\x82"};

// The exponent letter counts, so 1e5 is one number. It also means that the digit in a word like
// name1 is not taken for the start of one.
bool IsNumberChar(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.' || c == 'e' ||
           c == 'E';
}

}  // namespace

Mutator::Mutator(std::uint64_t seed, const std::vector<std::string>& seeds, std::size_t maxLength)
    : _random(seed), _seeds(seeds), _maxLength(maxLength) {
    // Quoted texts of the seeds (member names, type names, values) are the format's own words.
    std::set<std::string> words;
    for (const std::string& s : seeds) {
        // The limit counts distinct words over all seeds, since the set drops duplicates.
        for (std::size_t i = 0; i < s.size() && words.size() < 2000; ++i) {
            if (s[i] != '"') continue;
            const std::size_t end = s.find('"', i + 1);
            // An overlong text is skipped without moving i to its end, so its closing quote is
            // tried next as an opening one.
            if (end == std::string::npos || end - i > 64) continue;
            // The quotes are kept, so the word goes in as a complete JSON string.
            words.insert(s.substr(i, end - i + 1));
            // The loop's own step then passes the closing quote, which would otherwise open the
            // next word.
            i = end;
        }
    }
    _dictionary.assign(words.begin(), words.end());
    for (const char* t : TOKENS) _dictionary.emplace_back(t);
    for (const char* n : NUMBERS) _dictionary.emplace_back(n);
}

// Gives 0 to n - 1, and 0 for n = 0 to avoid dividing by zero. Callers that index with the result
// must rule out an empty range themselves.
std::size_t Mutator::Below(std::size_t n) {
    return n == 0 ? 0 : static_cast<std::size_t>(_random() % n);
}

// The end counts as a position, so an insertion can append and works on an empty text.
std::size_t Mutator::Position(const std::string& text) {
    return Below(text.size() + 1);
}

std::string Mutator::Mutate(std::string text) {
    const std::size_t changes = 1 + Below(4);
    for (std::size_t i = 0; i < changes; ++i) MutateOnce(text);
    // Clipped only after the last change; in between, the text may grow past the limit.
    Clip(text);
    return text;
}

void Mutator::Clip(std::string& text) const {
    if (text.size() > _maxLength) text.resize(_maxLength);
}

void Mutator::MutateOnce(std::string& text) {
    // Number edits hold three of the fifteen values (5, 6 and 14) and so come up three times as
    // often as the others; 13 goes to the default.
    switch (Below(15)) {
        case 0:  // flip a bit
            if (!text.empty()) text[Below(text.size())] ^= static_cast<char>(1u << Below(8));
            break;
        case 1:  // any byte
            if (!text.empty()) text[Below(text.size())] = static_cast<char>(Below(256));
            break;
        case 2: {  // insert a few bytes
            std::string bytes;
            for (std::size_t n = 1 + Below(4); n > 0; --n) bytes += static_cast<char>(Below(256));
            text.insert(Position(text), bytes);
            break;
        }
        case 3: {  // delete a part
            if (text.empty()) break;
            const std::size_t at = Below(text.size());
            // Removes 1 to 64 bytes, limited to what is left after the position.
            text.erase(at, 1 + Below(std::min<std::size_t>(text.size() - at, 64)));
            break;
        }
        case 4: {  // repeat a part
            if (text.empty()) break;
            const std::size_t at = Below(text.size());
            const std::string part = text.substr(at, 1 + Below(std::min<std::size_t>(text.size() - at, 256)));
            for (std::size_t n = 1 + Below(3); n > 0; --n) text.insert(at, part);
            break;
        }
        case 5:
        case 6:
        case 14: {  // a number replaced by an edge value
            // Only a number's first digit is listed: -12.5e3 gives one start, at the 1.
            std::vector<std::size_t> starts;
            for (std::size_t i = 0; i < text.size(); ++i)
                if (std::isdigit(static_cast<unsigned char>(text[i])) &&
                    (i == 0 || !IsNumberChar(text[i - 1])))
                    starts.push_back(i);
            const std::string value = NUMBERS[Below(std::size(NUMBERS))];
            if (starts.empty()) {
                text.insert(Position(text), value);
                break;
            }
            std::size_t at = starts[Below(starts.size())], end = at;
            while (end < text.size() && IsNumberChar(text[end])) ++end;
            // Takes in the minus sign, so all of -12.5e3 is replaced and no stray sign stays in
            // front of the new value.
            if (at > 0 && text[at - 1] == '-') --at;
            text.replace(at, end - at, value);
            break;
        }
        case 7:  // a word of the format or the seeds
            text.insert(Position(text), _dictionary[Below(_dictionary.size())]);
            break;
        case 8: {  // the value after a colon or in a list replaced by one of another type
            // A mark may be the end of the text, in which case the new value is appended.
            std::vector<std::size_t> marks;
            for (std::size_t i = 0; i < text.size(); ++i)
                if (text[i] == ':' || text[i] == ',' || text[i] == '[') marks.push_back(i + 1);
            if (marks.empty()) break;
            const std::size_t at = marks[Below(marks.size())];
            std::size_t end = at;
            int depth = 0;
            // Runs to the comma or bracket that closes the value at its own level: in [{"a":1},2]
            // the mark after the first bracket covers {"a":1}. Depth cannot fall below 0, because
            // a closing bracket at depth 0 ends the scan. Brackets inside quoted texts count too.
            while (end < text.size()) {
                const char c = text[end];
                if ((c == ',' || c == '}' || c == ']') && depth == 0) break;
                if (c == '[' || c == '{') ++depth;
                if (c == ']' || c == '}') --depth;
                ++end;
            }
            text.replace(at, end - at, VALUES[Below(std::size(VALUES))]);
            break;
        }
        case 9: {  // a part wrapped in nesting, now and then far deeper than any parser allows
            // One time in eight the depth is 20000 to 139999, otherwise 1 to 130.
            const std::size_t depth = Below(8) == 0 ? 20000 + Below(120000) : 1 + Below(130);
            const bool object = Below(4) == 0;
            const std::size_t at = Position(text);
            const std::size_t length = Below(std::min<std::size_t>(text.size() - at, 64) + 1);
            std::string open, close;
            for (std::size_t i = 0; i < depth; ++i) {
                open += object ? "{\"a\":" : "[";
                close += object ? "}" : "]";
            }
            // The closing part goes in first; inserting the opening part earlier would shift its
            // place. With depth 2, 1 becomes [[1]].
            text.insert(at + length, close);
            text.insert(at, open);
            break;
        }
        case 10:  // cut short
            text.resize(Below(text.size() + 1));
            break;
        case 11: {  // the start of this text and the end of another seed
            // Needs at least one seed, though it may be empty; the driver adds an empty one when a
            // target has none.
            const std::string& other = _seeds[Below(_seeds.size())];
            text = text.substr(0, Position(text)) + other.substr(Below(other.size() + 1));
            break;
        }
        case 12:  // broken UTF-8
            text.insert(Position(text), BROKEN_UTF8[Below(std::size(BROKEN_UTF8))]);
            break;
        default: {  // a long run of one character (long texts, names and numbers)
            // The literal holds exactly eight characters before its terminator, the last being the
            // control byte 1; Below's argument must change with it.
            const char c = "a\"9[ -\\\x01"[Below(8)];
            // Up to 100000 characters one time in four, otherwise up to 300.
            text.insert(Position(text), std::string(1 + Below(Below(4) == 0 ? 100000 : 300), c));
            break;
        }
    }
}

}  // namespace fuzz
