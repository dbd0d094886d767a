// JSON from outside: a depth pre-scan, exceptions turned into messages, and bounded excerpts.
#include "platform/engine/JsonText.h"

#include <fmt/format.h>

namespace engine {

namespace {

// Levels of arrays and objects an excerpt opens before it shows [...] or {...}.
constexpr int EXCERPT_DEPTH = 3;

std::string LineAndColumn(std::string_view text, std::size_t offset) {
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return fmt::format("line {}, column {}", line, column);
}

bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

std::string Dump(const Json& j) {
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// The parser's own tree builder, which also keeps where the parser stopped: a number too large
// for a double is reported without a line and column of its own.
class LocatingParser : public nlohmann::detail::json_sax_dom_parser<Json> {
public:
    explicit LocatingParser(Json& root) : json_sax_dom_parser(root, false) {}

    template <class Exception>
    bool parse_error(std::size_t position, const std::string&, const Exception& e) {
        failed = true;
        at = position;
        message = e.what();
        return false;
    }

    bool failed = false;
    std::size_t at = 0;
    std::string message;
};

void AppendExcerpt(const Json& j, std::string& out, std::size_t budget, int depth) {
    if (out.size() > budget) return;
    if (j.is_object() || j.is_array()) {
        const bool object = j.is_object();
        if (depth >= EXCERPT_DEPTH && !j.empty()) {
            out += object ? "{...}" : "[...]";
            return;
        }
        out += object ? '{' : '[';
        bool first = true;
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (out.size() > budget) break;
            if (!first) out += ", ";
            first = false;
            if (object) {
                out += Dump(Json(ShortText(it.key(), budget)));
                out += ": ";
            }
            AppendExcerpt(it.value(), out, budget, depth + 1);
        }
        out += object ? '}' : ']';
        return;
    }
    if (j.is_string()) {
        // Only the part that can be shown is copied; a long text could be megabytes.
        out += Dump(Json(ShortText(j.get_ref<const std::string&>(), budget + 1)));
        return;
    }
    out += Dump(j);
}

}  // namespace

std::string ShortText(std::string_view text, std::size_t maxChars) {
    if (text.size() <= maxChars) return std::string(text);
    std::size_t cut = maxChars;
    while (cut > 0 && IsContinuationByte(text[cut])) --cut;
    return std::string(text.substr(0, cut)) + "...";
}

bool JsonDepthWithin(std::string_view text, std::size_t maxDepth, std::string* where) {
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                break;
            case '[':
            case '{':
                if (++depth > maxDepth) {
                    if (where) *where = LineAndColumn(text, i);
                    return false;
                }
                break;
            case ']':
            case '}':
                if (depth > 0) --depth;
                break;
            default:
                break;
        }
    }
    return true;
}

std::optional<Json> ParseJsonText(std::string_view text, std::string& error, std::size_t maxDepth) {
    std::string where;
    if (!JsonDepthWithin(text, maxDepth, &where)) {
        error = fmt::format("nested deeper than {} levels of arrays and objects (at {})", maxDepth, where);
        return std::nullopt;
    }
    Json root;
    LocatingParser parser(root);
    if (Json::sax_parse(text, &parser) && !parser.failed) return root;
    // The parser's message quotes the token it stopped at, which can be as long as the text.
    std::string message = ShortText(parser.message, JSON_ERROR_CHARS);
    if (message.find(" line ") == std::string::npos)
        message += " at " + LineAndColumn(text, parser.at > 0 ? parser.at - 1 : 0);
    error = "not valid JSON (" + message + ")";
    return std::nullopt;
}

std::string JsonExcerpt(const Json& value, std::size_t maxChars) {
    std::string out;
    AppendExcerpt(value, out, maxChars, 0);
    return ShortText(out, maxChars);
}

}  // namespace engine
