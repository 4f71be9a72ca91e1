// "Import SVG File" end to end: scripts answer the file dialog, the split question and the width
// prompt, and the project saved afterwards shows what came in. Bad files leave the project, the
// selection and the undo history as they were; drawings as common editors write them come in at
// their size in millimetres.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "app/app_session.h"
#include "app/svg_import_command.h"
#include "canvas/editor.h"
#include "canvas/view.h"
#include "model/hw_path.h"
#include "model/shape_list.h"
#include "tests/exchange/svg_import_support.h"
#include "tests/support/fake_text_layout.h"
#include "tests/support/script_session.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/shapes.h"
#include "tests/support/temp_folder.h"

namespace hw {
namespace {

namespace fs = std::filesystem;
using Shapes = test::ScriptSession::Shapes;
using test::billionLaughs;
using test::gzipped;
using test::inSvg;

// Folder of the fixture drawings read by the SvgImportDrawings tests, under the test data folder
// named by HW_TEST_DATA_DIR.
const fs::path kFixtures = fs::path(HW_TEST_DATA_DIR) / "exchange" / "svg_import";

// Describes each shape in list order so a saved project compares against plain strings; an empty
// project gives an empty vector.
std::vector<std::string> described(const Shapes& shapes)
{
    std::vector<std::string> out;
    for (const auto& s : shapes)
        out.push_back(test::describe(*s));
    return out;
}


// Builds on test::ScriptTest for the session, its folder, the printed lines and the document, and
// adds the writing of a file, the script of one import and the filtering of printed lines.
struct SvgImportScript : test::ScriptTest {
    // The file in the session's folder.
    std::string file(const std::string& name, const std::string& content)
    {
        // The file goes in the session's temporary folder, and its full path is returned in the
        // form the script's answer lines take.
        const fs::path path = script->temp / name;
        test::putFile(path, content);
        return path.string();
    }

    // The script lines of one import: the file, the split answer, then the replies to the width
    // prompt (none: the prompt, if shown, is cancelled).
    static std::string importing(const std::string& path, bool split, const std::vector<std::string>& widths)
    {
        // The answers are queued before the action and in the order the import asks: file dialog,
        // split question, then each width reply. For example, importing("/t/a.svg", true, {"10"})
        // gives "answer /t/a.svg\nanswer yes\nanswer 10\naction actImportSVG".
        std::string s = "answer " + path + "\nanswer " + (split ? "yes" : "no") + "\n";
        for (const std::string& w : widths)
            s += "answer " + w + "\n";
        // The action line has no trailing newline, so a caller can append further lines, as the
        // bad-file test appends "\nstatus".
        return s + "action actImportSVG";
    }

    // Keeps the printed lines that start with the prefix and strips it: "message: There was
    // nothing to import." becomes "There was nothing to import.".
    std::vector<std::string> lines(const char* prefix) const
    {
        std::vector<std::string> out;
        for (const std::string& line : printed)
            if (line.starts_with(prefix))
                out.push_back(line.substr(std::string(prefix).size()));
        return out;
    }
    std::vector<std::string> messages() const { return lines("message: "); }
    std::vector<std::string> cancelled() const { return lines("cancelled: "); }
};


// --- what comes in ---

struct ImportCase {
    const char* name;
    std::string svg;
    bool split;
    std::vector<std::string> widths; // replies to the width prompt
    std::vector<std::string> shapes; // the saved project
    // Left empty by most cases: an import that goes as expected prints no message.
    std::vector<std::string> messages = {};
};

TEST_F(SvgImportScript, ShapesAsTheDrawingAndTheRepliesSay)
{
    const std::string warning = "Warning: Invalid transform string format: ";
    const ImportCase cases[] = {
        {"path in a translated group, width as proposed",
         inSvg(R"svg(<g transform="translate(10,20)"><path d="M0,0 L10,0"/></g>)svg"),
         false,
         {"10"},
         {"OTHER M10,20 L20,20"}},
        {"closed path split: three lines, the last one the Z's",
         inSvg(R"svg(<path d="M0,0 L10,0 L10,10 Z"/>)svg"),
         true,
         {"10"},
         {"LINE 0,0 10,0", "LINE 10,0 10,10", "LINE 10,10 0,0"}},
        {"closed path whole keeps its Close",
         inSvg(R"svg(<path d="M0,0 L10,0 L10,10 Z"/>)svg"),
         false,
         {"10"},
         {"OTHER M0,0 L10,0 L10,10 Z"}},
        {"rect split: four lines, the last back to (x, y)",
         inSvg(R"svg(<rect x="2" y="3" width="10" height="5"/>)svg"),
         true,
         {"10"},
         {"LINE 2,3 12,3", "LINE 12,3 12,8", "LINE 12,8 2,8", "LINE 2,8 2,3"}},
        {"polygon: three segments",
         inSvg(R"svg(<polygon points="0,0 10,0 10,10"/>)svg"),
         true,
         {"10"},
         {"LINE 0,0 10,0", "LINE 10,0 10,10", "LINE 10,10 0,0"}},
        {"polyline: two segments",
         inSvg(R"svg(<polyline points="0,0 10,0 10,10"/>)svg"),
         true,
         {"10"},
         {"LINE 0,0 10,0", "LINE 10,0 10,10"}},
        {"a curve", inSvg(R"svg(<path d="M0,0 C0,10 10,10 10,0"/>)svg"), true, {"10"}, {"BEZIER 0,0 0,10 10,10 10,0"}},
        {"rotate: warned once per element, imported as drawn",
         inSvg(R"svg(<line transform="rotate(90)" x2="10"/><line transform="rotate(90)" y1="2" x2="10" y2="2"/>)svg"),
         true,
         {"10"},
         {"LINE 0,0 10,0", "LINE 0,2 10,2"},
         {warning + "rotate(90)", warning + "rotate(90)"}},
        {"one-value translate on a group: one warning",
         inSvg(R"svg(<g transform="translate(5)"><line x2="10"/><line y1="2" x2="10" y2="2"/></g>)svg"),
         true,
         {"10"},
         {"LINE 0,0 10,0", "LINE 0,2 10,2"},
         {warning + "translate(5)"}},
        {"path inside defs", inSvg(R"svg(<defs><path d="M1,1 L11,1"/></defs>)svg"), true, {"10"}, {"LINE 1,1 11,1"}},
        {"two identical lines leave one",
         inSvg(R"svg(<line x2="10"/><line x2="10"/>)svg"),
         true,
         {"10"},
         {"LINE 0,0 10,0"}},
        {"two identical outlines leave one",
         inSvg(R"svg(<path d="M0,0 L10,0"/><path d="M0,0 L10,0"/>)svg"),
         false,
         {"10"},
         {"OTHER M0,0 L10,0"}},
        {"reply 120mm: scaled about the middle",
         inSvg(R"svg(<line x2="10"/>)svg"),
         true,
         {"120mm"},
         {"LINE -55,0 65,0"}},
        {"replies without a positive number ask again",
         inSvg(R"svg(<line x2="10"/>)svg"),
         true,
         {"wide", "-3", "0", "about 20 mm"},
         {"LINE -5,0 15,0"}},
        // Its own centre is the mean of its points, (20/3, 4/3).
        {"a whole outline alone scales about its own centre",
         inSvg(R"svg(<path d="M0,0 L10,0 L10,4"/>)svg"),
         false,
         {"20"},
         {"OTHER M-6.667,-1.333 L13.333,-1.333 L13.333,6.667"}},
        {"circle scaled with the rest",
         inSvg(R"svg(<circle cx="5" cy="5" r="5"/><line y1="20" x2="10" y2="20"/>)svg"),
         true,
         {"20"},
         {"ELLIPSE 5,0 20x20", "LINE -5,30 15,30"}},
        {"root width 210mm over a viewBox 297 wide",
         R"svg(<svg width="210mm" viewBox="0 0 297 420"><line x2="297"/><line y2="42"/></svg>)svg",
         true,
         {"210"},
         {"LINE 0,0 210,0", "LINE 0,0 0,29.697"}},
        {"only vertical lines: no prompt, as drawn",
         inSvg(R"svg(<line x1="3" x2="3" y2="10"/>)svg"),
         true,
         {},
         {"LINE 3,0 3,10"}},
    };
    // Each case writes the same a.svg again and runs the whole import, then checks the saved
    // shapes, the messages and that no prompt was cancelled.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        // The shapes come from the project saved after the script, so the check covers what was
        // stored and not only what the editor holds.
        const Shapes saved = script->saved(importing(file("a.svg", c.svg), c.split, c.widths));
        EXPECT_EQ(described(saved), c.shapes);
        EXPECT_EQ(messages(), c.messages);
        EXPECT_EQ(cancelled(), std::vector<std::string>{});
    }
}

// Three files that yield nothing: a path under an svg prefix, an empty drawing, and shapes with
// zero size or only a moveto. No width replies are queued; the result must be the message alone
// and an empty project.
TEST_F(SvgImportScript, NothingImportableSaysSo)
{
    for (const std::string& svg :
         {inSvg(R"svg(<svg:path xmlns:svg="http://www.w3.org/2000/svg" d="M0,0 L1,0"/><g/>)svg"), inSvg(""),
          inSvg(R"svg(<rect width="0" height="3"/><circle r="0"/><path d="M4,4"/>)svg")}) {
        open();
        const Shapes saved = script->saved(importing(file("a.svg", svg), true, {}));
        EXPECT_TRUE(saved.empty());
        EXPECT_EQ(messages(), std::vector<std::string>{"There was nothing to import."});
    }
}

// Uses its own session with the fake text layout and collects every printed line, so the font
// chosen before the import can be seen in the text shape.
TEST(SvgImportText, SetInTheTextToolsFont)
{
    test::FakeTextLayout layout;
    std::vector<std::string> printed;
    test::ScriptSession script(THeadlessPlatform{.textLayout = &layout},
                               [&printed](const std::string& line) { printed.push_back(line); });
    const fs::path svg = script.temp / "a.svg";
    test::putFile(svg, inSvg(R"svg(<g transform="translate(1,2)"><text x="3" y="40"> Hi <tspan>you</tspan></text></g>)svg"
                             R"svg(<line x2="100"/>)svg"));
    // The font is set in the text tool's combo before the import. The line is 100 wide and the
    // reply is 100, so the scale is 1 and the text keeps its place: (3, 40) translated by (1, 2)
    // gives 4,42.
    const Shapes saved = script.saved("set cmbFontNames Test Serif\n" +
                                      SvgImportScript::importing(svg.string(), false, {"100"}));
    ASSERT_EQ(saved.size(), 2u);
    const THW_Path& text = *saved[0];
    // The leading and trailing spaces are trimmed and the tspan's text is joined with a space,
    // giving 'Hi you'.
    EXPECT_EQ(test::describe(text), "TEXT 'Hi you' 4,42 10 Test Serif");
    // Set in the font: the glyph boxes of the fake layout, half an em each.
    EXPECT_NEAR(text.FData.GetBounds().width(), 5.5f * test::FakeTextLayout::kAdvance * 10, 0.01);
    // No message and no cancel were printed.
    EXPECT_EQ(printed, std::vector<std::string>{});
}

// The document already holds id 40 in group 41. Imported shapes must get ids and groups above
// both, the lone line a group of its own and the two lines of the <g> one group shared.
TEST_F(SvgImportScript, GroupsAndIdsDoNotClashWithTheDocument)
{
    test::add(doc, test::line({0, 50}, {10, 50}, {.id = 40})).FGroupID = 41;
    open();
    const Shapes saved = script->saved(importing(
        file("a.svg",
             inSvg(R"svg(<line x2="10"/><g><line y1="2" x2="10" y2="2"/><line y1="4" x2="10" y2="4"/></g>)svg")),
        true, {"10"}));
    // saved[0] is the document's line, so the imported shapes are saved[1] to saved[3].
    ASSERT_EQ(saved.size(), 4u);
    std::vector<int> ids;
    for (size_t i = 1; i < 4; ++i) {
        EXPECT_GT(saved[i]->FGroupID, 41) << i;
        EXPECT_GT(saved[i]->FID, 41) << i;
        ids.push_back(saved[i]->FID);
    }
    EXPECT_NE(saved[1]->FGroupID, saved[2]->FGroupID);
    EXPECT_EQ(saved[2]->FGroupID, saved[3]->FGroupID);
    // After sorting, unique returns end only if no id repeats.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::unique(ids.begin(), ids.end()), ids.end());
}

// The imported vertical line at x 5 from y 40 to 60 crosses the document's line at (5, 50). The
// imported bounds are 10 wide and the reply is 10, so the scale is 1 and the crossing stays where
// it was drawn.
TEST_F(SvgImportScript, CrossingsWithTheDocumentAreFound)
{
    test::add(doc, test::line({0, 50}, {10, 50}, {.id = 1}));
    open();
    ASSERT_EQ(editor().FDocument.FIntersections.Count(), 0);
    ASSERT_TRUE(script->run(importing(
        file("a.svg", inSvg(R"svg(<line x1="5" y1="40" x2="5" y2="60"/><line x2="10"/>)svg")), true, {"10"})));
    ASSERT_EQ(editor().FDocument.PathList->Count(), 3);
    EXPECT_GE(editor().FDocument.FIntersections.Count(), 1);
}

// A document shape is selected first and a second layer is made active; the import must replace
// that selection with its own shapes on the active layer, and a single undo must restore the
// project byte for byte.
TEST_F(SvgImportScript, SelectedOnTheActiveLayerInOneUndoStep)
{
    test::add(doc, test::line({0, 50}, {10, 50}, {.id = 1}));
    open();
    ASSERT_TRUE(script->run("click 5 50"));
    ASSERT_EQ(editor().selectedShapes().size(), 1u);
    ASSERT_TRUE(script->run("action actLayer_AddNewLayer"));
    TDocumentController& d = editor().FDocument;
    ASSERT_EQ(d.PathList->FLayers.size(), 2u);
    // The active layer is set directly on the controller to the new layer, so the check below
    // compares against a known layer.
    d.FActiveLayer = d.PathList->FLayers[1];
    const std::string before = savedBytes();
    const int steps = editor().FUndo.undoCount();

    ASSERT_TRUE(script->run(importing(file("a.svg", inSvg(R"svg(<rect width="10" height="5"/>)svg")), true, {"10"})));
    EXPECT_EQ(editor().FUndo.undoCount(), steps + 1);
    const std::vector<THW_Path*> selected = editor().selectedShapes();
    ASSERT_EQ(selected.size(), 4u);
    for (THW_Path* s : selected) {
        EXPECT_EQ(s->FShapeType, TShapeKind::Line);
        EXPECT_EQ(s->FLayerID, d.FActiveLayer);
    }
    // One document line plus the four lines of the split rect.
    EXPECT_EQ(d.PathList->Count(), 5);

    // The whole import goes in one undo.
    ASSERT_TRUE(script->run("action actUndo"));
    EXPECT_EQ(savedBytes(), before);
}

// Each reply list ends the width prompt without a width: a typed "cancel", no answer queued, and
// "none". After each run the undo history, the selection of the document line and the saved bytes
// must be unchanged.
TEST_F(SvgImportScript, CancelledPromptAddsNothing)
{
    test::add(doc, test::line({0, 50}, {10, 50}, {.id = 1}));
    open();
    ASSERT_TRUE(script->run("click 5 50"));
    const std::string before = savedBytes();
    const int steps = editor().FUndo.undoCount();
    const std::string svg = file("a.svg", inSvg(R"svg(<line x2="10"/>)svg"));
    for (const std::vector<std::string>& replies : std::vector<std::vector<std::string>>{{"cancel"}, {}, {"none"}}) {
        printed.clear();
        ASSERT_TRUE(script->run(importing(svg, true, replies)));
        EXPECT_EQ(editor().FUndo.undoCount(), steps);
        EXPECT_EQ(editor().selectedShapes().size(), 1u);
        EXPECT_EQ(savedBytes(), before);
    }
    // A cancelled file dialog asks nothing more.
    printed.clear();
    // Only the file dialog is answered, with "cancel"; no split or width answers are queued, and
    // nothing may be printed.
    ASSERT_TRUE(script->run("answer cancel\naction actImportSVG"));
    EXPECT_EQ(printed, std::vector<std::string>{});
    EXPECT_EQ(savedBytes(), before);
}

// --- bad files ---

struct BadFile {
    const char* name;
    // Left empty for big.svg, which the test makes itself, and for missing.svg, which never
    // exists.
    std::string content; // empty: the file is made by the test
    std::vector<std::string> widths;
    // Looked for anywhere in the script's error text.
    const char* message; // part of the script's failure
};

// Each bad file must fail the script with its own message and leave the undo count, the selection
// of the document line and the saved bytes as they were.
TEST_F(SvgImportScript, BadFilesChangeNothing)
{
    test::add(doc, test::line({0, 50}, {10, 50}, {.id = 1}));
    open();
    ASSERT_TRUE(script->run("click 5 50"));
    const std::string before = savedBytes();
    const int steps = editor().FUndo.undoCount();

    const std::string good = inSvg(std::string(3000, ' ') + R"svg(<line x2="10"/>)svg");
    std::string damaged = gzipped(good);
    // The loop flips every third byte from offset 12 while keeping the last 8, so the gzip header
    // and trailer stay in place and only the compressed data between them is altered.
    for (size_t i = 12; i + 8 < damaged.size(); i += 3)
        damaged[i] = static_cast<char>(damaged[i] ^ 0x5a);
    const std::string packed = gzipped(good);
    file("big.svg", "<svg>");
    // Extends big.svg to 256 MiB plus one byte, over the 128 MB limit in its expected message.
    fs::resize_file(script->temp / "big.svg", std::uintmax_t{256} * 1024 * 1024 + 1); // sparse

    std::string hugeCircles;
    // Forty circles of radius 100000; with the width reply 200000 below they are to be refused by
    // the import's size checks.
    for (int i = 0; i < 40; ++i)
        hugeCircles += "<circle cx=\"" + std::to_string(i) + "\" r=\"100000\"/>";
    const BadFile cases[] = {
        {"not.svg", "<svg>\n<g>\n<line x2=\"10\"/>\n</svg>", {}, "not well-formed XML"},
        {"where.svg", "<svg>\n<g>\n<line x2=\"10\"/>\n</svg>", {}, "line 4, column"},
        {"path.svg", inSvg(R"svg(<line x2="10"/><path d="M0,0 L10"/>)svg"), {}, "cannot be read"},
        {"viewbox.svg", R"svg(<svg width="10mm" viewBox="0 0 0 10"><line x2="10"/></svg>)svg", {}, "viewBox"},
        {"damaged.svgz", damaged, {}, "damaged"},
        {"truncated.svgz", packed.substr(0, packed.size() / 2), {}, "ends early"},
        {"big.svg", "", {}, "larger than 128 MB"},
        {"missing.svg", "", {}, "cannot be read"},
        {"far.svg", inSvg(R"svg(<line x1="-10" x2="20000000"/>)svg"), {}, "too far from its origin"},
        {"infinite.svg", inSvg(R"svg(<line x2="1e39"/>)svg"), {}, "numbers too large"},
        {"far-circle.svg", inSvg(R"svg(<circle cx="5e7" r="1"/>)svg"), {}, "too far from its origin"},
        {"scaled-far.svg", inSvg(R"svg(<line x2="10"/>)svg"), {"2e7"}, "too far from its origin"},
        // A few bytes that would flatten into hundreds of millions of points: refused before
        // anything is built, not after minutes and gigabytes.
        {"huge-circles.svg", inSvg(hugeCircles), {"200000"}, "too large or too detailed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        printed.clear();
        // Files with empty content are not written, so their path is built here from the case's
        // name.
        const std::string path = c.content.empty() ? (script->temp / c.name).string() : file(c.name, c.content);
        // The refusal fails the script at the import's line, as the window shows it.
        const Status s = script->run(importing(path, true, c.widths) + "\nstatus");
        ASSERT_FALSE(s);
        EXPECT_NE(s.error().find(c.message), std::string::npos) << s.error();
        EXPECT_EQ(printed, std::vector<std::string>{}) << "no message, no cancel, and no status: the script stopped";
        EXPECT_EQ(editor().FUndo.undoCount(), steps);
        EXPECT_EQ(editor().selectedShapes().size(), 1u);
        EXPECT_EQ(savedBytes(), before);
    }
}

// First a file with nested entity definitions and an external entity pointing at a local file;
// then a line nested in 200000 groups. The text must stay short and must not hold the local file's
// content, while both files still import their line.
TEST_F(SvgImportScript, EntitiesAreNotExpandedAndDeepNestingImports)
{
    open();
    const std::string lol = billionLaughs();
    file("secret.txt", "SECRET");
    const std::string entities = "<?xml version=\"1.0\"?>\n<!DOCTYPE svg [" + lol + "<!ENTITY xxe SYSTEM \"file://" +
                                 (script->temp / "secret.txt").string() +
                                 "\">]>\n<svg><text>&l9;&xxe;</text><line x2=\"10\"/></svg>";
    const Shapes fromEntities = script->saved(importing(file("lol.svg", entities), true, {"10"}));
    ASSERT_EQ(fromEntities.size(), 2u);
    EXPECT_EQ(fromEntities[0]->FShapeType, TShapeKind::Text);
    // Fewer than 20 characters: the text holds no expansion of either entity.
    EXPECT_LT(fromEntities[0]->FText.size(), 20u);
    EXPECT_EQ(fromEntities[0]->FText.find("SECRET"), std::string::npos);
    EXPECT_EQ(test::describe(*fromEntities[1]), "LINE 0,0 10,0");

    open();
    // The line spans x 1 to 11, so the reply 10 keeps its scale 1 and the saved line is as drawn.
    constexpr int kDepth = 200000;
    std::string deep = "<svg>";
    for (int i = 0; i < kDepth; ++i)
        deep += "<g>";
    deep += R"svg(<line x1="1" y1="2" x2="11" y2="2"/>)svg";
    for (int i = 0; i < kDepth; ++i)
        deep += "</g>";
    deep += "</svg>";
    EXPECT_EQ(described(script->saved(importing(file("deep.svg", deep), true, {"10"}))),
              std::vector<std::string>{"LINE 1,2 11,2"});
}

// --- drawings as editors write them ---

// The width prompt answered by accepting what it proposes, as a user who wants the drawing at
// its own size does: the proposal is recorded, and the shapes keep the size the file gives
// them. The proposal and the shapes are then both checked against the size the file was drawn
// at, so a wrong scale shows in either, whatever the reply does.
class AcceptingDialogs : public test::ScriptedDialogs {
public:
    std::vector<std::string> proposed;
    std::string reply;  // empty: the width proposed

    // Records every preset shown and returns either the preset or the fixed reply; it never
    // returns an empty optional, so the prompt is never cancelled.
    std::optional<std::string> inputBox(const std::string&, const std::string&, const std::string& preset) override
    {
        proposed.push_back(preset);
        return reply.empty() ? preset : reply;
    }
};

struct DrawingCase {
    // File name under kFixtures.
    const char* file;
    TRectF bounds; // millimetres
};

// Each fixture is imported both whole and split, straight through importSvgFile with no script. It
// must show no message, propose once a width equal to the expected bounds' width, and give shapes
// whose bounds match within 0.01 mm.
TEST(SvgImportDrawings, ComeInAtTheirSizeInMillimetres)
{
    const DrawingCase cases[] = {
        {"vector_editor_mm.svg", {30, 40, 80, 70}},      {"rect_cm.svg", {10, 10, 60, 40}},
        {"rect_in.svg", {5.08f, 5.08f, 55.08f, 35.08f}}, {"rect_px.svg", {26.4583f, 26.4583f, 76.4583f, 56.4583f}},
        {"commercial_pt.svg", {10, 10, 60, 40}},         {"rect_cm.svgz", {10, 10, 60, 40}},
    };
    for (const bool split : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.file) + (split ? " split" : " whole"));
            test::TempFolder temp;
            fs::path path = kFixtures / c.file;
            // The .svgz case is made by gzipping the matching .svg into the temporary folder, so
            // it expects that drawing's bounds.
            if (path.extension() == ".svgz") {
                path = temp / c.file;
                test::putFile(path, gzipped(test::fileContent(kFixtures / fs::path(c.file).replace_extension(".svg"))));
            }
            AcceptingDialogs dialogs;
            TAppSession session({temp / "data", temp / "data/repository", temp / "data/catalogs"}, dialogs, nullptr);
            ASSERT_TRUE(importSvgFile(session, path, split));
            EXPECT_EQ(dialogs.texts(test::ScriptedDialogs::Kind::Message), std::vector<std::string>{});
            ASSERT_EQ(dialogs.proposed.size(), 1u);
            EXPECT_NEAR(std::stod(dialogs.proposed[0]), c.bounds.width(), 0.01);

            std::vector<THW_Path*> shapes;
            for (const auto& s : *session.editor().FDocument.PathList)
                shapes.push_back(s.get());
            ASSERT_FALSE(shapes.empty());
            // If shapesBounds gives no value, the default rectangle is compared instead.
            const TRectF b = shapesBounds(shapes).value_or(TRectF());
            EXPECT_NEAR(b.Left, c.bounds.Left, 0.01);
            EXPECT_NEAR(b.Top, c.bounds.Top, 0.01);
            EXPECT_NEAR(b.Right, c.bounds.Right, 0.01);
            EXPECT_NEAR(b.Bottom, c.bounds.Bottom, 0.01);
        }
    }
}

// The width offered and the width typed are the drawing's as drawn: curves by their extremes,
// not by their control points, which may stand well beyond them.
TEST(SvgImportDrawings, TheWidthTypedIsTheWidthThatComesIn)
{
    // The file is drawn from x -5 to 105, so 110 is proposed; the reply 200 must make the drawn
    // width 200 and the height scale by the same 200 / 110, within 0.1 percent.
    for (const bool split : {false, true}) {
        SCOPED_TRACE(split ? "split" : "whole");
        test::TempFolder temp;
        AcceptingDialogs dialogs;
        dialogs.reply = "200";
        TAppSession session({temp / "data", temp / "data/repository", temp / "data/catalogs"}, dialogs, nullptr);
        ASSERT_TRUE(importSvgFile(session, kFixtures / "rounded_edges_mm.svg", split));
        // From x -5 to 105 as drawn; the control points reach from -10 to 110.
        ASSERT_EQ(dialogs.proposed.size(), 1u);
        EXPECT_NEAR(std::stod(dialogs.proposed[0]), 110, 0.01);

        std::optional<TRectF> drawn;
        for (const auto& s : *session.editor().FDocument.PathList) {
            const TRectF b = s->FData.GetDrawnBounds();
            // The first shape's drawn bounds start the union and each later shape widens it.
            drawn = drawn ? drawn->united(b) : b;
        }
        ASSERT_TRUE(drawn);
        EXPECT_NEAR(drawn->width(), 200, 200 * 0.001);
        EXPECT_NEAR(drawn->height(), 40 * 200 / 110.0, 40 * 200 / 110.0 * 0.001);
    }
}

// A text layout that runs out of memory: always, or once texts are set at another size than
// the file's (which happens only when the shapes are built at the size asked).
class OutOfMemoryGlyphs final : public TextLayout {
public:
    // With always set, outline throws on every call; without it, only measure throws, and only for
    // sizes other than 10.
    explicit OutOfMemoryGlyphs(bool always) : always_(always) {}

    TextExtent measure(std::string_view, std::string_view, float fontSize) const override
    {
        if (!always_ && fontSize != 10)
            throw std::bad_alloc();
        return {fontSize, fontSize};
    }
    TPathData outline(std::string_view, std::string_view, float) const override
    {
        if (always_)
            throw std::bad_alloc();
        return {};
    }

private:
    bool always_;
};

// Memory running out while the drawing is read or while its shapes are built refuses the file
// with a message naming it; the program and the document go on as they were.
TEST(SvgImportDrawings, RunningOutOfMemoryRefusesTheFile)
{
    for (const bool whileReading : {true, false}) {
        SCOPED_TRACE(whileReading ? "while reading" : "while building");
        test::TempFolder temp;
        const fs::path svg = temp / "a.svg";
        test::putFile(svg, inSvg(R"svg(<line x2="10"/><text>A</text>)svg"));
        AcceptingDialogs dialogs;
        dialogs.reply = "20";
        const OutOfMemoryGlyphs layout(whileReading);
        TAppSession session({temp / "data", temp / "data/repository", temp / "data/catalogs"}, dialogs, &layout);
        EXPECT_FALSE(importSvgFile(session, svg, false));
        EXPECT_EQ(dialogs.texts(test::ScriptedDialogs::Kind::Message),
                  std::vector<std::string>{"Not enough memory to read \"" + svg.string() + "\"."});
        EXPECT_EQ(dialogs.proposed.size(), whileReading ? 0u : 1u);
        EXPECT_EQ(session.editor().FDocument.PathList->Count(), 0);
    }
}

} // namespace
} // namespace hw
