/*
 * Tests TJsonTextWriter, which builds JSON text from begin/end, key and value calls, against
 * toJsonText: driving it over the same document must give identical text, escaping and number
 * forms included. raw adds bytes as given, valueText inserts ready-made JSON as one value, and
 * value refuses nesting deeper than kMaxJsonDepth by throwing std::invalid_argument.
 */
#include "common/json_text_writer.h"

#include "common/json_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace hw {
namespace {

// Drives the writer through its typed calls for every value of `value`, as a file writer
// walking its own data would.
void writeTyped(TJsonTextWriter& out, const Json& value)
{
    switch (value.type()) {
    case Json::value_t::object:
        out.beginObject();
        // Each member's key is written before its value, in the document's stored order.
        for (auto it = value.begin(); it != value.end(); ++it) {
            out.key(it.key());
            writeTyped(out, it.value());
        }
        out.endObject();
        return;
    case Json::value_t::array:
        out.beginArray();
        for (const Json& item : value)
            writeTyped(out, item);
        out.endArray();
        return;
    case Json::value_t::string:
        out.string(value.get_ref<const std::string&>());
        return;
    case Json::value_t::boolean:
        out.boolean(value.get<bool>());
        return;
    case Json::value_t::number_integer:
        out.integer(value.get<std::int64_t>());
        return;
    case Json::value_t::number_float:
        out.number(value.get<double>());
        return;
    default:
        out.value(value);  // null, unsigned
        return;
    }
}

TEST(JsonTextWriter, WritesWhatToJsonTextWritesForTheSameDocument)
{
    const double inf = std::numeric_limits<double>::infinity();
    // The cases cover empty containers, signed zero, infinities and NaN, keys needing escapes,
    // invalid UTF-8, the int64 minimum and the uint64 maximum, and doubles widened from floats.
    const Json cases[] = {
        Json::object(),
        Json::array(),
        Json::array({Json::array(), Json::object(), Json::array({Json::array({1})})}),
        Json{{"a", 1}, {"b", Json::array({1.5, -0.0, 0.0, 1e20, 1e-300, inf, -inf, std::nan("")})}},
        Json{{"keys \"with\" \\ and \n", "values\tand\x01 and \xC3\xBC and \xF0\x9F\x91\x9C and \xFF broken"}},
        Json{{"nested", {{"deeper", {{"deepest", Json::array({true, false, nullptr})}}}}}, {"after", "x"}},
        Json::array({std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::uint64_t>::max(), -1, 0}),
        Json::array({static_cast<double>(1.8f), static_cast<double>(3.4028235e38f), 16777216.0, 1e-45}),
    };
    for (const Json& c : cases) {
        TJsonTextWriter out;
        writeTyped(out, c);
        EXPECT_EQ(out.text(), toJsonText(c)) << c.dump();
    }
}

TEST(JsonTextWriter, ValuesAndRawBytesTakeTheirPlaceAmongTheOthers)
{
    TJsonTextWriter out;
    out.raw("\xEF\xBB\xBF");
    out.beginObject();
    out.key("list");
    out.beginArray();
    out.value(Json{{"x", 0.5}});
    // valueText is placed like a typed value, with a comma before it, and is not escaped again.
    out.valueText(R"({"y":1})");
    out.value(Json("z"));
    out.endArray();
    out.key("n");
    out.value(nullptr);
    out.endObject();
    out.raw("\r\n");
    EXPECT_EQ(out.take(), "\xEF\xBB\xBF" R"({"list":[{"x":0.5},{"y":1},"z"],"n":null})" "\r\n");

    Json tooDeep = Json::array();
    // Wrapped kMaxJsonDepth + 1 times from depth 1, so it ends deeper than kMaxJsonDepth.
    for (int i = 0; i < kMaxJsonDepth + 1; ++i)
        tooDeep = Json::array({tooDeep});
    TJsonTextWriter deep;
    EXPECT_THROW(deep.value(tooDeep), std::invalid_argument);
}

}  // namespace
}  // namespace hw
