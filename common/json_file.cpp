#include "common/json_file.h"

#include "common/atomic_file.h"
#include "common/json_keys.h"
#include "common/json_text_writer.h"
#include "common/multi_lang.h"
#include "common/number_format.h"
#include "common/read_guard.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <new>
#include <optional>
#include <stdexcept>
#include <vector>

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

// Builds the value as the library's own parser does, except that a key given twice in one object
// refuses the text (the library keeps the last value and says nothing) and that new keys are
// appended without the library's search for them, which made objects of many keys quadratic.
class CheckedValueBuilder final : public nlohmann::json_sax<Json> {
public:
    Json root;
    std::optional<std::string> repeatedKey;
    std::string syntaxError;

    bool null() override { return place(nullptr); }
    bool boolean(bool value) override { return place(value); }
    bool number_integer(number_integer_t value) override { return place(value); }
    bool number_unsigned(number_unsigned_t value) override { return place(value); }
    bool number_float(number_float_t value, const string_t&) override { return place(value); }
    bool string(string_t& value) override { return place(std::move(value)); }
    bool binary(binary_t&) override { return false; }  // not produced by text parsing

    CheckedValueBuilder() = default;
    CheckedValueBuilder(const CheckedValueBuilder&) = delete;
    CheckedValueBuilder& operator=(const CheckedValueBuilder&) = delete;
    // What is left of a text given up on, perhaps for want of memory.
    ~CheckedValueBuilder() override { releaseJson(root); }

    bool start_object(std::size_t) override
    {
        keys_.open();
        return open(Json::object());
    }
    bool end_object() override
    {
        keys_.close();
        open_.pop_back();
        return true;
    }
    bool start_array(std::size_t) override { return open(Json::array()); }
    bool end_array() override
    {
        open_.pop_back();
        return true;
    }

    bool key(string_t& name) override
    {
        if (!keys_.add(name)) {
            repeatedKey = name;
            return false;
        }
        auto& members = static_cast<Json::object_t::Container&>(open_.back()->get_ref<Json::object_t&>());
        members.emplace_back(std::move(name), nullptr);
        member_ = &members.back().second;
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override
    {
        syntaxError = parserMessage(e.what());
        return false;
    }

private:
    // The new value in the open array or object, or as the root.
    Json* put(Json value)
    {
        if (open_.empty()) {
            root = std::move(value);
            return &root;
        }
        Json& parent = *open_.back();
        if (parent.is_array()) {
            auto& elements = parent.get_ref<Json::array_t&>();
            elements.push_back(std::move(value));
            return &elements.back();
        }
        *member_ = std::move(value);
        return member_;
    }

    bool place(Json value)
    {
        put(std::move(value));
        return true;
    }

    bool open(Json value)
    {
        open_.push_back(put(std::move(value)));
        return true;
    }

    std::vector<Json*> open_;  // the arrays and objects being filled, innermost last
    Json* member_ = nullptr;   // the value of the key just read
    TOpenJsonObjects keys_;
};

// The last member of an array or object, or null when it is neither or empty.
Json* lastMember(Json& value) noexcept
{
    if (value.is_array()) {
        auto& elements = value.get_ref<Json::array_t&>();
        return elements.empty() ? nullptr : &elements.back();
    }
    if (value.is_object()) {
        auto& members = static_cast<Json::object_t::Container&>(value.get_ref<Json::object_t&>());
        return members.empty() ? nullptr : &members.back().second;
    }
    return nullptr;
}

void dropLastMember(Json& value) noexcept
{
    if (value.is_array())
        value.get_ref<Json::array_t&>().pop_back();
    else
        static_cast<Json::object_t::Container&>(value.get_ref<Json::object_t&>()).pop_back();
}

}  // namespace

void releaseJson(Json& value) noexcept
{
    // Depth first from the back, with the path on the stack: every value freed is a scalar or an
    // emptied array or object, which the library frees without allocating.
    std::array<Json*, kMaxJsonDepth + 1> path{};
    std::size_t depth = 0;
    path[0] = &value;
    for (;;) {
        Json& top = *path[depth];
        Json* last = lastMember(top);
        if (!last) {
            if (depth == 0)
                break;
            dropLastMember(*path[--depth]);  // `top`, emptied
            continue;
        }
        if (lastMember(*last) && depth + 1 < path.size())
            path[++depth] = last;
        else
            dropLastMember(top);
    }
    value = nullptr;
}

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
    CheckedValueBuilder builder;
    bool parsed = false;
    try {
        parsed = Json::sax_parse(*text, &builder);
    } catch (const std::bad_alloc&) {
        throw;  // not the text's fault: the readers of files refuse the file for it
    } catch (const Json::exception& e) {
        return Failure{parserMessage(e.what())};
    } catch (const std::exception& e) {
        return Failure{e.what()};
    }
    if (builder.repeatedKey)
        return Failure{repeatedKeyMessage(*builder.repeatedKey)};
    if (!parsed)
        return Failure{builder.syntaxError};
    return std::move(builder.root);
}

Result<Json> parseJsonFile(std::string_view bytes, const std::filesystem::path& path)
{
    return guardedRead(path, [&]() -> Result<Json> {
        auto json = parseJson(bytes);
        if (!json)
            return Failure{fillInPhrase(builtInEnglish("CannotReadFile"), {path.string(), json.error()})};
        return json;
    });
}

Result<Json> readJsonFile(const std::filesystem::path& path)
{
    return guardedRead(path, [&]() -> Result<Json> {
        auto bytes = readWholeFile(path);
        if (!bytes)
            return Failure{bytes.error()};
        return parseJsonFile(*bytes, path);
    });
}

}  // namespace hw
