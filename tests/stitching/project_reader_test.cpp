// The quick reader must give exactly what the careful one gives, or give up and leave the file
// to it: a file it misreads would be a ruined pattern.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/atomic_file.h"
#include "common/json_file.h"
#include "common/text_encoding.h"
#include "stitching/project_reader.h"
#include "tests/stitching/project_fixture.h"

namespace hw {
namespace {

TProjectReadOptions readOptions(const TPrickingIronGroups& irons)
{
    TProjectReadOptions o;
    o.irons = &irons;
    return o;
}

TProjectReadOptions carefulOnly(TProjectReadOptions options)
{
    options.quickReader = false;
    return options;
}

// Whether the quick reader takes the text (ids are checked after it).
bool quickAccepts(std::string_view text)
{
    if (text.starts_with(kUtf8ByteOrderMark))
        text.remove_prefix(kUtf8ByteOrderMark.size());
    const auto newShape = [] { return test::newShape(test::projectStyle(-1)); };
    return readProjectQuickly(bytesOf(text), newShape, [](std::size_t, TQuickShape) { return true; })
        .has_value();
}

// Everything a read gives, as text, so that a difference shows where it is. Shapes that had no
// GUID in the file get a fresh one each time: those are left out.
std::string described(const Result<TProjectContent>& content, bool withGuids = true)
{
    if (!content)
        return "error: " + content.error();
    Json d = Json::object();
    for (const auto& s : content->shapes) {
        Json shape = toJson(*s);
        if (!withGuids)
            shape.erase("guid");
        shape["iron"] = s->FPrickingIron ? s->FPrickingIron->FName : std::string("none");
        d["shapes"].push_back(std::move(shape));
    }
    for (const THW_Path* s : content->renumber)
        for (size_t i = 0; i < content->shapes.size(); ++i)
            if (content->shapes[i].get() == s)
                d["renumber"].push_back(i);
    for (const auto& layer : content->layers)
        d["layers"].push_back({layer.id, layer.name.value_or("-"), layer.visible, layer.independent.value_or(false),
                               layer.independent.has_value()});
    d["backdrops"] = Json(Json::array_t(content->backdrops.begin(), content->backdrops.end()));
    if (content->printPages)
        for (const auto& page : *content->printPages)
            d["pages"].push_back({page.offset.x, page.offset.y, page.target, page.scalePos});
    return d.dump(1);
}

// The keys of the members `changes` holds (",\"w\":1.5,\"x\":{\"y\":1}" holds w and x), as a reader
// sees them.
std::vector<std::string> memberKeys(std::string_view changes)
{
    std::vector<std::string> keys;
    int depth = 0;
    for (std::size_t i = 0; i < changes.size(); ++i) {
        const char c = changes[i];
        if (c == '{' || c == '[')
            ++depth;
        else if (c == '}' || c == ']')
            --depth;
        if (c != '"')
            continue;
        std::size_t end = i + 1;
        while (end < changes.size() && changes[end] != '"')
            end += changes[end] == '\\' ? 2 : 1;
        const std::string raw(changes.substr(i, end + 1 - i));
        const std::size_t next = changes.find_first_not_of(' ', end + 1);
        if (depth == 0 && next != std::string_view::npos && changes[next] == ':') {
            try {
                keys.push_back(Json::parse(raw).get<std::string>());
            } catch (const Json::exception&) {
                keys.push_back(raw);
            }
        }
        i = end;
    }
    return keys;
}

// `object`'s text with `changes` spliced in before its closing brace, in place of the members
// it had under the same keys: a file never gives a key twice.
std::string withChanges(Json object, const std::string& changes)
{
    for (const std::string& key : memberKeys(changes))
        object.erase(key);
    std::string text = toJsonText(object);
    text.pop_back();
    return text + changes + "}";
}

// A line object as the program writes it, with `changes`.
std::string lineObject(const std::string& changes = {})
{
    return withChanges(toJson(*test::line({0, 0}, {10, 0}, test::projectStyle(1))), changes);
}

std::string holeObject(const std::string& changes = {})
{
    Json hole = toJson(*test::holeShape(2, {5, 5}, 1, -1));
    hole["pr"] = Json{{"bt", "D"}, {"p", "4.0"}};
    return withChanges(std::move(hole), changes);
}

std::string project(const std::string& shapes, const std::string& rest = R"(,"backdrops":[],"printareas":[])")
{
    return R"({"meta":{"file_type":"Hidewright","version":"2.8.3"},"layers":[{"id":0,"chk":"-1","nam":"A"}],)"
           R"("shapes":[)" +
           shapes + "]" + rest + "}\r\n";
}

struct Case {
    const char* what;
    std::string text;
    bool quick;  // the quick reader takes it
};

TEST(ProjectReader, GivesWhatTheCarefulReaderGivesOrLeavesTheFileToIt)
{
    const std::vector<Case> cases = {
        {"as written", project(lineObject() + "," + holeObject()), true},
        {"byte-order mark", std::string(kUtf8ByteOrderMark) + project(lineObject()), true},
        {"numbers and Booleans where texts are written now",
         project(lineObject(R"(,"w":1.5,"h":2,"id":7,"inv":true,"iv":0,"ih":-1,"rt":-0,"thk":1e0,"opc":0.25E0,)"
                            R"("gid":3.0,"la":false,"dim":1.5,"arst":"TRUE","ared":" false ")")),
         true},
        {"texts with escapes and other scripts",
         project(lineObject(R"(,"tx":"caf\u00E9 \"n\u00B0 1\"\\ \ud83d\ude00","nm":"a\/b","ff":"\u0000x")")), true},
        {"an escaped key", project(lineObject(R"(,"\u0074hk":"3.5")")), true},
        {"a field given twice", project(lineObject().insert(lineObject().size() - 1, R"(,"thk":"2.5")")), false},
        {"an unknown key given twice in a shape", project(lineObject(R"(,"x":1,"x":1)")), false},
        {"a key given twice in the iron", project(holeObject(R"(,"pr":{"bt":"D","p":"4.0","bt":"F"})")), false},
        {"a key given twice in a layer", R"({"layers":[{"id":0,"id":1}],"shapes":[)" + lineObject() + "]}", false},
        {"a key given twice in the root", project(lineObject(), R"(,"backdrops":[],"backdrops":[])"), false},
        {"a key given twice deep in a backdrop", project(lineObject(), R"(,"backdrops":[{"a":{"b":[{"c":1,"c":2}]}}])"),
         false},
        {"unknown keys of any kind",
         project(lineObject(R"(,"future":{"a":[1,{"b":[null,true,-2.5e-3,18446744073709551615]}]},"x":null)")),
         true},
        {"a pitch with a decimal comma", project(holeObject(R"(,"pr":{"bt":"F","p":"3,85","more":[1]})")), true},
        {"optional keys left out", project(R"({"id":"4","type":"DOT","sp":[1,2],"ep":[1,2],"ct":[1,2],"w":"1",)"
                                           R"("h":"1","color":"Red","dash":"Dash","path":"","rt":"0","st":"",)"
                                           R"("inv":"0","bz1":[0,0],"bz2":[0,0],"thk":"1","la":"0","lb":"0",)"
                                           R"("iv":"0","ih":"0","sta":"0","swa":"0"})"),
         true},
        {"repeated and negative ids", project(lineObject() + "," + lineObject(R"(,"id":"-5")") + "," + lineObject()),
         true},
        {"an ellipse that becomes curves", project(lineObject(R"(,"type":"ELLIPSE","w":"20","h":"10","ct":[5,5])")),
         true},
        {"a zero-length line", project(lineObject(R"(,"ep":[0,0])")), true},
        {"the largest single", project(lineObject(R"(,"thk":"3.40282346638529E38","la":3.4028235e38)")), true},
        {"keys in another order, print pages and backdrops first",
         R"({"printareas":[{"offset":[1.5,2],"target":"0","scalepos":2}],"backdrops":[{"img":"x","pos":[1,2]}],)"
         R"("shapes":[)" + holeObject() + R"(],"layers":[{"id":2,"chk":"0","indp":"-1"}],"meta":{}})",
         true},
        {"no layers", R"({"shapes":[)" + lineObject(R"(,"layer":"3")") + "]}", true},
        {"lists of objects after the shapes",
         project(lineObject() + "," + holeObject(),
                 R"(,"backdrops":[{"a":1},{"b":[2]}],"printareas":[{"offset":[1,2]},{"offset":[3,4],"target":"0"}])"),
         true},
        {"what looks like the end of a shape inside a text",
         project(lineObject() + "," + lineObject(R"(,"tx":"},{\"id\":\"5\"},{","nm":"]}")")), true},
        {"an empty drawing", project(""), true},

        {"whitespace over lines", "\n" + project(lineObject()), false},
        {"UTF-16", std::string("\xFF\xFE") + "{\0}\0", false},
        {"not JSON", "{\"shapes\":[", false},
        {"cut short", project(lineObject()).substr(0, 300), false},
        {"something after the object", project(lineObject()) + "x", false},
        {"two objects", project(lineObject()) + project(lineObject()), false},
        {"no shapes", R"({"layers":[]})", false},
        {"shapes that are no list", R"({"shapes":{}})", false},
        {"shapes given twice", R"({"shapes":[],"shapes":[]})", false},
        {"a shape that is no object", project("[]"), false},
        {"a required key missing", project(R"({"id":"1","type":"LINE"})"), false},
        {"an id too large (checked after reading)", project(lineObject(R"(,"id":"2000000000")")), true},
        {"an id that is no whole number", project(lineObject(R"(,"id":1.5)")), false},
        {"an unknown kind", project(lineObject(R"(,"type":"SPLINE")")), false},
        {"a number beyond the single range", project(lineObject(R"(,"thk":"1e39")")), false},
        {"a number beyond any range", project(lineObject(R"(,"thk":1e400)")), false},
        {"a broken path", project(lineObject(R"(,"path":"M0,0 Lx")")), false},
        {"a point of three numbers", project(lineObject(R"(,"sp":[1,2,3])")), false},
        {"null for a value", project(lineObject(R"(,"w":null)")), false},
        {"a raw line break in a text", project(lineObject(",\"tx\":\"a\nb\"")), false},
        {"a broken escape", project(lineObject(R"(,"tx":"\x")")), false},
        {"a lone surrogate", project(lineObject(R"(,"tx":"\ud800")")), false},
        {"a pr without pitch", project(holeObject(R"(,"pr":{"bt":"D"})")), false},
        {"a bad layer (layers are checked after reading)", R"({"layers":[{"chk":"-1"}],"shapes":[]})", true},
        {"nesting beyond the quick reader's depth",
         project(lineObject(R"(,"deep":)" + std::string(100, '[') + std::string(100, ']'))), false},
    };

    TPrickingIronGroups irons;
    createDefaultPrickingIrons(irons, "en");
    const TProjectReadOptions options = readOptions(irons);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(quickAccepts(c.text), c.quick);
        // The careful reader is the one the quick one stands in for; a file it refuses is
        // refused with its message.
        const bool withGuids = c.text.find("\"guid\"") != std::string::npos && c.text.find("ELLIPSE") == std::string::npos;
        const auto careful = readProject(c.text, carefulOnly(options));
        EXPECT_EQ(described(readProject(c.text, options), withGuids), described(careful, withGuids));
        if (c.quick) {
            EXPECT_TRUE(careful || std::string(c.what).find("checked after reading") != std::string::npos);
        }
    }
}

// Big files are read a window at a time: every shape must arrive once, in order, whichever
// window it falls in, also where texts hold what looks like the end of a shape.
TEST(ProjectReader, ABigFileReadsTheSameWindowByWindow)
{
    std::string shapes;
    for (int i = 0; i < 3000; ++i) {
        if (i > 0)
            shapes += ",";
        const std::string id = std::to_string(i + 1);
        shapes += i % 7 == 3 ? holeObject(R"(,"id":")" + id + R"(","tx":"},{]}")") : lineObject(R"(,"id":")" + id + "\"");
    }
    const std::string text =
        project(shapes, R"(,"backdrops":[],"printareas":[{"offset":[1,2]},{"offset":[3,4]},{"offset":[5,6]}])");
    ASSERT_GT(text.size(), std::size_t{1} << 20);  // many windows
    EXPECT_TRUE(quickAccepts(text));

    // The first read is 64 KB: a text full of separators across its end makes the first window
    // end inside a string, which the reading must notice and mend.
    std::string straddling;
    for (int id = 1; straddling.size() < 63'500; ++id)
        straddling += (id > 1 ? "," : "") + lineObject(R"(,"id":")" + std::to_string(id) + "\"");
    straddling += "," + lineObject(R"(,"id":"99999","tx":")" + [] {
        std::string separators;
        for (int i = 0; i < 1000; ++i)
            separators += "},{";
        return separators;
    }() + "\"");
    for (int i = 0; i < 400; ++i)
        straddling += "," + holeObject(R"(,"id":")" + std::to_string(100'000 + i) + "\"");

    TPrickingIronGroups irons;
    createDefaultPrickingIrons(irons, "en");
    const TProjectReadOptions options = readOptions(irons);
    for (const std::string& file : {text, project(straddling)}) {
        EXPECT_TRUE(quickAccepts(file));
        const auto quick = readProject(file, options);
        ASSERT_TRUE(quick) << quick.error();
        EXPECT_EQ(described(quick), described(readProject(file, carefulOnly(options))));
    }
}

// Texts of megabytes, before the shapes (a layer's name) and in them, plain and full of what looks
// like the end of a shape, and the key "shapes" cut apart by the end of the first read: the quick
// reader goes on from where each read ended instead of looking at the whole text again (which
// made a text of a gigabyte take minutes; bench/project_file_bench.cpp times it), and still
// takes them all and gives what the careful reader gives.
TEST(ProjectReader, LongTextsAndKeysAcrossReadsReadTheSame)
{
    const std::string plain(std::size_t{3} << 20, 'x');
    std::string separators;
    while (separators.size() < (std::size_t{3} << 20))
        separators += "},{]";
    const auto withLayerNamed = [](const std::string& name) {
        return R"({"layers":[{"id":0,"nam":")" + name + R"("}],"shapes":[)" + lineObject() + "," + holeObject() + "]}";
    };
    // The first read is 64 KiB: a name of this length puts the quote that opens "shapes" three
    // bytes before its end.
    const std::size_t cutName = (std::size_t{64} << 10) - 3 - std::string(R"({"layers":[{"id":0,"nam":")").size() -
                                std::string(R"("}],)").size();
    struct LongCase {
        const char* what;
        std::string text;
    };
    const LongCase cases[] = {
        {"a long layer name before the shapes", withLayerNamed(plain)},
        {"a long text in a shape", project(lineObject(R"(,"nm":")" + plain + "\"") + "," + holeObject())},
        {"a long text of what looks like separators",
         project(lineObject() + "," + lineObject(R"(,"id":"7","nm":")" + separators + "\"") + "," + holeObject())},
        {"the key of the shapes cut by the end of the first read", withLayerNamed(std::string(cutName, 'n'))},
    };
    TPrickingIronGroups irons;
    createDefaultPrickingIrons(irons, "en");
    const TProjectReadOptions options = readOptions(irons);
    for (const LongCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(quickAccepts(c.text));
        const auto quick = readProject(c.text, options);
        ASSERT_TRUE(quick) << quick.error();
        EXPECT_EQ(described(quick), described(readProject(c.text, carefulOnly(options))));
    }
}

TEST(ProjectReader, TheStoredProjectsReadTheSameBothWays)
{
    TPrickingIronGroups irons;
    createDefaultPrickingIrons(irons, "en");
    const TProjectReadOptions options = readOptions(irons);
    for (const char* name : {"small.hwc", "older_form.hwc"}) {
        SCOPED_TRACE(name);
        const auto bytes = readWholeFile(test::projectData(name));
        ASSERT_TRUE(bytes);
        EXPECT_EQ(described(readProject(*bytes, options)), described(readProject(*bytes, carefulOnly(options))));
    }
}

}  // namespace
}  // namespace hw
