#include "stitching/project_reader.h"

// Everything the parser's header uses comes first, so that only the parser and the reader below
// are built for the newer processors; the rest of the program runs on any.
#include <algorithm>
#include <array>
#include <atomic>
#include <cassert>
#include <cfloat>
#include <charconv>
#include <cinttypes>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <future>
#include <iomanip>
#include <iterator>
#include <limits>
#include <memory>
#include <mutex>
#include <ostream>
#include <ranges>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/alpha_color.h"
#include "common/guid.h"
#include "common/json_keys.h"
#include "common/json_values.h"
#include "common/number_format.h"
#include "common/stroke_dash.h"
#include "common/text_encoding.h"
#include "model/hw_path_fields.h"
#include "model/path_data.h"
#include "stitching/pricking_iron.h"

// The On-Demand parser is built for one processor family only: AVX2 (2013 on). Older processors
// read every file with the careful reader.
// Its functions are plain inline ones: the standard library's templates, built for any processor,
// call some of them (pair's constructors), which forced inlining would refuse.
#define SIMDJSON_BUILTIN_IMPLEMENTATION haswell
#define simdjson_inline inline
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2,bmi,pclmul,lzcnt"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2,bmi,pclmul,lzcnt")
#endif
#include <simdjson.h>

namespace hw {

namespace od = simdjson::haswell::ondemand;

namespace {

// Deeper values than this go to the careful reader, which knows its own limit.
constexpr int kMaxQuickDepth = 64;

// Stops the quick reading; caught once, at the top.
struct GiveUp {};

template <class T>
T take(simdjson::simdjson_result<T> result)
{
    T value{};
    if (std::move(result).get(value) != simdjson::SUCCESS)
        throw GiveUp{};
    return value;
}

template <class T>
T converted(std::optional<T> value)
{
    if (!value)
        throw GiveUp{};
    return std::move(*value);
}

// --- values as the careful reader's JSON library sees them ---

// One scalar: a number's text, a string's unescaped text, a Boolean.
struct Scalar {
    enum class Kind : std::uint8_t { Number, String, Bool };
    Kind kind = Kind::String;
    bool flag = false;
    std::string_view text;  // a number's own text, for what the careful reader does with integers
    double number = 0;      // the parser's value of a number, always finite
};

bool integerForm(std::string_view token)
{
    return token.find_first_of(".eE") == std::string_view::npos;
}

template <class T>
std::optional<T> fromChars(std::string_view text)
{
    T value{};
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Integers are read as integers (unsigned beyond the signed range, floating beyond that) and
// only then widened, so "-0" is 0 as it is to the careful reader.
double numberAsDouble(const Scalar& v)
{
    if (integerForm(v.text)) {
        if (auto i = fromChars<long long>(v.text))
            return static_cast<double>(*i);
        if (auto u = fromChars<unsigned long long>(v.text))
            return static_cast<double>(*u);
    }
    return v.number;
}

std::optional<double> readDouble(const Scalar& v)
{
    switch (v.kind) {
    case Scalar::Kind::String:
        return parseDouble(v.text);
    case Scalar::Kind::Bool:
        return v.flag ? 1.0 : 0.0;
    case Scalar::Kind::Number:
        return numberAsDouble(v);
    }
    return std::nullopt;
}

std::optional<float> readFloat(const Scalar& v)
{
    const auto d = readDouble(v);
    return d ? toSingle(*d) : std::nullopt;
}

std::optional<int> intInRange(long long wide)
{
    if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(wide);
}

std::optional<int> readInt(const Scalar& v)
{
    if (v.kind == Scalar::Kind::String) {
        const auto wide = parseInt(v.text);
        return wide ? intInRange(*wide) : std::nullopt;
    }
    if (v.kind != Scalar::Kind::Number)
        return std::nullopt;
    if (integerForm(v.text)) {
        const auto wide = fromChars<long long>(v.text);
        return wide ? intInRange(*wide) : std::nullopt;
    }
    const double d = v.number;
    if (std::trunc(d) != d || d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(d);
}

std::optional<bool> readBool(const Scalar& v)
{
    switch (v.kind) {
    case Scalar::Kind::Bool:
        return v.flag;
    case Scalar::Kind::String:
        return boolFromText(v.text);
    case Scalar::Kind::Number:
        if (integerForm(v.text) && (fromChars<long long>(v.text) || fromChars<unsigned long long>(v.text)))
            return v.text.find_first_not_of("-0") != std::string_view::npos;
        return v.number != 0;
    }
    return std::nullopt;
}

// --- the parser's values ---

std::string_view trimmedToken(std::string_view token)
{
    while (!token.empty() && (token.back() == ' ' || token.back() == '\t' || token.back() == '\r' ||
                              token.back() == '\n'))
        token.remove_suffix(1);
    return token;
}

// Reads a scalar; null, arrays and objects make the reader give up (no field takes them).
Scalar scalar(od::value value)
{
    // The files write most values as text and the rest mostly as numbers: those are tried
    // first, without asking for the type (a getter of the wrong type reads nothing).
    std::string_view text;
    if (value.get_string().get(text) == simdjson::SUCCESS)
        return {Scalar::Kind::String, false, text};
    const std::string_view token = trimmedToken(value.raw_json_token());
    double number = 0;
    if (value.get_double().get(number) == simdjson::SUCCESS) {
        if (!std::isfinite(number))
            throw GiveUp{};
        return {Scalar::Kind::Number, false, token, number};
    }
    bool flag = false;
    if (value.get_bool().get(flag) == simdjson::SUCCESS)
        return {Scalar::Kind::Bool, flag, {}};
    throw GiveUp{};
}

// A value being built, freed without allocating (releaseJson) when the reading stops before it
// is kept: the reading may stop for want of memory.
class Building {
public:
    explicit Building(Json value) : value_(std::move(value)) {}
    Building(const Building&) = delete;
    Building& operator=(const Building&) = delete;
    ~Building() { releaseJson(value_); }

    Json& value() { return value_; }
    Json keep() { return std::exchange(value_, Json()); }

private:
    Json value_;
};

// A value the records do not hold, as the careful reader's JSON library would have it; a value
// of a shape object the records do not use is made too (and dropped), so that it is checked.
Json toJsonValue(od::value value, int depth)
{
    if (depth > kMaxQuickDepth)
        throw GiveUp{};
    switch (take(value.type())) {
    case od::json_type::object: {
        Building object(Json::object());
        // A key given twice is the careful reader's to name; the others are appended without
        // the map's search for them.
        auto& members = static_cast<Json::object_t::Container&>(object.value().get_ref<Json::object_t&>());
        TJsonKeySet keys;
        for (auto field : take(value.get_object())) {
            std::string key(take(field.unescaped_key()));
            if (!keys.add(key))
                throw GiveUp{};
            members.emplace_back(std::move(key), toJsonValue(take(field.value()), depth + 1));
        }
        return object.keep();
    }
    case od::json_type::array: {
        Building array(Json::array());
        auto& elements = array.value().get_ref<Json::array_t&>();
        for (auto element : take(value.get_array()))
            elements.push_back(toJsonValue(take(std::move(element)), depth + 1));
        return array.keep();
    }
    case od::json_type::null:
        if (!value.is_null())
            throw GiveUp{};
        return nullptr;
    default:
        break;
    }
    const Scalar s = scalar(value);
    switch (s.kind) {
    case Scalar::Kind::String:
        return std::string(s.text);
    case Scalar::Kind::Bool:
        return s.flag;
    case Scalar::Kind::Number:
        break;
    }
    if (integerForm(s.text)) {
        if (auto i = fromChars<std::int64_t>(s.text))
            return *i;
        if (auto u = fromChars<std::uint64_t>(s.text))
            return *u;
    }
    return s.number;
}

TPointF point(od::value value)
{
    od::array array = take(value.get_array());
    std::array<float, 2> xy{};
    std::size_t n = 0;
    for (auto element : array) {
        if (n == 2)
            throw GiveUp{};
        const auto f = readFloat(scalar(take(std::move(element))));
        if (!f)
            throw GiveUp{};
        xy[n++] = *f;
    }
    if (n != 2)
        throw GiveUp{};
    return {xy[0], xy[1]};
}

// The "pr" object: the blade letter and the pitch.
TStoredIron iron(od::value value)
{
    std::optional<std::string_view> blade;
    std::optional<float> pitch;
    TJsonKeySet others;
    for (auto field : take(value.get_object())) {
        const std::string_view key = take(field.unescaped_key());
        od::value v = take(field.value());
        if (key == "bt") {
            if (blade || take(v.type()) != od::json_type::string)
                throw GiveUp{};
            blade = take(v.get_string());
        } else if (key == "p") {
            const Scalar s = scalar(v);
            if (pitch || s.kind == Scalar::Kind::Bool)
                throw GiveUp{};
            pitch = s.kind == Scalar::Kind::String ? pitchFromText(s.text) : readFloat(s);
            if (!pitch)
                throw GiveUp{};
        } else {
            if (!others.add(key))
                throw GiveUp{};
            toJsonValue(v, 2);
        }
    }
    if (!blade || !pitch)
        throw GiveUp{};
    return {std::string(*blade), *pitch};
}

// --- one field of the record ---

template <class Read>
auto fromText(const Scalar& v, Read read)
{
    if (v.kind != Scalar::Kind::String)
        throw GiveUp{};
    return converted(read(v.text));
}

void assign(int& target, od::value v) { target = converted(readInt(scalar(v))); }
void assign(float& target, od::value v) { target = converted(readFloat(scalar(v))); }
void assign(bool& target, od::value v) { target = converted(readBool(scalar(v))); }
void assign(TPointF& target, od::value v) { target = point(v); }
void assign(TAlphaColor& target, od::value v) { target = fromText(scalar(v), textToColor); }
void assign(TStrokeDash& target, od::value v) { target = fromText(scalar(v), textToStrokeDash); }
void assign(TShapeKind& target, od::value v) { target = fromText(scalar(v), shapeKindFromText); }
void assign(TGUID& target, od::value v) { target = fromText(scalar(v), TGUID::parse); }
void assign(std::string& target, od::value v)
{
    const Scalar s = scalar(v);
    if (s.kind != Scalar::Kind::String)
        throw GiveUp{};
    target.assign(s.text);
}
void assign(TPathData& target, od::value v)
{
    target = fromText(scalar(v), [](std::string_view text) { return TPathData::Parse(text); });
}

using FieldReader = void (*)(THW_Path&, od::value, std::optional<TStoredIron>&);

template <std::size_t I>
void readField(THW_Path& shape, od::value value, std::optional<TStoredIron>& stored)
{
    const auto& field = std::get<I>(kSavedFields);
    auto& target = shape.*field.member;
    if constexpr (std::is_same_v<std::decay_t<decltype(target)>, std::shared_ptr<TPrickingIron>>)
        stored = iron(value);
    else
        assign(target, value);
}

template <std::size_t I>
void resetField(THW_Path& shape)
{
    const auto& field = std::get<I>(kSavedFields);
    if constexpr (!std::is_same_v<std::decay_t<decltype(shape.*field.member)>, std::shared_ptr<TPrickingIron>>) {
        if (!field.rule.keptWhenAbsent)
            shape.*field.member = defaultShapeRecord().*field.member;
    }
}

constexpr auto kFieldReaders = []<std::size_t... I>(std::index_sequence<I...>) {
    return std::array<FieldReader, kSavedFieldCount>{&readField<I>...};
}(std::make_index_sequence<kSavedFieldCount>{});

constexpr auto kFieldResets = []<std::size_t... I>(std::index_sequence<I...>) {
    return std::array<void (*)(THW_Path&), kSavedFieldCount>{&resetField<I>...};
}(std::make_index_sequence<kSavedFieldCount>{});

// Files list the keys in the record's order: the next key is tried first.
class KeyFinder {
public:
    int find(std::string_view key)
    {
        if (next_ < kSavedFieldCount && kSavedFieldKeys[next_] == key)
            return static_cast<int>(next_++);
        const auto it = index().find(key);
        if (it == index().end())
            return -1;
        next_ = static_cast<std::size_t>(it->second) + 1;
        return it->second;
    }
    void restart()
    {
        next_ = 0;
        unknown.clear();
    }

    // The keys of the shape object that are none of its fields.
    TJsonKeySet unknown;

private:
    static const std::unordered_map<std::string_view, int>& index()
    {
        static const auto map = [] {
            std::unordered_map<std::string_view, int> m;
            for (std::size_t i = 0; i < kSavedFieldKeys.size(); ++i)
                m.emplace(kSavedFieldKeys[i], static_cast<int>(i));
            return m;
        }();
        return map;
    }

    std::size_t next_ = 0;
};

TQuickShape readShape(od::value value, const std::function<std::unique_ptr<THW_Path>()>& newShape, KeyFinder& keys)
{
    TQuickShape result;
    result.shape = newShape();
    THW_Path& shape = *result.shape;
    std::array<bool, kSavedFieldCount> present{};
    keys.restart();
    for (auto field : take(value.get_object())) {
        const std::string_view key = take(field.unescaped_key());
        od::value v = take(field.value());
        const int k = keys.find(key);
        if (k < 0) {
            if (!keys.unknown.add(key))
                throw GiveUp{};
            toJsonValue(v, 2);
            continue;
        }
        // A key given twice is the careful reader's to name.
        if (present[static_cast<std::size_t>(k)])
            throw GiveUp{};
        kFieldReaders[static_cast<std::size_t>(k)](shape, v, result.iron);
        present[static_cast<std::size_t>(k)] = true;
    }
    for (std::size_t i = 0; i < kSavedFieldCount; ++i) {
        if (present[i])
            continue;
        if (kSavedFieldRules[i].required)
            throw GiveUp{};
        kFieldResets[i](shape);
    }
    shape.resetBoundary();
    return result;
}

}  // namespace

namespace {

// What the reading of one file carries from window to window.
struct QuickContext {
    QuickContext(const std::function<std::unique_ptr<THW_Path>()>& makeShape, const TQuickShapeSink& shapeSink)
        : newShape(makeShape), sink(shapeSink)
    {
    }

    const std::function<std::unique_ptr<THW_Path>()>& newShape;
    const TQuickShapeSink& sink;
    od::parser parser;
    KeyFinder keys;
    std::size_t index = 0;
    // The shapes of a window, handed on once all of it has been read.
    std::vector<TQuickShape> pending;

    void readShapes(od::value array)
    {
        for (auto element : take(array.get_array())) {
            od::value item = take(std::move(element));
            if (take(item.type()) != od::json_type::object)
                throw GiveUp{};
            pending.push_back(readShape(item, newShape, keys));
        }
    }

    void handOn()
    {
        for (TQuickShape& shape : pending)
            if (!sink(index++, std::move(shape)))
                throw GiveUp{};
        pending.clear();
    }

    void forget() { pending.clear(); }

    static void endsThere(od::document& doc)
    {
        if (doc.current_location().error() != simdjson::OUT_OF_BOUNDS)
            throw GiveUp{};
    }

    // The root object: its members as values, its "shapes" read.
    Json readRoot(simdjson::padded_string_view input)
    {
        od::document doc = take(parser.iterate(input));
        Building root(Json::object());
        auto& members = static_cast<Json::object_t::Container&>(root.value().get_ref<Json::object_t&>());
        TJsonKeySet keys;
        bool sawShapes = false;
        for (auto field : take(doc.get_object())) {
            std::string key(take(field.unescaped_key()));
            if (!keys.add(key))
                throw GiveUp{};
            od::value value = take(field.value());
            if (key != "shapes") {
                members.emplace_back(std::move(key), toJsonValue(value, 1));
                continue;
            }
            if (sawShapes || take(value.type()) != od::json_type::array)
                throw GiveUp{};
            sawShapes = true;
            readShapes(value);
        }
        if (!sawShapes)
            throw GiveUp{};
        endsThere(doc);
        handOn();
        return root.keep();
    }

    // A run of shape objects in brackets, and nothing after them, into `pending`; on failure
    // nothing of it is kept.
    void readWindow(simdjson::padded_string_view input)
    {
        try {
            od::document doc = take(parser.iterate(input));
            od::value array = take(doc.get_value());
            readShapes(array);
            endsThere(doc);
        } catch (const GiveUp&) {
            forget();
            throw;
        }
    }
};

// The two-thread reading found a window it could not read, or no second thread: start again,
// one window at a time.
struct StartAgain {};

// Windows read two at a time, one on a second thread, for as long as every one of them reads:
// their shapes are kept in file order until the end of the run. A window that does not read
// (a separator that was text in a string, or lay after the shapes) sends the whole file back to
// the one-window-at-a-time reading, which knows what to do.
class WindowPairs {
public:
    WindowPairs(QuickContext& here, const std::function<std::unique_ptr<THW_Path>()>& newShape,
                const TQuickShapeSink& sink)
        : here_(here), there_(newShape, sink)
    {
    }

    // `text` is '[', shape objects, ']' and the parser's padding after them.
    void add(std::string text)
    {
        if (!inFlight_.valid()) {
            away_ = std::move(text);
            try {
                inFlight_ = std::async(std::launch::async, [this] { return read(there_, away_); });
            } catch (const std::system_error&) {
                throw StartAgain{};  // no second thread to be had: one window at a time
            }
            return;
        }
        std::vector<TQuickShape> mine = read(here_, text);
        collect(inFlight_.get());
        collect(std::move(mine));
    }

    // All shapes so far, in file order.
    std::vector<TQuickShape> finish()
    {
        if (inFlight_.valid())
            collect(inFlight_.get());
        return std::move(done_);
    }

private:
    static std::vector<TQuickShape> read(QuickContext& context, const std::string& text)
    {
        context.readWindow(
            simdjson::padded_string_view(text.data(), text.size() - simdjson::SIMDJSON_PADDING, text.size()));
        return std::exchange(context.pending, {});
    }

    void collect(std::vector<TQuickShape> shapes)
    {
        done_.insert(done_.end(), std::make_move_iterator(shapes.begin()), std::make_move_iterator(shapes.end()));
    }

    QuickContext& here_;
    QuickContext there_;
    std::string away_;
    std::vector<TQuickShape> done_;
    // Last, so that it is waited for before what the other thread uses goes.
    std::future<std::vector<TQuickShape>> inFlight_;
};

// --- finding one's way through the text without parsing it ---

// Steps over JSON text, knowing whether it is inside a string and how deep in brackets.
class Skimmer {
public:
    // Calls `at(position, c)` for every bracket, colon, comma and quote outside strings (a quote
    // that opens a string too), until it returns false.
    template <class At>
    void walk(std::string_view text, std::size_t from, At at)
    {
        for (std::size_t i = from; i < text.size(); ++i) {
            const char c = text[i];
            if (inString_) {
                if (escaped_)
                    escaped_ = false;
                else if (c == '\\')
                    escaped_ = true;
                else if (c == '"')
                    inString_ = false;
                continue;
            }
            switch (c) {
            case '{':
            case '[':
                ++depth_;
                break;
            case '}':
            case ']':
                --depth_;
                break;
            case '"':
            case ':':
            case ',':
                break;
            default:
                continue;
            }
            if (!at(i, c))
                return;
            inString_ = c == '"';
        }
    }

    int depth() const { return depth_; }

private:
    bool inString_ = false;
    bool escaped_ = false;
    int depth_ = 0;
};

// Finds the '[' that opens the root object's "shapes" array, when it is there and the key is
// spelt plainly, in a text that grows between calls: each call walks only what was added, so
// that a root holding megabytes before its shapes (a long layer name) is walked once.
class ShapesArrayScan {
public:
    // The position in `text` (the text of the earlier calls and more), or npos while it is not
    // there (yet).
    std::size_t find(std::string_view text)
    {
        std::size_t stop = text.size();
        skimmer_.walk(text, next_, [&](std::size_t i, char c) {
            if (c == '"') {
                if (skimmer_.depth() == 1 && i + kKey.size() > text.size()) {
                    stop = i;  // a key cut off by the end of the text: looked at again when it is whole
                    return false;
                }
                keyAt_ = skimmer_.depth() == 1 && text.substr(i, kKey.size()) == kKey ? i : std::string_view::npos;
                return true;
            }
            if (c == ':' || keyAt_ == std::string_view::npos)
                return true;
            if (c == '[' && skimmer_.depth() == 2) {
                const std::size_t colon = text.find(':', keyAt_ + kKey.size());
                if (text.find_first_not_of(" \t", colon + 1) == i)
                    found_ = i;
            }
            keyAt_ = std::string_view::npos;
            return found_ == std::string_view::npos;
        });
        next_ = found_ == std::string_view::npos ? stop : found_;
        return found_;
    }

private:
    static constexpr std::string_view kKey = "\"shapes\"";

    Skimmer skimmer_;
    std::size_t next_ = 0;                          // where the next call walks on
    std::size_t keyAt_ = std::string_view::npos;    // a plain "shapes" in the root object
    std::size_t found_ = std::string_view::npos;
};

// In the array whose first element starts at `from`: where it closes, and the last comma between
// its elements before that; npos for what is not in `text`.
struct ArrayParts {
    std::size_t lastComma = std::string_view::npos;
    std::size_t end = std::string_view::npos;
};

// The parts of that array in a text that grows between calls, each call walking only what was
// added.
class ArrayPartsScan {
public:
    explicit ArrayPartsScan(std::size_t from) : next_(from) {}

    const ArrayParts& find(std::string_view text)
    {
        if (parts_.end != std::string_view::npos)
            return parts_;
        skimmer_.walk(text, next_, [&](std::size_t i, char c) {
            if (c == ',' && skimmer_.depth() == 0)
                parts_.lastComma = i;
            if (c == ']' && skimmer_.depth() == -1)
                parts_.end = i;
            return parts_.end == std::string_view::npos;
        });
        next_ = text.size();
        return parts_;
    }

private:
    Skimmer skimmer_;
    std::size_t next_;
    ArrayParts parts_;
};

// The last "},{" between shape objects in `text` whose '}' lies at or after `start` and whose ','
// lies after `from`: the position of its ','.
std::size_t lastSeparator(std::string_view text, std::size_t from, std::size_t start)
{
    start = std::max(start, from);
    if (start >= text.size())
        return std::string_view::npos;
    const std::string_view tail = text.substr(start);
    for (std::size_t i = tail.size(); i-- > 1;) {
        i = tail.rfind(",{", i);
        if (i == std::string_view::npos || i == 0)
            return std::string_view::npos;
        if (tail[i - 1] == '}')
            return start + i;
    }
    return std::string_view::npos;
}

// The file's bytes in a buffer that keeps only what is not read yet, with the parser's padding
// after them.
class ByteWindow {
public:
    explicit ByteWindow(const TProjectBytes& source) : source_(source) {}

    std::string_view text() const { return {data_.get(), length_}; }
    char* data() { return data_.get(); }
    std::size_t capacity() const { return capacity_; }
    bool atEnd() const { return atEnd_; }
    // Control characters so far, the line end of the file excepted.
    bool plain() const { return controls_ == trailingLineEnd_; }

    // Reads the next chunk; false when the source failed.
    bool fill()
    {
        if (capacity_ < length_ + chunk_ + simdjson::SIMDJSON_PADDING) {
            const std::size_t capacity = std::max(2 * capacity_, length_ + chunk_ + simdjson::SIMDJSON_PADDING);
            auto grown = std::make_unique_for_overwrite<char[]>(capacity);
            std::copy_n(data_.get(), length_, grown.get());
            // Read ahead of the text, never part of it.
            std::fill_n(grown.get() + length_, capacity - length_, ' ');
            data_ = std::move(grown);
            capacity_ = capacity;
        }
        const auto n = source_(data_.get() + length_, chunk_);
        if (!n)
            return false;
        const std::string_view added(data_.get() + length_, *n);
        std::uint32_t controls = 0;  // a chunk is far below 4 GB
        const auto* bytes = reinterpret_cast<const unsigned char*>(added.data());
        for (std::size_t i = 0; i < added.size(); ++i)
            controls += bytes[i] < 0x20;
        controls_ += controls;
        const std::size_t lastOther = added.find_last_not_of("\r\n");
        trailingLineEnd_ = lastOther == std::string_view::npos ? trailingLineEnd_ + added.size()
                                                                : added.size() - lastOther - 1;
        length_ += *n;
        atEnd_ = *n == 0;
        chunk_ = std::min(2 * chunk_, kMaxChunk);
        return true;
    }

    // Forgets the bytes before `position`.
    void drop(std::size_t position)
    {
        std::copy(data_.get() + position, data_.get() + length_, data_.get());
        length_ -= position;
    }

private:
    // Small files in one small read, big ones in chunks of a megabyte: a parser's working memory
    // is several times its window, two run at once, and larger windows read no faster.
    static constexpr std::size_t kMaxChunk = std::size_t{1} << 20;

    std::size_t chunk_ = std::size_t{64} << 10;

    const TProjectBytes& source_;
    std::unique_ptr<char[]> data_;
    std::size_t capacity_ = 0;
    std::size_t length_ = 0;
    bool atEnd_ = false;
    std::size_t controls_ = 0;
    std::size_t trailingLineEnd_ = 0;
};

// Parses text[from - 1, to] with text[from - 1] and text[to] read as '[' and ']': the shape
// objects between them, in place.
void readShapesBetween(QuickContext& context, ByteWindow& bytes, std::size_t from, std::size_t to)
{
    char* data = bytes.data();
    const char before = std::exchange(data[from - 1], '[');
    const char after = std::exchange(data[to], ']');
    struct Restore {
        char* data;
        std::size_t from, to;
        char before, after;
        ~Restore()
        {
            data[from - 1] = before;
            data[to] = after;
        }
    } restore{data, from, to, before, after};
    context.readWindow(
        simdjson::padded_string_view(data + from - 1, to - from + 2, bytes.capacity() - (from - 1)));
    context.handOn();
}

// text[from, to) in brackets, with the parser's padding after it.
std::string bracketed(std::string_view text, std::size_t from, std::size_t to)
{
    std::string window;
    window.reserve(to - from + 2 + simdjson::SIMDJSON_PADDING);
    window += '[';
    window += text.substr(from, to - from);
    window += ']';
    window.append(simdjson::SIMDJSON_PADDING, ' ');
    return window;
}

// Ends the two-thread reading: its shapes go on, in file order, and reading goes on a window at a
// time. A window it could not read starts everything again.
void handOnPairs(QuickContext& context, std::optional<WindowPairs>& pairs)
{
    if (!pairs)
        return;
    try {
        context.pending = pairs->finish();
    } catch (const GiveUp&) {
        throw StartAgain{};
    }
    pairs.reset();
    context.handOn();
}

std::optional<Json> readStreamed(const TProjectBytes& source,
                                 const std::function<std::unique_ptr<THW_Path>()>& newShape,
                                 const TQuickShapeSink& sink, bool twoThreads)
{
    ByteWindow bytes(source);
    QuickContext context(newShape, sink);
    std::optional<WindowPairs> pairs;
    if (twoThreads)
        pairs.emplace(context, newShape, sink);
    try {
        // The root object up to its shapes.
        std::size_t skip = 0;
        std::size_t start = std::string_view::npos;
        ShapesArrayScan shapesArray;
        while (start == std::string_view::npos) {
            if (bytes.atEnd() || !bytes.fill())
                throw GiveUp{};
            const std::string_view text = bytes.text();
            if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF"))
                throw GiveUp{};
            // The first read holds far more than a byte-order mark.
            skip = text.starts_with(kUtf8ByteOrderMark) ? kUtf8ByteOrderMark.size() : 0;
            start = shapesArray.find(text.substr(skip));
            if (start != std::string_view::npos)
                start += skip;
        }
        std::string root(bytes.text().substr(skip, start - skip));
        root += "[]";

        // The shape objects, a window of whole ones at a time. Every byte is looked at a bounded
        // number of times, however long one shape object is (a text of a gigabyte): the search
        // for the last separator goes on where the previous one ended, and after a separator
        // that was text in a string the walk through the window does too.
        std::size_t from = start + 1;  // the first byte of the next shape object
        std::size_t end = std::string_view::npos;
        std::size_t searched = 0;  // no separator lies wholly in text[0, searched)
        std::optional<ArrayPartsScan> walk;  // the window holds a separator that was none
        const auto nextWindow = [&](std::size_t cut) {
            bytes.drop(cut);  // keeps the ',' the next window opens with
            from = 1;
            searched = 0;
            walk.reset();
        };
        while (end == std::string_view::npos) {
            const std::string_view text = bytes.text();
            if (bytes.atEnd()) {
                handOnPairs(context, pairs);
                if (!walk)
                    walk.emplace(from);
                end = walk->find(text).end;
                if (end == std::string_view::npos)
                    throw GiveUp{};
                break;
            }
            if (walk) {
                const ArrayParts parts = walk->find(text);
                if (parts.end != std::string_view::npos) {
                    end = parts.end;
                    break;
                }
                if (parts.lastComma == std::string_view::npos) {
                    if (!bytes.fill())
                        throw GiveUp{};
                    continue;
                }
                readShapesBetween(context, bytes, from, parts.lastComma);
                nextWindow(parts.lastComma);
                continue;
            }
            std::size_t cut = lastSeparator(text, from, searched > 2 ? searched - 2 : 0);
            if (cut == std::string_view::npos) {
                searched = text.size();
                if (!bytes.fill())
                    throw GiveUp{};
                continue;
            }
            if (pairs) {
                // Up to the last chunk, where the shapes end and other lists may follow.
                try {
                    pairs->add(bracketed(text, from, cut));
                } catch (const GiveUp&) {
                    throw StartAgain{};
                }
                nextWindow(cut);
                if (!bytes.fill())
                    throw GiveUp{};
                continue;
            }
            try {
                readShapesBetween(context, bytes, from, cut);
            } catch (const GiveUp&) {
                // The separator was text in a string, or lay after the shapes with the rest of
                // the file here already: the text is walked to find where the shapes truly part.
                walk.emplace(from);
                const ArrayParts parts = walk->find(text);
                if (parts.end != std::string_view::npos) {
                    end = parts.end;
                    break;
                }
                if (parts.lastComma == cut)
                    throw;  // the shapes themselves do not read
                if (parts.lastComma == std::string_view::npos) {
                    if (!bytes.fill())
                        throw;
                    continue;
                }
                cut = parts.lastComma;
                readShapesBetween(context, bytes, from, cut);
            }
            nextWindow(cut);
        }
        if (bytes.text().find_first_not_of(' ', from) != end)
            readShapesBetween(context, bytes, from, end);
        while (!bytes.atEnd())
            if (!bytes.fill())
                throw GiveUp{};
        root += bytes.text().substr(end + 1);
        if (!bytes.plain())
            throw GiveUp{};

        // Everything but the shapes, which are all read by now.
        root.resize(root.size() + simdjson::SIMDJSON_PADDING);
        const std::size_t rootLength = root.size() - simdjson::SIMDJSON_PADDING;
        return context.readRoot(simdjson::padded_string_view(root.data(), rootLength, root.size()));
    } catch (const GiveUp&) {
        return std::nullopt;
    }
}

}  // namespace

}  // namespace hw

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

namespace hw {

namespace {

bool quickReaderRuns()
{
    static const bool runs = [] {
        const simdjson::implementation* haswell = simdjson::get_available_implementations()["haswell"];
        return haswell && haswell->supported_by_runtime_system();
    }();
    return runs;
}

}  // namespace

std::optional<Json> readProjectQuickly(const TProjectOpener& open,
                                       const std::function<std::unique_ptr<THW_Path>()>& newShape,
                                       const TQuickShapeSink& sink)
{
    if (!quickReaderRuns())
        return std::nullopt;
    if (std::thread::hardware_concurrency() > 1) {
        try {
            return readStreamed(open(), newShape, sink, true);
        } catch (const StartAgain&) {
        }
    }
    return readStreamed(open(), newShape, sink, false);
}

TProjectOpener bytesOf(std::string_view text)
{
    return [text] {
        return [rest = text](char* buffer, std::size_t size) mutable -> std::optional<std::size_t> {
            const std::size_t n = std::min(size, rest.size());
            std::copy_n(rest.data(), n, buffer);
            rest.remove_prefix(n);
            return n;
        };
    };
}

}  // namespace hw
