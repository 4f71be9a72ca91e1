/*
 * Tests writing files so that a reader finds either the old content or the complete new content.
 * writeFileAtomically takes a string, or a writer that streams into a ByteSink, and reports
 * failure as a Status whose message names the file and the cause. The tests check that failures at
 * each stage, from the writer through the final rename to missing or locked folders, keep the old
 * file and leave no temporary file behind. They also check that a replaced file keeps its link and
 * mode, and that the first write into a folder removes old leftover temporary files. readWholeFile
 * is checked for exact bytes and for errors that name the path.
 */
#include "common/atomic_file.h"

#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace hw {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

// Content that every failing case starts from and must still find afterwards.
const std::string kOldContent = "old content\r\nsecond line\r\n";

// Writes the first half of the new content, then fails in the given way.
ContentWriter failingHalfWay(int how)
{
    return [how](ByteSink& sink) -> Status {
        sink.write(std::string(100000, 'x'));  // past the sink's buffer, so bytes reach the disk
        switch (how) {
        case 0:
            return Failure{"the document could not be serialised"};
        case 1:
            throw std::runtime_error("out of sheets");
        default:
            throw 42;
        }
    };
}

TEST(AtomicFile, WritesNewAndReplacesExistingFiles)
{
    TempFolder dir;
    const fs::path file = dir / "a.txt";
    // A second write to the same name replaces the file, and an empty string yields an empty file
    // rather than an error.
    ASSERT_TRUE(writeFileAtomically(file, "first").ok());
    EXPECT_EQ(test::fileContent(file), "first");
    ASSERT_TRUE(writeFileAtomically(file, "").ok());
    EXPECT_EQ(test::fileContent(file), "");

    const std::string large(300000, '\x7F');
    // Streams 300 chunks of 1000 bytes, and readWholeFile must return them unchanged.
    const Status st = writeFileAtomically(file, [&](ByteSink& sink) -> Status {
        for (std::size_t i = 0; i < large.size(); i += 1000)
            sink.write(std::string_view(large).substr(i, 1000));
        return Status::success();
    });
    ASSERT_TRUE(st.ok()) << st.error();
    EXPECT_EQ(readWholeFile(file).value(), large);
    // Only the target remains, so no temporary file outlived the successful writes.
    EXPECT_EQ(dir.listing(), std::vector<std::string>{"a.txt"});
}

TEST(AtomicFile, FailedWriteLeavesTheOldFileAndNoTemporaryFile)
{
    const struct {
        const char* what;
        int how;
        const char* reason;
    } cases[] = {
        {"writer reports failure", 0, "could not be serialised"},
        {"writer throws", 1, "out of sheets"},
        {"writer throws a non-exception", 2, "unexpected error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        const fs::path file = dir / "project.hwc";
        test::putFile(file, kOldContent);
        const Status st = writeFileAtomically(file, failingHalfWay(c.how));
        EXPECT_FALSE(st.ok());
        // The message must name both the file and the cause; an int has no text of its own, so its
        // cause reads as an unexpected error.
        EXPECT_NE(st.error().find(file.string()), std::string::npos) << st.error();
        EXPECT_NE(st.error().find(c.reason), std::string::npos) << st.error();
        EXPECT_EQ(test::fileContent(file), kOldContent);
        // The listing shows the half-written temporary file was removed on every failure path.
        EXPECT_EQ(dir.listing(), std::vector<std::string>{"project.hwc"});
    }
}

TEST(AtomicFile, FailingRenameRemovesTheTemporaryFile)
{
    // The whole content is written and synced before the rename fails: the late cleanup path.
    TempFolder dir;
    // A non-empty folder at the target name makes the final rename fail after all the content has
    // been written.
    fs::create_directory(dir / "target");
    test::putFile(dir / "target" / "inside", "keep");
    const Status st = writeFileAtomically(dir / "target", "new");
    EXPECT_FALSE(st.ok());
    EXPECT_NE(st.error().find("target"), std::string::npos);
    // The listing is recursive, and the folder's own file is untouched.
    EXPECT_EQ(dir.listing(), (std::vector<std::string>{"target", "target/inside"}));
}

TEST(AtomicFile, MissingFolderIsAnErrorNamingTheFile)
{
    TempFolder dir;
    const fs::path missing = dir / "no such folder" / "file.txt";
    const Status st = writeFileAtomically(missing, "data");
    EXPECT_FALSE(st.ok());
    EXPECT_NE(st.error().find(missing.string()), std::string::npos) << st.error();
    EXPECT_EQ(dir.listing(), std::vector<std::string>{});
}

// Permissions do not stop root, which CI runs as: there the attempt is made by a child that has
// become an ordinary user, the folder's owner.
TEST(AtomicFile, ReadOnlyFolderKeepsTheOldFile)
{
    // User and group id that the child switches to before trying the write.
    constexpr uid_t kNobody = 65534;
    TempFolder dir;
    const fs::path locked = dir / "locked";
    fs::create_directory(locked);
    test::putFile(locked / "file.txt", kOldContent);
    const bool root = ::geteuid() == 0;
    if (root) {
        // The ordinary user must be able to enter the test folder and must own the locked folder,
        // so that the owner-only permissions set below apply to it.
        ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
        ASSERT_EQ(::chown(locked.c_str(), kNobody, kNobody), 0);
    }
    // Read and search but no write, so no temporary file can be created in the folder.
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    const auto attempt = [&] { return writeFileAtomically(locked / "file.txt", "new").ok(); };
    bool written = false;
    if (root) {
        // The child reports its result as an exit code: 1 for written, 0 for refused and 2 when it
        // could not leave root. The group is changed first, because after setuid the process could
        // no longer change it, and _exit skips the atexit handlers and stdio flushing inherited
        // from the test process.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
                ::_exit(2);
            ::_exit(attempt() ? 1 : 0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_NE(WEXITSTATUS(status), 2) << "the child could not become an ordinary user";
        written = WEXITSTATUS(status) == 1;
    } else {
        written = attempt();
    }
    EXPECT_FALSE(written);
    fs::permissions(locked, fs::perms::owner_all);
    EXPECT_EQ(test::fileContent(locked / "file.txt"), kOldContent);
    EXPECT_EQ(dir.listing(), (std::vector<std::string>{"locked", "locked/file.txt"}));
}

TEST(AtomicFile, ReplacementKeepsLinksAndPermissions)
{
    TempFolder dir;
    // Mode 0640 differs from a default mode, so the check below can tell whether the mode was
    // kept.
    test::putFile(dir / "real.txt", kOldContent);
    ::chmod((dir / "real.txt").c_str(), 0640);
    fs::create_symlink("real.txt", dir / "link.txt");

    // Writing through the link must replace the file it points at and leave the link a link.
    ASSERT_TRUE(writeFileAtomically(dir / "link.txt", "new").ok());
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir / "link.txt")));
    EXPECT_EQ(test::fileContent(dir / "real.txt"), "new");
    struct stat info {};
    ASSERT_EQ(::stat((dir / "real.txt").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

// A save killed mid-way leaves ".NAME.<random>.tmp"; the next write into that folder removes
// such leftovers of earlier runs, and nothing else: not a save under way now, not other files.
TEST(AtomicFile, TheFirstWriteIntoAFolderSweepsLeftoversOfKilledSaves)
{
    TempFolder dir;
    // Two hours back counts as before this program started, and files that old count as leftovers.
    const auto earlier = fs::file_time_type::clock::now() - std::chrono::hours(2);
    const std::vector<std::string> leftovers{".bag.hwc.k3x9q0zz1a.tmp", ".other pattern.pdf.0000000000.tmp"};
    const std::vector<std::string> kept{
        ".bag.hwc.tmp",              // no random part
        ".bag.hwc.K3X9Q0ZZ1A.tmp",   // not ours: capitals
        ".bag.hwc.k3x9q0zz1.tmp",    // nine characters
        "bag.hwc.k3x9q0zz1a.tmp",    // not hidden
        ".bag.hwc.k3x9q0zz1a.tmp~",  // another extension
        ".bag.hwc.abcdefghij.tmp",   // written since this program started: a save under way
    };
    for (const std::string& name : leftovers) {
        test::putFile(dir / name, std::string(1000, 'x'));
        fs::last_write_time(dir / name, earlier);
    }
    for (const std::string& name : kept) {
        test::putFile(dir / name, "keep");
        // This file keeps its fresh modification time, so it looks like a save still in progress
        // and must survive.
        if (name != ".bag.hwc.abcdefghij.tmp")
            fs::last_write_time(dir / name, earlier);
    }

    // Writing an unrelated file triggers the sweep of the whole folder.
    ASSERT_TRUE(writeFileAtomically(dir / "notes.txt", "new"));
    std::vector<std::string> expected = kept;
    expected.push_back("notes.txt");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(dir.listing(), expected);

    // Once a folder has been swept, it is not searched at every save.
    test::putFile(dir / leftovers[0], "left");
    fs::last_write_time(dir / leftovers[0], earlier);
    ASSERT_TRUE(writeFileAtomically(dir / "notes.txt", "newer"));
    EXPECT_TRUE(fs::exists(dir / leftovers[0]));
}

TEST(AtomicFile, ReadingMissingFilesAndFoldersFailsWithTheName)
{
    TempFolder dir;
    // Both a missing file and a folder must fail with an error naming the path.
    for (const fs::path& p : {dir / "missing.txt", dir.path()}) {
        const auto r = readWholeFile(p);
        EXPECT_FALSE(r.ok());
        EXPECT_NE(r.error().find(p.string()), std::string::npos) << r.error();
    }
    // An embedded NUL and a 0xFF byte check that reading is byte-exact, with no text conversion.
    test::putFile(dir / "bin", std::string("a\0b\xFF", 4));
    EXPECT_EQ(readWholeFile(dir / "bin").value(), std::string("a\0b\xFF", 4));
}

}  // namespace
}  // namespace hw
