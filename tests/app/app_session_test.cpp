/*
 * Drives TAppSession through whole runs of the program on a temporary data folder: first starts,
 * the choice of language, opening and saving projects, autosave and recovery, unreadable user
 * files, shut-down, and the messages each layer shows. App ties one folder to one session and one
 * set of scripted dialogs, and restart() ends that session before starting a new one on the same
 * folder, so the second run sees what the first left behind. Answers are queued before each
 * command runs. TickingDialogs can run a callback while a dialog is open, and letTimePass moves
 * the document's timestamps back so the autosave delay has passed without any waiting.
 */
#include "app/app_session.h"

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <functional>
#include <map>

#include "app/dialog_commands.h"
#include "app/embedded_archive.h"
#include "app/headless_session.h"
#include "app/script_dialogs.h"
#include "canvas/editor.h"
#include "common/ini_file.h"
#include "common/multi_lang.h"
#include "model/hw_path.h"
#include "stitching/pricking_iron_library.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/shapes.h"
#include "tests/support/temp_folder.h"

namespace hw {
namespace {

namespace fs = std::filesystem;
using Kind = test::ScriptedDialogs::Kind;

// The fixtures are read from here but are always copied into the test's own folder first (see
// fixture()).
const fs::path kCliData = fs::path(HW_TEST_DATA_DIR) / "cli";
// The title with no project file; a title with a project is the file name, " - ", then this text.
const std::string kBareTitle = "Hidewright ver2.8.3";

// An options file of a run of this version that does not open the demo.
constexpr std::string_view kQuietOptions = "[Version]\r\nAppVersion=2.8.3\r\n[Demo]\r\nLoadAtStartup=0\r\n";

// Scripted answers; `whileShown` runs while a question or the open-file dialog is up, as the
// window's timer does inside a real dialog's event loop.
class TickingDialogs : public test::ScriptedDialogs {
public:
    // Runs before the scripted answer is returned, so a test can look at the autosave file while a
    // question or the open dialog is still up.
    std::function<void()> whileShown;

    TDialogResult askYesNo(const std::string& text, bool withCancel) override
    {
        if (whileShown)
            whileShown();
        return ScriptedDialogs::askYesNo(text, withCancel);
    }
    std::optional<std::string> openFile(const std::string& title, const std::string& filter) override
    {
        if (whileShown)
            whileShown();
        return ScriptedDialogs::openFile(title, filter);
    }
};

// One data folder, and one run of the program on it at a time.
struct App {
    test::TempFolder temp;
    TAppPaths paths{temp / "data", temp / "data/repository", temp / "data/catalogs"};
    // Member order matters here: the session holds a reference to *dialogs, and members are
    // destroyed in reverse order, so the session goes before its dialogs and before the folder.
    std::unique_ptr<TickingDialogs> dialogs = std::make_unique<TickingDialogs>();
    std::unique_ptr<TAppSession> session = std::make_unique<TAppSession>(paths, *dialogs, nullptr);

    // The program ends and starts again on the same folder.
    void restart()
    {
        // The old session is destroyed before its dialogs are replaced, because it still refers to
        // them.
        session.reset();
        dialogs = std::make_unique<TickingDialogs>();
        session = std::make_unique<TAppSession>(paths, *dialogs, nullptr);
    }

    fs::path data(std::string_view name) const { return paths.FAppDataPath / name; }
    void putData(std::string_view name, std::string_view content)
    {
        fs::create_directories(data(name).parent_path());
        test::putFile(data(name), content);
    }
    // A copy in the test's folder: a save must never reach the fixtures.
    fs::path fixture(const std::string& name, const std::string& as = {})
    {
        // The copy gets the name `as` when one is given, so one fixture can stand under several
        // names.
        const fs::path copy = temp / (as.empty() ? name : as);
        fs::copy_file(kCliData / name, copy, fs::copy_options::overwrite_existing);
        return copy;
    }

    TEditor& editor() { return session->editor(); }
    int shapeCount() { return editor().PathList().Count(); }
    bool changed() { return editor().PathList().FIsChanged; }
    std::vector<std::string> messages() const { return dialogs->texts(Kind::Message); }

    // A line drawn by the user: the document is changed.
    void drawLine(float y)
    {
        // A fresh id per line keeps the ids unique; the commit makes the document count as
        // changed, which the close and autosave tests rely on.
        editor().FDocument.addShape(test::line({0, y}, {10, y}, {.id = editor().FDocument.newId()}));
        editor().commit();
    }
    // The autosave delay passes: the last edit and the last autosave lie well behind.
    void letTimePass()
    {
        TShapeList& doc = editor().PathList();
        // All three times move back by 10 seconds, so whichever of them the autosave timer
        // compares, the delay counts as over.
        for (TDateTime* t : {&doc.FLastChangeTime, &doc.FLastSavedTime, &doc.FLastOperatedTime})
            *t -= std::chrono::seconds(10);
    }
    fs::path autosave() const { return session->autosaveFile(); }
};

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

TEST(AppSession, FirstStartInstallsTheDemosAndOpensOneInTheUsersLanguage)
{
    struct Case {
        const char* systemLanguage;
        const char* language;
        const char* demo;
    };
    // An empty or unknown system language ("xx") falls back to English; German has no demo of its
    // own and gets the English one; both demos are unpacked whatever the language.
    const Case cases[] = {
        {"", "en", kDemoProjectEn},
        {"de_DE", "de", kDemoProjectEn},
        {"ja_JP", "ja", kDemoProjectJa},
        {"xx", "en", kDemoProjectEn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.systemLanguage);
        App app;
        // TStartupArgs is given as the project to open, the system language and the installed font
        // families, in that order.
        ASSERT_TRUE(app.session->startUp(TStartupArgs{{}, c.systemLanguage, {}}));
        for (const fs::path& folder : {app.paths.FAppDataPath, app.paths.FRepositoryPath, app.paths.FCatalogPath})
            EXPECT_TRUE(fs::is_directory(folder)) << folder;
        EXPECT_TRUE(fs::is_regular_file(app.data("demo") / kDemoProjectEn));
        EXPECT_TRUE(fs::is_regular_file(app.data("demo") / kDemoProjectJa));
        // On a first run the release notes are the only message shown.
        EXPECT_EQ(app.messages(), std::vector<std::string>{TAppSession::releaseNotes()});
        EXPECT_EQ(app.editor().FLangID, c.language);
        EXPECT_EQ(app.session->projectFile(), app.data("demo") / c.demo);
        EXPECT_EQ(app.session->title(), std::string(c.demo) + " - " + kBareTitle);
        EXPECT_TRUE(app.session->demoPanelVisible());
        // The demo turns off layer highlighting.
        EXPECT_TRUE(app.editor().FDocument.FNoLayerHighlight);
        EXPECT_GT(app.shapeCount(), 0);
        EXPECT_FALSE(app.changed());

        // The next start is not a first run: no release notes, the same demo again.
        ASSERT_TRUE(app.session->shutDown());
        app.restart();
        // The same language again, so the demo chosen on the second start can be compared with the
        // first.
        ASSERT_TRUE(app.session->startUp(TStartupArgs{{}, c.systemLanguage, {}}));
        EXPECT_TRUE(app.messages().empty());
        EXPECT_EQ(app.session->projectFile(), app.data("demo") / c.demo);
    }
}

TEST(AppSession, LanguageComesFromTheOptionsThenTheSystem)
{
    struct Case {
        const char* options;
        const char* system;
        const char* expected;
    };
    // An empty LangID counts as none; an unknown one ("xx") is skipped in favour of the system
    // language; system codes are mapped, e.g. "zh_CN" to "zh-cn" and "pt-BR" to "pb"; with nothing
    // known, "en".
    const Case cases[] = {
        {"", "", "en"},   {"", "ja", "ja"}, {"", "zh_CN", "zh-cn"}, {"", "pt-BR", "pb"},
        {"de", "ja", "de"}, {"xx", "ja", "ja"}, {"xx", "yy", "en"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.options) + " / " + c.system);
        App app;
        app.putData(kOptionsFileName, std::string(kQuietOptions) + "[General]\r\nLangID=" + c.options + "\r\n");
        ASSERT_TRUE(app.session->startUp(TStartupArgs{{}, c.system, {"Arial", "Helvetica"}}));
        EXPECT_EQ(app.editor().FLangID, c.expected);
        // The language must reach the editor, the document and the options alike, not just one of
        // them.
        EXPECT_EQ(app.editor().PathList().FLangID, c.expected);
        EXPECT_EQ(app.editor().FOptions.FLangID, c.expected);
        // Iron names follow the language; the tree shows them with the default iron chosen.
        const bool japanese = std::string(c.expected) == "ja";
        const std::map<std::string, std::string> diamonds{
            {"en", "Diamond 4mm"}, {"ja", "菱目 4mm"}, {"zh-cn", "菱形 4mm"}, {"pb", "Diamante 4mm"}, {"de", "Diamant 4mm"}};
        const std::string diamond4 = diamonds.at(c.expected);
        ASSERT_TRUE(app.session->currentIron());
        EXPECT_EQ(app.session->currentIron()->iron->FName, diamond4);
        const auto selected = app.session->ironTree().selected();
        ASSERT_TRUE(selected);
        // selected->top is the row index into the tree's items.
        EXPECT_EQ(app.session->ironTree().items()[static_cast<size_t>(selected->top)].text, diamond4);
        // The text font: Helvetica where installed, Meiryo for Japanese (not installed here: a
        // plain face of the list instead).
        EXPECT_EQ(app.session->windowSettings().textFont, japanese ? "Arial" : "Helvetica");
        EXPECT_EQ(app.session->windowSettings().fontList, (std::vector<std::string>{"Arial", "Helvetica"}));
    }
}

// Without Helvetica or Arial a plain sans-serif face is chosen, not the family that sorts first.
TEST(AppSession, TextFontFallsBackToAPlainFace)
{
    App app;
    app.putData(kOptionsFileName, std::string(kQuietOptions));
    ASSERT_TRUE(app.session->startUp(TStartupArgs{{}, "en", {"DejaVu Math TeX Gyre", "DejaVu Sans", "DejaVu Serif"}}));
    // The control is checked as well as the setting, so the chosen face must actually reach the
    // text tool.
    EXPECT_EQ(app.session->windowSettings().textFont, "DejaVu Sans");
    EXPECT_EQ(app.editor().controls.text("cmbFontNames"), "DejaVu Sans");
}

TEST(AppSession, ProjectArgumentIsOpenedAndTheAutosaveFileLeftAlone)
{
    struct Case {
        const char* what;
        bool broken;
    };
    // The leftover autosave is put in place before start-up; with a project argument it is neither
    // loaded nor deleted, and stays byte for byte as it was.
    for (const Case c : {Case{"a sound project", false}, Case{"a damaged project", true}}) {
        SCOPED_TRACE(c.what);
        App app;
        app.putData("autosave_17.tmp", test::fileContent(kCliData / "two_lines.hwc"));
        const fs::path project = c.broken ? app.temp / "broken.hwc" : app.fixture("bag.hwc");
        if (c.broken)
            test::putFile(project, "{\"shapes\": [");
        ASSERT_TRUE(app.session->startUp(TStartupArgs{project, "", {}}));

        if (c.broken) {
            // A damaged project is reported, and the session starts empty and untitled instead of
            // failing.
            ASSERT_FALSE(app.messages().empty());
            EXPECT_EQ(app.shapeCount(), 0);
            EXPECT_EQ(app.session->title(), kBareTitle);
        } else {
            EXPECT_EQ(app.shapeCount(), 3);
            EXPECT_EQ(app.session->projectFile(), project);
            EXPECT_EQ(app.session->title(), "bag.hwc - " + kBareTitle);
        }
        EXPECT_FALSE(app.changed());
        // Neither recovered nor covered by the demo.
        EXPECT_FALSE(app.session->demoPanelVisible());
        EXPECT_EQ(test::fileContent(app.data("autosave_17.tmp")), test::fileContent(kCliData / "two_lines.hwc"));
    }
}

TEST(AppSession, UnreadableUserFilesAreKeptAndTheAutosaveRecovered)
{
    App app;
    // Any text reads as options; a folder in the file's place cannot be read (nor replaced).
    const std::string options = "[General]\r\nLangID=de\r\n";
    app.putData(std::string(kOptionsFileName) + "/hw_options.ini", options);
    const std::string badIrons = "{\"pricking_iron_groups\": [";
    app.putData(std::string(kPrickingIronsFileName), badIrons);
    app.putData(std::string(kOptionsFileName) + ".unreadable", "from an earlier start");
    app.putData("autosave_17.tmp", test::fileContent(kCliData / "two_lines.hwc"));
    ASSERT_TRUE(app.session->startUp(TStartupArgs{}));

    // The defaults stand in, and the user hears once where the damaged files went.
    EXPECT_EQ(app.editor().FLangID, "en");
    // 14 is the number of built-in iron groups used when the user's file cannot be read.
    EXPECT_EQ(app.session->irons().size(), 14u);
    const fs::path keptOptions = app.data(std::string(kOptionsFileName) + ".unreadable");
    const fs::path keptIrons = app.data(std::string(kPrickingIronsFileName) + ".unreadable");
    // The earlier ".unreadable" file has made room for the newly kept folder, which still holds
    // the options text unchanged.
    EXPECT_EQ(test::fileContent(keptOptions / "hw_options.ini"), options);
    EXPECT_EQ(test::fileContent(keptIrons), badIrons);
    const auto messages = app.messages();
    // The kept files, the release notes of a first run, then what was recovered.
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_TRUE(contains(messages[0], keptOptions.string())) << messages[0];
    EXPECT_TRUE(contains(messages[0], keptIrons.string())) << messages[0];
    EXPECT_EQ(messages[1], TAppSession::releaseNotes());
    EXPECT_TRUE(contains(messages[2], "recovered from the automatic save of 20")) << messages[2];

    // The crashed run's drawing is back, unsaved; a leftover without its lock file has lost its
    // project's name, and the drawing is untitled.
    EXPECT_EQ(app.shapeCount(), 2);
    EXPECT_TRUE(app.changed());
    EXPECT_FALSE(app.session->demoPanelVisible());
    EXPECT_EQ(app.session->title(), kBareTitle);
    // The leftover and its companion file are both removed once recovered, so the next start does
    // not recover them again.
    EXPECT_FALSE(fs::exists(app.data("autosave_17.tmp")));
    EXPECT_FALSE(fs::exists(app.data("delete_anytime_17.tmp")));

    // Save asks for a real name rather than writing into the data folder.
    app.dialogs->answerSaveFile((app.temp / "rescued").string());
    ASSERT_TRUE(app.session->actSaveProjectExecute());
    // An empty preset: the dialog does not offer a name inside the data folder.
    EXPECT_EQ(app.dialogs->shown().back().preset, "");
    // ".hwc" is added to a name given without it.
    EXPECT_EQ(app.session->projectFile(), app.temp / "rescued.hwc");
    EXPECT_FALSE(app.changed());

    // Shut-down writes fresh files beside the kept ones.
    ASSERT_TRUE(app.session->shutDown());
    // Shut-down replaces the unreadable irons file with the 14 defaults, which read back without
    // error, and the kept copies are left untouched.
    TPrickingIronGroups reread;
    EXPECT_TRUE(loadPrickingIrons(reread, app.data(std::string(kPrickingIronsFileName)), "en"));
    EXPECT_EQ(reread.size(), 14u);
    EXPECT_TRUE(fs::is_regular_file(app.data(kOptionsFileName)));
    EXPECT_EQ(test::fileContent(keptOptions / "hw_options.ini"), options);
    EXPECT_EQ(test::fileContent(keptIrons), badIrons);
}

TEST(AppSession, IronFileKeptWheneverPartOfItCouldNotBeRead)
{
    const std::string good =
        R"({"iron": {"nm": "Mine 3mm", "bt": "D", "p": "3.0", "w": "1.0", "h": "2.0", "a": "30.0"}, "blades": ["1", "4"]})";
    struct Case {
        const char* what;
        std::string content;
        size_t groups;
        bool kept;
    };
    // When only some groups are readable the good ones are used and the file is still kept; a
    // sound but empty list falls back to the 14 defaults without keeping anything; the first case
    // starts with a byte-order mark and then garbage.
    const Case cases[] = {
        {"not JSON", "\xEF\xBB\xBF{{{", 14, true},
        {"no group list", R"({"meta": {}})", 14, true},
        {"one group of two unreadable", R"({"pricking_iron_groups": [)" + good + R"(, {"iron": 5}]})", 1, true},
        {"sound", R"({"pricking_iron_groups": [)" + good + "]}", 1, false},
        {"sound but empty", R"({"pricking_iron_groups": []})", 14, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        App app;
        app.putData(kOptionsFileName, kQuietOptions);
        app.putData(std::string(kPrickingIronsFileName), c.content);
        ASSERT_TRUE(app.session->startUp(TStartupArgs{}));
        EXPECT_EQ(app.session->irons().size(), c.groups);
        const fs::path kept = app.data(std::string(kPrickingIronsFileName) + ".unreadable");
        EXPECT_EQ(fs::exists(kept), c.kept);
        EXPECT_EQ(app.messages().size(), c.kept ? 1u : 0u);
        if (c.kept) {
            EXPECT_EQ(test::fileContent(kept), c.content);
            // The damaged file is moved, not copied, so its original name is free for the file
            // written at shut-down.
            EXPECT_FALSE(fs::exists(app.data(std::string(kPrickingIronsFileName))));
        }
    }
}

TEST(AppSession, AskToSaveOnClose)
{
    struct Case {
        const char* what;
        bool named;                        // the project has a file
        std::vector<TDialogResult> answers;
        std::optional<std::string> saveAs;  // the Save As answer, when asked
        bool closes;
        bool savedInto;                     // the project file (or chosen.hwc) holds the drawing
        bool autosaveDeleted;
        bool failureShown;
    };
    // In the unnamed "yes" cases a Save As dialog follows; no answer means it was cancelled, and a
    // path under a folder that does not exist makes the save fail.
    const Case cases[] = {
        {"yes saves", true, {TDialogResult::Yes}, std::nullopt, true, true, true, false},
        {"yes, unnamed: Save As", false, {TDialogResult::Yes}, "chosen", true, true, true, false},
        {"yes, Save As cancelled", false, {TDialogResult::Yes}, std::nullopt, false, false, false, false},
        {"yes, the save fails", false, {TDialogResult::Yes}, "no/such/folder/x.hwc", false, false, false, true},
        {"no discards", true, {TDialogResult::No}, std::nullopt, true, false, true, false},
        {"cancel stays", true, {TDialogResult::Cancel}, std::nullopt, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        App app;
        app.putData(kOptionsFileName, kQuietOptions);
        ASSERT_TRUE(app.session->startUp(TStartupArgs{}));
        fs::path target = app.temp / "chosen.hwc";
        if (c.named) {
            target = app.fixture("bag.hwc");
            ASSERT_TRUE(app.session->openProject(target));
        }
        const std::string before = test::fileContent(target);
        app.drawLine(50);
        // An autosave file is written first, so each case can check whether closing deletes it.
        ASSERT_TRUE(app.session->writeProjectCopy(app.session->autosaveFile()));
        const int shapes = app.shapeCount();

        for (TDialogResult a : c.answers)
            app.dialogs->answerYesNo(a);
        // Only an unnamed project that is told to save is asked for a file name.
        if (!c.named && c.answers.front() == TDialogResult::Yes)
            app.dialogs->answerSaveFile(c.saveAs ? std::optional<std::string>((app.temp / *c.saveAs).string())
                                                 : std::nullopt);
        EXPECT_EQ(app.session->closeQuery(), c.closes);

        // Comparing with the content before the edit shows whether the drawing was written into
        // the target.
        EXPECT_EQ(test::fileContent(target) != before, c.savedInto);
        EXPECT_EQ(!fs::exists(app.session->autosaveFile()), c.autosaveDeleted);
        EXPECT_EQ(app.messages().size(), c.failureShown ? 1u : 0u);
        if (c.failureShown) {
            EXPECT_TRUE(contains(app.messages()[0], "x.hwc")) << app.messages()[0];
        }
        // Whatever happened, the drawing is still the one on screen.
        EXPECT_EQ(app.shapeCount(), shapes);
        // The document stays marked as changed exactly when nothing was saved.
        EXPECT_EQ(app.changed(), !c.savedInto);

        // The timer goes on while the window closes: a discarded drawing is not written again.
        app.letTimePass();
        // A tick after a discarded close must not write the autosave again; one where the close
        // was refused or failed must not delete it either.
        app.session->timerTick();
        EXPECT_EQ(!fs::exists(app.autosave()), c.autosaveDeleted);
    }
}

TEST(AppSession, AutosaveKeepsTheDocumentOnScreenThroughTheSaveQuestion)
{
    // NotAsked: the command asks only whether to save, with no open-file dialog; Broken: the file
    // chosen cannot be read.
    enum class Open { NotAsked, Cancel, Broken, Sound };
    struct Case {
        const char* command;
        Open open;
        bool replaced;
    };
    const Case cases[] = {
        {"actLoadProject", Open::Cancel, false},
        {"actLoadProject", Open::Broken, false},
        {"actLoadProject", Open::Sound, true},
        {"actNewProject", Open::NotAsked, true},
        {"actOpenDemoProject", Open::NotAsked, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + std::to_string(static_cast<int>(c.open)));
        App app;
        app.putData(kOptionsFileName, kQuietOptions);
        ASSERT_TRUE(app.session->startUp(TStartupArgs{}));
        app.drawLine(0);
        app.letTimePass();
        // The first line is autosaved now; that content is what every check made during the
        // dialogs must still find.
        app.session->timerTick();
        ASSERT_TRUE(fs::exists(app.autosave()));
        const std::string autosaved = test::fileContent(app.autosave());
        // A second line the timer has not written yet.
        app.drawLine(10);
        app.letTimePass();

        std::vector<std::string> seenInDialogs;
        // Each time a dialog is shown the timer ticks and the autosave's content is recorded, as
        // it would be during a real dialog's event loop.
        app.dialogs->whileShown = [&app, &seenInDialogs] {
            app.session->timerTick();
            seenInDialogs.push_back(test::fileContent(app.autosave()));
        };
        // "No" to the save question, so the drawing on screen is not saved before the open or
        // replace.
        app.dialogs->answerYesNo(TDialogResult::No);
        if (c.open == Open::Cancel) {
            app.dialogs->answerOpenFile(std::nullopt);
        } else if (c.open == Open::Broken) {
            test::putFile(app.temp / "broken.hwc", "{\"shapes\": [");
            app.dialogs->answerOpenFile((app.temp / "broken.hwc").string());
        } else if (c.open == Open::Sound) {
            app.dialogs->answerOpenFile(app.fixture("bag.hwc").string());
        }
        ASSERT_TRUE(app.editor().commands.execute(c.command));
        app.dialogs->whileShown = nullptr;
        // Nothing was written while the dialogs were up.
        EXPECT_EQ(seenInDialogs, std::vector<std::string>(seenInDialogs.size(), autosaved));
        EXPECT_FALSE(seenInDialogs.empty());

        app.letTimePass();
        app.session->timerTick();
        // A replaced drawing leaves no autosave for the next start; one that stays gets the
        // autosave rewritten at the next tick, matching a fresh copy of the drawing.
        if (c.replaced) {
            // Nothing of the discarded drawing is left for the next start to recover.
            EXPECT_FALSE(app.changed());
            EXPECT_FALSE(fs::exists(app.autosave()));
        } else {
            // The drawing stays, and so does its autosave, now with the second line.
            EXPECT_EQ(app.shapeCount(), 2);
            EXPECT_TRUE(app.changed());
            const fs::path copy = app.temp / "copy.hwc";
            ASSERT_TRUE(app.session->writeProjectCopy(copy));
            EXPECT_EQ(test::fileContent(app.autosave()), test::fileContent(copy));
        }
    }
}

// Each problem should produce exactly one message, whether the autosave cannot be written or a
// leftover cannot be read.
TEST(AppSession, AutosaveProblemsAreShownOnce)
{
    {
        SCOPED_TRACE("the autosave cannot be written");
        App app;
        app.putData(kOptionsFileName, kQuietOptions);
        ASSERT_TRUE(app.session->startUp(TStartupArgs{}));
        app.drawLine(0);
        app.letTimePass();
        app.session->timerTick();
        ASSERT_TRUE(fs::exists(app.autosave()));
        // A folder in the file's place cannot be replaced.
        fs::remove(app.autosave());
        // A folder where the autosave file goes blocks the next write; its message names the file.
        fs::create_directories(app.autosave() / "in the way");
        app.drawLine(1);
        app.letTimePass();
        app.session->timerTick();
        ASSERT_EQ(app.messages().size(), 1u);
        EXPECT_TRUE(contains(app.messages()[0], app.autosave().filename().string())) << app.messages()[0];
    }
    {
        SCOPED_TRACE("a leftover autosave does not load");
        App app;
        app.putData(kOptionsFileName, kQuietOptions);
        // A leftover that does not parse gives one message and an empty drawing instead of a
        // failed start.
        app.putData("autosave_17.tmp", "{\"shapes\": [");
        ASSERT_TRUE(app.session->startUp(TStartupArgs{}));
        EXPECT_EQ(app.messages().size(), 1u);
        EXPECT_EQ(app.shapeCount(), 0);
    }
}

TEST(AppSession, NewProjectForgetsTheFileSoSaveAsksForOne)
{
    App app;
    app.putData(kOptionsFileName, kQuietOptions);
    ASSERT_TRUE(app.session->startUp(TStartupArgs{}));
    const fs::path a = app.fixture("bag.hwc", "a.hwc");
    ASSERT_TRUE(app.session->openProject(a));
    EXPECT_EQ(app.session->title(), "a.hwc - " + kBareTitle);

    // A new project drops the file name, so the title goes bare and the next save must ask for
    // one.
    ASSERT_TRUE(app.session->actNewProjectExecute());
    EXPECT_EQ(app.session->title(), kBareTitle);
    EXPECT_TRUE(app.session->projectFile().empty());
    EXPECT_EQ(app.shapeCount(), 0);
    EXPECT_FALSE(app.changed());

    app.drawLine(0);
    app.dialogs->answerSaveFile((app.temp / "b").string());
    ASSERT_TRUE(app.session->actSaveProjectExecute());
    // The save dialog is offered the project file filter.
    EXPECT_EQ(app.dialogs->shown().back().detail, kProjectFileFilter);
    EXPECT_EQ(app.session->title(), "b.hwc - " + kBareTitle);
    EXPECT_TRUE(fs::is_regular_file(app.temp / "b.hwc"));

    // Save As starts from the current file; cancelling it is no failure to show.
    app.dialogs->answerSaveFile(std::nullopt);
    ASSERT_TRUE(app.editor().commands.execute("actSaveProjectAs"));
    // Save As proposes the current file, and cancelling it shows no message.
    EXPECT_EQ(app.dialogs->shown().back().preset, (app.temp / "b.hwc").string());
    EXPECT_TRUE(app.messages().empty());
}

TEST(AppSession, DemoProjectFollowsTheLanguageAndItsPanel)
{
    App app;
    app.putData(kOptionsFileName, kQuietOptions);
    ASSERT_TRUE(app.session->startUp(TStartupArgs{}));
    EXPECT_FALSE(app.session->demoPanelVisible());

    // The demo follows the language in force when it is opened, not the one at start-up.
    app.session->applyLanguage("ja");
    ASSERT_TRUE(app.session->actOpenDemoProjectExecute());
    EXPECT_EQ(app.session->projectFile(), app.data("demo") / kDemoProjectJa);
    EXPECT_TRUE(app.session->demoPanelVisible());
    EXPECT_TRUE(app.editor().FDocument.FNoLayerHighlight);

    // Opening another project hides the panel and the demo's layer setting.
    const fs::path bag = app.fixture("bag.hwc");
    app.dialogs->answerOpenFile(bag.string());
    // Loading any other project clears both the panel and the demo's layer setting.
    ASSERT_TRUE(app.editor().commands.execute("actLoadProject"));
    EXPECT_EQ(app.session->projectFile(), bag);
    EXPECT_FALSE(app.session->demoPanelVisible());
    EXPECT_FALSE(app.editor().FDocument.FNoLayerHighlight);
}

TEST(AppSession, DemoThatCannotBeUnpackedIsReportedNotFound)
{
    App app;
    app.putData(kOptionsFileName, kQuietOptions);
    // A file where the demo folder should be: nothing can be unpacked.
    app.putData("demo", "in the way");
    ASSERT_TRUE(app.session->startUp(TStartupArgs{}));
    // The command itself still succeeds; the failure reaches the user only as a message.
    ASSERT_TRUE(app.editor().commands.execute("actOpenDemoProject"));
    EXPECT_EQ(app.messages(), std::vector<std::string>{"Demo project file not found."});
    EXPECT_FALSE(app.session->demoPanelVisible());
    EXPECT_TRUE(app.session->projectFile().empty());
}

TEST(AppSession, ShutDownWritesOptionsAndIrons)
{
    App app;
    ASSERT_TRUE(app.session->startUp(TStartupArgs{{}, "", {"Arial"}}));
    app.session->applyLanguage("de");
    app.session->windowSettings().loadDemoAtStartup = false;
    // The blade list of the first group must hold 3 after a round trip through the file.
    app.session->irons().front()->addPrickingIron(3);
    ASSERT_TRUE(app.session->shutDown());

    const IniFile ini = IniFile::parse(test::fileContent(app.data(kOptionsFileName)));
    EXPECT_EQ(ini.readString("Version", "AppVersion", ""), "2.8.3");
    EXPECT_EQ(ini.readString("General", "LangID", ""), "de");
    EXPECT_FALSE(ini.readBool("Demo", "LoadAtStartup", true));
    // The installed families are written to the options under numbered keys.
    EXPECT_EQ(ini.readString("Font", "family0", ""), "Arial");
    TPrickingIronGroups irons;
    ASSERT_TRUE(loadPrickingIrons(irons, app.data(std::string(kPrickingIronsFileName)), "en"));
    ASSERT_EQ(irons.size(), 14u);
    EXPECT_EQ(irons.front()->FAvailableBlades, (std::vector<int>{1, 2, 3, 5, 10}));

    // The next start takes all of it back and opens nothing.
    app.restart();
    ASSERT_TRUE(app.session->startUp(TStartupArgs{}));
    EXPECT_EQ(app.editor().FLangID, "de");
    EXPECT_TRUE(app.session->projectFile().empty());
    EXPECT_EQ(app.session->irons().front()->FAvailableBlades, (std::vector<int>{1, 2, 3, 5, 10}));
}

// The text tool's list, family and size come from the options (or the installed families, by the
// list's rule) and go back at shut-down.
TEST(AppSession, TextToolFontsOutliveTheRun)
{
    App app;
    app.putData(kOptionsFileName, kQuietOptions);
    // The family list drops duplicates and the "@" entries and comes sorted, giving {"Arial",
    // "Sans"}.
    ASSERT_TRUE(app.session->startUp(TStartupArgs{{}, "", {"Sans", "@Sans", "Arial", "Sans"}}));
    TControls& c = app.editor().controls;
    EXPECT_EQ(c.find("cmbFontNames")->items, (std::vector<std::string>{"Arial", "Sans"}));
    EXPECT_EQ(c.text("cmbFontNames"), "Arial");

    c.setItems("cmbFontNames", {"Mono", "Serif"});
    c.setText("cmbFontNames", "Serif");
    c.setNumber("nbFontSize", 7.5);
    ASSERT_TRUE(app.session->shutDown());
    app.restart();
    // The saved list wins over the families installed at this start.
    ASSERT_TRUE(app.session->startUp(TStartupArgs{{}, "", {"Arial"}}));
    TControls& again = app.editor().controls;
    EXPECT_EQ(again.find("cmbFontNames")->items, (std::vector<std::string>{"Mono", "Serif"}));
    EXPECT_EQ(again.text("cmbFontNames"), "Serif");
    EXPECT_EQ(again.number("nbFontSize"), 7.5);
}

TEST(AppSession, TranslationImport)
{
    struct Case {
        const char* what;
        std::optional<std::string> content;  // nothing: the dialog is cancelled
        bool menuRebuilt;
        bool failureShown;
    };
    // The first row lists the language codes; a key that appears twice makes the import fail with
    // one message and no menu rebuild.
    const Case cases[] = {
        {"cancelled", std::nullopt, false, false},
        {"imported", "x\ttwo-letter-codes\ten\tde\nx\tLanguageName\tEnglish\tDeutsch\n", true, false},
        {"a key twice", "x\ttwo-letter-codes\ten\tde\nx\tmiFile\tFile\tDatei\nx\tmiFile\tFile\tDatei\n", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        App app;
        bool rebuilt = false;
        std::vector<bool> busy;
        app.session->onLanguageMenuChanged = [&rebuilt] { rebuilt = true; };
        app.session->onBusy = [&busy](bool on) { busy.push_back(on); };
        const fs::path file = app.temp / "t.tsv";
        if (c.content)
            test::putFile(file, *c.content);
        app.dialogs->answerOpenFile(c.content ? std::optional<std::string>(file.string()) : std::nullopt);
        // The command succeeds even when cancelled; the results show in the callbacks and dialogs.
        ASSERT_TRUE(app.editor().commands.execute("actImportTranslationFile"));
        EXPECT_EQ(app.dialogs->shown().front().detail, "Hidewright Translation TSV File|*.tsv");
        EXPECT_EQ(rebuilt, c.menuRebuilt);
        EXPECT_EQ(app.messages().size(), c.failureShown ? 1u : 0u);
        // The busy state is switched on and then off only when a file was chosen.
        EXPECT_EQ(busy, c.content ? (std::vector<bool>{true, false}) : std::vector<bool>{});
    }
}

TEST(AppSession, ScriptsRunTheProjectCommands)
{
    test::TempFolder temp;
    std::vector<std::string> printed;
    THeadlessSession headless{TAppPaths{temp / "data", temp / "data/repository", temp / "data/catalogs"},
                              THeadlessPlatform{}, [&printed](const std::string& line) { printed.push_back(line); },
                              nullptr};
    const fs::path bag = temp / "bag.hwc";
    fs::copy_file(kCliData / "bag.hwc", bag);
    // "answer" queues the name for the save dialog of the next command; ".hwc" is added to it.
    test::putFile(temp / "s.txt", "open " + bag.string() + "\naction actNewProject\nanswer " +
                                      (temp / "out").string() + "\naction actSaveProject\n");
    ASSERT_TRUE(headless.runScript(temp / "s.txt"));
    EXPECT_EQ(headless.projectFile(), temp / "out.hwc");
    EXPECT_TRUE(fs::is_regular_file(temp / "out.hwc"));
    EXPECT_EQ(headless.session().title(), "out.hwc - " + kBareTitle);
}

// "Scale %1, Pos: (%2, %3)" -> "Scale ", ", Pos: (", ", ", ")".
std::vector<std::string> piecesBetweenPlaceholders(const std::string& phrase)
{
    // Splits at each "%" followed by a digit. Example: "%1 of %2" gives ["", " of ", ""], and
    // dropping the empty pieces leaves [" of "]. A "%" not followed by a digit stays in the text.
    std::vector<std::string> pieces(1);
    for (size_t i = 0; i < phrase.size(); ++i) {
        if (phrase[i] == '%' && i + 1 < phrase.size() && std::isdigit(static_cast<unsigned char>(phrase[i + 1]))) {
            pieces.emplace_back();
            ++i;
        } else {
            pieces.back() += phrase[i];
        }
    }
    std::erase(pieces, std::string());
    return pieces;
}

// Runs a command; what it says is in the dialogs.
std::string execute(App& app, const char* command)
{
    // Returns nothing: what the command says is read from the dialogs afterwards.
    EXPECT_TRUE(app.editor().commands.execute(command)) << command;
    return {};
}

// What went wrong where no language is known (writing a file) reaches the user in the language
// chosen, with the operating system's reason as it came.
TEST(AppSession, FailuresOfLowerLayersAreShownInTheLanguage)
{
    struct Case {
        const char* name;
        // Lambdas without captures convert to these function pointers.
        fs::path (*blocked)(App&);  // the file that cannot be written
        std::string (*run)(App&, const fs::path& blocked);  // what the user reads
    };
    const Case cases[] = {
        {"saving the project",
         [](App& app) {
             // A plain file in the way means the project's folder cannot be created.
             test::putFile(app.temp / "plain", "a file, not a folder");
             return app.temp / "plain" / "bag.hwc";
         },
         [](App& app, const fs::path& blocked) {
             app.drawLine(5);
             app.dialogs->answerSaveFile(blocked.string());
             execute(app, "actSaveProject");
             return app.messages().empty() ? std::string() : app.messages().back();
         }},
        {"shutting down",
         [](App& app) {
             // A folder where the options file goes means shut-down cannot write it.
             const fs::path options = app.data(kOptionsFileName);
             fs::remove(options);
             fs::create_directories(options / "in the way");
             return options;
         },
         [](App& app, const fs::path&) {
             const Status s = app.session->shutDown();
             return s ? std::string() : s.error();
         }},
    };
    const TMultiLang builtIn;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        App app;
        app.putData(kOptionsFileName, kQuietOptions);
        TStartupArgs args;
        args.systemLanguage = "de";
        ASSERT_TRUE(app.session->startUp(args));
        ASSERT_EQ(app.editor().FLangID, "de");
        const fs::path blocked = c.blocked(app);
        const std::string read = c.run(app, blocked);
        // "%1" kann nicht geschrieben werden: %2
        const std::string german =
            fillInPhrase(builtIn.getTranslation("de", "CannotWriteFile"), {blocked.string(), ""});
        // If German and English were the same text, this test could not tell which language was
        // used.
        ASSERT_NE(german, fillInPhrase(builtInEnglish("CannotWriteFile"), {blocked.string(), ""}));
        EXPECT_TRUE(read.starts_with(german)) << read;
        EXPECT_GT(read.size(), german.size()) << "the reason is missing";
    }
}

// Messages of every layer come out in the language chosen, and each key has an English phrase
// that English runs show. "xx" is a test language whose phrase of a key is "xx:" and the key.
TEST(AppSession, MessagesFollowTheLanguage)
{
    struct Case {
        const char* name;
        std::vector<std::string> keys;
        // Sets the stage before start-up (the data folder) and after it (the command); returns
        // what the user reads besides the dialogs.
        std::function<void(App&)> before;
        std::function<std::string(App&)> run;
    };
    const auto command = [](const char* name) { return [name](App& app) { return execute(app, name); }; };
    // The boundary and export commands need a shape to work on, so one line is drawn before the
    // command runs.
    const auto withLine = [](std::function<std::string(App&)> then) {
        return [then](App& app) {
            app.drawLine(5);
            return then(app);
        };
    };
    const Case cases[] = {
        {"demo missing", {"DemoNotFound"}, [](App& app) { app.putData("demo", "in the way"); },
         command("actOpenDemoProject")},
        {"unreadable irons", {"IronFileUnreadable", "IronFileReplaced", "UnreadableFileKept"},
         [](App& app) { app.putData(kPrickingIronsFileName, "{\"pricking_iron_groups\": ["); },
         [](App&) { return std::string(); }},
        {"no browser", {"WebPageNotOpened"}, {}, command("actVisitFAQ")},
        {"donation", {"DonationFree", "DonationHelps", "DonationWhere", "DonationThanks"}, {},
         command("actShowDonation")},
        {"about", {"AboutDescription"}, {}, command("actShowAbout")},
        {"translation file", {"TranslationFileType"}, {},
         [](App& app) {
             app.dialogs->answerOpenFile(std::nullopt);
             return execute(app, "actImportTranslationFile");
         }},
        {"boundary margin", {"CaptionMargin", "QMarginBody"}, {}, withLine([](App& app) {
             app.dialogs->answerInput(std::nullopt);
             return execute(app, "actDrawBoundary");
         })},
        {"export", {"ExportDialogTitle", "ExportFileType"}, {}, withLine([](App& app) {
             app.dialogs->answerSaveFile(std::nullopt);
             return execute(app, "actExportAsDXF");
         })},
        {"SVG import", {"SVGFileType", "SVGNotWellFormed"}, {},
         [](App& app) {
             const fs::path file = app.temp / "broken.svg";
             test::putFile(file, "<svg><g></svg>");
             app.dialogs->answerOpenFile(file.string());
             app.dialogs->answerYesNo(TDialogResult::No);
             return execute(app, "actImportSVG");
         }},
        {"project not saved", {"CannotWriteFile"}, {}, withLine([](App& app) {
             test::putFile(app.temp / "plain", "a file, not a folder");
             app.dialogs->answerSaveFile((app.temp / "plain" / "bag.hwc").string());
             return execute(app, "actSaveProject");
         })},
        {"status line", {"StatusScalePos"}, {}, [](App& app) { return app.editor().statusLine(); }},
        {"total length", {"TotalLengthReadout"}, {},
         [](App& app) {
             app.drawLine(5);
             app.drawLine(9);
             EXPECT_TRUE(app.editor().commands.execute("actSelectAll"));
             return app.editor().readouts.lblTotalLength;
         }},
    };
    const TMultiLang builtIn;
    for (const Case& c : cases) {
        // Each case runs once in the test language and once in English, each on a fresh folder.
        for (const std::string lang : {"xx", "en"}) {
            SCOPED_TRACE(std::string(c.name) + " in " + lang);
            App app;
            app.putData(kOptionsFileName, kQuietOptions);
            if (c.before)
                c.before(app);
            // The "xx" phrases are added before start-up, so they are in place when the language
            // is applied.
            for (const std::string& key : c.keys)
                app.editor().FMultiLang.addTranslation("xx", key, "xx:" + key);
            TStartupArgs args;
            args.systemLanguage = lang;
            ASSERT_TRUE(app.session->startUp(args));
            ASSERT_EQ(app.editor().FLangID, lang);
            TDialogHooks hooks;
            // The export options dialog is accepted without being shown, so the export command
            // gets as far as its file dialog.
            hooks.showSvgExportOptions = [](TfrmSVGExportOptions&) { return true; };
            installDialogCommands(*app.session, std::move(hooks));
            std::string read = c.run(app);
            // All dialog texts and details are appended, so a phrase counts as shown wherever it
            // appeared.
            for (const auto& shown : app.dialogs->shown())
                read += "\n" + shown.text + "\n" + shown.detail;
            for (const std::string& key : c.keys) {
                const std::string english = builtIn.getTranslation("en", key);
                ASSERT_FALSE(english.empty()) << key;
                if (lang == "xx") {
                    // In "xx" the whole marked phrase must appear; placeholders do not matter
                    // there.
                    EXPECT_TRUE(contains(read, "xx:" + key)) << key << " in:\n" << read;
                    continue;
                }
                // In English only the fixed text between placeholders can be matched, because the
                // filled-in values differ from run to run.
                for (const std::string& piece : piecesBetweenPlaceholders(english))
                    EXPECT_TRUE(contains(read, piece)) << key << ": \"" << piece << "\" in:\n" << read;
            }
        }
    }
}

}  // namespace
}  // namespace hw
