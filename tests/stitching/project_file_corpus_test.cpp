// Damaged and hostile project files: each one is refused with a message, and the document that
// was open stays exactly as it was.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "common/json_values.h"
#include "stitching/project_file.h"
#include "tests/stitching/project_fixture.h"

namespace hw {
namespace {

using test::fileContent;
using test::holeShape;
using test::projectData;
using test::projectRoot;
using test::projectStyle;

// Each refusal below must contain this text. The checks use find, so a longer message with more
// detail still matches.
constexpr const char* kNotProjectFile = "Not a Hidewright file or the file is corrupted.";

// One hostile file: a label for the trace, the raw bytes handed to the loader, and a fragment that
// the error must contain.
struct BadFile {
    std::string name;
    std::string bytes;
    std::string message;  // a part of the message shown
};

// Holds a loaded document that every refused file must leave alone. It keeps the saved bytes and
// the TShapeList pointer, so a refusal that replaced, edited or reset anything shows up.
struct Corpus : test::ProjectFixture {
    std::string openDocument;
    TShapeList* openList = nullptr;

    // small.hwc is marked as changed after loading, so a refusal that cleared the mark would fail
    // the check in expectRefused. The reference bytes are taken after the mark is set.
    Corpus()
    {
        EXPECT_TRUE(loadFile(projectData("small.hwc")));
        doc.PathList->FIsChanged = true;
        openDocument = savedBytes();
        openList = doc.PathList.get();
    }

    // A refusal must fail with the expected fragment and must not reset the editor. The same
    // TShapeList object must stay, with its changed mark, identical saved bytes, and the last id
    // at 8, the value small.hwc leaves.
    void expectRefused(const BadFile& f)
    {
        SCOPED_TRACE(f.name);
        const int resetsBefore = resets;
        const auto result = loadBytes(f.bytes);
        // ASSERT stops the check here if the load wrongly succeeds, so error() is read only on a
        // failed result.
        ASSERT_FALSE(result);
        EXPECT_NE(result.error().find(f.message), std::string::npos) << result.error();
        EXPECT_EQ(resets, resetsBefore) << "the editor was told to drop the open document";
        EXPECT_EQ(doc.PathList.get(), openList);
        EXPECT_TRUE(doc.PathList->FIsChanged);
        EXPECT_EQ(savedBytes(), openDocument);
        EXPECT_EQ(doc.FLastID, 8);
    }
};

// A line from 0,0 to 10,0 in the form toJson writes. Tests change one key of it at a time, so a
// refusal can only come from that key.
Json validShape()
{
    return toJson(*test::line({0, 0}, {10, 0}, projectStyle(1)));
}

// Wraps one shape object into a complete project file through the fixture's projectRoot.
std::string rootWith(const Json& shape)
{
    return toJsonFileBytes(projectRoot({shape}));
}

// Inputs that are not JSON, not a single object, or an object without a usable shapes array all
// give the generic message. Nesting of 100000 arrays, and 600 levels inside a backdrop value, is
// refused as well. A NaN literal is not JSON, and 1e400 is beyond the range of a double.
TEST_F(Corpus, NotJsonOrNotAProject)
{
    // A fixed seed makes the 4096 random bytes the same on every run.
    std::mt19937 random(20240611);
    std::string binary(4096, '\0');
    for (char& c : binary)
        c = static_cast<char>(random());
    const BadFile files[] = {
        {"empty file", "", kNotProjectFile},
        {"byte-order mark only", "\xEF\xBB\xBF", kNotProjectFile},
        {"blanks", " \r\n\t ", kNotProjectFile},
        {"binary", binary, kNotProjectFile},
        {"text", "Hello, world", kNotProjectFile},
        {"array", "[1,2,3]", kNotProjectFile},
        {"number", "42", kNotProjectFile},
        {"string", "\"shapes\"", kNotProjectFile},
        {"null", "null", kNotProjectFile},
        {"empty object", "{}", kNotProjectFile},
        {"iron library", R"({"meta":{"file_type":"Hidewright_PrickingIronGroups"},"pricking_iron_groups":[]})",
         kNotProjectFile},
        {"shapes not an array", R"({"shapes":{}})", kNotProjectFile},
        {"layers not an array", R"({"layers":5,"shapes":[]})", kNotProjectFile},
        {"two objects", R"({"shapes":[]}{"shapes":[]})", kNotProjectFile},
        {"UTF-16 without a mark", std::string("{\0\"\0", 4), kNotProjectFile},
        {"deep arrays", std::string(100000, '['), kNotProjectFile},
        {"deep objects in a backdrop",
         R"({"shapes":[],"backdrops":[)" + std::string(600, '[') + std::string(600, ']') + "]}", kNotProjectFile},
        {"NaN literal", R"({"shapes":[],"printareas":[{"offset":[NaN,0]}]})", kNotProjectFile},
        {"huge number literal", R"({"shapes":[],"printareas":[{"offset":[1e400,0]}]})", kNotProjectFile},
    };
    for (const BadFile& f : files)
        expectRefused(f);
}

// Cuts small.hwc at every 13th length from 0 up to the end of its JSON, plus once just before the
// closing brace. Every prefix must be refused.
TEST_F(Corpus, TruncatedAnywhere)
{
    const std::string whole = fileContent(projectData("small.hwc"));
    // The file ends with CR LF after the JSON, as the byte-for-byte save test checks. A cut inside
    // those two bytes would leave complete JSON.
    const size_t jsonEnd = whole.size() - 2;  // before CR LF
    for (size_t length = 0; length < jsonEnd; length += 13)
        expectRefused({"first " + std::to_string(length) + " bytes", whole.substr(0, length), kNotProjectFile});
    expectRefused({"all but the last brace", whole.substr(0, jsonEnd - 1), kNotProjectFile});
}

// Each bad value goes into an otherwise valid single shape, and the message must name shape 1, its
// id and the key exactly.
TEST_F(Corpus, WrongValuesNameTheShapeAndTheKey)
{
    std::vector<BadFile> files;
    const auto bad = [&](const char* key, const Json& value) {
        Json jo = validShape();
        jo[key] = value;
        // The message names the shape by its id where the id itself can be read.
        const std::optional<int> id = std::string_view(key) == "id" ? readInt(value) : 1;
        files.push_back({std::string(key) + " = " + toJsonText(value), rootWith(jo),
                         "Shape 1 (id " + (id ? std::to_string(*id) : "?") +
                             ") holds a value that cannot be read at the key \"" + key + "\"."});
    };
    // Every key with values of the wrong kind.
    for (const char* key : {"id", "sp", "ep", "ct", "w", "h", "color", "dash", "opc", "rt", "inv", "bz1", "bz2",
                            "thk", "la", "lb", "iv", "ih", "sta", "swa", "fs", "txst", "txrd", "guid", "gid", "dim",
                            "arst", "ared", "StcIn", "StcOut", "PrevStId", "NextStId", "manid", "msecid", "mdrctr",
                            "nummndl", "mdrrtt", "layer", "plidx", "ctlg", "ctlgrt", "sbzos", "thcl"}) {
        // Four values that no key in this list accepts: an object, null, the text NaN and a nested
        // array.
        bad(key, Json::object());
        bad(key, nullptr);
        bad(key, "NaN");
        bad(key, Json::array({Json::array()}));
    }
    // These keys take text, so a number, an object or null is wrong for them.
    for (const char* key : {"type", "path", "st", "tx", "ff", "nm"}) {
        bad(key, 12);
        bad(key, Json::object());
        bad(key, nullptr);
    }
    // Numbers out of range and texts that are not numbers.
    bad("w", "1e39");
    bad("w", "-Infinity");
    bad("thk", "inf");
    // 1e300 fits a double but not a float.
    bad("sp", Json::array({1e300, 0}));
    bad("sp", Json::array({"nan", 0}));
    bad("id", "99999999999");
    bad("id", "2000000000");
    bad("gid", 1e10);
    bad("manid", "1500000000");
    // A coordinate that overflows inside the path text must be refused just as a numeric key is.
    bad("path", "M0,0 L1e999,0");
    // pr must be an object with a readable pitch: a bare letter is refused, and so is a pitch of
    // NaN.
    bad("pr", "D");
    bad("pr", Json{{"bt", "D"}, {"p", "NaN"}});
    for (const BadFile& f : files)
        expectRefused(f);

    // The index in the message counts shapes from 1 in file order, and the id is read from the
    // text "77".
    Json second = validShape();
    second.erase("sp");
    second["id"] = "77";
    expectRefused({"missing key in the second shape", toJsonFileBytes(projectRoot({validShape(), second})),
                   "Shape 2 (id 77) lacks the key \"sp\"."});
    Json unreadableId = validShape();
    unreadableId.erase("type");
    // "x" is no readable id, so the shape is named with ? while the missing type is the fault
    // reported.
    unreadableId["id"] = "x";
    expectRefused({"shape without a readable id", rootWith(unreadableId), "Shape 1 (id ?) lacks the key \"type\"."});
    // A string stands in place of a shape object. Only the index is checked, since neither a key
    // nor an id can be read from it.
    expectRefused({"shape that is no object", toJsonFileBytes(projectRoot({validShape(), Json("LINE")})), "Shape 2"});
}

// Layer entries and print pages are numbered from 1 within their arrays, like shapes. The fragment
// checked is either the entry's label or the quoted key.
TEST_F(Corpus, WrongLayersAndPrintPages)
{
    const auto withLayers = [](const Json& layers) { return toJsonFileBytes(projectRoot({}, layers)); };
    const auto withPages = [](const Json& pages) {
        Json root = projectRoot({});
        root["printareas"] = pages;
        return toJsonFileBytes(root);
    };
    // A layer id of 0 is accepted but -3 is not. A scalepos of 1.5 is refused, so it must be a
    // whole number.
    const BadFile files[] = {
        {"layer without id", withLayers(Json::array({Json{{"nam", "A"}}})), "Layer entry 1 lacks the key \"id\"."},
        {"layer id text", withLayers(Json::array({Json{{"id", "top"}}})), "Layer entry 1 holds a value"},
        {"negative layer id", withLayers(Json::array({Json{{"id", 0}}, Json{{"id", -3}}})), "Layer entry 2"},
        {"layer visibility", withLayers(Json::array({Json{{"id", 0}, {"chk", "maybe"}}})), "\"chk\""},
        {"layer name", withLayers(Json::array({Json{{"id", 0}, {"nam", 5}}})), "\"nam\""},
        {"layer independence", withLayers(Json::array({Json{{"id", 0}, {"indp", Json::array()}}})), "\"indp\""},
        {"layer no object", withLayers(Json::array({"Layer 1"})), "Layer entry 1"},
        {"page no object", withPages(Json::array({5})), "Print page 1"},
        {"page offset", withPages(Json::array({Json{{"offset", "0,0"}}})), "Print page 1 holds a value"},
        {"page target", withPages(Json::array({Json::object(), Json{{"target", "perhaps"}}})), "Print page 2"},
        {"page scale", withPages(Json::array({Json{{"scalepos", 1.5}}})), "\"scalepos\""},
    };
    for (const BadFile& f : files)
        expectRefused(f);
}

// Values that are legal but extreme must load without tripping anything up.
TEST_F(Corpus, ExtremeButValidValuesLoad)
{
    struct Case {
        const char* name;
        std::function<void(Json&)> change;
        const char* firstType;  // of the first shape after loading
    };
    // 3e38 lies just under the float limit, and 1.4E-45 is the smallest positive float. The huge
    // ellipse is expected to stay an ellipse even though its radii differ. Ids of 1000000000 load,
    // and so does a hole with its own id 4 given as both of its neighbours.
    const Case cases[] = {
        {"far away line", [](Json& jo) { jo["sp"] = Json::array({3e38, -3e38}); }, "LINE"},
        {"huge ellipse stays as it is",
         [](Json& jo) {
             jo["type"] = "ELLIPSE";
             jo["w"] = "3.0E38";
             jo["h"] = "1";
         },
         "ELLIPSE"},
        {"largest ids",
         [](Json& jo) {
             jo["id"] = "1000000000";
             jo["gid"] = "1000000000";
         },
         "LINE"},
        {"hole linked to itself", [](Json& jo) { jo = toJson(*holeShape(4, {1, 1}, 4, 4)); }, "S_HOLE"},
        {"tiny numbers", [](Json& jo) { jo["ep"] = Json::array({1e-38, "1.4E-45"}); }, "LINE"},
    };
    for (const Case& c : cases) {
        Json jo = validShape();
        c.change(jo);
        // A plain second line follows the changed shape in every file.
        const Json other = toJson(*test::line({0, 5}, {10, 5}, projectStyle(1)));
        const auto loaded = loadBytes(toJsonFileBytes(projectRoot({jo, other})));
        ASSERT_TRUE(loaded) << c.name << ": " << loaded.error();
        ASSERT_GT(doc.PathList->Count(), 0) << c.name;
        EXPECT_EQ(shapeKindText((*doc.PathList)[0]->FShapeType), c.firstType) << c.name;
        // Saving after the load must produce bytes too, so an extreme value that broke the writer
        // would show here.
        EXPECT_FALSE(savedBytes().empty()) << c.name;
    }
}

}  // namespace
}  // namespace hw
