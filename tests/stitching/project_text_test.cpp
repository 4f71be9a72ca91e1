// The project text is written straight from the shapes; it must be exactly the text of the
// shape and project objects, for every kind of shape and every value a field can hold.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "common/json_text_writer.h"
#include "stitching/pricking_iron.h"
#include "stitching/project_file.h"
#include "stitching/shape_json.h"
#include "tests/stitching/project_fixture.h"
#include "tests/support/comma_locale.h"

namespace hw::test {
namespace {

// The float case uses these for non-finite values. The test pins only that the streamed text and
// the object's text agree, not how either one spells them.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Runs one shape through a new TShapeTextWriter on a new TJsonTextWriter and returns the collected
// text. No state from an earlier shape can reach this result.
std::string writtenText(const THW_Path& shape)
{
    TJsonTextWriter out;
    TShapeTextWriter(out).write(shape);
    return out.take();
}

// Holds a factory rather than a shape, so shapeCases can be used both here and by fillDocument,
// and each caller gets new shapes that it owns. The name is printed when a comparison fails.
struct ShapeCase {
    const char* name;
    std::function<std::unique_ptr<THW_Path>()> make;
};

// One of each kind, then the awkward values of every field type.
std::vector<ShapeCase> shapeCases()
{
    // Applies a case's field changes to a new helper shape and returns the same pointer. A case
    // can then override just the fields it is about.
    const auto changed = [](std::unique_ptr<THW_Path> s, std::function<void(THW_Path&)> change) {
        change(*s);
        return s;
    };
    return {
        {"line", [] { return line({0.1f, -0.0f}, {12.7f, 1e-7f}, projectStyle(1)); }},
        {"Bézier", [] { return bezier({0, 0}, {1.0f / 3, 2}, {3, -2.0f / 7}, {4, 0}, projectStyle(2)); }},
        {"arc", [] { return arc({10, 10}, {20, 10}, 123.4f, projectStyle(3)); }},
        {"ellipse", [] { return ellipse({5, 5}, 20, 10, projectStyle(4)); }},
        {"circle", [] { return circle({-5, 5}, 7.5f, projectStyle(5)); }},
        {"dot", [] { return dot({1, 2}, 0.3f, projectStyle(6)); }},
        {"hole with iron, links and thread colour",
         [=] {
             // StitchIn holds negative zero and the smallest subnormal. StitchOut holds float max
             // and the negative of the smallest normal float, so the extremes of float text are
             // compared as well.
             return changed(holeShape(7, {3.14159f, 2.71828f}, 6, 8), [](THW_Path& s) {
                 s.FPrickingIron = std::make_shared<TPrickingIron>();
                 s.FPrickingIron->FBladeType = "X";
                 s.FPrickingIron->FPitch = 3.85f;
                 s.FThreadColor = 0xFF123456;
                 s.FStitchIn = {-0.0f, 1e-45f};
                 s.FStitchOut = {3.4028235e38f, -1.17549435e-38f};
             });
         }},
        {"text",
         [=] {
             // The path spells exponents in both letter cases. The text mixes an emoji, a tab,
             // quotes, a backslash, CJK characters and the control bytes 0x01 and 0x7F, so each
             // escape the writer applies must match the object's text.
             return changed(outline(TShapeKind::Text, "M0,0 L1e-7,3 L5,2.5E-5 Z", projectStyle(9)), [](THW_Path& s) {
                 s.FText = "Ledertasche 🧵\ttab \"q\" \\ 日本\x01\x7F end";
                 s.FFontFamily = "Noto Sans CJK JP";
                 s.FFontSize = 10.5f;
                 s.FTextStretch = 0.9f;
                 s.FTextRadius = -30;
             });
         }},
        {"other kind with broken UTF-8 in its name",
         [=] {
             // The name holds bytes that are not valid UTF-8. The literal is split so that "b" is
             // not read as part of the \xFF hex escape.
             return changed(outline(TShapeKind::Other, "M1,1 C2,2 3,3 4,4 Z M5,5 L6,6", projectStyle(10)),
                            [](THW_Path& s) { s.FName = "a\xFF" "b\xC3"; });
         }},
        {"non-finite and extreme floats",
         [=] {
             // Covers NaN, both infinities, the smallest subnormal, float max and negative zero.
             // 16777216 is 2^24, past which floats cannot hold every integer, and 1e15 lies well
             // beyond it.
             return changed(line({0, 0}, {1, 1}, projectStyle(11)), [](THW_Path& s) {
                 s.FWidth = kNaN;
                 s.FHeight = -kInf;
                 s.FRotation = kInf;
                 s.FThickness = 1e-45f;
                 s.FOpacity = 3.4028235e38f;
                 s.FLine_param_a = -0.0f;
                 s.FCenter = {kNaN, -kInf};
                 s.FBezierCp1 = {16777216.0f, 0.1f};
                 s.FBezierCp2 = {1e15f, 1e-5f};
             });
         }},
        {"extreme ints and both booleans",
         [=] {
             // Passes int max to projectStyle and sets int min as the group, a palette index of
             // -1, and booleans both true and false.
             return changed(line({0, 0}, {1, 1}, projectStyle(std::numeric_limits<int>::max())), [](THW_Path& s) {
                 s.FGroupID = std::numeric_limits<int>::min();
                 s.FPaletteIndex = -1;
                 s.FStitchInversed = true;
                 s.FIsVerticalLine = false;
                 s.FIsHorizontalLine = true;
                 s.FIsDimensionLine = true;
                 s.FShowArrowSt = true;
             });
         }},
        {"mandala item with catalog leather and offset support",
         [=] {
             // Fills the optional mandala, catalog and offset-support keys. The colour's alpha is
             // 0x80, so it is written as hex rather than as a colour name.
             return changed(bezier({0, 0}, {1, 1}, {2, 1}, {3, 0}, projectStyle(12)), [](THW_Path& s) {
                 s.FMandalaID = 4;
                 s.FMandalaSectionID = 2;
                 s.FMandalaCenter = {7.7f, -8.8f};
                 s.FNumMandalaSections = 6;
                 s.FMandalaRotation = 60.000004f;
                 s.FCatalogGUID = *TGUID::parse("{12345678-9ABC-4DEF-8123-456789ABCDEF}");
                 s.FCatalogRotation = 1.0f / 3;
                 s.FShowBezierOffsetSupport = true;
                 s.FColor = 0x80FF0000;
                 s.FDash = TStrokeDash::DashDotDot;
                 s.FStitchType = "D";
             });
         }},
        {"empty outline", [] { return newShape(projectStyle(13)); }},
    };
}

// The name tags which case differs if the streaming writer and toJson ever drift apart.
TEST(ProjectText, EveryShapeIsWrittenAsItsObject)
{
    for (const ShapeCase& c : shapeCases()) {
        const auto shape = c.make();
        EXPECT_EQ(writtenText(*shape), toJsonText(toJson(*shape))) << c.name;
    }
}

TEST(ProjectText, OneWriterKeepsNoStaleIronOrColourText)
{
    // The writer remembers iron and colour texts; an iron changed between two shapes, or
    // shapes alternating between irons and colours, must still be written as they are.
    auto iron = std::make_shared<TPrickingIron>();
    // The odd shapes share this second iron and the even shapes share the first.
    auto other = std::make_shared<TPrickingIron>();
    other->FBladeType = "Y";
    std::vector<std::unique_ptr<THW_Path>> shapes;
    Json expected = Json::array();
    TJsonTextWriter out;
    out.beginArray();
    TShapeTextWriter writer(out);
    // Irons and thread colours switch with period 2, and colours with period 3: 0x80FF0000 at i =
    // 0 and 3, 0xFF00FFFF otherwise. Each text kind therefore changes while the other stays the
    // same.
    for (int i = 0; i < 6; ++i) {
        auto s = holeShape(i + 1, {float(i), 0});
        s->FPrickingIron = i % 2 ? other : iron;
        s->FColor = i % 3 ? 0xFF00FFFF : 0x80FF0000;
        s->FThreadColor = i % 2 ? 0xFF654321 : 0xFF0000FF;
        // The expected object and the written text are both taken before the pitch grows. The next
        // shape on the same iron then has a pitch 1.0 higher, for example p, p+1, p+2 at i = 0, 2,
        // 4, so cached iron text would show up as stale.
        expected.push_back(toJson(*s));
        writer.write(*s);
        iron->FPitch += 0.5f;
        shapes.push_back(std::move(s));
    }
    // The array is closed before the comparison because expected is a whole JSON array.
    out.endArray();
    EXPECT_EQ(out.text(), toJsonText(expected));
}

// Layers with awkward names, tracing images, print pages and every shape case.
void fillDocument(TShapeList& list, std::vector<Json>& backdrops)
{
    // The layer name holds a quote, a backslash, CJK characters and a newline. Layer 7 has an
    // empty name.
    list.addLayer(5, "Ebene \"B\" \\ 層\n", false);
    list.setIndependentLayer(5, true);
    list.addLayer(7, "", true);
    for (const ShapeCase& c : shapeCases())
        list.add(c.make(), 5);
    // The backdrops are JSON objects with keys the shapes never use, including a nested list of
    // mixed values, plus an empty object.
    backdrops = {Json::parse(R"({"fullpath":"C:\\Bilder\\Muster.png","x":1.5,"scale":0.1,"zipbmp":"iVBORw0K",)"
                             R"("future":{"list":[1,2.5,"drei",null,true,-0.0,1e300]}})"),
                 Json::object()};
    // Print offsets include a value derived from kPrintOffsetPixelsPerMm, NaN, and the subnormal
    // 1e-40f. There are three entries, matching the three targets and scale positions.
    list.FPrintOffset = {{0, 0}, {210 / kPrintOffsetPixelsPerMm, -0.1f}, {kNaN, 1e-40f}};
    list.FPrintTarget = {true, false, true};
    list.FPrintScalePos = {0, 2, -1};
}

using ProjectTextFile = ProjectFixture;

TEST_F(ProjectTextFile, TheProjectTextIsTheProjectObjectsText)
{
    fillDocument(*doc.PathList, backdrops);
    EXPECT_EQ(projectFileBytes(*doc.PathList, backdrops), savedBytes());
    {
        // The comparison runs again while a comma-decimal locale is in scope, so the bytes must
        // not depend on the locale's number formatting.
        CommaDecimalLocale comma;
        EXPECT_EQ(projectFileBytes(*doc.PathList, backdrops), savedBytes());
    }
    // An empty document too: no shapes, layers or pages.
    TShapeList empty;
    // An empty document is compared directly against the file bytes of projectToJson.
    EXPECT_EQ(projectFileBytes(empty, {}), toJsonFileBytes(projectToJson(empty, {})));
}

TEST_F(ProjectTextFile, AGeneratedPatternSurvivesSaveLoadSave)
{
    // Random pieces side by side, each of a line, a curve, an arc, a circle and a row of holes.
    std::mt19937 random(20261213);
    // Offsets of 0 to 40 inside each piece. An arc gets 0 to 160, and a circle a radius of 1 to
    // 11.
    std::uniform_real_distribution<float> coord(0, 40);
    auto iron = resolveHoleIron(irons, "D", 3.85f, THoleIronSource::ProjectFile);
    TShapeList& list = *doc.PathList;
    int id = 0;
    for (int piece = 0; piece < 20; ++piece) {
        // Pieces sit 50 apart in x and 2.5 apart in y: piece 0 is at (-500, 25) and piece 19 at
        // (450, -22.5).
        const TPointF origin(-500.0f + 50 * piece, 25 - 2.5f * piece);
        const auto at = [&] { return origin + TPointF(coord(random), coord(random)); };
        const TPointF a = at(), b = at(), c = at(), d = at();
        list.add(line(a, b, projectStyle(++id)), 0);
        list.add(bezier(b, c, d, a, projectStyle(++id)), 0);
        list.add(arc(a, b, coord(random) * 4, projectStyle(++id)), 0);
        list.add(circle(c, coord(random) / 4 + 1, projectStyle(++id)), 0);
        for (int h = 0; h < 20; ++h) {
            // Each piece gets 20 holes spaced 3.85 apart, the same pitch as the resolved iron.
            // With the four other shapes that makes 24 ids per piece and 480 shapes in all.
            auto s = hole(a + TPointF(h * 3.85f, 0), diamond(0.6f), projectStyle(++id));
            s->FPrickingIron = iron;
            s->FStitchType = "D";
            // id has just been incremented for this hole, so id - 1 and id + 1 are its neighbours.
            // The first hole has no previous link and the last has no next link.
            s->FPrevStitchID = h ? id - 1 : -1;
            s->FNextStitchID = h < 19 ? id + 1 : -1;
            list.add(std::move(s), 0);
        }
    }
    const std::string first = projectFileBytes(list, {});
    EXPECT_EQ(first, savedBytes());

    const auto file = folder / "generated.hwc";
    // saveProject must write exactly the bytes that projectFileBytes produced.
    ASSERT_TRUE(saveProject(list, {}, file));
    EXPECT_EQ(fileContent(file), first);
    // Loading rounds lines to 4 decimals; from then on the text stays the same.
    ASSERT_TRUE(loadFile(file));
    const std::string second = projectFileBytes(*doc.PathList, {});
    EXPECT_EQ(second, savedBytes());
    // Loading the second text and saving again must reproduce it byte for byte.
    ASSERT_TRUE(loadBytes(second));
    EXPECT_EQ(projectFileBytes(*doc.PathList, {}), second);
}

}  // namespace
}  // namespace hw::test
