/*
 * Tests the JSON file layer: toJsonFileBytes writes one compact line, by default after the UTF-8
 * byte-order mark, ending in CRLF, with non-ASCII characters escaped and object keys in insertion
 * order; parseJson reads that back along with other layouts and UTF-16 input, and reports
 * malformed input, too-deep nesting or a repeated key as an error rather than an exception.
 * releaseJson frees values without allocating, and writeJsonFile and readJsonFile put the path
 * into their errors. Number text is checked with and without a comma-decimal locale.
 */
#include "common/json_file.h"

#include "common/json_values.h"
#include "common/number_format.h"
#include "tests/support/comma_locale.h"
#include "tests/support/memory_limit.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>

namespace hw {
namespace {

namespace fs = std::filesystem;

TEST(JsonFile, FileIsBomOneAsciiLineAndCrLfWithKeysInInsertionOrder)
{
    Json doc;
    doc["meta"] = {{"file_type", "Hidewright"}, {"version", "2.8.3"}};
    doc["zeta"] = Json::array({1, "x"});
    doc["alpha"] = "Ledertasche für 日本";
    doc["empty"] = Json::object();

    const std::string bytes = toJsonFileBytes(doc);
    EXPECT_EQ(bytes, "\xEF\xBB\xBF"
                     R"({"meta":{"file_type":"Hidewright","version":"2.8.3"},"zeta":[1,"x"],)"
                     R"("alpha":"Ledertasche f\u00FCr \u65E5\u672C","empty":{}})"
                     "\r\n");
    for (const char c : bytes.substr(3))
        EXPECT_LT(static_cast<unsigned char>(c), 128u);

    EXPECT_EQ(toJsonFileBytes(doc, ByteOrderMark::Omit), bytes.substr(3));

    // parseJson skips the mark and gives back an equal document, and the iteration below shows it
    // keeps key order rather than sorting.
    const auto back = parseJson(bytes);
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(*back, doc);
    std::vector<std::string> keys;
    for (auto it = back->begin(); it != back->end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"meta", "zeta", "alpha", "empty"}));
}

TEST(JsonFile, StringEscapesRoundTrip)
{
    const struct {
        const char* text;
        const char* escaped;
    } cases[] = {
        {"plain ~ text", R"("plain ~ text")"},
        {"日本語のレイヤー", R"("\u65E5\u672C\u8A9E\u306E\u30EC\u30A4\u30E4\u30FC")"},
        {"bag \xF0\x9F\x91\x9C!", R"("bag \uD83D\uDC5C!")"},  // U+1F45C: a surrogate pair
        {"line\nnext\ttab\r", R"("line\u000Anext\u0009tab\u000D")"},
        {"quote \" back \\ slash /", R"("quote \" back \\ slash /")"},
        {"\x7F stays, \xC2\x80 does not", "\"\x7F stays, \\u0080 does not\""},
        {"\xEF\xBF\xBF", R"("\uFFFF")"},
        {"\xF4\x8F\xBF\xBF", R"("\uDBFF\uDFFF")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.escaped);
        const std::string text = toJsonText(Json(c.text));
        EXPECT_EQ(text, c.escaped);
        const auto back = parseJson(text);
        ASSERT_TRUE(back.ok()) << back.error();
        EXPECT_EQ(back->get<std::string>(), c.text);
    }
    const Json withNul = std::string("a\0b", 3);
    EXPECT_EQ(toJsonText(withNul), R"("a\u0000b")");
    EXPECT_EQ(parseJson(toJsonText(withNul))->get<std::string>(), std::string("a\0b", 3));
}

TEST(JsonFile, BrokenUtf8InAStringIsReplacedNotWrittenRaw)
{
    const struct {
        std::string text;
        const char* escaped;
    } cases[] = {
        {"a\xFF" "b", R"("a\uFFFDb")"},
        {"\xC3", R"("\uFFFD")"},                       // truncated sequence
        {"\xC0\xAF", R"("\uFFFD\uFFFD")"},             // overlong "/"
        {"\xED\xA0\x80", R"("\uFFFD\uFFFD\uFFFD")"},   // encoded surrogate
    };
    // In these cases every stray byte became one U+FFFD, so an overlong two-byte form gives two
    // and an encoded surrogate three, and the result still parses.
    for (const auto& c : cases) {
        const std::string text = toJsonText(Json(c.text));
        EXPECT_EQ(text, c.escaped);
        EXPECT_TRUE(parseJson(text).ok());
    }
}

// Shared by two tests so the same texts are checked under a comma-decimal locale. Floats in
// pointArray are widened to double and printed with 17 significant digits, e.g. 1.8f gives
// 1.7999999523162842; -3 and 10 in a point print as -3.0 and 10.0, exponents use E, integers print
// as plain digits, and NaN or infinity become null.
void checkNumberTexts()
{
    const struct {
        Json value;
        const char* text;
    } cases[] = {
        {pointArray({1.8f, 0}), "[1.7999999523162842,0.0]"},
        {pointArray({-3, 10}), "[-3.0,10.0]"},
        {pointArray({0.5f, 1.5e-5f}), "[0.5,1.4999999621068127E-5]"},
        {pointArray({35.7818908691406f, -61.6630401611328f}), "[35.781890869140625,-61.663040161132812]"},
        {Json(829), "829"},
        {Json(-1), "-1"},
        {Json(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615"},
        {Json(0.1), "0.10000000000000001"},
        {Json(1e20), "1E20"},
        {Json(std::numeric_limits<double>::quiet_NaN()), "null"},
        {Json(std::numeric_limits<double>::infinity()), "null"},
        {Json(true), "true"},
        {Json(nullptr), "null"},
        {floatString(1.8f), R"("1.7999999523162842")"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(toJsonText(c.value), c.text);

    for (const float v : {1.8f, 3.85f, 0.8f, -1234.567f, 1e-6f, 3.4e37f, 0.0f}) {
        // formatFloat17 is the reference, and reading the point back must give exactly v and -v,
        // so no digit is lost.
        EXPECT_EQ(toJsonText(pointArray({v, v})), "[" + formatFloat17(v) + "," + formatFloat17(v) + "]");
        const auto back = parseJson(toJsonText(pointArray({v, -v})));
        ASSERT_TRUE(back.ok());
        const auto p = readPoint(*back);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->x, v);
        EXPECT_EQ(p->y, -v);
    }
}

TEST(JsonFile, NumbersArePrintedWithSeventeenDigits)
{
    checkNumberTexts();
}

TEST(JsonFile, NumbersDoNotDependOnTheLocale)
{
    test::CommaDecimalLocale comma;
    checkNumberTexts();
    // Reading still takes '.' as the decimal point while the comma locale is active.
    EXPECT_EQ(parseJson("[2.5]")->at(0).get<double>(), 2.5);
}

TEST(JsonFile, ReadingAcceptsAnyLayoutAndEncodingMark)
{
    const Json expected = {{"b", Json::array({1, 2})}, {"a", "\xC3\xA4"}};
    const std::string indented = "{\r\n  \"b\" : [ 1,\n 2 ],\t\"a\": \"\\u00e4\"\n}\n";
    // Once widened, byte E4 becomes U+00E4, the character that the UTF-8 pair C3 A4 in expected
    // encodes.
    const std::string plain = "{\"b\":[1,2],\"a\":\"\xE4\"}";  // Latin-1 so each byte is one unit
    std::string utf16le = "\xFF\xFE";
    std::string utf16be = "\xFE\xFF";
    // FF FE and FE FF are the UTF-16 byte-order marks; each byte of plain gets a zero byte on the
    // side its order needs.
    for (const char c : plain) {
        utf16le += {c, '\0'};
        utf16be += {'\0', c};
    }
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"compact without mark", R"({"b":[1,2],"a":"ä"})"},
        {"UTF-8 mark", "\xEF\xBB\xBF{\"b\":[1,2],\"a\":\"\\u00E4\"}\r\n"},
        {"indented, LF line ends", indented},
        {"UTF-16 little-endian", utf16le},
        {"UTF-16 big-endian", utf16be},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto doc = parseJson(c.bytes);
        ASSERT_TRUE(doc.ok()) << doc.error();
        EXPECT_EQ(*doc, expected);
    }
}

TEST(JsonFile, MalformedInputIsAnErrorNeverAThrow)
{
    // Both nestings go far beyond kMaxJsonDepth and must be refused as errors, like the short
    // cases.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const std::string deepObjects = [] {
        std::string s;
        for (int i = 0; i < 5000; ++i)
            s += "{\"a\":";
        return s + "1" + std::string(5000, '}');
    }();
    const std::string cases[] = {
        "",
        "\xEF\xBB\xBF",
        "   ",
        "{",
        "{\"a\":}",
        "[1,2",
        "{\"a\" 1}",
        "{} trailing",
        "nul",
        "NaN",
        "[1e99999]",
        "\"\\uD800\"",  // lone surrogate
        "\"a\xFF\"",    // invalid UTF-8
        "'single'",
        "{\"a\":1,}",
        "/* comment */ {}",
        std::string("\xFF\xFE{\0", 3),  // odd UTF-16
        deep,
        deepObjects,
    };
    for (const auto& bytes : cases) {
        SCOPED_TRACE(bytes.substr(0, 20));
        // r starts with a value so the parse can be assigned inside EXPECT_NO_THROW and still be
        // inspected after it.
        Result<Json> r = Json();
        EXPECT_NO_THROW(r = parseJson(bytes));
        EXPECT_FALSE(r.ok());
        EXPECT_FALSE(r.error().empty());
        // The message must be the program's own text, not the library's exception text.
        EXPECT_EQ(r.error().find("[json.exception"), std::string::npos) << r.error();
    }
}

// A key given twice in one object is refused, naming the key: the library would keep its last
// value and lose the other without a word. Keys may repeat in different objects, and objects of
// many keys read in linear time.
TEST(JsonFile, AKeyGivenTwiceInOneObjectIsRefused)
{
    // The key is found inside nested arrays and objects too, and the escaped spelling counts as
    // the same key, so keys are compared after unescaping.
    const std::pair<std::string, const char*> refused[] = {
        {R"({"a":1,"a":1})", "a"},
        {R"({"a":{"b":[{"c":1,"d":2,"c":3}]}})", "c"},
        {R"([{},{"x":null,"y":[],"x":{}}])", "x"},
        {"{\"\\u0061\":1,\"a\":2}", "a"},  // the same key, once escaped
    };
    for (const auto& [text, key] : refused) {
        SCOPED_TRACE(text);
        const Result<Json> r = parseJson(text);
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error(), std::string("The key \"") + key + "\" appears more than once in one object.");
    }
    std::string many = "{";
    // Reused below with k0 appended after all 200,000 keys, which must still be caught.
    for (int i = 0; i < 200'000; ++i)
        many += (i > 0 ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(i);
    const Result<Json> big = parseJson(many + "}");
    ASSERT_TRUE(big.ok()) << big.error();
    EXPECT_EQ(big->size(), 200'000u);
    EXPECT_EQ((*big)["k199999"], 199'999);
    EXPECT_EQ(parseJson(many + ",\"k0\":1}").error(), "The key \"k0\" appears more than once in one object.");

    // Equal keys in nested or sibling objects are allowed, and dump keeps the written order.
    const Result<Json> apart = parseJson(R"({"a":{"a":{"a":1}},"b":[{"a":1},{"a":2}]})");
    ASSERT_TRUE(apart.ok()) << apart.error();
    EXPECT_EQ(apart->dump(), R"({"a":{"a":{"a":1}},"b":[{"a":1},{"a":2}]})");
}

// A value is freed without allocating: the library's own destructor first gathers the children
// of a big array or object in a list it allocates, and after an allocation has failed that ended
// the program (std::bad_alloc thrown in a destructor).
TEST(JsonFile, ReleasingAValueAllocatesNothing)
{
    Json wide = Json::array();
    for (int i = 0; i < 1'000'000; ++i)
        wide.push_back(Json::object({{"a", i}, {"b", Json::array({i, "x"})}}));
    Json deep = 1;
    for (int i = 0; i < kMaxJsonDepth + 10; ++i)
        deep = i % 2 ? Json::array({std::move(deep), 2}) : Json::object({{"k", std::move(deep)}, {"l", 3}});
    Json values[] = {nullptr, "text", Json::array(), Json::object(), std::move(wide), std::move(deep)};
    for (Json& value : values) {
        releaseJson(value);
        EXPECT_TRUE(value.is_null());
    }

    if (!test::memoryCapsWork())
        GTEST_SKIP() << "an address-space cap does not work under AddressSanitizer";
    Json big = Json::array();
    for (int i = 0; i < 1'000'000; ++i)
        big.push_back(Json::array({i, i}));
    // The cap is 16 MiB of address space around the lambda; releasing big must still work there
    // and leave it null.
    EXPECT_EQ(test::runWithMemoryCap(std::size_t{16} << 20,
                                     [&] {
                                         // Every byte there is taken first, as after a failed allocation.
                                         std::vector<void*> taken;
                                         // Reserved first so that push_back never needs to grow
                                         // the vector once memory runs out.
                                         taken.reserve(std::size_t{1} << 20);
                                         // Block sizes halve from 1 MiB down to 16 bytes; at each
                                         // size, blocks are taken until malloc fails or the vector
                                         // is full, leaving almost nothing to allocate.
                                         for (std::size_t size = std::size_t{1} << 20; size >= 16; size /= 2)
                                             while (taken.size() < taken.capacity())
                                                 if (void* block = std::malloc(size))
                                                     taken.push_back(block);
                                                 else
                                                     break;
                                         releaseJson(big);
                                         for (void* block : taken)
                                             std::free(block);
                                         return big.is_null();
                                     }),
              "ok");
}

TEST(JsonFile, NestingLimitIsExact)
{
    // nested(n) has depth n, so exactly kMaxJsonDepth parses and one level more fails.
    const auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    EXPECT_TRUE(parseJson(nested(kMaxJsonDepth)).ok());
    EXPECT_FALSE(parseJson(nested(kMaxJsonDepth + 1)).ok());
    // Brackets inside strings are text, not nesting.
    EXPECT_TRUE(parseJson("[\"" + std::string(1000, '[') + "\\\"{\"]").ok());

    // It starts at depth 1 and is wrapped kMaxJsonDepth times, giving depth kMaxJsonDepth + 1;
    // writing it throws instead of returning an error.
    Json tooDeep = Json::array();
    for (int i = 0; i < kMaxJsonDepth; ++i)
        tooDeep = Json::array({tooDeep});
    EXPECT_THROW(toJsonText(tooDeep), std::invalid_argument);
}

TEST(JsonFile, FileRoundTripAndErrorsNameTheFile)
{
    test::TempFolder dir;
    const fs::path file = dir / "layers.hwc";
    Json doc = {{"meta", {{"file_type", "Hidewright"}}}, {"layers", Json::array({{{"nam", "レイヤー1"}}})}};
    ASSERT_TRUE(writeJsonFile(file, doc).ok());
    // With the default mark option the file holds exactly toJsonFileBytes, mark included.
    EXPECT_EQ(test::fileContent(file), toJsonFileBytes(doc));
    const auto back = readJsonFile(file);
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(*back, doc);

    ASSERT_TRUE(writeJsonFile(file, doc, ByteOrderMark::Omit).ok());
    EXPECT_EQ(test::fileContent(file).substr(0, 1), "{");

    // A value with no JSON text fails the write and keeps the previous file.
    const std::string before = test::fileContent(file);
    // A binary value has no JSON text; the failed write leaves the old bytes and no extra file in
    // the folder, and its message names the path.
    const Status st = writeJsonFile(file, Json::binary({1, 2, 3}));
    EXPECT_FALSE(st.ok());
    EXPECT_NE(st.error().find(file.string()), std::string::npos) << st.error();
    EXPECT_EQ(test::fileContent(file), before);
    EXPECT_EQ(dir.listing(), std::vector<std::string>{"layers.hwc"});

    test::putFile(dir / "bad.hwc", "\xEF\xBB\xBF{\"meta\":");
    // A truncated file and a missing one both fail with the path in the message.
    for (const fs::path& p : {dir / "bad.hwc", dir / "missing.hwc"}) {
        const auto r = readJsonFile(p);
        EXPECT_FALSE(r.ok());
        EXPECT_NE(r.error().find(p.string()), std::string::npos) << r.error();
    }
}

}  // namespace
}  // namespace hw
