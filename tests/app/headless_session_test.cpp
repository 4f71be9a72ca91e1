/*
 * Tests THeadlessSession, which opens, saves and exports projects and runs scripts without a
 * window. Each test builds a Session holding a temporary folder for the app's data paths, a
 * RecordingImageWriter in place of the PNG writer, and a print callback that collects every
 * printed line. The test then drives the session and checks the document, the project name, the
 * change mark and the files written. Fixture projects are copied into the temp folder first, so
 * saves never touch them.
 */
#include "app/headless_session.h"

#include <gtest/gtest.h>

#include "app/script_dialogs.h"
#include "canvas/editor.h"
#include "common/json_file.h"
#include "model/hw_path.h"
#include "stitching/shape_json.h"
#include "tests/support/memory_limit.h"
#include "tests/support/recording_canvas.h"
#include "tests/support/shapes.h"
#include "tests/support/temp_folder.h"

namespace hw {
namespace {

// HW_TEST_DATA_DIR comes from the build; its cli folder holds the fixture projects and golden
// outputs.
const std::filesystem::path kCliData = std::filesystem::path(HW_TEST_DATA_DIR) / "cli";

// Paints into a recording canvas instead of a file.
class RecordingImageWriter : public TImageWriter {
public:
    // Paints the whole image as a single band starting at row 0, into a recording canvas sized
    // like the image. It keeps the file, size and dpi asked for and writes no file.
    Status writePng(const std::filesystem::path& file, int width, int height, double dpi,
                    const TImagePainter& paint) override
    {
        this->file = file;
        size = {width, height};
        this->dpi = dpi;
        canvas = std::make_unique<test::RecordingCanvas>(static_cast<float>(width), static_cast<float>(height));
        paint(*canvas, 0);
        return {};
    }
    std::filesystem::path file;
    std::pair<int, int> size;
    double dpi = 0;
    std::unique_ptr<test::RecordingCanvas> canvas;
};

struct Session {
    test::TempFolder temp;
    std::vector<std::string> printed;
    RecordingImageWriter images;
    // The session keeps its user data under temp/data, uses this writer for images and appends
    // every printed line to printed. The lambda captures this, so the fixture must stay where it
    // was built.
    THeadlessSession session{TAppPaths{temp / "data", temp / "data/repository", temp / "data/catalogs"},
                             THeadlessPlatform{nullptr, &images},
                             [this](const std::string& line) { printed.push_back(line); }, nullptr};

    // A copy in the test's folder: a save must never reach the fixtures.
    std::filesystem::path fixture(const std::string& name)
    {
        const auto copy = temp / name;
        std::filesystem::copy_file(kCliData / name, copy, std::filesystem::copy_options::overwrite_existing);
        return copy;
    }

    int shapeCount() { return session.editor().PathList().Count(); }
    bool changed() { return session.editor().PathList().FIsChanged; }
};

TEST(HeadlessSession, FailedOpenLeavesTheDocumentAsItWas)
{
    Session s;
    const auto bag = s.fixture("bag.hwc");
    ASSERT_TRUE(s.session.openProject(bag));
    ASSERT_EQ(s.shapeCount(), 3);

    // A truncated JSON file and a missing file must both fail with their path in the message. The
    // open bag.hwc keeps its three shapes and its name.
    test::putFile(s.temp / "broken.hwc", "{\"shapes\": [");
    for (const auto& bad : {s.temp / "missing.hwc", s.temp / "broken.hwc"}) {
        SCOPED_TRACE(bad.string());
        const Status st = s.session.openProject(bad);
        ASSERT_FALSE(st);
        EXPECT_NE(st.error().find(bad.string()), std::string::npos) << st.error();
        EXPECT_EQ(s.shapeCount(), 3);
        EXPECT_EQ(s.session.projectFile(), bag);
    }
}

TEST(HeadlessSession, ExportLeavesProjectNameAndChangeMark)
{
    Session s;
    const auto bag = s.fixture("bag.hwc");
    ASSERT_TRUE(s.session.openProject(bag));
    // The change mark is set by hand so the test can see that exporting to another file neither
    // clears it nor renames the project. The exported file must still match the golden save.
    s.session.editor().PathList().FIsChanged = true;
    ASSERT_TRUE(s.session.exportTo(s.temp / "copy.hwc"));
    EXPECT_EQ(test::fileContent(s.temp / "copy.hwc"), test::fileContent(kCliData / "bag.golden.hwc"));
    EXPECT_TRUE(s.changed());
    EXPECT_EQ(s.session.projectFile(), bag);
}

TEST(HeadlessSession, PngExportPaintsTheWholeDrawing)
{
    Session s;
    ASSERT_TRUE(s.session.openProject(s.fixture("two_lines.hwc")));
    TExportSettings settings;
    settings.dpi = 100;
    ASSERT_TRUE(s.session.exportTo(s.temp / "out.png", settings, {"--dpi"}));
    EXPECT_EQ(s.images.file, s.temp / "out.png");
    // 203 x 125 is what the fixture's two 1 mm lines give at 100 dpi: 51 x 31 mm of painted area,
    // rounded up to pixels, plus a pixel of margin on each side.
    EXPECT_EQ(s.images.size, (std::pair<int, int>{203, 125}));
    EXPECT_EQ(s.images.dpi, 100);
    EXPECT_EQ(s.images.canvas->ofOp(test::CanvasOp::StrokeLine).size(), 2u) << s.images.canvas->dump();
}

TEST(HeadlessSession, PngBeyondWhatReadersTakeIsRefusedBeforePainting)
{
    Session s;
    ASSERT_TRUE(s.session.openProject(s.fixture("two_lines.hwc")));
    TDocumentController& doc = s.session.editor().FDocument;
    // A 3000 mm line at 10000 dpi is about 1.18 million pixels wide, past the limit of one million
    // per side. The export must therefore fail before painting: the writer keeps an empty file
    // name and no file appears on disk.
    doc.addShape(test::line({0, 0}, {3000, 0}, {.id = doc.newId()}));
    TExportSettings settings;
    settings.dpi = 10000;
    const auto file = s.temp / "big.png";
    const Status st = s.session.exportTo(file, settings, {"--dpi"});
    ASSERT_FALSE(st);
    // The layout's error is prefixed with the target file's path.
    EXPECT_EQ(st.error().rfind(file.string() + ": the image would be ", 0), 0u) << st.error();
    EXPECT_NE(st.error().find("choose a lower --dpi"), std::string::npos) << st.error();
    EXPECT_TRUE(s.images.file.empty());
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(HeadlessSession, SaveNamesTheProject)
{
    Session s;
    ASSERT_TRUE(s.session.openProject(s.fixture("bag.hwc")));
    // Unlike export, saving under a new name makes that file the project's name and clears the
    // change mark.
    s.session.editor().PathList().FIsChanged = true;
    const auto file = s.temp / "mine.hwc";
    ASSERT_TRUE(s.session.saveProject(file));
    EXPECT_EQ(s.session.projectFile(), file);
    EXPECT_FALSE(s.changed());
    EXPECT_EQ(test::fileContent(file), test::fileContent(kCliData / "bag.golden.hwc"));
}

TEST(HeadlessSession, NewOffersToSaveAChangedDocument)
{
    struct Case {
        const char* what;
        std::vector<std::string> answers;
        bool succeeds;
        bool saved;  // into temp/saved.hwc
    };
    // Answers are used in order: first for the save question, then for the Save As file prompt.
    // With nothing queued the command fails, "no" discards the drawing, and "yes" needs both a
    // chosen file and a successful save before the new document starts.
    const Case cases[] = {
        {"nobody answers", {}, false, false},
        {"cancel", {"cancel"}, false, false},
        {"no discards", {"no"}, true, false},
        {"yes saves through Save As", {"yes", "SAVED"}, true, true},
        {"yes, then no file chosen", {"yes", "cancel"}, false, false},
        {"yes, and the save fails", {"yes", "UNWRITABLE"}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Session s;
        // A drawing that was never saved under a name.
        for (float y : {0.0f, 10.0f, 20.0f}) {
            TDocumentController& doc = s.session.editor().FDocument;
            doc.addShape(test::line({0, y}, {10, y}, {.id = doc.newId()}));
        }
        s.session.editor().PathList().FIsChanged = true;
        int line = 1;
        // SAVED becomes a writable path in the temp folder and UNWRITABLE a path under a folder
        // that does not exist. Other answers are queued unchanged, each with its own script line
        // number.
        for (std::string a : c.answers)
            s.session.dialogs().queueAnswer(a == "SAVED"        ? (s.temp / "saved.hwc").string()
                                            : a == "UNWRITABLE" ? (s.temp / "no/such/dir.hwc").string()
                                                                : a,
                                            line++);
        const Status st = s.session.newProject();
        EXPECT_EQ(static_cast<bool>(st), c.succeeds) << st.error();
        // A failed save says why rather than only that nothing happened.
        if (c.answers.size() == 2 && c.answers[1] == "UNWRITABLE") {
            EXPECT_NE(st.error().find("dir.hwc"), std::string::npos) << st.error();
        }
        // Every queued answer must be used, so a case that asks too few questions fails here.
        EXPECT_FALSE(s.session.dialogs().hasQueuedAnswers());
        EXPECT_EQ(std::filesystem::exists(s.temp / "saved.hwc"), c.saved);
        // A new project empties the document, clears the change mark and leaves no file name. A
        // failed one keeps all three shapes and the mark.
        if (c.succeeds) {
            EXPECT_EQ(s.shapeCount(), 0);
            EXPECT_FALSE(s.changed());
            EXPECT_TRUE(s.session.projectFile().empty());
        } else {
            EXPECT_EQ(s.shapeCount(), 3);
            EXPECT_TRUE(s.changed());
        }
    }
}

TEST(HeadlessSession, ScriptRunsAgainstTheSession)
{
    Session s;
    // The script opens the fixture, asks for status and saves. Exactly one printed line is
    // expected from the three commands.
    test::putFile(s.temp / "s.txt", "open " + s.fixture("bag.hwc").string() + "\nstatus\nsave " +
                                        (s.temp / "out.hwc").string() + "\n");
    ASSERT_TRUE(s.session.runScript(s.temp / "s.txt"));
    EXPECT_EQ(test::fileContent(s.temp / "out.hwc"), test::fileContent(kCliData / "bag.golden.hwc"));
    EXPECT_EQ(s.printed.size(), 1u);

    // A script file that does not exist fails with its name in the message.
    const Status missing = s.session.runScript(s.temp / "none.txt");
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().find("none.txt"), std::string::npos) << missing.error();
}

// Opening without a window (a script, --export) prints the irons the library lacks.
TEST(HeadlessSession, IronsTheLibraryLacksArePrintedOnOpening)
{
    Session s;
    // Loading the user data gives the session its iron library, against which the opened hole's
    // iron is checked.
    s.session.loadUserData();
    Json hole = toJson(*test::hole({0, 0}, {{-0.5f, 0}, {0.5f, 0}}, {.id = 1}));
    // The hole's iron entry is one the library lacks; the expected message shows it reported as
    // Diamond 5.5mm.
    hole["pr"] = Json{{"bt", "D"}, {"p", "5.5"}};
    Json root = Json::object();
    root["shapes"] = Json::array({hole});
    test::putFile(s.temp / "holes.hwc", toJsonFileBytes(root));
    ASSERT_TRUE(s.session.openProject(s.temp / "holes.hwc"));
    EXPECT_EQ(s.printed,
              std::vector<std::string>{"message: These pricking irons are not in your library: Diamond 5.5mm"});
    ASSERT_TRUE(s.session.saveProject(s.temp / "again.hwc"));
    // Saving must keep the iron entry exactly as it was read, even though the library does not
    // have it.
    EXPECT_NE(test::fileContent(s.temp / "again.hwc").find(R"("pr":{"bt":"D","p":"5.5"})"), std::string::npos);
}

// A script of millions of lines under a memory cap is refused with a message naming it, before
// any of it runs.
TEST(HeadlessSession, AScriptTooBigForMemoryIsRefused)
{
    if (!test::memoryCapsWork())
        GTEST_SKIP() << "an address-space cap does not work under AddressSanitizer";
    Session s;
    std::string script;
    // Each "status\n" line is 7 bytes, so 48 MiB of them is about 7.2 million lines.
    while (script.size() < (std::size_t{48} << 20))
        script += "status\n";
    test::putFile(s.temp / "s.txt", script);
    // The test's own copy of the text is freed before the cap is set, so only the session's
    // reading counts against it.
    script.clear();
    script.shrink_to_fit();
    const std::string expected = "Not enough memory to read \"" + (s.temp / "s.txt").string() + "\".";
    EXPECT_EQ(test::runWithMemoryCap(std::size_t{128} << 20,
                                     [&] {
                                         const Status run = s.session.runScript(s.temp / "s.txt");
                                         // The run must fail with exactly the memory message
                                         // naming the file. Nothing may be printed, which shows
                                         // that no line of the script ran.
                                         return !run && run.error() == expected && s.printed.empty();
                                     }),
              "ok");
}

}  // namespace
}  // namespace hw
