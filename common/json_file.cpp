#include "common/json_file.h"

#include "common/atomic_file.h"
#include "common/json_text_writer.h"
#include "common/multi_lang.h"
#include "common/number_format.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <stdexcept>

namespace hw {

namespace {

// nlohmann's own dump cannot be used: its ASCII escapes are lower-case, it writes \n instead of
// \u000A, and its float text is the shortest round-trip form, while the files want the
// 17-digit text of the single value unquoted in point arrays. So the output is built here,
// with the string and number texts of the text writer.

void appendValue(std::string& out, const Json& value, int depth)
{
    using Type = Json::value_t;
    switch (value.type()) {
    case Type::null:
        out += "null";
        return;
    case Type::boolean:
        out += value.get<bool>() ? "true" : "false";
        return;
    case Type::number_integer:
        appendInt(out, value.get<std::int64_t>());
        return;
    case Type::number_unsigned: {
        char buf[24];
        const auto res = std::to_chars(buf, buf + sizeof buf, value.get<std::uint64_t>());
        out.append(buf, res.ptr);
        return;
    }
    case Type::number_float:
        appendJsonNumber(out, value.get<double>());
        return;
    case Type::string:
        appendJsonString(out, value.get_ref<const std::string&>());
        return;
    case Type::array:
    case Type::object:
        break;
    case Type::binary:
    case Type::discarded:
        throw std::invalid_argument("a binary or discarded value has no JSON text");
    }

    if (depth >= kMaxJsonDepth)
        throw std::invalid_argument("JSON nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
    const bool isObject = value.is_object();
    out += isObject ? '{' : '[';
    bool first = true;
    for (auto it = value.begin(); it != value.end(); ++it) {
        if (!first)
            out += ',';
        first = false;
        if (isObject) {
            appendJsonString(out, it.key());
            out += ':';
        }
        appendValue(out, it.value(), depth + 1);
    }
    out += isObject ? '}' : ']';
}

// nlohmann's parser keeps its own stack, but everything that walks the result afterwards
// recurses; a cheap scan keeps hostile nesting out.
std::optional<std::string> nestingError(std::string_view text)
{
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth)
                return "JSON nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::nullopt;
}

// "[json.exception.parse_error.101] parse error at line 1, column 2: ..." without the tag.
std::string parserMessage(const char* what)
{
    std::string_view message(what);
    if (message.starts_with("[json.exception.")) {
        const auto end = message.find("] ");
        if (end != std::string_view::npos)
            message.remove_prefix(end + 2);
    }
    return std::string(message);
}

}  // namespace

std::string toJsonText(const Json& value)
{
    std::string out;
    appendValue(out, value, 0);
    return out;
}

std::string toJsonFileBytes(const Json& value, ByteOrderMark mark)
{
    std::string out(mark == ByteOrderMark::Write ? kUtf8ByteOrderMark : std::string_view());
    appendValue(out, value, 0);
    out += "\r\n";
    return out;
}

Status writeJsonFile(const std::filesystem::path& path, const Json& value, ByteOrderMark mark)
{
    return writeFileAtomically(path, [&](ByteSink& sink) -> Status {
        if (!sink.write(toJsonFileBytes(value, mark)))
            return Failure{"write error"};
        return Status::success();
    });
}

Result<Json> parseJson(std::string_view bytes)
{
    auto text = decodeFileText(bytes);
    if (!text)
        return Failure{text.error()};
    if (auto error = nestingError(*text))
        return Failure{*error};
    try {
        return Json::parse(*text);
    } catch (const Json::exception& e) {
        return Failure{parserMessage(e.what())};
    } catch (const std::exception& e) {
        return Failure{e.what()};
    }
}

Result<Json> parseJsonFile(std::string_view bytes, const std::filesystem::path& path)
{
    auto json = parseJson(bytes);
    if (!json)
        return Failure{fillInPhrase(builtInEnglish("CannotReadFile"), {path.string(), json.error()})};
    return json;
}

Result<Json> readJsonFile(const std::filesystem::path& path)
{
    auto bytes = readWholeFile(path);
    if (!bytes)
        return Failure{bytes.error()};
    return parseJsonFile(*bytes, path);
}

}  // namespace hw
