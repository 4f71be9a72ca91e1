/*
 * Tests opening a project file through openProjectFile, with scripted dialogs and counters on the
 * document's commit, reset and loaded hooks. Each test writes a project into a temp folder, queues
 * any yes/no answers and opens it through Opening::open. It then checks the shapes that remain,
 * the dialog texts in the order shown, the hook counts and the duplicate tallies in the result.
 * The onLoaded hook expects that no dialog has been shown yet, so every question and message must
 * come after the new document is in place.
 */
#include "app/project_loading.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/stitching/project_fixture.h"
#include "tests/support/scripted_dialogs.h"

namespace hw {
namespace {

using test::projectRoot;
using test::projectStyle;
using test::putFile;
using test::ScriptedDialogs;
using Kind = ScriptedDialogs::Kind;

// A document opened as the project commands open it, with the editor's hooks counted.
struct Opening {
    test::TempFolder folder;
    ScriptedDialogs dialogs;
    TDocumentController doc{&test::englishPhrases(), "en"};
    TPrickingIronGroups irons;
    int commits = 0;
    int resets = 0;
    int loadedCalls = 0;

    Opening()
    {
        // The tests expect this default English library to hold R 4.0 but not D 5.5 or F 2.5,
        // which is what decides the missing-irons message.
        createDefaultPrickingIrons(irons, "en");
        // The duplicates test expects exactly one commit when duplicates are deleted and none when
        // they are kept or absent.
        doc.onCommit = [this] { ++commits; };
    }

    Result<TOpenedProject> open(const std::filesystem::path& file)
    {
        TProjectLoadOptions o;
        o.irons = &irons;
        // The failure test expects this hook never to run when the file cannot be read, so the
        // current document stays as it was.
        o.onReset = [this] { ++resets; };
        // The question comes only once the new document is in place.
        o.onLoaded = [this] {
            ++loadedCalls;
            EXPECT_TRUE(dialogs.shown().empty());
        };
        return openProjectFile(doc, file, o, dialogs);
    }
};

TEST(ProjectLoading, DuplicatesAreAskedAboutAndTheAnswerDecides)
{
    // Two 10 mm horizontal lines at the same y lie on the same spot and count as one duplicate;
    // lines at y 0 and y 5 do not.
    const auto line = [](int id, float y) { return toJson(*test::line({0, y}, {10, y}, projectStyle(id))); };
    const std::string question =
        "There are duplicates at the same location on the same layer: 1\nDo you want to delete them?";
    struct Case {
        const char* name;
        std::vector<Json> shapes;
        std::vector<TDialogResult> answers;
        std::vector<int> remaining;
        std::vector<std::string> messages;
        int found;
        int deleted;
    };
    const Case cases[] = {
        {"none: nothing asked", {line(1, 0), line(2, 5)}, {}, {1, 2}, {}, 0, 0},
        {"No keeps them", {line(1, 0), line(2, 0)}, {TDialogResult::No}, {1, 2}, {}, 1, 0},
        {"Yes deletes them and says how many", {line(1, 0), line(2, 0)}, {TDialogResult::Yes}, {1},
         {"Number of deleted duplicates: 1"}, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Opening f;
        // Answers are queued before opening because the question comes during openProjectFile.
        for (TDialogResult answer : c.answers)
            f.dialogs.answerYesNo(answer);
        putFile(f.folder / "d.hwc", toJsonFileBytes(projectRoot(c.shapes)));
        const auto opened = f.open(f.folder / "d.hwc");
        ASSERT_TRUE(opened) << opened.error();

        std::vector<int> remaining;
        // The ids still in PathList, in list order, show which shapes survived.
        for (const auto& s : *f.doc.PathList)
            remaining.push_back(s->FID);
        EXPECT_EQ(remaining, c.remaining);
        EXPECT_EQ(f.dialogs.texts(Kind::YesNo),
                  c.answers.empty() ? std::vector<std::string>{} : std::vector<std::string>{question});
        EXPECT_EQ(f.dialogs.texts(Kind::Message), c.messages);
        EXPECT_EQ(f.commits, c.deleted > 0 ? 1 : 0);
        EXPECT_EQ(opened->duplicates.found, c.found);
        EXPECT_EQ(opened->duplicates.deleted, c.deleted);
        EXPECT_EQ(f.loadedCalls, 1);
    }
}

// Holes whose irons the library lacks keep them; the user is told which, each iron once, in the
// document's language, before the duplicates question.
TEST(ProjectLoading, IronsTheLibraryLacksAreListedOnceBeforeTheDuplicatesQuestion)
{
    const auto holeWith = [](int id, float x, const char* blade, const char* pitch) {
        Json hole = toJson(*test::holeShape(id, {x, 0}));
        hole["pr"] = Json{{"bt", blade}, {"p", pitch}};
        return hole;
    };
    // Five holes name three irons, D 5.5 and R 4.0 twice each. The message must list D and F once
    // each, in first-seen order, and leave out R. Holes 4 and 5 share x 12, so the duplicates
    // question follows.
    const std::vector<Json> shapes = {holeWith(1, 0, "D", "5.5"), holeWith(2, 4, "F", "2.5"),
                                      holeWith(3, 8, "D", "5.5"), holeWith(4, 12, "R", "4.0"),
                                      holeWith(5, 12, "R", "4.0")};
    for (const char* lang : {"en", "de"}) {
        SCOPED_TRACE(lang);
        Opening f;
        f.doc.setLanguage(lang);
        // No keeps the two R holes, so nothing is deleted or committed.
        f.dialogs.answerYesNo(TDialogResult::No);
        putFile(f.folder / "holes.hwc", toJsonFileBytes(projectRoot(shapes)));
        const auto opened = f.open(f.folder / "holes.hwc");
        ASSERT_TRUE(opened) << opened.error();
        ASSERT_EQ(f.dialogs.shown().size(), 2u);
        EXPECT_EQ(f.dialogs.shown()[0].kind, Kind::Message);
        EXPECT_EQ(f.dialogs.shown()[0].text, std::string(lang) == "en"
                                                 ? "These pricking irons are not in your library: Diamond 5.5mm, French 2.5mm"
                                                 : "Diese Stecheisen sind nicht in Ihrer Bibliothek: Diamant 5.5mm, Französisch 2.5mm");
        EXPECT_EQ(f.dialogs.shown()[1].kind, Kind::YesNo);
    }

    // All of them in the library: nothing to say.
    Opening f;
    putFile(f.folder / "known.hwc", toJsonFileBytes(projectRoot({holeWith(1, 0, "R", "4.0")})));
    ASSERT_TRUE(f.open(f.folder / "known.hwc"));
    EXPECT_TRUE(f.dialogs.shown().empty());
}

TEST(ProjectLoading, AFileThatCannotBeOpenedIsShownOnceAndLeavesTheDocument)
{
    Opening f;
    // A truncated JSON array makes the file unreadable, while missing.hwc is never written at all.
    putFile(f.folder / "broken.hwc", "{\"shapes\": [");
    for (const char* name : {"missing.hwc", "broken.hwc"}) {
        SCOPED_TRACE(name);
        // Counting from the dialogs already shown lets one Opening serve both files.
        const size_t shownBefore = f.dialogs.shown().size();
        const auto opened = f.open(f.folder / name);
        ASSERT_FALSE(opened);
        ASSERT_EQ(f.dialogs.shown().size(), shownBefore + 1);
        EXPECT_EQ(f.dialogs.shown().back().kind, Kind::Message);
        // The message the user sees is the same text as the returned error.
        EXPECT_EQ(f.dialogs.shown().back().text, opened.error());
        EXPECT_EQ(f.resets, 0);
        EXPECT_EQ(f.loadedCalls, 0);
    }
}

}  // namespace
}  // namespace hw
