/*
 * Checks the autosave behaviour of TAutoSave: when a tick writes after edits, where the document
 * is written, how failures are reported and retried, and how runs sharing a data folder keep their
 * own files and recover only those of ended runs. Session wires a document, an undo history and
 * the autosave to a clock the test moves. Its writer records every path and can be made to fail.
 * Order matters: the starting snapshot comes before any drawing, each draw commits to history, and
 * idle advances the clock one second per tick. Recovery wraps Session with a loader that records
 * which file it was given.
 */
#include "model/autosave.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/number_format.h"
#include "model/document_controller.h"
#include "model/hw_path.h"
#include "model/undo_history.h"
#include "tests/model/programs/line_list_file.h"
#include "tests/support/shapes.h"
#include "tests/support/temp_folder.h"

// Lets posix_spawn pass this process's environment on to the child.
extern char** environ;

namespace hw {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::fileContent;
using test::putFile;

// A document with history and autosave into a private data folder, on a clock the test moves.
struct Session {
    test::TempFolder data;
    TDocumentController doc;
    // Starting 1000 hours past TDateTime{} keeps test times distinct from the default value, which
    // the failure test treats as "never saved".
    TDateTime clock = TDateTime{} + 1000h;
    // The lambda reads clock through this, so moving clock moves the time that history and
    // autosave see. It must be declared before the members that take it.
    TClock now = [this] { return clock; };
    TUndoHistory history{doc, now};
    std::vector<fs::path> writes;
    // A default Status counts as success. Setting a Failure makes writes fail without touching
    // disk, while the path is still recorded.
    Status nextWrite;
    // "42" is the run's number, which gives the file name autosave_42.tmp and the lock
    // autosave_42.lock.
    TAutoSave autosave{doc, data.path(), "42",
                       [this](const fs::path& file) {
                           writes.push_back(file);
                           if (!nextWrite)
                               return nextWrite;
                           return test::writeLineList(*doc.PathList, file);
                       },
                       now};
    std::vector<std::string> errors;

    Session()
    {
        autosave.onError = [this](const std::string& m) { errors.push_back(m); };
        // The snapshot marks the empty document as unchanged, so the first draw is what counts as
        // a change.
        history.takeStartingSnapshot();
    }

    void draw(float y)
    {
        doc.addShape(test::line({0, y}, {10, y}, {.id = doc.newId()}));
        // The commit is the edit that autosave times its three quiet seconds from.
        history.commit();
    }

    // The window's timer for that many seconds; what each tick did.
    std::vector<TAutoSaveOutcome> idle(int seconds, bool useAutoSave = false, const fs::path& project = {})
    {
        std::vector<TAutoSaveOutcome> outcomes;
        for (int i = 0; i < seconds; ++i) {
            clock += 1s;
            outcomes.push_back(autosave.tick(useAutoSave, project));
        }
        return outcomes;
    }

    fs::path autosaveFile() const { return data / "autosave_42.tmp"; }
};

constexpr auto Idle = TAutoSaveOutcome::Idle;
constexpr auto Saved = TAutoSaveOutcome::Saved;
constexpr auto Failed = TAutoSaveOutcome::Failed;

TEST(AutoSave, WritesThreeSecondsAfterEditingStopsAndOnlyOnce)
{
    Session s;
    // Drawing at time t, the ticks at t+1 and t+2 stay idle and t+3 saves. Three more idle ticks
    // follow, so the save time is the clock minus 3 s.
    EXPECT_EQ(s.idle(5), std::vector<TAutoSaveOutcome>(5, Idle)) << "an unchanged document is left alone";

    s.draw(0);
    EXPECT_EQ(s.idle(6), (std::vector<TAutoSaveOutcome>{Idle, Idle, Saved, Idle, Idle, Idle}));
    EXPECT_EQ(s.doc.PathList->FLastSavedTime, s.clock - 3s);

    s.draw(1);
    s.idle(1);
    // One second after draw(1), draw(2) restarts the wait, so the save comes on the third tick
    // after draw(2). Both saves went to the same autosave file.
    s.draw(2);  // still editing: the quiet time starts again
    EXPECT_EQ(s.idle(3), (std::vector<TAutoSaveOutcome>{Idle, Idle, Saved}));
    EXPECT_EQ(s.writes, std::vector<fs::path>(2, s.autosaveFile()));
}

TEST(AutoSave, WaitsThreeSecondsAfterTheLastSave)
{
    Session s;
    s.draw(0);
    s.clock += 10s;
    s.doc.PathList->FLastSavedTime = s.clock - 1s;  // saved by hand a second ago
    s.history.markChanged(true);
    // The edit is ten seconds old, so only the last-save gap holds the write back. The first tick
    // is 2 s after that save, so it stays idle, and the second tick is 3 s after, so it saves.
    EXPECT_EQ(s.idle(3), (std::vector<TAutoSaveOutcome>{Idle, Saved, Idle}));
}

TEST(AutoSave, WhereTheDocumentGoes)
{
    struct Case {
        const char* name;
        bool useAutoSave;
        bool named;
        bool projectExists;
        bool toProject;
    };
    // The project file is written only when autosave is on and a named project file exists.
    // Otherwise the autosave file is used and the project's content is left untouched. Either way,
    // the document stays flagged changed.
    const Case cases[] = {
        {"autosave off, named project", false, true, true, false},
        {"autosave on, named project", true, true, true, true},
        {"autosave on, unnamed project", true, false, false, false},
        {"autosave on, project file gone", true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        const fs::path project = s.data / "bag.hwc";
        if (c.projectExists)
            putFile(project, "as saved\n");
        s.draw(0);
        s.idle(3, c.useAutoSave, c.named ? project : fs::path());

        ASSERT_EQ(s.writes.size(), 1u);
        EXPECT_EQ(s.writes[0], c.toProject ? project : s.autosaveFile());
        EXPECT_EQ(fs::exists(s.autosaveFile()), !c.toProject);
        if (c.projectExists) {
            EXPECT_EQ(fileContent(project) == "as saved\n", !c.toProject);
        }
        EXPECT_TRUE(s.doc.PathList->FIsChanged) << "closing must still ask to save";
    }
}

TEST(AutoSave, FailedWriteIsReportedOnceAndRetried)
{
    Session s;
    s.draw(0);
    s.nextWrite = Failure{"Cannot write autosave_42.tmp: disk full"};
    // A failing write is retried every three seconds, but onError hears of it only once.
    EXPECT_EQ(s.idle(9), (std::vector<TAutoSaveOutcome>{Idle, Idle, Failed, Idle, Idle, Failed, Idle, Idle, Failed}));
    EXPECT_EQ(s.errors, std::vector<std::string>{"Cannot write autosave_42.tmp: disk full"});
    EXPECT_EQ(s.doc.PathList->FLastSavedTime, TDateTime{}) << "nothing was saved";

    s.nextWrite = {};
    EXPECT_EQ(s.idle(3), (std::vector<TAutoSaveOutcome>{Idle, Idle, Saved}));
    EXPECT_TRUE(fs::exists(s.autosaveFile()));

    s.nextWrite = Failure{"again"};
    s.clock += 1s;
    s.draw(1);
    s.idle(3);
    // After a success, a failure caused by a new change is reported again.
    EXPECT_EQ(s.errors.size(), 2u) << "a new change reports a new failure";
}

TEST(AutoSave, DeletesOnlyItsOwnFile)
{
    Session s;
    putFile(s.data / "autosave_7.tmp", "another run");
    // False while this run has not yet written its file; another run's autosave_7.tmp is never
    // touched.
    EXPECT_FALSE(s.autosave.deleteAutosaveFile());
    s.draw(0);
    s.idle(3);
    EXPECT_TRUE(s.autosave.deleteAutosaveFile());
    // The lock stays while the run goes on.
    EXPECT_EQ(s.data.listing(), (std::vector<std::string>{"autosave_42.lock", "autosave_7.tmp"}));
}

// Two windows on one data folder: each writes and keeps its own file, and neither recovers the
// other's while it runs. Once a run has ended without saving, the next start gets its work
// back under the project's name; a run that ended cleanly leaves nothing behind.
TEST(AutoSave, EachRunOwnsItsFileAndOnlyEndedRunsAreRecovered)
{
    test::TempFolder data;
    struct Run {
        TDocumentController doc;
        TDateTime clock = TDateTime{} + 1000h;
        TClock now = [this] { return clock; };
        TUndoHistory history{doc, now};
        // Each Run builds its own TAutoSave on the shared folder with the same number "42".
        TAutoSave autosave;
        explicit Run(const fs::path& folder)
            : autosave(doc, folder, "42", [this](const fs::path& file) { return test::writeLineList(*doc.PathList, file); },
                       now)
        {
            history.takeStartingSnapshot();
        }
        void drawAndIdle(float y, const fs::path& project)
        {
            doc.addShape(test::line({0, y}, {10, y}, {.id = doc.newId()}));
            history.commit();
            // Four ticks, so the three quiet seconds pass and one write happens.
            for (int i = 0; i < 4; ++i) {
                clock += 1s;
                autosave.tick(false, project);
            }
        }
        std::optional<TRecoveredWork> recover()
        {
            return autosave.recover([this](const fs::path& file) { return test::readLineList(doc, file); });
        }
    };

    auto first = std::make_unique<Run>(data.path());
    first->drawAndIdle(1, data / "bag.hwc");
    ASSERT_TRUE(fs::exists(data / "autosave_42.tmp"));

    // The second window drew the same number: it takes another, and leaves the first one's work.
    auto second = std::make_unique<Run>(data.path());
    // While the first run is alive, its file is not offered for recovery.
    EXPECT_FALSE(second->recover());
    second->drawAndIdle(2, {});
    second->drawAndIdle(3, {});
    // The number 42 was held by the first run, so the second one writes under another name.
    EXPECT_NE(second->autosave.autosaveFileName(), first->autosave.autosaveFileName());
    EXPECT_TRUE(fs::exists(second->autosave.autosaveFileName()));
    ASSERT_EQ(first->doc.PathList->Count(), 1);

    // The second window is closed with its changes discarded; the first one dies unsaved.
    second->autosave.deleteAutosaveFile();
    second.reset();
    first.reset();
    // After both are destroyed, only the first run's lock and file remain, because the second
    // deleted its file and left nothing.
    EXPECT_EQ(data.listing(), (std::vector<std::string>{"autosave_42.lock", "autosave_42.tmp"}));

    const auto savedAt = fs::last_write_time(data / "autosave_42.tmp");
    Run third(data.path());
    const auto work = third.recover();
    ASSERT_TRUE(work);
    // The project name comes from what the dead run recorded, and the leftover is renamed to
    // delete_anytime_42.tmp.
    EXPECT_EQ(work->projectFile, data / "bag.hwc");
    EXPECT_EQ(work->file, data / "delete_anytime_42.tmp");
    // The file time is converted from file_clock to the system clock; up to one second of
    // difference is allowed.
    EXPECT_LE(std::chrono::abs(work->savedAt - std::chrono::file_clock::to_sys(savedAt)), 1s);
    ASSERT_EQ(third.doc.PathList->Count(), 1);
    EXPECT_EQ((*third.doc.PathList)[0]->FStartPt, TPointF(0, 1));
    EXPECT_TRUE(third.doc.PathList->FIsChanged);
    // After recovery, neither the renamed file nor the old lock is left.
    EXPECT_TRUE(data.listing().empty());
}

TEST(AutoSave, ACrashedRunsLeftoverIsNotOverwrittenByANewRunDrawingItsNumber)
{
    Session s;
    putFile(s.data / "autosave_42.tmp", "a crashed run's work");
    s.draw(0);
    s.idle(3);
    EXPECT_EQ(fileContent(s.data / "autosave_42.tmp"), "a crashed run's work");
    ASSERT_EQ(s.writes.size(), 1u);
    // An unlocked leftover with the same name is treated as another run's work, so the write goes
    // to a different path.
    EXPECT_NE(s.writes[0], s.data / "autosave_42.tmp");
    EXPECT_TRUE(fs::exists(s.writes[0]));
}

TEST(AutoSave, RandomStrIsANumberBelowTenThousand)
{
    for (int i = 0; i < 20; ++i) {
        const std::string r = drawRandomStr();
        // The run number must parse as an integer between 0 and 9999.
        const auto n = parseInt(r);
        ASSERT_TRUE(n) << r;
        EXPECT_GE(*n, 0);
        EXPECT_LE(*n, 9999);
    }
}

struct Recovery {
    Session s;
    std::vector<fs::path> loaded;

    std::optional<TRecoveredWork> run()
    {
        // The loader records each path. Only on a successful load does it make the loaded shapes
        // history's starting point.
        return s.autosave.recover([this](const fs::path& file) {
            loaded.push_back(file);
            Status st = test::readLineList(s.doc, file);
            if (st)
                s.history.takeStartingSnapshot();
            return st;
        });
    }
};

TEST(AutoSaveRecovery, OpensTheLeftoverAsAChangedUnsavedDocument)
{
    Recovery r;
    putFile(r.s.data / "autosave_1234.tmp", "5 0 1.0 2.0 3.0 4.0\n");
    // Files unrelated to autosave must survive recovery.
    putFile(r.s.data / "options.ini", "");

    const auto work = r.run();
    ASSERT_TRUE(work);
    EXPECT_EQ(work->file, r.s.data / "delete_anytime_1234.tmp");
    EXPECT_EQ(work->projectFile, fs::path()) << "no lock file, no name";
    // The loader is given the renamed path, so the rename happens before loading.
    EXPECT_EQ(r.loaded, std::vector<fs::path>{r.s.data / "delete_anytime_1234.tmp"}) << "renamed before loading";
    EXPECT_EQ(r.s.data.listing(), std::vector<std::string>{"options.ini"});
    ASSERT_EQ(r.s.doc.PathList->Count(), 1);
    EXPECT_EQ((*r.s.doc.PathList)[0]->FEndPt, TPointF(3, 4));
    EXPECT_TRUE(r.s.doc.PathList->FIsChanged);

    // The recovered work is written out again, where the next recovery will look.
    r.s.idle(3, true, work->projectFile);
    EXPECT_TRUE(fs::exists(r.s.autosaveFile()));
}

TEST(AutoSaveRecovery, PicksTheNewestLeftoverAndIgnoresOtherFiles)
{
    Recovery r;
    putFile(r.s.data / "autosave_1.tmp", "1 0 0 0 1 1\n");
    putFile(r.s.data / "autosave_2.tmp", "2 0 0 0 2 2\n");
    // autosave_1 is made an hour older, so autosave_2 is the newest and the one recovered. The
    // dot-prefixed partial write and autosave.txt are not candidates. The older leftover stays
    // where it is.
    fs::last_write_time(r.s.data / "autosave_1.tmp", fs::file_time_type::clock::now() - 1h);
    putFile(r.s.data / ".autosave_3.tmp.x1y2.tmp", "half written");
    putFile(r.s.data / "autosave.txt", "");

    ASSERT_EQ(r.run()->file, r.s.data / "delete_anytime_2.tmp");
    EXPECT_EQ(r.s.data.listing(), (std::vector<std::string>{".autosave_3.tmp.x1y2.tmp", "autosave.txt", "autosave_1.tmp"}));
}

TEST(AutoSaveRecovery, NothingToRecover)
{
    Recovery r;
    putFile(r.s.data / "delete_anytime_9.tmp", "9 0 0 0 1 1\n");
    // A delete_anytime file is never a candidate: the loader is not called and the document stays
    // unchanged.
    EXPECT_FALSE(r.run());
    EXPECT_TRUE(r.loaded.empty());
    EXPECT_FALSE(r.s.doc.PathList->FIsChanged);
}

TEST(AutoSaveRecovery, FileThatDoesNotLoadIsKept)
{
    Recovery r;
    putFile(r.s.data / "autosave_5.tmp", "not a line list at all\n");
    // A load that fails reports one error and returns nothing. The file keeps its delete_anytime
    // name, so the next start skips it.
    EXPECT_FALSE(r.run());
    EXPECT_EQ(r.s.errors.size(), 1u);
    EXPECT_EQ(r.s.data.listing(), std::vector<std::string>{"delete_anytime_5.tmp"});
    EXPECT_FALSE(r.run()) << "not tried again at the next start";
}

#ifdef HW_EDIT_THEN_IDLE
// A run that crashes after editing and sitting idle: the next start gets the edit back.
TEST(AutoSaveRecovery, EditSurvivesAKilledProcess)
{
    Recovery r;
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's stdout goes into the pipe, and the child closes its copy of the read end. The
    // parent then closes the write end, so a read sees end-of-file if the child exits.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string program = HW_EDIT_THEN_IDLE;
    const std::string folder = r.s.data.path().string();
    std::vector<char*> argv{const_cast<char*>(program.c_str()), const_cast<char*>(folder.c_str()),
                            const_cast<char*>("4711"), nullptr};
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);

    std::string said;
    pollfd pfd{out[0], POLLIN, 0};
    // Reads until a newline arrives, the pipe closes, or poll waits 60 s with nothing; the child
    // prints "ready\n" once it has edited and gone idle.
    while (said.find('\n') == std::string::npos && ::poll(&pfd, 1, 60000) > 0) {
        char buffer[64];
        const ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        said.append(buffer, static_cast<size_t>(n));
    }
    ::close(out[0]);
    // While the run goes on, its file is its own.
    EXPECT_FALSE(r.run());
    EXPECT_TRUE(r.loaded.empty());
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_EQ(said, "ready\n") << "the child did not get to its idle state";
    // The child must have been ended by SIGKILL, so it had no chance to clean up its lock or file.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    const auto work = r.run();
    ASSERT_TRUE(work);
    // The leftover of run 4711 is recovered under the project name that the child recorded.
    EXPECT_EQ(work->file.filename(), "delete_anytime_4711.tmp");
    EXPECT_EQ(work->projectFile, r.s.data / "bag.hwc");
    ASSERT_EQ(r.s.doc.PathList->Count(), 1);
    EXPECT_EQ((*r.s.doc.PathList)[0]->FStartPt, TPointF(10, 20));
    EXPECT_EQ((*r.s.doc.PathList)[0]->FEndPt, TPointF(30.5f, 40.25f));
    EXPECT_TRUE(r.s.doc.PathList->FIsChanged);
    EXPECT_TRUE(r.s.data.listing().empty());
}
#endif

}  // namespace
}  // namespace hw
