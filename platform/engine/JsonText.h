// Reading JSON that comes from outside the program (files, settings, downloads): the nesting depth
// is checked on the text before it is parsed, every parser exception becomes one short message, and
// values quoted in messages are short excerpts. The parser itself does not recurse, but copying,
// comparing and printing a parsed tree do, so an unchecked depth could exhaust the stack later.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

using Json = nlohmann::json;

// Arrays and objects nested deeper than this are refused. Level files nest two levels per level of
// the object tree; the deepest shipped file uses fifteen.
constexpr std::size_t MAX_JSON_DEPTH = 100;
// The length of a value quoted in a message.
constexpr std::size_t JSON_EXCERPT_CHARS = 80;
// The length of a parser's own message kept in an error.
constexpr std::size_t JSON_ERROR_CHARS = 200;

// The parsed text; nullopt with `error` saying what is wrong and where (line and column), without
// naming the source: callers prefix their file or label.
std::optional<Json> ParseJsonText(std::string_view text, std::string& error,
                                  std::size_t maxDepth = MAX_JSON_DEPTH);

// Whether no array or object in the text lies deeper than `maxDepth`; when one does, `where` tells
// its line and column. Strings are skipped, so brackets inside them do not count.
bool JsonDepthWithin(std::string_view text, std::size_t maxDepth, std::string* where = nullptr);

// A short, valid UTF-8 rendering of a value for messages: at most about `maxChars` characters,
// with "..." where it was cut; inner arrays and objects past a few levels are shown as [...] and {...}.
std::string JsonExcerpt(const Json& value, std::size_t maxChars = JSON_EXCERPT_CHARS);

// `text` cut to at most `maxChars` bytes at a UTF-8 character boundary, with "..." when cut.
std::string ShortText(std::string_view text, std::size_t maxChars);

}  // namespace engine
