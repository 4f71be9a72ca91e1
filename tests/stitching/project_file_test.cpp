/*
 * Tests the project file reader and writer through ProjectFixture's document, iron library and
 * temporary folder. buildSmallProject builds in code the document that small.hwc holds. Saving it
 * must reproduce that file byte for byte, and loading it or older_form.hwc must save back to the
 * same bytes. Other tests write shape objects with toJson, alter keys and load them to check what
 * loading changes: ids, lines, ellipses, irons, hole links, layers, print pages and duplicates. A
 * repeated key, a failed allocation or a failed save must each leave the open document, and the
 * folder, as they were.
 */
#include "stitching/project_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "common/guid.h"
#include "common/number_format.h"
#include "model/ellipse_beziers.h"
#include "model/geometry.h"
#include "tests/stitching/project_fixture.h"
#include "tests/support/comma_locale.h"
#include "tests/support/memory_limit.h"

namespace hw {
namespace {

using test::fileContent;
using test::holeShape;
using test::ProjectFixture;
using test::projectData;
using test::projectRoot;
using test::projectStyle;
using test::putFile;

// Parses a brace-wrapped GUID text and dereferences the result without a check, so every text
// passed here must parse.
TGUID guid(const char* text)
{
    return *TGUID::parse(text);
}

// The document of tests/data/projects/small.hwc, made the way the editor makes it.
void buildSmallProject(TDocumentController& doc, const TPrickingIronGroups& irons)
{
    TShapeList& list = *doc.PathList;
    list.setLayerName(0, "Layer 1");
    // Layer 2 is added with false as its third argument and then made independent. The load test
    // reads it back as hidden and independent.
    list.addLayer(2, "型紙", false);
    list.setIndependentLayer(2, true);

    auto line = test::line({10, 10}, {40, 10}, projectStyle(1));
    line->FCenter = {25, 10};
    line->FColor = 0xFF00FFFF;
    line->FThickness = 1.8f;
    line->FPaletteIndex = 3;
    line->FGUID = guid("{00000000-0000-4000-8000-000000000001}");
    list.add(std::move(line), 0);

    auto hole = test::newShape(projectStyle(2));
    hole->FShapeType = TShapeKind::Hole;
    hole->FStartPt = hole->FEndPt = hole->FCenter = {50, 20};
    hole->FWidth = 1;
    hole->FHeight = 2.5f;
    hole->FColor = 0x80FF0000;
    hole->FData.SetData("M49.5,20 L50,18.75 L50.5,20 L50,21.25 Z");
    hole->FRotation = 90;
    hole->FStitchType = "D";
    // The hole is bound through resolveHoleIron with the ProjectFile source. The load test expects
    // the result to be the library's own D 4.0 iron, not a copy.
    hole->FPrickingIron = resolveHoleIron(irons, "D", 4.0f, THoleIronSource::ProjectFile);
    hole->FStitchIn = {50, 19.5f};
    hole->FStitchOut = {50, 20.5f};
    hole->FThreadColor = 0xFF0000FF;
    hole->FPaletteIndex = 36;
    hole->FGUID = guid("{00000000-0000-4000-8000-000000000002}");
    list.add(std::move(hole), 2);

    auto circle = test::newShape(projectStyle(3));
    circle->FShapeType = TShapeKind::Ellipse;
    circle->FStartPt = circle->FCenter = {25, 25};
    circle->FEndPt = {35, 35};
    circle->FWidth = circle->FHeight = 20;
    circle->FColor = 0xFFFF00FF;
    circle->FDash = TStrokeDash::Dash;
    circle->FThickness = 0.25f;
    circle->FData.SetData("M25,25 M15,25 L25,15 L35,25 L25,35 Z");
    circle->FGroupID = 4;
    circle->FMandalaID = 7;
    circle->FMandalaSectionID = 1;
    circle->FMandalaCenter = {25, 25};
    circle->FNumMandalaSections = 6;
    circle->FMandalaRotation = 30;
    circle->FPaletteIndex = 5;
    circle->FCatalogGUID = guid("{12345678-9ABC-4DEF-8123-456789ABCDEF}");
    circle->FCatalogRotation = 90;
    circle->FGUID = guid("{00000000-0000-4000-8000-000000000003}");
    list.add(std::move(circle), 0);

    auto curve = test::newShape(projectStyle(8));
    curve->FShapeType = TShapeKind::Bezier;
    curve->FStartPt = {0, 0};
    curve->FEndPt = {30, 10};
    curve->FCenter = {15, 5};
    curve->FBezierCp1 = {10, 0};
    curve->FBezierCp2 = {20, 10};
    curve->FData.SetData("M0,0 C10,0 20,10 30,10");
    curve->FColor = 0xFF808080;
    curve->FDash = TStrokeDash::DashDot;
    curve->FOpacity = 0.75f;
    curve->FThickness = 1;
    // The name holds a non-ASCII letter, yet the save test requires every byte after the
    // byte-order mark to be below 128, so it must be written escaped.
    curve->FName = "Strap ü";
    curve->FGroupID = 4;
    curve->FPaletteIndex = 12;
    curve->FShowBezierOffsetSupport = true;
    curve->FGUID = guid("{00000000-0000-4000-8000-000000000008}");
    list.add(std::move(curve), 0);

    // In mm; the file holds 4 preview pixels a millimetre: [840, 0].
    list.FPrintOffset = {{0, 0}, {210 / kPrintOffsetPixelsPerMm, 0}};
    // Two pages: the first is a print target and the second is not, with scale positions 0 and 2.
    list.FPrintTarget = {true, false};
    list.FPrintScalePos = {0, 2};
}

using ProjectFile = ProjectFixture;

// Besides the exact bytes, saving must clear the changed mark and stamp a save time. The file is a
// UTF-8 byte-order mark, then the meta object first, plain ASCII after the mark, and one newline,
// in the CR LF that ends the file.
TEST_F(ProjectFile, SavesTheSmallProjectByteForByte)
{
    buildSmallProject(doc, irons);
    // Set here so the test can see the save clear it.
    doc.PathList->FIsChanged = true;
    const auto file = folder / "small.hwc";
    ASSERT_TRUE(saveProject(*doc.PathList, {}, file));

    const std::string bytes = fileContent(file);
    EXPECT_EQ(bytes, fileContent(projectData("small.hwc")));
    EXPECT_TRUE(bytes.starts_with("\xEF\xBB\xBF{\"meta\":"));
    EXPECT_TRUE(bytes.ends_with("}\r\n"));
    EXPECT_TRUE(std::all_of(bytes.begin() + 3, bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 128; }));
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 1);
    EXPECT_FALSE(doc.PathList->FIsChanged);
    EXPECT_NE(doc.PathList->FLastSavedTime, TDateTime{});
    EXPECT_EQ(savedStatusText(file), "Saved small.hwc");
}

TEST_F(ProjectFile, SavingIgnoresTheUsersDecimalSeparator)
{
    buildSmallProject(doc, irons);
    // The comma locale starts only after the document is built, so just the save runs under it.
    test::CommaDecimalLocale comma;
    EXPECT_EQ(savedBytes(), fileContent(projectData("small.hwc")));
}

// Both forms must become the same document: each saves back to small.hwc's bytes, and the layers,
// ids, names and the hole's iron match buildSmallProject. Each load adds one reset and one loaded
// call, hence the counts of 2 after the loop.
TEST_F(ProjectFile, TheCurrentAndTheOlderFormLoadToTheSameDocument)
{
    for (const char* name : {"small.hwc", "older_form.hwc"}) {
        SCOPED_TRACE(name);
        const auto loaded = loadFile(projectData(name));
        ASSERT_TRUE(loaded) << loaded.error();
        EXPECT_EQ(savedBytes(), fileContent(projectData("small.hwc")));

        const TShapeList& list = *doc.PathList;
        EXPECT_EQ(list.FLayers, (std::vector<int>{0, 2}));
        EXPECT_EQ(list.LayerName(2), "型紙");
        EXPECT_FALSE(list.layerVisible(2));
        EXPECT_TRUE(list.IsIndependentLayer(2));
        // Exact equality: 1.8 written as text must read back to the very same float.
        EXPECT_EQ(shapeWithId(1)->FThickness, 1.8f);
        EXPECT_EQ(shapeWithId(8)->FName, "Strap ü");
        // The hole uses the library's iron itself, so editing the iron changes the hole.
        EXPECT_EQ(shapeWithId(2)->FPrickingIron, findPrickingIronGroup(irons, "D", false, 4.0f)->FPrickingIron);
        // 8 is the largest id in the file, the curve's, and layer 0 is the first in the table.
        EXPECT_EQ(doc.FLastID, 8);
        EXPECT_EQ(doc.FActiveLayer, 0);
        EXPECT_FALSE(list.FIsChanged);
    }
    EXPECT_EQ(resets, 2);
    EXPECT_EQ(loadedCalls, 2);
}

TEST_F(ProjectFile, SaveLoadSaveGivesIdenticalBytes)
{
    // Awkward values: singles without a short decimal form, flattened curves, text outside
    // ASCII, an unknown tracing-image object.
    TShapeList& list = *doc.PathList;
    list.addLayer(5, "Ebene \"B\" \\ 層", true);
    auto arc = test::newShape(projectStyle(11, 5));
    arc->drawArcPath({1.0f / 3, 2.0f / 7}, {12.7f, 12.7f}, {13.0333f, 0.2857f}, {1.0f / 3, 13}, 123.4f);
    arc->FThickness = 0.1f;
    list.add(std::move(arc), 5);
    auto curve = test::newShape(projectStyle(12));
    curve->drawBezierPath({0.1f, 0.2f}, {30.3f, -20.7f}, {10.01f, 40.9f}, {40.3f, 20.1f});
    list.add(std::move(curve), 0);
    auto text = test::newShape(projectStyle(13));
    text->FShapeType = TShapeKind::Text;
    text->FText = "Ledertasche 🧵\ttab";
    text->FData.SetData("M0,0 L1e-7,3 L5,2.5E-5 Z");
    list.add(std::move(text), 0);
    // At 4 decimals already: loading rounds lines there.
    list.add(test::line({0.1235f, 99.9999f}, {-0.0001f, 7}, projectStyle(14)), 0);
    auto hole = holeShape(15, {3.14159f, 2.71828f});
    // X has no iron in the library, so the hole gets an iron of its own with pitch 3.3, which must
    // also survive the round trip.
    hole->FPrickingIron = resolveHoleIron(irons, "X", 3.3f, THoleIronSource::ProjectFile);
    hole->FPaletteIndex = 36;
    list.add(std::move(hole), 0);
    // The backdrop carries keys the loader does not know and a nested list of mixed kinds. Loading
    // must keep it as JSON, so the second save can write it out again.
    backdrops = {Json::parse(R"({"fullpath":"C:\\Bilder\\Muster.png","x":1.5,"scale":0.1,"zipbmp":"iVBORw0K",)"
                             R"("future":{"list":[1,2.5,"drei",null,true]}})")};

    const auto first = folder / "first.hwc";
    ASSERT_TRUE(saveProject(list, backdrops, first));
    // Cleared so that only the reload can refill it.
    backdrops.clear();
    ASSERT_TRUE(loadFile(first));
    ASSERT_EQ(backdrops.size(), 1u);
    EXPECT_EQ(backdrops[0]["future"]["list"][2], "drei");
    const auto second = folder / "second.hwc";
    ASSERT_TRUE(saveProject(*doc.PathList, backdrops, second));
    // The second save is compared with the first, not with a stored file. Rounding on load must
    // settle after one trip, so that saving again changes nothing.
    EXPECT_EQ(fileContent(second), fileContent(first));
}

// Shape objects for the load tables: what toJson writes for the shape, with changes.
Json objectOf(std::unique_ptr<THW_Path> s)
{
    return toJson(*s);
}

TEST_F(ProjectFile, UnknownKeysAnywhereAreIgnored)
{
    // Shape objects are read while the file is parsed, without building them; what they yield
    // must still be what the parsed object says: unknown keys of any shape are skipped.
    const std::string text =
        R"({"future":{"a":[1,{"b":[]}]},"layers":[{"id":0,"nam":"L","extra":{"x":[1,2]}}],)"
        R"("shapes":[{"fidx":"0","id":"3","type":"LINE","sp":[0,0],"ep":[10,0],"ct":[5,0],"w":"0","h":"0",)"
        R"("color":"Red","dash":"Solid","path":"M0,0 L10,0","rt":"0","st":"","inv":"0","bz1":[0,0],)"
        R"("bz2":[0,0],"thk":"2.5","la":"0","lb":"0","iv":"0","ih":"-1","sta":"0","swa":"0",)"
        R"("nested":{"deep":[[{"id":"99"}]]},"list":[{"type":"ARC"}]}],)"
        R"("printareas":[{"offset":[0,0],"target":true,"scalepos":0,"note":[null]}]})";
    const auto loaded = loadBytes(text);
    ASSERT_TRUE(loaded) << loaded.error();
    ASSERT_EQ(doc.PathList->Count(), 1);
    const THW_Path& s = *(*doc.PathList)[0];
    EXPECT_EQ(s.FID, 3);
    EXPECT_EQ(s.FThickness, 2.5f);
    EXPECT_EQ(s.FShapeType, TShapeKind::Line);
    EXPECT_EQ(doc.PathList->LayerName(0), "L");

    // projectStyle(-1) first gives the shape another id, so the 3 must come from the object. A
    // null third argument is passed and the load must still succeed.
    auto fromObject = test::newShape(projectStyle(-1));
    ASSERT_TRUE(loadJson(*fromObject, Json::parse(text)["shapes"][0], nullptr));
    EXPECT_EQ(fromObject->FID, 3);
    EXPECT_EQ(fromObject->FThickness, 2.5f);
}

// A key given twice in one object would leave one of its values unread, silently: two "shapes"
// lists loaded none of the second's shapes and exited as if all was well. Such a file is
// refused by both readers with a message that names the key, wherever the object is.
TEST_F(ProjectFile, AKeyGivenTwiceInAnObjectRefusesTheFile)
{
    const std::string line = toJsonText(objectOf(test::line({0, 0}, {10, 0}, projectStyle(1))));
    // Cuts the closing brace off the line's object and appends more keys, so an added key can
    // repeat one the shape already has, such as thk.
    const auto shapeWith = [&](const std::string& more) { return line.substr(0, line.size() - 1) + more + "}"; };
    Json holeObject = objectOf(holeShape(2, {4, 0}));
    // A thousand copies of this hole, each with an iron object, come before the faulty shape in
    // the last case, so the repeat is met deep inside the array.
    holeObject["pr"] = Json{{"bt", "D"}, {"p", "4.0"}};
    const std::string hole = toJsonText(holeObject);
    struct Case {
        const char* name;
        std::string text;
        const char* key;
    };
    const Case cases[] = {
        {"two lists of shapes, the first empty", R"({"shapes":[],"shapes":[)" + line + "]}", "shapes"},
        {"two lists of layers", R"({"layers":[],"shapes":[)" + line + R"(],"layers":[{"id":0}]})", "layers"},
        {"a shape's field", R"({"shapes":[)" + shapeWith(R"(,"thk":"2.5")") + "]}", "thk"},
        {"a key a shape does not have", R"({"shapes":[)" + shapeWith(R"(,"x":1,"x":2)") + "]}", "x"},
        {"the iron's pitch", R"({"shapes":[)" + shapeWith(R"(,"pr":{"bt":"D","p":"4.0","p":"3.0"})") + "]}", "p"},
        {"a layer's name", R"({"layers":[{"id":0,"nam":"a","nam":"b"}],"shapes":[)" + line + "]}", "nam"},
        {"deep in an unknown value", R"({"shapes":[)" + line + R"(],"future":[{"a":{"b":1,"b":1}}]})", "b"},
        {"a print page", R"({"shapes":[],"printareas":[{"target":true,"target":false}]})", "target"},
        {"the root's meta", R"({"meta":{},"meta":{},"shapes":[]})", "meta"},
        {"a shape after a thousand others", R"({"shapes":[)" + [&] {
             std::string many;
             for (int i = 0; i < 1000; ++i)
                 many += hole + ",";
             return many;
         }() + shapeWith(R"(,"id":"5")") + "]}",
         "id"},
    };
    // A full document is built first, and every refusal must leave its saved bytes unchanged.
    buildSmallProject(doc, irons);
    const std::string before = savedBytes();
    for (const Case& c : cases) {
        // The quick and the careful reader must both refuse, with the same two-line message naming
        // the key.
        for (const bool quick : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (quick ? ", quick reader" : ", careful reader"));
            putFile(folder / "twice.hwc", c.text);
            TProjectLoadOptions o = options();
            o.quickReader = quick;
            const auto loaded = loadDocument(doc, folder / "twice.hwc", o);
            ASSERT_FALSE(loaded);
            EXPECT_EQ(loaded.error(), std::string("Not a Hidewright file or the file is corrupted.\nThe key \"") +
                                          c.key + "\" appears more than once in one object.");
            EXPECT_EQ(savedBytes(), before);
        }
    }
}

// An id that repeats an earlier one, or is negative, gets a new id above the largest id and group
// id in the whole file, handed out in file order. Example: for -1, 4, -7 the largest is 4, so -1
// becomes 5, -7 becomes 6, and FLastID ends at 6. With group id 9 on the first shape, the second
// of two 2s becomes 10. The first holder of an id keeps it.
TEST_F(ProjectFile, RepeatedAndNegativeIdsAreRenumberedAboveEveryId)
{
    struct Case {
        const char* name;
        std::vector<int> ids;
        int groupId;  // of the first shape
        std::vector<int> expected;
        int lastId;
    };
    const Case cases[] = {
        {"unique ids stay", {3, 1, 2}, 0, {3, 1, 2}, 3},
        {"the later of two equal ids moves", {5, 5, 3}, 0, {5, 6, 3}, 6},
        {"negative ids move in file order", {-1, 4, -7}, 0, {5, 4, 6}, 6},
        {"above group ids too", {2, 2}, 9, {2, 10}, 10},
        {"three equal ids", {1, 1, 1}, 0, {1, 2, 3}, 3},
    };
    for (const Case& c : cases) {
        std::vector<Json> shapes;
        for (size_t i = 0; i < c.ids.size(); ++i) {
            auto s = test::line({0, float(10 * i)}, {5, float(10 * i)}, projectStyle(c.ids[i]));
            // Only the first shape gets the group id, which raises the floor for new ids in that
            // row.
            if (i == 0)
                s->FGroupID = c.groupId;
            shapes.push_back(objectOf(std::move(s)));
        }
        ASSERT_TRUE(loadRoot(projectRoot(shapes))) << c.name;
        EXPECT_EQ(ids(), c.expected) << c.name;
        EXPECT_EQ(doc.FLastID, c.lastId) << c.name;
    }
}

// Line ends are rounded to 4 decimals, half away from zero, and a line whose two ends agree at 2
// decimals is dropped. Example: 1,1 to 1.004,0.996 is 1.00,1.00 at both ends, so it goes, while
// 1.006 becomes 1.01 and the line stays. -0.12345 becomes -0.1235, and 10.99995 becomes 11.
TEST_F(ProjectFile, LinesAreDroppedWhenTooShortAndRoundedOtherwise)
{
    struct Case {
        const char* name;
        TPointF a, b;
        bool kept;
        TPointF ra, rb;
    };
    const Case cases[] = {
        {"same point", {5, 5}, {5, 5}, false, {}, {}},
        {"ends equal at 2 decimals", {1, 1}, {1.004f, 0.996f}, false, {}, {}},
        {"ends apart at 2 decimals", {1, 1}, {1.006f, 1}, true, {1, 1}, {1.006f, 1}},
        {"rounded to 4 decimals", {1.23456f, -2.00004f}, {10.99995f, 3}, true, {1.2346f, -2.0f}, {11.0f, 3}},
        {"half away from zero", {-0.12345f, 0.5f}, {4, 4}, true, {-0.1235f, 0.5f}, {4, 4}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(loadRoot(projectRoot({objectOf(test::line(c.a, c.b, projectStyle(1)))}))) << c.name;
        ASSERT_EQ(doc.PathList->Count(), c.kept ? 1 : 0) << c.name;
        if (!c.kept)
            continue;
        const THW_Path& s = *(*doc.PathList)[0];
        EXPECT_FLOAT_EQ(s.FStartPt.x, c.ra.x) << c.name;
        EXPECT_FLOAT_EQ(s.FStartPt.y, c.ra.y) << c.name;
        EXPECT_FLOAT_EQ(s.FEndPt.x, c.rb.x) << c.name;
        EXPECT_FLOAT_EQ(s.FEndPt.y, c.rb.y) << c.name;
        // The stored path must be rebuilt from the rounded ends. Both sides go through
        // TPathData::Parse, so only the points are compared, not the text.
        EXPECT_EQ(s.FData.Data(), TPathData::Parse("M" + formatGeneral15(s.FStartPt.x) + "," +
                                                   formatGeneral15(s.FStartPt.y) + " L" +
                                                   formatGeneral15(s.FEndPt.x) + "," + formatGeneral15(s.FEndPt.y))
                                      ->Data())
            << c.name << ": the path follows the rounded ends";
    }
}

TEST_F(ProjectFile, LineEquationIsRebuiltFromTheFile)
{
    // The file's la and iv are overwritten with 0, yet the loader must work out the line afresh. A
    // shift of 0.004 in x over 40 in y counts as vertical, with the slope set to
    // kVerticalLineSlope.
    Json jo = objectOf(test::line({10, 10}, {10.004f, 50}, projectStyle(1)));
    jo["la"] = "0";
    jo["iv"] = "0";
    ASSERT_TRUE(loadRoot(projectRoot({jo})));
    const THW_Path& s = *(*doc.PathList)[0];
    EXPECT_TRUE(s.FIsVerticalLine);
    EXPECT_EQ(s.FLine_param_a, kVerticalLineSlope);
}

// drawEllipsePath is given 30 by 10, and the expected quarters use half of each, 15 and 5. The
// four Bezier quarters take the ellipse's place in the list, with its layer, group, colour and
// palette index. They get ids 6 to 9, above the file's largest id 5. The 10 by 10.009 shape
// differs by less than 0.01 and stays a single ellipse.
TEST_F(ProjectFile, NonCircularEllipsesBecomeFourCurvesOnTheirLayer)
{
    auto ellipse = test::newShape(projectStyle(4, 3));
    ellipse->drawEllipsePath({50, 40}, 30, 10);
    ellipse->FColor = 0xFF00FF00;
    ellipse->FPaletteIndex = 6;
    ellipse->FGroupID = 2;
    auto circle = test::newShape(projectStyle(5, 3));
    circle->drawEllipsePath({0, 0}, 10, 10.009f);

    Json layers = Json::array({Json{{"id", 0}, {"chk", "-1"}, {"nam", "A"}}, Json{{"id", 3}, {"chk", "-1"}, {"nam", "B"}}});
    ASSERT_TRUE(loadRoot(projectRoot({objectOf(std::move(ellipse)), objectOf(std::move(circle))}, layers)));

    const TShapeList& list = *doc.PathList;
    ASSERT_EQ(list.Count(), 5);
    const auto quarters = ellipseQuarterCurves({50, 40}, 15, 5);
    for (int i = 0; i < 4; ++i) {
        const THW_Path& s = *list[i];
        EXPECT_EQ(s.FShapeType, TShapeKind::Bezier);
        EXPECT_EQ(s.FLayerID, 3);
        EXPECT_EQ(s.FGroupID, 2);
        EXPECT_EQ(s.FColor, 0xFF00FF00u);
        EXPECT_EQ(s.FPaletteIndex, 6);
        EXPECT_EQ(s.FStartPt, quarters[static_cast<size_t>(i)].p0);
        EXPECT_EQ(s.FEndPt, quarters[static_cast<size_t>(i)].p3);
        EXPECT_EQ(s.FID, 5 + 1 + i) << "the curves get fresh ids above every id of the file";
    }
    EXPECT_EQ(list[4]->FShapeType, TShapeKind::Ellipse) << "radii within 0.01 make a circle, which stays";
    EXPECT_GT(doc.FIntersections.Count(), 0) << "neighbouring quarters touch";
}

// Both holes carry the same pr. A D iron whose pitch matches a library entry exactly binds to that
// entry. 3.380000114440918 is 3.38f written with 17 digits, so the match is exact. Any other pitch
// or letter gets one new iron named after its pitch, shared by both holes and kept out of the
// library. Each hole ends with palette index 36, whether the file says 4 or nothing.
TEST_F(ProjectFile, HolesFindTheirIronAndTheHoleLineType)
{
    struct Case {
        const char* name;
        Json pr;
        std::string ironName;
        bool inLibrary;
    };
    const Case cases[] = {
        {"exact pitch", Json{{"bt", "D"}, {"p", "3.380000114440918"}}, "Diamond 3.38mm", true},
        {"other pitch: an iron of its own", Json{{"bt", "D"}, {"p", "3.5"}}, "Unknown 3.5mm", false},
        {"unknown kind gets an iron of its own", Json{{"bt", "X"}, {"p", "3.5"}}, "Unknown 3.5mm", false},
    };
    for (const Case& c : cases) {
        Json a = objectOf(holeShape(1, {0, 0}));
        Json b = objectOf(holeShape(2, {4, 0}));
        a["pr"] = b["pr"] = c.pr;
        a["plidx"] = "4";
        b.erase("plidx");
        ASSERT_TRUE(loadRoot(projectRoot({a, b}))) << c.name;
        const THW_Path& first = *(*doc.PathList)[0];
        const THW_Path& second = *(*doc.PathList)[1];
        ASSERT_TRUE(first.FPrickingIron) << c.name;
        EXPECT_EQ(first.FPrickingIron->FName, c.ironName) << c.name;
        EXPECT_EQ(first.FPrickingIron, second.FPrickingIron) << c.name;
        const bool listed = std::any_of(irons.begin(), irons.end(),
                                        [&](const auto& g) { return g->FPrickingIron == first.FPrickingIron; });
        EXPECT_EQ(listed, c.inLibrary) << c.name;
        EXPECT_EQ(first.FPaletteIndex, 36) << c.name;
        EXPECT_EQ(second.FPaletteIndex, 36) << c.name;
    }
    // 14 is the fixture library's size, unchanged by all three loads.
    EXPECT_EQ(irons.size(), 14u) << "irons made for holes stay out of the library";
}

// A hole whose iron the library lacks keeps the iron the file gives, and is saved back as it was
// read: it used to be bound to the first iron of its kind (Diamond 3mm) and saved as 3.0 without a
// word. The kept iron has the blade of that first iron of its kind, so that a regenerated hole keeps
// its shape; the irons missing are listed once each for the message after loading.
TEST_F(ProjectFile, IronsTheLibraryLacksAreKeptAsTheFileGivesThem)
{
    const auto holeWith = [](int id, float x, const char* blade, const char* pitch) {
        Json hole = objectOf(holeShape(id, {x, 0}));
        hole["pr"] = Json{{"bt", blade}, {"p", pitch}};
        return hole;
    };
    // Five holes with three distinct missing irons: D 5.5 is used twice but listed once, and X 3.5
    // and F 2.7 are missing too, while D 4.0 is in the library. The list keeps the order in which
    // each iron is first met.
    const std::vector<Json> holes = {holeWith(1, 0, "D", "5.5"), holeWith(2, 4, "D", "5.5"),
                                     holeWith(3, 8, "X", "3.5"), holeWith(4, 12, "D", "4.0"),
                                     holeWith(5, 16, "F", "2.7000000476837158")};
    const auto loaded = loadRoot(projectRoot(holes));
    ASSERT_TRUE(loaded) << loaded.error();
    ASSERT_EQ(loaded->missingIrons.size(), 3u);
    // 2.7000000476837158 reads back as the float 2.7f, so the pitch compares equal.
    const std::pair<std::string, float> missing[] = {{"D", 5.5f}, {"X", 3.5f}, {"F", 2.7f}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(loaded->missingIrons[i].bladeType, missing[i].first) << i;
        EXPECT_EQ(loaded->missingIrons[i].pitch, missing[i].second) << i;
    }
    // The report spells D and F by their library names, Diamond and French, and keeps the unknown
    // X as its letter. With nothing missing it gives nullopt.
    EXPECT_EQ(missingIronsReport(doc, loaded->missingIrons),
              "These pricking irons are not in your library: Diamond 5.5mm, X 3.5mm, French 2.7mm");
    EXPECT_EQ(missingIronsReport(doc, {}), std::nullopt);

    const TPrickingIron& kept = *shapeWithId(1)->FPrickingIron;
    EXPECT_EQ(shapeWithId(1)->FPrickingIron, shapeWithId(2)->FPrickingIron);
    EXPECT_EQ(kept.FBladeType, "D");
    EXPECT_EQ(kept.FPitch, 5.5f);
    EXPECT_EQ(kept.FWidth, 0.6f) << "the blade of Diamond 3mm";
    EXPECT_EQ(shapeWithId(4)->FPrickingIron, irons[3]->FPrickingIron) << "Diamond 4mm is in the library";
    EXPECT_EQ(irons.size(), 14u);

    // Saved and read again, every hole says what the file said.
    const Json saved = Json::parse(savedBytes().substr(3));
    std::vector<Json> written;
    for (const Json& shape : saved["shapes"])
        written.push_back(shape["pr"]);
    std::vector<Json> read;
    for (const Json& hole : holes)
        read.push_back(hole["pr"]);
    // Each hole's pr must be saved exactly as the file had it, pitch text included.
    EXPECT_EQ(written, read);
}

// A plidx that is missing or -1 makes the loader call palletIndexOf for that shape, in file order,
// and use its answer. A stored 7 is kept without asking.
TEST_F(ProjectFile, ShapesWithoutALineTypeAskThePalette)
{
    Json stored = objectOf(test::line({0, 0}, {5, 0}, projectStyle(1)));
    stored["plidx"] = "7";
    Json missing = objectOf(test::line({0, 5}, {5, 5}, projectStyle(2)));
    missing.erase("plidx");
    Json minusOne = objectOf(test::line({0, 9}, {5, 9}, projectStyle(3)));
    minusOne["plidx"] = "-1";

    TProjectLoadOptions o = options();
    std::vector<int> asked;
    o.palletIndexOf = [&](const THW_Path& s) {
        asked.push_back(s.FID);
        return 9;
    };
    putFile(folder / "p.hwc", toJsonFileBytes(projectRoot({stored, missing, minusOne})));
    ASSERT_TRUE(loadDocument(doc, folder / "p.hwc", o));
    EXPECT_EQ(asked, (std::vector<int>{2, 3}));
    EXPECT_EQ(shapeWithId(1)->FPaletteIndex, 7);
    EXPECT_EQ(shapeWithId(2)->FPaletteIndex, 9);
    EXPECT_EQ(shapeWithId(3)->FPaletteIndex, 9);
}

// An allocation that fails while a file is read refuses the file with a message naming it,
// whichever reader met it; the open document stays as it was. Here the failure is made to
// happen on a shape, the next test runs out of memory for real.
TEST_F(ProjectFile, RunningOutOfMemoryWhileReadingRefusesTheFile)
{
    buildSmallProject(doc, irons);
    const std::string before = savedBytes();
    Json shape = objectOf(test::line({0, 5}, {5, 5}, projectStyle(2)));
    // With plidx erased, the loader must ask the callback, which throws below.
    shape.erase("plidx");
    const auto file = folder / "p.hwc";
    putFile(file, toJsonFileBytes(projectRoot({shape})));
    for (const bool quick : {true, false}) {
        SCOPED_TRACE(quick ? "quick reader" : "careful reader");
        TProjectLoadOptions o = options();
        o.quickReader = quick;
        o.palletIndexOf = [](const THW_Path&) -> int { throw std::bad_alloc(); };
        const auto loaded = loadDocument(doc, file, o);
        ASSERT_FALSE(loaded);
        EXPECT_EQ(loaded.error(), "Not enough memory to read \"" + file.string() + "\".");
        // No reset: the open document is never dropped.
        EXPECT_EQ(resets, 0);
        EXPECT_EQ(savedBytes(), before);
    }
}

TEST_F(ProjectFile, AFileTooBigForMemoryIsRefused)
{
    if (!test::memoryCapsWork())
        GTEST_SKIP() << "an address-space cap does not work under AddressSanitizer";
    // One outline of eight million points: 40 MB of text, 96 MB of points.
    Json shape = objectOf(test::line({0, 5}, {5, 5}, projectStyle(2)));
    std::string path = "M0,0";
    // 8,000,000 repetitions of a 5-byte segment make 40,000,000 bytes, so 41 MiB is reserved at
    // once.
    path.reserve(std::size_t{41} << 20);
    for (int i = 0; i < 8'000'000; ++i)
        path += " L1,1";
    shape["type"] = "OTHER";
    shape["path"] = std::move(path);
    const auto file = folder / "big.hwc";
    putFile(file, toJsonFileBytes(projectRoot({shape})));
    // Drops the test's own copy of the shape before the cap applies.
    shape = nullptr;
    for (const bool quick : {true, false}) {
        SCOPED_TRACE(quick ? "quick reader" : "careful reader");
        TProjectLoadOptions o = options();
        o.quickReader = quick;
        EXPECT_EQ(test::runWithMemoryCap(std::size_t{96} << 20,
                                         [&] {
                                             const auto loaded = loadDocument(doc, file, o);
                                             return !loaded && loaded.error() == "Not enough memory to read \"" +
                                                                                     file.string() + "\".";
                                         }),
                  "ok");
    }
}

TEST_F(ProjectFile, HoleLinksAreRepaired)
{
    // A one-sided link is completed from the other side: 11 names 10 as its previous hole, so 10's
    // next, which names the missing 99, becomes 11. A link to a hole that does not exist, 77, and
    // links a hole makes to itself, 13, are set to -1.
    std::vector<Json> shapes = {
        objectOf(holeShape(10, {0, 0}, -1, 99)),  // its next hole was deleted
        objectOf(holeShape(11, {4, 0}, 10, -1)),  // names 10, which forgot it
        objectOf(holeShape(12, {8, 0}, 77, -1)),  // names a hole that is gone
        objectOf(holeShape(13, {12, 0}, 13, -1)), // names itself
    };
    ASSERT_TRUE(loadRoot(projectRoot(shapes)));
    EXPECT_EQ(shapeWithId(10)->FNextStitchID, 11);
    EXPECT_EQ(shapeWithId(11)->FPrevStitchID, 10);
    EXPECT_EQ(shapeWithId(12)->FPrevStitchID, -1);
    EXPECT_EQ(shapeWithId(13)->FPrevStitchID, -1);
    EXPECT_EQ(shapeWithId(13)->FNextStitchID, -1);
}

// With no layer table, or an empty one, the layers are those the shapes use, 0 and the line's 7,
// named Layer 1 and Layer 8 by id plus one. A given table keeps its order and names, and adds no
// layer 0. An entry without a name gets the default name. The first layer becomes active and is
// selected in the panel.
TEST_F(ProjectFile, LayersComeFromTheFileOrFromTheShapes)
{
    struct Case {
        const char* name;
        Json layers;  // null: no "layers" key
        std::vector<int> expected;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"no layer table", nullptr, {0, 7}, {"Layer 1", "Layer 8"}},
        {"empty layer table", Json::array(), {0, 7}, {"Layer 1", "Layer 8"}},
        {"panel order kept", Json::array({Json{{"id", 7}, {"chk", "-1"}, {"nam", "Top"}}, Json{{"id", 1}, {"nam", "Low"}}}),
         {7, 1}, {"Top", "Low"}},
        {"layer without a name", Json::array({Json{{"id", 7}, {"chk", "0"}}}), {7}, {"Layer 8"}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(loadRoot(projectRoot({objectOf(test::line({0, 0}, {5, 0}, projectStyle(1, 7)))}, c.layers)))
            << c.name;
        EXPECT_EQ(doc.PathList->FLayers, c.expected) << c.name;
        std::vector<std::string> names;
        for (int id : doc.PathList->FLayers)
            names.push_back(doc.PathList->LayerName(id));
        EXPECT_EQ(names, c.names) << c.name;
        EXPECT_EQ(doc.FActiveLayer, c.expected.front()) << c.name;
        EXPECT_EQ(doc.layerPanel.itemIndex, 0) << c.name;
    }
}

TEST_F(ProjectFile, PrintPages)
{
    struct Case {
        const char* name;
        Json pages;  // null: no "printareas" key
        std::vector<TPointF> offsets;
        std::vector<bool> targets;
        std::vector<int> scales;
    };
    // Worked numbers: 1.5,2 divided by 4 gives 0.375,0.5, and "200" gives 50. A missing key, an
    // empty array or a value that is no array each give one default page at 0,0 that is a target
    // with scale 0. A target of "-1" reads as true.
    const Case cases[] = {
        {"no key", nullptr, {{0, 0}}, {true}, {0}},
        {"empty array gives the default page", Json::array(), {{0, 0}}, {true}, {0}},
        {"not an array", "none", {{0, 0}}, {true}, {0}},
        // Offsets in the file are preview pixels, 4 a millimetre.
        {"two pages",
         Json::array({Json{{"offset", {1.5, 2}}, {"target", false}, {"scalepos", 3}},
                      Json{{"offset", {"200", "0"}}, {"target", "-1"}, {"scalepos", "1"}}}),
         {{0.375f, 0.5f}, {50, 0}},
         {false, true},
         {3, 1}},
    };
    for (const Case& c : cases) {
        // The open document's own pages must not survive into the loaded one.
        doc.PathList->FPrintOffset = {{9, 9}, {8, 8}};
        doc.PathList->FPrintTarget = {false, false};
        doc.PathList->FPrintScalePos = {5, 5};
        Json root = projectRoot({});
        if (!c.pages.is_null())
            root["printareas"] = c.pages;
        ASSERT_TRUE(loadRoot(root)) << c.name;
        EXPECT_EQ(doc.PathList->FPrintOffset, c.offsets) << c.name;
        EXPECT_EQ(doc.PathList->FPrintTarget, c.targets) << c.name;
        EXPECT_EQ(doc.PathList->FPrintScalePos, c.scales) << c.name;
    }
}

// The old state is replaced, not merged: FLastID drops from 500 to 2, the new file's largest id.
// The active layer returns to 0, the change mark and both times are cleared, and backdrops
// empties. No commit is sent.
TEST_F(ProjectFile, LoadingReplacesTheWholeOpenDocument)
{
    buildSmallProject(doc, irons);
    doc.FLastID = 500;
    doc.PathList->FIsChanged = true;
    doc.PathList->FLastChangeTime = std::chrono::system_clock::now();
    doc.FActiveLayer = 2;
    auto a = test::line({0, 0}, {10, 10}, projectStyle(1));
    auto b = test::line({0, 10}, {10, 0}, projectStyle(2));
    ASSERT_TRUE(loadRoot(projectRoot({objectOf(std::move(a)), objectOf(std::move(b))})));

    EXPECT_EQ(ids(), (std::vector<int>{1, 2}));
    EXPECT_EQ(doc.PathList->FLayers, (std::vector<int>{0}));
    EXPECT_EQ(doc.FIntersections.Count(), 1) << "the crossing of the two lines";
    EXPECT_EQ(doc.FLastID, 2);
    EXPECT_EQ(doc.FActiveLayer, 0);
    EXPECT_FALSE(doc.PathList->FIsChanged);
    EXPECT_EQ(doc.PathList->FLastChangeTime, TDateTime{});
    EXPECT_EQ(doc.PathList->FLastSavedTime, TDateTime{});
    EXPECT_TRUE(backdrops.empty());
    EXPECT_EQ(commits, 0) << "the editor takes the first snapshot itself";
}

// Asking, and the answer deciding, are the project commands' (tests/app/project_loading_test.cpp).
TEST_F(ProjectFile, DuplicatesAreOfferedForDeletion)
{
    // A horizontal line of length 10 at height y. Two of them with the same y and layer are
    // duplicates.
    const auto line = [](int id, int layer, float y) {
        return objectOf(test::line({0, y}, {10, y}, projectStyle(id, layer)));
    };
    const auto mandalaItem = [](int id, int mandala, float x) {
        auto s = test::line({x, 50}, {x + 5, 50}, projectStyle(id));
        s->FMandalaID = mandala;
        return objectOf(std::move(s));
    };
    Json layers = Json::array({Json{{"id", 0}, {"nam", "A"}}, Json{{"id", 1}, {"nam", "B"}}});
    struct Case {
        const char* name;
        std::vector<Json> shapes;
        int count;             // 0: nothing found, nothing to ask
        std::string question;
        std::vector<int> remaining;  // after the deletion
    };
    // Loading deletes nothing. Finding counts duplicates, and deleting removes the later one of
    // each and commits once. A mandala counts as one unit: 21 repeats 20's two members at the same
    // places, so 21 goes whole, including its third member at x 30. Members of one mandala lying
    // on each other are no duplicates.
    const Case cases[] = {
        {"none", {line(1, 0, 0), line(2, 1, 0), line(3, 0, 5)}, 0, "", {1, 2, 3}},
        {"one pair: the later one goes", {line(1, 0, 0), line(2, 0, 0)}, 1,
         "There are duplicates at the same location on the same layer: 1\nDo you want to delete them?", {1}},
        {"only on the same layer", {line(1, 0, 0), line(2, 1, 0), line(3, 0, 0), line(4, 0, 0)}, 2,
         "There are duplicates at the same location on the same layer: 2\nDo you want to delete them?", {1, 2}},
        {"a repeated mandala counts once and goes whole",
         {mandalaItem(1, 20, 0), mandalaItem(2, 20, 10), mandalaItem(3, 21, 0), mandalaItem(4, 21, 10),
          mandalaItem(5, 21, 30)},
         1, "There are duplicates at the same location on the same layer: 1\nDo you want to delete them?", {1, 2}},
        {"members of one mandala on top of each other are no duplicates",
         {mandalaItem(1, 20, 0), mandalaItem(2, 20, 0)}, 0, "", {1, 2}},
    };
    for (const Case& c : cases) {
        // A separate controller rather than the fixture's document, so commits are counted from
        // zero in each case.
        TDocumentController target(&test::englishPhrases(), "en");
        int localCommits = 0;
        target.onCommit = [&] { ++localCommits; };
        putFile(folder / "d.hwc", toJsonFileBytes(projectRoot(c.shapes, layers)));
        ASSERT_TRUE(loadDocument(target, folder / "d.hwc", options())) << c.name;
        EXPECT_EQ(target.PathList->Count(), static_cast<int>(c.shapes.size())) << c.name << ": loading deletes nothing";

        const auto found = findDuplicatesAfterLoad(target);
        EXPECT_EQ(found ? found->count : 0, c.count) << c.name;
        EXPECT_EQ(found ? found->question : "", c.question) << c.name;

        const TDuplicatesDeleted deleted = deleteDuplicatesAfterLoad(target);
        std::vector<int> remaining;
        for (const auto& s : *target.PathList)
            remaining.push_back(s->FID);
        EXPECT_EQ(remaining, c.remaining) << c.name;
        EXPECT_EQ(deleted.count, c.count) << c.name;
        EXPECT_EQ(localCommits, c.count > 0 ? 1 : 0) << c.name;
        EXPECT_EQ(deleted.report, c.count > 0 ? "Number of deleted duplicates: " + std::to_string(c.count) : "")
            << c.name;
        for (const auto& ict : target.FIntersections)
            EXPECT_TRUE(target.PathList->indexOf(ict->FPath1) >= 0 && target.PathList->indexOf(ict->FPath2) >= 0)
                << c.name << ": no intersection may point at a deleted shape";
    }
}

// Three targets that cannot be written. Each save must fail with the path in its message, keep the
// changed mark and the empty save time, and leave the folder listing as it was, so no partial or
// temporary file remains.
TEST_F(ProjectFile, AFailedSaveKeepsTheFileAndTheChangedMark)
{
    buildSmallProject(doc, irons);
    const auto notAFolder = folder / "plain-file";
    // A plain file used as a folder in the second case; its content must survive.
    putFile(notAFolder, "x");
    std::filesystem::create_directory(folder / "folder.hwc");
    struct Case {
        const char* name;
        std::filesystem::path target;
    };
    const Case cases[] = {
        {"missing folder", folder / "missing" / "p.hwc"},
        {"folder is a file", notAFolder / "p.hwc"},
        {"target is a folder", folder / "folder.hwc"},
    };
    for (const Case& c : cases) {
        doc.PathList->FIsChanged = true;
        doc.PathList->FLastSavedTime = {};
        const auto before = folder.listing();
        const Status status = saveProject(*doc.PathList, {}, c.target);
        EXPECT_FALSE(status) << c.name;
        EXPECT_NE(status.error().find(c.target.string()), std::string::npos) << c.name << ": " << status.error();
        EXPECT_TRUE(doc.PathList->FIsChanged) << c.name;
        EXPECT_EQ(doc.PathList->FLastSavedTime, TDateTime{}) << c.name;
        EXPECT_EQ(folder.listing(), before) << c.name << ": nothing left behind";
        EXPECT_EQ(fileContent(notAFolder), "x");
    }
}

// An existing file is overwritten with the full project, and the folder holds only that file
// afterwards.
TEST_F(ProjectFile, SaveReplacesAnExistingFile)
{
    const auto file = folder / "p.hwc";
    putFile(file, "old content");
    buildSmallProject(doc, irons);
    ASSERT_TRUE(saveProject(*doc.PathList, {}, file));
    EXPECT_EQ(fileContent(file), fileContent(projectData("small.hwc")));
    EXPECT_EQ(folder.listing(), (std::vector<std::string>{"p.hwc"}));
}

}  // namespace
}  // namespace hw
